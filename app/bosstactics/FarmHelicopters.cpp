#include "bosstactics/FarmHelicopters.h"

#include <algorithm>
#include <cmath>

#include "PilotWays.h"
#include "bosstactics/Drone.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

namespace {

constexpr uint32_t kLevelParts = 1u << 8;
constexpr float kSpeedUp = FarmHelicopterTactics::kShotPace / 0.3f;  // a shot is at full pace in 0.3 s
constexpr float kFeet = 0.9f;                                        // the feet below the player's place
constexpr float kHeight = 1.8f;                                      // the body's height
constexpr float kLook = 1.6f;                                        // seconds ahead the shots are followed
constexpr float kStep = 1 / 120.0f;  // seconds between two looks along a shot's flight
constexpr float kLag = 0.06f;        // game seconds before a new way on the stick moves the body
// Level metres between a shot's middle and the body's: nearer than kHit it meets the body; one
// that comes nearer than kNear to the body standing is walked out of, until all pass kClear off.
constexpr float kHit = 0.85f, kNear = 1.0f, kClear = 1.3f;
constexpr float kRoom = 5;     // metres of open ground about the place it fights from
constexpr float kPace = 0.4f;  // game seconds each way of its walk to and fro

// The gun lying about that beats the one held (a rifle first, the launcher once the rifle ran
// dry), none while a gun flies (to the hands, or thrown): a touch meanwhile would take another.
std::optional<Vector3> GunToPick(ITavikFPSController* player,
                                 std::unordered_map<const GameObject*, Vector3>& lying) {
    bool flying = false;
    std::unordered_map<const GameObject*, Vector3> now;
    for (IPickableItem* item : FindObjectsOfType<IPickableItem>()) {
        GameObject* go = GameObjectOf(item);
        if (!go || !go->activeInHierarchy()) continue;
        const Vector3 at = go->transform()->position();
        const auto was = lying.find(go);
        flying = flying || (was != lying.end() && Vector3::Distance(was->second, at) > 0.01f);
        now[go] = at;
    }
    lying = std::move(now);
    if (flying) return std::nullopt;
    return DroneTactics::BetterGun(player);
}

// Metres of open ground about `at` (to the nearest wall, pillar or crate, up to `upTo`).
float RoomAbout(const Vector3& at, float upTo) {
    float room = upTo;
    for (int i = 0; i < 8; ++i) {
        const Vector3 dir = Quaternion::Euler(0, 45.0f * static_cast<float>(i), 0) * Vector3::forward;
        RaycastHit hit;
        if (Physics::Raycast(at, dir, hit, upTo, kLevelParts, QueryTriggerInteraction::Ignore))
            room = std::min(room, hit.distance);
    }
    return room;
}

// The yard's helicopters in the fight.
std::vector<GameObject*> Helicopters() {
    std::vector<GameObject*> out;
    for (IAIHelicopter* h : FindObjectsOfType<IAIHelicopter>()) {
        GameObject* go = GameObjectOf(h);
        if (go && go->activeInHierarchy() && FarmHelicopterTactics::IsHelicopter(go)) out.push_back(go);
    }
    return out;
}

}  // namespace

float FarmHelicopterTactics::Flown(float speed, float t) {
    if (speed >= kShotPace) return kShotPace * t;
    const float t1 = (kShotPace - speed) / kSpeedUp;
    if (t <= t1) return speed * t + 0.5f * kSpeedUp * t * t;
    return speed * t1 + 0.5f * kSpeedUp * t1 * t1 + kShotPace * (t - t1);
}

bool FarmHelicopterTactics::IsHelicopter(GameObject* enemy) {
    return enemy && enemy->GetComponent<IAIHelicopter>() && !enemy->GetComponent("AiHelicopterBoss");
}

