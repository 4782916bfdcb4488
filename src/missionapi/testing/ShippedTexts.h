#pragma once
// The shipped English texts for a test that reads what the player reads.
#include <string>

#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/Localization.h"

namespace game::testing {

// The shipped English texts of the four kinds, joined, as the language in use.
inline void LoadEnglish(engine::World& world) {
    std::string texts;
    for (const char* kind : {"GUI", "Other", "Weapon", "MessageInGame"})
        texts += world.resources()
                     .ReadAssetFile(std::string("Resources/Config/Localization/English/en-") + kind + ".txt")
                     .value_or("") +
                 "\n";
    ui::Localization::Load("English", texts);
    ui::Localization::SetLanguage("English");
}

}  // namespace game::testing
