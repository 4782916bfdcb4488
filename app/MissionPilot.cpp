#include "MissionPilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PilotTargets.h"
#include "PilotWays.h"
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
constexpr float kFightRange = 45;      // metres: enemies farther off are walked toward, not shot at
constexpr float kMeleeRange = 2.0f;    // bare hands strike within it
constexpr float kMeleeThreat = 6;      // metres: an enemy this near is fought first, seen or not
constexpr int kSteadyFrames = 6;       // frames an activity lasts before it is printed
constexpr float kCloseRange = 18;      // metres: an enemy this near is dealt with before walking on
constexpr float kKiteRange = 16;       // metres: a boss that fights hand to hand is kept this far
constexpr int kCoverWaitFrames = 150;  // frames it waits for an enemy in cover to show
constexpr int kShotlessFrames = 45;    // frames in view without a shot before it aims elsewhere
constexpr float kStickPush = 45;  // screen pixels past the stick's ring: beyond the toolkit's drag threshold
constexpr float kOwnBlastKeepOff = 3.5f;  // metres from a grenade of its own (it kills within 2)
// Bare handed against a gunner: the way in slants 50 degrees off the straight line until this near.
constexpr float kSlantIn = 0.64f, kSlantAcross = 0.77f, kSlantUntil = 3.0f;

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
    if (!health) return false;  // what carries no health is not fought by it
    return health->health() > 0 && BehaviourOf(health) && BehaviourOf(health)->enabled();
}

// The nearest enemy's health (or shields), for the trace.
template <class Seen>
float HealthOf(const std::vector<Seen>& enemies, bool health) {
    IHealthScript* h = enemies.empty() ? nullptr : enemies[0].enemy->template GetComponent<IHealthScript>();
    return !h ? -1.0f : health ? h->health() : h->shields();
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
    auto see = [&](GameObject* e, std::optional<Vector3> aimAt) {
        Seen s;
        s.enemy = e;
        // Standing: within half a metre of where it stood half a second of the game's time ago.
        Stand& st = stands_[e];
        const Vector3 feet = e->transform()->position();
        if (st.frame < 0 || Vector3::Distance(Flat(st.at), Flat(feet)) > 0.5f) {
            st.at = feet;
            st.since = Time::timeAsDouble();
        }
        // Its pace, sampled every tenth of a second of the game's time, or every few frames while
        // time all but stands (a pace seen long ago would lead a shot past one that stopped).
        const double now = Time::timeAsDouble();
        if (st.frame < 0 || st.frame < Time::frameCount() - 1) {
            st.sampledAt = feet;
            st.sampledWhen = now;
            st.sampledFrame = Time::frameCount();
            st.velocity = Vector3::zero;
        } else if (now - st.sampledWhen >= 0.1 ||
                   (Time::frameCount() - st.sampledFrame >= 4 && now - st.sampledWhen > 0.002)) {
            st.sampledFrame = Time::frameCount();
            const Vector3 v = (feet - st.sampledAt) / static_cast<float>(now - st.sampledWhen);
            // A jump (a teleport, a respawn) is no pace.
            st.velocity = v.magnitude() > 15 ? Vector3::zero : st.velocity * 0.3f + v * 0.7f;
            st.sampledAt = feet;
            st.sampledWhen = now;
        }
        st.frame = Time::frameCount();
        s.standing = Time::timeAsDouble() - st.since > 0.5;
        s.velocity = st.velocity;
        if (aimAt) {
            s.aim = *aimAt;
        } else {
            ITargetScript* ts = e->GetComponent<ITargetScript>();
            Transform* aim = ts ? ts->targetObjectTransform() : nullptr;
            s.aim = BodyAim(e, aim ? aim->position() : e->transform()->position() + Vector3(0, 1.2f, 0));
        }
        s.distance = Vector3::Distance(eye_, s.aim);
        const Vector3 p = camera_->WorldToScreenPoint(s.aim);
        s.screen = {p.x, p.y};
        s.onScreen = p.z > 0.5f && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
        // Seen when the chest or the head shows over what stands between.
        s.inView = s.onScreen && (!Physics::Linecast(eye_, s.aim, kLevelParts) ||
                                  !Physics::Linecast(eye_, s.aim + Vector3(0, 0.35f, 0), kLevelParts));
        out.push_back(s);
    };
    for (GameObject* e : GameObject::FindGameObjectsWithTag(names::kTagEnemy))
        if (Alive(e)) see(e, std::nullopt);
    // What a mode's own file adds (a boss without health of its own), then the bosses that feed no
    // agent's health, found by their bodies (but one a mode's file named already, or its holder).
    const std::vector<PilotTarget> extra = ExtraPilotTargets();
    for (const PilotTarget& t : extra)
        if (t.object && t.object->activeInHierarchy()) see(t.object, t.aim);
    auto named = [&](const GameObject* boss) {
        for (const PilotTarget& t : extra)
            for (Transform* at = t.object ? t.object->transform() : nullptr; at; at = at->parent())
                if (at->gameObject() == boss) return true;
        return false;
    };
    for (const BossTactics::Body& b : BossTactics::Bodies())
        if (!named(b.boss.get())) see(b.boss.get(), b.aim);
    std::erase_if(stands_, [](const auto& e) { return e.second.frame != Time::frameCount(); });
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    return out;
}

