#pragma once
// Plays the tweens of a target (its object, or everything below it with includeChildren) of one
// tweenGroup when its trigger event arrives, or when Play is called. onFinished runs when all of
// them have finished; disableWhenFinished may then deactivate the target.
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "ui/UITweener.h"

namespace ui {

class UIPlayTween : public engine::Behaviour {
public:
    enum class Trigger { OnClick = 0, OnPress = 1, OnPressTrue = 2, OnPressFalse = 3, Manual = 4 };
    enum class EnableCondition { DoNothing = 0, EnableThenPlay = 1 };
    enum class DisableCondition { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };

    engine::Ref<engine::GameObject> tweenTarget;  // this object when unset
    int tweenGroup = 0;
    Trigger trigger = Trigger::OnClick;
    UITweener::Direction playDirection = UITweener::Direction::Forward;
    bool resetOnPlay = false;
    bool resetIfDisabled = false;
    EnableCondition ifDisabledOnPlay = EnableCondition::DoNothing;
    DisableCondition disableWhenFinished = DisableCondition::DoNotDisable;
    bool includeChildren = false;
    engine::CallbackList onFinished;

    // Plays in playDirection (forward = true) or against it (false).
    void Play(bool forward);
    void OnClick();
    void OnPress(bool pressed);

private:
    void OneFinished(int generation, bool forward);
    int running_ = 0;
    int generation_ = 0;  // hooks left from an earlier Play are ignored
};

}  // namespace ui
