// The end of a mission: the win and its rewards by mode, the player's death and the mode's popup
// with the server operations behind its buttons, the revive, the restart and the level loads.
//
// The popups are the HUD's (IMissionPopups) and the side modes' (ISideModePopups). Without them in
// the run each step logs once and takes the way its popup's main button would: the reward goes to
// the server at once, a defeat goes back to the menu.
#include <algorithm>
#include <functional>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/MissionRewards.h"
#include "foundation/UlqDebug.h"
#include "mission/GameManager.h"
#include "mission/MissionOperations.h"
#include "mission/MissionTables.h"
#include "mission/ReloadRebornObject.h"
#include "mission/TavikCheckPoint.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IModes.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/services/TavikGPGS.h"

namespace game {

using namespace engine;

namespace {

// The pointer leads into the server client's own stored reply, not to a copy, so use it within the
// call and don't keep it. It is null both without a client and before a start reply has been
// stored.
const HTTPStartMissionResponse* StartReply() {
    HTTP* http = HTTP::Instance();
    return http && http->PreviousStartMissionResponse ? &*http->PreviousStartMissionResponse : nullptr;
}

// The server client's operations as the popups' buttons run them (looked up when pressed).
void Server(void (HTTP::*operation)()) {
    if (HTTP* http = HTTP::Instance()) (http->*operation)();
}
// Captures just the member pointer, never the client. A button pressed after the client has gone
// therefore does nothing instead of calling into a dead object.
std::function<void()> ServerAction(void (HTTP::*operation)()) {
    return [operation] { Server(operation); };
}

// The defender's map of the base attack being fought; null without one.
const BSNMapInfo* DefenderMap() {
    // Points into the data held by the current run, so the result must not outlive that run. A run
    // without map data gives null, just like no run at all.
    const BaseModeRun* run = BaseModeRun::Current();
    return run && run->MapDefData() ? &*run->MapDefData() : nullptr;
}

// The menu scene behind the loading screen (at once without one).
void LoadMenuScene() {
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance())
        loading->LoadScene(names::kSceneMain);
    else
        SceneManager::LoadScene(names::kSceneMain);
}

}  // namespace

// ---- win

void GameManager::OnWin() {
    // One win per mission: a later kill goal or a second entry into a win box changes nothing. The
    // ghost of a match marks the mission won when it dies, before it asks for the win.
    if (winProcessed_) return;
    // Kept apart from m_WinAlready because that flag may be set before this method is entered.
    // Testing m_WinAlready here would skip the whole win of such a match. m_WinAlready has its own
    // job: it makes OnMainPlayDie ignore a death that comes after the win.
    winProcessed_ = true;
    m_WinAlready = true;
    Time::SetTimeScale(0);
    m_IsPause = true;
    if (SettingManager* settings = SettingManager::Instance().get()) settings->PauseAllAudioSource(false, 2);
    if (ITavikFPSController* player = MainPlayer())
        player->GetReplayData().EndTime = m_RealTimeSinceLevelLoad;
    if (m_ai_avatar) m_ai_avatar->Lose();

    // The popup calls this back when the player presses its button, and the manager may have been
    // destroyed by then. The Ref turns null in that case and the reward step is skipped.
    Ref<GameManager> self(this);
    auto reward = [self] {
        if (self) self->OnWinGUIProcess();
    };
    if (m_MissionType != MISSION_TYPE::PVP) {
        if (IMissionPopups* popups = IMissionPopups::Get()) {
            popups->PopupMissionVictory_Create(reward);
        } else {
            LogMissingOnce("PopupMissionVictory", "no mission popups: the reward step runs at once");
            reward();
        }
        return;
    }
    // Replaces whatever message the match held before. The text tells a win by the opponent's
    // death from any other win.
    m_PVPWinLoseMessage = LocalizedText::Get(m_IsPVPWinByDoiThuDie ? "PVPIllusionDead" : "PVPNormalWin");
    if (ISideModePopups* popups = ISideModePopups::Get()) {
        popups->PopupPVPMissionResult_Create(true, m_PVPWinLoseMessage, reward);
    } else {
        LogMissingOnce("PopupPVPMissionResult", "no side-mode popups: the reward step runs at once");
        reward();
    }
}

