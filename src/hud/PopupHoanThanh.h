#pragma once
// The mission-complete popup: the reward screen of a won mission. It lists the rewards as rows
// that appear one after the other, fills an experience bar from the player's old experience to the
// new one, shows the rank of a boss fight or the kill reward of the endless mode, and its OK
// reports the win to the server, or first offers the reward multiplier, or (after a boss fight,
// which the server already knows) returns to the menu.
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"
#include "foundation/RewardItem.h"
#include "foundation/Ulq_UIProgressBar.h"
#include "net/records/BossRecords.h"
#include "ui/UILabel.h"
#include "ui/UITweener.h"

namespace game {

class PopupHoanThanh : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_title;
    engine::Ref<Ulq_UIProgressBar> pb_expProcess;
    engine::Ref<ui::UITweener> tween_first;
    engine::Ref<engine::GameObject> RootRewardItem;
    engine::Ref<engine::GameObject> rewardTemplate;
    engine::Ref<ui::UILabel> lb_RankBoss;
    engine::Ref<ui::UILabel> lb_EndlessReward;

    int BattlePoint = 0;
    int bpThuong = 0;
    int bpTong = 0;
    int exp = 0;
    std::vector<engine::Ref<RewardItem>> listItems;
    MISSION_TYPE missionType = MISSION_TYPE::STORY;
    std::optional<HTTPEndBossMissionResponse> bossResponse;
    // What the experience bar was given: its first fill and its target in bar units (the whole
    // part counts the level-ups).
    float expStart = 0;
    float expTarget = 0;

    static engine::Ref<PopupHoanThanh>& instance();
    // Story, farm, weekly-event, player-versus-player and challenge missions.
    static PopupHoanThanh* Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                                  int exp);
    // The endless mode.
    static PopupHoanThanh* Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                                  int exp, int enemyCount, int reward, int gem);
    // A base attack (the gold argument is not used: the popup works the attacker's gold out).
    static PopupHoanThanh* Create(int Gold, MISSION_TYPE missionType, int bpTrongTran, int bpThuong,
                                  int bpTong, int exp);
    // A boss fight, from the end-boss reply (before its user data is applied).
    static PopupHoanThanh* CreateHoanThanhBoss(const HTTPEndBossMissionResponse& endBossResponse);
    static void DestroyPopup();

    // The attacker's gold of a base attack: truncate(killed × truncate(P / 100 × G / map)); 0 when
    // the map weighs nothing.
    static int BaseAttackGold(int percent, int defenderGold, float mapWeight, float killedWeight);
    // The experience bar's first fill and target for a gain (a full bar without a positive cap).
    static std::pair<float, float> ExpBar(int oldExp, int level, int gain);

    void OnOkClick();
    void OnBackBtnClick() override { OnOkClick(); }
    void Reposition();

private:
    static PopupHoanThanh* Open();
    void Begin(bool bossLabel, bool endlessLabel);
    void AddRow(const std::string& key, int number, RewardItem::FinishMissionRewardType type);
    void Store(MISSION_TYPE type, int bpTrongTran, int bonus, int total, int experience);
    void Finish();
};

}  // namespace game
