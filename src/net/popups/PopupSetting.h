#pragma once
// The settings popup ("GUI/Popup/PopupSetting"): tabs with the language list, the graphics choice,
// the sound, music, sensitivity, resolution and frame-limit sliders, the account links, the
// display name, achievements, the bug-report mail and the terms. Sound and music apply while
// their sliders move; the graphics choice and the other three sliders apply when the popup is
// closed with its close button or the back key. In a mission the popup pauses the game while it
// is open and, when it closes, puts the pause back as it found it.
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/LayoutHelpers.h"
#include "foundation/PopupBase.h"
#include "ui/UIButton.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPopupList.h"
#include "ui/UISlider.h"
#include "ui/UITexture.h"

namespace game {

class PopupSetting : public PopupBase {
public:
    // The selected tab, kept between openings.
    static int CurrentTabIndex;

    std::vector<engine::Ref<TabButton>> ListTabButtons;
    std::vector<engine::Ref<engine::GameObject>> ListTabContents;  // same order as the buttons
    engine::Ref<ui::UIPopupList> ListLanguage, ListGraphic;
    engine::Ref<ui::UISlider> SoundSlider, MusicSlider, SensitivitySlider, ResolutionSlider, FrameLimitSlider;
    engine::Ref<ui::UILabel> SoundValueLb, MusicValueLb, SensitivityValueLB, ResolutionScaleLB, FrameLimitLB;
    engine::Ref<ui::UIButton> btnLogin;
    engine::Ref<ui::UILabel> lblLoginTitle;
    engine::Ref<ui::UIButton> btnShowAchievement;
    engine::Ref<ui::UIInput> DisplayNameInput;
    engine::Ref<ui::UITexture> AvatarTexture;

    static engine::Ref<PopupSetting>& Instance();
    // Replaces an open one; null when the template is missing.
    static PopupSetting* Create();
    // Closes the open popup (applies nothing) and restores the mission's pause as found at
    // opening; nothing when none is open.
    static void DestroyPopup();

    void Init();
    void OnSelectTab(int index, bool is_init);

    // Closes and applies the graphics, sensitivity, resolution and frame-limit choices.
    void OnBackBtnClick() override;
    void OnSoundVolumeChange();
    void OnMusicVolumeChange();
    void OnSensitivityChange();
    void OnResolutionChange();
    void OnFrameRateLimitChange();
    void OnListLanguageChange();
    void OnLoginClick();
    void OnLoginFacebookClick();
    void OnShowAchievementClick();
    void OnResetAchievementClick();
    void OnReportBugClick();
    void OnDisplayNameSubmit();
    void OnClick_Terms();

private:
    // The mission's pause flag when the popup opened; none outside a mission.
    std::optional<bool> pauseAtOpening_;
    bool initializing_ = false;  // Init sets the widgets: their change handlers only relabel
};

}  // namespace game