Vector3 MissionPilot::BodyAim(GameObject* enemy, const Vector3& fallback) {
    // Where its body shows: the middle of the largest of its body parts that is not the head (a
    // body may stand apart from its object, or be shrunk), else its aim point.
    IHealthScript* health = enemy->GetComponent<IHealthScript>();
    if (!health) return fallback;
    const Vector3 at = enemy->transform()->position();
    std::optional<Vector3> best;
    float bestVolume = 0;
    for (Collider* c : Physics::OverlapSphere(at + Vector3(0, 1, 0), 2.5f)) {
        IHitBox* box = c->gameObject()->GetComponent<IHitBox>();
        if (!box || box->myScript() != health || box->HeadShot() || !box->isActive()) continue;
        const Bounds b = c->bounds();
        const float volume = b.extents.x * b.extents.y * b.extents.z;
        if (volume > bestVolume) {
            bestVolume = volume;
            best = b.center;
        }
    }
    return best.value_or(fallback);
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

Vector3 MissionPilot::ArenaMiddle() const {
    Vector3 sum;
    int n = 0;
    for (IAISpawner* s : FindObjectsOfType<IAISpawner>())
        if (Transform* t = TransformOf(s)) {
            sum = sum + t->position();
            ++n;
        }
    Vector3 middle = n > 0 ? sum / static_cast<float>(n) : Vector3::zero;
    middle.y = position_.y;
    return middle;
}

bool MissionPilot::Clear(const Vector3& direction, float distance) const {
    RaycastHit hit;
    return !Physics::SphereCast(position_, 0.35f, Flat(direction).normalized(), hit, distance, kLevelParts,
                                QueryTriggerInteraction::Ignore);
}

std::optional<Vector3> MissionPilot::Dodge() {
    // Shots fly slowly while time stands, and as fast as ever while it walks (40 m a second, the
    // walk 6). Every enemy shot whose line passes near the body (feet to head) is weighed: it
    // walks the way that leaves the most room to the nearest of those lines by the time each
    // shot arrives, as soon as one would come within 0.9 m of it standing, and until none would.
    struct Shot {
        Vector3 from;   // level
        Vector3 along;  // level, unit
        float speed = 0;
        float ahead = 0;  // level metres to the nearest point
        float miss = 0;   // level metres at the nearest point, standing
    };
    const Vector3 body = Flat(position_);
    std::vector<Shot> shots;
    for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
        if (!b->activeInHierarchy()) continue;
        const Vector3 v = b->transform()->forward().normalized();
        const Vector3 level = Flat(v);
        if (level.magnitude() < 0.2f) continue;
        Shot shot;
        shot.from = Flat(b->transform()->position());
        shot.along = level.normalized();
        shot.speed = 40 * level.magnitude();
        shot.ahead = Vector3::Dot(body - shot.from, shot.along);
        if (shot.ahead < -0.5f || shot.ahead > 30) continue;
        // Its height where it passes: above the head or under the feet it misses anyway.
        const float y = b->transform()->position().y + v.y * (shot.ahead / std::max(0.2f, level.magnitude()));
        if (y < position_.y - 1.1f || y > position_.y + 1.1f) continue;
        shot.miss = (body - (shot.from + shot.along * shot.ahead)).magnitude();
        // One that a wall stops on its way is no threat (it leaves no way to walk out of cover).
        const Vector3 passing =
            b->transform()->position() + v * (shot.ahead / std::max(0.2f, level.magnitude()));
        if (shot.miss < 2.5f && !Physics::Linecast(b->transform()->position(), passing, kLevelParts))
            shots.push_back(shot);
    }
    auto nearestMiss = [&](const Vector3& dir) {
        float worst = 1e9f;
        for (const Shot& shot : shots) {
            // It takes a couple of frames for the walk to begin.
            const float t = std::max(0.0f, shot.ahead / shot.speed - 0.06f);
            const Vector3 at = body + dir * (6 * t);
            const float ahead = Vector3::Dot(at - shot.from, shot.along);
            if (ahead < -0.5f) continue;
            worst = std::min(worst, (at - (shot.from + shot.along * ahead)).magnitude());
        }
        return worst;
    };
    const float standing = nearestMiss(Vector3::zero);
    if (standing > (dodgingDir_ ? 1.2f : 0.9f)) {
        dodgingDir_.reset();
        return std::nullopt;
    }
    if (!dodgingDir_) ++dodges_;
    // The way it took keeps a small edge, so that it does not dither between two.
    dodgingDir_ = BestWay(
        8, [&](const Vector3& dir) { return Clear(dir, 1.2f); },
        [&](const Vector3& dir) {
            return nearestMiss(dir) + (dodgingDir_ && Vector3::Dot(dir, *dodgingDir_) > 0.9f ? 0.15f : 0);
        });
    return dodgingDir_;
}

std::optional<Vector3> MissionPilot::Exit() const {
    GameObject* box = GameObject::Find("WinBox");
    if (!box || !box->activeInHierarchy()) return std::nullopt;
    return box->transform()->position();
}

// ---- the fingers --------------------------------------------------------------------------------

void MissionPilot::Walk(std::optional<Vector3> direction) {
    // The last wish of the frame counts (see ApplyWalk): a lift and a press of the stick in one
    // frame would reach the game as a release in one frame and a press in the next.
    walk_ = direction;
}

void MissionPilot::ApplyWalk() {
    const std::optional<Vector3> direction = walk_;
    walk_.reset();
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
    // Screen y grows upward here (the toolkit's screen points), as the stick's axes do; the thumb
    // stays well on the stick.
    // The thumb lands on the stick's middle and pushes out: the toolkit's drag (which turns the
    // stick) begins only once a finger moved its drag threshold from where it went down, and a
    // thumb pressed straight onto a direction would hold that direction through smaller turns.
    if (!move_.down()) {
        move_.Press(centre);
        return;
    }
    move_.MoveTo(centre + Vector2(x, y) * (controls_.stickRadius * 0.6f + kStickPush));
}

