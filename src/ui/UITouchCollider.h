#pragma once
// The touch area of an object: touches are routed only to objects with an enabled UITouchCollider
// (see UICamera.h). By default (autoSize) the area is the rectangle of the widget on the same
// object; otherwise, or without a widget, it is `size` around `center` in the object's local space.
// Turning the component off turns touches on the object off (they reach what lies beneath).
#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/UIMath.h"

namespace ui {

class UITouchCollider : public engine::Behaviour {
public:
    bool autoSize = true;
    engine::Vector2 center;
    engine::Vector2 size{100, 100};

    // The area in local space.
    engine::Rect localRect() const;
    Corners worldCorners() const;
    bool ContainsLocal(const engine::Vector2& local) const;
    // Depth used to order touches inside a panel: the widget on this object, else the lowest depth
    // of the widgets below it, else 0.
    int depth() const;
    // The collider's area is reported by the widget that sets it: false when that widget is hidden
    // (disabled or with a final alpha below 0.001); such colliders take no touches.
    bool receivesTouches() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ui
