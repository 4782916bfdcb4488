#include "bosstactics/Drone.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "missionapi/MissionApi.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

namespace {

// Game seconds in its guns' sight per lean: the first bullet of the volley it draws takes about
// three quarters of a second to come in from across the arena, the walk back takes a few steps,
// and the drone's grenades come down where it stood when they left.
constexpr double kPeek = 0.3;
// Game seconds behind the wall between two leans (and until every grenade in the air went off).
constexpr double kHide = 0.8;
// Metres from a pickup within which a touch of the look pad takes it.
constexpr float kReach = 2.5f;
// Metres apart of the places the drone is remembered at.
constexpr float kPlaceApart = 4.0f;
// Metres of walk a place of cover is worth for each of them that sees it.
constexpr float kExposure = 1.5f;
// Game seconds the shield flickers as it drops or comes back.
constexpr double kFlicker = 0.45;

}  // namespace

int DroneTactics::Exposures(const Vector3& feet) const {
    int n = 0;
    for (const Vector3& p : places_)
        if (Seen({p - Vector3(0, 1.2f, 0)}, feet)) ++n;
    return n;
}

bool DroneTactics::IsDrone(GameObject* boss) {
    if (!boss || boss->GetComponent<IBaseScript>() || boss->GetComponent<IHealthScript>() ||
        boss->GetComponent<IAISpiderBoss>() || boss->GetComponent<IAIHelicopter>())
        return false;
    for (IHitBox* box : boss->GetComponentsInChildren<IHitBox>(true))
        if (box->damageMultiplyer() <= 0) return true;
    return false;
}

bool DroneTactics::ShieldUp(GameObject* drone) {
    for (IHitBox* box : drone->GetComponentsInChildren<IHitBox>(true)) {
        GameObject* part = GameObjectOf(box);
        if (box->damageMultiplyer() <= 0 && part && part->activeInHierarchy()) return true;
    }
    return false;
}

namespace {

// How much a gun of that kind does to the drone over a fight, from none up; a dry gun does nothing.
// A rifle's magazine outlasts the launcher's few rockets (whose blasts reach the body through the
// shield), so the launcher comes second.
int Rank(WeaponMode mode, int ammo) {
    if (ammo <= 0) return -1;
    switch (mode) {
        case WeaponMode::ASSAULT_RIFLE:
            return 6;
        case WeaponMode::RPG7:
            return 5;
        case WeaponMode::SMG:
            return 4;
        case WeaponMode::SNIPER:
            return 3;
        case WeaponMode::SHOTGUN:
            return 2;
        case WeaponMode::PISTOL:
            return 1;
        default:
            return -1;
    }
}

}  // namespace

std::optional<Vector3> DroneTactics::BetterGun(ITavikFPSController* player) {
    IFirstBaseGun* held = player->GetCurrentFirstGun();
    const int have = Rank(player->CurrentWeaponMode(), held ? held->GetAmmo() : 0);
    const Vector3 at = TransformOf(player)->position();
    std::optional<Vector3> best;
    int bestRank = have;
    float bestDistance = 1e9f;
    for (IPickableItem* item : FindObjectsOfType<IPickableItem>()) {
        GameObject* go = GameObjectOf(item);
        if (!go || !go->activeInHierarchy()) continue;
        const int rank = Rank(item->WeaponMode(), item->Ammo());
        const float d = Vector3::Distance(at, go->transform()->position());
        if (d > 30 || rank < bestRank || (rank == bestRank && (rank == have || d >= bestDistance))) continue;
        best = go->transform()->position();
        bestRank = rank;
        bestDistance = d;
    }
    return best;
}

std::optional<BossPlan> DroneTactics::Step(ITavikFPSController* player, const Vector3& eye, GameObject* drone,
                                           const Vector3& body, const ClearWay& clear) {
    const Vector3 position = TransformOf(player)->position();
    std::optional<BossPlan> plan = Decide(position, eye, drone, body, clear);
    // A better gun first, unless a blast is on its way.
    // (One within reach is a quick touch away, sooner done than the walk out of a blast.)
    if (auto gun = BetterGun(player);
        gun && (!blastHere_ || Vector3::Distance(Level(*gun), Level(position)) < kReach)) {
        plan = Wish(std::nullopt, body, "picking up a gun for the drone");
        plan->pick = gun;
        // The gun bought for the base lies beside the mission's: the view right on it.
        plan->pickTolerance = 2.0f;
    }
    // Behind a wall a shot's line is passed over; in the open its dodge comes first.
    if (plan) plan->shotsFirst = plan->picksGuns = true;
    return plan;
}