// The reward step, run by the victory popup's button or directly without popups. It needs the
// start reply: the mode, chapter and mission come from there, not from m_MissionType. With no
// reply, the one thing left to end is a test battle, which leads back to the menu without a
// reward.
void GameManager::OnWinGUIProcess() {
    HTTP* http = HTTP::Instance();
    const HTTPStartMissionResponse* reply = StartReply();
    if (!reply) {
        // EndTestBattle stands last in the condition on purpose: it is a call on the run and must
        // not happen unless both the client and the run exist.
        if (BaseModeRun* run = BaseModeRun::Current(); http && run && run->EndTestBattle()) LoadMenuScene();
        return;
    }
    const MISSION_TYPE type = reply->Type;
    if (type == MISSION_TYPE::BOSS) {
        FinishBossFight();  // a boss fight's reward comes with its end reply
        return;
    }
    const int bpTrongTran = m_BattlePoint;
    // The cleared table is consulted for story missions alone, and before the win is sent, so it
    // describes the state prior to this win.
    const bool firstClear =
        type == MISSION_TYPE::STORY && !tables::UserMissionCleared(reply->ChapterIdx, reply->MissionIdx);
    // An empty result means the reward's row was not found, which is logged and then counted as 0.
    // A row that really grants 0 is a valid result and logs nothing.
    const std::optional<int> bonus = rewards::WinBonus(ConfigManager::instance(), type, reply->ChapterIdx,
                                                       reply->MissionIdx, firstClear, m_EnemyCount);
    if (!bonus)
        UlqDebug::LogError(
            fmt::format("GameManager: the {} reward's row (chapter {}, mission {}) is not in its table; "
                        "no bonus",
                        EnumName(type), reply->ChapterIdx, reply->MissionIdx));
    const int bpThuong = bonus.value_or(0);
    // Endless also arrives here through the player's death, since OnMainPlayDie calls OnWin for
    // it. Its popup takes the enemy count and the rate and gem of the step reached as well, so it
    // does not go through OpenRewardPopup. Without the configuration the step stays
    // default-constructed.
    if (type == MISSION_TYPE::ENDLESS) {
        const auto& other = ConfigManager::instance().OtherCfg();
        const rewards::EndlessStep step =
            other ? rewards::EndlessStepFor(m_EnemyCount, *other) : rewards::EndlessStep{};
        // The sum is passed twice, as the total and as the experience: 120 points from the battle
        // and a bonus of 30 give 150 for both.
        const int bpTong = bpTrongTran + bpThuong;
        if (IMissionPopups* popups = IMissionPopups::Get()) {
            popups->PopupHoanThanh_Create(type, bpTrongTran, bpThuong, bpTong, bpTong, m_EnemyCount,
                                          step.rate, step.gem);
        } else {
            LogMissingOnce("PopupHoanThanh", "no mission popups: the win goes to the server at once");
            missionops::WinMission(bpTong, false);
        }
        return;
    }
    OpenRewardPopup(type, bpTrongTran, bpThuong);
    // Runs after the popup was opened, or after the win was sent without one, and does not wait
    // for a button. Modes other than these three report nothing here.
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) {
        if (type == MISSION_TYPE::STORY)
            gpgs->ProcessClearChapterAchievements();
        else if (type == MISSION_TYPE::WEEKLY_EVENT)
            gpgs->ProcessWeeklyEventMissions();
        else if (type == MISSION_TYPE::PVP)
            gpgs->ProcessPvpBattle();
    }
}

