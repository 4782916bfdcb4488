#include "BossTactics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "PilotWays.h"
#include "bosstactics/Helicopter.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/MissionApi.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

constexpr float kWalkSpeed = 6;  // metres a second, the player's walk
// A rocket's blast reaches 6 m, the body is half a metre across, and a rocket may skim on past
// where its way meets the ground by a frame's flight.
constexpr float kRocketReach = 8.0f;
constexpr uint32_t kLevelParts = 1u << 8;  // the level's walls, pillars and crates

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// What is on its way to go off: where it would go off nearest the player, how soon (seconds of
// walking), and how far its blast reaches.
struct Blast {
    Vector3 at;
    float in = 0;
    float reach = 0;
};

// A shot flying straight at `speed` along its heading goes off at the point of its line nearest
// the body (on the ground at the feet, or against the body itself).
std::optional<Blast> Flying(const Vector3& body, Transform* shot, float speed, float reach, float within) {
    const Vector3 from = Flat(shot->position());
    const Vector3 v = shot->forward();
    const Vector3 level = Flat(v);
    if (level.magnitude() < 0.05f) {
        // Straight down: it goes off where it stands over.
        if (v.y >= 0 || Vector3::Distance(from, body) > reach + 2) return std::nullopt;
        return Blast{from, std::max(0.f, shot->position().y) / speed, reach};
    }
    const Vector3 along = level.normalized();
    const float ahead = Vector3::Dot(body - from, along);
    if (ahead < -1 || ahead > within) return std::nullopt;
    const Vector3 at = from + along * std::max(0.f, ahead);
    if (Vector3::Distance(at, body) > reach + 2) return std::nullopt;
    // One that comes later is left until it comes (a missile still steers, and the walk out of a
    // blast's reach takes about a second).
    const float in = std::max(0.f, ahead) / (speed * level.magnitude());
    if (in > 1.2f) return std::nullopt;
    return Blast{at, in, reach};
}

std::vector<Blast> Blasts(const Vector3& position) {
    const Vector3 body = Flat(position);
    std::vector<Blast> out;
    // Grenades thrown or lobbed by the enemies: each goes off where it lies, within a few seconds.
    for (IGrenadeScript* g : FindObjectsOfType<IGrenadeScript>()) {
        GameObject* go = GameObjectOf(g);
        if (!go || !go->activeInHierarchy() || g->SourceTeamID() == names::kPlayerTeam) continue;
        const Vector3 at = Flat(go->transform()->position());
        if (Vector3::Distance(at, body) < 9) out.push_back({at, 0.8f, 6.5f});
    }
    // Homing missiles: they steer toward the player until they come near, then fly straight on.
    for (IHomingMissile* m : FindObjectsOfType<IHomingMissile>()) {
        GameObject* go = GameObjectOf(m);
        if (!go || !go->activeInHierarchy()) continue;
        if (Vector3::Distance(go->transform()->position(), position) > 24) continue;
        if (auto b = Flying(body, go->transform(), 10, 5.5f, 30)) out.push_back(*b);
    }
    // Rockets coming in (the player's own fly away from it and are passed over), at the pace they
    // fly; one that went off stays a while where it burst, stopped, and is passed over too.
    for (IRPG7Bullet* r : FindObjectsOfType<IRPG7Bullet>()) {
        GameObject* go = GameObjectOf(r);
        if (!go || !go->activeInHierarchy()) continue;
        if (Vector3::Distance(go->transform()->position(), position) < 2) continue;  // its own, leaving
        const Rigidbody* rb = go->GetComponent<Rigidbody>();
        const float speed = rb ? rb->velocity().magnitude() : 45.0f;
        if (speed < 1) continue;
        // It bursts where its way meets the level (the ground short of the player, a pillar)
        // when that comes before it passes the body; a wall between holds the blast off.
        RaycastHit wall;
        const Vector3 from = go->transform()->position();
        const Vector3 way = rb ? rb->velocity().normalized() : go->transform()->forward();
        if (Physics::Raycast(from, way, wall, 40, kLevelParts, QueryTriggerInteraction::Ignore) &&
            wall.distance < Vector3::Dot(position - from, way)) {
            const Vector3 burst = from + way * std::max(0.f, wall.distance - 0.1f);
            if (Physics::Linecast(burst + Vector3::up * 0.2f, position, kLevelParts)) continue;
            const float in = wall.distance / speed;
            if (Vector3::Distance(Flat(burst), body) < kRocketReach + 2 && in < 1.2f)
                out.push_back({Flat(burst), in, kRocketReach});
            continue;
        }
        // Else it bursts against the body, or on the ground below one that falls straight down.
        const Vector3 near = std::fabs(way.y) > 0.95f
                                 ? Vector3(from.x, position.y - 0.8f, from.z)
                                 : from + way * std::max(0.f, Vector3::Dot(position - from, way));
        if (Physics::Linecast(near + Vector3::up * 0.2f, position, kLevelParts)) continue;
        if (auto b = Flying(body, go->transform(), speed, kRocketReach, 40)) out.push_back(*b);
    }
    // With a blast to walk out of, the shots in flight count too: the way out must not lead into
    // a volley's line (a shot's reach is the body's breadth).
    if (!out.empty())
        for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
            if (!b->activeInHierarchy() || std::fabs(b->transform()->position().y - position.y) > 3) continue;
            if (auto shot = Flying(body, b->transform(), 40, 0.9f, 30)) out.push_back(*shot);
        }
    return out;
}

