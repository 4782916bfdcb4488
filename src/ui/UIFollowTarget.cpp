/*
 * Projects a world point to the screen and places the marker there in its parent's space. This
 * runs in LateUpdate, after the frame's Update calls, so a target moved in those is followed
 * without lag.
 */
#include "ui/UIFollowTarget.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace ui {

Vector3 UIFollowTarget::screenPoint() const {
    Vector3 p = target ? target->position() + offset : worldPoint;
    if (worldToScreen) return worldToScreen(p);
    Camera* cam = gameCamera ? gameCamera.get() : Camera::main();
    // The negative z makes UpdatePosition treat a missing camera like a point behind it:
    // invisible, marker not moved.
    if (!cam) return {-1, -1, -1};
    return cam->WorldToScreenPoint(p);
}

Vector3 UIFollowTarget::ScreenToLocal(const Vector2& screen, const Transform* parent) {
    Vector3 world = UICamera::ScreenToWorld(screen, parent ? parent->gameObject() : nullptr);
    Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    local.z = 0;
    return local;
}

void UIFollowTarget::UpdatePosition() {
    Vector3 s = screenPoint();
    float w = static_cast<float>(UIRoot::ScreenWidth()), h = static_cast<float>(UIRoot::ScreenHeight());
    visible_ = s.z > 0 && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h;
    // A point in front but off the screen still moves the marker; one behind has no usable screen
    // position.
    if (s.z > 0) {
        Transform* parent = transform()->parent();
        Vector3 local = ScreenToLocal({s.x, s.y}, parent);
        // Keeps the marker's own depth, which ScreenToLocal sets to 0.
        local.z = transform()->localPosition().z;
        transform()->SetLocalPosition(local);
    }
    bool show = visible_ || !disableIfInvisible;
    // Acts only on a change, and on the children, since deactivating this object would stop its
    // LateUpdate.
    if (show != childrenShown_) {
        childrenShown_ = show;
        for (Transform* ch : transform()->children()) ch->gameObject()->SetActive(show);
    }
}

void UIFollowTarget::LateUpdate() {
    UpdatePosition();
}

}  // namespace ui

using ui::UIFollowTarget;
TAVIK_REGISTER(UIFollowTarget, Behaviour) {
    c.Field("target", &UIFollowTarget::target);
    c.Field("worldPoint", &UIFollowTarget::worldPoint);
    c.Field("offset", &UIFollowTarget::offset);
    c.Field("gameCamera", &UIFollowTarget::gameCamera);
    c.Field("disableIfInvisible", &UIFollowTarget::disableIfInvisible);
}
