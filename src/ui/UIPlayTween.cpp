/*
 * Play collects the target's tweens, starts those of the matching group and gives each one a hook
 * that reports back to OneFinished. The two methods share running_, the number of started tweens
 * still to finish, and generation_, which ties a hook to the Play call that added it. OnClick and
 * OnPress only decide whether Play is called and in which direction.
 */
#include "ui/UIPlayTween.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"

using namespace engine;

namespace ui {

void UIPlayTween::Play(bool forward) {
    GameObject* target = tweenTarget ? tweenTarget.get() : gameObject();
    if (!target) return;
    if (!target->activeInHierarchy()) {
        if (ifDisabledOnPlay != EnableCondition::EnableThenPlay) return;
        target->SetActive(true);
        // SetActive(true) cannot show an object whose parent is inactive, so Play gives up here.
        if (!target->activeInHierarchy()) return;
    }
    std::vector<UITweener*> tweens =
        includeChildren ? UITweener::GetTweensInChildren(target, true) : target->GetComponents<UITweener>();
    // With playDirection Reverse, Play(true) runs the tweens backward and Play(false) forward.
    // Toggle ignores this value.
    bool dirForward = playDirection == UITweener::Direction::Reverse ? !forward : forward;
    running_ = 0;
    int gen = ++generation_;
    Ref<UIPlayTween> self(this);
    for (UITweener* tw : tweens) {
        if (tw->tweenGroup != tweenGroup) continue;
        if (playDirection == UITweener::Direction::Toggle) {
            tw->Toggle();
        } else {
            if (resetOnPlay || (resetIfDisabled && !tw->enabled())) {
                // The direction is set before the reset, so that ResetToBeginning acts on the new
                // direction and not the previous one.
                tw->Play(dirForward);
                tw->ResetToBeginning();
            }
            tw->Play(dirForward);
        }
        ++running_;
        // Read after the tween has started, because Toggle settles the direction only then.
        bool f = tw->direction() == UITweener::Direction::Forward;
        tw->onFinished.Add(
            [self, gen, f] {
                if (self) self->OneFinished(gen, f);
            },
            true);
    }
}

void UIPlayTween::OneFinished(int generation, bool forward) {
    // With three tweens running_ goes 3, 2, 1, 0 and only the last call gets past this line, so
    // `forward` is the direction of the tween that finished last.
    if (generation != generation_ || running_ <= 0 || --running_ > 0) return;
    GameObject* target = tweenTarget ? tweenTarget.get() : gameObject();
    if (target && ((forward && disableWhenFinished == DisableCondition::DisableAfterForward) ||
                   (!forward && disableWhenFinished == DisableCondition::DisableAfterReverse)))
        target->SetActive(false);
    onFinished.Execute();
}

void UIPlayTween::OnClick() {
    if (isActiveAndEnabled() && trigger == Trigger::OnClick) Play(true);
}

void UIPlayTween::OnPress(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (trigger == Trigger::OnPress)
        Play(pressed);
    else if (trigger == Trigger::OnPressTrue && pressed)
        Play(true);
    else if (trigger == Trigger::OnPressFalse && !pressed)
        Play(true);
}

}  // namespace ui

using ui::UIPlayTween;
TAVIK_REGISTER(UIPlayTween, Behaviour) {
    c.Field("tweenTarget", &UIPlayTween::tweenTarget);
    c.Field("tweenGroup", &UIPlayTween::tweenGroup);
    c.Field("trigger", &UIPlayTween::trigger);
    c.Field("playDirection", &UIPlayTween::playDirection);
    c.Field("resetOnPlay", &UIPlayTween::resetOnPlay);
    c.Field("resetIfDisabled", &UIPlayTween::resetIfDisabled);
    c.Field("ifDisabledOnPlay", &UIPlayTween::ifDisabledOnPlay);
    c.Field("disableWhenFinished", &UIPlayTween::disableWhenFinished);
    c.Field("includeChildren", &UIPlayTween::includeChildren);
    c.Field("onFinished", &UIPlayTween::onFinished);
    c.Method("Play", &UIPlayTween::Play);
    c.Method("OnClick", &UIPlayTween::OnClick);
    c.Method("OnPress", &UIPlayTween::OnPress);
}
