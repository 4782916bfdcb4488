/*
 * Gets the pilot across gaps that the navigation mesh does not join. Path queries alone choose the
 * line, afresh on each call; the pilot then walks to its site and taps there until the player is
 * roping. From then on the ride takes the fingers, and ridingLine_ makes its start and its end
 * each logged once.
 */
#include "PilotZipLine.h"

#include "MissionPilot.h"
#include "RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "missionapi/MissionApi.h"
#include "weapons/Rope.h"

namespace tavik {

using namespace engine;

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// The site of a line: its child "Site", the volume where the ride is offered.
Transform* SiteOf(game::Rope* rope) {
    return rope ? rope->transform()->Find("Site") : nullptr;
}

}  // namespace

bool PilotZipLine::Walkable(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    if (!NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) || path.corners.empty()) return false;
    if (path.status == NavMeshPathStatus::PathComplete) return true;
    // A partial path still counts if it ends near enough on the flat, height left out: 1.5 m short
    // passes, 2 m short does not.
    return Vector3::Distance(Flat(path.corners.back()), Flat(to)) < 2.0f;
}

std::optional<PilotZipLine::Way> PilotZipLine::Toward(const Vector3& from, const Vector3& goal) {
    const std::vector<game::Rope*> ropes = World::Current().FindObjectsOfType<game::Rope>();
    // Without ropes the path query is skipped; a goal that can be walked to never gets a line.
    if (ropes.empty() || Walkable(from, goal)) return std::nullopt;
    for (game::Rope* rope : ropes) {
        Transform* site = SiteOf(rope);
        if (!site || !rope->EndPoint || rope->IsRoping) continue;
        // Both walks must exist, to the site and on from the far end. The first rope that fits
        // wins, not the nearest.
        if (Walkable(from, site->position()) && Walkable(rope->EndPoint->position(), goal))
            return Way{site->position(), rope->gameObject()};
    }
    return std::nullopt;
}

// ---- the pilot's part

bool MissionPilot::RideZipLine() {
    if (!player_->isRoping()) {
        if (ridingLine_) {
            ridingLine_ = false;
            log_.Step("pilot: the zip line set it down at its far end");
        }
        return false;
    }
    // Carried by the line: the stick pushed on keeps the game's time running, and nothing else.
    Activity("riding the zip line");
    if (!ridingLine_) {
        ridingLine_ = true;
        log_.Step("pilot: took the zip line");
    }
    HoldLock(false);
    Trigger(false);
    look_.Lift();
    Walk(Flat(forward_));
    return true;
}

bool MissionPilot::ZipLineToward(const Vector3& goal) {
    const std::optional<PilotZipLine::Way> way = PilotZipLine::Toward(position_, goal);
    if (!way) return false;
    Activity("walking to the zip line");
    const float d = Vector3::Distance(Flat(position_), Flat(way->site));
    if (d > 0.6f) {
        NavMeshPath path;
        Vector3 next = way->site;
        if (NavMesh::CalculatePath(position_, way->site, NavMesh::AllAreas, path) && path.corners.size() >= 2)
            for (std::size_t i = 1; i < path.corners.size(); ++i)
                if (Vector3::Distance(Flat(path.corners[i]), Flat(position_)) > 0.3f) {
                    next = path.corners[i];
                    break;
                }
        TurnToward(next + Vector3(0, 1.6f, 0), 25.0f, true);
        Walk(next - position_);
        return true;
    }
    // At the site: the interact action, now and then until the ride begins.
    Walk(std::nullopt);
    // Spaces the taps out: after one in frame 100, the next comes in frame 116 at the earliest.
    if (Time::frameCount() - lastPickFrame_ > 15) {
        TapLookPad();
        lastPickFrame_ = Time::frameCount();
    }
    return true;
}

}  // namespace tavik
