#include "Road.h"

#include <fmt/format.h>

#include "ReplayJson.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menu/GUIScreenMain.h"
#include "missionapi/MissionApi.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "ui/UICamera.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// The open result popups (each found by its behaviour's registered class name), in one pass over
// the behaviours.
struct ResultPopups {
    GameObject* victory = nullptr;
    GameObject* complete = nullptr;
    GameObject* lose = nullptr;
    GameObject* boss = nullptr;
    GameObject* pvp = nullptr;  // a match's result
};

ResultPopups OpenResultPopups() {
    ResultPopups open;
    for (Behaviour* b : FindObjectsOfType<Behaviour>()) {
        const ClassInfo* info = b->classInfo();
        if (!info || !b->gameObject()->activeInHierarchy()) continue;
        GameObject** slot = info->name == "PopupMissionVictory"     ? &open.victory
                            : info->name == "PopupHoanThanh"        ? &open.complete
                            : info->name == "PopupMissionLose"      ? &open.lose
                            : info->name == "PopupBossRevival"      ? &open.boss
                            : info->name == "PopupPVPMissionResult" ? &open.pvp
                                                                    : nullptr;
        if (slot && !*slot) *slot = b->gameObject();
    }
    return open;
}

// Frames a tap of a popup's button is given to arrive before anything is tapped again.
constexpr int kTapSettleFrames = 10;

std::string ActiveScene() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}

bool Loading() {
    LoadingGUIManager* l = LoadingGUIManager::Instance();
    return l && l->isLoading;
}

bool MenuUp() {
    MainGUIManager* gui = MainGUIManager::instance();
    return ActiveScene() == HTTP::kSceneMain && gui && gui->CurrentScreen() == GAME_SCREEN::GUIScreenMain &&
           GUIScreenMain::Instance() && !Loading();
}
}  // namespace

Road::Road(RoadOptions options) : options_(std::move(options)), missions_(options_.missions) {
    if (missions_.empty()) missions_.push_back(MissionChoice{});
    if (!options_.devConsole.empty()) devConsole_ = std::make_unique<DevConsolePilot>(options_.devConsole, log_);
    BeginLeg(0);
}

void Road::BeginLeg(std::size_t index) {
    legIndex_ = index;
    leg_ = Leg{};
    leg_.choice = missions_[index];
    leg_.menu = std::make_unique<MenuPilot>(leg_.choice, log_);
    leg_.pilot = std::make_unique<MissionPilot>(PilotOptions{options_.lose}, log_);
}

void Road::Stop(bool held, std::string reason) {
    held_ = held;
    reason_ = std::move(reason);
    phase_ = Phase::Done;
    leg_.pilot->LiftAll();
}

bool Road::TapButton(GameObject* popup, const char* path) {
    Transform* t = popup ? popup->transform()->Find(path) : nullptr;
    GameObject* button = t ? t->gameObject() : nullptr;
    if (!button || !button->activeInHierarchy()) return false;
    if (Time::frameCount() - lastPopupTap_ < kTapSettleFrames) return false;
    if (ui::UICamera::pendingInjectionFrames() > 0) return false;
    if (ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(button)) != button) return false;
    if (!ui::UICamera::Tap(button)) return false;
    lastPopupTap_ = Time::frameCount();
    return true;
}

void Road::TrackTutorial() {
    ITutorialPopup* t = ITutorialPopup::instance();
    const std::string step =
        t && t->isShowing() ? fmt::format("{} step {}", t->CurrentTut(), t->GetTutorialCurrentIndex()) : "";
    if (!step.empty() && step != lastTutorialStep_) log_.Step("tutorial " + step);
    lastTutorialStep_ = step;
}

