/*
 * Reacts to the buttons of the rating prompt and keeps the rated mark. Create and DestroyPopup
 * work on one reference held by the current World, so a handler can close the popup without being
 * told which one is open.
 */
#include "net/popups/PopupRating.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "foundation/SettingManager.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"

using namespace engine;

namespace game {

Ref<PopupRating>& PopupRating::Instance() {
    return World::Current().Singleton<PopupRating>();
}

PopupRating* PopupRating::Create() {
    return OpenInstance<PopupRating>(Instance(), "PopupRating");
}

void PopupRating::DestroyPopup() {
    CloseInstance(Instance(), true);
}

namespace {
// Without a manager the mark goes straight to PlayerPrefs under the manager's own key, so the
// choice is not lost.
void MarkRated() {
    if (SettingManager* s = SettingManager::Instance().get())
        s->SetRated();
    else
        PlayerPrefs::SetInt(SettingManager::kRated, 100);  // kept for the next run's manager
}
}  // namespace

void PopupRating::OnRateClick() {
    const auto& other = ConfigManager::instance().OtherCfg();
    const std::string url = other ? other->LoginCfg.androidUrl : std::string{};
    if (url.empty())
        Log::Warn("PopupRating: no store page address in the Other table");
    else if (auto& opener = platform::Services::Current().urlOpener)
        opener->OpenURL(url);
    else
        Log::Warn("PopupRating: no URL opener");
    // Reached from all three branches, so a missing address or opener still marks the game rated.
    MarkRated();
}

void PopupRating::OnLateClick() {
    DestroyPopup();
}

void PopupRating::OnNeverClick() {
    DestroyPopup();
    // MarkRated uses no member of the popup, so it can run after the close.
    MarkRated();
}

void PopupRating::OnBackBtnClick() {
    OnLateClick();
}

}  // namespace game

using game::PopupBase;
using game::PopupRating;
TAVIK_REGISTER(PopupRating, PopupBase) {
    c.Method("OnRateClick", &PopupRating::OnRateClick);
    c.Method("OnLateClick", &PopupRating::OnLateClick);
    c.Method("OnNeverClick", &PopupRating::OnNeverClick);
    c.Method("OnBackBtnClick", &PopupRating::OnBackBtnClick);
}
