/*
 * Runs the end of a mission, from counting and reporting it to sending it to the server and
 * reacting to the reply. A win or a loss first goes through the once-per-run reports, then builds
 * a request that SendEndMission stores in the run record and sends; an accepted reply comes back
 * to OnEndAccepted, which reads that stored request to choose the next scene and the ad pacing.
 * The state in between lives in the run record and the server client, not here. Start reply, run
 * id and loss total must therefore still belong to the run being ended.
 */
#include "mission/MissionOperations.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "foundation/ConfigManager.h"
#include "mission/MissionTables.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IModes.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionRun.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/services/AdManager.h"
#include "net/services/TavikAnalytics.h"
#include "net/services/TavikGPGS.h"

namespace game::missionops {

using engine::Log;

namespace {

// What the running mission counted, as the end reports and sends it.
struct RunCounters {
    int battlePoint = 0;
    int enemyCount = 0;
    int meleeKillCount = 0;
    int pickupCount = 0;
    bool pvpWinByOpponentDeath = false;
};

// None while no mission manager exists.
std::optional<RunCounters> Counters() {
    IGameManager* gm = IGameManager::Instance();
    if (!gm) return std::nullopt;
    RunCounters c;
    c.battlePoint = gm->BattlePoint();
    c.enemyCount = gm->EnemyCount();
    c.meleeKillCount = gm->MeleeKillCount();
    c.pickupCount = gm->PickupCount();
    c.pvpWinByOpponentDeath = gm->IsPVPWinByDoiThuDie();
    return c;
}

// The kills, melee kills and picked-up weapons reports of the game service.
void ReportRunAchievements(const RunCounters& counters) {
    TavikGPGS* gpgs = TavikGPGS::Instance();
    if (!gpgs) {
        LogMissingOnce("TavikGPGS", "no game-service wrapper: the run's achievements are not reported");
        return;
    }
    gpgs->ProcessKillEnemies(counters.enemyCount);
    gpgs->ProcessUsingKnife(counters.meleeKillCount);
    gpgs->ProcessPickUpWeapons(counters.pickupCount);
}

std::string RankName(PVPRankEnum rank) {
    // The order must follow the numeric values of PVPRankEnum, since the rank is used directly as
    // the index.
    static constexpr const char* names[] = {"dong", "bac", "vang", "bachkim", "kimcuong", "master"};
    const int i = static_cast<int>(rank);
    // A value outside the table is sent as its number: 2 gives "vang", 7 gives "7".
    return i >= 0 && i < 6 ? names[i] : std::to_string(i);
}

std::optional<int> LevelOf(const std::optional<HTTPUserInfo>& user) {
    if (user && user->Gamer) return user->Gamer->Level;
    return std::nullopt;
}

// The story's intro after chapter 6's missions 2 and 6 (it loads the menu when dismissed); without
// the HUD's popups the menu comes at once.
void OpenStoryIntro(int page) {
    IMissionPopups* popups = IMissionPopups::Get();
    if (!popups) {
        LogMissingOnce("IntroPopup", "no mission popups: the story goes back to the menu at once");
        if (LoadingGUIManager* loading = LoadingGUIManager::Instance())
            loading->LoadScene(names::kSceneMain);
        else
            engine::SceneManager::LoadScene(names::kSceneMain);
        return;
    }
    popups->PopupHoanThanh_DestroyPopup();
    popups->IntroPopup_Create(page);
}

// Reaction to an accepted end reply. The old level and rank are taken first, then the user data is
// merged, then the scene is chosen; the rank, challenge and ad steps follow whichever scene was
// chosen.
void OnEndAccepted(HTTPEndMissionResponse& r) {
    HTTP* http = HTTP::Existing();
    if (!http) return;
    const HTTPUserInfo& user = http->UserInfo();
    const auto& start = http->PreviousStartMissionResponse;
    const auto& lastEnd = MissionRun::Current().lastEnd;
    // Cleared on acceptance rather than on sending, so a refused end leaves the total here for the
    // next request to carry.
    http->loseBPTichLuy = 0;
    // Copied as a number before ApplyUserData, because user refers to the client's own data and
    // would no longer show the old level afterwards.
    const auto before = user.Gamer ? std::optional<int>(user.Gamer->Level) : std::nullopt;
    // The rank to compare with comes from the start reply, so it is the one held when the match
    // began. Without that data no rank up is detected.
    const auto pvpRankBefore = start && start->UpdateUserInfo && start->UpdateUserInfo->Gamer
                                   ? std::optional<PVPRankEnum>(start->UpdateUserInfo->Gamer->PVPRank)
                                   : std::nullopt;
    // Guarded: a status-5 reply may carry no user data.
    const auto after = LevelOf(r.UpdateUserInfo);
    if (after && before && *after > *before) TrackEvent("LevelUp", {{"Level", *after}});
    http->ApplyUserData(r.UpdateUserInfo);
    const bool win = lastEnd && lastEnd->IsWin;
    // -1 stands for no start reply; it matches no story case below, so the menu loads.
    const int chapter = start ? start->ChapterIdx : -1;
    const int mission = start ? start->MissionIdx : -1;
    if (win && chapter == 6 && (mission == 2 || mission == 6))
        OpenStoryIntro(mission == 2 ? 4 : 5);
    else
        http->LoadSceneMain();
    if (r.Type == MISSION_TYPE::PVP && r.UpdateUserInfo && r.UpdateUserInfo->Gamer) {
        const auto rank = r.UpdateUserInfo->Gamer->PVPRank;
        // Ranks compare by enum value, so a higher value is a better rank; an equal or lower one
        // triggers nothing.
        if (pvpRankBefore && static_cast<int>(rank) > static_cast<int>(*pvpRankBefore)) {
            http->isShowPvPReward = true;
            TrackEvent("RankPvpUp", {{"RankName", RankName(rank)}});
        }
    }
    if (r.Type == MISSION_TYPE::CHALLENGE) {
        if (ISideModePopups* modes = ISideModePopups::Get())
            modes->ChallengeNextRandomMission();
        else
            LogMissingOnce("PopupChallengeInfo", "no challenge popup: the next challenge mission is not drawn");
    }
    if (lastEnd) ProcessShowVideoAds(*lastEnd);
}

// The service the HUD's and the side modes' popups reach these through.
class Operations final : public IMissionOperations {
public:
    void WinMission(int battlePoint, bool isUseMultiBP) override { missionops::WinMission(battlePoint, isUseMultiBP); }
    void LoseMissionBackToMenu() override { missionops::LoseMissionBackToMenu(); }
};

// Nothing reads this constant: its initialiser is what registers the service during static
// initialisation. The object is a function-local static, so the registered pointer stays valid
// after the lambda returns.
[[maybe_unused]] const bool kInstalled = [] {
    static Operations operations;
    SetDefaultService<IMissionOperations>(&operations);
    return true;
}();

}  // namespace

void TrackEvent(const std::string& name, const platform::AnalyticsParams& params) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance())
        analytics->TavikTrackingEvent(name, params);
    else
        LogMissingOnce("TavikAnalytics", "no analytics wrapper: the mission's events are not sent");
}

