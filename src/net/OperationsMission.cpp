// Mission operations: start, restart, revive, the ends of a run, and the daily boss fight.
#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "foundation/ConfigManager.h"
#include "net/HTTP.h"

namespace game {

using namespace engine;

namespace {

// The text the analytics events carry as "Mode". A value outside the listed modes goes out as its
// decimal number, so a value of 42 gives "42" and the event still tells it apart.
std::string ModeName(MISSION_TYPE type) {
    switch (type) {
        case MISSION_TYPE::STORY: return "story";
        case MISSION_TYPE::FARM: return "farm";
        case MISSION_TYPE::WEEKLY_EVENT: return "weekly_event";
        case MISSION_TYPE::PVP: return "pvp";
        case MISSION_TYPE::BOSS: return "boss";
        case MISSION_TYPE::CHALLENGE: return "challenge";
        case MISSION_TYPE::ENDLESS: return "endless";
        case MISSION_TYPE::BSN: return "bsn";
    }
    return std::to_string(static_cast<int>(type));
}

// None when the reply has no user data or no profile in it, so the caller skips its level
// comparison instead of comparing with 0.
std::optional<int> LevelOf(const std::optional<HTTPUserInfo>& user) {
    if (user && user->Gamer) return user->Gamer->Level;
    return std::nullopt;
}

}  // namespace

// The restart price that LoseMissionRestart checks. It is 0 while the "Other" table is not loaded
// and for modes without an entry, PVP among them, so a balance of 0 is then enough.
int HTTP::GetTheLucRestart(MISSION_TYPE type) {
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!other) return 0;
    switch (type) {
        case MISSION_TYPE::STORY: return other->RestartStoryMissionTheLuc;
        case MISSION_TYPE::FARM: return other->RestartFarmMissionTheLuc;
        case MISSION_TYPE::WEEKLY_EVENT: return other->RestartWeeklyEventTheLuc;
        default: return 0;
    }
}

// The gem price of a revive, checked by LoseMissionRevival. Unlike the restart price it has an
// entry for PVP; other unlisted modes and a missing table give 0.
int HTTP::GetGemHoiSinh(MISSION_TYPE type) {
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!other) return 0;
    switch (type) {
        case MISSION_TYPE::STORY: return other->StoryMissionHoiSinhGem;
        case MISSION_TYPE::FARM: return other->FarmMissionHoiSinhGem;
        case MISSION_TYPE::WEEKLY_EVENT: return other->WeeklyEventHoiSinhGem;
        case MISSION_TYPE::PVP: return other->PVPHoiSinhGem;
        default: return 0;
    }
}

platform::AnalyticsParams HTTP::ModeParams() const {
    // Empty before any start reply is kept, so an event sent then carries no mode or mission.
    if (!PreviousStartMissionResponse) return {};
    return {{"Mode", ModeName(PreviousStartMissionResponse->Type)}, {"Mission", PreviousStartMissionResponse->SceneName}};
}

// ---- start

void HTTP::AcceptStartReply(HTTPStartMissionResponse& reply) {
    if (missionScreens()) missionScreens()->PlaySoundStartBattle();
    PreviousMissionUseRevival = 0;
    ++runId_;
    // Kept before the event below, because ModeParams reads this copy; set later, "StartBattle"
    // would name the previous run. The reply itself stays intact for OnStartReply, which still
    // reads its Type and SceneName.
    PreviousStartMissionResponse = reply;
    ApplyUserData(reply.UpdateUserInfo);
    if (missionFlow()) missionFlow()->TrackEvent("StartBattle", ModeParams());
}

void HTTP::EnterMissionScene(const HTTPStartMissionResponse& reply) {
    std::string scene = reply.SceneName;
    // An endless run ignores the reply's SceneName and takes the scene from the table.
    if (reply.Type == MISSION_TYPE::ENDLESS) {
        const auto& other = ConfigManager::instance().OtherCfg();
        scene = other ? other->EndlessSceneName : std::string{};
    }
    if (sceneLoader()) sceneLoader()->LoadScene(scene);
    if (missionScreens()) missionScreens()->ShowInGameScreen();
}

