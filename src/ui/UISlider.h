#pragma once
// A progress bar the finger sets: a press or drag on the slider (or on its background, when the
// background has its own touch collider) moves the value to the point under the finger.
#include "ui/UIProgressBar.h"

namespace ui {

class UISlider : public UIProgressBar {
public:
    void Start() override;
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

private:
    void FollowTouch();
};

}  // namespace ui
