/*
 * Judges places about the player by three questions: does a gun see them, does a grenade's blast
 * reach them, and does the eye see the target from there. EnemyGrenadeLandings supplies the blasts
 * that SpotsAbout and SpotAt test through BlastReaches, and Seen answers for the guns. Every line
 * cast uses the same layer mask, so objects on other layers never count as cover. Nothing is kept
 * between calls.
 */
#include "bosstactics/Cover.h"

#include <cmath>
#include <optional>

#include "bosstactics/Plan.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/MissionApi.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

namespace {

constexpr uint32_t kLevelParts = 1u << 8;
constexpr float kGrenadeReach = 6.0f;  // an enemy grenade's blast
constexpr float kBodyMargin = 0.9f;    // the body's breadth and a step of doubt

}  // namespace

std::vector<Landing> EnemyGrenadeLandings(float groundY) {
    std::vector<Landing> out;
    const float g = std::fabs(Physics::gravity().y);
    for (IGrenadeScript* grenade : FindObjectsOfType<IGrenadeScript>()) {
        GameObject* go = GameObjectOf(grenade);
        if (!go || !go->activeInHierarchy() || grenade->SourceTeamID() == names::kPlayerTeam) continue;
        Vector3 at = go->transform()->position();
        if (Rigidbody* body = go->GetComponent<Rigidbody>(); body && g > 0) {
            // Its arc from here: the time until it is down at the ground's height.
            const Vector3 v = body->velocity();
            const float h = std::max(0.f, at.y - groundY);
            // The positive root of h + v.y * t - g * t * t / 2 = 0. Dropped from rest with h = 4.9
            // and g = 9.8, it lands after 1 second. Clamping h at zero keeps the root real for a
            // grenade already below groundY.
            const float t = (v.y + std::sqrt(v.y * v.y + 2 * g * h)) / g;
            Vector3 down = at + Level(v) * t;
            down.y = groundY;
            // A wall on the way stops it: it drops at the wall's foot.
            RaycastHit hit;
            if (Physics::Linecast(at, down, hit, kLevelParts))
                down = Vector3(hit.point.x, groundY, hit.point.z);
            at = down;
        }
        // A grenade without a rigidbody, or with gravity off, is taken to go off where it is now.
        out.push_back({at, kGrenadeReach + kBodyMargin});
    }
    return out;
}

bool BlastReaches(const Landing& landing, const Vector3& feet) {
    if (Vector3::Distance(Level(landing.at), Level(feet)) > landing.reach) return false;
    return !Physics::Linecast(landing.at + Vector3(0, 0.5f, 0), feet, kLevelParts);
}

bool Seen(const std::vector<Vector3>& guns, const Vector3& feet) {
    for (const Vector3& gun : guns) {
        // Sideways to the line from the gun, so the two shoulder points lie 0.45 to either side of
        // the body as that gun sees it. One clear line of the three is enough, and an empty list
        // of guns sees nothing.
        const Vector3 across = Level(Vector3::Cross(feet - gun, Vector3::up)).normalized() * 0.45f;
        for (const Vector3& part : {feet + Vector3(0, 1, 0), feet + Vector3(0, 0.6f, 0) + across,
                                    feet + Vector3(0, 0.6f, 0) - across})
            if (!Physics::Linecast(gun, part, kLevelParts)) return true;
    }
    return false;
}