// Shared by start and restart. After the common bookkeeping the mode picks how the scene is
// reached: an open farm popup stops its roll on the scene, PVP goes through the pre-match screen,
// and the rest load the scene at once.
void HTTP::OnStartReply(HTTPStartMissionResponse& reply) {
    AcceptStartReply(reply);
    const auto type = reply.Type;
    // A farm start with the popup closed fails this test and ends in the last branch, which enters
    // the mission directly.
    if (type == MISSION_TYPE::FARM && missionScreens() && missionScreens()->IsFarmPopupOpen()) {
        missionScreens()->StopFarmRollingAt(reply.SceneName);
    } else if (type == MISSION_TYPE::PVP) {
        if (missionScreens()) {
            missionScreens()->OpenPvpPreMatch(reply.SceneName);
            missionScreens()->ClosePvpInfoPopup();
        }
    } else {
        EnterMissionScene(reply);
    }
}

// Runs after accepted and failed replies alike, so the farm-cycle popup does not outlive the
// request.
void HTTP::AfterStartReply() {
    if (missionScreens()) missionScreens()->CloseFarmCyclePopup();
}

void HTTP::StartMission(HTTPStartMissionRequest request) {
    OperationOptions o;
    o.applyUserDataOnRefusal = true;
    // The status is ignored: a transport failure, an unreadable reply and a refusal all close the
    // farm popups. Capturing plain this works because Send's handler first checks that the client
    // still exists.
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) {
        if (missionScreens() && missionScreens()->IsFarmPopupOpen()) missionScreens()->CloseFarmPopup();
        AfterStartReply();
    };
    Send<Operation::StartMission>(std::move(request), [this](HTTPStartMissionResponse& r) {
            OnStartReply(r);
            AfterStartReply();
        }, std::move(o));
}

// ---- restart, revive

void HTTP::CountLossOnce() {
    if (missionFlow()) missionFlow()->CountLossOnce();
}

void HTTP::ReportEndOnce(bool win, std::optional<bool> x5) {
    if (missionFlow()) missionFlow()->ReportEndOnce(win, x5);
}

void HTTP::SendEndMission(HTTPEndMissionRequest request) {
    if (missionFlow()) missionFlow()->SendEndMission(std::move(request));
}

void HTTP::LoseMissionRestart() {
    // The loss is recorded before the energy check, so it counts even when the restart is turned
    // down. Both calls act once per run, so pressing restart again after the energy popup adds
    // nothing.
    CountLossOnce();
    ReportEndOnce(false, false);
    // Without a user ID and token there is no user to stamp on a request, so the level restarts
    // locally and the server is not asked.
    if (userInfo.GID == 0 && userInfo.AccessToken.empty()) {
        if (missionFlow()) {
            missionFlow()->MarkTutorialDone();
            missionFlow()->RestartLevelLocally();
        }
        return;
    }
    const auto type = PreviousStartMissionResponse ? PreviousStartMissionResponse->Type : MISSION_TYPE::STORY;
    const int cost = GetTheLucRestart(type);
    const int energy = userInfo.Gamer ? userInfo.Gamer->TheLuc : 0;
    // Energy equal to the price is enough: with a price of 5, a balance of 5 sends the request and
    // 4 opens the energy popup. Nothing is deducted here; the new balance comes with the reply's
    // user data.
    if (energy < cost) {
        if (missionScreens()) missionScreens()->OpenEnergyPopup();
        return;
    }
    if (missionFlow()) missionFlow()->MarkTutorialDone();
    IsRestartLevel = true;
    OperationOptions o;
    o.applyUserDataOnRefusal = true;
    o.onFailure = [this](std::optional<HTTP_STATUS_CODE>) {
        if (missionScreens() && missionScreens()->IsFarmPopupOpen()) missionScreens()->CloseFarmPopup();
        AfterStartReply();
    };
    // The request names no mission. An accepted reply is handled like a fresh start, so it gets a
    // new run number and a revive count of 0.
    Send<Operation::RestartMission>(HTTPStartMissionRequest{}, [this](HTTPStartMissionResponse& r) {
            OnStartReply(r);
            AfterStartReply();
        }, std::move(o));
}

