/*
 * Moves a camera over a sphere of fixed radius around the globe and keeps the 2D buttons over
 * their 3D places. While mfracComplete is at most 1 an orbit is running; above that the view is
 * idle and open to dragging. mRotateTracking goes from 1, a turn about the vertical axis, to 2, a
 * blend towards the end offset, and back to 0, when the callbacks run. AimAt prepares each step
 * and Update carries it out, both from geometry captured once in Start.
 */
#include "menu/GUIWorldMapManager.h"

#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/PopupManager.h"
#include "foundation/UlqDebug.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIScreenMain.h"
#include "ui/UICamera.h"

namespace game {

using namespace engine;

namespace {

// Used twice: it caps step 1 at this share of mMaxRotateDuration (0.8 * 2 = 1.6 s by default) and
// is the progress at which step 1 hands over to step 2.
constexpr float kFirstStepShare = 0.8f;
// With the default limits, 30 degrees take 1.05 s in step 1; below about 5.7 degrees the 0.2 s
// minimum holds, above about 45.7 the 1.6 s cap.
constexpr float kSecondsPerDegree = 0.035f;

bool IsZero(const Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

void PlaceOnWorldMap::EffectOn() {
    if (effect) effect->SetActive(true);
}

void PlaceOnWorldMap::EffectOff() {
    if (effect) effect->SetActive(false);
}

// After Rotate2Event or RotateCameraToChapter this points into Places or StoryChapter, so neither
// vector may be resized while it is held. It stays set after arrival; a manual turn clears it.
const PlaceOnWorldMap* GUIWorldMapManager::currentPlace() const {
    return _CurrentPlace;
}

float GUIWorldMapManager::AngleBetweenVector2(const Vector3& a, const Vector3& b) {
    const float angle = Vector3::Angle(a, b);
    return Vector3::Cross(a, b).y < 0 ? -angle : angle;
}

void GUIWorldMapManager::Start() {
    if (started_) return;
    if (!m3DCamera || !WorldMap3D) {
        Log::Warn("GUIWorldMapManager: the globe or its camera is not set");
        return;
    }
    // Set only once camera and globe are both there, so a call that failed earlier is tried again
    // at the next one.
    started_ = true;
    Transform* cam = m3DCamera->transform();
    mWorld3DPoint = WorldMap3D->transform()->position();
    mDistanceToTarget = Vector3::Distance(cam->position(), mWorld3DPoint);
    mAngleOriginUp = Vector3::Angle(cam->forward(), mWorld3DPoint - cam->position());
    UlqDebug::CLog({"Angles Origin Up ", mAngleOriginUp});
    mDirectionOrigin = cam->position() - mWorld3DPoint;
    mRemainTime = 0;
    mfracComplete = 2;
}

void GUIWorldMapManager::Init(const std::vector<Ref<GUIEventButton>>& list2DObjects) {
    if (list2DObjects.empty() || Places.empty()) return;
    for (PlaceOnWorldMap& place : Places) {
        for (const Ref<GUIEventButton>& b : list2DObjects) {
            if (!b || b->Type != place.Type) continue;
            place._GuiEventButton = b;
            place.Object2DUI = b->gameObject();
            break;
        }
    }
    EffectAllPlaceOff();
}

void GUIWorldMapManager::EffectPlaceOn(PlaceOnWorldMap& place) {
    EffectAllPlaceOff();
    place.EffectOn();
}

void GUIWorldMapManager::EffectAllPlaceOff() {
    // Only chapter effects are switched; the effects of Places are not touched.
    for (PlaceOnWorldMap& p : StoryChapter) p.EffectOff();
}

void GUIWorldMapManager::Rotate2Event(GUIButtonType type, const CallbackList& rotate2PlaceEventDelegates) {
    for (const PlaceOnWorldMap& p : Places) {
        if (p.Type != type) continue;
        RotateCameraToNewPosition(&p, rotate2PlaceEventDelegates);
        return;
    }
}

void GUIWorldMapManager::RotateCameraToChapter(int chapId, const CallbackList& rotate2PlaceEventDelegates) {
    if (chapId < 0 || chapId >= static_cast<int>(StoryChapter.size())) return;
    PlaceOnWorldMap& place = StoryChapter[static_cast<std::size_t>(chapId)];
    EffectPlaceOn(place);
    RotateCameraToNewPosition(&place, rotate2PlaceEventDelegates);
}

void GUIWorldMapManager::SetCameraToChapter(int chapID) {
    if (chapID < 0 || chapID >= static_cast<int>(StoryChapter.size())) return;
    Start();
    if (!started_) return;
    PlaceOnWorldMap& place = StoryChapter[static_cast<std::size_t>(chapID)];
    EffectPlaceOn(place);
    PlaceCamera(EndOffsetFor(place, nullptr, nullptr));
}

Vector3 GUIWorldMapManager::EndOffsetFor(const PlaceOnWorldMap& place, Vector3* A, Vector3* B) {
    Transform* cam = m3DCamera->transform();
    Vector3 a;
    // With a tilt, the point under the screen centre is not the one below the camera, so the
    // rotation is measured from the ray's hit to the place and then applied to the camera's
    // offset. If the two are 30 degrees apart, that same rotation turns the whole offset. A missed
    // ray or a place without Object3D leaves a zero vector, and the camera keeps its direction.
    const Ray ray = m3DCamera->ScreenPointToRay({static_cast<float>(m3DCamera->pixelWidth()) * 0.5f,
                                                 static_cast<float>(m3DCamera->pixelHeight()) * 0.5f, 0});
    if (Physics::Raycast(ray, hit)) a = hit.point - mWorld3DPoint;
    const Vector3 b = place.Object3D ? place.Object3D->transform()->position() - mWorld3DPoint : Vector3{};
    const Quaternion q = IsZero(a) || IsZero(b) ? Quaternion::identity : Quaternion::FromToRotation(a, b);
    if (A) *A = a;
    if (B) *B = b;
    const Vector3 unit = (cam->position() - mWorld3DPoint).normalized();
    return (q * unit).normalized() * mDistanceToTarget;
}

bool GUIWorldMapManager::AimAt(const PlaceOnWorldMap& place, float maxDuration, Vector3* A, Vector3* B) {
    Start();
    if (!started_) return false;
    mToDir = EndOffsetFor(place, A, B);
    mFromDir = (m3DCamera->transform()->position() - mWorld3DPoint).normalized() * mDistanceToTarget;
    mfracComplete = 0;
    mRemainTime = 0;
    mTongAngle = Vector3::Angle(mFromDir, mToDir);
    mOrbitTime = Mathf::Clamp(mTongAngle * kSecondsPerDegree, mMinRotateDuration, maxDuration);
    return true;
}

void GUIWorldMapManager::RotateCameraToNewPosition(const PlaceOnWorldMap* place,
                                                   const CallbackList& delegates) {
    if (!place) return;
    _CurrentPlace = place;
    // An empty list leaves callbacks that are still waiting in place.
    if (!delegates.empty()) CurrentRotateToPlaceEventDelegate = delegates;
    UlqDebug::CLog({"Current Place : ", place->Name, " Rotate Tracking =", mRotateTracking});
    Vector3 a, b;
    if (!AimAt(*place, mMaxRotateDuration * kFirstStepShare, &a, &b)) return;
    mRotateTracking = 1;
    // Step 1 turns only about the vertical axis, so heights are dropped here; step 2 deals with
    // the rest.
    const float angle = AngleBetweenVector2({a.x, 0, a.z}, {b.x, 0, b.z});
    // An angle of -40 with an orbit time of 1.6 s gives mAxis 1 and 25 degrees per second about
    // (0,-1,0); step 2 takes over after 1.28 s, at about 32 degrees.
    mAxis = angle < 0 ? 1.0f : -1.0f;
    mAngleYPerSecond = Mathf::Abs(angle) / mOrbitTime;
    UlqDebug::CLog({"Angle between : ", angle});
}

void GUIWorldMapManager::RotateCameraToPlaceStep2() {
    if (!_CurrentPlace) {
        // A drag took the orbit over: it ends where it is, without its callbacks.
        mRotateTracking = 0;
        mfracComplete = 2;
        return;
    }
    // Aims afresh from where step 1 left the camera, with at most 0.4 s by default.
    if (!AimAt(*_CurrentPlace, mMaxRotateDuration * 0.2f)) return;
    mRotateTracking = 2;
}

void GUIWorldMapManager::PlaceCamera(const Vector3& offset) {
    if (!m3DCamera) return;
    // Only the direction of the offset counts, so the shorter vectors a Lerp yields between two
    // directions still end on the sphere. A zero vector has no direction and falls back to the
    // starting one.
    const Vector3 dir = IsZero(offset) ? mDirectionOrigin.normalized() : offset.normalized();
    m3DCamera->transform()->SetPosition(mWorld3DPoint + dir * mDistanceToTarget);
    LookWithTilt();
}

void GUIWorldMapManager::LookWithTilt() {
    if (!m3DCamera || !WorldMap3D) return;
    Transform* cam = m3DCamera->transform();
    // LookAt replaces the whole rotation, so the tilt has to be added again after it.
    cam->LookAt(WorldMap3D->transform());
    cam->Rotate(Vector3{-mAngleOriginUp, 0, 0}, Space::Self);
}

void GUIWorldMapManager::Update() {
    Start();
    if (!started_) return;
    if (mfracComplete <= 1) {
        mRemainTime += Time::deltaTime();
        mfracComplete = mOrbitTime > 0 ? mRemainTime / mOrbitTime : 2;
        if (mfracComplete >= 1 && mRotateTracking == 2) {
            mRotateTracking = 0;
            // Taken out first: a callback may start the next orbit with a list of its own.
            CallbackList done = std::move(CurrentRotateToPlaceEventDelegate);
            // A moved-from list has no guaranteed content, so it is emptied explicitly before the
            // callbacks run.
            CurrentRotateToPlaceEventDelegate.Clear();
            if (!done.empty()) done.Execute();
        } else if (mfracComplete >= kFirstStepShare && mRotateTracking == 1) {
            // With a place still set, AimAt puts mfracComplete back to 0, so the blend below
            // starts in this same frame from the camera's present position.
            RotateCameraToPlaceStep2();
        }
        if (mRotateTracking == 1) {
            const Quaternion turn =
                Quaternion::AngleAxis(mRemainTime * mAngleYPerSecond, Vector3{0, -mAxis, 0});
            PlaceCamera(turn * mFromDir);
        } else if (mRotateTracking == 2) {
            PlaceCamera(Vector3::Lerp(mFromDir, mToDir, mfracComplete));
        } else {
            LookWithTilt();
        }
    } else {
        GUIScreenMain* hub = GUIScreenMain::Instance();
        CenterGadgetPanel* panel = hub ? hub->centerGadgetPanel() : nullptr;
        PopupManager* popups = PopupManager::instance();
        // No dragging while another container or a popup is showing. The return also skips the
        // loop below, so the buttons keep their last positions and InScreenView meanwhile.
        if ((panel && !panel->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) ||
            (popups && popups->IsPopupMenuShowing()))
            return;
        const float x = Input::AxisExists("Mouse X") ? Input::GetAxisRaw("Mouse X") : 0.0f;
        const float y = Input::AxisExists("Mouse Y") ? Input::GetAxisRaw("Mouse Y") : 0.0f;
        ManualRotationCamera3D(x, -y);
    }
    for (PlaceOnWorldMap& p : Places)
        if (p.Object3D && p.Object2DUI) UpdatePosition(p.Object3D.get(), p._GuiEventButton.get());
}

void GUIWorldMapManager::ManualRotationCamera3D(float xRot, float yRot) {
    if (xRot == 0 && yRot == 0) return;
    Start();
    if (!started_) return;
    Transform* cam = m3DCamera->transform();
    const Quaternion r = Quaternion::AngleAxis(Sensitivity.x * xRot, Vector3::up) *
                         Quaternion::AngleAxis(Sensitivity.y * yRot, Vector3::right);
    const Vector3 p =
        mWorld3DPoint + (r * (cam->position() - mWorld3DPoint).normalized()).normalized() * mDistanceToTarget;
    const Vector3 d = p - mWorld3DPoint;
    // Each angle swaps one component of the new offset for the starting one, so that sideways and
    // vertical drift are measured apart.
    const float angleX = Vector3::Angle({d.x, mDirectionOrigin.y, d.z}, mDirectionOrigin);
    const float angleY = Vector3::Angle({mDirectionOrigin.x, d.y, d.z}, mDirectionOrigin);
    // Both angles must pass or the move is dropped whole: with limits of 20, angleX 18 and angleY
    // 23 after an accepted angleY of 15 leave the camera where it was.
    if ((angleX <= MaxAngleX || angleX <= mPreviousAngleX) &&
        (angleY <= MaxAngleY || angleY <= mPreviousAngleY)) {
        mPreviousAngleX = angleX;
        mPreviousAngleY = angleY;
        cam->SetPosition(p);
    }
    LookWithTilt();
    // Cleared even when the move was refused; RotateCameraToPlaceStep2 takes the null as a sign to
    // end the orbit.
    _CurrentPlace = nullptr;
}

void GUIWorldMapManager::UpdatePosition(GameObject* target, GUIEventButton* GUIEventBtn) {
    if (!m3DCamera || !target || !GUIEventBtn) return;
    const Vector3 camPos = m3DCamera->transform()->position();
    const Vector3 targetPos = target->transform()->position();
    // A positive dot product puts the place on the camera's half of the globe; at 120 degrees from
    // the camera's direction it is negative. The linecast then rules out places with something in
    // between.
    GUIEventBtn->InScreenView = Vector3::Dot(camPos - mWorld3DPoint, targetPos - mWorld3DPoint) > 0 &&
                                !Physics::Linecast(camPos, targetPos);
    const Vector3 screen = m3DCamera->WorldToScreenPoint(targetPos);
    Transform* t = GUIEventBtn->transform();
    const Vector3 world = ui::UICamera::ScreenToWorld({screen.x, screen.y}, GUIEventBtn->gameObject());
    t->SetPosition({world.x, world.y, t->position().z});
}

}  // namespace game

namespace engine {

bool FieldCodec<game::PlaceOnWorldMap>::Read(const json& j, game::PlaceOnWorldMap& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = true;
    // Missing keys keep v's values. Since &= does not short-circuit, a bad field makes the result
    // false but the others are still read.
    if (auto it = j.find("Name"); it != j.end()) ok &= FieldCodec<std::string>::Read(*it, v.Name, ctx);
    if (auto it = j.find("Type"); it != j.end())
        ok &= FieldCodec<game::GUIButtonType>::Read(*it, v.Type, ctx);
    if (auto it = j.find("Object3D"); it != j.end())
        ok &= ReadObjectRef(*it, ctx, [&v](GameObject* go) { v.Object3D = go; });
    if (auto it = j.find("effect"); it != j.end())
        ok &= ReadObjectRef(*it, ctx, [&v](GameObject* go) { v.effect = go; });
    return ok;
}

void FieldCodec<game::PlaceOnWorldMap>::Write(const game::PlaceOnWorldMap& v, json& j, SaveContext& ctx) {
    j = json::object();
    // Keys must match Read. Object2DUI and _GuiEventButton are left out because Init pairs them at
    // run time.
    j["Name"] = v.Name;
    j["Type"] = static_cast<int>(v.Type);
    j["Object3D"] = WriteObjectRef(v.Object3D.get(), ctx);
    j["effect"] = WriteObjectRef(v.effect.get(), ctx);
}

}  // namespace engine

using engine::Behaviour;
using game::GUIWorldMapManager;
TAVIK_REGISTER(GUIWorldMapManager, Behaviour) {
    c.Field("m3DCamera", &GUIWorldMapManager::m3DCamera);
    c.Field("mUICamera", &GUIWorldMapManager::mUICamera);
    c.Field("WorldMap3D", &GUIWorldMapManager::WorldMap3D);
    c.Field("Sensitivity", &GUIWorldMapManager::Sensitivity);
    c.Field("MaxAngleX", &GUIWorldMapManager::MaxAngleX);
    c.Field("MaxAngleY", &GUIWorldMapManager::MaxAngleY);
    c.Field("Places", &GUIWorldMapManager::Places);
    c.Field("StoryChapter", &GUIWorldMapManager::StoryChapter);
    c.Field("mMinRotateDuration", &GUIWorldMapManager::mMinRotateDuration);
    c.Field("mMaxRotateDuration", &GUIWorldMapManager::mMaxRotateDuration);
    c.Method("RotateCameraToPlaceStep2", &GUIWorldMapManager::RotateCameraToPlaceStep2);
    c.Method("EffectAllPlaceOff", &GUIWorldMapManager::EffectAllPlaceOff);
    c.Method("SetCameraToChapter", &GUIWorldMapManager::SetCameraToChapter);
}