std::vector<FarmHelicopterTactics::Shot> FarmHelicopterTactics::Shots() {
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    std::vector<Shot> out;
    for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
        if (!b->activeInHierarchy()) continue;
        const Vector3 at = b->transform()->position();
        const Vector3 heading = b->transform()->forward().normalized();
        auto [it, fresh] = seen_.try_emplace(b);
        Seen& s = it->second;
        // Its pace from where it was when last seen, along its heading; one seen anew (or fired
        // anew from the pool, elsewhere and another way) has just left a gun.
        const Vector3 moved = at - s.at;
        const float since = static_cast<float>(now - s.when);
        const bool same = !fresh && Vector3::Dot(heading, s.heading) > 0.999f &&
                          Vector3::Dot(moved, heading) >= -0.01f &&
                          moved.magnitude() <= kShotPace * 1.2f * since + 0.3f;
        if (!same) {
            s.speed = 0;
        } else if (since > 1e-5f) {
            // The pace over the time since, and what it gained meanwhile.
            s.speed = std::clamp(moved.magnitude() / since + 0.5f * kSpeedUp * since, s.speed, kShotPace);
        }
        s.at = at;
        s.heading = heading;
        s.when = now;
        s.frame = frame;
        Shot shot{at, heading, s.speed, 80};
        RaycastHit hit;
        if (Physics::Raycast(at, heading, hit, 80, kLevelParts, QueryTriggerInteraction::Ignore))
            shot.reach = hit.distance;
        out.push_back(shot);
    }
    std::erase_if(seen_, [frame](const auto& e) { return e.second.frame != frame; });
    return out;
}

float FarmHelicopterTactics::Clearance(const std::vector<Shot>& shots, const Vector3& feet,
                                       const Vector3& walking, const Vector3& way, float room, float lag,
                                       float* safeFor) {
    float nearest = 1e9f;
    if (safeFor) *safeFor = kLook;
    const Vector3 flatFeet = Level(feet);
    const float pace = Level(way).magnitude();
    for (const Shot& shot : shots) {
        // One flying away, or whose line passes far off every place within a walk, is passed over.
        const Vector3 level = Level(shot.heading);
        const Vector3 off = flatFeet - Level(shot.at);
        if (Vector3::Dot(off, level) < -2) continue;
        if (level.magnitude() > 0.05f) {
            const Vector3 along = level.normalized();
            if ((off - along * Vector3::Dot(off, along)).magnitude() > kLook * kWalk + 2) continue;
        }
        for (float t = 0; t <= kLook; t += kStep) {
            const float d = Flown(shot.speed, t);
            if (d > shot.reach) break;
            const Vector3 b = shot.at + shot.heading * d;
            const float h = b.y - feet.y;
            if (h < -0.2f) break;
            if (h > kHeight + 0.1f) continue;
            const float walked = pace > 0 ? std::min(room, pace * std::max(0.f, t - lag)) : 0;
            const Vector3 me = flatFeet + Level(walking) * std::min(t, lag) +
                               (pace > 0 ? Level(way) * (walked / pace) : Vector3::zero);
            const float miss = Vector3::Distance(Level(b), me);
            nearest = std::min(nearest, miss);
            if (safeFor && miss < kHit && t < *safeFor) *safeFor = t;
        }
    }
    return nearest;
}

std::optional<Vector3> FarmHelicopterTactics::OutOfLines(const std::vector<Shot>& shots, const Vector3& feet,
                                                         const Vector3& walking, const ClearWay& clear) {
    const float standing = Clearance(shots, feet, walking, Vector3::zero, 0, kLag);
    if (standing > (way_ ? kClear : kNear)) {
        way_.reset();
        return std::nullopt;
    }
    if (!way_) ++evasions_;
    const std::optional<Vector3> before = way_;
    way_ = BestWay(
        16, [&](const Vector3& dir) { return clear(dir, 0.8f); },
        [&](const Vector3& dir) {
            float room = 0.8f;
            for (float m : {1.6f, 3.0f, 5.0f, 8.0f}) {
                if (!clear(dir, m)) break;
                room = m;
            }
            // The way that stays clear longest (it is weighed again next frame), then the
            // nearest pass on it; the way it took keeps an edge, and open ground one toward a
            // wall's foot (where the next volley would leave no way out).
            float safe = 0;
            const float near =
                std::min(3.0f, Clearance(shots, feet, walking, dir * kWalk, room, kLag, &safe));
            return safe + 0.5f * near + (before && Vector3::Dot(dir, *before) > 0.9f ? 0.3f : 0.0f) +
                   0.05f * room;
        });
    return way_;
}

