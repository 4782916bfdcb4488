#include "bosstactics/Spider.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

namespace {

constexpr double kBetweenVolleys = 3.0;  // game seconds from the start of one volley to the next
constexpr double kEarly = 0.45;          // in cover this long before a volley falls due
constexpr float kShotSpeed = 40;         // metres a second, its machine gun's bullets
constexpr float kNear = 9;               // metres: nearer, its wall of fire and its dash reach

// The muzzles of its machine gun and its two launchers, where they show.
std::vector<Vector3> Muzzles(GameObject* spider, const Vector3& body) {
    std::vector<Vector3> out;
    for (const char* path : {"Upper/CenterGun/Muzzle", "Upper/LeftGun/Muzzle", "Upper/RightGun/Muzzle"})
        if (Transform* t = spider->transform()->Find(path)) out.push_back(t->position());
    if (out.empty()) out.push_back(body + Vector3(0, 1.1f, 0));
    return out;
}

// A shot just out of one of the muzzles, on its way toward the player: how far it has flown.
std::optional<float> FreshShot(const std::vector<Vector3>& muzzles, const Vector3& spiderAt,
                               const Vector3& player) {
    std::optional<float> nearest;
    auto look = [&](GameObject* go) {
        if (!go || !go->activeInHierarchy()) return;
        const Vector3 at = go->transform()->position();
        const Vector3 way = go->transform()->forward();
        if (Vector3::Dot(way, Level(at - spiderAt)) <= 0 || Vector3::Dot(way, player - at) <= 0) return;
        for (const Vector3& m : muzzles) {
            const float d = Vector3::Distance(at, m);
            if (d < 3.5f && (!nearest || d < *nearest)) nearest = d;
        }
    };
    for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet)) look(b);
    for (IRPG7Bullet* r : FindObjectsOfType<IRPG7Bullet>()) look(GameObjectOf(r));
    return nearest;
}

// Inside its wall of fire (with a step of room), while the wall burns.
bool InWall(GameObject* spider, const Vector3& feet) {
    Transform* wall = spider->transform()->Find("FireWall");
    if (!wall || !wall->gameObject()->activeInHierarchy()) return false;
    const Vector3 local = wall->InverseTransformPoint(feet);
    return std::fabs(local.x) < 7.8f && std::fabs(local.z) < 1.4f;
}

}  // namespace

bool SpiderTactics::IsSpider(GameObject* boss) {
    return boss && boss->GetComponent<IAISpiderBoss>();
}

std::optional<BossPlan> SpiderTactics::Step(ITavikFPSController* player, const Vector3& eye,
                                            GameObject* spider, const Vector3& body, const ClearWay& clear) {
    const Vector3 position = TransformOf(player)->position();
    std::optional<BossPlan> plan = Decide(position, eye, spider, body, clear);
    // A better gun first (the held one ran dry, or a rifle lies about), unless a volley is on.
    const bool volleyOn = lastShot_ >= 0 && Time::timeAsDouble() - lastShot_ < 0.7;
    if (auto gun = DroneTactics::BetterGun(player); gun && !volleyOn) {
        plan = Wish(std::nullopt, body, "picking up a gun for the spider");
        plan->pick = gun;
    }
    return plan;
}

