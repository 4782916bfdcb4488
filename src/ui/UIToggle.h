#pragma once
// A checkbox or radio button. A click flips `value`; toggles sharing a non-zero `group` are
// exclusive (turning one on turns the others off, and a click on the one that is on does nothing
// unless optionCanBeNone). Before the toggle starts, setting the value sets `startsActive`, which
// becomes the value at Start. onChange runs on every change, with UIToggle::current() set.
#include "engine/Events.h"
#include "engine/Object.h"
#include "ui/UIWidget.h"

namespace ui {

class UIToggle : public UIWidgetContainer {
public:
    int group = 0;
    engine::Ref<UIWidget> activeSprite;  // alpha 1 while on, 0 while off
    bool startsActive = false;
    bool optionCanBeNone = false;
    engine::CallbackList onChange;

    bool value() const { return started_ ? value_ : startsActive; }
    void SetValue(bool on);
    // Sets the state; `notify` runs onChange when it changes.
    void Set(bool on, bool notify = true);
    bool isChecked() const { return value(); }

    static UIToggle* current();
    // The toggle of the group that is on (null when none).
    static UIToggle* GetActiveToggle(int group);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnClick();

private:
    bool value_ = false;
    bool started_ = false;
};

}  // namespace ui
