#include "bosstactics/Transformer.h"

#include <algorithm>
#include <cmath>

#include "PilotWays.h"
#include "bosses/AITransformerBoss.h"
#include "bosses/TransformerSkillFire.h"
#include "bosses/TransformerSkillLazer.h"
#include "bosses/TransformerSkillSatelliteLazer.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/MissionApi.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

namespace {

constexpr int kLevelPartsLayer = 8;
// Game seconds in the shadow after the last threat was seen: the next shot of a volley leaves a
// tenth of a second after the one before.
constexpr double kHideFor = 0.3;
// A rocket aimed at the player beside the pillar goes off at its feet and reaches round the
// pillar's corner: it must be in the shadow before one leaves (game seconds, the way back with time
// to spare).
constexpr float kBackBefore = 0.9f;
// Rockets this soon (game seconds), or in flight: its troops are fought from the shadow.
constexpr float kStayBefore = 2.5f;
constexpr float kNever = 1e9f;
constexpr float kShotMiss = 3.0f;    // metres off the body a bullet's line may pass and still be feared
constexpr float kRocketMiss = 6.5f;  // a rocket's blast and the body's breadth

// The shot at `from` flying `along` (unit) toward `body` passes within `miss` of it, still to come.
bool Toward(const Vector3& from, const Vector3& along, const Vector3& body, float miss) {
    const float ahead = Vector3::Dot(body - from, along);
    if (ahead <= 0 || ahead > 70) return false;
    return Vector3::Distance(from + along * ahead, body) < miss;
}

// A living enemy soldier (the troops it drops) with nothing of the level between it and the player:
// the nearest one.
std::optional<Vector3> TroopInSight(const Vector3& player) {
    std::optional<Vector3> nearest;
    for (IBaseScript* brain : FindObjectsOfType<IBaseScript>()) {
        GameObject* go = GameObjectOf(brain);
        ITargetScript* record = brain->MyTargetScript();
        IHealthScript* health = go ? go->GetComponent<IHealthScript>() : nullptr;
        if (!go || !go->activeInHierarchy() || !record || record->myTeamID() != names::kEnemyTeam ||
            !health || health->health() <= 0)
            continue;
        const Vector3 at = go->transform()->position();
        if (Physics::Linecast(at + Vector3(0, 1.2f, 0), player + Vector3(0, 0.6f, 0), 1u << kLevelPartsLayer))
            continue;
        if (!nearest || Vector3::Distance(at, player) < Vector3::Distance(*nearest, player)) nearest = at;
    }
    return nearest;
}

bool EmptyHanded() {
    for (ITavikFPSController* player : FindObjectsOfType<ITavikFPSController>())
        return player->CurrentWeaponMode() == WeaponMode::HAND;
    return false;
}

}  // namespace

bool TransformerTactics::IsTransformer(GameObject* boss) {
    return boss && boss->GetComponent<AITransformerBoss>() != nullptr;
}

bool TransformerTactics::Threat(GameObject* boss, const Vector3& body) {
    for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet))
        if (b->activeInHierarchy() &&
            Toward(b->transform()->position(), b->transform()->forward().normalized(), body, kShotMiss))
            return true;
    for (IRPG7Bullet* r : FindObjectsOfType<IRPG7Bullet>()) {
        GameObject* go = GameObjectOf(r);
        if (!go || !go->activeInHierarchy()) continue;
        const Vector3 at = go->transform()->position();
        if (Vector3::Distance(at, body) < 2.5f) continue;  // its own, leaving
        const Rigidbody* rb = go->GetComponent<Rigidbody>();
        if (rb && rb->velocity().magnitude() < 1) continue;  // gone off already
        const Vector3 way = rb ? rb->velocity().normalized() : go->transform()->forward();
        // One falling from above (the missile rain) comes down where the shadow may not hold it:
        // the walk out of its blast answers it.
        if (std::fabs(way.y) > 0.9f) continue;
        if (Toward(at, way, body, kRocketMiss)) return true;
    }
    if (!boss) return false;
    for (TransformerSkillLazer* sweep : boss->GetComponentsInChildren<TransformerSkillLazer>())
        if (sweep->isRoating) return true;
    for (TransformerSkillSatelliteLazer* beam :
         boss->GetComponentsInChildren<TransformerSkillSatelliteLazer>())
        if (beam->mTimeLazerActiveRemain > 0) return true;
    return false;
}

