#pragma once
// The defeat popup: the battle points earned in the run, a rotating hint, and the buttons restart,
// revive and back to menu, each running the action the mission manager handed it (the server
// client's lose operations). It starts the first-revive tutorial once per player.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"

namespace game {

class RewardItem;

class PopupMissionLose : public PopupBase {
public:
    static constexpr const char* kTipLoseIndex = "TipLoseIndex";
    static constexpr const char* kRevialTutSuffix = "_ShowRevialTut";
    static constexpr const char* kRevialTut = "Tut_Revial";

    engine::Ref<engine::GameObject> group_Main;
    engine::Ref<engine::GameObject> group_All;
    engine::Ref<engine::GameObject> rewardTemplate;  // the row template, kept hidden
    engine::Ref<engine::GameObject> root_reward;
    engine::Ref<engine::GameObject> group_Tip;
    engine::Ref<ui::UILabel> TipLb;
    engine::Ref<ui::UILabel> lb_lose, lb_message, lb_restart, lb_hoiSinh, lb_TheLucRestart, lb_GemHoiSinh;
    engine::Ref<engine::GameObject> button_restart, button_hoiSinh, button_back;
    bool isBtnHoiSinhOn = false;
    bool isBtnRestartOn = true;
    std::function<void()> BackMenuAction, RestartAction, HoiSinhAction;
    std::vector<engine::Ref<RewardItem>> listItems;
    int bpTrongTran = 0;
    bool alreadyDidFinishEvent = false;

    static engine::Ref<PopupMissionLose>& instance();
    static PopupMissionLose* Create(int bpTrongTran, std::function<void()> backToMenuAction,
                                    std::function<void()> restartAction, std::function<void()> revivalAction,
                                    bool isHoiSinh);
    static void DestroyPopup();

    engine::GameObject* Group_All() const { return group_All.get(); }
    void SetGroup_All(engine::GameObject* go) { group_All = go; }

    // The energy a restart costs and the gems a revive costs, as the popup writes them.
    static std::string RestartText(MISSION_TYPE type);
    static std::string ReviveText(MISSION_TYPE type);

    void OnRestartClick();
    void OnRevivalClick();
    void OnBackToMenuClick();
    void OnBackBtnClick() override { OnBackToMenuClick(); }
    void FinishAnim();
    void OffRestartBtn();
    void OffHoiSinhBtn();
    void OffBackBtn();

    void Start() override;

private:
    void Fill(int bp, std::function<void()> back, std::function<void()> restart, std::function<void()> revive,
              bool isHoiSinh);
    engine::Routine Reveal();
    void ShowHint(MISSION_TYPE type);
    void Off(engine::GameObject* button);
};

}  // namespace game
