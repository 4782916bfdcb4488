/*
 * Gives the side modes one null-tolerant layer over the server client, the menu helpers and the
 * widgets. Nothing is cached here: profile, table and server time are fetched again on each call,
 * so results follow the latest server reply.
 */
#include "modes/SideModeHelpers.h"

#include "engine/GameObject.h"
#include "foundation/AutoType.h"
#include "foundation/ConfigManager.h"
#include "menu/MenuHelpers.h"
#include "missionapi/Directory.h"
#include "modes/PopupEnergy.h"
#include "net/HTTP.h"
#include "net/services/TavikAnalytics.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITweener.h"

namespace game::sidemodes {

using namespace engine;

HTTP* Client() {
    return HTTP::Existing();
}
const GamerInfo* Profile() {
    return HTTP::CurrentProfile();
}
const OtherConfig* Other() {
    return menu::Other();
}

std::string Text(std::string_view key) {
    return menu::Text(key);
}

void SetText(const Ref<ui::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetTypedText(const Ref<ui::UILabel>& label, const std::string& text) {
    if (!label) return;
    if (auto* typer = label->gameObject()->GetComponent<AutoType>())
        typer->SetText(text, true);
    else
        label->SetText(text);
}

void SetSprite(const Ref<ui::UISprite>& sprite, const std::string& name) {
    if (sprite) sprite->SetSpriteName(name);
}

void SetAlpha(ui::UIWidget* widget, float alpha) {
    if (widget) widget->SetAlpha(alpha);
}

// A missing widget counts as not opaque, so a mode without its cover reads as available.
bool IsOpaque(const ui::UIWidget* widget) {
    return widget && widget->alpha() >= 1;
}

platform::DateTime ServerNow() {
    HTTP* http = Client();
    return http ? http->UserInfo().CurrentServerTime() : platform::DateTime::Now();
}

// Compares dates with the time of day cut off, so 23:59 and 00:01 the next day differ although two
// minutes apart.
bool IsServerToday(platform::DateTime when) {
    return when.Date().ticks == ServerNow().Date().ticks;
}

// At 21:30:00 server time this gives 2 hours 30 minutes.
platform::TimeSpan UntilNextServerDay() {
    const platform::DateTime next = ServerNow().Date().AddDays(1);
    return next - ServerNow();
}

std::string Countdown(std::string_view formatKey) {
    const platform::TimeSpan left = UntilNextServerDay();
    return Format(formatKey, left.Hours(), left.Minutes(), left.Seconds());
}

// A cost of 0 is never short for a missing profile, since 0 < 0 is false.
bool EnergyShort(int cost) {
    const GamerInfo* g = Profile();
    return (g ? g->TheLuc : 0) < cost;
}

void OpenEnergyPopup() {
    PopupEnergy::Create();
}

void Track(const std::string& event) {
    if (TavikAnalytics* a = TavikAnalytics::Instance()) a->TavikTrackingEvent(event);
}

// Ranks count from 0 and sprites from 1: rank 0 gives "medal_lv1".
std::string MedalSprite(int rank) {
    return "medal_lv" + std::to_string(rank + 1);
}

// A value without an enum name falls back to its number, so 42 would look up "PopupPVPInfo_42"; no
// 1 is added here, unlike in MedalSprite.
std::string RankDisplayName(PVPRankEnum rank) {
    std::string name(EnumName(rank));
    if (name.empty()) name = std::to_string(static_cast<int>(rank));
    return Text("PopupPVPInfo_" + name);
}

void ResetAndPlayTweens(GameObject* go) {
    menu::PlayTweens(go, true);
}

}  // namespace game::sidemodes
