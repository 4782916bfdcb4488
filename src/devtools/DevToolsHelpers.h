#pragma once
// Small helpers the developer tools share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
}

namespace game::devtools {

// A whole number as typed: an optional sign and digits, within the range of int; none otherwise.
// A negative count is taken as 0 (no gun, pickup or grenade belt holds fewer than none).
std::optional<int> Count(std::string_view word);

// The log line of a tool that needs the player where there is none.
void LogNoPlayer(std::string_view what);

// The look pad's touch input: the touch-pad component of the object named "TurnAndLookTouchpad",
// or, in scenes without one, the HUD's look pads (the player's "TavikTouchpad" components).
std::vector<engine::Behaviour*> LookPads();

}  // namespace game::devtools