void HTTP::LoseMissionRevival() {
    const auto type = PreviousStartMissionResponse ? PreviousStartMissionResponse->Type : MISSION_TYPE::STORY;
    const int gems = userInfo.Gamer ? userInfo.Gamer->Gem : 0;
    // A missing profile counts as 0 gems, so any price above 0 leads to the purchase popup and no
    // request is sent.
    if (gems < GetGemHoiSinh(type)) {
        if (missionScreens()) missionScreens()->OpenPurchasePopup();
        return;
    }
    OperationOptions o;
    Ref<HTTP> self(this);
    // The popup's button may be pressed long after the reply was handled, so this holds a Ref and
    // checks it instead of relying on this.
    o.followUp = [self] {
        if (HTTP* h = self.get()) h->LoadSceneMain();
    };
    Send<Operation::MissionHoiSinh2>(HTTPHoiSinhRequest{}, [this](HTTPHoiSinhResponse& r) {
            if (missionScreens()) missionScreens()->PlaySoundConfirmHoiSinh();
            // Counted only once the server accepts, so a refused revive leaves the count alone.
            // Two accepted revives in one run give 2, and the next accepted start sets it back to
            // 0.
            ++PreviousMissionUseRevival;
            ApplyUserData(r.UpdateUserInfo);
            if (missionFlow()) {
                if (PreviousStartMissionResponse) missionFlow()->TrackEvent("HoiSinh", ModeParams());
                missionFlow()->RevivePlayer();
            }
            if (missionScreens()) missionScreens()->CloseDefeatPopup();
        }, std::move(o));
}

// ---- end of a run

void HTTP::LoseBSNMissionBackToMenu(const BSNMapInfo* defender) {
    // Must come before AddLoseBP is filled below, since it adds the run's battle points to the
    // loss total.
    CountLossOnce();
    ReportEndOnce(false, false);
    HTTPEndMissionRequest request;
    request.GameKey = PreviousStartMissionResponse ? PreviousStartMissionResponse->GameKey : std::string{};
    request.IsWin = false;
    request.AddLoseBP = loseBPTichLuy;
    request.DefenderID = defender ? defender->GID : 0;
    if (missionFlow()) request.Replay = missionFlow()->ReplayOfRun(false);
    SendEndMission(std::move(request));
}

void HTTP::WinBsnMission(float totalWeights, int battlePoint, const BSNMapInfo* defender, int defenderGold) {
    // A loss can be sent without a defender or start reply, using 0 and an empty key; a win needs
    // both, and otherwise only logs a warning.
    if (!PreviousStartMissionResponse || !defender) {
        Log::Warn("net: WinBsnMission without a started base attack");
        return;
    }
    HTTPEndMissionRequest request;
    request.GameKey = PreviousStartMissionResponse->GameKey;
    request.IsWin = true;
    request.BP = battlePoint;
    request.heSoGold = totalWeights;
    request.Weight = defender->GetTotalEnemyWeights();
    request.DefenderID = defender->GID;
    request.DefenderGold = defenderGold;
    // True sets the replay's end time to now, which the loss does not ask for.
    if (missionFlow()) request.Replay = missionFlow()->ReplayOfRun(true);
    SendEndMission(std::move(request));
}

// ---- boss fight

void HTTP::GetBossInfo(bool showPopup) {
    // Kept in a member that the reply reads and then clears, so the latest call before a reply
    // decides whether the popup opens.
    requestOpenDanhBossPopup = showPopup;
    OperationOptions o;
    o.showWait = showPopup;
    Send<Operation::GetBossHitInfo>(HTTPRequestBase{}, [this](HTTPBossInfoResponse& r) {
            lastBossInfoResponse_ = r;
            // The first Boss1 entry wins. With none in the list the popup still opens, without a
            // hit, and the daily event cooldown is left as it was.
            std::optional<BossHitInfo> boss1;
            for (const auto& hit : r.ListHits)
                if (hit.Loai == BossType::Boss1) {
                    boss1 = hit;
                    break;
                }
            if (requestOpenDanhBossPopup) {
                if (missionScreens()) missionScreens()->OpenBossPopup(boss1);
                requestOpenDanhBossPopup = false;
            }
            if (missionScreens()) {
                if (boss1) missionScreens()->SetDailyEventCooldown(boss1->ThoiGian);
                missionScreens()->CloseDailyEventPopup();
            }
        }, std::move(o));
}

