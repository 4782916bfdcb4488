/*
 * Draws the hook's line as a tube mesh whose far end is moved by a coroutine. ShootHooker builds
 * the mesh, then advances the end once per frame and raises NeedUpdateMesh; LateUpdate lowers that
 * flag and refreshes the mesh. mHookDone and mIsMoving are also reachable through IDrawHooker: the
 * first ends the aimed flight, the second keeps the mesh refreshed after it, until StopHookVisual
 * is called.
 */
#include "weapons/DrawHooker.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "missionapi/IHud.h"
#include "ui/Localization.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

RopeTubeShape DrawHooker::Shape() const {
    return RopeTube::ShapeOf(*this);
}

void DrawHooker::GenerateMesh() {
    if (!StartVisualPoint) StartVisualPoint = gameObject();
    // The end object is given no parent here, so it does not follow the hand when the hand moves.
    if (!EndVisualPoint) {
        GameObject* end = GameObject::Create("HookEndVisual");
        end->transform()->SetPosition(transform()->position());
        EndVisualPoint = end->transform();
    }
    RopeMesh = RopeTube::Generate(StartVisualPoint.get(), EndVisualPoint.get(), Shape(), RopeMaterial.get(),
                                  TotalRopeLength);
}

void DrawHooker::LateUpdateMesh() {
    RopeTube::Refresh(RopeMesh.get(), StartVisualPoint.get(), EndVisualPoint.get(), Shape(), TotalRopeLength);
}

// The meaning of target depends on maxDistance: at 0 or below it is a point in the world, above 0
// it is a direction, which gets normalised.
Routine DrawHooker::ShootHooker(Vector3 target, float maxDistance) {
    // The routine runs on the player; the hand (and this line) may go while it waits.
    const Ref<DrawHooker> self(this);
    GenerateMesh();
    mHookDone = false;
    Transform* start = StartVisualPoint ? StartVisualPoint->transform() : transform();
    Vector3 p = start->position();
    // With a speed of zero the end would never arrive and the loops would not finish, hence the
    // fallback of 150.
    const float speed = weapons::PositiveOr(speedHook, 150.0f, "speedHook");
    if (maxDistance <= 0) {
        mIsMoving = false;
        const Vector3 u = (target - start->position()).normalized();
        mTargetPoint = target;
        for (;;) {
            if (!self) co_return;
            // Seen one frame after arrival, or after SetHookDone(true) from outside. mIsMoving
            // then makes LateUpdate refresh the line every frame.
            if (mHookDone) {
                mIsMoving = true;
                co_return;
            }
            start = StartVisualPoint ? StartVisualPoint->transform() : transform();
            p += u * (speed * Time::deltaTime());
            if (EndVisualPoint) EndVisualPoint->SetPosition(p);
            NeedUpdateMesh = true;
            // Both distances are measured from where the hand is now, and passing the target
            // counts as arriving. At 150 units per second and 0.02 s a frame, a step is 3 units: a
            // target 10 units from a still hand is reached on the fourth step, at 12.
            if (Vector3::Distance(start->position(), p) >= Vector3::Distance(start->position(), target))
                mHookDone = true;
            co_await NextFrame{};
        }
    }
    const Vector3 u = target.normalized();
    for (;;) {
        if (!self) co_return;
        p += u * (speed * Time::deltaTime());
        if (EndVisualPoint) EndVisualPoint->SetPosition(p);
        NeedUpdateMesh = true;
        Transform* cam = weapons::MainCameraTransform();
        start = StartVisualPoint ? StartVisualPoint->transform() : transform();
        // The range counts from the camera; the line's start serves when there is no camera.
        const Vector3 from = cam ? cam->position() : start->position();
        // A zero direction never gets anywhere: it fails at once.
        if (u == Vector3::zero || Vector3::Distance(from, p) >= maxDistance) {
            mHookDone = true;
            if (IGUIManager* gui = IGUIManager::Instance())
                gui->ShowWarningText(ui::Localization::Get("HookFailMessage"), 2, true, false);
            co_return;
        }
        co_await NextFrame{};
    }
}

void DrawHooker::LateUpdate() {
    if (mIsMoving && !m_StopVisual) NeedUpdateMesh = true;
    if (NeedUpdateMesh) {
        // Lowered before the refresh, so several requests within one frame cost a single refresh.
        NeedUpdateMesh = false;
        LateUpdateMesh();
    }
}

void DrawHooker::StopHookVisual() {
    // Ends the refreshes caused by mIsMoving; one asked for through NeedUpdateMesh is still
    // carried out.
    m_StopVisual = true;
    if (StartVisualPoint) StartVisualPoint->SetActive(false);
}

void DrawHooker::RemoveHookLine() {
    // ShootHooker checks EndVisualPoint before each move, so a flight still running copes with the
    // end being gone.
    if (EndVisualPoint) engine::Destroy(EndVisualPoint->gameObject());
    StopHookVisual();
}

}  // namespace game

using game::DrawHooker;
TAVIK_REGISTER(DrawHooker, Behaviour) {
    using D = DrawHooker;
    c.Field("speedHook", &D::speedHook);
    c.Field("RopeSegmentSides", &D::RopeSegmentSides);
    c.Field("TotalLinks", &D::TotalLinks);
    c.Field("RopeDiameter", &D::RopeDiameter);
    c.Field("RopeDiameterScaleX", &D::RopeDiameterScaleX);
    c.Field("RopeDiameterScaleY", &D::RopeDiameterScaleY);
    c.Field("RopeTextureTileMeters", &D::RopeTextureTileMeters);
    c.Field("StartVisualPoint", &D::StartVisualPoint);
    c.Field("EndVisualPoint", &D::EndVisualPoint);
    c.Field("RopeMaterial", &D::RopeMaterial);
    c.Method("RemoveHookLine", &D::RemoveHookLine);
    c.Method("StopHookVisual", &D::StopHookVisual);
}