std::optional<MissionReplayBinaryString> ReplayOfRun(bool stampEndTime) {
    IGameManager* gm = IGameManager::Instance();
    // Without a mission manager the player is looked up directly, and the end time is then not
    // stamped even when asked for.
    ITavikFPSController* player = gm ? gm->MainPlayer() : FindMainPlayer();
    if (!player) return std::nullopt;
    MissionReplayData& replay = player->GetReplayData();
    if (stampEndTime && gm) replay.EndTime = gm->RealTimeSinceLevelLoad();
    return replay.GenerateBinaryString();
}

void CountLossOnce() {
    HTTP* http = HTTP::Existing();
    if (!http) return;
    MissionRun& run = MissionRun::Current();
    if (run.lossCountedRun == http->RunId()) return;
    // Marked before the counters are read, so a run counted while no mission manager exists adds
    // nothing later either. With a total of 30 and a run worth 50, the first call gives 80 and a
    // repeat leaves 80.
    run.lossCountedRun = http->RunId();
    if (auto c = Counters()) http->loseBPTichLuy += c->battlePoint;
}

void ReportEndOnce(bool win, std::optional<bool> x5) {
    HTTP* http = HTTP::Existing();
    if (!http) return;
    MissionRun& run = MissionRun::Current();
    // A reference to the marker of this outcome, so the assignment below writes into the run
    // record. Wins and losses are marked apart: a run already reported as lost can still be
    // reported as won.
    int& reported = win ? run.winReportedRun : run.lossReportedRun;
    if (reported == http->RunId()) return;
    reported = http->RunId();
    if (auto c = Counters()) ReportRunAchievements(*c);
    // "EndBattle" needs the start reply; the achievements above do not and have already gone out.
    if (!http->PreviousStartMissionResponse) return;
    auto params = http->ModeParams();
    params.emplace_back("Win", win ? "true" : "false");
    // When the caller gives no value the parameter is left out, which differs from sending
    // "false".
    if (x5) params.emplace_back("X5", *x5 ? "true" : "false");
    params.emplace_back("Revival", http->PreviousMissionUseRevival);
    TrackEvent("EndBattle", params);
}

