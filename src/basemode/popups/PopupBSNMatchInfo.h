#pragma once
// The opponent found ("GUI/Popup/PopupBSNMatchInfo"): the defender's name, waves and layout, the
// gold the attack can win (possible outcome "low-high"), the equipped gun and the costs in gold and
// energy. In attack form it offers attack and another opponent (paid); in revenge form (a player
// of the revenge list) the revenge attack alone. The attack checks the gold (else the gem-for-gold
// exchange with the attack as its follow-up) and the energy (else the energy popup), then sends the
// start-mission request with the defender's map; the reply loads the base scene.
//
// `Revenge` and `Refinding` belong to the run's World and outlive the popup.
#include <string>

#include "engine/Object.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupBSNMatchInfo : public PopupBase {
public:
    BSNMapInfo MapDef;
    engine::Ref<engine::GameObject> AttackBtn, RematchBtn, RevengeBtn;
    engine::Ref<ui::UILabel> defenderName, titleLabel, possibleOutcome, refindMatchPrice, attackGold,
        revengeGold, attackTheLuc, revengeTheLuc, waves, currentGunName;
    engine::Ref<ui::UISprite> SprLayout, currentGunSprite;

    PopupBSNMatchInfo() { ResetOnBegin = true; }

    static engine::Ref<PopupBSNMatchInfo>& instance();
    // The popup is in revenge form / a paid search for another opponent is under way.
    static bool& Revenge();
    static bool& Refinding();
    // Closes an open match popup and the mission-victory popup, then opens this one.
    static PopupBSNMatchInfo* Create(const BSNMapInfo& map, const std::string& playerName, int currentGold,
                                     bool revenge);
    static PopupBSNMatchInfo* Create(const BSNMapInfo& map, const std::string& playerName, int currentGold);
    static void DestroyPopup();

    // `currentGold`: the defender's gold.
    void SetInfo(const BSNMapInfo& map, const std::string& playerName, int currentGold);
    void SetGunInfo();
    void OnAttackClick();
    void StartMission();
    void OnRefindMatchClick();
    void RefindMatch();
    void SelectGun();
    void OnBackBtnClick() override;

    // The possible outcome of a defender's gold: ceil(gold × P / 100) and that × the head-shot rate
    // with the fraction dropped, in single precision.
    static std::pair<int, int> PossibleGold(int defenderGold, int maxAchievedPercent, float headshotRate);
};

}  // namespace game