// Reached from the win's reward step and from the revival popup shown on death. The return value
// tells whether this is a boss mission, not whether a request went out: a second call sends
// nothing and still returns true.
bool GameManager::FinishBossFight() {
    if (m_MissionType != MISSION_TYPE::BOSS) return false;
    // The fight is over: time holds until the result popup of the reply leads to the menu.
    Time::SetTimeScale(0);
    m_IsPause = true;
    if (m_BossFightFinished) {
        UlqDebug::CLog("GameManager: the boss fight's end was sent already");
        return true;
    }
    m_BossFightFinished = true;
    Server(&HTTP::FinishBossMission);
    return true;
}

// Shows the reward, or sends the win itself when there are no popups. Base attacks differ in both
// ways: the popup also gets the defender's gold, and the request carries the units' total weight
// and the defender's map. A missing run counts as 0 gold and a null map, a missing spawning
// manager as weight 0.
void GameManager::OpenRewardPopup(MISSION_TYPE type, int bpTrongTran, int bpThuong) {
    const int bpTong = bpTrongTran + bpThuong;
    const int exp = bpTong;
    if (IMissionPopups* popups = IMissionPopups::Get()) {
        if (type == MISSION_TYPE::BSN) {
            HTTP* http = HTTP::Instance();
            const BaseModeRun* run = BaseModeRun::Current();
            popups->PopupHoanThanh_Create(http && run ? run->DefUserGold() : 0, type, bpTrongTran, bpThuong, bpTong,
                                          exp);
        } else {
            popups->PopupHoanThanh_Create(type, bpTrongTran, bpThuong, bpTong, exp);
        }
        return;
    }
    LogMissingOnce("PopupHoanThanh", "no mission popups: the win goes to the server at once");
    HTTP* http = HTTP::Instance();
    if (!http) return;
    if (type == MISSION_TYPE::BSN) {
        IBSNSpawningManager* bsn = IBSNSpawningManager::Instance();
        const BaseModeRun* run = BaseModeRun::Current();
        http->WinBsnMission(bsn ? bsn->TotalWeight() : 0.f, bpTong, DefenderMap(),
                            run ? run->DefUserGold() : 0);
    } else {
        missionops::WinMission(bpTong, false);
    }
}

// ---- death

Routine GameManager::MainPlayDieDelay(float delay, Transform* rebornPosition, bool reloadScene) {
    // Both objects are held by Ref because the wait below gives the scene time to destroy them.
    // The raw pointers must not be used after it.
    Ref<GameManager> self(this);
    Ref<Transform> reborn(rebornPosition);
    if (SettingManager* settings = SettingManager::Instance().get())
        settings->PauseAllAudioSource(true, delay);
    if (m_ai_avatar) m_ai_avatar->SetPlayerDieTrack(true);
    const HTTPStartMissionResponse* reply = StartReply();
    // Chapter index 0 of the story ignores the given delay and waits 0.15 seconds; a call with 2
    // seconds there still opens the popup after 0.15.
    const bool firstChapter = m_MissionType == MISSION_TYPE::STORY && reply && reply->ChapterIdx == 0;
    co_await WaitForSeconds{firstChapter ? 0.15f : delay};
    if (!self) co_return;
    // A death point that went away meanwhile counts as none.
    self->OnMainPlayDie(reborn.get(), reloadScene);
}

// Clearing the flag before the call matters, as OnMainPlayDie hands it to the defeat popup. With
// no death point given, a later revive falls back to the check point.
void GameManager::OnMainPlayDieWithoutRevival() {
    m_IsCanRevival = false;
    OnMainPlayDie(nullptr, false);
}

void GameManager::BikeCrashed() {
    ITavikFPSController* player = MainPlayer();
    // A player already marked dead has been through OnMainPlayDie or is on the way there. That
    // method does not test the mark itself, so without this line a crash after a death would run
    // the defeat a second time.
    if (player && player->DeadAlready()) return;
    OnMainPlayDie(nullptr, false);
}