// The least room left to the blasts' edges when each goes off, walking `dir` from `body`.
float Room(const std::vector<Blast>& blasts, const Vector3& body, const Vector3& dir) {
    float worst = 1e9f;
    for (const Blast& b : blasts) {
        const float t = std::min(1.5f, std::max(0.f, b.in - 0.05f));
        worst = std::min(worst, Vector3::Distance(body + dir * (kWalkSpeed * t), b.at) - b.reach);
    }
    return worst;
}

}  // namespace

std::vector<BossTactics::Body> BossTactics::Bodies() {
    IGUIManager* gui = IGUIManager::Instance();
    IHPBarGUI* bar = gui ? gui->HPBar() : nullptr;
    const bool underBar = bar && bar->IsHPBarVisible();
    std::unordered_map<const GameObject*, std::pair<Body, float>> best;  // by boss: its largest part
    for (IHitBox* box : FindObjectsOfType<IHitBox>()) {
        if (!box->isActive() || box->myScript() || box->damageMultiplyer() <= 0) continue;
        GameObject* part = GameObjectOf(box);
        if (!part || !part->activeInHierarchy()) continue;
        Collider* c = part->GetComponent<Collider>();
        if (!c || !c->enabled()) continue;
        // The boss is the part's nearest holder that is a helicopter or a spider, else (under the
        // boss bar) the top of its hierarchy (a scene may place a boss under an anchor of its own).
        GameObject* boss = nullptr;
        for (Transform* t = part->transform(); t && !boss; t = t->parent())
            if (t->gameObject()->GetComponent<IAIHelicopter>() ||
                t->gameObject()->GetComponent<IAISpiderBoss>())
                boss = t->gameObject();
        // (The helicopter boss's bar is its own: under it, a fallen trooper's body is no boss.)
        if (!boss && underBar && !HelicopterTactics::Boss()) boss = part->transform()->root()->gameObject();
        if (!boss || HelicopterTactics::Unhurt(boss)) continue;
        const Bounds b = c->bounds();
        const float volume = b.extents.x * b.extents.y * b.extents.z;
        auto it = best.find(boss);
        if (it == best.end() || volume > it->second.second) best[boss] = {Body{boss, b.center}, volume};
    }
    std::vector<Body> out;
    for (auto& [boss, body] : best) out.push_back(body.first);
    // The scene's order, not the map's.
    std::sort(out.begin(), out.end(),
              [](const Body& a, const Body& b) { return a.boss->GetInstanceID() < b.boss->GetInstanceID(); });
    return out;
}

std::optional<Vector3> BossTactics::Evade(const Vector3& position,
                                          const std::function<bool(const Vector3&, float)>& clear) {
    const std::vector<Blast> blasts = Blasts(position);
    const Vector3 body = Flat(position);
    const float standing = Room(blasts, body, Vector3::zero);
    // Walks out once a blast would reach it standing, and on until it has a metre of room.
    if (blasts.empty() || standing > (evading_ ? 1.0f : 0.3f)) {
        evading_.reset();
        return std::nullopt;
    }
    if (!evading_) ++evasions_;
    // The way it took keeps an edge, so that it does not dither between two.
    evading_ = BestWay(
        16, [&](const Vector3& dir) { return clear(dir, 1.5f); },
        [&](const Vector3& dir) {
            return Room(blasts, body, dir) + (evading_ && Vector3::Dot(dir, *evading_) > 0.9f ? 0.3f : 0);
        });
    return evading_;
}

bool BossTactics::Flies(GameObject* enemy) {
    // A boss found by its body that is no spider flies.
    return enemy && !enemy->GetComponent<IBaseScript>() && !enemy->GetComponent<IAISpiderBoss>() &&
           !enemy->GetComponent<IHealthScript>();
}

bool BossTactics::Dashes(GameObject* enemy) {
    if (!enemy) return false;
    if (enemy->GetComponent<IAISpiderBoss>()) return true;
    IBaseScript* brain = enemy->GetComponent<IBaseScript>();
    return brain && brain->IsMeleeEnemy() && brain->isEnableSkills();
}

