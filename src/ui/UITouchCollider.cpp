/*
 * Works out where an object can be touched, how deep it lies and whether it takes touches now. A
 * widget on the same object decides these (the area just with autoSize); otherwise size, child
 * widgets and the rect above stand in. The answers are worked out per call, while OnEnable and
 * OnDisable keep the UISystem's collider list current.
 */
#include "ui/UITouchCollider.h"

#include <climits>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UISystem.h"
#include "ui/UIWidget.h"

using namespace engine;

namespace ui {

Rect UITouchCollider::localRect() const {
    if (autoSize)
        if (auto* w = GetComponent<UIWidget>()) return BoundsOf(w->localCorners());
    return Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

Corners UITouchCollider::worldCorners() const {
    return ToWorld(transform(), RectCorners(localRect()));
}

bool UITouchCollider::ContainsLocal(const Vector2& p) const {
    Rect r = localRect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

int UITouchCollider::depth() const {
    if (auto* w = GetComponent<UIWidget>()) return w->depth;
    // INT_MAX marks that no enabled widget was found; depths 5, 2 and 9 give 2.
    int d = INT_MAX;
    for (auto* w : GetComponentsInChildren<UIWidget>())
        if (w->enabled()) d = std::min(d, w->depth);
    return d == INT_MAX ? 0 : d;
}

bool UITouchCollider::receivesTouches() const {
    if (!isActiveAndEnabled()) return false;
    if (auto* w = GetComponent<UIWidget>()) return w->enabled() && w->finalAlpha() >= 0.001f;
    // Without a widget of its own, the object stops taking touches when the UIRect found here
    // fades out.
    if (auto* r = GetComponentInParent<UIRect>()) return r->finalAlpha() >= 0.001f;
    return true;
}

void UITouchCollider::OnEnable() {
    UISystem::Get().colliders.Add(this);
}
void UITouchCollider::OnDisable() {
    UISystem::Get().colliders.Remove(this);
}

}  // namespace ui

using ui::UITouchCollider;
TAVIK_REGISTER(UITouchCollider, Behaviour) {
    c.Field("autoSize", &UITouchCollider::autoSize);
    c.Field("center", &UITouchCollider::center);
    c.Field("size", &UITouchCollider::size);
}