// The latest check point wins. It is used by a revive only when the death brought no point of its
// own.
void GameManager::UpdateCheckPoint(TavikCheckPoint* checkPoint) {
    mTavikCheckPoint = checkPoint;
}

// The three actions may be empty. Without popups just the way back counts: it is run at once, or
// the menu is loaded when it is empty, and restart and revive are dropped.
void GameManager::OpenDefeatPopup(int battlePoints, std::function<void()> back, std::function<void()> restart,
                                  std::function<void()> revive, bool isHoiSinh) {
    if (IMissionPopups* popups = IMissionPopups::Get()) {
        popups->PopupMissionLose_Create(battlePoints, std::move(back), std::move(restart), std::move(revive),
                                        isHoiSinh);
        return;
    }
    LogMissingOnce("PopupMissionLose", "no mission popups: a defeat goes back to the menu");
    if (back)
        back();
    else
        LoadMenuScene();
}

// Handles a death in each mode: stops time, remembers where a revive would put the player, then
// opens the mode's popup. A mission already won ignores it.
void GameManager::OnMainPlayDie(Transform* rebornTransform, bool reloadScene) {
    if (m_WinAlready) return;
    ITavikFPSController* player = MainPlayer();
    if (player && !player->DeadAlready()) player->SetDeadAlready(true);
    if (m_MissionType == MISSION_TYPE::BSN) {
        if (IBSNSpawningManager* bsn = IBSNSpawningManager::Instance())
            bsn->LogRemainingEnemies();
        else
            LogMissingOnce("BSNSpawningManager", "no base-attack battle in the scene: no units to log");
        if (player) player->GetReplayData().EndTime = m_RealTimeSinceLevelLoad;
    }
    if (m_ai_avatar) m_ai_avatar->SetPlayerDieTrack(true);
    // With no death point the old m_RebornTransform and m_reloadScene stay as they were. The flag
    // alone keeps the revive from using them, so it has to be set on both ways.
    if (rebornTransform) {
        m_RebornTransform = rebornTransform;
        m_reloadScene = reloadScene;
        mShouldUseRebornTransform = true;
    } else {
        mShouldUseRebornTransform = false;
    }
    Time::SetTimeScale(0);
    m_IsPause = true;

    HTTP* http = HTTP::Instance();
    // These are only handed over here; nothing is sent until a popup button runs them, or until
    // the way without popups calls back.
    const std::function<void()> back = [] { missionops::LoseMissionBackToMenu(); };
    const auto restart = ServerAction(&HTTP::LoseMissionRestart);
    const auto revive = ServerAction(&HTTP::LoseMissionRevival);
    switch (m_MissionType) {
        case MISSION_TYPE::BOSS: {
            Ref<GameManager> self(this);
            const auto finish = [self] {
                if (self) self->FinishBossFight();
            };
            if (IMissionPopups* popups = IMissionPopups::Get()) {
                popups->PopupBossRevival_Create(finish);
            } else {
                LogMissingOnce("PopupBossRevival", "no mission popups: the boss fight ends at once");
                finish();
            }
            return;
        }
        case MISSION_TYPE::PVP:
            // Without a message the match takes the common way below and gets the ordinary defeat
            // popup.
            if (m_PVPWinLoseMessage.empty()) break;
            if (ISideModePopups* popups = ISideModePopups::Get()) {
                popups->PopupPVPMissionResult_Create(false, m_PVPWinLoseMessage, back);
            } else {
                LogMissingOnce("PopupPVPMissionResult",
                               "no side-mode popups: a lost match goes back to the menu");
                back();
            }
            return;
        case MISSION_TYPE::ENDLESS:
            // An endless run has no defeat: death pays out what was reached. OnWin's own guard
            // keeps a repeated death from paying twice.
            OnWin();
            return;
        case MISSION_TYPE::CHALLENGE:
            OpenDefeatPopup(m_BattlePoint, back, restart, revive, false);
            return;
        default:
            break;
    }
    // Checked after the switch, so boss, endless and challenge missions never get here. A test
    // battle shows 0 points and empty actions, which without popups means straight to the menu.
    if (BaseModeRun* run = BaseModeRun::Current(); http && run && run->EndTestBattle()) {
        OpenDefeatPopup(0, nullptr, nullptr, nullptr, false);
        return;
    }
    if (m_MissionType == MISSION_TYPE::BSN) {
        // Client and map are looked up when the button is pressed, since the loss of a base attack
        // is reported together with the defender's map.
        const auto bsnBack = [] {
            if (HTTP* h = HTTP::Instance()) h->LoseBSNMissionBackToMenu(DefenderMap());
        };
        OpenDefeatPopup(m_BattlePoint, bsnBack, restart, revive, false);
        return;
    }
    // The one call that passes on m_IsCanRevival; base attacks and challenges pass false whatever
    // the flag says.
    OpenDefeatPopup(m_BattlePoint, back, restart, revive, m_IsCanRevival);
}