std::optional<BossPlan> SpiderTactics::Decide(const Vector3& position, const Vector3& eye, GameObject* spider,
                                              const Vector3& body, const ClearWay& clear) {
    const double now = Time::timeAsDouble();
    const Vector3 spiderAt = spider->transform()->position();
    const std::vector<Vector3> muzzles = Muzzles(spider, body);

    // Its pace and its turning since the last look: a dash is far faster than its run, and it
    // fires neither while it dashes nor while it turns on the spot before a walk.
    const Vector3 heading = Level(spider->transform()->forward()).normalized();
    bool dashing = false, turning = false;
    if (lastLook_ && now > lastLook_->second + 1e-4) {
        const float dt = static_cast<float>(now - lastLook_->second);
        const float pace = Vector3::Distance(Level(spiderAt), Level(lastLook_->first)) / dt;
        dashing = pace > 11;
        turning = pace < 0.5f && Vector3::Angle(heading, lastHeading_) / dt > 20;
    }
    if (!lastLook_ || now > lastLook_->second + 1e-4) {
        lastLook_ = std::make_pair(spiderAt, now);
        lastHeading_ = heading;
    }

    // Its wall of fire: it fires no volley while the wall burns, nor for a second or two after.
    Transform* wall = spider->transform()->Find("FireWall");
    const bool burning = wall && wall->gameObject()->activeInHierarchy();
    if (wallBurning_ && !burning) wallOut_ = now;
    wallBurning_ = burning;
    const bool afterWall = wallOut_ >= 0 && now - wallOut_ < 2.1;

    // A volley: shots leaving its muzzles. The first of a volley tells when the next falls due.
    if (auto flown = FreshShot(muzzles, spiderAt, position)) {
        if (lastShot_ < 0 || now - lastShot_ > 0.8) {
            lastVolley_ = now - *flown / kShotSpeed;
            if (Seen(muzzles, position)) ++volleysMet_;
        }
        lastShot_ = now;
    }
    const bool volleyOn = lastShot_ >= 0 && now - lastShot_ < 0.7;
    // Before the first volley seen, one counts as due now: in cover, the next falls due in a
    // volley's time. (A volley out of time shows the true count, as does every one seen.)
    if (!counting_) lastVolley_ = now - kBetweenVolleys;
    counting_ = true;
    // A volley due that did not come found no line (or no aim): it is lost to the spider, and the
    // next counts from it. One falls due no sooner than it can fire again after a dash, a turn or
    // a wall.
    const bool busy = burning || afterWall || dashing || turning;
    if (busy) lastBusy_ = now;
    for (double next = std::max(lastVolley_ + kBetweenVolleys, lastBusy_);
         !volleyOn && !busy && now > next + 0.15; next = lastVolley_ + kBetweenVolleys)
        lastVolley_ = next;
    const bool due = now > lastVolley_ + kBetweenVolleys - kEarly;
    const bool hide = volleyOn || (due && !burning) || (afterWall && now - wallOut_ > 0.8);

    if (dashing) return std::nullopt;  // off its line: the pilot's own way
    // Guards close by are the pilot's own fight.
    for (GameObject* e : GameObject::FindGameObjectsWithTag(names::kTagEnemy)) {
        IHealthScript* health = e->GetComponent<IHealthScript>();
        if (e->activeInHierarchy() && health && health->health() > 0 &&
            Vector3::Distance(e->transform()->position(), position) < 10)
            return std::nullopt;
    }

    // The places about it, looked over afresh every few frames (a walk of a metre or less), and
    // at once when a volley begins; meanwhile the ways to them from where it stands now.
    const int frame = Time::frameCount();
    if (spots_.empty() || frame - spotsFrame_ >= 4 || Vector3::Distance(position, spotsFrom_) > 0.8f ||
        (volleyOn && lastShot_ == now)) {
        spots_ = SpotsAbout(position, eye - position, body, muzzles, {}, clear);
        spotsFrame_ = frame;
        spotsFrom_ = position;
    } else {
        for (Spot& spot : spots_) {
            const Vector3 to = Level(spot.at - position);
            spot.metres = to.magnitude();
            if (spot.metres > 0.05f) spot.way = to / spot.metres;
        }
        Spot& here = spots_.front();
        here.at = position;
        here.metres = 0;
        here.seen = Seen(muzzles, position);
        here.view = !Physics::Linecast(eye, body, 1u << 8);  // the level's walls, pillars and crates
    }
    const std::vector<Spot>& spots = spots_;
    auto near = [&](const Spot& s) { return Vector3::Distance(Level(s.at), Level(spiderAt)); };
    auto safe = [&](const Spot& s) { return !InWall(spider, s.at) && !InShotLine(s.at, position); };
    // What a place costs: the walk there, and the room it leaves to the spider's reach.
    auto cost = [&](const Spot& s) { return s.metres + std::max(0.f, kNear + 2 - near(s)) * 3; };
    const Spot* cover = nullptr;
    for (const Spot& s : spots)
        if (!s.seen && safe(s) && near(s) > kNear && (!cover || cost(s) < cost(*cover))) cover = &s;
    if (!cover) return std::nullopt;  // nowhere out of its sight: the pilot's own fight

    auto toAndFro = [&](bool hidden) -> std::optional<Vector3> {
        if (now - lastTurn_ > 0.3) {
            sign_ = -sign_;
            lastTurn_ = now;
        }
        const Vector3 across =
            Level(Vector3::Cross(spiderAt - position, Vector3::up)).normalized() * static_cast<float>(sign_);
        const Spot* step = nullptr;
        for (const Spot& s : spots)
            if ((hidden ? !s.seen : s.view) && safe(s) && near(s) > kNear && s.metres > 0 &&
                s.metres <= 1.2f && (!step || Vector3::Dot(s.way, across) > Vector3::Dot(step->way, across)))
                step = &s;
        if (step) return step->way;
        return std::nullopt;
    };

    if (hide || cover->metres > 2.5f) {
        // Too far from cover with a volley on: out of the shots' line, the pilot's own way.
        if (volleyOn && spots.front().seen && cover->metres > 5) return std::nullopt;
        if (cover->metres > 0) return Wish(cover->way, body, "taking cover from the spider");
        return Wish(toAndFro(true), body, "waiting in cover from the spider");
    }
    // Between volleys: out to where the eye sees its body, a step from the cover.
    const Spot* peek = nullptr;
    for (const Spot& s : spots)
        if (s.view && safe(s) && near(s) > kNear && s.metres <= 2.5f && (!peek || s.metres < peek->metres))
            peek = &s;
    if (!peek)
        return Wish(cover->metres > 0 ? std::optional<Vector3>(cover->way) : std::nullopt, body,
                    "waiting in cover from the spider");
    if (peek->metres > 0) return Wish(peek->way, body, "leaning out at the spider");
    return Wish(toAndFro(false), body, "shooting the spider from beside cover");
}

}  // namespace tavik::bosstactics
