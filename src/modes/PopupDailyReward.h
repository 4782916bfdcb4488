#pragma once
// The daily reward ("GUI/Popup/PopupDailyReward_Version2"): once per server day the player takes
// battle points, energy or gold. The amounts rise with the player-versus-player rank points in the
// tiers of the "Other" table; the popup shows the current tier beside the next one and the rank
// points it needs, and Go leads to the player-versus-player popup to climb. The server decides the
// amount and records the day; the client sends only the kind.
//
// A table whose reward lists run short never reads past them: the current tier takes the last
// amount of a list (as the server pays), and a next tier that is not in every list is not shown.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupDailyReward : public PopupBase {
public:
    static inline const engine::Vector3 kLeftPanelAlone{206, -31, 0};

    engine::Ref<ui::UISprite> SprMedal;
    engine::Ref<engine::GameObject> LeftPanel, RightPanel;
    engine::Ref<ui::UILabel> lb_Title, lb_selectBP, lb_selectEnergy, lb_selectGold, lb_goToPvP,
        lb_current_point, lb_next_point, lb_current_bp, lb_current_energy, lb_current_gold, lb_higher_bp,
        lb_higher_energy, lb_higher_gold;
    int _curPoint = 0, _nextPoint = 0;
    int _curbp = 0, _curEnergy = 0, _curGold = 0;
    int _highbp = 0, _highEnergy = 0, _highGold = 0;

    static engine::Ref<PopupDailyReward>& instance();
    static PopupDailyReward* Create();
    static void DestroyPopup();

    // The tier of `rankPoint`: how many thresholds it reaches (each one is compared).
    static int Tier(const std::vector<int>& thresholds, int rankPoint);

    void SetInfo();
    // The rank points reach the last threshold (or the table has none).
    bool IsMaxRank() const;
    void SetRankIcon();
    // Player versus player is still locked.
    static bool CheckPVP();

    void OnClick_BtnBP() { Choose(1, "Added BP"); }
    void OnClick_BtnStanima() { Choose(2, "Added Energy"); }
    void OnClick_BtnGold() { Choose(3, "Added Gold"); }
    void OnClick_BtnGo();
    void OnCancelButtonClick() { DestroyPopup(); }
    void OnBackBtnClick() override;
    void Start() override;

private:
    void Choose(int rewardIndex, const char* line);
    void ShowNextTier(bool shown);
};

}  // namespace game
