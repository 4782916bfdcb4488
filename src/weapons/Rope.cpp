/*
 * Draws a rope as a tube mesh between two points and, once StartRope has run, ties its end to the
 * player. GenerateMesh makes RopeMesh; UpdateMesh then refits that same mesh, so GenerateMesh has
 * to come first. LateUpdate moves EndVisualPoint to the player's joint before the refresh, because
 * the mesh is shaped from the current positions of the two points.
 */
#include "weapons/Rope.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

RopeTubeShape Rope::Shape() const {
    return RopeTube::ShapeOf(*this);
}

void Rope::GenerateMesh() {
    if (!StartVisualPoint || !EndVisualPoint) {
        UlqDebug::LogWarning("Rope '" + gameObject()->name() + "': no visual points; the rope is not drawn");
        return;
    }
    RopeMesh = RopeTube::Generate(StartVisualPoint.get(), EndVisualPoint.get(), Shape(), RopeMaterial.get(),
                                  TotalRopeLength);
}

void Rope::UpdateMesh() {
    RopeTube::Refresh(RopeMesh.get(), StartVisualPoint.get(), EndVisualPoint.get(), Shape(), TotalRopeLength);
}

void Rope::StartRope() {
    // The trigger runs before the hook object is hidden and before IsRoping lets LateUpdate move
    // the rope's end.
    if (!onStartRopeTrigger.empty()) onStartRopeTrigger.Execute();
    if (HookObj) HookObj->SetActive(false);
    IsRoping = true;
    // Replaces the configured diameter from here on.
    RopeDiameter = 0.025f;
}

void Rope::LateUpdate() {
    if (!IsRoping) return;
    // The joint is searched for until found and then kept; a missing player or joint leaves the
    // rope as last drawn and is tried again next frame.
    if (!MainPlayerRopeJoint) {
        Transform* player = TransformOf(weapons::MainPlayer());
        if (player) MainPlayerRopeJoint = Extensions::Search(player, kRopeJoint);
    }
    if (!MainPlayerRopeJoint || !EndVisualPoint) return;
    EndVisualPoint->SetPosition(MainPlayerRopeJoint->position());
    UpdateMesh();
}

}  // namespace game

using game::Rope;
TAVIK_REGISTER(Rope, Behaviour) {
    c.Field("StartVisualPoint", &Rope::StartVisualPoint);
    c.Field("EndVisualPoint", &Rope::EndVisualPoint);
    c.Field("RopeMaterial", &Rope::RopeMaterial);
    c.Field("JoinPoint", &Rope::JoinPoint);
    c.Field("StartPoint", &Rope::StartPoint);
    c.Field("EndPoint", &Rope::EndPoint);
    c.Field("TimeToRope", &Rope::TimeToRope);
    c.Field("TurnLeftRightSpeed", &Rope::TurnLeftRightSpeed);
    c.Field("MaxAngle", &Rope::MaxAngle);
    c.Field("onStartRopeTrigger", &Rope::onStartRopeTrigger);
    c.Field("HookObj", &Rope::HookObj);
    c.Field("RopeSegmentSides", &Rope::RopeSegmentSides);
    c.Field("TotalLinks", &Rope::TotalLinks);
    c.Field("RopeDiameter", &Rope::RopeDiameter);
    c.Field("RopeDiameterScaleX", &Rope::RopeDiameterScaleX);
    c.Field("RopeDiameterScaleY", &Rope::RopeDiameterScaleY);
    c.Field("RopeTextureTileMeters", &Rope::RopeTextureTileMeters);
    c.Method("StartRope", &Rope::StartRope);
}
