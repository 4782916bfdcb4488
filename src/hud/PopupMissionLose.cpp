/*
 * Runs the popup of a lost mission: a delayed reveal, the battle points earned, the prices of
 * restart and revival, and a hint. Create hands over the caller's callbacks and Fill starts
 * Reveal, which waits in real time, swaps group_Main for group_All, removes the buttons that do
 * not apply and ends with ShowHint. The restart and revival clicks lift the pause before they run
 * a callback. FinishAnim may open the revival tutorial, and while that is showing, OnRevivalClick
 * revives the player through the game manager instead of through the callback.
 */
#include "hud/PopupMissionLose.h"

#include <fmt/format.h>

#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/GamerInfo.h"
#include "foundation/MissionRewards.h"
#include "foundation/OtherConfig.h"
#include "foundation/RewardItem.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "hud/HudHelpers.h"
#include "hud/TutorialPopup.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/IMission.h"
#include "net/HTTP.h"
#include "ui/TweenAlpha.h"
#include "ui/UIGrid.h"
#include "ui/UITweener.h"

using namespace engine;

namespace game {

Ref<PopupMissionLose>& PopupMissionLose::instance() {
    return World::Current().Singleton<PopupMissionLose>();
}

PopupMissionLose* PopupMissionLose::Create(int bp, std::function<void()> backToMenuAction,
                                           std::function<void()> restartAction,
                                           std::function<void()> revivalAction, bool isHoiSinh) {
    // The lambda captures the arguments by reference and moves the callbacks out of them, so it
    // has to run before Create returns, and no more than once.
    return OpenInstance<PopupMissionLose>(instance(), "PopupMissionLose", [&](PopupMissionLose& p) {
        p.Fill(bp, std::move(backToMenuAction), std::move(restartAction), std::move(revivalAction),
               isHoiSinh);
    });
}

void PopupMissionLose::DestroyPopup() {
    CloseInstance(instance(), true);
}

// Takes ownership of the three callbacks. An empty one is allowed for restart and revival, whose
// click handlers test it.
void PopupMissionLose::Fill(int bp, std::function<void()> back, std::function<void()> restart,
                            std::function<void()> revive, bool isHoiSinh) {
    bpTrongTran = bp;
    hud::SetText(lb_message.get(), hud::Text("LoseMissionMessage"));
    hud::SetText(lb_lose.get(), hud::Text("LoseMission"));
    hud::SetText(lb_hoiSinh.get(), hud::Text("RevivalBtn"));
    hud::SetText(lb_restart.get(), hud::Text("RestartBtn"));
    hud::SetActive(group_Tip.get(), false);
    listItems.clear();
    // The template is only a hidden model; Reveal clones it for the visible row.
    hud::SetActive(rewardTemplate.get(), false);
    // Reveal may start before the fields below are set. That works because it reads them only
    // after its wait; a read placed ahead of that wait could see the old values.
    StartCoroutine(Reveal());
    isBtnHoiSinhOn = isHoiSinh;
    BackMenuAction = std::move(back);
    RestartAction = std::move(restart);
    HoiSinhAction = std::move(revive);
}

// Sets the state shown during the wait in Reveal, which later turns the two groups the other way
// round.
void PopupMissionLose::Start() {
    hud::SetActive(group_All.get(), false);
    hud::SetActive(group_Main.get(), true);
}

// The energy price on the restart button. Player-versus-player gets an empty text, as Reveal takes
// its restart button away; a type without a price of its own, or a missing config, gives the fixed
// text "01e".
std::string PopupMissionLose::RestartText(MISSION_TYPE type) {
    const OtherConfig* o = hud::Other();
    if (!o) return "01e";
    switch (type) {
        case MISSION_TYPE::STORY:
            return std::to_string(o->RestartStoryMissionTheLuc);
        case MISSION_TYPE::FARM:
            return std::to_string(o->RestartFarmMissionTheLuc);
        case MISSION_TYPE::WEEKLY_EVENT:
            return std::to_string(o->RestartWeeklyEventTheLuc);
        case MISSION_TYPE::PVP:
            return "";
        default:
            return "01e";
    }
}

// Unlike RestartText, a type without a price here starts from a base of 0 and still goes through
// ReviveGems, so "01e" appears only without the config. Missing player data counts as no revives
// used.
std::string PopupMissionLose::ReviveText(MISSION_TYPE type) {
    const OtherConfig* o = hud::Other();
    if (!o) return "01e";
    int base = 0;
    switch (type) {
        case MISSION_TYPE::STORY:
            base = o->StoryMissionHoiSinhGem;
            break;
        case MISSION_TYPE::FARM:
            base = o->FarmMissionHoiSinhGem;
            break;
        case MISSION_TYPE::WEEKLY_EVENT:
            base = o->WeeklyEventHoiSinhGem;
            break;
        case MISSION_TYPE::PVP:
            base = o->PVPHoiSinhGem;
            break;
        default:
            break;
    }
    const GamerInfo* g = hud::Gamer();
    // The surcharge grows by 10, 15, 20, ... for each revive already used in the mission.
    return std::to_string(rewards::ReviveGems(base, g ? g->SoLanHoiSinhTrongMotMission : 0));
}

Routine PopupMissionLose::Reveal() {
    const bool firstChapter = hud::InFirstStoryChapter();
    // The wait is in real seconds, so it does not depend on the game's time scale. It is longer in
    // the first story chapter, 2.1 s against 0.75 s.
    co_await Utils::WaitForRealSeconds(firstChapter ? 2.1f : 0.75f);
    hud::SetActive(group_All.get(), true);
    hud::SetActive(group_Main.get(), false);
    if (rewardTemplate && root_reward) {
        GameObject* row = Instantiate(rewardTemplate.get(), root_reward->transform());
        row->transform()->SetLocalScale({1, 1, 1});
        if (RewardItem* item = row->GetComponent<RewardItem>()) {
            item->SetInfo(hud::Text("PopupMissionLose_BP_trongTran"), bpTrongTran,
                          RewardItem::FinishMissionRewardType::BP, true);
            listItems.emplace_back(item);
        }
        // The clone is taken from a template that Fill switched off, so it has to be switched on
        // itself.
        row->SetActive(true);
    }
    if (auto* alpha = GetComponent<ui::TweenAlpha>()) {
        alpha->ResetToBeginning();
        alpha->SetEnabled(true);
        alpha->PlayForward();
    }
    // The tweens below group_All are rewound and started here, after the group became active, so
    // they play from their beginning when the player first sees it.
    if (group_All) {
        for (ui::UITweener* t : ui::UITweener::GetTweensInChildren(group_All.get())) {
            t->ResetToBeginning();
            t->SetEnabled(true);
            t->PlayForward();
        }
    }
    const MISSION_TYPE t = hud::StartReplyType();
    // The flags are applied before ShowHint runs. ShowHint can still clear isBtnRestartOn, so it
    // has to call OffRestartBtn itself.
    if (t == MISSION_TYPE::PVP) OffRestartBtn();
    if (!isBtnHoiSinhOn) OffHoiSinhBtn();
    if (!isBtnRestartOn) OffRestartBtn();
    hud::SetText(lb_TheLucRestart.get(), RestartText(t));
    hud::SetText(lb_GemHoiSinh.get(), ReviveText(t));
    ShowHint(t);
}

// Picks one of three tips for the mission and also takes the restart button away for types that do
// not allow a restart. A story mission with chapter index 0 and mission index 2 has the prefix
// "C1L3"; with a stored counter of 4 the key is "C1L3_Tip_2", and the counter becomes 5.
void PopupMissionLose::ShowHint(MISSION_TYPE t) {
    const HTTPStartMissionResponse* reply = hud::StartReply();
    if (group_Tip && TipLb) {
        TipLb->SetText("");
        hud::SetActive(group_Tip.get(), true);
        if (reply) {
            std::string prefix;
            switch (t) {
                case MISSION_TYPE::STORY:
                    prefix = fmt::format("C{}L{}", reply->ChapterIdx + 1, reply->MissionIdx + 1);
                    break;
                case MISSION_TYPE::FARM:
                    prefix = reply->SceneName;
                    break;
                case MISSION_TYPE::PVP:
                    hud::SetActive(group_Tip.get(), false);
                    break;
                case MISSION_TYPE::CHALLENGE:
                case MISSION_TYPE::BSN:
                    isBtnRestartOn = false;
                    OffRestartBtn();
                    prefix = reply->SceneName;
                    break;
                default:
                    break;
            }
            if (!prefix.empty()) {
                const int n = PlayerPrefs::GetInt(kTipLoseIndex, 0);
                // The second modulo keeps the tip number between 1 and 3 even for a negative
                // counter: -1 gives 3.
                const std::string key = prefix + "_Tip_" + std::to_string((n % 3 + 3) % 3 + 1);
                // A key without a text hides the tip group and leaves the counter as it was; the
                // counter moves on only when a tip is shown. It is one counter for all missions,
                // not one for each.
                if (!hud::HasText(key)) {
                    hud::SetActive(group_Tip.get(), false);
                } else {
                    TipLb->SetText(hud::Text(key));
                    PlayerPrefs::SetInt(kTipLoseIndex, n + 1);
                }
            }
        }
    }
    const BaseModeRun* run = BaseModeRun::Current();
    // A finished test of the player's map is recognised by a run with status DONE and no start
    // reply; it offers no restart.
    if (!reply && hud::Http() && run && run->TestMapStatus() == BaseModeRun::TestMapType::DONE) {
        isBtnRestartOn = false;
        OffRestartBtn();
    }
}

// Lifts the pause first, so the action starts with the game running. Without an action the click
// just closes the popup.
void PopupMissionLose::OnRestartClick() {
    hud::SetPause(false);
    if (RestartAction) {
        auto action = RestartAction;  // the action may replace this popup
        action();
    } else {
        DestroyPopup();
    }
}

void PopupMissionLose::OnBackToMenuClick() {
    hud::BackToMenu(BackMenuAction);
}

// During the revival tutorial the click moves the tutorial on, revives through the game manager
// and closes the popup, without touching HoiSinhAction. Otherwise the action decides what happens,
// including whether the popup closes.
void PopupMissionLose::OnRevivalClick() {
    hud::SetPause(false);
    TutorialPopup* tut = TutorialPopup::instance();
    if (tut && tut->CurrentTut() == kRevialTut) {
        tut->ShowNextTutorial();
        if (IGameManager* gm = hud::Manager()) gm->HoiSinhMainPlayerInStoryMode();
        DestroyPopup();
        return;
    }
    if (HoiSinhAction) {
        // Copied as in OnRestartClick: if the action destroys this popup, the member function
        // object would be destroyed while it is still running.
        auto action = HoiSinhAction;
        action();
    }
}

// Opens the revival tutorial at most once for a user on this device, and only while the revival
// button is visible. The first mission of the first chapter is left out, and so are players above
// level 6: level 6 still gets it, level 7 does not.
void PopupMissionLose::FinishAnim() {
    if (alreadyDidFinishEvent) return;
    // Set before the checks, so a second call on this popup does nothing even when the first one
    // opened no tutorial.
    alreadyDidFinishEvent = true;
    UlqDebug::Log("Finish Anim");
    if (!button_hoiSinh || !button_hoiSinh->activeInHierarchy()) return;
    const HTTPStartMissionResponse* reply = hud::StartReply();
    if (reply && reply->ChapterIdx == 0 && reply->MissionIdx == 0) return;
    const HTTPUserInfo* user = hud::User();
    // The user's id is part of the key, so accounts that share a device each have their own mark;
    // without a user the id is 0.
    const std::string key = std::to_string(user ? user->GID : 0) + kRevialTutSuffix;
    if (PlayerPrefs::GetInt(key, 0) != 0) return;
    const GamerInfo* gamer = hud::Gamer();
    if (gamer && gamer->Level > 6) return;
    // Removes a tutorial that may still be open before the new one is created.
    TutorialPopup::Release();
    if (TutorialPopup* tut = TutorialPopup::Create(kRevialTut)) tut->ShowTutorialAtIndex(0);
    PlayerPrefs::SetInt(key, 1);
}

// The button is hidden first and the grid laid out afterwards, so the layout sees the new state.
// Repeated calls for one button are normal, since Reveal and ShowHint can both remove the restart
// button.
void PopupMissionLose::Off(GameObject* button) {
    hud::SetActive(button, false);
    if (group_All)
        if (auto* grid = group_All->GetComponent<ui::UIGrid>()) grid->Reposition();
}

void PopupMissionLose::OffRestartBtn() {
    Off(button_restart.get());
}
void PopupMissionLose::OffHoiSinhBtn() {
    Off(button_hoiSinh.get());
}
void PopupMissionLose::OffBackBtn() {
    Off(button_back.get());
}

}  // namespace game