bool SendEndMission(HTTPEndMissionRequest request) {
    HTTP* http = HTTP::Existing();
    if (!http) {
        LogMissingOnce("HTTP", "no server client: the end of the run is not sent");
        return false;
    }
    // Stored before the send and before the request is moved away, because OnEndAccepted takes the
    // outcome from this copy.
    MissionRun::Current().lastEnd = request;
    HTTP::OperationOptions o;
    o.acceptProcessed = true;
    o.loginOnStatus4 = true;
    // Status 4 keeps its own way to the login scene; every other refusal goes back to the menu.
    o.followUp = [] {
        // The client is looked up again because this runs later, when the one used for sending may
        // be gone.
        if (HTTP* h = HTTP::Existing()) h->LoadSceneMain();
    };
    return http->Send<Operation::EndMission>(std::move(request), &OnEndAccepted, std::move(o));
}

bool WinMission(int battlePoint, bool isUseMultiBP) {
    HTTP* http = HTTP::Instance();
    if (!http || !http->PreviousStartMissionResponse) {
        Log::Warn("mission: WinMission without a started mission");
        return false;
    }
    // Once per run, so asking for the win again sends another request but no second report.
    ReportEndOnce(true, isUseMultiBP);
    const auto& start = *http->PreviousStartMissionResponse;
    HTTPEndMissionRequest request;
    request.GameKey = start.GameKey;
    request.IsWin = true;
    request.BP = battlePoint;
    request.IsUseMultiBP = isUseMultiBP;
    request.AddLoseBP = http->loseBPTichLuy;
    const auto counters = Counters();
    // Called only for story missions, through the short-circuit below; a mission outside the table
    // counts as not fit for matches.
    auto pvpable = [&start] {
        const auto row = tables::StoryRow(start.ChapterIdx, start.MissionIdx);
        return row && row->PVPable;
    };
    // A match won by the opponent's death sends no replay. If the counters are missing, that
    // cannot be known and the replay is included.
    const bool replay = (start.Type == MISSION_TYPE::PVP && !(counters && counters->pvpWinByOpponentDeath)) ||
                        (start.Type == MISSION_TYPE::STORY && pvpable());
    if (replay) request.Replay = ReplayOfRun(false);
    if (start.Type == MISSION_TYPE::ENDLESS && counters) {
        request.EnemyKills = counters->enemyCount;
        if (const auto& other = ConfigManager::instance().OtherCfg()) {
            // Levels and rewards pair by index, so the shorter list sets the limit.
            const auto n = std::min(other->EndlessKillLevel.size(), other->EndlessRewardKC.size());
            // Each level reached overwrites the previous reward, so the last match wins and the
            // levels need ascending order. With levels 10, 20, 30, rewards 1, 2, 3 and 25 kills,
            // GEM becomes 1, then 2, and stays 2.
            for (std::size_t i = 0; i < n; ++i)
                if (counters->enemyCount >= other->EndlessKillLevel[i]) request.GEM = other->EndlessRewardKC[i];
        }
    }
    return SendEndMission(std::move(request));
}

bool LoseMissionBackToMenu() {
    HTTP* http = HTTP::Instance();
    // Must come before the request is filled, so that AddLoseBP below includes this run's points.
    CountLossOnce();
    ReportEndOnce(false, false);
    if (!http) {
        LogMissingOnce("HTTP", "no server client: the end of the run is not sent");
        return false;
    }
    HTTPEndMissionRequest request;
    request.GameKey = http->PreviousStartMissionResponse ? http->PreviousStartMissionResponse->GameKey : std::string{};
    request.IsWin = false;
    request.AddLoseBP = http->loseBPTichLuy;
    return SendEndMission(std::move(request));
}

void ProcessShowVideoAds(const HTTPEndMissionRequest& lastEnd) {
    HTTP* http = HTTP::Existing();
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!http || !other || !http->UserInfo().Gamer) return;
    const GamerInfo& gamer = *http->UserInfo().Gamer;
    // Users with any paid gems or below the table's level leave here, before the ad manager is
    // initialised and without changing the factor.
    if (gamer.GemDaNap > 0 || gamer.Level < other->AndroidVideoAdsMinLevel) return;
    AdManager* ads = AdManager::Instance();
    if (ads) ads->Init(nullptr);
    float& factor = MissionRun::Current().showVideoAdsFactor;
    // A negative factor means it has not been set yet; the table's initial value is taken once and
    // later ends build on it.
    if (factor < 0) factor = other->AndroidInitialVideoAdsFactor;
    if (lastEnd.IsWin) {
        factor += other->AndroidVideoAdsFactorPerWin;
        // Only a win can show the ad, and the factor resets only if one was shown; otherwise it
        // stays at 1 or more and the next win tries again. Starting at 0.25, a loss worth 0.25
        // gives 0.5, and a win worth 0.5 then reaches 1.
        if (factor >= 1 && ads && ads->ShowInterstitialAdVideo()) factor = 0;
    } else {
        // Losses bring the next ad closer but never show one themselves.
        factor += other->AndroidVideoAdsFactorPerLose;
    }
}

}  // namespace game::missionops
