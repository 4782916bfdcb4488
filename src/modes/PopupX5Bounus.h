#pragma once
// The offer after a won story, farm or player-versus-player mission ("GUI/Popup/PopupX5Bounus"):
// pay gems to have the server multiply the mission's rewards by the "Other" table's factor. It
// lists the rewards with the factor (as 120 x5), shows the experience bar before and after, and
// ends either way in the server client's win report, with the multiplier or without. The server
// applies the factor and takes the gems; the client only checks that the player has enough.
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"
#include "foundation/RewardItem.h"

namespace ui {
class UILabel;
class UITweener;
}  // namespace ui

namespace game {

class Ulq_UIProgressBar;

class PopupX5Bounus : public PopupBase {
public:
    using RewardType = RewardItem::FinishMissionRewardType;

    engine::Ref<engine::GameObject> root;              // parent of the rows; carries their grid
    engine::Ref<engine::GameObject> RewardItemPrefab;  // the row template
    engine::Ref<ui::UILabel> lb_gemNeed, lb_x5_des, lb_exp, lb_levelUp;
    engine::Ref<ui::UITweener> tween_first;  // the opening; the first row shows when it ends
    engine::Ref<Ulq_UIProgressBar> pb_expProcess;
    int BattlePoint = 0;  // the mission's battle points, reported to the server
    std::vector<engine::Ref<RewardItem>> listItems;
    int gem_need = 100;  // the cost; kept for a mission type without one

    static engine::Ref<PopupX5Bounus>& instance();
    // Closes an open offer and the mission-complete popup, then opens and fills the offer.
    static PopupX5Bounus* Create(MISSION_TYPE missionType, int BattlePoint, int bpThuong, int bpTong,
                                 int exp);
    static void DestroyPopup();

    void SetInfo(MISSION_TYPE missionType, int BattlePoint, int bpThuong, int bpTong, int exp);
    void SetText();
    void CreateRowRewardItem(const std::string& text, int number, int heSoNhan, RewardType rewardType);
    void Reposition();

    // The experience bar: the profile's experience and that plus the multiplied battle points, each
    // over the level's full bar (a level the table has no full bar for shows a full bar).
    static std::pair<float, float> ExpBar(int exp, int level, int gain, const std::vector<int>& maxExp);

    void OnOkeBtnClick();
    void OnNoBtnClick();
    void OnBackBtnClick() override { OnNoBtnClick(); }
};

}  // namespace game
