/*
 * Keeps the weapon-select button in step with the open start popup by polling every frame. Update
 * works out the mode, builds the mission's name from it and looks that name up in the list of
 * protected missions. The result goes into a flag in the run's World that all these buttons share,
 * and the next drawing of the button reads it. A tap opens the gun picker.
 */
#include "basemode/popups/ButtonWeaponSelect.h"

#include <fmt/format.h>

#include "basemode/popups/BsnTexts.h"
#include "basemode/popups/PopupBSNGunPicking.h"
#include "engine/Serialize.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuServices.h"
#include "menu/PopupStartCampaign.h"
#include "modes/PopupChallengeInfo.h"
#include "modes/PopupCycleInfo.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

bool& ButtonWeaponSelect::WeaponSelectAvailable() {
    return bsn::Flags().weaponSelectAvailable;
}

// CheckAvailable runs ahead of the three steps that compute the flag, so the button shows the
// result of the previous update. CheckMode must come before GetMissionData, which switches on
// Type, and SetAvailable needs the MissionName found there.
void ButtonWeaponSelect::Update() {
    SetSprite();
    CheckAvailable();
    CheckMode();
    GetMissionData();
    SetAvailable();
}

void ButtonWeaponSelect::SetSprite() {
    const GamerInfo* g = bsn::Profile();
    if (WeaponSpr && g)
        WeaponSpr->SetSpriteName(std::string(EnumName(static_cast<WeaponName>(g->BsnEquippedGun))));
}

void ButtonWeaponSelect::CheckAvailable() {
    const bool on = !PopupBSNGunPicking::instance() && WeaponSelectAvailable();
    if (MainSpr) MainSpr->SetAlpha(on ? 1.0f : 0.0f);
    bsn::SetActive(MainEff, on);
}

// With none of the three popups open, Type keeps its last value; GetMissionData then finds that
// popup gone and clears the flag.
void ButtonWeaponSelect::CheckMode() {
    if (PopupStartCampaign::instance())
        Type = WeaponSelectModeType::STORY;
    else if (PopupCycleInfo::instance())
        Type = WeaponSelectModeType::FARM;
    else if (PopupChallengeInfo::instance())
        Type = WeaponSelectModeType::CHALLENGE;
}

void ButtonWeaponSelect::GetMissionData() {
    switch (Type) {
        case WeaponSelectModeType::STORY:
            if (PopupStartCampaign* start = PopupStartCampaign::instance().get()) {
                // The popup counts from 0 and the codes from 1: chapter index 1 and mission index
                // 4 give "C2L5".
                MissionIndex = start->_WS_MissionIndex + 1;
                ChapterIndex = start->_WS_ChapterIndex + 1;
                MissionName = fmt::format("C{}L{}", ChapterIndex, MissionIndex);
                return;
            }
            break;
        case WeaponSelectModeType::FARM:
            if (PopupCycleInfo::instance() && !PopupCycleInfo::SceneName().empty()) {
                MissionName = bsn::Upper(PopupCycleInfo::SceneName());
                return;
            }
            break;
        case WeaponSelectModeType::CHALLENGE:
            if (PopupChallengeInfo* challenge = PopupChallengeInfo::instance().get()) {
                MissionName = bsn::Upper(challenge->_missionName);
                return;
            }
            break;
    }
    // Reached when the popup of the current mode is not there or, for farm, has no scene name.
    // MissionName keeps its old text.
    WeaponSelectAvailable() = false;
}

void ButtonWeaponSelect::SetAvailable() {
    const OtherConfig* other = bsn::Other();
    if (!other) return;
    // Farm and challenge share one list, and the comparison is exact, which is why their names are
    // put in capitals first.
    const std::vector<std::string>& list = Type == WeaponSelectModeType::STORY
                                               ? other->StoryMissionProtectWeapon
                                               : other->FarmMissionProtectWeapon;
    for (const std::string& entry : list) {
        if (entry == MissionName) {
            WeaponSelectAvailable() = false;
            return;
        }
        // A match at any place in the list still wins, because it sets false and returns. An empty
        // list leaves the flag as it was.
        WeaponSelectAvailable() = true;
    }
}

void ButtonWeaponSelect::ChooseWeapon() {
    if (Tutorial::Showing()) return;
    UlqDebug::CLog(MissionName);
    PopupBSNGunPicking::Create();
}

void GunPickingButton::OnClickGunPickingButton() {
    PopupBSNGunPicking::Create();
}

}  // namespace game

using engine::Behaviour;
using game::ButtonWeaponSelect;
using game::GunPickingButton;
TAVIK_REGISTER(ButtonWeaponSelect, Behaviour) {
    using B = ButtonWeaponSelect;
    c.Field("WeaponSpr", &B::WeaponSpr);
    c.Field("MainSpr", &B::MainSpr);
    c.Field("MainEff", &B::MainEff);
    c.Field("Type", &B::Type);
    c.Field("MissionName", &B::MissionName);
    c.Field("MissionIndex", &B::MissionIndex);
    c.Field("ChapterIndex", &B::ChapterIndex);
    c.Method("ChooseWeapon", &B::ChooseWeapon);
}
TAVIK_REGISTER(GunPickingButton, Behaviour) {
    c.Method("OnClickGunPickingButton", &GunPickingButton::OnClickGunPickingButton);
}
