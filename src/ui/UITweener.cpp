/*
 * Drives a share between 0 and 1 and passes its shaped form to the subclass's OnUpdate. Update
 * handles the start frame and picks the clock, Advance spends the delay, moves the share and
 * applies the style, and Sample shapes and delivers it. While started_ is false, the next Update
 * reloads the delay and the start frame. A Begin needs PrepareBegin first, then the subclass's
 * values, then FinishBegin, which may sample them at once.
 */
#include "ui/UITweener.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/Time.h"

using namespace engine;

namespace ui {

namespace {

UITweener* g_current = nullptr;

// Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375 that meet near 1, so the value
// falls back less each time. An input of 1 gives 7.5625 times 0.0454546 squared plus 0.984375,
// about 1.
float BounceLogic(float val) {
    if (val < 0.363636f) return 7.5685f * val * val;
    if (val < 0.727272f) {
        val -= 0.545454f;
        return 7.5625f * val * val + 0.75f;
    }
    if (val < 0.90909f) {
        val -= 0.818181f;
        return 7.5625f * val * val + 0.9375f;
    }
    val -= 0.9545454f;
    return 7.5625f * val * val + 0.984375f;
}

}  // namespace

UITweener* UITweener::current() {
    return g_current;
}

float UITweener::amountPerDelta() const {
    // Avoids dividing by zero; 1000 per second crosses the whole range in a millisecond.
    float a = duration > 0 ? 1.0f / duration : 1000.0f;
    return forward_ ? a : -a;
}

void UITweener::SetTweenFactor(float f) {
    factor_ = Mathf::Clamp01(f);
    Sample(factor_, false);
}

void UITweener::Play(bool forward) {
    forward_ = forward;
    if (!enabled()) {
        // Coming from disabled, the delay runs again; a running tween just takes the new direction
        // and keeps the delay it has left.
        started_ = false;
        SetEnabled(true);
    }
    Sample(factor_, false);
}

void UITweener::Toggle() {
    // At share 0 there is nothing to reverse, so it goes forward; a finished forward run, at 1,
    // goes back.
    Play(factor_ > 0 ? !forward_ : true);
}

void UITweener::ResetToBeginning() {
    started_ = false;
    factor_ = forward_ ? 0.0f : 1.0f;
    Sample(factor_, false);
}

void UITweener::Finish() {
    factor_ = forward_ ? 1.0f : 0.0f;
    Sample(factor_, true);
    SetEnabled(false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float val = Mathf::Clamp01(factor);
    constexpr float pi = Mathf::PI;
    switch (method) {
        case Method::Linear:
            break;
        case Method::EaseIn:
            val = 1.0f - std::sin(0.5f * pi * (1.0f - val));
            if (steeperCurves) val *= val;
            break;
        case Method::EaseOut:
            val = std::sin(0.5f * pi * val);
            if (steeperCurves) {
                val = 1.0f - val;
                val = 1.0f - val * val;
            }
            break;
        case Method::EaseInOut: {
            constexpr float twoPi = pi * 2.0f;
            if (steeperCurves) {
                // Maps to -1..1, eases both halves alike and maps back: 0.25 becomes -0.5, then
                // 0.75 with the sign set aside, and ends at 0.125.
                val = val * 2.0f - 1.0f;
                float sign = Mathf::Sign(val);
                val = 1.0f - Mathf::Abs(val);
                val = 1.0f - val * val;
                val = sign * val * 0.5f + 0.5f;
            } else {
                val = val - std::sin(val * twoPi) / twoPi;
            }
            break;
        }
        case Method::BounceIn:
            val = 1.0f - BounceLogic(1.0f - val);
            break;
        case Method::BounceOut:
            val = BounceLogic(val);
            break;
    }
    OnUpdate(animationCurve.empty() ? val : animationCurve.Evaluate(val), isFinished);
}

void UITweener::Start() {
    // A tween enabled in a scene runs from its start.
    Update();
}

void UITweener::Update() {
    int64_t frame = Time::frameCount();
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
        startFrame_ = frame;
    }
    // Time counts from the frame after the one it starts in.
    if (frame == startFrame_) {
        // Start calls Update too, so repeated calls in this frame must not add time.
        Sample(factor_, false);
        return;
    }
    Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void UITweener::Advance(float dt) {
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of dt beyond the delay still counts: with 0.1 left, a dt of 0.25 moves the
        // share by 0.15 seconds.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    factor_ += amountPerDelta() * dt;
    // The overshoot carries over: 1.25 goes on at 0.25 and, in reverse, -0.25 at 0.75.
    if (style == Style::Loop) {
        if (factor_ > 1)
            factor_ -= std::floor(factor_);
        else if (factor_ < 0)
            factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1) {
            // 1.25 folds back to 0.75 and the direction turns round.
            factor_ = 1 - (factor_ - std::floor(factor_));
            forward_ = false;
        } else if (factor_ < 0) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            forward_ = true;
        }
    }
    bool done =
        style == Style::Once && (duration <= 0 || (factor_ >= 1 && forward_) || (factor_ <= 0 && !forward_));
    if (!done) {
        Sample(factor_, false);
        return;
    }
    factor_ = Mathf::Clamp01(factor_);
    Sample(factor_, true);
    // Disabled before onFinished runs, so a callback that plays the tween again leaves it enabled.
    SetEnabled(false);
    // Keeps a finish inside this tween's own onFinished from running the callbacks again.
    if (g_current == this) return;
    UITweener* prev = g_current;
    g_current = this;
    onFinished.Execute();
    g_current = prev;
}

std::vector<UITweener*> UITweener::GetTweensInChildren(GameObject* go, bool includeInactive) {
    if (!go) return {};
    return go->GetComponentsInChildren<UITweener>(includeInactive);
}

void UITweener::PrepareBegin(float d, float dl) {
    started_ = false;
    duration = d;
    delay = dl;
    factor_ = 0;
    forward_ = true;
    // Begin may reuse an existing tween, so style, curve and callbacks of its last run are reset;
    // method, steeperCurves and ignoreTimeScale stay.
    style = Style::Once;
    animationCurve = AnimationCurve::Linear01();
    onFinished.Clear();
    SetEnabled(true);
}

void UITweener::FinishBegin() {
    if (duration > 0) return;
    factor_ = 1;
    Sample(1, true);
    SetEnabled(false);
}

}  // namespace ui

using ui::UITweener;
TAVIK_REGISTER(UITweener, Behaviour) {
    c.Field("method", &UITweener::method);
    c.Field("style", &UITweener::style);
    c.Field("animationCurve", &UITweener::animationCurve);
    c.Field("ignoreTimeScale", &UITweener::ignoreTimeScale);
    c.Field("delay", &UITweener::delay);
    c.Field("duration", &UITweener::duration);
    c.Field("steeperCurves", &UITweener::steeperCurves);
    c.Field("tweenGroup", &UITweener::tweenGroup);
    c.Field("onFinished", &UITweener::onFinished);
    c.Property("tweenFactor", &UITweener::tweenFactor, &UITweener::SetTweenFactor);
    c.Method("PlayForward", &UITweener::PlayForward);
    c.Method("PlayReverse", &UITweener::PlayReverse);
    c.Method("Play", &UITweener::Play);
    c.Method("Toggle", &UITweener::Toggle);
    c.Method("ResetToBeginning", &UITweener::ResetToBeginning);
    c.Method("Finish", &UITweener::Finish);
    c.Method("SetStartToCurrentValue", &UITweener::SetStartToCurrentValue);
    c.Method("SetEndToCurrentValue", &UITweener::SetEndToCurrentValue);
}