using game::PopupBase;
using game::PopupMissionLose;
// Registers the scene references and the handlers by name. The callbacks, the button flags and
// bpTrongTran are not registered: they are run-time state, with the callbacks and points coming
// from Fill.
TAVIK_REGISTER(PopupMissionLose, PopupBase) {
    c.Field("group_Main", &PopupMissionLose::group_Main);
    c.Field("group_All", &PopupMissionLose::group_All);
    c.Field("rewardTemplate", &PopupMissionLose::rewardTemplate);
    c.Field("root_reward", &PopupMissionLose::root_reward);
    c.Field("group_Tip", &PopupMissionLose::group_Tip);
    c.Field("TipLb", &PopupMissionLose::TipLb);
    c.Field("lb_lose", &PopupMissionLose::lb_lose);
    c.Field("lb_message", &PopupMissionLose::lb_message);
    c.Field("lb_restart", &PopupMissionLose::lb_restart);
    c.Field("lb_hoiSinh", &PopupMissionLose::lb_hoiSinh);
    c.Field("lb_TheLucRestart", &PopupMissionLose::lb_TheLucRestart);
    c.Field("lb_GemHoiSinh", &PopupMissionLose::lb_GemHoiSinh);
    c.Field("button_restart", &PopupMissionLose::button_restart);
    c.Field("button_hoiSinh", &PopupMissionLose::button_hoiSinh);
    c.Field("button_back", &PopupMissionLose::button_back);
    c.Method("OnRestartClick", &PopupMissionLose::OnRestartClick);
    c.Method("OnRevivalClick", &PopupMissionLose::OnRevivalClick);
    c.Method("OnBackToMenuClick", &PopupMissionLose::OnBackToMenuClick);
    c.Method("OnBackBtnClick", &PopupMissionLose::OnBackBtnClick);
    c.Method("FinishAnim", &PopupMissionLose::FinishAnim);
    c.Method("OffRestartBtn", &PopupMissionLose::OffRestartBtn);
    c.Method("OffHoiSinhBtn", &PopupMissionLose::OffHoiSinhBtn);
    c.Method("OffBackBtn", &PopupMissionLose::OffBackBtn);
}
