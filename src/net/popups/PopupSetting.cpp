/*
 * Shows the player's settings and account state and carries changes back to the managers that own
 * them. Init fills the widgets from SettingManager, the Other table, PlayerPrefs and the HTTP
 * profile, while initializing_ keeps the change handlers from writing those values back. Volumes
 * and language are applied as soon as they change; graphics, sensitivity, resolution and frame
 * limit only update the screen until OnBackBtnClick compares and stores them. A running mission is
 * paused while the popup is open, and DestroyPopup puts back the pause state found at opening.
 */
#include "net/popups/PopupSetting.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "foundation/SettingManager.h"
#include "net/HTTP.h"
#include "net/popups/PopupTermsOfService.h"
#include "net/popups/PopupText.h"
#include "net/services/FacebookLoginManager.h"
#include "net/services/SendMailManager.h"
#include "net/services/TavikGPGS.h"
#include "net/startup/StartupHooks.h"
#include "platform/Device.h"
#include "platform/TextScan.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

// Static, so the popup opens again on the tab last shown; Init checks the range before using it.
int PopupSetting::CurrentTabIndex = 0;

namespace {

// Null when there is no Other table, so callers must test it. The pointer is borrowed from
// ConfigManager.
const OtherConfig* Other() {
    return ConfigManager::instance().OtherCfg().get();
}

// Falls back to a default VideoQualityCfg, so the label handlers can calculate without testing for
// the table.
VideoQualityCfg Video() {
    const OtherConfig* other = Other();
    return other ? other->VideoQuality : VideoQualityCfg{};
}

// The cast cuts off the fraction instead of rounding: 57.9 gives "57%".
std::string Percent(double value) {
    return fmt::format("{}%", static_cast<int>(value));
}

// A missing slider reads as 0, which makes the labels show the lower bound. OnBackBtnClick can't
// use this, since it must tell a missing slider from one at 0.
float SliderValue(const Ref<ui::UISlider>& slider) {
    return slider ? slider->value() : 0.0f;
}

void SetLabel(const Ref<ui::UILabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

const HTTPUserInfo* User() {
    HTTP* http = HTTP::Instance();
    return http ? &http->UserInfo() : nullptr;
}

}  // namespace

Ref<PopupSetting>& PopupSetting::Instance() {
    return World::Current().Singleton<PopupSetting>();
}

PopupSetting* PopupSetting::Create() {
    PopupSetting* p = OpenInstance<PopupSetting>(Instance(), "PopupSetting", [](PopupSetting& q) { q.Init(); });
    if (!p) return nullptr;
    StartupHooks& hooks = StartupHooks::Current();
    // Without a mission manager pauseAtOpening_ is not set here, and DestroyPopup then leaves the
    // pause alone.
    if (hooks.HasMissionManager()) {
        // Remember the pause as found (the pause menu may have paused already).
        p->pauseAtOpening_ = hooks.mission->IsPause();
        hooks.mission->SetPause(true);
    }
    return p;
}

void PopupSetting::DestroyPopup() {
    PopupSetting* p = Instance().get();
    // Copied out before CloseInstance, because the value lives in the popup being closed.
    const std::optional<bool> pauseAtOpening = p ? p->pauseAtOpening_ : std::nullopt;
    CloseInstance(Instance(), true);
    StartupHooks& hooks = StartupHooks::Current();
    // Puts back the remembered state instead of simply resuming: a mission already paused at
    // opening stays paused, one that was running goes on.
    if (pauseAtOpening && hooks.HasMissionManager()) hooks.mission->SetPause(*pauseAtOpening);
}

void PopupSetting::Init() {
    // While this is set, the sound, music and language handlers don't write to SettingManager, so
    // filling the widgets can't count as a player's change.
    initializing_ = true;

    // Tabs.
    Ref<PopupSetting> self(this);
    for (size_t i = 0; i < ListTabButtons.size(); ++i) {
        if (!ListTabButtons[i]) continue;
        // A fresh copy for each pass, so every button's callback keeps its own tab number.
        const int index = static_cast<int>(i);
        ListTabButtons[i]->Init([self, index] {
            if (self) self->OnSelectTab(index, false);
        });
    }
    // Takes the larger of the two list sizes, so a tab with only a button or only a content still
    // counts: 4 buttons and 3 contents allow 0 to 3. With both lists empty the index becomes 0 and
    // OnSelectTab finds nothing to switch.
    const int tabs = static_cast<int>(std::max(ListTabButtons.size(), ListTabContents.size()));
    if (CurrentTabIndex < 0 || CurrentTabIndex >= tabs) CurrentTabIndex = 0;
    // Passing true is needed here: the index equals CurrentTabIndex, and OnSelectTab would
    // otherwise return before showing anything.
    OnSelectTab(CurrentTabIndex, true);

    // Graphics choice.
    if (ListGraphic) {
        ListGraphic->Clear();
        // The order matters: Init selects 0 for low and 1 for high, and OnBackBtnClick turns the
        // index back into a QualityCode.
        ListGraphic->AddItem(popup_text::ToUpper(ui::Localization::Get("SettingGraphicLow")));
        ListGraphic->AddItem(popup_text::ToUpper(ui::Localization::Get("SettingGraphicHigh")));
    }

    // Languages: each record's name is its own localization key.
    if (ListLanguage) {
        ListLanguage->Clear();
        const OtherConfig* other = Other();
        const std::string system = platform::DeviceInfo::Current().systemLanguage();
        const std::string stored = PlayerPrefs::GetString(SettingManager::kChoosingLanguage, "English");
        // Stays in place when there is no Other table or the stored language has no record in it.
        std::string selected = ui::Localization::Get("English");
        if (other) {
            for (const LanguageCfg& language : other->ListLanguage) {
                // With OnlyShow2Languages set, only the system language and English are listed. On
                // a French system that is French and English, if the table has both; on an English
                // one, just English.
                if (!other->OnlyShow2Languages || language.LanguageName == system ||
                    language.LanguageName == "English")
                    ListLanguage->AddItem(ui::Localization::Get(language.LanguageName));
            }
            if (const LanguageCfg* chosen = other->GetLanguageCfg(stored))
                selected = ui::Localization::Get(chosen->LanguageName);
        }
        // The selection is made by localized text, the same text that OnListLanguageChange later
        // matches against the table.
        ListLanguage->SetValue(selected);
    }

    // Game-service link state.
    const GamerInfo* profile = HTTP::CurrentProfile();
    const std::string googleID = profile ? profile->GoogleID : std::string{};
    // A missing profile gives an empty id and so counts as not linked, as does an id of one or two
    // characters.
    const bool linked = googleID.size() > 2;
    if (linked) {
        SetLabel(lblLoginTitle, ui::Localization::Format("SettingLoginLinked", "Google", googleID));
        if (btnLogin) {
            btnLogin->gameObject()->SetActive(true);
            btnLogin->SetIsEnabled(false);
        }
    } else {
        SetLabel(lblLoginTitle, popup_text::ToUpper(ui::Localization::Format("SettingLoginTitle", "Google")));
    }
    if (btnShowAchievement) btnShowAchievement->SetIsEnabled(linked);
    // Runs after the linked branch and so has the last word on the login button: with a GID above
    // 0 the button is enabled unless the game-service wrapper reports a successful login. A
    // missing wrapper therefore leaves it enabled.
    if (const HTTPUserInfo* user = User(); user && user->GID > 0 && btnLogin) {
        TavikGPGS* gpgs = TavikGPGS::Instance();
        btnLogin->SetIsEnabled(!(gpgs && gpgs->IsLoginSuccess()));
    }

    if (DisplayNameInput) DisplayNameInput->SetValue(profile ? profile->DisplayName : std::string{});

    // Without a settings manager the sliders and the graphics choice keep whatever they already
    // show, and the label updates below read those positions.
    if (SettingManager* settings = SettingManager::Instance().get()) {
        if (SoundSlider) SoundSlider->SetValue(settings->SoundVolume());
        if (MusicSlider) MusicSlider->SetValue(settings->MusicVolume());
        if (SensitivitySlider) SensitivitySlider->SetValue(settings->SensitivitySliderValue());
        if (FrameLimitSlider) FrameLimitSlider->SetValue(settings->FrameRateLimitSliderValue());
        if (ResolutionSlider) ResolutionSlider->SetValue(settings->ResolutionSliderValue());
        if (ListGraphic) ListGraphic->Select(settings->GraphicQuality() == QualityCode::HIGH ? 1 : 0);
    }

    if (TavikGPGS* gpgs = TavikGPGS::Instance()) gpgs->LoadAvatar(AvatarTexture.get());

    // The labels beside the sliders, also for values the sliders already had.
    OnSoundVolumeChange();
    OnMusicVolumeChange();
    OnSensitivityChange();
    OnResolutionChange();
    OnFrameRateLimitChange();
    // Must stay after the handler calls above; cleared earlier, the sound and music handlers would
    // store the slider values during opening.
    initializing_ = false;
}

// Clicking the tab already shown does nothing unless is_init is set. Otherwise it records the tab
// and updates contents and buttons in separate loops, since the lists may differ in length; an
// index with no content hides all contents.
void PopupSetting::OnSelectTab(int index, bool is_init) {
    if (!is_init && index == CurrentTabIndex) return;
    CurrentTabIndex = index;
    for (size_t i = 0; i < ListTabContents.size(); ++i)
        if (ListTabContents[i]) ListTabContents[i]->SetActive(static_cast<int>(i) == index);
    for (size_t i = 0; i < ListTabButtons.size(); ++i)
        if (ListTabButtons[i]) ListTabButtons[i]->SetState(static_cast<int>(i) == index);
}

void PopupSetting::OnSoundVolumeChange() {
    const float value = SliderValue(SoundSlider);
    // The volume is stored on each change, so the player hears it while the popup is open. The
    // label is updated in either case, which is why Init can call this handler for its text alone.
    if (!initializing_)
        if (SettingManager* settings = SettingManager::Instance().get()) settings->SetSoundVolume(value);
    SetLabel(SoundValueLb, Percent(value * 100.0f));
}

void PopupSetting::OnMusicVolumeChange() {
    const float value = SliderValue(MusicSlider);
    // Follows the same rule as the sound volume: stored at once, except while Init is filling the
    // widgets.
    if (!initializing_)
        if (SettingManager* settings = SettingManager::Instance().get()) settings->SetMusicVolume(value);
    SetLabel(MusicValueLb, Percent(value * 100.0f));
}

// Changes the label only; the slider position is stored by OnBackBtnClick. The position runs
// between the two configured bounds: with bounds of 0.5 and 1.5, a slider at 0.25 gives 0.75 and
// shows "75%".
void PopupSetting::OnSensitivityChange() {
    const VideoQualityCfg v = Video();
    const float value = SliderValue(SensitivitySlider);
    SetLabel(SensitivityValueLB,
             Percent((v.MinSensitivity + (v.MaxSensitivity - v.MinSensitivity) * value) * 100.0f));
}

// Label only, as for sensitivity. The upper end is fixed at 100 and just the lower one is
// configured: with a minimum of 50, a slider at 0.5 shows "75%".
void PopupSetting::OnResolutionChange() {
    const VideoQualityCfg v = Video();
    const float value = SliderValue(ResolutionSlider);
    SetLabel(ResolutionScaleLB, Percent(v.MinResolutionPercent + value * (100 - v.MinResolutionPercent)));
}

// Label only, shown as a plain number with the fraction cut off: with limits of 30 and 60, a
// slider at 0.75 gives 52.5 and shows "52".
void PopupSetting::OnFrameRateLimitChange() {
    const VideoQualityCfg v = Video();
    const float value = SliderValue(FrameLimitSlider);
    SetLabel(FrameLimitLB,
             std::to_string(static_cast<int>(v.MinFrameLimit + value * (v.MaxFrameLimit - v.MinFrameLimit))));
}

// Applies the chosen language at once instead of waiting for the popup to close. The list holds
// localized names, so the choice has to be traced back to its table record first, by text and,
// failing that, by position.
void PopupSetting::OnListLanguageChange() {
    if (initializing_ || !ListLanguage) return;
    const OtherConfig* other = Other();
    if (!other || other->ListLanguage.empty()) {
        Log::Warn("PopupSetting: no languages in the Other table");
        return;
    }
    const std::string selected = ListLanguage->value();
    const LanguageCfg* chosen = nullptr;
    for (const LanguageCfg& language : other->ListLanguage) {
        // Localizes each record's name in the same way as Init did when filling the list; the
        // first match wins.
        if (ui::Localization::Get(language.LanguageName) == selected) {
            chosen = &language;
            break;
        }
    }
    if (!chosen) {
        // A negative index, meaning no selection, is treated as the first entry.
        const int position = std::max(ListLanguage->selectedIndex(), 0);
        // Guards the table access below against an index past its end.
        if (position >= static_cast<int>(other->ListLanguage.size())) {
            Log::Warn("PopupSetting: the language list holds more entries than the Other table");
            return;
        }
        chosen = &other->ListLanguage[static_cast<size_t>(position)];
    }
    if (SettingManager* settings = SettingManager::Instance().get())
        settings->SetLanguage(chosen->LanguageName);
    else
        Log::Warn("PopupSetting: no settings manager to take the language {}", chosen->LanguageName);
}

void PopupSetting::OnDisplayNameSubmit() {
    if (!DisplayNameInput) return;
    const std::string name(platform::TrimBlanks(DisplayNameInput->value()));
    const GamerInfo* profile = HTTP::CurrentProfile();
    // Blank and unchanged names send no request. Without a profile there is nothing to compare
    // with, so any name that isn't blank goes out.
    if (name.empty() || (profile && name == profile->DisplayName)) return;
    HTTP* http = HTTP::Instance();
    if (!http) return;
    HTTPChangeDisplayNameRequest request;
    // The GID and access token come from the current HTTP user info, so the request speaks for the
    // account in use when the name is submitted.
    request.GID = http->UserInfo().GID;
    request.AccessToken = http->UserInfo().AccessToken;
    request.DisplayName = name;
    http->RequestChangeDisplayName(std::move(request));
}

void PopupSetting::OnLoginClick() {
    if (TavikGPGS* gpgs = TavikGPGS::Instance())
        gpgs->CheckAndLinkAccount();
    else
        Log::Warn("PopupSetting: no game-service wrapper to link the account");
}

void PopupSetting::OnShowAchievementClick() {
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) gpgs->ShowAchievement();
}

