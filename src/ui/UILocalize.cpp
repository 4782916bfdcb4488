/*
 * Looks up the text for a key and puts it on the UILabel or UIInput beside it. Being in UISystem's
 * localizers lasts from OnEnable to OnDisable; OnEnable also refreshes the text, which covers a
 * language change made while the component was disabled.
 */
#include "ui/UILocalize.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "ui/Localization.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UISystem.h"

using namespace engine;

namespace ui {

void UILocalize::SetKey(std::string k) {
    key = std::move(k);
    OnLocalize();
}

void UILocalize::OnEnable() {
    UISystem::Get().localizers.Add(this);
    OnLocalize();
}

void UILocalize::OnDisable() {
    UISystem::Get().localizers.Remove(this);
}

void UILocalize::Start() {
    OnLocalize();
}

void UILocalize::OnLocalize() {
    if (key.empty()) return;
    std::string text = Localization::Get(key);
    if (auto* label = GetComponent<UILabel>()) {
        label->SetText(text);
    } else if (auto* input = GetComponent<UIInput>()) {
        input->defaultText = text;
        // Setting an empty value on an empty field changes nothing and so runs no onChange; it
        // only makes the field show the new default text.
        if (input->value().empty()) input->SetValue("");
    }
}

}  // namespace ui

using ui::UILocalize;
TAVIK_REGISTER(UILocalize, Behaviour) {
    c.Field("key", &UILocalize::key);
    c.Method("OnLocalize", &UILocalize::OnLocalize);
}
