#include "bosstactics/Helicopter.h"

#include <algorithm>
#include <cmath>

#include "PilotWays.h"
#include "bosstactics/Plan.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"

namespace tavik {

using namespace engine;
using namespace game;
using bosstactics::Level;

namespace {

constexpr const char* kBossClass = "AiHelicopterBoss";
constexpr float kMissileSpeed = 10;  // metres a second of the game's time
constexpr int kLevelPartsLayer = 8;
// Game seconds in the shadow after the boss's last shot: longer than a burst lasts.
constexpr double kHideFor = 3.2;

// The least room left to the blasts' edges when each goes off, walking `dir` from `from`.
float Room(const std::vector<HelicopterTactics::Impact>& impacts, const Vector3& from, const Vector3& dir) {
    float worst = 1e9f;
    for (const auto& i : impacts) {
        const float t = std::min(2.0f, std::max(0.f, i.in - 0.1f));
        worst = std::min(worst, Vector3::Distance(from + dir * (HelicopterTactics::kWalk * t), Level(i.at)) -
                                    HelicopterTactics::kBlastReach);
    }
    return worst;
}

}  // namespace

GameObject* HelicopterTactics::Boss() {
    for (IAIHelicopter* h : FindObjectsOfType<IAIHelicopter>()) {
        GameObject* go = GameObjectOf(h);
        if (go && go->activeInHierarchy() && go->GetComponent(kBossClass)) return go;
    }
    return nullptr;
}

bool HelicopterTactics::GroundEnemies() {
    for (GameObject* e : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        if (!e->activeInHierarchy()) continue;
        IHealthScript* health = e->GetComponent<IHealthScript>();
        if (health && health->health() > 0 && BehaviourOf(health) && BehaviourOf(health)->enabled())
            return true;
    }
    return false;
}

bool HelicopterTactics::Unhurt(GameObject* helicopter) {
    if (!helicopter || !helicopter->GetComponent(kBossClass)) return false;
    // Its next phase waits for the ground enemies (and they shoot first): they are fought first.
    if (GroundEnemies()) return true;
    IGUIManager* gui = IGUIManager::Instance();
    IHPBarGUI* bar = gui ? gui->HPBar() : nullptr;
    if (!bar) return false;
    // The boss whose bar was seen up (its bar is down in the opening phase too, when it does take
    // hits); the handle empties with the boss.
    static Ref<GameObject> seen;
    if (bar->IsHPBarVisible()) {
        seen = helicopter;
        return false;
    }
    return seen.get() == helicopter;
}

float HelicopterTactics::AimReach(GameObject* enemy) {
    return enemy && enemy->GetComponent(kBossClass) ? 0.9f : 0.18f;
}

std::vector<HelicopterTactics::Impact> HelicopterTactics::Impacts() {
    std::vector<Impact> out;
    ITavikFPSController* player = FindMainPlayer();
    const Vector3 body = player ? TransformOf(player)->position() + Vector3(0, 1, 0) : Vector3::zero;
    for (IHomingMissile* m : FindObjectsOfType<IHomingMissile>()) {
        GameObject* go = GameObjectOf(m);
        if (!go || !go->activeInHierarchy()) continue;
        const Vector3 at = go->transform()->position();
        const Vector3 v = go->transform()->forward() * kMissileSpeed;
        // It flies on straight (it turns a few degrees a second): it goes off on the ground, or
        // where it passes the body first.
        float in = v.y < -0.01f ? std::max(0.f, at.y) / -v.y : 1e9f;
        const float pass = Vector3::Dot(body - at, v) / (kMissileSpeed * kMissileSpeed);
        if (pass > 0 && pass < in && (at + v * pass - body).magnitude() < 1.0f) in = pass;
        if (in > 6) continue;
        out.push_back({at + v * in, in});
    }
    return out;
}

std::optional<Vector3> HelicopterTactics::Way(const Vector3& position, bool armed,
                                              const std::function<bool(const Vector3&, float)>& clear) {
    escaping_ = false;
    hiding_ = false;
    GameObject* boss = Boss();
    if (!boss) {
        centre_.reset();
        pillar_ = nullptr;
        return std::nullopt;
    }
    const Vector3 here = Level(position);
    const Vector3 bossAt = Level(boss->transform()->position());
    const std::vector<Impact> impacts = Impacts();
    // Ground enemies about (the guards, the troopers): the pilot's own fight takes them, out of a
    // missile's reach (a boss that drops troopers launches none), stepping to and fro while time
    // all but stands (a slow gun's reload counts the game's time).
    if (Unhurt(boss)) {
        if (Room(impacts, here, Vector3::zero) < 0.5f) return Loop(here, bossAt, impacts, clear);
        if (!armed || Time::timeScale() > 0.1f) return std::nullopt;
        return Pace(Vector3(1, 0, 0));
    }
    if (!armed) {
        // Its gun first: it walks off only for a missile about to come down where it stands (the
        // later ones go off behind it, the pick done).
        std::vector<Impact> soon;
        for (const Impact& i : impacts)
            if (i.in < 1.3f) soon.push_back(i);
        if (Room(soon, here, Vector3::zero) > 0.5f) return std::nullopt;
        return Loop(here, bossAt, soon, clear);
    }
    if (auto way = AtPillar(here, bossAt, impacts)) return way;
    return Loop(here, bossAt, impacts, clear);
}

std::optional<Vector3> HelicopterTactics::AtPillar(const Vector3& here, const Vector3& boss,
                                                   const std::vector<Impact>& impacts) {
    const double now = Time::timeAsDouble();
    // A pillar near it, on its side of the boss: tall and narrow (a wall is long, a crate low).
    if (!pillar_ || Vector3::Distance(Level(pillar_->bounds().center), here) > 26) {
        pillar_ = nullptr;
        float best = 1e9f;
        for (Collider* c : Physics::OverlapSphere(here, 22)) {
            if (!c->enabled() || c->gameObject()->layer() != kLevelPartsLayer) continue;
            const Bounds b = c->bounds();
            if (b.extents.y < 2 || b.extents.x > 1.6f || b.extents.z > 1.6f) continue;
            const Vector3 at = Level(b.center);
            if (Vector3::Distance(at, boss) < 10) continue;
            const float d = Vector3::Distance(at, here);
            if (d < best) {
                best = d;
                pillar_ = c;
            }
        }
        if (!pillar_) return std::nullopt;
        // It fires from the side toward the arena's middle.
        const Bounds b = pillar_->bounds();
        const Vector3 shadow = (Level(b.center) - boss).normalized();
        side_ = Vector3::Dot(Vector3(shadow.z, 0, -shadow.x), -Level(b.center)) >= 0 ? 1 : -1;
    }
    const Bounds b = pillar_->bounds();
    const Vector3 c = Level(b.center);
    const float half = std::max(b.extents.x, b.extents.z);
    const Vector3 shadow = (c - boss).normalized();
    const Vector3 across(shadow.z, 0, -shadow.x);
    const Vector3 hidden = c + shadow * (half + 1.2f);
    const Vector3 beside = hidden + across * (static_cast<float>(side_) * (half + 1.1f));

    // The boss's burst: its shots come down from above.
    ITavikFPSController* player = FindMainPlayer();
    const Vector3 body = player ? TransformOf(player)->position() : here;
    for (GameObject* shot : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
        if (!shot->activeInHierarchy()) continue;
        const Vector3 at = shot->transform()->position();
        if (at.y - body.y < 3 || Vector3::Distance(at, body) > 45) continue;
        if (Vector3::Dot(shot->transform()->forward(), body - at) > 0) lastBurst_ = now;
    }
    const bool wasHiding = now - hiddenSince_ < kHideFor || now - lastBurst_ < kHideFor;
    // Out beside the pillar a missile would go off on it: back into the shadow, which takes it.
    if (Room(impacts, here, Vector3::zero) < 1.0f && Vector3::Distance(here, hidden) > 0.8f)
        hiddenSince_ = now;
    hiding_ = now - lastBurst_ < kHideFor || now - hiddenSince_ < 0.8;
    if (hiding_ && !wasHiding) hiddenSince_ = now;
    const Vector3 spot = hiding_ ? hidden : beside;
    const Vector3 to = spot - here;
    if (to.magnitude() > 0.5f) return to.normalized();
    // There: to and fro along the shadow's line, so that time runs.
    return Pace(shadow);
}

Vector3 HelicopterTactics::Pace(const Vector3& along) {
    const double now = Time::timeAsDouble();
    if (now - paceSince_ > 0.35 || now < paceSince_) {
        pace_ = -pace_;
        paceSince_ = now;
    }
    return along * static_cast<float>(pace_);
}

std::optional<Vector3> HelicopterTactics::Loop(const Vector3& here, const Vector3& boss,
                                               const std::vector<Impact>& impacts,
                                               const std::function<bool(const Vector3&, float)>& clear) {
    // The loop's middle: a few steps back from where the fight found the player, off the boss.
    if (!centre_) {
        const Vector3 back = here - boss;
        centre_ = here + (back.magnitude() > 0.1f ? back.normalized() * 4.0f : Vector3::zero);
    }
    const Vector3 out = here - *centre_;
    const float r = out.magnitude();
    const Vector3 radial = r > 0.3f ? out / r : Vector3::forward;
    std::optional<Vector3> loop;
    for (int attempt = 0; attempt < 2 && !loop; ++attempt) {
        const Vector3 along = Vector3(radial.z, 0, -radial.x) * static_cast<float>(sense_);
        // Along the loop, drawn back onto it when off it.
        const float off = std::clamp((r - kLoopRadius) / kLoopRadius, -1.0f, 1.0f);
        const Vector3 way = (along - radial * off).normalized();
        if (clear(way, 1.5f))
            loop = way;
        else
            sense_ = -sense_;
    }
    if (loop && Room(impacts, here, *loop) > 1.0f) return loop;
    // Out of the blasts' reach, the loop's way kept where it can be.
    escaping_ = true;
    const std::optional<Vector3> best = BestWay(
        16, [&](const Vector3& dir) { return clear(dir, 1.5f); },
        [&](const Vector3& dir) {
            return std::min(2.0f, Room(impacts, here, dir)) + (loop ? 0.5f * Vector3::Dot(dir, *loop) : 0);
        });
    return best ? best : loop;
}

}  // namespace tavik
