/*
 * Every change of the text, whether typed, erased or set from outside, goes through SetValue,
 * which filters it with Validate, stores it, refreshes the label and only then runs onChange, so
 * callbacks see the new state. Selection is held both by UICamera and in selected_; Insert and
 * Update look only at selected_. g_current names the field whose callbacks are running and is
 * changed only through CurrentScope.
 */
#include "ui/UIInput.h"

#include <cctype>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serialize.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

using namespace engine;

namespace ui {

namespace {
UIInput* g_current = nullptr;

// Restores the previous field rather than null, so when a callback changes a second field, the
// first one is current again once the second is done.
struct CurrentScope {
    UIInput* prev;
    explicit CurrentScope(UIInput* in) : prev(g_current) { g_current = in; }
    ~CurrentScope() { g_current = prev; }
};
}  // namespace

UIInput* UIInput::current() {
    return g_current;
}

// Each character is judged against what was kept so far: Float turns "-1.2.5a" into "-1.25",
// dropping the second point and the letter. The limit is applied last, so dropped characters do
// not count towards it.
std::string UIInput::Validate(const std::string& text) const {
    std::string out;
    for (char ch : text) {
        // The cctype functions are undefined for negative values, which a plain char may hold.
        unsigned char u = static_cast<unsigned char>(ch);
        bool ok = true;
        switch (validation) {
            case Validation::None:
                break;
            case Validation::Integer:
                ok = std::isdigit(u) || (ch == '-' && out.empty());
                break;
            case Validation::Float:
                ok = std::isdigit(u) || (ch == '-' && out.empty()) ||
                     (ch == '.' && out.find('.') == std::string::npos);
                break;
            case Validation::Alphanumeric:
                ok = std::isalnum(u);
                break;
            case Validation::Username:
                ok = std::isalnum(u) || ch == '_';
                break;
            case Validation::Name:
                ok = std::isalpha(u) || ch == ' ' || ch == '\'';
                break;
        }
        if (!ok) continue;
        if (validation == Validation::Username) ch = static_cast<char>(std::tolower(u));
        out.push_back(ch);
    }
    if (characterLimit > 0 && static_cast<int>(out.size()) > characterLimit) out.resize(characterLimit);
    return out;
}

void UIInput::UpdateLabel() {
    if (!label) return;
    if (value_.empty() && !selected_) {
        label->SetText(defaultText);
    } else if (inputType == InputType::Password) {
        label->SetText(std::string(value_.size(), '*'));
    } else {
        label->SetText(value_);
    }
}

void UIInput::SetValue(std::string v) {
    v = Validate(v);
    if (v == value_) {
        UpdateLabel();
        return;
    }
    value_ = std::move(v);
    UpdateLabel();
    if (isActiveAndEnabled()) {
        CurrentScope scope(this);
        onChange.Execute();
    }
}

// Clears UICamera's selection only when this object holds it, so deselecting one field leaves
// another's selection alone.
void UIInput::SetSelected(bool on) {
    if (on) {
        UICamera::SetSelectedObject(gameObject());
        selected_ = true;  // also without a toolkit camera
    } else if (UICamera::selectedObject() == gameObject()) {
        UICamera::SetSelectedObject(nullptr);
    }
    selected_ = on;
    UpdateLabel();
}

bool UIInput::Insert(const std::string& text) {
    if (!selected_ || !isActiveAndEnabled()) return false;
    std::string before = value_;
    SetValue(value_ + text);
    // Validation or the limit may drop everything: with characterLimit 4 and value "1234", adding
    // "5" is cut back to "1234" and gives false.
    return value_ != before;
}

void UIInput::Submit() {
    if (!isActiveAndEnabled()) return;
    CurrentScope scope(this);
    onSubmit.Execute();
}

void UIInput::Start() {
    UpdateLabel();
}

void UIInput::Update() {
    if (!selected_) return;
    // Typed text goes in before the keys are read, so a Return in the same frame submits a value
    // that includes it.
    if (const std::string& typed = Input::inputString(); !typed.empty()) Insert(typed);
    if (Input::GetKeyDown(KeyCode::Backspace) && !value_.empty()) {
        std::string v = value_;
        v.pop_back();
        SetValue(v);
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) Submit();
}

void UIInput::OnSelect(bool on) {
    if (!isActiveAndEnabled()) return;
    selected_ = on;
    UpdateLabel();
}

}  // namespace ui

using ui::UIInput;
TAVIK_REGISTER(UIInput, ui::UIWidgetContainer) {
    c.Field("label", &UIInput::label);
    c.Field("defaultText", &UIInput::defaultText);
    c.Field("characterLimit", &UIInput::characterLimit);
    c.Field("validation", &UIInput::validation);
    c.Field("inputType", &UIInput::inputType);
    c.Field("onSubmit", &UIInput::onSubmit);
    c.Field("onChange", &UIInput::onChange);
    c.Property("value", &UIInput::valueText, &UIInput::SetValue);
    c.Method("OnSelect", &UIInput::OnSelect);
    c.Method("Submit", &UIInput::Submit);
}