std::vector<Spot> SpotsAbout(const Vector3& feet, const Vector3& eye, const Vector3& target,
                             const std::vector<Vector3>& guns, const std::vector<Landing>& grenades,
                             const ClearWay& clear) {
    std::vector<Spot> out;
    // A straight walk of 6 m is also tested for blasts at 2 m and 4 m. Walks up to 1.5 m, and
    // those given an explicit place, are tested at their end only. The explicit place is needed
    // because there `metres` is the length of a bent path, not the distance along `way`.
    auto add = [&](const Vector3& way, float metres, std::optional<Vector3> at = std::nullopt) {
        Spot s;
        s.at = at.value_or(feet + way * metres);
        s.way = way;
        s.metres = metres;
        s.seen = Seen(guns, s.at);
        s.view = !Physics::Linecast(s.at + eye, target, kLevelParts);
        // The walk there must keep out of the blasts too (a straight one: its thirds).
        for (const Landing& l : grenades)
            s.blasted = s.blasted || BlastReaches(l, s.at) ||
                        (!at && metres > 1.5f &&
                         (BlastReaches(l, feet + way * (metres / 3)) ||
                          BlastReaches(l, feet + way * (metres * 2 / 3))));
        out.push_back(s);
    };
    // The player's own place must stay first: DroneTactics reads the front of the list as where it
    // stands, and 0 metres as no walk needed.
    add(Vector3::zero, 0);
    for (int i = 0; i < 24; ++i) {
        const Vector3 way = Quaternion::Euler(0, 15.0f * static_cast<float>(i), 0) * Vector3::forward;
        bool straight = true;
        for (float metres : {0.6f, 1.2f, 2.0f, 3.5f, 5.0f, 7.0f, 9.5f, 12.0f, 15.0f, 18.0f, 21.0f}) {
            // Once a distance is blocked, every farther one on this heading counts as blocked too,
            // and `clear` is not called again for it.
            straight = straight && clear(way, metres);
            if (straight) {
                add(way, metres);
                continue;
            }
            // Behind what blocks the straight walk: round it by the level's paths, when near.
            if (metres > 12) break;
            const Vector3 to = feet + way * metres;
            NavMeshHit onMesh;
            // The small search radius drops points that lie inside a wall or off the walkable
            // ground.
            if (!NavMesh::SamplePosition(to, onMesh, 0.3f, NavMesh::AllAreas)) continue;
            NavMeshPath path;
            if (!NavMesh::CalculatePath(feet, to, NavMesh::AllAreas, path) ||
                path.status != NavMeshPathStatus::PathComplete || path.corners.size() < 2)
                continue;
            float length = 0;
            for (std::size_t k = 1; k < path.corners.size(); ++k)
                length += Vector3::Distance(Level(path.corners[k - 1]), Level(path.corners[k]));
            Vector3 first = Level(path.corners.back() - feet);
            // Corners within half a metre of the feet are skipped as too close to give a steady
            // heading; if all are, the last corner serves.
            for (std::size_t k = 1; k < path.corners.size(); ++k)
                if (Vector3::Distance(Level(path.corners[k]), Level(feet)) > 0.5f) {
                    first = Level(path.corners[k] - feet);
                    break;
                }
            // Long detours are not worth offering, and a heading of almost no length could not be
            // normalized.
            if (length > 16 || first.magnitude() < 0.1f) continue;
            add(first.normalized(), length, to);
        }
    }
    return out;
}

}  // namespace tavik::bosstactics

namespace tavik::bosstactics {

std::optional<Spot> SpotAt(const Vector3& feet, const Vector3& eye, const Vector3& target,
                           const std::vector<Vector3>& guns, const std::vector<Landing>& grenades,
                           const Vector3& at) {
    Spot s;
    s.at = at;
    const Vector3 to = Level(at - feet);
    // Closer than 0.3 m counts as arrived: no path is asked for and metres stays 0, which makes
    // DroneTactics look for a new place.
    if (to.magnitude() < 0.3f) {
        s.way = Vector3::zero;
    } else {
        NavMeshPath path;
        if (!NavMesh::CalculatePath(feet, at, NavMesh::AllAreas, path) ||
            path.status != NavMeshPathStatus::PathComplete || path.corners.size() < 2)
            return std::nullopt;
        float length = 0;
        for (std::size_t k = 1; k < path.corners.size(); ++k)
            length += Vector3::Distance(Level(path.corners[k - 1]), Level(path.corners[k]));
        Vector3 first = to;
        for (std::size_t k = 1; k < path.corners.size(); ++k)
            if (Vector3::Distance(Level(path.corners[k]), Level(feet)) > 0.5f) {
                first = Level(path.corners[k] - feet);
                break;
            }
        s.way = first.normalized();
        s.metres = length;
    }
    s.seen = Seen(guns, s.at);
    s.view = !Physics::Linecast(s.at + eye, target, kLevelParts);
    // Unlike in SpotsAbout, only the place itself is tested against the blasts, not the walk to
    // it.
    for (const Landing& l : grenades) s.blasted = s.blasted || BlastReaches(l, s.at);
    return s;
}

bool InShotLine(const Vector3& feet, const Vector3& player) {
    const Vector3 body = feet + Vector3(0, 0.5f, 0);
    for (GameObject* b : GameObject::FindGameObjectsWithTag(names::kTagBullet)) {
        if (!b->activeInHierarchy()) continue;
        const Vector3 from = b->transform()->position();
        const Vector3 along = b->transform()->forward().normalized();
        // How far along its flight the shot comes closest to the body; negative means it has
        // already passed.
        const float ahead = Vector3::Dot(body - from, along);
        // The slack of 1 m behind still counts a shot that is just level with the player.
        if (ahead < 0 || ahead > 45 || Vector3::Dot(player - from, along) < -1) continue;
        if (Vector3::Distance(from + along * ahead, body) < 0.8f) return true;
    }
    return false;
}

}  // namespace tavik::bosstactics
