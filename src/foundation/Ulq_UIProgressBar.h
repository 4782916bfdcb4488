#pragma once
// A progress bar with two fills over one background: the first fill shows a fixed value, the
// second one can be animated up to a target, wrapping past the full bar once per level-up (a
// notice object is shown at each wrap). The animation runs on real time.
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

namespace game {

class Ulq_UIProgressBar : public engine::Behaviour {
public:
    enum class FillDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // The bar whose change callbacks are running, else null.
    static Ulq_UIProgressBar* current;

    engine::Ref<engine::Transform> thumb;
    engine::Ref<ui::UIWidget> mBG, mFG1, mFG2;
    float mValue1 = 1, mValue2 = 1;
    FillDirection mFill = FillDirection::LeftToRight;
    engine::Ref<engine::GameObject> mNotifyWhenMax;
    bool mIsDirty = false;
    int numberOfSteps = 0;
    engine::CallbackList onChange, onFinish;
    bool isWaitToPlay = false;
    int soDu = 0;  // full-bar wraps still to animate
    float mTargetValue2 = 0;
    float timeCounter = 0;

    float value1() const { return Stepped(mValue1); }
    void SetValue1(float v);
    float value2() const { return Stepped(mValue2); }
    void SetValue2(float v);
    float targetValue2() const { return mTargetValue2; }
    void SetTargetValue2(float v);
    void PlayAnim();

    ui::UIWidget* foreground1Widget() const { return mFG1.get(); }
    void SetForeground1Widget(ui::UIWidget* w);
    ui::UIWidget* foreground2Widget() const { return mFG2.get(); }
    void SetForeground2Widget(ui::UIWidget* w);
    ui::UIWidget* backgroundWidget() const { return mBG.get(); }
    void SetBackgroundWidget(ui::UIWidget* w);
    FillDirection fillDirection() const { return mFill; }
    void SetFillDirection(FillDirection d);
    bool isHorizontal() const { return mFill == FillDirection::LeftToRight || mFill == FillDirection::RightToLeft; }
    bool isInverted() const { return mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom; }
    float alpha() const;
    void SetAlpha(float a);

    // The value under a screen point (through the toolkit's screen mapping of the bar's root).
    float ScreenToValue(engine::Vector2 screenPos) const;

    virtual void Upgrade() {}
    virtual void OnStart() {}
    virtual float LocalToValue(engine::Vector2 localPos) const;
    virtual void ForceUpdate();
    virtual void OnPan(engine::Vector2 delta);
    void SetThumbPosition(engine::Vector3 worldPos);

    void Start() override;
    void Update() override;

private:
    float Stepped(float raw) const;
    void RunChange();
    bool DrawHorizontalFill(ui::UIWidget* w, float value);  // true when drawn by region
};

// A label that rolls random numbers for `duration` seconds of real time, then shows its number.
class Ulq_GUI_Anim_Number : public engine::Behaviour {
public:
    int target_number = 0;
    float duration = 1;
    engine::Ref<ui::UILabel> m_label;
    bool mStarted = true;
    float mStartTime = 0;
    bool finished = true;

    // Takes the label's number as the target, clears the label and rolls from the next frame.
    void Play();
    void Awake() override;
    void Update() override;
};

}  // namespace game