std::optional<Vector3> TransformerTactics::OutOfSweep(GameObject* boss, const Vector3& position,
                                                      const ClearWay& clear) {
    for (TransformerSkillLazer* sweep : boss->GetComponentsInChildren<TransformerSkillLazer>()) {
        if (!sweep->isRoating) continue;
        const Vector3 from = sweep->transform()->position();
        // Behind a wall or a pillar the beam does not reach.
        if (Physics::Linecast(from, position + Vector3(0, 0.6f, 0), 1u << kLevelPartsLayer)) continue;
        const Vector3 away = Level(position - from).normalized();
        if (clear(away, 1.5f)) return away;
        // Against a wall: the open way that leads farthest from it.
        return BestWay(
            16, [&](const Vector3& dir) { return clear(dir, 1.5f); },
            [&](const Vector3& dir) { return Vector3::Dot(dir, away); });
    }
    return std::nullopt;
}

std::optional<Vector3> TransformerTactics::CrateLee(const Vector3& position, const Vector3& bossAt,
                                                    float spare) {
    if (spare >= 0.4f) return std::nullopt;
    const Vector3 here = Level(position);
    // Behind it as the boss sees it, a step off its back.
    const auto leeOf = [&](const Bounds& b) {
        const Vector3 away = (Level(b.center) - bossAt).normalized();
        return Level(b.center) +
               away * (std::fabs(away.x) * b.extents.x + std::fabs(away.z) * b.extents.z + 0.7f);
    };
    // The one taken is kept while the player is at it.
    if (crate_ && Vector3::Distance(Level(crate_->bounds().center), here) < 4) return leeOf(crate_->bounds());
    std::optional<Vector3> best;
    float nearest = 1e9f;
    for (Collider* c : Physics::OverlapSphere(position, 12)) {
        if (!c->enabled() || c->gameObject()->layer() != kLevelPartsLayer) continue;
        const Bounds b = c->bounds();
        // Low cover, wide enough to stand behind (not the ground, not a wall).
        const float breadth = std::max(b.extents.x, b.extents.z);
        if (b.extents.y < 0.45f || b.extents.y > 1.0f || breadth < 0.8f || breadth > 2.5f) continue;
        const Vector3 lee = leeOf(b);
        const float d = Vector3::Distance(lee, here);
        if (d < nearest) {
            nearest = d;
            best = lee;
            crate_ = c;
        }
    }
    return best;
}

float TransformerTactics::NextRocketIn(GameObject* boss) {
    const auto* brain = boss->GetComponent<AITransformerBoss>();
    float soonest = kNever;
    for (TransformerSkillFire* gun : boss->GetComponentsInChildren<TransformerSkillFire>()) {
        if (!gun->BulletPrefab || !gun->BulletPrefab->GetComponent<IRPG7Bullet>()) continue;
        // Its volley goes on where its last action left it: a pause part-run, a volley half-fired
        // (a new action then fires at once).
        float in = gun->CurrentBulletPerVolley <= 0 ? gun->MinTimeVolley
                   : gun->VolleyTimer > 0           ? gun->VolleyTimer
                                                    : std::max(0.0f, gun->FireCd);
        if (!gun->IsActive()) {
            // Idle, it waits for the boss's next pick of a combo that holds it, if its phase has one.
            if (!brain || !brain->_currentPhase) continue;
            bool picked = false;
            for (const auto& combo : brain->_currentPhase->ComboSkillList)
                for (const auto& skill : combo.SkillBases) picked = picked || skill.get() == gun;
            if (!picked) continue;
            in += std::max(0.0f, brain->_timeActionRemain);
        }
        soonest = std::min(soonest, in);
    }
    return soonest;
}