void PopupSetting::OnResetAchievementClick() {
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) gpgs->ResetAchievement();
}

void PopupSetting::OnLoginFacebookClick() {
    if (FacebookLoginManager* facebook = FacebookLoginManager::Instance())
        facebook->OnStartLoginFacebook();
    else
        Log::Warn("PopupSetting: no social-login manager");
}

void PopupSetting::OnReportBugClick() {
    SendMailManager::Send("");
}

void PopupSetting::OnClick_Terms() {
    PopupTermsOfService::Create(false);
}

void PopupSetting::OnBackBtnClick() {
    // What the widgets show, taken before the popup goes.
    const int graphicIndex = ListGraphic ? ListGraphic->selectedIndex() : -1;
    // An empty optional marks a missing slider, so its setting is skipped below instead of being
    // overwritten with 0.
    const auto valueOf = [](const Ref<ui::UISlider>& slider) {
        return slider ? std::optional<float>(slider->value()) : std::nullopt;
    };
    const std::optional<float> sensitivity = valueOf(SensitivitySlider);
    const std::optional<float> resolution = valueOf(ResolutionSlider);
    const std::optional<float> frameLimit = valueOf(FrameLimitSlider);

    // Closing comes before storing, so the mission's pause state is restored before any setter
    // runs. From here on only the locals may be used, not the widgets.
    DestroyPopup();

    SettingManager* settings = SettingManager::Instance().get();
    if (!settings) return;
    if (graphicIndex >= 0) {
        // List indexes start at 0 and the codes used here at 1: index 0 becomes 1 and index 1
        // becomes 2, which has to be HIGH to agree with the selection made in Init.
        const auto quality = static_cast<QualityCode>(graphicIndex + 1);
        if (quality != settings->GraphicQuality()) settings->SetGraphicQuality(quality);
    }
    // Setters are called only for values that differ. The comparison is exact, so even a tiny
    // difference in the slider value is stored.
    if (sensitivity && *sensitivity != settings->SensitivitySliderValue())
        settings->SetSensitivity(*sensitivity);
    if (resolution && *resolution != settings->ResolutionSliderValue()) settings->SetResolution(*resolution);
    if (frameLimit && *frameLimit != settings->FrameRateLimitSliderValue())
        settings->SetFrameRateLimit(*frameLimit);
}

}  // namespace game