// ---- revive, restart, level loads

void GameManager::HoiSinhMainPlayerInStoryMode() {
    // Undoes the stop made by OnMainPlayDie, then picks one of three ways: reload the scene and
    // carry the pose over, revive at the death point, or revive at the last check point.
    Time::SetTimeScale(1);
    m_IsPause = false;
    if (SettingManager* settings = SettingManager::Instance().get()) settings->ResumeAllAudioSource();
    ITavikFPSController* player = MainPlayer();
    if (m_RebornTransform && mShouldUseRebornTransform) {
        if (m_reloadScene) {
            // Only the battle points and the reborn pose cross the reload, on a carrier object.
            GameObject* go = GameObject::Create(kReloadRebornObjectName);
            auto* carrier = go->AddComponent<ReloadRebornObject>();
            carrier->SetBPoint(m_BattlePoint);
            // The pose must be read before RestartLevel, because the death point belongs to the
            // scene that is about to be replaced.
            carrier->SetRebornPositionAndRotation(m_RebornTransform->position(),
                                                  m_RebornTransform->rotation());
            RestartLevel();
            return;
        }
        if (player) player->HoiSinh(m_RebornTransform.get());
        return;
    }
    // Null when no check point was reached or it has no reborn position; the player's controller
    // is then called with null.
    Transform* checkPoint = mTavikCheckPoint ? mTavikCheckPoint->RebornPostion.get() : nullptr;
    if (player) player->HoiSinh(checkPoint);
}

void GameManager::RestartLevel() {
    if (HTTP* http = HTTP::Instance()) http->IsRestartLevel = true;
    // The death and win steps leave the time scale at 0, and it is global, not part of the scene
    // being loaded.
    Time::SetTimeScale(1);
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return;
    // A negative build index cannot be loaded by number, so such a scene is loaded by its name.
    if (scene->buildIndex() >= 0)
        SceneManager::LoadScene(scene->buildIndex());
    else
        SceneManager::LoadScene(scene->name());
}

void GameManager::LoadLevel(int index) {
    SceneManager::LoadScene(index);
}

void GameManager::NextLevel() {
    if (IGUIManager* hud = IGUIManager::Instance()) hud->SetWon(true);
    Scene* scene = SceneManager::GetActiveScene();
    // The routine is started by its name, so renaming DelayLoadLevel means changing this string
    // too. Scene 4 leads to 5; with no active scene, -1 + 1 gives 0, the first scene of the build.
    StartCoroutine("DelayLoadLevel", (scene ? scene->buildIndex() : -1) + 1);
}

Routine GameManager::DelayLoadLevel(int idx) {
    co_await WaitForSeconds{0.7f};
    SceneManager::LoadScene(idx);
}

}  // namespace game
