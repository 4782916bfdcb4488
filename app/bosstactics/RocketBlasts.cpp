#include "bosstactics/RocketBlasts.h"

#include <algorithm>
#include <limits>

#include "PilotWays.h"
#include "ai/damage/GrenadeScript.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"
#include "weapons/RPG7Bullet.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

namespace {

constexpr uint32_t kLevelParts = 1u << 8;  // the ground, walls, pillars and crates
constexpr float kStep = 0.02f;             // the physics' step, game seconds
constexpr float kSlideFor = 1.0f / 30;     // a frame: how long a rocket goes on after a touch
constexpr float kBodyBreadth = 0.6f;       // the player's body reaches into a blast by that much
constexpr float kBlastLift = 0.2f;         // a blast sees from a little above where it goes off
constexpr float kFar = 100.0f;             // the room behind something of the level

float BlastRadius(const RPG7Bullet& rocket) {
    if (rocket.ExplosionObj)
        if (const auto* blast = rocket.ExplosionObj->GetComponent<ExplosionScript>())
            return blast->explosionRadius;
    return 6.0f;
}

}  // namespace

std::optional<RocketBurst> RocketBlasts::Predict(const RPG7Bullet& rocket, float horizon) {
    if (rocket.isDestroy) return std::nullopt;
    const Transform* t = rocket.transform();
    Vector3 at = t->position();
    const Quaternion turn = rocket.m_Body ? rocket.m_Body->rotation() : t->rotation();
    // The rocket's own step: its drop grows until the burst, which multiplies its whole speed
    // once; after that it flies on straight.
    float drop = rocket.DropSpeed;
    float burstIn = rocket.BurstTimer;
    bool burst = rocket.isBursted;
    Vector3 v = rocket.m_Body ? rocket.m_Body->velocity() : Vector3::zero;
    for (float time = 0; time < horizon; time += kStep) {
        if (burstIn > 0) {
            drop -= rocket.Gravity * kStep;
            v = turn * Vector3(0, drop, rocket.StartSpeed);
        } else if (!burst) {
            v = turn * (Vector3(0, drop, rocket.StartSpeed) * rocket.BurstMultiSpeed);
            burst = true;
        }
        burstIn -= kStep;
        const float move = v.magnitude() * kStep;
        if (move <= 1e-5f) continue;
        RaycastHit hit;
        if (Physics::Raycast(at, v.normalized(), hit, move, kLevelParts, QueryTriggerInteraction::Ignore)) {
            // It goes off once the physics has told it of the touch, a frame on, having slid along
            // what it met meanwhile.
            Vector3 burstAt = hit.point + hit.normal * 0.05f;
            const Vector3 slide = v - hit.normal * Vector3::Dot(v, hit.normal);
            const float slid = slide.magnitude() * kSlideFor;
            RaycastHit stop;
            if (slid > 0.01f) {
                const float free = Physics::Raycast(burstAt, slide.normalized(), stop, slid, kLevelParts,
                                                    QueryTriggerInteraction::Ignore)
                                       ? std::max(0.0f, stop.distance - 0.05f)
                                       : slid;
                burstAt += slide.normalized() * free;
            }
            return RocketBurst{burstAt, time + hit.distance / v.magnitude() + kSlideFor,
                               BlastRadius(rocket) + kBodyBreadth};
        }
        at += v * kStep;
    }
    return std::nullopt;
}

std::vector<RocketBurst> RocketBlasts::Incoming() {
    std::vector<RocketBurst> out;
    for (IRPG7Bullet* r : FindObjectsOfType<IRPG7Bullet>()) {
        auto* rocket = dynamic_cast<RPG7Bullet*>(r);
        if (!rocket || !rocket->gameObject()->activeInHierarchy() || rocket->TeamID == names::kPlayerTeam)
            continue;
        if (auto burst = Predict(*rocket)) out.push_back(*burst);
    }
    return out;
}

namespace {

// Something of the level stands between the blast and the body, and goes on standing there for a
// burst a little off the foreseen point (one that comes down by a crate's or a pillar's corner).
bool Shielded(const Vector3& burst, const Vector3& body) {
    constexpr float kOff = 0.35f;
    for (const Vector3& off : {Vector3::zero, Vector3(kOff, 0, 0), Vector3(-kOff, 0, 0), Vector3(0, 0, kOff),
                               Vector3(0, 0, -kOff)}) {
        const Vector3 from = burst + off + Vector3::up * kBlastLift;
        // (An offset into what it touched is no place it could go off.)
        if (off.sqrMagnitude() > 0 && !Physics::OverlapSphere(from, 0.02f, kLevelParts).empty()) continue;
        if (!Physics::Linecast(from, body, kLevelParts)) return false;
    }
    return true;
}

}  // namespace

bool RocketBlasts::Reaches(const RocketBurst& burst, const Vector3& body) {
    return Vector3::Distance(burst.at, body) <= burst.reach && !Shielded(burst.at, body);
}

float RocketBlasts::Room(const std::vector<RocketBurst>& bursts, const Vector3& position, const Vector3& way,
                         const ClearWay& clear) {
    float worst = kFar;
    for (const RocketBurst& b : bursts) {
        // Walking on until it goes off, as far as the way is open (against a wall it stops).
        float walked = way.sqrMagnitude() > 0 ? kWalkSpeed * std::min(b.in, 1.5f) : 0.0f;
        while (walked > 0.3f && !clear(way, walked)) walked *= 0.6f;
        if (walked <= 0.3f) walked = 0;
        Vector3 body = position + way * walked;
        body.y = position.y;
        if (Shielded(b.at, body)) continue;
        worst = std::min(worst, Vector3::Distance(b.at, body) - b.reach);
    }
    return worst;
}

std::optional<Vector3> RocketBlasts::WayOut(const std::vector<RocketBurst>& bursts, const Vector3& position,
                                            const std::optional<Vector3>& wanted, const ClearWay& clear) {
    const Vector3 keep = wanted ? wanted->normalized() : Vector3::zero;
    if (bursts.empty() || Room(bursts, position, keep, clear) > (taking_ ? 1.0f : 0.3f)) {
        taking_.reset();
        return std::nullopt;
    }
    taking_ = BestWay(
        16, [&](const Vector3& dir) { return clear(dir, 1.0f); },
        [&](const Vector3& dir) {
            const float room = Room(bursts, position, dir, clear);
            return std::min(room, 3.0f) + (taking_ && Vector3::Dot(dir, *taking_) > 0.9f ? 0.3f : 0.0f) +
                   (wanted && Vector3::Dot(dir, keep) > 0.7f ? 0.2f : 0.0f);
        });
    return taking_;
}

}  // namespace tavik::bosstactics