void HTTP::StartBossMission(BossType loai) {
    HTTPStartMissionRequest request;
    request.Type = MISSION_TYPE::BOSS;
    request.LoaiBoss = loai;
    OperationOptions o;
    o.applyUserDataOnRefusal = true;
    Send<Operation::StartBossMission>(std::move(request), [this](HTTPStartMissionResponse& r) {
            ApplyUserData(r.UpdateUserInfo);
            if (missionScreens()) missionScreens()->PlaySoundStartBattle();
            PreviousMissionUseRevival = 0;
            // Starts at 0 and is then taken from the first table entry for the boss named in the
            // reply, not the one requested; no table or no matching entry leaves 0.
            SoLanDaHoiSinhDanhBoss = 0;
            if (const auto& other = ConfigManager::instance().OtherCfg())
                for (const auto& b : other->Bosses)
                    if (b.Loai == r.LoaiBoss) {
                        SoLanDaHoiSinhDanhBoss = b.SoLanHoiSinh;
                        break;
                    }
            TongDameDanhBoss = 0;
            // The run number and the reply are both set before "StartBattle" is tracked, so the
            // event describes this fight.
            ++runId_;
            PreviousStartMissionResponse = r;
            if (missionFlow()) missionFlow()->TrackEvent("StartBattle", ModeParams());
            if (sceneLoader()) sceneLoader()->LoadScene(r.SceneName);
            if (missionScreens()) missionScreens()->ShowInGameScreen();
        }, std::move(o));
}

void HTTP::FinishBossMission() {
    if (!PreviousStartMissionResponse) {
        Log::Warn("net: FinishBossMission without a started fight");
        return;
    }
    ReportEndOnce(true, std::nullopt);
    HTTPEndBossMissionRequest request;
    request.GameKey = PreviousStartMissionResponse->GameKey;
    request.LoaiBoss = PreviousStartMissionResponse->LoaiBoss;
    request.TotalDamage = TongDameDanhBoss;
    LastEndBossMissionRequest = request;
    OperationOptions o;
    o.acceptProcessed = true;
    Ref<HTTP> self(this);
    // Refusals other than 4 apply the reply's user data, then go back to the menu; 4 goes to login.
    auto handler = [this, self](const platform::HttpResult& reply) {
        if (!self.get()) return;
        auto toMain = [self] {
            if (HTTP* h = self.get()) h->OnResponseEndBossFailByServer();
        };
        if (PostProcessResponse(reply)) {
            if (auto r = ReadReply<HTTPEndBossMissionResponse>(reply, toMain)) {
                if (r->Status == HTTP_STATUS_CODE::OK || r->Status == HTTP_STATUS_CODE::E_PROCESSED_GAME_TOKEN) {
                    // Cleared only on an accepted end; any failure keeps the total.
                    loseBPTichLuy = 0;
                    // Read before ApplyUserData below overwrites the profile; afterwards both
                    // levels would match and no "LevelUp" would be tracked. Going from 11 to 13
                    // tracks one event with Level 13.
                    const auto before = userInfo.Gamer ? std::optional<int>(userInfo.Gamer->Level) : std::nullopt;
                    const auto after = LevelOf(r->UInfo);
                    if (after && before && *after > *before && missionFlow())
                        missionFlow()->TrackEvent("LevelUp", {{"Level", *after}});
                    if (missionScreens()) missionScreens()->OpenBossResult(*r);
                    ApplyUserData(r->UInfo);
                } else if (r->Status == HTTP_STATUS_CODE::E_INVALID_ACCESS_TOKEN) {
                    // No follow-up is passed, so the popup leads to the login scene instead of the
                    // main menu.
                    OnRequestFailByServerResult(r->Status, r->ErrorMsg, nullptr);
                } else {
                    ApplyUserData(r->UInfo);
                    OnRequestFailByServerResult(r->Status, r->ErrorMsg, toMain);
                }
            }
        }
        CloseNetworkWait();
    };
    // Must precede ToJsonText, which turns the request into text; a later stamp would not reach
    // the server.
    Stamp(request);
    SendRequest(OperationTraits<Operation::EndBossMission>::path, platform::ToJsonText(request), std::move(handler),
                true, "LoadingLabel");
}

}  // namespace game
