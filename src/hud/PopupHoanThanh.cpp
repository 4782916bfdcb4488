/*
 * Builds the reward screen of a won mission and reports the win when the player confirms. A
 * factory opens a popup, resets it with Begin, records the numbers, adds the reward rows and ends
 * with Finish. Where Store is used, it comes before the battle-point row, which shows the limited
 * BattlePoint, and before Finish, which reads exp. The rows form a chain: the first waits for
 * tween_first, a later one for a row before it, and Finish starts tween_first once the chain is
 * built. OnOkClick chooses what to send by the type in the mission's start reply.
 */
#include "hud/PopupHoanThanh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/CampaignConfig.h"
#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"
#include "foundation/OtherConfig.h"
#include "hud/HudHelpers.h"
#include "hud/PopupMissionVictory.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/Directory.h"
#include "missionapi/IModes.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UIGrid.h"

using namespace engine;

namespace game {

namespace {
using Kind = RewardItem::FinishMissionRewardType;

// Toward zero, kept inside the range of int (not a number gives 0).
int Truncate(float v) {
    if (!std::isfinite(v))
        return v > 0 ? std::numeric_limits<int>::max() : (v < 0 ? std::numeric_limits<int>::min() : 0);
    // Converting a float outside the range of int is undefined in C++, so the limits are applied
    // first, in double, which holds both ends of int exactly. 12.9 gives 12 and -12.9 gives -12.
    const double t = std::trunc(static_cast<double>(v));
    return static_cast<int>(std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The gold row and the report in OnOkClick both take the killed weight from here, so they follow
// the same figure. Without a spawning manager it is 0, which makes the gold 0 as well.
float KilledWeight() {
    if (IBSNSpawningManager* m = IBSNSpawningManager::Instance()) return m->TotalWeight();
    LogMissingOnce("BSNSpawningManager (base-attack gold)",
                   "no base-attack spawning manager: no defender weighed");
    return 0;
}
}  // namespace

Ref<PopupHoanThanh>& PopupHoanThanh::instance() {
    return World::Current().Singleton<PopupHoanThanh>();
}

// The gold per unit of weight is cut to a whole number before the multiplication. With 20 percent,
// 10000 gold, a map weight of 300 and a killed weight of 150, 2000 / 300 = 6.67 becomes 6 and the
// result is 900, not 1000; a rate below 1 gives 0.
int PopupHoanThanh::BaseAttackGold(int percent, int defenderGold, float mapWeight, float killedWeight) {
    // The negated test also turns away a weight that is not a number, which "mapWeight <= 0" would
    // let through to the division.
    if (!(mapWeight > 0)) return 0;
    const float perWeight =
        static_cast<float>(percent) / 100.0f * static_cast<float>(defenderGold) / mapWeight;
    return Truncate(killedWeight * static_cast<float>(Truncate(perWeight)));
}

// Both ends are measured against the cap of the old level, even when the gain crosses several
// levels: 50 experience, a cap of 100 and a gain of 80 give 0.5 and 1.3. The level is used as the
// index into MaxExp and clamped, so a level past the table takes the last cap.
std::pair<float, float> PopupHoanThanh::ExpBar(int oldExp, int level, int gain) {
    const OtherConfig* other = hud::Other();
    if (!other || other->MaxExp.empty()) return {1.0f, 1.0f};
    const int last = static_cast<int>(other->MaxExp.size()) - 1;
    const int m = other->MaxExp[static_cast<size_t>(std::clamp(level, 0, last))];
    if (m <= 0) return {1.0f, 1.0f};
    const float M = static_cast<float>(m);
    // The two numbers are added as floats, so a large gain cannot overflow int.
    return {static_cast<float>(oldExp) / M, (static_cast<float>(oldExp) + static_cast<float>(gain)) / M};
}

// Closes an earlier reward popup and the victory popup before the new one is made. Returns null
// when the template cannot be instantiated, and the factories then pass that null on to their
// caller.
PopupHoanThanh* PopupHoanThanh::Open() {
    if (instance()) DestroyPopup();
    PopupMissionVictory::DestroyPopup();
    PopupHoanThanh* p = InstantiateTemplate<PopupHoanThanh>("PopupHoanThanh");
    if (p) instance() = p;
    return p;
}

// Must run before the first AddRow, because an empty listItems is what marks a row as the first of
// the chain. The two labels are hidden through their alpha and stay active objects.
void PopupHoanThanh::Begin(bool bossLabel, bool endlessLabel) {
    listItems.clear();
    hud::SetText(lb_title.get(), hud::Text("PopupHoanThanh_Title"));
    if (lb_RankBoss) lb_RankBoss->SetAlpha(bossLabel ? 1.0f : 0.0f);
    if (lb_EndlessReward) lb_EndlessReward->SetAlpha(endlessLabel ? 1.0f : 0.0f);
}

// Keeps the points of the mission between 0 and MaxBattlePointReward: 500 with a limit of 300 is
// stored as 300, and a negative limit counts as 0. Without the config there is no upper limit. The
// bonus, total and experience are kept as given.
void PopupHoanThanh::Store(MISSION_TYPE type, int bpTrongTran, int bonus, int total, int experience) {
    missionType = type;
    const OtherConfig* other = hud::Other();
    BattlePoint = std::max(0, bpTrongTran);
    if (other) BattlePoint = std::min(BattlePoint, std::max(0, other->MaxBattlePointReward));
    bpThuong = bonus;
    bpTong = total;
    exp = experience;
}

// Comes last in a factory: exp must be set by then, and tween_first must already carry the
// callbacks of the first row before it starts to play. Without player data the bar is worked out
// for level 0 with no experience.
void PopupHoanThanh::Finish() {
    const GamerInfo* gamer = hud::Gamer();
    const auto [start, target] = ExpBar(gamer ? gamer->Exp : 0, gamer ? gamer->Level : 0, exp);
    expStart = start;
    expTarget = target;
    if (pb_expProcess) {
        pb_expProcess->SetValue1(start);
        pb_expProcess->SetTargetValue2(target);
    }
    if (tween_first) {
        tween_first->SetEnabled(true);
        tween_first->PlayForward();
    }
    AddToManager(gameObject());
}

// Creates the row hidden and hooks its appearance to the end of the step before it, so the order
// of the AddRow calls is the order on screen. Does nothing without a template or a root to put the
// row under.
void PopupHoanThanh::AddRow(const std::string& key, int number, Kind type) {
    if (!rewardTemplate || !RootRewardItem) return;
    GameObject* row = Instantiate(rewardTemplate.get(), RootRewardItem->transform());
    row->transform()->SetLocalScale({1, 1, 1});
    RewardItem* item = row->GetComponent<RewardItem>();
    if (item) item->SetInfo(hud::Text(key), number, type, false);
    row->SetActive(false);
    // The callbacks run later, when the row or the popup may already be gone, so they hold Refs
    // and test them instead of keeping raw pointers.
    Ref<GameObject> rowRef(row);
    Ref<PopupHoanThanh> self(this);
    auto display = [rowRef] {
        if (!rowRef) return;
        if (RewardItem* r = rowRef->GetComponent<RewardItem>())
            r->OnDisplay();
        else
            rowRef->SetActive(true);
    };
    auto reposition = [self] {
        if (self) self->Reposition();
    };
    // A row whose template has no RewardItem is stored as a null entry, so the search goes
    // backward to the nearest entry that can still carry a callback.
    RewardItem* previous = nullptr;
    for (auto it = listItems.rbegin(); it != listItems.rend() && !previous; ++it) previous = it->get();
    if (listItems.empty()) {
        // In each branch display is placed ahead of reposition, so the grid is laid out after the
        // row has been told to appear. Without the tween nothing would trigger the first row, so
        // it is shown at once.
        if (tween_first) {
            tween_first->onFinished.Add(display, true);
            tween_first->onFinished.Add(reposition, true);
        } else {
            display();
            reposition();
        }
    } else if (previous) {
        previous->AddOnFinished(display);
        previous->AddOnFinished(reposition);
    }
    listItems.emplace_back(item);
}

PopupHoanThanh* PopupHoanThanh::Create(MISSION_TYPE type, int bpTrongTran, int bonus, int total,
                                       int experience) {
    PopupHoanThanh* p = Open();
    if (!p) return nullptr;
    p->Begin(false, false);
    p->Store(type, bpTrongTran, bonus, total, experience);
    const OtherConfig* other = hud::Other();
    p->AddRow("BPTrongTran", p->BattlePoint, Kind::BP);
    if (bonus > 0) p->AddRow(type == MISSION_TYPE::STORY ? "BPThuongLanDau" : "BPThuong", bonus, Kind::BP);
    p->AddRow("ExpStr", experience, Kind::EXP);
    if (type == MISSION_TYPE::PVP)
        p->AddRow("PopupHoanThanh_PvpPoint", other ? other->PvPWinPoint : 0, Kind::PVP_RANK);
    if (type == MISSION_TYPE::WEEKLY_EVENT) {
        const auto& weekly = ConfigManager::instance().WeeklyEventCfgList();
        const GamerInfo* gamer = hud::Gamer();
        const int idx = gamer ? gamer->WeeklyEventIdx : -1;
        // The index is checked against the table before it is used; -1 stands for no player data.
        // A bad index costs only the gem row, and the popup still opens.
        if (weekly && idx >= 0 && static_cast<size_t>(idx) < weekly->size())
            p->AddRow("PopupHoanThanh_GemReward", (*weekly)[static_cast<size_t>(idx)].GemPerWin, Kind::GEM);
        else
            Log::Warn("mission complete: no weekly event {} in the table; no gem row", idx);
    }
    p->Finish();
    return p;
}

PopupHoanThanh* PopupHoanThanh::Create(MISSION_TYPE type, int bpTrongTran, int bonus, int total,
                                       int experience, int enemyCount, int reward, int gem) {
    PopupHoanThanh* p = Open();
    if (!p) return nullptr;
    // A kill count at or below the first kill level reaches no reward step: nothing per kill, no gems.
    const OtherConfig* other = hud::Other();
    // The comparison is strict: with kill levels 10, 20 and 30, a count of 10 passes no level and
    // 11 passes one. Without the config no level is passed either. This has to be settled before
    // the gem row and the label below use the two values.
    const long steps = other ? std::count_if(other->EndlessKillLevel.begin(), other->EndlessKillLevel.end(),
                                             [&](int level) { return level < enemyCount; })
                             : 0;
    if (steps - 1 < 0) {
        reward = 0;
        gem = 0;
    }
    p->Begin(false, true);
    p->Store(type, bpTrongTran, bonus, total, experience);
    p->AddRow("BPTrongTran", p->BattlePoint, Kind::BP);
    if (bonus > 0) p->AddRow("BPThuong", bonus, Kind::BP);
    p->AddRow("ExpStr", experience, Kind::EXP);
    p->AddRow("Endless_BonusGem", gem, Kind::GEM);
    hud::SetText(p->lb_EndlessReward.get(),
                 ui::Localization::Format("Endless_RewardHoanThanh", enemyCount, reward));
    p->Finish();
    return p;
}

PopupHoanThanh* PopupHoanThanh::Create(int /*Gold*/, MISSION_TYPE type, int bpTrongTran, int bonus, int total,
                                       int experience) {
    PopupHoanThanh* p = Open();
    if (!p) return nullptr;
    p->Begin(false, false);
    p->Store(type, bpTrongTran, bonus, total, experience);
    if (type == MISSION_TYPE::BSN) {
        // Each missing input falls back to 0, and BaseAttackGold then gives 0, so the gold row is
        // still added.
        const BaseModeRun* run = hud::Http() ? BaseModeRun::Current() : nullptr;
        const auto& bsn = ConfigManager::instance().BsnCfg;
        const float mapWeight = run && run->MapDefData() ? run->MapDefData()->GetTotalEnemyWeights() : 0.0f;
        const int gold = BaseAttackGold(bsn ? bsn->MaxAchievedGoldPercentage : 0,
                                        run ? run->DefUserGold() : 0, mapWeight, KilledWeight());
        p->AddRow("BSN_Gold", gold, Kind::GOLD);
    }
    p->AddRow("BPTrongTran", p->BattlePoint, Kind::BP);
    if (bonus > 0) p->AddRow("BPThuong", bonus, Kind::BP);
    p->AddRow("ExpStr", experience, Kind::EXP);
    p->Finish();
    return p;
}

// Bypasses Store: the reply's BP serves as both the battle points and the experience, and
// BattlePoint stays 0. The fields are filled after the rows but before Finish, which needs exp for
// the bar.
PopupHoanThanh* PopupHoanThanh::CreateHoanThanhBoss(const HTTPEndBossMissionResponse& reply) {
    PopupHoanThanh* p = Open();
    if (!p) return nullptr;
    p->Begin(true, false);
    const int b = reply.PhanThuong ? reply.PhanThuong->BP : 0;
    const int g = reply.PhanThuong ? reply.PhanThuong->Gem : 0;
    if (b > 0) {
        p->AddRow("BPTrongTran", b, Kind::BP);
        p->AddRow("ExpStr", b, Kind::EXP);
    }
    if (g > 0) p->AddRow("PopupHoanThanh_GemReward", g, Kind::GEM);
    p->missionType = MISSION_TYPE::BOSS;
    p->BattlePoint = 0;
    p->bpThuong = p->bpTong = p->exp = b;
    // Keeps a copy, so the popup does not depend on how long the caller's reply lives.
    p->bossResponse = reply;
    if (reply.BossInfo) {
        const BossHitInfo& info = *reply.BossInfo;
        // A LastRank of 99 is shown as a rank; from 100 on, only the damage is shown.
        hud::SetText(p->lb_RankBoss.get(),
                     info.LastRank >= 100
                         ? ui::Localization::Format("PopupHoanThanh_NoRankBoss", info.SoDamage)
                         : ui::Localization::Format("PopupHoanThanh_RankBoss", info.LastRank, info.SoDamage));
    }
    p->Finish();
    return p;
}

void PopupHoanThanh::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupHoanThanh::Reposition() {
    if (!RootRewardItem) return;
    if (auto* grid = RootRewardItem->GetComponent<ui::UIGrid>()) grid->Reposition();
}

// Goes by the type in the start reply, not by missionType. Without HTTP or a start reply it does
// nothing and the popup stays open; the back button ends up here too.
void PopupHoanThanh::OnOkClick() {
    HTTP* http = hud::Http();
    const HTTPStartMissionResponse* reply = hud::StartReply();
    if (!http || !reply) return;
    const MISSION_TYPE type = reply->Type;
    if (type == MISSION_TYPE::BOSS) {
        hud::LoadSceneMain();
        DestroyPopup();
        return;
    }
    if (type == MISSION_TYPE::BSN) {
        // Sends the killed weight, map and defender's gold that the gold row was worked out from,
        // with a null map when there is no run or map data.
        const BaseModeRun* run = BaseModeRun::Current();
        http->WinBsnMission(KilledWeight(), bpTong, run && run->MapDefData() ? &*run->MapDefData() : nullptr,
                            run ? run->DefUserGold() : 0);
        return;
    }
    // Looks only at the first entry of the chapter list; a missing user, list or entry counts as
    // not cleared.
    const HTTPUserInfo* user = hud::User();
    const bool firstChapterClear = user && user->ChapterInfoList && !user->ChapterInfoList->empty() &&
                                   user->ChapterInfoList->front().IsChapterClear();
    if (bpTong > 0 && type != MISSION_TYPE::WEEKLY_EVENT && firstChapterClear) {
        if (type == MISSION_TYPE::CHALLENGE || type == MISSION_TYPE::ENDLESS) {
            hud::WinMission(bpTong, false);
            return;
        }
        if (ISideModePopups* modes = ISideModePopups::Get()) {
            // The offer is filled from this popup's fields, so the popup is destroyed only
            // afterwards.
            modes->PopupX5Bounus_Create(missionType, BattlePoint, bpThuong, bpTong, exp);
            DestroyPopup();
        } else {
            LogMissingOnce("PopupX5Bounus",
                           "no side-mode popups: the win is sent without the multiplier offer");
            hud::WinMission(bpTong, false);
        }
        return;
    }
    hud::WinMission(BattlePoint, false);
}

}  // namespace game

using game::PopupBase;
using game::PopupHoanThanh;
// The strings are the names under which members are registered, separate from the C++ identifiers,
// so renaming a member here does not rename its entry. The numbers and listItems are not
// registered; the factories fill them at run time.
TAVIK_REGISTER(PopupHoanThanh, PopupBase) {
    c.Field("lb_title", &PopupHoanThanh::lb_title);
    c.Field("pb_expProcess", &PopupHoanThanh::pb_expProcess);
    c.Field("tween_first", &PopupHoanThanh::tween_first);
    c.Field("RootRewardItem", &PopupHoanThanh::RootRewardItem);
    c.Field("rewardTemplate", &PopupHoanThanh::rewardTemplate);
    c.Field("lb_RankBoss", &PopupHoanThanh::lb_RankBoss);
    c.Field("lb_EndlessReward", &PopupHoanThanh::lb_EndlessReward);
    c.Method("OnOkClick", &PopupHoanThanh::OnOkClick);
    c.Method("OnBackBtnClick", &PopupHoanThanh::OnBackBtnClick);
    c.Method("Reposition", &PopupHoanThanh::Reposition);
}
