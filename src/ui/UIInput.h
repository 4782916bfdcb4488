#pragma once
// A text field. A press selects it (UICamera's selection; a press elsewhere deselects it). While
// selected it takes typed text through Insert and, each frame, what was typed through Input
// (Input::inputString), then the Backspace and Return keys of Input; Submit (or Return) runs
// onSubmit. Setting the value applies the validation and characterLimit, shows it on `label`
// (defaultText while empty, '*' per character for passwords) and runs onChange when it changed.
// UIInput::current() is set while the callbacks run.
#include <string>

#include "engine/Events.h"
#include "engine/Object.h"
#include "ui/UIWidget.h"

namespace ui {

class UILabel;

class UIInput : public UIWidgetContainer {
public:
    enum class Validation { None = 0, Integer = 1, Float = 2, Alphanumeric = 3, Username = 4, Name = 5 };
    enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };

    engine::Ref<UILabel> label;
    std::string defaultText;
    int characterLimit = 0;  // 0: no limit
    Validation validation = Validation::None;
    InputType inputType = InputType::Standard;
    engine::CallbackList onSubmit;
    engine::CallbackList onChange;

    const std::string& value() const { return value_; }
    std::string valueText() const { return value_; }
    void SetValue(std::string v);
    bool isSelected() const { return selected_; }
    void SetSelected(bool on);
    // Types text at the end of the value (only while selected); false when it was not taken.
    bool Insert(const std::string& text);
    void Submit();
    void RemoveFocus() { SetSelected(false); }

    static UIInput* current();

    void Start() override;
    void Update() override;
    void OnSelect(bool selected);

private:
    std::string Validate(const std::string& text) const;
    void UpdateLabel();

    std::string value_;
    bool selected_ = false;
};

}  // namespace ui
