#pragma once
// The weapon-select button of the mission start popups: it shows the equipped base-mode gun and
// opens the gun picker. It makes itself invisible while the picker is open and on the start popup
// of a mission that gives its own gun (the "Other" table's protected missions: story missions by
// their code "C{chapter}L{mission}", farm and challenge missions by their scene name in capitals).
//
// Which start popup is open decides the mode: the story popup (PopupStartCampaign), the farm cycle
// popup (PopupCycleInfo) or the challenge popup (PopupChallengeInfo).
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {
class UISprite;
}

namespace game {

class ButtonWeaponSelect : public engine::Behaviour {
public:
    enum class WeaponSelectModeType : int { STORY = 0, FARM = 1, CHALLENGE = 2 };

    engine::Ref<ui::UISprite> WeaponSpr, MainSpr;
    engine::Ref<engine::GameObject> MainEff;
    WeaponSelectModeType Type = WeaponSelectModeType::STORY;
    std::string MissionName;
    int MissionIndex = 0;  // from 1
    int ChapterIndex = 0;  // from 1

    // Shared by every weapon-select button for the whole run (the World); true at first.
    static bool& WeaponSelectAvailable();

    void Update() override;
    // Opens the gun picker, except while a tutorial shows.
    void ChooseWeapon();

private:
    void SetSprite();
    void CheckAvailable();
    void CheckMode();
    void GetMissionData();
    void SetAvailable();
};

// Any template button that opens the gun picker.
class GunPickingButton : public engine::Behaviour {
public:
    void OnClickGunPickingButton();
};

}  // namespace game