using game::PopupBase;
using game::PopupSetting;
// The names are plain strings the compiler can't check, and their spelling varies: SoundValueLb
// but SensitivityValueLB. OnSelectTab is not listed because Init connects it to the tab buttons in
// code.
TAVIK_REGISTER(PopupSetting, PopupBase) {
    c.Field("ListTabButtons", &PopupSetting::ListTabButtons);
    c.Field("ListTabContents", &PopupSetting::ListTabContents);
    c.Field("ListLanguage", &PopupSetting::ListLanguage);
    c.Field("ListGraphic", &PopupSetting::ListGraphic);
    c.Field("SoundSlider", &PopupSetting::SoundSlider);
    c.Field("MusicSlider", &PopupSetting::MusicSlider);
    c.Field("SensitivitySlider", &PopupSetting::SensitivitySlider);
    c.Field("ResolutionSlider", &PopupSetting::ResolutionSlider);
    c.Field("FrameLimitSlider", &PopupSetting::FrameLimitSlider);
    c.Field("SoundValueLb", &PopupSetting::SoundValueLb);
    c.Field("MusicValueLb", &PopupSetting::MusicValueLb);
    c.Field("SensitivityValueLB", &PopupSetting::SensitivityValueLB);
    c.Field("ResolutionScaleLB", &PopupSetting::ResolutionScaleLB);
    c.Field("FrameLimitLB", &PopupSetting::FrameLimitLB);
    c.Field("btnLogin", &PopupSetting::btnLogin);
    c.Field("lblLoginTitle", &PopupSetting::lblLoginTitle);
    c.Field("btnShowAchievement", &PopupSetting::btnShowAchievement);
    c.Field("DisplayNameInput", &PopupSetting::DisplayNameInput);
    c.Field("AvatarTexture", &PopupSetting::AvatarTexture);
    c.Method("OnBackBtnClick", &PopupSetting::OnBackBtnClick);
    c.Method("OnSoundVolumeChange", &PopupSetting::OnSoundVolumeChange);
    c.Method("OnMusicVolumeChange", &PopupSetting::OnMusicVolumeChange);
    c.Method("OnSensitivityChange", &PopupSetting::OnSensitivityChange);
    c.Method("OnResolutionChange", &PopupSetting::OnResolutionChange);
    c.Method("OnFrameRateLimitChange", &PopupSetting::OnFrameRateLimitChange);
    c.Method("OnListLanguageChange", &PopupSetting::OnListLanguageChange);
    c.Method("OnLoginClick", &PopupSetting::OnLoginClick);
    c.Method("OnLoginFacebookClick", &PopupSetting::OnLoginFacebookClick);
    c.Method("OnShowAchievementClick", &PopupSetting::OnShowAchievementClick);
    c.Method("OnResetAchievementClick", &PopupSetting::OnResetAchievementClick);
    c.Method("OnReportBugClick", &PopupSetting::OnReportBugClick);
    c.Method("OnDisplayNameSubmit", &PopupSetting::OnDisplayNameSubmit);
    c.Method("OnClick_Terms", &PopupSetting::OnClick_Terms);
}