void FarmHelicopterTactics::NoteFlights(double now) {
    if (now - lastFlightLook_ < 0.25) return;
    lastFlightLook_ = now;
    for (GameObject* h : Helicopters()) {
        flightSum_ = flightSum_ + Level(h->transform()->position());
        ++flights_;
    }
}

void FarmHelicopterTactics::FindHome(const Vector3& position) {
    homeWhen_ = Time::timeAsDouble();
    if (flights_ == 0) return;
    const Vector3 middle = flightSum_ / static_cast<float>(flights_);
    std::optional<Vector3> best;
    float bestScore = -1e9f;
    for (float dx = -26; dx <= 26; dx += 2)
        for (float dz = -26; dz <= 26; dz += 2) {
            NavMeshHit onMesh;
            if (!NavMesh::SamplePosition(position + Vector3(dx, -kFeet, dz), onMesh, 0.5f, NavMesh::AllAreas))
                continue;
            const Vector3 spot(onMesh.position.x, position.y, onMesh.position.z);
            if (RoomAbout(spot, kRoom) < kRoom) continue;
            // Far from where they fly, and not across the yard from where it stands.
            const float score = std::min(35.0f, Vector3::Distance(Level(spot), middle)) -
                                0.3f * Vector3::Distance(Level(spot), Level(position));
            if (score > bestScore) {
                bestScore = score;
                best = spot;
            }
        }
    if (best && (!home_ || Vector3::Distance(*best, *home_) > 2)) home_ = best;
}

BossPlan FarmHelicopterTactics::Step(ITavikFPSController* player, const Vector3& eye, GameObject* helicopter,
                                     const Vector3& body, const ClearWay& clear) {
    const Vector3 position = TransformOf(player)->position();
    const Vector3 feet = position - Vector3(0, kFeet, 0);
    const double now = Time::timeAsDouble();
    // Its own walk over the game's time since the last look (a revive's jump is no walk).
    if (lastWhen_ >= 0 && now - lastWhen_ > 1e-4) {
        const Vector3 v = Level(position - lastAt_) / static_cast<float>(now - lastWhen_);
        walking_ = v.magnitude() > 12 ? Vector3::zero : v;
    }
    if (lastWhen_ < 0 || now - lastWhen_ > 1e-4) {
        lastAt_ = position;
        lastWhen_ = now;
    }
    const std::vector<Shot> shots = Shots();
    NoteFlights(now);
    if (!home_ || now - homeWhen_ > 3) FindHome(position);

    BossPlan plan = Wish(OutOfLines(shots, feet, walking_, clear), body, "fighting the helicopters");
    plan.picksGuns = true;
    if (way_) plan.activity = "walking out of the helicopters' lines of fire";
    if (auto gun = GunToPick(player, items_)) {
        // The pick walks there itself (out of the shots' lines first).
        plan.pick = gun;
        plan.pickTolerance = 4.0f;
        if (!way_) plan.activity = "picking up a gun for the helicopters";
        return plan;
    }
    if (plan.walk) return plan;
    if (home_ && Vector3::Distance(Level(*home_), Level(position)) > 2.5f) {
        const Vector3 way = Level(*home_ - position).normalized();
        if (clear(way, 1.0f)) {
            plan.walk = way;
            return plan;
        }
    }
    // Neither in sight (behind a pillar): to and fro across the line to this one until one shows.
    const std::vector<GameObject*> helicopters = Helicopters();
    const bool inSight = std::any_of(helicopters.begin(), helicopters.end(), [&](GameObject* h) {
        return !Physics::Linecast(eye, h->transform()->position(), kLevelParts);
    });
    if (!inSight && helicopter) {
        if (now - paceSince_ > kPace || now < paceSince_) {
            paceSign_ = -paceSign_;
            paceSince_ = now;
        }
        const Vector3 to = Level(body - position).normalized();
        Vector3 across = Vector3(to.z, 0, -to.x) * static_cast<float>(paceSign_);
        if (!clear(across, 1.0f)) across = -across;
        plan.walk = across;
        plan.activity = "waiting for the helicopters to show";
    }
    return plan;
}

}  // namespace tavik::bosstactics
