#pragma once
// Base of the tweens: a value moves from `from` to `to` over `duration` seconds after a start
// `delay`, shaped by `method` and then `animationCurve`. The tween runs while the component is
// enabled: Once stops at the end (the component turns itself off, then onFinished runs with
// UITweener::current() set), Loop starts over, PingPong goes back and forth. With ignoreTimeScale
// (the default) it runs on real time, so popups animate while the game is paused.
//
// PlayForward / PlayReverse run it towards the end / the start from where it is; Toggle turns it
// round; ResetToBeginning puts it back to the start of its direction (and re-arms the delay);
// Sample(f) shows the value at share f (Sample(1, true) sets it to the end). tweenFactor is the
// share reached. Time (and the delay) counts from the frame after the one the tween starts in.
//
// TweenX::Begin(go, duration, to) tweens from the current value, adding the tween to `go` when it
// has none (a duration of 0 or less jumps there at once).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/GameObject.h"
#include "ui/AnimationCurve.h"

namespace ui {

class UITweener : public engine::Behaviour {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

    Method method = Method::Linear;
    Style style = Style::Once;
    AnimationCurve animationCurve = AnimationCurve::Linear01();
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int tweenGroup = 0;
    engine::CallbackList onFinished;

    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float f);
    // Share of the way per second, signed by the direction.
    float amountPerDelta() const;
    Direction direction() const { return forward_ ? Direction::Forward : Direction::Reverse; }
    bool isPlaying() const { return isActiveAndEnabled(); }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle();
    void ResetToBeginning();
    // Shows the value at share `factor` (0..1); isFinished as at the end of a run.
    void Sample(float factor, bool isFinished);
    // Jumps to the end of the current direction and stops (onFinished does not run).
    void Finish();
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The tween whose onFinished is running (null otherwise).
    static UITweener* current();
    // Every tween at or below `go` (inactive objects and disabled tweens included by default).
    static std::vector<UITweener*> GetTweensInChildren(engine::GameObject* go, bool includeInactive = true);
    // The tween of class T on `go` (added when missing), set to run from its start over `duration`.
    template <class T>
    static T* Begin(engine::GameObject* go, float duration, float delay = 0) {
        if (!go) return nullptr;
        T* t = nullptr;
        for (T* c : go->GetComponents<T>())
            if (!t || (t->tweenGroup != 0 && c->tweenGroup == 0)) t = c;
        if (!t) t = go->AddComponent<T>();
        static_cast<UITweener*>(t)->PrepareBegin(duration, delay);
        return t;
    }

    void Start() override;
    void Update() override;

protected:
    // Sets the tweened value for `factor` (already shaped by the method and the curve).
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // After a Begin's values are set: a zero duration jumps to the end.
    void FinishBegin();

private:
    void PrepareBegin(float duration, float delay);
    void Advance(float dt);

    float factor_ = 0;
    bool forward_ = true;
    bool started_ = false;
    float delayLeft_ = 0;
    int64_t startFrame_ = -1;
};

}  // namespace ui
