/*
 * Keeps a line drawn from StartPoint to a joint found under the player, or to a point near the
 * camera when there is none. Start looks up the renderer and the player once, and Update moves
 * both ends of the line on each call. Without a start point or a renderer, or while paused, the
 * line is left as it was.
 */
#include "weapons/AutoRotation.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"
#include "weapons/Rope.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void AutoRotation::Start() {
    lineRenderer = GetComponent<LineRenderer>();
    player = GameObjectOf(weapons::MainPlayer());
}

void AutoRotation::Update() {
    if (!StartPoint || !lineRenderer || mIsPause) return;
    // Index 1 is written below, so the line needs at least two points.
    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, StartPoint->position());
    Transform* joint = player ? Extensions::Search(player->transform(), Rope::kRopeJoint) : nullptr;
    if (joint) {
        lineRenderer->SetPosition(1, joint->position());
        UlqDebug::CLog("YEAHHHHHHHHHH");
        return;
    }
    // The fallback end is one unit ahead of the camera and half a unit to its left.
    if (Transform* cam = weapons::MainCameraTransform())
        lineRenderer->SetPosition(1, cam->position() + cam->forward() - cam->right() * 0.5f);
}

}  // namespace game

using game::AutoRotation;
TAVIK_REGISTER(AutoRotation, Behaviour) {
    c.Field("StartPoint", &AutoRotation::StartPoint);
    c.Property("IsPause", &AutoRotation::IsPause, &AutoRotation::SetIsPause);
}
