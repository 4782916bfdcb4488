/*
 * Reads typed counts, reports a missing player and finds the look pads for the developer tools;
 * nothing is kept between calls.
 */
#include "devtools/DevToolsHelpers.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionNames.h"

namespace game::devtools {

using namespace engine;

std::optional<int> Count(std::string_view word) {
    const bool plus = !word.empty() && word.front() == '+';
    // from_chars takes a minus but no plus, so the plus is removed by hand. "+-5" is refused, as
    // it would otherwise be read as -5.
    if (plus) word.remove_prefix(1);
    if (word.empty() || (plus && word.front() == '-')) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "12x" stops at the x and gives none.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value < 0 ? 0 : value;
}

void LogNoPlayer(std::string_view what) {
    UlqDebug::LogWarning("developer tools: no player in this scene for '" + std::string(what) + "'");
}

std::vector<Behaviour*> LookPads() {
    std::vector<Behaviour*> pads;
    if (!World::HasCurrent()) return pads;
    if (GameObject* named = GameObject::Find(names::kTurnAndLookTouchpad)) {
        if (auto* pad = dynamic_cast<Behaviour*>(named->GetComponent(names::kClassTavikTouchpad)))
            pads.push_back(pad);
        // The named object decides alone: without the component on it the list stays empty.
        return pads;
    }
    for (Behaviour* b : FindObjectsOfType<Behaviour>(true)) {
        const ClassInfo* info = b->classInfo();
        if (info && info->name == names::kClassTavikTouchpad) pads.push_back(b);
    }
    return pads;
}

}  // namespace game::devtools