std::optional<Vector3> BossTactics::OffDashLine(const Vector3& position, GameObject* boss, bool standing,
                                                const std::function<bool(const Vector3&, float)>& clear) {
    dashUnderWay_ = false;
    const Vector3 bossAt = boss->transform()->position();
    const bool agent = boss->GetComponent<IBaseScript>() != nullptr;
    // The boss's pace over the game's time since the last look: a dash is several times its run.
    const double now = Time::timeAsDouble();
    Vector3 velocity = Vector3::zero;
    if (lastLook_ && now > lastLook_->second + 1e-4)
        velocity = Flat(bossAt - lastLook_->first) / static_cast<float>(now - lastLook_->second);
    if (!lastLook_ || now > lastLook_->second + 1e-4) lastLook_ = std::make_pair(bossAt, now);

    const Vector3 away = Flat(position - bossAt);
    const float d = away.magnitude();
    if (d > 30 || d < 0.1f) return std::nullopt;
    const Vector3 out = away / d;
    // Dashing at it: straight off the dash's line, the way it already walks (it keeps the speed
    // it has), until the dash has passed. Its reach is the swing's, so every step across counts.
    if (velocity.magnitude() > 11 && Vector3::Dot(velocity.normalized(), out) > 0.5f &&
        !(dashWay_ && now < dashUntil_)) {
        const Vector3 line = velocity.normalized();
        Vector3 across(line.z, 0, -line.x);
        const Vector3 keep = lastWay_ ? *lastWay_ : away;
        if (Vector3::Dot(across, keep) < 0) across = -across;
        if (!clear(across, 1.5f)) across = -across;
        dashWay_ = across;
        dashUntil_ = now + 0.7;
    }
    if (dashWay_ && now < dashUntil_) {
        if (!clear(*dashWay_, 1.0f)) dashWay_ = -*dashWay_;
        lastWay_ = dashWay_;
        dashUnderWay_ = true;
        return dashWay_;
    }
    dashWay_.reset();
    // Standing still at a distance it winds up a dash (or a lash, or a summoning): the dash goes
    // where the player stood when the wind-up ends, so it keeps walking across the line, away from
    // the boss while within its tongue's reach. Within a few steps its swing is the danger, which
    // backing away answers (the pilot's kiting).
    if (d < 8 && !agent) {
        // A boss that is no agent (the spider) is not kited by the pilot's fight: it backs away
        // here, a little to the side it crosses to.
        const Vector3 back =
            (out + Vector3(out.z, 0, -out.x) * (0.5f * static_cast<float>(side_))).normalized();
        if (clear(back, 2.0f)) return back;
        side_ = -side_;
        return std::nullopt;
    }
    if (!standing || d < 8) {
        lastWay_.reset();
        return std::nullopt;
    }
    const Vector3 across(out.z, 0, -out.x);
    const float back = d < 13 ? 0.6f : 0.0f;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Vector3 dir = (across * static_cast<float>(side_) + out * back).normalized();
        if (clear(dir, 2.0f)) {
            lastWay_ = dir;
            return dir;
        }
        side_ = -side_;
    }
    return out;
}

std::optional<float> BossTactics::HalfBreadth(GameObject* enemy) {
    if (bosstactics::DroneTactics::IsDrone(enemy)) return 0.8f;
    if (enemy && enemy->GetComponent<IAISpiderBoss>()) return 1.5f;
    if (bosstactics::TransformerTactics::IsTransformer(enemy)) return 2.0f;  // its body is a truck's breadth
    // A yard's helicopter: its hull is a van's breadth, and the barrel's line onto it decides the shot.
    if (bosstactics::FarmHelicopterTactics::IsHelicopter(enemy)) return 0.9f;
    return std::nullopt;
}

std::optional<bosstactics::BossPlan> BossTactics::Plan(ITavikFPSController* player, const Vector3& eye,
                                                       GameObject* boss, const Vector3& body,
                                                       const bosstactics::ClearWay& clear) {
    if (bosstactics::DroneTactics::IsDrone(boss)) return drone_.Step(player, eye, boss, body, clear);
    if (bosstactics::FarmHelicopterTactics::IsHelicopter(boss))
        return farmHelicopters_.Step(player, eye, boss, body, clear);
    if (bosstactics::SpiderTactics::IsSpider(boss)) return spider_.Step(player, eye, boss, body, clear);
    if (bosstactics::TransformerTactics::IsTransformer(boss))
        return transformer_.Step(TransformOf(player)->position(), boss, body, evading_, clear);
    return std::nullopt;
}

}  // namespace tavik
