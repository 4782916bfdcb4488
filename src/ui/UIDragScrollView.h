#pragma once
// Put on touchable content of a scroll view: its presses and drags move the view (the field, or
// the nearest scroll view above).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ui {

class UIScrollView;

class UIDragScrollView : public engine::Behaviour {
public:
    engine::Ref<UIScrollView> scrollView;

    UIScrollView* target() const;
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
};

}  // namespace ui
