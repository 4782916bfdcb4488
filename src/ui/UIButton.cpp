/*
 * Runs a button's state machine and shows the state on the target's widget and sprite. OnPress,
 * OnEnable, OnDisable and SetIsEnabled all go through SetState, which calls Apply only on a real
 * change. Apply first saves the rest look when leaving Normal, then sets the new sprite and
 * colour. OnClick runs the callbacks and publishes the button through current() meanwhile.
 */
#include "ui/UIButton.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"

using namespace engine;

namespace ui {

namespace {
UIButton* g_current = nullptr;
}

UIButton* UIButton::current() {
    return g_current;
}

GameObject* UIButton::target() const {
    return tweenTarget ? tweenTarget.get() : gameObject();
}

// The component's own flag must be on even when a collider exists; the collider's flag is then
// checked as well.
bool UIButton::isEnabled() const {
    if (!enabled()) return false;
    if (auto* c = GetComponent<UITouchCollider>()) return c->enabled();
    return true;
}

void UIButton::SetIsEnabled(bool on) {
    if (auto* c = GetComponent<UITouchCollider>())
        c->SetEnabled(on);
    else
        SetEnabled(on);
    // With a collider the button's own flag is left alone, so the new look has to be set here and
    // not by OnEnable or OnDisable.
    SetState(on ? ButtonState::Normal : ButtonState::Disabled);
}

void UIButton::SetState(ButtonState s, bool) {
    if (s == state_) return;
    ButtonState from = state_;
    state_ = s;
    Apply(from);
}

void UIButton::SetSprite(std::string sprite) {
    normalSprite = std::move(sprite);
    if (state_ != ButtonState::Normal) return;
    if (GameObject* t = target())
        if (auto* sp = t->GetComponent<UISprite>(); sp && !normalSprite.empty()) sp->SetSpriteName(normalSprite);
}

void UIButton::Apply(ButtonState from) {
    GameObject* t = target();
    if (!t) return;
    auto* w = t->GetComponent<UIWidget>();
    auto* sp = t->GetComponent<UISprite>();
    // Only a change away from Normal may save the look. Going from Pressed to Disabled would
    // otherwise store the pressed sprite as the normal one. A colour given to SetDefaultColor is
    // never overwritten here.
    if (from == ButtonState::Normal) {
        // Leaving the rest state: remember how it looks now (the game may have changed it).
        if (w && !haveDefault_) defaultColor_ = w->color;
        if (sp && !sp->spriteName().empty()) normalSprite = sp->spriteName();
    }
    const std::string* sprite = &normalSprite;
    Color c = defaultColor_;
    switch (state_) {
        case ButtonState::Normal: break;
        case ButtonState::Hover:
            if (!hoverSprite.empty()) sprite = &hoverSprite;
            c = hover;
            break;
        case ButtonState::Pressed:
            if (!pressedSprite.empty()) sprite = &pressedSprite;
            c = pressed;
            break;
        case ButtonState::Disabled:
            if (!disabledSprite.empty()) sprite = &disabledSprite;
            c = disabledColor;
            break;
    }
    if (w) {
        // The widget keeps its alpha, so a fade survives state changes: a widget at alpha 0.3
        // turns to disabledColor's grey but stays at 0.3.
        float a = w->color.a;
        w->color = c;
        w->color.a = a;
    }
    if (sp && !sprite->empty()) sp->SetSpriteName(*sprite);
}

void UIButton::OnEnable() {
    SetState(isEnabled() ? ButtonState::Normal : ButtonState::Disabled);
}

void UIButton::OnDisable() {
    // Back to how it looks at rest, so a later enable starts clean.
    if (state_ != ButtonState::Disabled) SetState(ButtonState::Normal);
}

void UIButton::OnPress(bool down) {
    // A button disabled while held ignores the release too, so it stays in the Disabled look and
    // does not fall back to Normal.
    if (!isActiveAndEnabled() || !isEnabled()) return;
    SetState(down ? ButtonState::Pressed : ButtonState::Normal);
}

void UIButton::OnClick() {
    // A click arriving while any button's callbacks run is dropped, so onClick calls never nest
    // and current() stays unambiguous.
    if (g_current || !isActiveAndEnabled() || !isEnabled()) return;
    g_current = this;
    onClick.Execute();
    g_current = nullptr;
}

}  // namespace ui

using ui::UIButton;
TAVIK_REGISTER(UIButton, ui::UIWidgetContainer) {
    c.Field("onClick", &UIButton::onClick);
    c.Field("tweenTarget", &UIButton::tweenTarget);
    c.Field("normalSprite", &UIButton::normalSprite);
    c.Field("hoverSprite", &UIButton::hoverSprite);
    c.Field("pressedSprite", &UIButton::pressedSprite);
    c.Field("disabledSprite", &UIButton::disabledSprite);
    c.Field("hover", &UIButton::hover);
    c.Field("pressed", &UIButton::pressed);
    c.Field("disabledColor", &UIButton::disabledColor);
    c.Field("duration", &UIButton::duration);
    c.Method("OnPress", &UIButton::OnPress);
    c.Method("OnClick", &UIButton::OnClick);
    c.Method("SetSprite", &UIButton::SetSprite);
}
