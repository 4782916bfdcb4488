#pragma once
// Small steps the side modes' popups share: texts by key (formatted with "{0}" arguments), widget
// fills that tolerate a missing widget, the server's day and its midnight countdown, the energy
// check in front of every start, and the start request itself.
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/GamerInfo.h"
#include "foundation/OtherConfig.h"
#include "platform/DateTime.h"
#include "platform/NumberFormat.h"

namespace engine {
class GameObject;
}
namespace ui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace ui

namespace game {

class HTTP;

namespace sidemodes {

// The server client when it exists, the profile it holds and the "Other" table (null without).
HTTP* Client();
const GamerInfo* Profile();
const OtherConfig* Other();

// The localized text of a key; with arguments, that text used as a "{0}" format.
std::string Text(std::string_view key);
template <class... Args>
std::string Format(std::string_view key, const Args&... args) {
    return platform::Format(Text(key), args...);
}

// Fills a widget when it is set.
void SetText(const engine::Ref<ui::UILabel>& label, const std::string& text);
// Through the label's typewriter (started at once) when it has one, else straight.
void SetTypedText(const engine::Ref<ui::UILabel>& label, const std::string& text);
void SetSprite(const engine::Ref<ui::UISprite>& sprite, const std::string& name);
void SetAlpha(ui::UIWidget* widget, float alpha);
// Opaque (alpha 1): the mode is not available (the Go handlers read it as last refreshed).
bool IsOpaque(const ui::UIWidget* widget);

// The server's time (device time plus the offset of the last reply); the device time without a
// client.
platform::DateTime ServerNow();
// Whether `when` falls on the server's current date.
bool IsServerToday(platform::DateTime when);
// The server's next midnight minus the server time read again.
platform::TimeSpan UntilNextServerDay();
// A format of three arguments: the countdown's hours, minutes and seconds.
std::string Countdown(std::string_view formatKey);

// The player's energy is below `cost` (no profile counts as none).
bool EnergyShort(int cost);
// The energy popup of the economy.
void OpenEnergyPopup();
// An analytics event without parameters; nothing without the wrapper.
void Track(const std::string& event);

// A medal sprite of a player-versus-player rank ("medal_lv" + rank + 1) and its localized name.
std::string MedalSprite(int rank);
std::string RankDisplayName(PVPRankEnum rank);

// Every tween on `go` and below, reset to its beginning and played forwards.
void ResetAndPlayTweens(engine::GameObject* go);

}  // namespace sidemodes
}  // namespace game
