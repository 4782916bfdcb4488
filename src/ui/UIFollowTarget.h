#pragma once
// Keeps a marker widget over a point of the 3D world: each frame the point (the target's position
// plus offset, else worldPoint) goes to the screen through the game camera, and the screen point
// into the toolkit's space through the marker's root. Screen points are pixels, (0, 0) at the
// bottom-left; z is the distance in front of the camera.
//
// The conversion to the screen is `worldToScreen` when set, else the WorldToScreenPoint of
// gameCamera, else of the main camera. A point behind the camera or off the screen is invisible;
// with disableIfInvisible the marker's children are deactivated while it is.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace ui {

class UIFollowTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 worldPoint;
    engine::Vector3 offset;
    engine::Ref<engine::Camera> gameCamera;
    bool disableIfInvisible = true;
    std::function<engine::Vector3(const engine::Vector3&)> worldToScreen;

    bool isVisible() const { return visible_; }
    // The screen point of the followed point (z: distance in front of the camera).
    engine::Vector3 screenPoint() const;
    // Moves the marker now.
    void UpdatePosition();
    void LateUpdate() override;

    // A screen point in the local space of `parent` (through its root), on the plane z = 0.
    static engine::Vector3 ScreenToLocal(const engine::Vector2& screen, const engine::Transform* parent);

private:
    bool visible_ = true;
    bool childrenShown_ = true;
};

}  // namespace ui