bool MissionPilot::TurnToward(const Vector3& point, float tolerance, bool level, float pitchTolerance) {
    if (!controls_.lookPad || !camera_) return false;
    const Vector3 to = point - eye_;
    const float yawNow = Yaw(forward_);
    const float yawErr = Mathf::DeltaAngle(yawNow, Yaw(to));
    // Pitch: level by default, else toward the point.
    const float pitchNow = std::asin(std::clamp(forward_.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float pitchWant =
        level ? 0.0f : std::atan2(to.y, std::max(0.01f, Flat(to).magnitude())) * Mathf::Rad2Deg;
    const float pitchErr = pitchWant - pitchNow;
    const bool facing =
        std::fabs(yawErr) <= tolerance &&
        std::fabs(pitchErr) <= (pitchTolerance > 0 ? pitchTolerance : std::max(tolerance, 4.0f));

    // The view answers a drag a couple of frames later: the next drag waits for that answer, and
    // the answer teaches the pad's gain (pixels per degree), unless a shot's kick or the lock-on's
    // own turn moved the view meanwhile.
    if (lookSettle_ > 0) {
        --lookSettle_;
        return facing;
    }
    if (std::fabs(lastDragPx_) > 4 && look_.down()) {
        const float turned = Mathf::DeltaAngle(yawAtDrag_, yawNow);
        const bool clean = Time::frameCount() - lastShotFrame_ > kLookAnswerFrames + 1 &&
                           Time::frameCount() - lastLockFrame_ > 35;
        if (clean && std::fabs(turned) > 0.3f && (turned > 0) == (lastDragPx_ > 0))
            pixelsPerDegree_ =
                std::clamp(0.5f * pixelsPerDegree_ + 0.5f * (lastDragPx_ / turned), 1.0f, 40.0f);
    }
    lastDragPx_ = 0;
    // Facing it, the finger still follows it closely (a moving target, a shot's kick).
    if (facing && (std::fabs(yawErr) < 0.15f || !look_.down()) && (std::fabs(pitchErr) < 0.15f || level))
        return true;

    const Vector2 lo = controls_.lookPadMin, hi = controls_.lookPadMax;
    const Vector2 home((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    // A finger on the pad's free middle; one that would leave the pad lifts and comes back (it
    // moved far, so the lift is no tap).
    if (!look_.down()) {
        look_.Press(home);
        return facing;
    }
    const float maxStep = 150;
    const float dx = std::clamp(yawErr * pixelsPerDegree_, -maxStep, maxStep);
    const float dy = std::clamp(pitchErr * pixelsPerDegree_, -maxStep, maxStep);
    const Vector2 next = look_.at() + Vector2(dx, dy);
    if (next.x < lo.x + 10 || next.x > hi.x - 10 || next.y < lo.y + 10 || next.y > hi.y - 10) {
        look_.Lift();
        return facing;
    }
    look_.MoveTo(next);
    lastDragPx_ = dx;
    yawAtDrag_ = yawNow;
    lookSettle_ = kLookAnswerFrames - 1;
    return facing;
}

void MissionPilot::HoldLock(bool on) {
    if (!controls_.lockButton) return;
    if (on && !lock_.down()) lastLockFrame_ = Time::frameCount();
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
    // Every gun fires once per press: pressed and let go in turns.
    lastShotFrame_ = Time::frameCount();
    if (fire_.down())
        fire_.Lift();
    else
        fire_.Press(TouchControls::CenterOf(controls_.fireButton.get()));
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
    walk_.reset();
    dodge_.reset();
    Decide();
    if (dodge_) walk_ = dodge_;
    ApplyWalk();
}

void MissionPilot::Decide() {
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
            log_.Step("pilot: what it saw last: " + threat_);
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
    if (RideZipLine()) return;
    NoteBoomerangPick();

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

    WatchOwnShots();
    std::vector<Seen> enemies = Enemies();
    if (traceEvery_ > 0 && Time::frameCount() % traceEvery_ == 0) Trace(enemies);
    NoteThreat(enemies);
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

    // With grenades only, one where a throw reaches it, one that stands still first (a throw
    // stops at its feet).
    if (grenadeOnly)
        for (const Seen& s : enemies)
            if (s.inView && s.standing && s.distance >= 8 && s.distance <= 25 &&
                (!target || !target->standing)) {
                target = &s;
                break;
            }

    // An enemy within a few steps comes first, seen or not: it strikes at close range.
    if (!enemies.empty() && enemies.front().distance < kMeleeThreat) target = &enemies.front();
    // No fire button yet (the first mission's tutorial brings it back later): nothing to fight with.
    if (!controls_.fireButton) target = nullptr;

    // The end of an endless run: only the player's death ends it.
    if (mode == MISSION_TYPE::ENDLESS && gm->EnemyCount() >= options_.endlessKillsBeforeDeath) {
        if (!enemies.empty()) {
            Offer(enemies.front());
        } else {
            Wander();
        }
        diedOnPurpose_ = true;
        return;
    }
    // A shot on its way in comes first, whatever it does meanwhile: the stick steps out of its
    // line (Step applies it over this frame's other wish).
    const std::optional<Vector3> shotWay = Dodge();
    dodge_ = shotWay;
    // Its own grenade close by outweighs a shot: that blast does not miss.
    if (auto out = OutOfOwnBlast()) dodge_ = out;
    // A blast on its way in outweighs a shot; off a melee boss's dash line when no shot comes.
    const auto clear = [this](const Vector3& d, float m) { return Clear(d, m); };
    if (auto out = bossTactics_.Evade(position_, clear)) dodge_ = out;
    for (const Seen& s : enemies)
        if (BossTactics::Dashes(s.enemy.get()))
            if (auto off = bossTactics_.OffDashLine(position_, s.enemy.get(), s.standing, clear))
                if (!dodge_ || bossTactics_.DashUnderWay()) dodge_ = off;
    // Against the helicopter boss: a pillar's shadow, out of its missiles' reach (HelicopterTactics).
    if (auto way = helicopter_.Way(position_, armed, clear))
        if (!dodge_ || helicopter_.Escaping()) dodge_ = way;
    // A boss with a plan of its own (fought from cover) has the last word on the stick.
    std::optional<bosstactics::BossPlan> plan;
    // Against the spider a pick waits for the hands (its swap there is the rifle for a pistol).
    bool spider = false;
    for (const Seen& s : enemies) {
        if (!plan) plan = bossTactics_.Plan(player_, eye_, s.enemy.get(), s.aim, clear);
        spider = spider || bosstactics::SpiderTactics::IsSpider(s.enemy.get());
    }
    // (A shot on its way in still comes first, where the plan says so.)
    if (plan) dodge_ = shotWay && plan->shotsFirst ? shotWay : plan->walk;

    if (plan && plan->pick) {
        Pick(*plan->pick, plan->pickTolerance, spider);
        return;
    }
    // A boomerang lying in the mission comes before any gun: thrown once, and taken up again.
    if (!plan && !meleeOnly && !grenadeOnly && UseBoomerang(target)) return;
    // A gun first, when the mission allows guns and none is held (a boss's plan may pick its own).
    if (!(plan && plan->picksGuns) && !armed && !meleeOnly && !grenadeOnly && !boomerang_.Keeps(player_) &&
        !(target && target->distance < 6)) {
        if (auto gun = GunPickup(false)) {
            Pick(*gun, 20.0f, spider);
            return;
        }
    }
    if (grenadeOnly && player_->m_CurrentGrenadeAmount() == 0 && !target) {
        if (auto grenades = GunPickup(true)) {
            Pick(*grenades);
            return;
        }
    }

    // A death on purpose (--lose), armed as the mission arms it first, so that the revive finds
    // the player with the gun it will win with: into the open toward the nearest enemy, without
    // firing or stepping out of the shots' lines; none in sight, on through the level to where
    // they come. Not while the mission's tutorial still has steps to show: a step that comes up
    // over the defeat popup covers its revive.
    // One that has not struck for a long while of offering (a dog that never noticed the player
    // rubbing against it) is fought, and the next one offered to. Endless survival has no revive
    // and ends at its death anyway: its death comes after its kills, as without --lose.
    if (options_.lose && deaths_ == 0 && mode != MISSION_TYPE::ENDLESS && !TutorialStepsToCome() &&
        !OfferedInVain(enemies)) {
        dodge_.reset();
        diedOnPurpose_ = true;
        if (!enemies.empty()) {
            Offer(enemies.front());
        } else {
            HoldLock(false);
            Trigger(false);
            WalkOn(enemies, mode);
        }
        return;
    }

    // Out of the boss's sight, the view waits where it will show.
    if (plan && !target) {
        Activity(plan->activity);
        HoldLock(false);
        lockedOn_ = nullptr;
        Trigger(false);
        TurnToward(plan->face, 3.0f, false);
        return;
    }
    if (target) {
        // With grenades only the hands still strike: one that came within a throw's least range, or
        // any once the grenades ran out, is fought with them.
        const bool throwing =
            target->distance >= 8 && (player_->m_CurrentGrenadeAmount() > 0 || OwnGrenadeLive());
        if (grenadeOnly && throwing)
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
        // A gunner out of sight hides behind cover and leans out to fire: walking at it walks into
        // its shots. It keeps the view on it and steps to and fro, time running, until it shows
        // (or a while has passed, when it goes round to it).
        const Seen& near = enemies.front();
        IBaseScript* brain = near.enemy->GetComponent<IBaseScript>();
        if (armed && brain && !brain->IsMeleeEnemy() && coverWaitFrames_ < kCoverWaitFrames) {
            ++coverWaitFrames_;
            Activity("waiting for an enemy in cover to show");
            TurnToward(near.aim, 3.0f, false);
            Sidestep();
            return;
        }
        Activity("turning to an enemy close by");
        if (!TurnToward(enemies.front().aim, 10.0f, true)) {
            Walk(std::nullopt);
            return;
        }
        if (GoTo(enemies.front().enemy->transform()->position(), 2.0f)) return;
    }

    WalkOn(enemies, mode);
}

void MissionPilot::WalkOn(const std::vector<Seen>& enemies, MISSION_TYPE mode) {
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
    // In the arenas of endless survival and the challenge the enemies come from all sides to the
    // middle: it waits for them there, away from the places they come from (a dog that comes out
    // beside it is on it before it turns).
    if (mode == MISSION_TYPE::ENDLESS || mode == MISSION_TYPE::CHALLENGE) {
        Activity("waiting in the middle");
        if (GoTo(ArenaMiddle(), 3.0f)) return;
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

void MissionPilot::NoteThreat(const std::vector<Seen>& enemies) {
    // What could kill it next, as a player would tell after the death: the nearest shot on its way
    // in, the nearest enemy.
    std::string shot;
    float nearest = 1e9f;
    for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
        if (!b->activeInHierarchy()) continue;
        const float d = Vector3::Distance(b->transform()->position(), position_);
        if (d < nearest && d < 6) {
            nearest = d;
            shot = fmt::format("{} {:.1f} m away", b->name(), d);
        }
    }
    std::string enemy = enemies.empty() ? std::string("no enemy")
                                        : fmt::format("{} {:.1f} m away{}", enemies.front().enemy->name(),
                                                      enemies.front().distance,
                                                      enemies.front().inView ? " in view" : " out of view");
    threat_ = (shot.empty() ? std::string() : shot + "; ") + enemy;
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
        "enemies {} first {} {:.1f}m aim ({:.1f},{:.1f},{:.1f}) screen ({:.0f},{:.0f}) in view {} fire {} "
        "lock {} move {} "
        "look {} axes ({:.2f},{:.2f}) fire1 {} grenades {} standing {} health {:.0f}/{:.0f}\n",
        Time::frameCount(), dodges_, Time::timeScale(), position_.x, position_.y, position_.z, Yaw(forward_),
        forward_.y, static_cast<int>(weapon), gun ? gun->GetAmmo() : -1, enemies.size(),
        enemies.empty() ? "-" : enemies[0].enemy->name(), enemies.empty() ? 0.f : enemies[0].distance,
        enemies.empty() ? 0.f : enemies[0].aim.x, enemies.empty() ? 0.f : enemies[0].aim.y,
        enemies.empty() ? 0.f : enemies[0].aim.z, enemies.empty() ? 0.f : enemies[0].screen.x,
        enemies.empty() ? 0.f : enemies[0].screen.y, enemies.empty() ? false : enemies[0].inView,
        fire_.down(), lock_.down(), move_.down(), look_.down(), Input::GetAxisRaw("Horizontal"),
        Input::GetAxisRaw("Vertical"), Input::GetButton("Fire1"), player_->m_CurrentGrenadeAmount(),
        enemies.empty() ? false : enemies[0].standing, HealthOf(enemies, true), HealthOf(enemies, false));
    if (!enemies.empty()) {
        const Vector3 led = Lead(enemies[0]);
        fmt::print(stderr, "  pace ({:.1f},{:.1f},{:.1f}) lead {:.2f} m shots {}\n", enemies[0].velocity.x,
                   enemies[0].velocity.y, enemies[0].velocity.z, Vector3::Distance(led, enemies[0].aim),
                   shotSpeeds_.empty() ? 0.0f : shotSpeeds_.begin()->second);
    }
}

void MissionPilot::WatchOwnShots() {
    // Its own shots are the bullets in flight that are not the enemies' (those carry the bullet
    // tag): each one's way along its heading between two frames, over the game's time between.
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    const int weapon = player_ ? static_cast<int>(player_->CurrentWeaponMode()) : -1;
    for (IBulletScript* b : FindObjectsOfType<IBulletScript>()) {
        GameObject* go = GameObjectOf(b);
        if (!go || !go->activeInHierarchy() || go->CompareTag(names::kTagBullet)) continue;
        const Vector3 at = go->transform()->position();
        auto [it, fresh] = ownShots_.try_emplace(go, ShotSeen{at, now, frame});
        ShotSeen& seen = it->second;
        if (!fresh && seen.frame == frame - 1 && now - seen.when > 1e-4) {
            const Vector3 moved = at - seen.at;
            const float d = moved.magnitude();
            const float speed = d / static_cast<float>(now - seen.when);
            // Along its heading only (a pooled shot fired anew jumps; a new one slides onto the
            // view's line at first).
            if (d > 0.05f && Vector3::Dot(moved, go->transform()->forward()) > 0.98f * d && speed > 5 &&
                speed < 400) {
                auto [known, first] = shotSpeeds_.try_emplace(weapon, speed);
                if (!first) known->second = known->second * 0.7f + speed * 0.3f;
            }
        }
        seen = ShotSeen{at, now, frame};
    }
    std::erase_if(ownShots_, [frame](const auto& e) { return e.second.frame != frame; });
}

Vector3 MissionPilot::Lead(const Seen& target) const {
    const auto known = shotSpeeds_.find(player_ ? static_cast<int>(player_->CurrentWeaponMode()) : -1);
    const float speed = known != shotSpeeds_.end() ? known->second : 60.0f;
    // The shot leaves a frame after the touch. Only the pace across the line of sight moves
    // the aim; the pace along it changes nothing but the distance.
    const float flight = target.distance / speed + Time::deltaTime();
    const Vector3 sight = Flat(target.aim - eye_).normalized();
    const Vector3 across = Flat(target.velocity) - sight * Vector3::Dot(Flat(target.velocity), sight);
    const Vector3 led = target.aim + across * flight;
    // One running into cover stops at it: no lead through the wall.
    RaycastHit hit;
    if (Physics::Linecast(target.aim, led, hit, kLevelParts))
        return target.aim + (led - target.aim).normalized() * std::max(0.0f, hit.distance - 0.3f);
    return led;
}

void MissionPilot::Fight(const Seen& target) {
    Activity("fighting the enemies in view");
    coverWaitFrames_ = 0;
    if (lockedOn_.get() != target.enemy.get()) shotlessFrames_ = 0;
    lockedOn_ = target.enemy;
    // Time runs only while the player moves: it stands to aim (the enemies all but stopped), steps
    // out of the line of a shot coming at it, and walks on toward a target far off.
    if (auto away = dodge_) {
        Walk(away);
    } else if (auto back = KiteFrom(target)) {
        Walk(back);  // time runs while it walks: the gun fires at its full rate meanwhile
    } else if (target.distance > 25 &&
               !BossTactics::Flies(target.enemy.get())) {  // a flier is shot from afar
        GoTo(target.enemy->transform()->position(), 20.0f, false);
    } else if (target.distance < 4 && Clear(position_ - target.enemy->transform()->position(), 1.0f)) {
        Walk(position_ - target.enemy->transform()->position());  // backs off from one too close
    } else {
        Walk(std::nullopt);
    }

    // The crosshair onto its body with the look pad; it fires once the view is on it. The gun's
    // barrel sits a little right of and below the eye, its shots flying parallel to the view: the
    // crosshair leads by that much.
    HoldLock(false);
    const Vector3 right = camera_->transform()->right();
    const Vector3 up = camera_->transform()->up();
    // Led ahead, the line may meet what it runs toward (its cover): it aims at the body then.
    const Vector3 ahead = Lead(target);
    // A long while without a shot (the body low behind cover, only the head showing): the head.
    const bool high = shotlessFrames_ > kShotlessFrames;
    const bool leading = Vector3::Distance(ahead, target.aim) > 0.2f && noLineFrames_ < 8 && !high;
    const Vector3 led = high ? target.aim + Vector3(0, 0.35f, 0) : leading ? ahead : target.aim;
    const Vector3 aim = led - right * 0.12f + up * 0.1f;
    // A body's half breadth: a soldier's, or a boss's (the drone round and wide, its shield wider
    // still; the spider's body a car's breadth; the helicopter boss's hull, its barrel's line deciding).
    const float half = BossTactics::HalfBreadth(target.enemy.get())
                           .value_or(HelicopterTactics::AimReach(target.enemy.get()));
    const float tolerance = std::max(0.25f, std::atan2(half, target.distance) * Mathf::Rad2Deg);
    const bool facing = TurnToward(aim, tolerance, false, tolerance * 1.5f);
    const bool line = facing && LineOnto(target.enemy.get(), led, leading);
    Trigger(line);
    // Aimed at it, the barrel's line meets something else (a low wall before the gun): standing,
    // nothing would change. It steps aside for a while, time running, toward a clear line.
    noLineFrames_ = facing && !line ? noLineFrames_ + 1 : 0;
    if (noLineFrames_ > 20) stepAsideFrames_ = 30;
    // Turning to and fro between the lead and the body, each without a line (the body low behind
    // cover, its head showing), it would never fire: a long while in view with no shot aims at the
    // head, and a while longer steps aside too.
    shotlessFrames_ = line ? 0 : shotlessFrames_ + 1;
    if (shotlessFrames_ > 3 * kShotlessFrames) {
        stepAsideFrames_ = 30;
        shotlessFrames_ = 0;
    }
    if (stepAsideFrames_ > 0) {
        --stepAsideFrames_;
        if (!walk_) Sidestep();
    }
}

bool MissionPilot::LineOnto(GameObject* enemy, const Vector3& led, bool leading) const {
    // The gun's line of fire (its barrel's heading) meets the enemy's body before anything else.
    GameObject* weapon = player_ ? player_->WeaponObj() : nullptr;
    Transform* barrel = weapon ? weapon->transform()->Find("BulletSpawn") : nullptr;
    if (!barrel) return true;  // a gun without a barrel of its own: the crosshair decides
    RaycastHit hit;
    const bool met = Physics::Raycast(barrel->position(), barrel->forward(), hit, kFightRange + 10,
                                      Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
                     hit.collider;
    if (leading) {
        // Aimed ahead of one that moves: the line passes by where it will be, and what it meets
        // first lies beyond that (or is the enemy itself, checked below).
        const Vector3 from = barrel->position();
        const Vector3 along = barrel->forward().normalized();
        const float ahead = Vector3::Dot(led - from, along);
        const float off = (led - (from + along * ahead)).magnitude();
        if (ahead > 0 && off < 0.4f && (!met || hit.distance > ahead - 0.6f)) return true;
    }
    if (!met) return false;
    // A body part of the enemy (its hit boxes feed its health; a boss's feed it by other ways).
    IHitBox* box = hit.collider->gameObject()->GetComponent<IHitBox>();
    IHealthScript* health = enemy ? enemy->GetComponent<IHealthScript>() : nullptr;
    if (box && box->isActive() && (box->myScript() == health || !box->myScript())) return true;
    for (Transform* t = hit.collider->transform(); t; t = t->parent())
        if (t->gameObject() == enemy) return true;
    return false;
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
    // Within its tongue's reach (12 m) it backs away nearly straight: circling wide there, the
    // boss (which runs nearly as fast as the player walks) closes in, and from a few steps its
    // dash gives no time to get off its line.
    const float first = target.distance < 12 ? 20.f : 60.f;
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
    // The hands strike what the view is on (within 40 degrees of its middle): one that stands low
    // and near (a dog at the feet) is looked down at.
    TurnToward(target.aim, 8.0f, false, 12.0f);
    const float d = Vector3::Distance(Flat(position_), Flat(target.enemy->transform()->position()));
    if (d > kMeleeRange) {
        const Vector3 to = target.enemy->transform()->position() - position_;
        IBaseScript* brain = target.enemy->GetComponent<IBaseScript>();
        if (!Clear(to, d - 0.5f)) {
            // Round what stands between (a low wall, a corner) by the paths: walking into it, time
            // runs for the enemy's shots and the hands reach nothing.
            if (!GoTo(target.enemy->transform()->position(), kMeleeRange, false)) Walk(to);
        } else if (brain && !brain->IsMeleeEnemy() && d > kSlantUntil) {
            // A gunner in the open is closed in on a slant: its gun's aim trails one that crosses
            // its view, and it fires only once the aim is on it.
            const Vector3 in = Flat(to).normalized();
            const auto slant = [&] {
                return in * kSlantIn +
                       Vector3(in.z, 0, -in.x) * (kSlantAcross * static_cast<float>(wanderSign_));
            };
            if (!Clear(slant(), 1.5f)) wanderSign_ = -wanderSign_;
            Walk(Clear(slant(), 1.5f) ? slant() : to);
        } else {
            Walk(to);
        }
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
    if (grenade_.down()) grenade_.Lift();  // the throw goes on the release
    // A grenade of its own on its way: it keeps time running (the fuse counts the game's time),
    // out of the blast and of the shots' lines, until it went off.
    if (OwnGrenadeLive()) {
        if (auto away = dodge_) {
            Walk(away);
        } else {
            Sidestep();
        }
        TurnToward(target.aim, 2.0f, false);
        return;
    }
    lockedOn_ = target.enemy;
    // Thrown from 8 to 25 metres: closer walks back, farther walks on. One that walks is thrown at
    // where it is going: the throw stops at its feet, and it walks on toward the blast's edge,
    // where a blast hurts most.
    if (auto away = dodge_) {
        Walk(away);
    } else if (d > 25) {
        GoTo(target.enemy->transform()->position(), 20.0f, false);
    } else if (d < 8) {
        Walk(position_ - target.enemy->transform()->position());
    } else {
        Walk(std::nullopt);
    }
    // The throw flies nearly straight, fast: thrown right at the body it stops at the enemy's feet
    // (one hit before the fuse warns anyone) and goes off there. The hand sits a little right of
    // and below the eye; the throw drops a little on its way.
    const Vector3 right = camera_->transform()->right();
    const Vector3 up = camera_->transform()->up();
    const Vector3 aim = Lead(target) - right * 0.15f + up * (0.15f + 0.012f * d);
    const float tolerance = std::max(0.3f, std::atan2(0.18f, d) * Mathf::Rad2Deg);
    const bool facing = TurnToward(aim, tolerance, false, tolerance * 1.5f);
    if (!controls_.grenadeButton || grenadeCooldown_ > 0) {
        if (grenadeCooldown_ > 0) --grenadeCooldown_;
        return;
    }
    if (facing && d >= 8 && d <= 25 && player_->m_CurrentGrenadeAmount() > 0) {
        grenade_.Press(TouchControls::CenterOf(controls_.grenadeButton.get()));
        grenadeCooldown_ = 10;
    }
}

std::optional<Vector3> MissionPilot::OutOfOwnBlast() const {
    for (IGrenadeScript* g : FindObjectsOfType<IGrenadeScript>()) {
        Behaviour* b = BehaviourOf(g);
        if (g->SourceTeamID() != names::kPlayerTeam || !b || !b->gameObject()->activeInHierarchy()) continue;
        const Vector3 away = Flat(position_ - b->transform()->position());
        if (away.magnitude() > kOwnBlastKeepOff) continue;
        const Vector3 out = away.magnitude() > 0.05f ? away.normalized() : Flat(-forward_).normalized();
        for (float turn : {0.f, 45.f, -45.f, 90.f, -90.f}) {
            const Vector3 dir = Quaternion::Euler(0, turn, 0) * out;
            if (Clear(dir, 1.5f)) return dir;
        }
        return out;
    }
    return std::nullopt;
}

bool MissionPilot::OwnGrenadeLive() const {
    for (IGrenadeScript* g : FindObjectsOfType<IGrenadeScript>())
        if (g->SourceTeamID() == names::kPlayerTeam && BehaviourOf(g) &&
            BehaviourOf(g)->gameObject()->activeInHierarchy())
            return true;
    return false;
}

bool MissionPilot::OfferedInVain(const std::vector<Seen>& enemies) {
    // Seconds of the game's time a death is offered to one enemy before it is fought instead.
    constexpr double kOfferPatience = 30;
    GameObject* nearest = enemies.empty() ? nullptr : enemies.front().enemy.get();
    const auto vain = [&] {
        return std::any_of(offeredInVain_.begin(), offeredInVain_.end(),
                           [&](const Ref<GameObject>& e) { return e.get() == nearest; });
    };
    if (!nearest || vain()) return nearest != nullptr;
    if (offeredTo_.get() != nearest) {
        offeredTo_ = nearest;
        offeredSince_ = Time::timeAsDouble();
    }
    if (Time::timeAsDouble() - offeredSince_ <= kOfferPatience) return false;
    log_.Step(fmt::format("pilot: {} did not strike in {:.0f} s: fought instead", nearest->name(), kOfferPatience));
    offeredInVain_.emplace_back(nearest);
    return true;
}

void MissionPilot::Offer(const Seen& target) {
    Activity("walking into the open without firing");
    HoldLock(false);
    Trigger(false);
    TurnToward(target.aim, 10.0f, true);
    const Vector3 to = target.enemy->transform()->position() - position_;
    // One that strikes by hand strikes only at arm's length (a zombie or a dog may stand a few
    // steps off, waiting): walked right into, and within a couple of steps pressed against
    // straight on (no stepping round it), so that time runs while it strikes.
    IBaseScript* brain = target.enemy->GetComponent<IBaseScript>();
    if (brain && brain->IsMeleeEnemy()) {
        if (Flat(to).magnitude() < 2.0f || !GoTo(target.enemy->transform()->position(), 0.8f, false)) Walk(to);
        return;
    }
    if (Flat(to).magnitude() > 5) {
        if (!GoTo(target.enemy->transform()->position(), 5.0f)) Walk(to);
    } else if (BaseAttack()) {
        // A base's units strike at arm's length: sidestepping round one keeps out of its reach.
        Walk(to);
    } else {
        // Close by: sidestep in turns, so time runs for its shots.
        if (++wanderFrames_ % 30 == 0) wanderSign_ = -wanderSign_;
        const Vector3 f = Flat(forward_).normalized();
        Walk(Vector3(f.z, 0, -f.x) * static_cast<float>(wanderSign_));
    }
}

bool MissionPilot::BaseAttack() {
    IGameManager* gm = IGameManager::Instance();
    return gm && gm->MissionType() == MISSION_TYPE::BSN;
}

bool MissionPilot::GoTo(const Vector3& point, float arriveWithin, bool turn) {
    if (Vector3::Distance(Flat(position_), Flat(point)) <= arriveWithin) {
        Walk(std::nullopt);
        return false;
    }
    // Across a ravine: the zip line that leads there.
    if (ZipLineToward(point)) return true;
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
    if (turn) TurnToward(next + Vector3(0, 1.6f, 0), 25.0f, true);
    Walk(dir);
    return true;
}

void MissionPilot::Sidestep() {
    // Time runs only while it moves: short steps to either side of where it stands, the view kept.
    if (++wanderFrames_ % 20 == 0) wanderSign_ = -wanderSign_;
    const Vector3 f = Flat(forward_).normalized();
    Vector3 side = Vector3(f.z, 0, -f.x) * static_cast<float>(wanderSign_);
    if (!Clear(side, 1.0f)) {
        wanderSign_ = -wanderSign_;
        side = -side;
    }
    Walk(side);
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

bool MissionPilot::TutorialStepsToCome() {
    const TutorialPopup* t = TutorialPopup::instance();
    if (!t) return false;
    const auto steps = t->m_dicTutorial.find(t->m_CurrentTut);
    return steps != t->m_dicTutorial.end() && t->index + 1 < static_cast<int>(steps->second.size());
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
    // What the step points at is not on the screen yet: nothing to touch until it shows.
    if (!target->activeInHierarchy()) {
        LiftAll();
        return true;
    }
    // A touch goes where it reaches the step's own control (the overlay frames its hole about the
    // control a moment after the step shows); the first of each step is told.
    const int step = t->GetTutorialCurrentIndex();
    auto reaches = [&](const Vector2& at) {
        GameObject* hit = ui::UICamera::Raycast(at);
        bool own = false;
        for (Transform* h = hit ? hit->transform() : nullptr; h && !own; h = h->parent())
            own = h->gameObject() == target;
        if (own && step != tutorialStepTouched_) {
            tutorialStepTouched_ = step;
            log_.Step(
                fmt::format("pilot: tutorial step {}: its touch reaches its own control {}", step, name));
        }
        return own;
    };
    // A message: read for a moment, then tapped away.
    if (t->IsMessageStep() || name == TutorialPopup::kTextGroup) {
        LiftAll();
        if (tutorialFrames_ % 20 == 0 && reaches(TouchControls::CenterOf(target))) ui::UICamera::Tap(target);
        return true;
    }
    const Vector3 f = Flat(forward_).normalized();
    if (target == controls_.moveStick.get()) {
        // The first step teaches walking on; the others stepping aside (out of a shot's line).
        look_.Lift();
        if (move_.down() || reaches(TouchControls::CenterOf(target)))
            Walk(t->GetTutorialCurrentIndex() == 0 ? f : Vector3(f.z, 0, -f.x));
    } else if (target == controls_.lookPad.get()) {
        // A swipe across the pad.
        move_.Lift();
        const Vector2 lo = controls_.lookPadMin, hi = controls_.lookPadMax;
        const Vector2 from(lo.x + (hi.x - lo.x) * 0.3f, (lo.y + hi.y) * 0.5f);
        if (!look_.down() || look_.at().x > lo.x + (hi.x - lo.x) * 0.7f) {
            if (reaches(from)) look_.Press(from);
        } else {
            look_.MoveTo(look_.at() + Vector2(40, 0));
        }
    } else if (target == controls_.lockButton.get()) {
        move_.Lift();
        look_.Lift();
        // Pressed in turns: each press is the button's press.
        const bool press = tutorialFrames_ % 10 < 5;
        HoldLock(press && (lock_.down() || reaches(TouchControls::CenterOf(target))));
    } else {
        LiftAll();
        if (tutorialFrames_ % 20 == 0 && reaches(TouchControls::CenterOf(target))) ui::UICamera::Tap(target);
    }
    return true;
}

void MissionPilot::Pick(const Vector3& item, float tolerance, bool patient) {
    const float d = Vector3::Distance(Flat(position_), Flat(item));
    if (d > 1.8f) {
        Activity("walking to a pickup");
        GoTo(item, 1.2f);
        return;
    }
    Walk(std::nullopt);
    Activity("picking up");
    // Looks at it, then a quick touch of the look pad picks it (within `tolerance` degrees each
    // way: the touch takes what lies nearest the view's middle). While the hands are busy with a
    // pick (a second or less, time running) they show empty: a second touch then may swap the new
    // gun back for the one it dropped, so a patient pick waits.
    if (patient && Time::frameCount() - lastPickFrame_ < 45) return;
    if (TurnToward(item, tolerance, false, tolerance)) {
        TapLookPad();
        lastPickFrame_ = Time::frameCount();
    }
}

}  // namespace tavik
