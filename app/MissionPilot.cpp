#include "MissionPilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "hud/TutorialPopup.h"
#include "missionapi/MissionApi.h"
#include "ui/UICamera.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

constexpr uint32_t kLevelParts = 1u << 8;
constexpr float kFightRange = 45;    // metres: enemies farther off are walked toward, not shot at
constexpr float kMeleeRange = 2.0f;  // bare hands strike within it
constexpr float kMeleeThreat = 6;    // metres: an enemy this near is fought first, seen or not
constexpr int kSteadyFrames = 6;     // frames an activity lasts before it is printed
constexpr float kCloseRange = 18;    // metres: an enemy this near is dealt with before walking on
constexpr float kKiteRange = 16;     // metres: a boss that fights hand to hand is kept this far

float Yaw(const Vector3& v) {
    return std::atan2(v.x, v.z) * Mathf::Rad2Deg;
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

bool IsGunMode(WeaponMode m) {
    return m != WeaponMode::HAND && m != WeaponMode::THROWABLE && m != WeaponMode::LIGHTSABER &&
           m != WeaponMode::JETPACK && m != WeaponMode::BOOMERANG;
}

bool Alive(GameObject* enemy) {
    if (!enemy || !enemy->activeInHierarchy()) return false;
    IHealthScript* health = enemy->GetComponent<IHealthScript>();
    if (!health) return true;  // what carries no health is not fought by it
    return health->health() > 0 && BehaviourOf(health) && BehaviourOf(health)->enabled();
}

}  // namespace

void MissionPilot::Activity(const std::string& what) {
    // Printed once it has lasted a few frames: a moment's turn between two fights is no new step.
    if (what == pendingActivity_) {
        ++pendingFrames_;
    } else {
        pendingActivity_ = what;
        pendingFrames_ = 1;
    }
    if (pendingFrames_ != kSteadyFrames || what == lastActivity_) return;
    lastActivity_ = what;
    log_.Step("pilot: " + what);
}

void MissionPilot::LiftAll() {
    for (Finger* f : {&move_, &look_, &lock_, &fire_, &grenade_}) f->Lift();
    lockedOn_ = nullptr;
}

// ---- what a player sees ------------------------------------------------------------------------

void MissionPilot::Look() {
    player_ = FindMainPlayer();
    camera_ = player_ ? player_->MainCamera() : nullptr;
    if (!camera_) camera_ = Camera::main();
    if (player_) position_ = TransformOf(player_)->position();
    if (camera_) {
        eye_ = camera_->transform()->position();
        forward_ = camera_->transform()->forward();
    }
}

