/*
 * Moves an object to a point of a rectangle. Apply takes the rectangle from the container's
 * UIRect, else from the UIRoot, else from the screen centred on the origin, and walks from its
 * first corner along two edges. Start places the object once, and Update places it again while
 * runOnlyOnce is off.
 */
#include "ui/UIAnchor.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIRect.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace ui {

void UIAnchor::Apply() {
    Corners c;
    UIRoot* root = UIRoot::Find(gameObject());
    // A container without a UIRect counts as no container, so the root or the screen is used.
    if (container && container->GetComponent<UIRect>()) {
        c = container->GetComponent<UIRect>()->worldCorners();
    } else if (root) {
        c = root->worldCorners();
    } else {
        float w = static_cast<float>(UIRoot::ScreenWidth()), h = static_cast<float>(UIRoot::ScreenHeight());
        c = RectCorners(Rect(-w * 0.5f, -h * 0.5f, w, h));
    }
    Vector2 share;
    switch (side) {
        case Side::BottomLeft:
            share = {0, 0};
            break;
        case Side::Left:
            share = {0, 0.5f};
            break;
        case Side::TopLeft:
            share = {0, 1};
            break;
        case Side::Top:
            share = {0.5f, 1};
            break;
        case Side::TopRight:
            share = {1, 1};
            break;
        case Side::Right:
            share = {1, 0.5f};
            break;
        case Side::BottomRight:
            share = {1, 0};
            break;
        case Side::Bottom:
            share = {0.5f, 0};
            break;
        case Side::Center:
            share = {0.5f, 0.5f};
            break;
    }
    share = share + relativeOffset;
    // Working along the edges follows a rotated or scaled rectangle too. TopRight with
    // relativeOffset (-0.1, 0) gives the share (0.9, 1): nine tenths of the bottom edge plus the
    // whole left edge.
    Vector3 right = c[3] - c[0], up = c[1] - c[0];
    Vector3 p = c[0] + right * share.x + up * share.y;
    Vector3 px(pixelOffset.x, pixelOffset.y, 0);
    p = p + (root ? root->transform()->TransformVector(px) : px);
    // The object keeps its own z, since anchoring must not change its depth.
    p.z = transform()->position().z;
    transform()->SetPosition(p);
}

void UIAnchor::Start() {
    Apply();
    if (runOnlyOnce) SetEnabled(false);
}

void UIAnchor::Update() {
    if (!runOnlyOnce) Apply();
}

}  // namespace ui

using ui::UIAnchor;
TAVIK_REGISTER(UIAnchor, Behaviour) {
    c.Field("container", &UIAnchor::container);
    c.Field("side", &UIAnchor::side);
    c.Field("runOnlyOnce", &UIAnchor::runOnlyOnce);
    c.Field("relativeOffset", &UIAnchor::relativeOffset);
    c.Field("pixelOffset", &UIAnchor::pixelOffset);
    c.Method("Apply", &UIAnchor::Apply);
}