void Road::Step() {
    if (phase_ == Phase::Done) return;
    HTTP* http = HTTP::Existing();
    TrackTutorial();

    switch (phase_) {
        case Phase::StartUp: {
            startUp_.Step();
            if (startUp_.Stuck()) return Stop(false, startUp_.StuckReason());
            // A player who never cleared the first mission is taken into it by the start-up itself.
            if (http && http->PreviousStartMissionResponse && !options_.menuOnly) {
                log_.Step("the start-up started the first mission by itself");
                phase_ = Phase::Loading;
                return;
            }
            if (startUp_.ReachedMenu()) {
                log_.Step("the menu is up");
                if (options_.menuOnly) return Stop(true, "");
                if (http && http->PreviousStartMissionResponse)
                    leg_.gameKeyBefore = http->PreviousStartMissionResponse->GameKey;
                phase_ = Phase::Menu;
            }
            return;
        }
        case Phase::Menu: {
            if (startUp_.HandlePopups()) return;
            if (options_.editBase) {
                if (!editBase_) editBase_ = std::make_unique<BaseEditLeg>(log_);
                if (!editBase_->Step()) return Stop(false, editBase_->StuckReason());
                if (editBase_->Done()) Stop(true, "");
                return;
            }
            if (!leg_.menu->Step()) return Stop(false, leg_.menu->StuckReason());
            // Watching a replay plays no mission: the road ends with it.
            if (leg_.menu->Started() && leg_.choice.entry == MissionChoice::Entry::RevengeWatch) {
                if (legIndex_ + 1 >= missions_.size()) return Stop(true, "");
                BeginLeg(legIndex_ + 1);
                return;
            }
            if (leg_.menu->Started()) phase_ = Phase::Loading;
            return;
        }
        case Phase::Loading: {
            if (startUp_.HandlePopups()) {
                // A refused start shows its message and leaves the menu up.
                if (!http || !http->PreviousStartMissionResponse ||
                    http->PreviousStartMissionResponse->GameKey == leg_.gameKeyBefore)
                    return Stop(false, "the start of the mission was refused");
                return;
            }
            if (!HeadlessPlayer::FailedScenes().empty())
                return Stop(false, "the mission's scene could not be loaded");
            if (!http || !http->PreviousStartMissionResponse) return;
            const HTTPStartMissionResponse& reply = *http->PreviousStartMissionResponse;
            if (reply.GameKey == leg_.gameKeyBefore) return;
            if (ActiveScene() != reply.SceneName || Loading() || !IGameManager::Instance()) return;
            leg_.scene = reply.SceneName;
            const GamerInfo* gamer = HTTP::CurrentProfile();
            leg_.battlePointsBefore = gamer ? gamer->BattlePoint : 0;
            log_.Event("start",
                       {{"scene", reply.SceneName},
                        {"type", std::string(EnumName(reply.Type))},
                        {"chapter", reply.ChapterIdx},
                        {"mission", reply.MissionIdx}},
                       fmt::format("mission '{}' up ({} {}:{})", reply.SceneName, EnumName(reply.Type),
                                   reply.ChapterIdx, reply.MissionIdx));
            phase_ = Phase::Mission;
            return;
        }
        case Phase::Mission:
            StepMission();
            return;
        case Phase::Back:
            CheckBack();
            return;
        case Phase::Done:
            return;
    }
}

void Road::TrackKills() {
    IGameManager* gm = IGameManager::Instance();
    if (!gm) return;
    while (leg_.kills < gm->EnemyCount()) {
        ++leg_.kills;
        log_.Event("kill", {{"kills", leg_.kills}, {"battlePoints", gm->BattlePoint()}},
                   fmt::format("kill {}", leg_.kills));
    }
}

void Road::StepMission() {
    HTTP* http = HTTP::Existing();
    if (!http) return Stop(false, "no server client");
    TrackKills();
    ghost_.Step(log_);
    if (IGameManager* gm = IGameManager::Instance(); gm && gm->WinAlready() && !leg_.won) {
        leg_.won = true;
        log_.Event("win", {{"kills", gm->EnemyCount()}, {"battlePoints", gm->BattlePoint()}},
                   "the mission is won");
        leg_.pilot->LiftAll();
    }

    // The end-mission request is out: its counters into the log.
    const auto& start = http->PreviousStartMissionResponse;
    if (http->LastEndMissionRequest && start && http->LastEndMissionRequest->GameKey == start->GameKey) {
        const HTTPEndMissionRequest& end = *http->LastEndMissionRequest;
        ghost_.Finish(log_, end.IsWin);
        nlohmann::json sent = {{"scene", leg_.scene},        {"isWin", end.IsWin}, {"bp", end.BP},
                               {"addLoseBP", end.AddLoseBP}, {"gem", end.GEM},     {"kills", end.EnemyKills},
                               {"replay", nullptr}};
        if (end.Replay) sent["replay"] = ReplayJson(end.Replay->ConvertToReplayData());
        if (start->Type == MISSION_TYPE::BSN)
            sent["base"] = {{"heSoGold", end.heSoGold}, {"weight", end.Weight}, {"defender", end.DefenderID},
                            {"defenderGold", end.DefenderGold}};
        log_.Append("ends", sent);
        leg_.sentBattlePoints = end.BP + end.AddLoseBP;
        leg_.sentKills = end.EnemyKills;
        log_.Event("end-request", {{"isWin", end.IsWin}, {"bp", end.BP}, {"kills", end.EnemyKills}},
                   fmt::format("end-mission request sent: {}, {} battle points, {} kills, {}",
                               end.IsWin ? "won" : "lost", end.BP, end.EnemyKills,
                               end.Replay ? fmt::format("a replay of {} shots and {} positions",
                                                        sent["replay"]["fire"].size(),
                                                        sent["replay"]["positions"].size())
                                          : std::string("no replay")));
        if (!end.IsWin) return Stop(false, "the mission ended as a loss");
        phase_ = Phase::Back;
        return;
    }
    if (HandleResultPopups()) return;
    if (startUp_.HandlePopups()) return;
    if (ActiveScene() != leg_.scene) return;  // a reload after a revive, or the way back
    if (devConsole_ && !devConsole_->Done()) {
        if (!devConsole_->Step()) Stop(false, devConsole_->StuckReason());
        return;
    }
    leg_.pilot->Step();
}