std::vector<MissionPilot::Seen> MissionPilot::Enemies() const {
    std::vector<Seen> out;
    if (!camera_) return out;
    const float w = static_cast<float>(World::Current().screen().width);
    const float h = static_cast<float>(World::Current().screen().height);
    for (GameObject* e : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        if (!Alive(e)) continue;
        Seen s;
        s.enemy = e;
        ITargetScript* ts = e->GetComponent<ITargetScript>();
        Transform* aim = ts ? ts->targetObjectTransform() : nullptr;
        s.aim = aim ? aim->position() : e->transform()->position() + Vector3(0, 1.2f, 0);
        s.distance = Vector3::Distance(eye_, s.aim);
        const Vector3 p = camera_->WorldToScreenPoint(s.aim);
        s.screen = {p.x, p.y};
        s.onScreen = p.z > 0.5f && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
        // Seen when the chest or the head shows over what stands between.
        s.inView = s.onScreen && (!Physics::Linecast(eye_, s.aim, kLevelParts) ||
                                  !Physics::Linecast(eye_, s.aim + Vector3(0, 0.35f, 0), kLevelParts));
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    return out;
}

std::optional<Vector3> MissionPilot::GunPickup(bool grenadesToo) const {
    std::optional<Vector3> best;
    float bestDistance = 1e9f;
    for (IPickableItem* item : FindObjectsOfType<IPickableItem>()) {
        GameObject* go = GameObjectOf(item);
        if (!go || !go->activeInHierarchy()) continue;
        const WeaponMode m = item->WeaponMode();
        const bool wanted =
            IsGunMode(m) && m != WeaponMode::GRENADE ? true : (grenadesToo && m == WeaponMode::GRENADE);
        if (!wanted) continue;
        const Vector3 at = go->transform()->position();
        const float d = Vector3::Distance(position_, at);
        if (d < bestDistance) {
            bestDistance = d;
            best = at;
        }
    }
    return best;
}

std::optional<Vector3> MissionPilot::NextPlace() {
    // The places enemies come from, as a player learns the level: each is walked to once, the
    // nearest first.
    if (!placesFound_) {
        placesFound_ = true;
        for (IAISpawner* s : FindObjectsOfType<IAISpawner>())
            if (Transform* t = TransformOf(s)) places_.push_back(t->position());
    }
    std::optional<Vector3> best;
    float bestDistance = 1e9f;
    for (auto it = places_.begin(); it != places_.end();) {
        const float d = Vector3::Distance(Flat(position_), Flat(*it));
        if (d < 3.0f) {
            it = places_.erase(it);
            continue;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = *it;
        }
        ++it;
    }
    return best;
}

bool MissionPilot::Clear(const Vector3& direction, float distance) const {
    RaycastHit hit;
    return !Physics::SphereCast(position_, 0.35f, Flat(direction).normalized(), hit, distance, kLevelParts,
                                QueryTriggerInteraction::Ignore);
}

std::optional<Vector3> MissionPilot::Dodge() {
    // Shots fly slowly while time stands. One that will pass within 1.2 m of the body (feet to
    // chest) in the next 20 m of its flight is stepped away from, sideways to its line, until it
    // will miss by more than 1.8 m or has gone by.
    struct Line {
        float ahead = 0;  // metres of flight to the nearest point
        float miss = 1e9f;
        Vector3 away;  // from its line toward the body, level
    };
    auto line = [&](GameObject* b) {
        const Vector3 p = b->transform()->position();
        const Vector3 v = b->transform()->forward().normalized();
        Line best;
        for (float up : {-0.5f, 0.0f, 0.6f}) {
            const Vector3 body = position_ + Vector3(0, up, 0);
            const float ahead = Vector3::Dot(body - p, v);
            const Vector3 miss = body - (p + v * ahead);
            if (miss.magnitude() < best.miss) best = {ahead, miss.magnitude(), Flat(miss)};
        }
        if (best.away.sqrMagnitude() < 1e-4f) best.away = Vector3(v.z, 0, -v.x);
        best.away = best.away.normalized();
        return best;
    };
    if (GameObject* b = dodging_.get(); b && b->activeInHierarchy()) {
        const Line l = line(b);
        if (l.ahead < 0 || l.miss > 1.8f) dodging_ = nullptr;
    } else {
        dodging_ = nullptr;
    }
    if (!dodging_) {
        float soonest = 20;
        for (GameObject* b : GameObject::FindGameObjectsWithTag("Bullet")) {
            if (!b->activeInHierarchy()) continue;
            const Line l = line(b);
            if (l.ahead < 0 || l.ahead > soonest || l.miss > 1.2f) continue;
            soonest = l.ahead;
            dodging_ = b;
        }
        if (!dodging_) return std::nullopt;
        ++dodges_;
    }
    Vector3 side = line(dodging_.get()).away;
    // Not into a wall: the other side then.
    if (!Clear(side, 1.0f) && Clear(-side, 1.0f)) side = -side;
    return side;
}

std::optional<Vector3> MissionPilot::Exit() const {
    GameObject* box = GameObject::Find("WinBox");
    if (!box || !box->activeInHierarchy()) return std::nullopt;
    return box->transform()->position();
}

// ---- the fingers --------------------------------------------------------------------------------

void MissionPilot::Walk(std::optional<Vector3> direction) {
    if (!direction || Flat(*direction).sqrMagnitude() < 1e-4f || !controls_.moveStick) {
        move_.Lift();
        return;
    }
    // The stick's up is the camera's heading, its right the camera's right.
    const Vector3 d = Flat(*direction).normalized();
    const Vector3 f = Flat(forward_).normalized();
    const Vector3 r(f.z, 0, -f.x);
    const float x = Vector3::Dot(d, r);
    const float y = Vector3::Dot(d, f);
    const Vector2 centre = TouchControls::CenterOf(controls_.moveStick.get());
    // Screen y grows upward here (the toolkit's screen points), as the stick's axes do.
    move_.HoldAt(centre + Vector2(x, y) * (controls_.stickRadius * 0.9f));
}

bool MissionPilot::TurnToward(const Vector3& point, float tolerance, bool level) {
    if (!controls_.lookPad || !camera_) return false;
    const Vector3 to = point - eye_;
    const float yawNow = Yaw(forward_);
    const float yawErr = Mathf::DeltaAngle(yawNow, Yaw(to));
    // Pitch: level by default, else toward the point.
    const float pitchNow = std::asin(std::clamp(forward_.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float pitchWant =
        level ? 0.0f : std::atan2(to.y, std::max(0.01f, Flat(to).magnitude())) * Mathf::Rad2Deg;
    const float pitchErr = pitchWant - pitchNow;

    // Learn the gain from the last drag: the camera turned by this much for that many pixels.
    if (look_.down() && std::fabs(lastDragPx_) > 2) {
        const float turned = Mathf::DeltaAngle(lastYaw_, yawNow);
        if (std::fabs(turned) > 0.2f && (turned > 0) == (lastDragPx_ > 0))
            pixelsPerDegree_ =
                std::clamp(0.7f * pixelsPerDegree_ + 0.3f * (lastDragPx_ / turned), 0.5f, 40.0f);
    }
    lastYaw_ = yawNow;
    lastDragPx_ = 0;

    const bool facing = std::fabs(yawErr) <= tolerance && std::fabs(pitchErr) <= std::max(tolerance, 4.0f);
    const Vector2 lo = controls_.lookPadMin, hi = controls_.lookPadMax;
    const Vector2 home((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    if (facing) {
        // Rest the finger where it is (a finger at rest turns nothing).
        return true;
    }
    // A finger on the pad's free middle; one that reached the pad's edge lifts and comes back (it
    // moved far, so the lift is no tap).
    if (!look_.down()) {
        look_.Press(home);
        return false;
    }
    const float maxStep = 60;
    float dx = std::clamp(yawErr * pixelsPerDegree_, -maxStep, maxStep);
    float dy = std::clamp(pitchErr * pixelsPerDegree_, -maxStep, maxStep);
    Vector2 next = look_.at() + Vector2(dx, dy);
    if (next.x < lo.x + 10 || next.x > hi.x - 10 || next.y < lo.y + 10 || next.y > hi.y - 10) {
        look_.Lift();
        return false;
    }
    look_.MoveTo(next);
    lastDragPx_ = dx;
    return false;
}

void MissionPilot::HoldLock(bool on) {
    if (!controls_.lockButton) return;
    if (on)
        lock_.HoldAt(TouchControls::CenterOf(controls_.lockButton.get()));
    else
        lock_.Lift();
}

void MissionPilot::Trigger(bool firing) {
    if (!controls_.fireButton) return;
    if (!firing) {
        fire_.Lift();
        return;
    }
    // Automatic guns fire while held; the others once per pull, so they are pulled and let go in
    // turns.
    const WeaponMode m = player_ ? player_->CurrentWeaponMode() : WeaponMode::HAND;
    if (m == WeaponMode::SMG || m == WeaponMode::ASSAULT_RIFLE) {
        fire_.HoldAt(TouchControls::CenterOf(controls_.fireButton.get()));
        return;
    }
    ++fireFrame_;
    if (fireFrame_ % 4 < 2)
        fire_.HoldAt(TouchControls::CenterOf(controls_.fireButton.get()));
    else
        fire_.Lift();
}

void MissionPilot::TapLookPad() {
    // A quick, short touch of the look pad: the secondary action (a pick).
    if (look_.down()) look_.Lift();
    const Vector2 lo = controls_.lookPadMin, hi = controls_.lookPadMax;
    look_.Press({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f});
    tapFrames_ = 1;
}

// ---- the plan -----------------------------------------------------------------------------------

void MissionPilot::Step() {
    if (!controls_.Complete() && !controls_.Find() && !controls_.CanWalk()) {
        Activity("waiting for the touch controls");
        return;
    }
    Look();
    IGameManager* gm = IGameManager::Instance();
    if (!player_ || !gm) return;

    // A tap of the look pad lifts in the next frame.
    if (tapFrames_ > 0) {
        if (--tapFrames_ == 0) look_.Lift();
        return;
    }
    if (player_->DeadAlready()) {
        if (!wasDead_) {
            wasDead_ = true;
            ++deaths_;
            log_.Event("death", {{"kills", gm->EnemyCount()}}, "the player died");
        }
        LiftAll();
        return;
    }
    if (wasDead_) {
        wasDead_ = false;
        log_.Step("the player is back");
    }
    if (gm->WinAlready() || gm->IsPause()) {
        LiftAll();
        return;
    }
    if (FollowTutorial()) return;

    // Stuck against something while walking: step aside for a while.
    if (move_.down() && Vector3::Distance(lastPosition_, position_) < 0.01f)
        ++stuckFrames_;
    else
        stuckFrames_ = 0;
    lastPosition_ = position_;

    const MISSION_TYPE mode = gm->MissionType();
    const bool meleeOnly =
        mode == MISSION_TYPE::WEEKLY_EVENT && gm->WeeklyEventType() == WEEKLY_EVENT::MELEE_ONLY;
    const bool grenadeOnly =
        mode == MISSION_TYPE::WEEKLY_EVENT && gm->WeeklyEventType() == WEEKLY_EVENT::GRENADE_ONLY;
    const WeaponMode weapon = player_->CurrentWeaponMode();
    const bool armed = IsGunMode(weapon);

    std::vector<Seen> enemies = Enemies();
    if (trace_ && Time::frameCount() % 15 == 0) Trace(enemies);
    const Seen* target = nullptr;
    // The enemy to fight: of those in view, the one nearest the crosshair (the one the lock-on
    // takes), the nearer one when both are about as near.
    const Vector2 centre(static_cast<float>(World::Current().screen().width) * 0.5f,
                         static_cast<float>(World::Current().screen().height) * 0.5f);
    float best = 1e9f;
    for (const Seen& s : enemies)
        if (s.inView && s.distance < kFightRange) {
            // The enemy it fights already stays its target while it shows.
            const float score = s.enemy.get() == lockedOn_.get()
                                    ? -1.0f
                                    : Vector2::Distance(s.screen, centre) + s.distance * 4;
            if (score < best) {
                best = score;
                target = &s;
            }
        }

    // An enemy within a few steps comes first, seen or not: it strikes at close range.
    if (!enemies.empty() && enemies.front().distance < kMeleeThreat) target = &enemies.front();
    // No fire button yet (the first mission's tutorial brings it back later): nothing to fight with.
    if (!controls_.fireButton) target = nullptr;

    // Deliberate deaths: once with --lose, and the end of an endless run.
    const bool offering =
        (options_.lose && deaths_ == 0) ||
        (mode == MISSION_TYPE::ENDLESS && gm->EnemyCount() >= options_.endlessKillsBeforeDeath);
    if (offering) {
        if (!enemies.empty()) {
            Offer(enemies.front());
        } else {
            Wander();
        }
        diedOnPurpose_ = true;
        return;
    }

    // A gun first, when the mission allows guns and none is held.
    if (!armed && !meleeOnly && !grenadeOnly && !(target && target->distance < 6)) {
        if (auto gun = GunPickup(false)) {
            Pick(*gun);
            return;
        }
    }
    if (grenadeOnly && player_->m_CurrentGrenadeAmount() == 0 && !target) {
        if (auto grenades = GunPickup(true)) {
            Pick(*grenades);
            return;
        }
    }

    if (target) {
        if (grenadeOnly)
            ThrowGrenadeAt(*target);
        else if (!armed)
            FightBareHanded(*target);
        else
            Fight(*target);
        return;
    }
    HoldLock(false);
    lockedOn_ = nullptr;
    Trigger(false);

    // An enemy close by out of sight: it turns to where it is, time standing, and walks toward it
    // only once it faces it.
    if (controls_.fireButton && !enemies.empty() && enemies.front().distance < kCloseRange) {
        Activity("turning to an enemy close by");
        if (!TurnToward(enemies.front().aim, 10.0f, true)) {
            Walk(std::nullopt);
            return;
        }
        if (GoTo(enemies.front().enemy->transform()->position(), 2.0f)) return;
    }

    // Nothing to shoot: the exit when there is one, else the nearest enemy, else walk about until
    // the next ones come.
    if (auto exit = Exit()) {
        Activity("walking to the exit");
        if (GoTo(*exit, 0.5f)) return;
    }
    if (!enemies.empty()) {
        Activity("walking toward the nearest enemy");
        if (GoTo(enemies.front().enemy->transform()->position(), 3.0f)) return;
    }
    // In endless survival the enemies come to the middle: it waits for them there.
    if (mode == MISSION_TYPE::ENDLESS) {
        Activity("waiting in the middle");
        if (GoTo(Vector3(0, position_.y, 0), 3.0f)) return;
        Wander();
        return;
    }
    if (auto place = NextPlace()) {
        Activity("walking on to where enemies come from");
        if (GoTo(*place, 2.5f)) return;
    }
    Activity("walking about, waiting");
    Wander();
}

void MissionPilot::Trace(const std::vector<Seen>& enemies) const {
    const WeaponMode weapon = player_->CurrentWeaponMode();
    IFirstBaseGun* gun = player_->GetCurrentFirstGun();
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Bullet")) {
        const Vector3 p = b->transform()->position();
        const Vector3 v = b->transform()->forward().normalized();
        const Vector3 chest = position_ + Vector3(0, 0.6f, 0);
        const float t = Vector3::Dot(chest - p, v);
        fmt::print(stderr, "  bullet {} at {:.1f}m t {:.1f} miss {:.2f} active {}\n", b->name(),
                   Vector3::Distance(p, chest), t, (chest - (p + v * t)).magnitude(), b->activeInHierarchy());
    }
    fmt::print(
        stderr,
        "trace f{} dodges {} ts {:.3f} pos ({:.1f},{:.1f},{:.1f}) yaw {:.0f} pitch {:.2f} weapon {} ammo {} "
        "enemies {} first {} {:.1f}m aim ({:.1f},{:.1f},{:.1f}) screen ({:.0f},{:.0f}) in view {} fire {} lock {} move {} "
        "look {}\n",
        Time::frameCount(), dodges_, Time::timeScale(), position_.x, position_.y, position_.z, Yaw(forward_),
        forward_.y, static_cast<int>(weapon), gun ? gun->GetAmmo() : -1, enemies.size(),
        enemies.empty() ? "-" : enemies[0].enemy->name(), enemies.empty() ? 0.f : enemies[0].distance,
        enemies.empty() ? 0.f : enemies[0].aim.x, enemies.empty() ? 0.f : enemies[0].aim.y,
        enemies.empty() ? 0.f : enemies[0].aim.z,
        enemies.empty() ? 0.f : enemies[0].screen.x, enemies.empty() ? 0.f : enemies[0].screen.y,
        enemies.empty() ? false : enemies[0].inView, fire_.down(), lock_.down(), move_.down(), look_.down());
}

void MissionPilot::Fight(const Seen& target) {
    Activity("fighting the enemies in view");
    // Time runs only while the player moves: it stands to aim (the enemies all but stopped), steps
    // out of the line of a shot coming at it, and walks on toward a target far off.
    if (auto away = Dodge()) {
        Walk(away);
    } else if (auto back = KiteFrom(target)) {
        Walk(back);  // time runs while it walks: the gun fires at its full rate meanwhile
    } else if (target.distance > 25) {
        GoTo(target.enemy->transform()->position(), 20.0f);
    } else if (target.distance < 4 && Clear(position_ - target.enemy->transform()->position(), 1.0f)) {
        Walk(position_ - target.enemy->transform()->position());  // backs off from one too close
    } else {
        Walk(std::nullopt);
    }

    const float w = static_cast<float>(World::Current().screen().width);
    const float h = static_cast<float>(World::Current().screen().height);
    const float dx = target.screen.x - w * 0.5f, dy = target.screen.y - h * 0.5f;
    // Far from the crosshair: the look pad turns it near, the lock-on lifted.
    if (!target.onScreen || std::fabs(dx) > w * 0.25f || std::fabs(dy) > h * 0.3f) {
        HoldLock(false);
        lockedOn_ = nullptr;
        Trigger(false);
        TurnToward(target.aim, 3.0f, false);
        return;
    }
    // Walking away from a boss the aim wavers: it fires once the crosshair is on its body.
    const bool kiting = KiteFrom(target).has_value();
    // Near it: the lock-on turns onto the enemy nearest the crosshair, for a moment after each
    // press; pressed again for a new target. When a press leaves the aim off, the look pad turns
    // it the rest of the way for a while.
    const bool centred = kiting ? std::fabs(dx) < w * 0.035f && std::fabs(dy) < h * 0.06f
                                : std::fabs(dx) < w * 0.012f && std::fabs(dy) < h * 0.02f;
    // Without a lock-on button (the first mission's tutorial brings it later) the pad aims.
    if (padAimFrames_ > 0 || !controls_.lockButton) {
        if (padAimFrames_ > 0) --padAimFrames_;
        HoldLock(false);
        lockedOn_ = nullptr;
        TurnToward(target.aim, 1.0f, false);
        Trigger(centred);
        return;
    }
    look_.Lift();
    if (lock_.down()) {
        ++lockFrames_;
        if (lockedOn_.get() != target.enemy.get()) {
            HoldLock(false);
            lockedOn_ = nullptr;
        } else if (!centred && lockFrames_ > 20) {
            HoldLock(false);
            lockedOn_ = nullptr;
            padAimFrames_ = 30;
        }
    } else {
        HoldLock(true);
        lockFrames_ = 0;
        lockedOn_ = target.enemy;
    }
    Trigger(centred);
}

std::optional<Vector3> MissionPilot::KiteFrom(const Seen& target) {
    // A boss that fights hand to hand is kept at a distance: it walks backwards from it and to the
    // side of the arena's middle, circling it rather than backing into a wall, firing as it goes.
    IBaseScript* brain = target.enemy->GetComponent<IBaseScript>();
    if (!brain || !brain->IsMeleeEnemy() || brain->AgentName().rfind("Boss", 0) != 0 ||
        target.distance > kKiteRange)
        return std::nullopt;
    const Vector3 away = Flat(position_ - target.enemy->transform()->position()).normalized();
    const Vector3 middle = Flat(-position_);
    const float first = target.distance < 6 ? 20.f : 60.f;
    for (float turn : {first, first + 30.f, first + 60.f, 0.f, 130.f}) {
        Vector3 best;
        float bestScore = -1e9f;
        for (int side : {1, -1}) {
            const Vector3 dir = Quaternion::Euler(0, turn * static_cast<float>(side), 0) * away;
            if (!Clear(dir, 3.0f)) continue;
            // Toward the middle, and the way it turned last (no dithering between the two sides).
            const float score = Vector3::Dot(dir, middle) + (side == kiteSign_ ? 2.0f : 0.0f);
            if (score > bestScore) {
                bestScore = score;
                best = dir;
                kiteSign_ = side;
            }
        }
        if (bestScore > -1e9f) return best;
    }
    return away;
}

void MissionPilot::FightBareHanded(const Seen& target) {
    Activity("closing in with bare hands");
    HoldLock(false);
    TurnToward(target.aim, 8.0f, true);
    const float d = Vector3::Distance(Flat(position_), Flat(target.enemy->transform()->position()));
    if (d > kMeleeRange) {
        Walk(target.enemy->transform()->position() - position_);
        Trigger(d < kMeleeRange + 1.5f);
    } else {
        Walk(std::nullopt);
        Trigger(true);
    }
}

void MissionPilot::ThrowGrenadeAt(const Seen& target) {
    Activity("throwing grenades at the enemies in view");
    HoldLock(false);
    Trigger(false);
    const float d = target.distance;
    // Thrown from 7 to 16 metres: closer walks back, farther walks on.
    if (d > 16) {
        Walk(target.enemy->transform()->position() - position_);
        TurnToward(target.aim, 10.0f, true);
        return;
    }
    if (d < 7) {
        Walk(position_ - target.enemy->transform()->position());
        return;
    }
    Walk(std::nullopt);
    // Aimed a little above the target, the throw's arc carries it there.
    const Vector3 over = target.enemy->transform()->position() + Vector3(0, d * 0.35f, 0);
    const bool facing = TurnToward(over, 4.0f, false);
    if (grenadeCooldown_ > 0) --grenadeCooldown_;
    if (!controls_.grenadeButton) return;
    if (grenade_.down()) {
        grenade_.Lift();  // the throw goes on the release
        grenadeCooldown_ = 45;
    } else if (facing && grenadeCooldown_ == 0 && player_->m_CurrentGrenadeAmount() > 0) {
        grenade_.Press(TouchControls::CenterOf(controls_.grenadeButton.get()));
    }
}

void MissionPilot::Offer(const Seen& target) {
    Activity("walking into the open without firing");
    HoldLock(false);
    Trigger(false);
    TurnToward(target.aim, 10.0f, true);
    const Vector3 to = target.enemy->transform()->position() - position_;
    if (Flat(to).magnitude() > 5) {
        if (!GoTo(target.enemy->transform()->position(), 5.0f)) Walk(to);
    } else {
        // Close by: sidestep in turns, so time runs for its shots.
        if (++wanderFrames_ % 30 == 0) wanderSign_ = -wanderSign_;
        const Vector3 f = Flat(forward_).normalized();
        Walk(Vector3(f.z, 0, -f.x) * static_cast<float>(wanderSign_));
    }
}

bool MissionPilot::GoTo(const Vector3& point, float arriveWithin) {
    if (Vector3::Distance(Flat(position_), Flat(point)) <= arriveWithin) {
        Walk(std::nullopt);
        return false;
    }
    NavMeshPath path;
    Vector3 next = point;
    if (NavMesh::CalculatePath(position_, point, NavMesh::AllAreas, path) && path.corners.size() >= 2) {
        // The first corner farther than half a metre.
        next = path.corners.back();
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            if (Vector3::Distance(Flat(path.corners[i]), Flat(position_)) > 0.5f) {
                next = path.corners[i];
                break;
            }
    }
    Vector3 dir = next - position_;
    if (stuckFrames_ > 10) {
        // Blocked: a step to the side of the way.
        const Vector3 f = Flat(dir).normalized();
        dir = f + Vector3(f.z, 0, -f.x) * (static_cast<float>(wanderSign_) * 1.5f);
        if (stuckFrames_ > 40) {
            wanderSign_ = -wanderSign_;
            stuckFrames_ = 0;
        }
    }
    TurnToward(next + Vector3(0, 1.6f, 0), 25.0f, true);
    Walk(dir);
    return true;
}

void MissionPilot::Wander() {
    // Walks to and fro across the place it stands on, turning to look about.
    ++wanderFrames_;
    if (wanderFrames_ % 90 == 0) wanderSign_ = -wanderSign_;
    const Vector3 f = Flat(forward_).normalized();
    Vector3 dir = Vector3(f.z, 0, -f.x) * static_cast<float>(wanderSign_);
    NavMeshHit hit;
    if (NavMesh::Raycast(position_, position_ + dir * 2.0f, hit, NavMesh::AllAreas)) dir = -dir;
    Walk(dir);
    if (controls_.lookPad && camera_) {
        // Turn slowly to look around.
        TurnToward(
            eye_ + Quaternion::Euler(0, 20.0f * static_cast<float>(wanderSign_), 0) * Flat(forward_) * 10.0f,
            1.0f, true);
    }
    ++idleFrames_;
}

bool MissionPilot::FollowTutorial() {
    TutorialPopup* t = TutorialPopup::instance();
    if (!t || !t->isShowing() || !t->targetTransform) {
        tutorialFrames_ = 0;
        return false;
    }
    ++tutorialFrames_;
    Activity(fmt::format("following the tutorial's step {}", t->GetTutorialCurrentIndex()));
    fire_.Lift();
    grenade_.Lift();
    GameObject* target = t->targetTransform->gameObject();
    const std::string& name = target->name();
    // A message: read for a moment, then tapped away.
    if (t->IsMessageStep() || name == TutorialPopup::kTextGroup) {
        LiftAll();
        if (tutorialFrames_ % 20 == 0) ui::UICamera::Tap(target);
        return true;
    }
    const Vector3 f = Flat(forward_).normalized();
    if (target == controls_.moveStick.get()) {
        // The first step teaches walking on; the others stepping aside (out of a shot's line).
        look_.Lift();
        Walk(t->GetTutorialCurrentIndex() == 0 ? f : Vector3(f.z, 0, -f.x));
    } else if (target == controls_.lookPad.get()) {
        // A swipe across the pad.
        move_.Lift();
        const Vector2 lo = controls_.lookPadMin, hi = controls_.lookPadMax;
        const Vector2 from(lo.x + (hi.x - lo.x) * 0.3f, (lo.y + hi.y) * 0.5f);
        if (!look_.down() || look_.at().x > lo.x + (hi.x - lo.x) * 0.7f)
            look_.Press(from);
        else
            look_.MoveTo(look_.at() + Vector2(40, 0));
    } else if (target == controls_.lockButton.get()) {
        move_.Lift();
        look_.Lift();
        // Pressed in turns: each press is the button's press.
        HoldLock(tutorialFrames_ % 10 < 5);
    } else {
        LiftAll();
        if (tutorialFrames_ % 20 == 0) ui::UICamera::Tap(target);
    }
    return true;
}

void MissionPilot::Pick(const Vector3& item) {
    const float d = Vector3::Distance(Flat(position_), Flat(item));
    if (d > 1.8f) {
        Activity("walking to a pickup");
        GoTo(item, 1.2f);
        return;
    }
    Walk(std::nullopt);
    Activity("picking up");
    // Looks at it, then a quick touch of the look pad picks it.
    if (TurnToward(item, 20.0f, false)) TapLookPad();
}

}  // namespace tavik
