#pragma once
// The tutorial definitions: the built-in text "Config/Tutorial" (never the downloaded bundle), one
// JSON object whose members are tutorial names and whose values are the steps in order.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace game {

// One step of a tutorial.
struct TutorialCfgItem {
    std::string text;                   // localization key of the message
    std::string path;                   // the target below the widget root ("A/B/C")
    std::string size;                   // "W H": the touchable hole round the target
    std::optional<std::string> anchor;  // "left", "right", "ui2dcenter"; absent: `pos` decides
    std::optional<std::string> pos;     // "X Y Z": the guide's local position
    bool NhanVatVisible = false;        // the guide character shows
    std::string posArrow;               // "left", "right", "bot"; else above the target
    std::string audioName;              // voice clip under "FX/Voice/"
    float delay = 0;                    // seconds of game time before the second picture
    std::string secondSprite;           // empty hides the second picture
    bool isShowHorizontal = false;      // held; nothing depends on it
};

using TutorialDefinitions = std::map<std::string, std::vector<TutorialCfgItem>, std::less<>>;

namespace tutorial {

inline constexpr const char* kDefinitionsPath = "Config/Tutorial";

// The definitions in a text. A text that is not a JSON object gives none (logged); a tutorial that
// is not a list of steps is left out, and a member of a step of the wrong type keeps its default
// (both logged).
TutorialDefinitions Parse(std::string_view text);
// The definitions of the built-in resources; empty (logged) when the text is missing or unreadable.
TutorialDefinitions Load();

// "W H" as the hole size (W, H, -1); none when the first two pieces are not integers.
std::optional<engine::Vector3> ParseSize(std::string_view text);
// "X Y Z" as a position; none when the first three pieces are not integers.
std::optional<engine::Vector3> ParsePosition(std::string_view text);

}  // namespace tutorial
}  // namespace game
