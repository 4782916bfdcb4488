/*
 * Keeps an on/off state per component and leaves one member of a group on by searching the toggles
 * that OnEnable adds to the UISystem. Clicks and calls by name go through SetValue, which applies
 * the group rule, then Set, which changes state, siblings and sprite. Until Start has run, both
 * just store startsActive.
 */
#include "ui/UIToggle.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "ui/UISystem.h"

using namespace engine;

namespace ui {

namespace {
UIToggle* g_current = nullptr;
}

UIToggle* UIToggle::current() {
    return g_current;
}

UIToggle* UIToggle::GetActiveToggle(int group) {
    UISystem* s = UISystem::Find();
    if (!s) return nullptr;
    for (UIToggle* t : s->toggles.Items())
        if (t->group == group && t->value()) return t;
    return nullptr;
}

void UIToggle::SetValue(bool on) {
    if (!started_) {
        startsActive = on;
        return;
    }
    if (group == 0 || on || optionCanBeNone) Set(on);
}

void UIToggle::Set(bool on, bool notify) {
    if (!started_) {
        startsActive = on;
        return;
    }
    if (value_ == on) return;
    value_ = on;
    // Siblings switch off first, so their onChange runs before this one's; as they are passed
    // false, their own Set skips this loop.
    if (on && group != 0)
        for (UIToggle* t : UISystem::Get().toggles.Items())
            if (t != this && t->group == group && t->value_) t->Set(false, notify);
    if (activeSprite) activeSprite->SetAlpha(on ? 1.0f : 0.0f);
    if (notify && isActiveAndEnabled()) {
        // Put back afterwards, so a callback that switches another toggle still finds its own in
        // current().
        UIToggle* prev = g_current;
        g_current = this;
        onChange.Execute();
        g_current = prev;
    }
}

void UIToggle::OnEnable() {
    UISystem::Get().toggles.Add(this);
}
void UIToggle::OnDisable() {
    UISystem::Get().toggles.Remove(this);
}

void UIToggle::Start() {
    if (started_) return;
    started_ = true;
    // The opposite value gets Set past its equality check, so the sprite's alpha is written
    // whatever it was before.
    value_ = !startsActive;
    Set(startsActive, false);
}

void UIToggle::OnClick() {
    if (!isActiveAndEnabled()) return;
    if (!started_) Start();
    SetValue(!value_);
}

}  // namespace ui

using ui::UIToggle;
TAVIK_REGISTER(UIToggle, ui::UIWidgetContainer) {
    c.Field("group", &UIToggle::group);
    c.Field("activeSprite", &UIToggle::activeSprite);
    c.Field("startsActive", &UIToggle::startsActive);
    c.Field("optionCanBeNone", &UIToggle::optionCanBeNone);
    c.Field("onChange", &UIToggle::onChange);
    c.Method("OnClick", &UIToggle::OnClick);
    c.Method("Set", &UIToggle::SetValue);
}
