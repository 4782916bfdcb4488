#pragma once
// A button: a click (OnClick from UICamera) runs onClick while the button is enabled. Its state
// (normal, pressed, disabled) shows on the target object (tweenTarget, by default its own object):
// the sprite there takes pressedSprite / hoverSprite / disabledSprite (when set) and the widget the
// state's colour; back at rest they return to how they looked when the button left its rest state
// (normalSprite and defaultColor() are updated then, so changes the game made at rest are kept).
//
// isEnabled is the touch collider's enabled flag (the component's own flag when the object has no
// collider): a disabled button takes no touches, so they reach what lies beneath. In scene and
// template files a button starts disabled by turning its UITouchCollider off ("enabled": false).
#include <string>

#include "engine/Events.h"
#include "engine/Object.h"
#include "ui/UIWidget.h"

namespace ui {

enum class ButtonState { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

class UIButton : public UIWidgetContainer {
public:
    engine::CallbackList onClick;
    engine::Ref<engine::GameObject> tweenTarget;
    std::string normalSprite;
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    engine::Color hover{225.0f / 255, 200.0f / 255, 150.0f / 255, 1};
    engine::Color pressed{183.0f / 255, 163.0f / 255, 123.0f / 255, 1};
    engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float duration = 0.2f;  // kept for the game; colours change at once

    bool isEnabled() const;
    void SetIsEnabled(bool on);
    ButtonState state() const { return state_; }
    void SetState(ButtonState s, bool immediate = true);
    // Sets the normal sprite and shows it when the button is in its normal state.
    void SetSprite(std::string sprite);
    // The colour of the normal state: the target widget's colour when it last left the normal
    // state, unless set.
    engine::Color defaultColor() const { return defaultColor_; }
    void SetDefaultColor(const engine::Color& c) {
        defaultColor_ = c;
        haveDefault_ = true;
    }

    // The button whose onClick is running (null otherwise).
    static UIButton* current();

    void OnEnable() override;
    void OnDisable() override;
    void OnPress(bool down);
    void OnClick();

private:
    engine::GameObject* target() const;
    void Apply(ButtonState from);

    ButtonState state_ = ButtonState::Normal;
    engine::Color defaultColor_ = engine::Color::white;
    bool haveDefault_ = false;
};

}  // namespace ui