std::optional<BossPlan> DroneTactics::Decide(const Vector3& position, const Vector3& eye, GameObject* drone,
                                             const Vector3& body, const ClearWay& clear) {
    const double now = Time::timeAsDouble();
    if (phaseSince_ < 0) phaseSince_ = now;
    // Its gun hangs under its body, the launcher beside it.
    std::vector<Vector3> guns{body, body - Vector3(0, 1.2f, 0)};
    // The guards that come in late fire along clear lines too: the cover is against them as well.
    for (GameObject* e : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        IBaseScript* brain = e->GetComponent<IBaseScript>();
        IHealthScript* health = e->GetComponent<IHealthScript>();
        if (!brain || brain->IsMeleeEnemy() || !e->activeInHierarchy() || !health || health->health() <= 0)
            continue;
        if (Vector3::Distance(e->transform()->position(), position) < 45)
            guns.push_back(e->transform()->position() + Vector3(0, 1.4f, 0));
    }
    // Where the drone flew: a place a few metres from those known so far.
    if (std::none_of(places_.begin(), places_.end(),
                     [&](const Vector3& p) { return Vector3::Distance(p, body) < kPlaceApart; }))
        places_.push_back(body);
    const std::vector<Landing> landings = EnemyGrenadeLandings(position.y - 0.9f);
    const std::vector<Spot> spots = SpotsAbout(position, eye - position, body, guns, landings, clear);
    const Spot& here = spots.front();
    blastHere_ = here.blasted;
    auto safe = [&](const Spot& s) { return !s.blasted && !InShotLine(s.at, position); };
    // The nearest safe place the guns do not see, or one where the eye sees the body.
    auto nearest = [&](bool inSight) -> const Spot* {
        const Spot* best = nullptr;
        for (const Spot& s : spots)
            if ((inSight ? s.view : !s.seen) && safe(s) && (!best || s.metres < best->metres)) best = &s;
        return best;
    };

    // Drained: its shield down for good (it flickers off and on as it drops and comes back).
    if (ShieldUp(drone)) shieldSeen_ = now;
    if (now - shieldSeen_ > kFlicker) {
        // Drained: it hangs still without firing. Out into its sight, and shoot.
        peeking_ = false;
        phaseSince_ = now;
        if (here.view && safe(here)) return Wish(std::nullopt, body, "shooting the drone's body");
        if (const Spot* s = nearest(true)) return Wish(s->way, body, "walking out to the drone's body");
        return std::nullopt;
    }

    if (peeking_) {
        if ((here.seen || here.view) && seenSince_ < 0) {
            seenSince_ = now;
            ++peeks_;
        }
        // Out once its time in sight is up, or a grenade is on its way.
        if ((seenSince_ >= 0 && (now - seenSince_ > kPeek || !landings.empty())) || now - phaseSince_ > 3) {
            peeking_ = false;
            phaseSince_ = now;
        }
    } else if (here.seen) {
        // The time behind the wall counts once behind it.
        phaseSince_ = now;
    } else if (now - phaseSince_ > kHide && landings.empty()) {
        peeking_ = true;
        phaseSince_ = now;
        seenSince_ = -1;
    }

    if (peeking_) {
        if (here.view && safe(here)) return Wish(std::nullopt, body, "leaning out at the drone");
        if (const Spot* s = nearest(true)) return Wish(s->way, body, "leaning out at the drone");
        peeking_ = false;
        phaseSince_ = now;
    }

    // The place of cover it walks to stays its goal while it stays hidden and out of the blasts
    // (a new nearest one each frame, as the shots in flight come and go, walks it about the open).
    // Of the places hidden now, the one hidden from the most places the drone flew to comes first:
    // the drone flies on, and a wall that hides it from there too keeps hiding it.
    const Spot* cover = nullptr;
    std::optional<Spot> kept;
    if (coverAt_ && Vector3::Distance(Level(*coverAt_), Level(position)) > 0.3f) {
        kept = SpotAt(position, eye - position, body, guns, landings, *coverAt_);
        if (kept && !kept->seen && !kept->blasted) cover = &*kept;
    }
    if (!cover || cover->metres == 0) {
        float best = 1e9f;
        const float keep = cover ? Exposures(cover->at) * kExposure : 1e9f;
        for (const Spot& s : spots) {
            if (s.seen || !safe(s)) continue;
            const float score = s.metres + Exposures(s.at) * kExposure;
            if (score < best && score < keep - kExposure * 0.5f) {
                best = score;
                cover = &s;
            }
        }
    }
    // (Once there the goal is done: the steps to and fro in cover are its own.)
    if (cover && cover->metres > 0)
        coverAt_ = cover->at;
    else
        coverAt_.reset();
    if (!cover) {
        // Nowhere out of sight and out of the blasts: out of the blasts at least, the farthest
        // from them when every place is in one.
        const Spot* out = nullptr;
        float room = -1e9f;
        for (const Spot& s : spots) {
            float nearestBlast = 1e9f;
            for (const Landing& l : landings)
                nearestBlast = std::min(nearestBlast, Vector3::Distance(l.at, s.at) - l.reach);
            const float score = (s.blasted ? nearestBlast : 100.0f) - s.metres * 0.1f;
            if (!InShotLine(s.at, position) && score > room) {
                room = score;
                out = &s;
            }
        }
        if (!out || out->metres == 0) return std::nullopt;
        return Wish(out->way, body, "walking out of the grenades' reach");
    }
    if (cover->metres > 0) return Wish(cover->way, body, "taking cover from the drone");
    // In cover: to and fro across the drone's line between hidden places a step apart, so that
    // time runs.
    if (now - lastTurn_ > 0.3) {
        sign_ = -sign_;
        lastTurn_ = now;
    }
    Vector3 across = Vector3::Cross(body - position, Vector3::up);
    across.y = 0;
    across = across.normalized() * static_cast<float>(sign_);
    const Spot* step = nullptr;
    for (const Spot& s : spots)
        if (!s.seen && safe(s) && s.metres > 0 && s.metres <= 1.2f &&
            (!step || Vector3::Dot(s.way, across) > Vector3::Dot(step->way, across)))
            step = &s;
    return Wish(step ? std::optional<Vector3>(step->way) : std::nullopt, body,
                "waiting in cover from the drone");
}

}  // namespace tavik::bosstactics