bool Road::HandleResultPopups() {
    const ResultPopups open = OpenResultPopups();
    if (GameObject* victory = open.victory) {
        leg_.pilot->LiftAll();
        if (!leg_.victorySeen) {
            leg_.victorySeen = true;
            log_.Step("the victory popup is up");
        }
        if (TapButton(victory, "Ok")) log_.Step("tap the victory popup's button");
        return true;
    }
    if (GameObject* pvp = open.pvp) {
        leg_.pilot->LiftAll();
        if (TapButton(pvp, "BtnOk")) log_.Step("tap the match result's button");
        return true;
    }
    if (GameObject* complete = open.complete) {
        leg_.pilot->LiftAll();
        if (TapButton(complete, "Ok")) log_.Step("tap the mission-complete popup's button");
        return true;
    }
    if (GameObject* lose = open.lose) {
        leg_.pilot->LiftAll();
        // The revive when the popup offers it (a player's first choice); else back to the menu.
        Transform* t = lose->transform()->Find("All/Buttons/Revive");
        const bool offered = t && t->gameObject()->activeInHierarchy();
        if (offered && leg_.revives < 3) {
            if (TapButton(lose, "All/Buttons/Revive")) {
                ++leg_.revives;
                log_.Event("revive", {{"revives", leg_.revives}}, "tap the defeat popup's revive");
            }
        } else if (TapButton(lose, "All/Buttons/Back")) {
            log_.Step("tap the defeat popup's back button");
        }
        return true;
    }
    if (GameObject* boss = open.boss) {
        leg_.pilot->LiftAll();
        if (TapButton(boss, "BackToMenu")) log_.Step("tap the boss popup's back button");
        return true;
    }
    return false;
}

void Road::CheckBack() {
    if (startUp_.HandlePopups()) return;
    if (!MenuUp()) return;
    HTTP* http = HTTP::Existing();
    const GamerInfo* gamer = HTTP::CurrentProfile();
    const HTTPStartMissionResponse& start = *http->PreviousStartMissionResponse;
    const int bp = gamer ? gamer->BattlePoint : 0;
    std::string applied = fmt::format("battle points {} -> {}", leg_.battlePointsBefore, bp);
    // The battle points the request carried are on the profile (the server may cap them, never
    // drop them all).
    bool ok = leg_.sentBattlePoints > 0 ? bp > leg_.battlePointsBefore : bp >= leg_.battlePointsBefore;
    switch (start.Type) {
        case MISSION_TYPE::STORY: {
            bool cleared = false;
            if (const auto& list = http->UserInfo().ChapterInfoList)
                for (const ChapterInfo& c : *list)
                    if (c.ChapterIdx == start.ChapterIdx) cleared = c.IsMissionClear(start.MissionIdx);
            applied += cleared ? ", mission cleared" : ", mission NOT cleared";
            ok = ok && cleared;
            break;
        }
        case MISSION_TYPE::FARM: {
            const bool cleared = gamer && (gamer->CheckFarmStatus(start.MissionIdx) || gamer->FarmIndex > 0);
            applied += cleared ? ", farm mission cleared" : ", farm mission NOT cleared";
            ok = ok && cleared;
            break;
        }
        case MISSION_TYPE::ENDLESS:
            // Only the player's death ends it, and it counts as a win with the kills of the run.
            applied += fmt::format(", {} kills counted", leg_.sentKills);
            ok = ok && leg_.sentKills > 0;
            break;
        default:
            ok = ok && leg_.sentBattlePoints > 0;
            break;
    }
    log_.Event("back", {{"battlePoints", bp}, {"applied", ok}}, "back in the menu: " + applied);
    if (!ok) return Stop(false, "the menu does not show the reply applied (" + applied + ")");
    if (legIndex_ + 1 >= missions_.size()) return Stop(true, "");
    const std::string keyBefore = start.GameKey;
    BeginLeg(legIndex_ + 1);
    leg_.gameKeyBefore = keyBefore;
    phase_ = Phase::Menu;
}

void Road::Finish(int framesRun, bool frameLimitReached) {
    if (phase_ != Phase::Done)
        Stop(false, frameLimitReached ? "the frame limit came first" : "the run ended early");
    log_.SetResult(held_ ? "held" : "failed: " + reason_);
    log_.Step(fmt::format("the road {} after {} frames", held_ ? "held" : "did not hold", framesRun),
              held_ ? "won" : "failed: " + reason_);
}

}  // namespace tavik
