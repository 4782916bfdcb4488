#pragma once
// A bar showing a value 0..1 on its foreground widget: a filled sprite gets fillAmount = value
// (and the bar's direction); any other widget gets drawRegion = the value's share of it. A thumb,
// when set, is placed at the value along the foreground (or background). With numberOfSteps >= 2
// the value snaps to that many evenly spaced values (halves round to even).
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIWidget.h"

namespace engine {
class Transform;
}

namespace ui {

enum class ProgressFillDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class UIProgressBar : public UIWidgetContainer {
public:
    engine::Ref<UIWidget> foregroundWidget;
    engine::Ref<UIWidget> backgroundWidget;
    engine::Ref<engine::Transform> thumb;
    ProgressFillDirection fillDirection = ProgressFillDirection::LeftToRight;
    int numberOfSteps = 0;
    engine::CallbackList onChange;

    // The stepped value.
    float value() const;
    float rawValue() const { return value_; }
    // Clamps to 0..1; when the stepped value changes, redraws and runs onChange.
    void SetValue(float v);
    bool isHorizontal() const;
    bool isInverted() const;
    // Alpha of the foreground (else background, else 1); setting it sets both.
    float alpha() const;
    void SetAlpha(float a);

    // Redraws the foreground and the thumb from the value.
    virtual void ForceUpdate();
    // The value at a point of the foreground's (else background's) local space, unclamped.
    float LocalToValue(const engine::Vector2& local) const;
    // The value at a screen point (through the bar's root).
    float ScreenToValue(const engine::Vector2& screen) const;

    // The bar whose onChange is running (null otherwise).
    static UIProgressBar* current();

    void Start() override;

protected:
    float value_ = 1;
};

}  // namespace ui
