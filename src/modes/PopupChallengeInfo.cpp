/*
 * Shows the day's challenge and lets the player start it or cash in the win streak. Create either
 * fills the popup from the profile or, when the profile has no usable mission, sends a request
 * through Init and leaves the filling to the reply. SetInfo copies the mission index and streak
 * into the popup, and both buttons act on those copies, so SetInfo must run again after the
 * profile changes.
 */
#include "modes/PopupChallengeInfo.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "foundation/MissionRewards.h"
#include "menu/MenuServices.h"
#include "modes/SideModeHelpers.h"
#include "modes/SideModeOperations.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupChallengeInfo>& PopupChallengeInfo::instance() {
    return World::Current().Singleton<PopupChallengeInfo>();
}

PopupChallengeInfo* PopupChallengeInfo::Create() {
    return OpenInstance<PopupChallengeInfo>(instance(), "PopupChallengeInfo", [](PopupChallengeInfo& p) {
        const GamerInfo* g = Profile();
        // A missing profile, a mission not yet drawn and a challenge flagged as cheated all lead
        // to a new draw; the labels are not filled on this branch.
        if (!g || !g->MissionFirstInit() || g->ChallengeCheated())
            Init();
        else
            p.SetInfo();
    });
}

void PopupChallengeInfo::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupChallengeInfo::Init() {
    HTTP* http = Client();
    if (!http) return;
    HTTPRandomMissionRequest request;
    const GamerInfo* g = Profile();
    // The flag goes along with the request, so the server can tell a redraw after cheating from a
    // first draw.
    request.Cheated = g && g->ChallengeCheated();
    const ChapterInfo* cleared = http->UserInfo().GetLastestClearedChapter();
    if (!cleared) Log::Warn("PopupChallengeInfo: no cleared chapter: the challenge is drawn from chapter 0");
    // Without a cleared chapter the request falls back to chapter index 0 instead of being
    // dropped.
    request.ChapterIdx = cleared ? cleared->ChapterIdx : 0;
    RandomMission(std::move(request));
}

int PopupChallengeInfo::StreakReward(int streak, float rate, int baseReward) {
    return rewards::ChallengeStreakReward(streak, rate, baseReward);
}

void PopupChallengeInfo::SetInfo() {
    const GamerInfo* g = Profile();
    _missionIndex = g ? g->ChallengeMission() : 0;
    _streak = g ? g->WinningStreak() : 0;
    // The server draws the day's mission from the challenge table ("WiningChallenge").
    const auto& table = ConfigManager::instance().ChallengeMissionCfgList();
    // The index comes from the server and the table from the local configuration, so it is checked
    // against the table's size before use. On a mismatch the name is emptied but the rest of the
    // popup is still filled.
    if (table && _missionIndex >= 0 && _missionIndex < static_cast<int>(table->size())) {
        _missionName = (*table)[static_cast<std::size_t>(_missionIndex)].SceneName;
        SetSprite(_SprMission, _missionName);
    } else {
        Log::Warn("PopupChallengeInfo: the challenge table has no mission {}: no picture", _missionIndex);
        _missionName.clear();
    }
    const OtherConfig* other = Other();
    const float rate = other ? other->ChallengeRewardRate : 0;
    const int base = other ? other->ChallengeBaseReward : 0;
    // A streak of 0 pays nothing and skips the formula, while the next reward is worked out for
    // one win more. At a streak of 3, _curBP is the reward for 3 and _nextBP the reward for 4.
    _curBP = _streak > 0 ? StreakReward(_streak, rate, base) : 0;
    _nextBP = StreakReward(_streak + 1, rate, base);
    sidemodes::SetText(lb_title, Format("Challenge_Title"));
    sidemodes::SetText(lb_nextTitle, Format("Challenge_NextTitle"));
    sidemodes::SetText(lb_lose, Format("Challenge_Lose"));
    sidemodes::SetText(lb_accept, Format("Challenge_Accept"));
    sidemodes::SetText(lb_winstreak, Format("Challenge_WinStreak", _streak));
    sidemodes::SetText(lb_curReward, Format("Challenge_Stop", _curBP));
    sidemodes::SetText(lb_nextReward, Format("Challenge_NextReward", _nextBP));
    sidemodes::SetText(lb_energy, std::to_string(other ? other->ChallengeTheLuc : 0));
}

void PopupChallengeInfo::BtnGo_Click() {
    const OtherConfig* other = Other();
    // Energy is checked before the start; without the "Other" table the cost counts as 0.
    if (EnergyShort(other ? other->ChallengeTheLuc : 0)) {
        OpenEnergyPopup();
        return;
    }
    StartMission(MISSION_TYPE::CHALLENGE, _missionIndex);
}

void PopupChallengeInfo::BtnStop_Click() {
    // With no streak there is nothing to claim, so neither the request nor the effect starts.
    if (_streak <= 0) return;
    RequestGetChallengeReward();
    if (_Effect) {
        // Switching off and then on gives an effect that is already active a fresh start on each
        // claim.
        _Effect->SetActive(false);
        _Effect->SetActive(true);
    }
}

void PopupChallengeInfo::OnBackBtnClick() {
    // Back is ignored while a tutorial is showing, so it cannot close the popup under a tutorial
    // step. Exists is asked first, before Showing is called.
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupChallengeInfo;
TAVIK_REGISTER(PopupChallengeInfo, PopupBase) {
    c.Field("lb_title", &PopupChallengeInfo::lb_title);
    c.Field("lb_nextTitle", &PopupChallengeInfo::lb_nextTitle);
    c.Field("lb_lose", &PopupChallengeInfo::lb_lose);
    c.Field("lb_accept", &PopupChallengeInfo::lb_accept);
    c.Field("lb_winstreak", &PopupChallengeInfo::lb_winstreak);
    c.Field("lb_nextReward", &PopupChallengeInfo::lb_nextReward);
    c.Field("lb_curReward", &PopupChallengeInfo::lb_curReward);
    c.Field("lb_energy", &PopupChallengeInfo::lb_energy);
    c.Field("_SprMission", &PopupChallengeInfo::_SprMission);
    c.Field("_Effect", &PopupChallengeInfo::_Effect);
    c.Method("BtnGo_Click", &PopupChallengeInfo::BtnGo_Click);
    c.Method("BtnStop_Click", &PopupChallengeInfo::BtnStop_Click);
    c.Method("OnCancelButtonClick", &PopupChallengeInfo::OnCancelButtonClick);
    c.Method("OnBackBtnClick", &PopupChallengeInfo::OnBackBtnClick);
}
