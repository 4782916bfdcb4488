/*
 * Redraws a two-point line each frame from this object to whatever a ray from the player's camera
 * hits. Update and LateUpdate both ask ShouldUpdate, which lets through the pass that suits the
 * player's state. UpdateLineRendere can also be called directly, even before Start, so it looks up
 * the line and camera itself when they are not yet set.
 */
#include "weapons/TavikLaserLineRenderer.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void TavikLaserLineRenderer::Start() {
    mLineRenderer = GetComponent<LineRenderer>();
    if (ITavikFPSController* player = weapons::MainPlayer()) mCamera = player->MainCamera();
    if (LaserDotPrefab) {
        mDot = Instantiate(LaserDotPrefab.get(), transform());
        // The dot stays hidden until a ray hits something.
        if (mDot) mDot->SetActive(false);
    }
}

void TavikLaserLineRenderer::UpdateLineRendere() {
    // The weapon refreshes the beam just before it first shows it, before this object's first frame.
    if (!mLineRenderer) mLineRenderer = GetComponent<LineRenderer>();
    if (!mCamera)
        if (ITavikFPSController* player = weapons::MainPlayer()) mCamera = player->MainCamera();
    if (!mCamera) return;
    Transform* cam = mCamera->transform();
    const Vector3 from = transform()->position();
    RaycastHit hit;
    Vector3 to;
    // The ray starts at the camera and the line at this object, so the beam ends at the centre of
    // the view even though the attachment sits to one side.
    if (Physics::Raycast(cam->position(), cam->forward(), hit, 1000, mLayerMask,
                         QueryTriggerInteraction::Ignore)) {
        to = hit.point;
        if (mDot) {
            mDot->SetActive(true);
            mDot->transform()->SetPosition(hit.point);
        }
    } else {
        if (mDot) mDot->SetActive(false);
        // The ray reaches 1000 units, but a miss draws only 50, measured from the attachment and
        // not from the camera.
        to = from + cam->forward() * 50.0f;
    }
    if (mLineRenderer) {
        mLineRenderer->SetPositionCount(2);
        mLineRenderer->SetPosition(0, from);
        mLineRenderer->SetPosition(1, to);
    }
}

bool TavikLaserLineRenderer::ShouldUpdate(bool afterPlatforms) {
    ITavikFPSController* player = weapons::MainPlayer();
    Behaviour* b = BehaviourOf(player);
    if (!b || !b->isActiveAndEnabled()) return false;
    if (!mCamera) mCamera = player->MainCamera();
    if (!mCamera) return false;
    // Update passes false and LateUpdate true, so while the player's state holds through the frame
    // exactly one of them draws. A player in the box is handled in LateUpdate, after the Update
    // calls have run, so the line does not start from a stale position.
    return player->IsInMaSatBox() == afterPlatforms;
}

void TavikLaserLineRenderer::Update() {
    if (ShouldUpdate(false)) UpdateLineRendere();
}

void TavikLaserLineRenderer::LateUpdate() {
    if (ShouldUpdate(true)) UpdateLineRendere();
}

}  // namespace game

using game::TavikLaserLineRenderer;
TAVIK_REGISTER(TavikLaserLineRenderer, Behaviour) {
    c.Field("mLayerMask", &TavikLaserLineRenderer::mLayerMask);
    c.Field("LaserDotPrefab", &TavikLaserLineRenderer::LaserDotPrefab);
    c.Method("UpdateLineRendere", &TavikLaserLineRenderer::UpdateLineRendere);
}