std::optional<BossPlan> TransformerTactics::Step(const Vector3& position, GameObject* boss,
                                                 const Vector3& body, const std::optional<Vector3>& evade,
                                                 const ClearWay& clear) {
    // Its rockets come down short of where they were aimed and their blasts reach round a
    // pillar's corner: where each goes off decides the way, over the shadow and over its troops.
    const std::vector<RocketBurst> bursts = RocketBlasts::Incoming();
    // Empty-handed (the start): the pilot's own walk to the gun by the start comes first.
    std::optional<BossPlan> plan;
    if (!EmptyHanded())
        plan =
            FromPillar(position, boss, body, bursts.empty() ? evade : std::nullopt, !bursts.empty(), clear);
    if (const auto out = blasts_.WayOut(bursts, position, plan ? plan->walk : std::nullopt, clear)) {
        BossPlan escape = plan.value_or(BossPlan{});
        if (!plan) escape.face = body;
        escape.walk = out;
        escape.activity = "walking out of a rocket's blast";
        return escape;
    }
    return plan;
}

std::optional<BossPlan> TransformerTactics::FromPillar(const Vector3& position, GameObject* boss,
                                                       const Vector3& body,
                                                       const std::optional<Vector3>& evade,
                                                       bool rocketsInFlight, const ClearWay& clear) {
    const Vector3 here = Level(position);
    const Vector3 bossAt = Level(body);
    const double now = Time::timeAsDouble();
    // A pillar on the player's side of the arena, well off the boss: tall and narrow (a wall is
    // long, a crate low), the nearest one.
    if (!pillar_) {
        float best = 1e9f;
        for (Collider* c : Physics::OverlapSphere(position, 40)) {
            if (!c->enabled() || c->gameObject()->layer() != kLevelPartsLayer) continue;
            const Bounds b = c->bounds();
            if (b.extents.y < 2 || b.extents.x > 1.6f || b.extents.z > 1.6f) continue;
            const Vector3 at = Level(b.center);
            if (Vector3::Distance(at, bossAt) < 18) continue;
            const float d = Vector3::Distance(at, here);
            if (d < best) {
                best = d;
                pillar_ = c;
            }
        }
        if (!pillar_) return std::nullopt;
        // It shoots from the side toward the arena's middle.
        const Vector3 c = Level(pillar_->bounds().center);
        const Vector3 shadow = (c - bossAt).normalized();
        side_ = Vector3::Dot(Vector3(shadow.z, 0, -shadow.x), -c) >= 0 ? 1 : -1;
    }
    const Bounds b = pillar_->bounds();
    const Vector3 c = Level(b.center);
    const float half = std::max(b.extents.x, b.extents.z);
    const Vector3 shadow = (c - bossAt).normalized();
    const Vector3 across(shadow.z, 0, -shadow.x);
    const Vector3 hidden = c + shadow * (half + 1.3f);
    const Vector3 beside = hidden + across * (static_cast<float>(side_) * (half + 0.9f));

    BossPlan plan;
    plan.face = body;
    // Its dropped troops: the pilot's own fight takes on one that has a clear line to the player
    // (stepping out of its shots' line and aiming with time standing); while none has, the
    // pillar's shadow keeps the player out of the boss's fire and the troops come to it. With its
    // rockets due or in flight the shadow holds, and the troops are fought from it.
    const float rocketIn = NextRocketIn(boss);
    const bool rocketsNear = rocketIn < kStayBefore || rocketsInFlight;
    if (const auto troop = TroopInSight(position)) {
        if (!rocketsNear) return std::nullopt;
        plan.face = *troop + Vector3(0, 1.2f, 0);
    }
    if (evade) {
        plan.walk = evade;
        plan.activity = "walking out of a blast's reach";
        return plan;
    }
    const bool wasHiding = hiding_;
    if (Threat(boss, position + Vector3(0, 1, 0)) || rocketIn < kBackBefore) clearSince_ = now;
    hiding_ = now - clearSince_ < kHideFor;
    if (hiding_ && !wasHiding && Vector3::Distance(here, beside) < 1.0f) ++ducks_;
    const Vector3 spot = hiding_ ? hidden : beside;
    const Vector3 to = spot - here;
    const float d = to.magnitude();
    // Its rockets would catch the player on the open ground before the walk to the shadow ends: a
    // crate's lee on the way takes them (they come down steeply), pacing along it until the
    // launcher's pause leaves time for the rest of the walk.
    // (The sweeping beam, walked away from, comes first.)
    if (d > 4 && !OutOfSweep(boss, position, clear))
        if (const auto lee = CrateLee(position, bossAt, rocketIn - d / RocketBlasts::kWalkSpeed)) {
            const Vector3 toLee = *lee - here;
            if (toLee.magnitude() > 0.5f) {
                plan.activity = "walking to a crate's lee";
                plan.walk = toLee.normalized();
                return plan;
            }
            plan.activity = "in a crate's lee while the transformer's rockets are due";
            if (now - paceSince_ > 0.3 || now < paceSince_) {
                pace_ = -pace_;
                paceSince_ = now;
            }
            const Vector3 along = Level(*lee - bossAt).normalized();
            plan.walk = Vector3(along.z, 0, -along.x) * static_cast<float>(pace_);
            plan.shotsFirst = true;  // a crate holds rockets off, not bullets
            return plan;
        }
    if (d > 0.4f) {
        plan.activity = d > 4     ? "walking to a pillar's shadow"
                        : hiding_ ? "into a pillar's shadow"
                                  : "out beside a pillar";
        Vector3 way = to / d;
        // Round what stands in the way, by the level's paths.
        NavMeshPath path;
        if (!clear(way, std::min(d, 2.5f)) &&
            NavMesh::CalculatePath(position, Vector3(spot.x, position.y, spot.z), NavMesh::AllAreas, path))
            for (std::size_t i = 1; i < path.corners.size(); ++i)
                if (Vector3::Distance(Level(path.corners[i]), here) > 0.5f) {
                    way = Level(path.corners[i] - position).normalized();
                    break;
                }
        // Far from the shadow in its sweeping beam's way: the beam comes down to the ground a few
        // steps behind where the player stood when it was lit, so it walks straight away from it.
        if (d > 4)
            if (const auto away = OutOfSweep(boss, position, clear)) {
                plan.activity = "walking out of the sweeping beam's reach";
                plan.walk = away;
                return plan;
            }
        plan.walk = way;
        // Far from the shadow a volley on its way is stepped out of, as in the open anywhere.
        plan.shotsFirst = d > 4;
        return plan;
    }
    if (!hiding_) {
        // Beside the pillar: it stands and shoots (its shots keep time running).
        plan.activity = "shooting the transformer from beside a pillar";
        return plan;
    }
    // In the shadow: to and fro along it, so that time runs until the threat has passed.
    plan.activity = "in a pillar's shadow while the transformer's shots come";
    if (now - paceSince_ > 0.3 || now < paceSince_) {
        pace_ = -pace_;
        paceSince_ = now;
    }
    // Kept within a few steps of the shadow's spot, off the pillar's face.
    const float off = Vector3::Dot(here - hidden, shadow);
    if (off > 0.8f) pace_ = -1;
    if (off < -0.6f) pace_ = 1;
    plan.walk = shadow * static_cast<float>(pace_);
    return plan;
}

}  // namespace tavik::bosstactics
