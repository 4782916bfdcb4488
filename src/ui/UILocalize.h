#pragma once
// Shows the localized text of `key` on the label (or, without one, as the default text of the
// text input) of its object, when enabled and whenever the language changes.
#include <string>

#include "engine/Component.h"

namespace ui {

class UILocalize : public engine::Behaviour {
public:
    std::string key;

    // Sets the key and shows its text.
    void SetKey(std::string k);
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnLocalize();
};

}  // namespace ui
