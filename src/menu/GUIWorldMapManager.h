#pragma once
// The 3D globe behind the hub: the camera sits at a fixed distance from the globe's centre and
// looks at it with a fixed tilt. The player turns the view by dragging within a window around the
// starting view; the menu orbits it, in two steps, to the place of a mode or of a story chapter
// and runs callbacks when it arrives; every frame the mode buttons are moved over their places and
// told whether their place faces the camera.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Serialize.h"
#include "engine/physics/PhysicsTypes.h"
#include "menu/GUIEventButton.h"

namespace engine {
class Camera;
}

namespace game {

// One place on the globe (designer-set in the scene: {"Name", "Type", "Object3D", "effect"}).
struct PlaceOnWorldMap {
    std::string Name;
    GUIButtonType Type = GUIButtonType::CAMPAGIN;
    engine::Ref<engine::GameObject> Object3D;
    engine::Ref<engine::GameObject> Object2DUI;
    engine::Ref<GUIEventButton> _GuiEventButton;
    engine::Ref<engine::GameObject> effect;
    void EffectOn();
    void EffectOff();
};

class GUIWorldMapManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "WorldMap3D";

    engine::Ref<engine::Camera> m3DCamera;
    engine::Ref<engine::Camera> mUICamera;
    engine::Ref<engine::GameObject> WorldMap3D;
    engine::Vector2 Sensitivity{1, 1};
    float MaxAngleX = 20;
    float MaxAngleY = 20;
    std::vector<PlaceOnWorldMap> Places;
    std::vector<PlaceOnWorldMap> StoryChapter;
    engine::CallbackList CurrentRotateToPlaceEventDelegate;

    float mDistanceToTarget = 0;
    engine::Vector3 mWorld3DPoint;
    float mAngleOriginUp = 0;
    engine::Vector3 mDirectionOrigin;
    float mfracComplete = 2;
    float mOrbitTime = 2;
    float mMinRotateDuration = 0.2f;
    float mMaxRotateDuration = 2;
    engine::Vector3 mFromDir, mToDir;
    float mTongAngle = 0;
    float mAngleYPerSecond = 0;
    float mAxis = 1;
    int mRotateTracking = 0;
    engine::RaycastHit hit;
    float mRemainTime = 0;
    float mPreviousAngleX = 0;
    float mPreviousAngleY = 0;
    // The place of the running orbit (null when none).
    const PlaceOnWorldMap* currentPlace() const;

    void Init(const std::vector<engine::Ref<GUIEventButton>>& list2DObjects);
    void Rotate2Event(GUIButtonType type, const engine::CallbackList& rotate2PlaceEventDelegates);
    void RotateCameraToChapter(int chapId, const engine::CallbackList& rotate2PlaceEventDelegates);
    void SetCameraToChapter(int chapID);
    void RotateCameraToNewPosition(const PlaceOnWorldMap* place, const engine::CallbackList& delegates);
    void RotateCameraToPlaceStep2();
    void ManualRotationCamera3D(float xRot, float yRot);
    void UpdatePosition(engine::GameObject* target, GUIEventButton* GUIEventBtn);
    void EffectPlaceOn(PlaceOnWorldMap& place);
    void EffectAllPlaceOff();
    // The angle between a and b in degrees, signed by the y of a x b (0 counts as positive).
    static float AngleBetweenVector2(const engine::Vector3& a, const engine::Vector3& b);

    void Start() override;
    void Update() override;

private:
    // The camera at centre + offset, looking at the globe and tilted up by mAngleOriginUp.
    void PlaceCamera(const engine::Vector3& offset);
    void LookWithTilt();
    // Steps 2 to 5 of an orbit start for `place`; false without a camera.
    bool AimAt(const PlaceOnWorldMap& place, float maxDuration, engine::Vector3* horizontalA = nullptr,
               engine::Vector3* horizontalB = nullptr);
    // The camera offset that brings the place under the screen centre (the rotation of steps 2-4).
    engine::Vector3 EndOffsetFor(const PlaceOnWorldMap& place, engine::Vector3* A, engine::Vector3* B);

    const PlaceOnWorldMap* _CurrentPlace = nullptr;
    bool started_ = false;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::PlaceOnWorldMap> {
    static bool Read(const json& j, game::PlaceOnWorldMap& v, LoadContext& ctx);
    static void Write(const game::PlaceOnWorldMap& v, json& j, SaveContext& ctx);
};
}  // namespace engine
