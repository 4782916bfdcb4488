#include "Road.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ReplayJson.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "hud/IntroPopup.h"
#include "hud/PopupMissionLose.h"
#include "hud/TutorialPopup.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIScreenMain.h"
#include "missionapi/MissionApi.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupPurchase.h"
#include "modes/PopupUpCycle.h"
#include "modes/PopupUpLevel.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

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
    GameObject* pvp = nullptr;         // a match's result
    GameObject* multiplier = nullptr;  // the after-win reward multiplier offer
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
                            : info->name == "PopupX5Bounus"         ? &open.multiplier
                                                                    : nullptr;
        if (slot && !*slot) *slot = b->gameObject();
    }
    return open;
}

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

// Frames the menu is watched after a mission before the road checks it (its arrival popups open).
constexpr int kArrivalFrames = 15;

MissionChoice RowOf(const HTTPStartMissionResponse& reply) {
    return MissionChoice{reply.Type, reply.ChapterIdx, reply.MissionIdx};
}

}  // namespace

Road::Road(RoadOptions options) : options_(std::move(options)) {
    for (const MissionChoice& row : options_.missions) legs_.emplace_back(row);
    if (legs_.empty()) legs_.emplace_back(MissionChoice{});
    if (!options_.devConsole.empty())
        devConsole_ = std::make_unique<DevConsolePilot>(options_.devConsole, log_);
    BeginLeg(0, "");
}

void Road::BeginLeg(std::size_t index, std::string gameKeyBefore) {
    legIndex_ = index;
    Leg& l = leg();
    if (!l.byStartUp) l.menu = std::make_unique<MenuPilot>(l.row, log_);
    l.pilot = std::make_unique<MissionPilot>(
        PilotOptions{options_.lose || (options_.loseFirst && index == 0)}, log_);
    l.gameKeyBefore = std::move(gameKeyBefore);
}

bool Road::RowsExist() {
    for (const MissionChoice& row : options_.missions) {
        if (row.entry != MissionChoice::Entry::Mode) continue;
        const std::unique_ptr<MenuLeg> leg = MakeMenuLeg(row, log_);
        if (!leg) {
            Stop(false, fmt::format("the road has no menu leg for {} missions", EnumName(row.type)));
            return false;
        }
        if (auto missing = leg->Missing()) {
            Stop(false, *missing);
            return false;
        }
    }
    return true;
}

void Road::Stop(bool held, std::string reason) {
    held_ = held;
    reason_ = std::move(reason);
    phase_ = Phase::Done;
    if (!legs_.empty() && leg().pilot) leg().pilot->LiftAll();
}

bool Road::TapButton(GameObject* popup, const char* path) {
    Transform* t = popup ? popup->transform()->Find(path) : nullptr;
    return t && popupTaps_.Tap(t->gameObject());
}

bool Road::HandlePopups() {
    if (!startUp_.HandlePopups()) return false;
    if (startUp_.NetworkFailureShown()) Stop(false, "the game server stopped answering");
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

    if (!menuReached_ && MenuUp()) menuReached_ = true;

    switch (phase_) {
        case Phase::StartUp: {
            startUp_.Step();
            if (startUp_.Stuck()) return Stop(false, startUp_.StuckReason());
            // A player who never cleared the first mission is taken into it by the start-up itself:
            // it is played first, then every asked row from the menu.
            if (http && http->PreviousStartMissionResponse && !options_.menuOnly) {
                if (!RowsExist()) return;
                log_.Step("the start-up started the first mission by itself");
                Leg first(MissionChoice{MISSION_TYPE::STORY, 0, 0});
                first.byStartUp = true;
                if (options_.missions.empty()) legs_.clear();
                legs_.insert(legs_.begin(), std::move(first));
                BeginLeg(0, "");
                phase_ = Phase::Loading;
                return;
            }
            if (startUp_.ReachedMenu()) {
                log_.Step("the menu is up");
                if (options_.menuOnly) return Stop(true, "");
                if (!RowsExist()) return;
                BeginLeg(0, http && http->PreviousStartMissionResponse
                                ? http->PreviousStartMissionResponse->GameKey
                                : std::string());
                phase_ = Phase::Menu;
            }
            return;
        }
        case Phase::Menu: {
            if (HandlePopups()) return;
            if (options_.editBase) {
                // The menu pilot closes what the menu opens by itself on arrival first.
                if (leg().menu->ClearingArrival()) {
                    if (!leg().menu->StuckReason().empty()) Stop(false, leg().menu->StuckReason());
                    return;
                }
                if (!editBase_) editBase_ = std::make_unique<BaseEditLeg>(log_);
                if (!editBase_->Step()) return Stop(false, editBase_->StuckReason());
                if (editBase_->Done()) Stop(true, "");
                return;
            }
            MenuPilot& menu = *leg().menu;
            if (!menu.Step()) return Stop(false, menu.StuckReason());
            // Watching a replay plays no mission: the road goes on with the next row, or ends.
            if (menu.Started() && leg().row.entry == MissionChoice::Entry::RevengeWatch) {
                if (legIndex_ + 1 >= legs_.size()) return Stop(true, "");
                BeginLeg(legIndex_ + 1, http && http->PreviousStartMissionResponse
                                            ? http->PreviousStartMissionResponse->GameKey
                                            : std::string());
                return;
            }
            if (menu.Started()) {
                leg().row = menu.Row();
                phase_ = Phase::Loading;
            }
            return;
        }
        case Phase::Loading:
            return StepLoading();
        case Phase::Mission:
            return StepMission();
        case Phase::Back:
            return CheckBack();
        case Phase::Done:
            return;
    }
}

void Road::StepLoading() {
    HTTP* http = HTTP::Existing();
    Leg& l = leg();
    const HTTPStartMissionResponse* reply =
        http && http->PreviousStartMissionResponse &&
                http->PreviousStartMissionResponse->GameKey != l.gameKeyBefore
            ? &*http->PreviousStartMissionResponse
            : nullptr;
    if (!reply) {
        // A start the player's energy does not cover opens the energy popup instead.
        if (PopupEnergy* energy = PopupEnergy::instance().get()) {
            const GamerInfo* gamer = HTTP::CurrentProfile();
            const ui::UILabel* price = energy->lblFill1.get();
            return Stop(false, fmt::format("too little energy for the start of {} (the energy popup opened "
                                           "instead: the player holds {} energy and {} gems, a refill "
                                           "costs {} gems)",
                                           RowName(l.row), gamer ? gamer->TheLuc : 0, gamer ? gamer->Gem : 0,
                                           price ? price->text() : std::string("?")));
        }
        // A refused start shows its message and leaves the menu up.
        if (const bool popup = HandlePopups(); popup && phase_ != Phase::Done)
            return Stop(false, fmt::format("the server refused the start of {}: {}", RowName(l.row),
                                           startUp_.LastPopupText()));
        return;
    }
    if (!l.rowChecked) {
        l.rowChecked = true;
        const MenuLeg* menuLeg = l.menu ? l.menu->leg() : nullptr;
        if (menuLeg ? !menuLeg->Matches(RowOf(*reply)) : RowOf(*reply) != l.row)
            return Stop(false, fmt::format("the server started {} ('{}') for the row {}",
                                           RowName(RowOf(*reply)), reply->SceneName, RowName(l.row)));
    }
    if (HandlePopups()) return;
    if (const auto failed = HeadlessPlayer::FailedScenes(); !failed.empty())
        return Stop(false, fmt::format("the mission's scene '{}' could not be loaded", failed.front()));
    if (ActiveScene() != reply->SceneName || Loading() || !IGameManager::Instance()) return;
    l.scene = reply->SceneName;
    const GamerInfo* gamer = HTTP::CurrentProfile();
    l.battlePointsBefore = gamer ? gamer->BattlePoint : 0;
    if (gamer) l.before = ProfileFigures::Of(*gamer);
    log_.Event("start",
               {{"scene", reply->SceneName},
                {"type", std::string(EnumName(reply->Type))},
                {"chapter", reply->ChapterIdx},
                {"mission", reply->MissionIdx},
                {"battlePoints", l.battlePointsBefore},
                {"profile", l.before.Json()}},
               fmt::format("mission '{}' up ({} {}:{})", reply->SceneName, EnumName(reply->Type),
                           reply->ChapterIdx, reply->MissionIdx));
    phase_ = Phase::Mission;
}

void Road::TrackKills() {
    IGameManager* gm = IGameManager::Instance();
    if (!gm) return;
    Leg& l = leg();
    const std::vector<std::string> feed = killFeed_.NewLines();
    while (l.kills < gm->EnemyCount()) {
        ++l.kills;
        nlohmann::json details = {{"kills", l.kills}, {"battlePoints", gm->BattlePoint()}};
        std::string what = fmt::format("kill {}", l.kills);
        // What the kill feed shows for the frame's last kill (its points with the enemies' bonus).
        if (!feed.empty() && l.kills == gm->EnemyCount()) {
            details["feed"] = feed;
            what += fmt::format(" (the kill feed shows '{}')", fmt::join(feed, "', '"));
        }
        log_.Event("kill", std::move(details), what);
    }
}

void Road::StepMission() {
    HTTP* http = HTTP::Existing();
    if (!http) return Stop(false, "no server client");
    Leg& l = leg();
    TrackKills();
    ghost_.Step(log_);
    if (IGameManager* gm = IGameManager::Instance(); gm && gm->WinAlready() && !l.won) {
        l.won = true;
        log_.Event("win", {{"kills", gm->EnemyCount()}, {"battlePoints", gm->BattlePoint()}},
                   "the mission is won");
        l.pilot->LiftAll();
    }

    // The end-mission request is out: its counters into the log.
    const auto& start = http->PreviousStartMissionResponse;
    const auto& lastEnd = MissionRun::Current().lastEnd;
    if (lastEnd && start && lastEnd->GameKey == start->GameKey) {
        const HTTPEndMissionRequest& end = *lastEnd;
        ghost_.Finish(log_, end.IsWin);
        nlohmann::json sent = {{"scene", l.scene},           {"isWin", end.IsWin}, {"bp", end.BP},
                               {"addLoseBP", end.AddLoseBP}, {"gem", end.GEM},     {"kills", end.EnemyKills},
                               {"replay", nullptr}};
        if (end.Replay) sent["replay"] = ReplayJson(end.Replay->ConvertToReplayData());
        if (start->Type == MISSION_TYPE::BSN)
            sent["base"] = {{"heSoGold", end.heSoGold},
                            {"weight", end.Weight},
                            {"defender", end.DefenderID},
                            {"defenderGold", end.DefenderGold}};
        log_.Append("ends", sent);
        l.sentBattlePoints = end.BP + end.AddLoseBP;
        l.sentKills = end.EnemyKills;
        log_.Event("end-request", {{"isWin", end.IsWin}, {"bp", end.BP}, {"kills", end.EnemyKills}},
                   fmt::format("end-mission request sent: {}, {} battle points, {} kills, {}",
                               end.IsWin ? "won" : "lost", end.BP, end.EnemyKills,
                               end.Replay ? fmt::format("a replay of {} shots and {} positions",
                                                        sent["replay"]["fire"].size(),
                                                        sent["replay"]["positions"].size())
                                          : std::string("no replay")));
        // A base attack offers no revive: with --lose its loss is the road's.
        const bool lostOnPurpose = start->Type == MISSION_TYPE::BSN && l.pilot->DiedOnPurpose();
        if (!end.IsWin && !lostOnPurpose)
            return Stop(false, "the mission ended as a loss" + l.reviveRefused);
        if (start->Type == MISSION_TYPE::ENDLESS && end.EnemyKills == 0)
            return Stop(false, "the endless run ended at the player's death with no kill");
        phase_ = Phase::Back;
        return;
    }
    // A boss fight's end request is out instead, with the damage it sent. The boss cannot be
    // killed: the fight is played when its total passed the first phase's threshold, whether it
    // then ended by the player's deaths or at the last threshold.
    const auto& boss = http->LastEndBossMissionRequest;
    if (!l.bossEndSent && boss && start && boss->GameKey == start->GameKey) {
        l.bossEndSent = true;
        l.pilot->LiftAll();
        const BossFightOutcome fight = BossFightResult();
        const bool played = fight.found && (fight.lastThreshold || boss->TotalDamage >= fight.firstThreshold);
        // The fight's battle points are the reward of its rank, which only the reply tells: the
        // entry of the log's ends waits for the reply to be applied (the menu back).
        l.bossEnd = {{"scene", l.scene}, {"isWin", played}, {"bp", 0}, {"damage", boss->TotalDamage}};
        l.bossEndBP = http->UserInfo().Gamer ? http->UserInfo().Gamer->BattlePoint : 0;
        log_.Event(
            "end-request", {{"isWin", played}, {"damage", boss->TotalDamage}},
            fmt::format("end-boss request sent: {} damage, the fight ended {} in phase {} of {}",
                        boss->TotalDamage,
                        fight.lastThreshold ? "at the boss's last threshold" : "by the player's deaths",
                        fight.phase + 1, fight.phases));
        if (!fight.found) return Stop(false, "the boss fight's scene holds no transformer");
        if (!played)
            return Stop(false, fmt::format("the boss fight ended with {} damage, short of its first phase's "
                                           "threshold of {}",
                                           boss->TotalDamage, fight.firstThreshold));
        return;
    }
    // A message over a result popup (a refused or failed revive) is read and closed first.
    if (HandlePopups()) return;
    if (HandleIntro()) return;
    if (HandleResultPopups()) return;
    if (l.bossEndSent) {  // its result popup leads to the menu
        if (MenuUp()) {
            if (http->UserInfo().Gamer) l.bossEnd["bp"] = http->UserInfo().Gamer->BattlePoint - l.bossEndBP;
            log_.Append("ends", l.bossEnd);
            phase_ = Phase::Back;
        }
        return;
    }
    if (l.leaver.Left()) return AfterLeaving();
    // A refused revive (or restart) goes back to the menu: the mission ends there without its end.
    if (MenuUp())
        return Stop(false, fmt::format("the menu came back without the mission's end (last message: {})",
                                       startUp_.LastPopupText()));
    if (ActiveScene() != l.scene) return;  // a reload after a revive, or the way back
    if (devConsole_ && !devConsole_->Done()) {
        if (!devConsole_->Step()) Stop(false, devConsole_->StuckReason());
        return;
    }
    if (options_.leaveFirst && legIndex_ == 0 && l.leaver.Step(l.kills, log_)) {
        l.pilot->LiftAll();
        return;
    }
    l.pilot->Step();
}

bool Road::HandleIntro() {
    // Read for a second of the frames before the first tap (the game stands still meanwhile).
    constexpr int kReadFrames = 30;
    IntroPopup* intro = IntroPopup::Instance().get();
    if (!intro || !intro->gameObject()->activeInHierarchy()) {
        introFrames_ = 0;
        return false;
    }
    leg().pilot->LiftAll();
    if (introFrames_++ == 0) log_.Step(fmt::format("the intro page {} is up", intro->page));
    if (introFrames_ < kReadFrames) return true;
    const bool hint = intro->isShowingTap2SkipLb;
    if (TapButton(intro->gameObject(), "Background"))
        log_.Step(hint ? "tap the intro page again (its skip hint shows)" : "tap the intro page");
    return true;
}

bool Road::HandleResultPopups() {
    Leg& l = leg();
    const ResultPopups open = OpenResultPopups();
    // A tutorial that came up over a result popup covers its other buttons: its message (the
    // first mission's death) is tapped away, or what it points at is tapped (the first revive's
    // tutorial points at the defeat popup's revive, which it pays itself).
    TutorialPopup* tutorial = TutorialPopup::instance();
    if ((open.victory || open.complete || open.lose || open.boss) && tutorial && tutorial->isShowing() &&
        tutorial->targetTransform) {
        l.pilot->LiftAll();
        GameObject* target = tutorial->targetTransform->gameObject();
        const bool message = tutorial->IsMessageStep();
        if (!target->activeInHierarchy()) return true;
        GameObject* reached = ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(target));
        const bool own = reached && reached->transform()->IsChildOf(message ? tutorial->transform()
                                                                              : target->transform());
        if (!own || !popupTaps_.Tap(reached)) return true;
        if (message) {
            log_.Step("tap the tutorial's message over the result popup");
        } else if (open.lose && tutorial->CurrentTut() == PopupMissionLose::kRevialTut) {
            // The run goes on: what the popup told of a loss is not the mission's end.
            ++l.revives;
            l.reviveRefused.clear();
            l.lossRead = false;
            l.shown.lost = false;
            l.shown.complete.clear();
            l.rows = {};
            log_.Event("revive", {{"revives", l.revives}},
                       "tap the defeat popup's revive the first revive's tutorial points at (it costs no gems)");
        } else {
            log_.Step("tap what the tutorial points at over the result popup");
        }
        return true;
    }
    if (GameObject* victory = open.victory) {
        l.pilot->LiftAll();
        if (!l.victorySeen) {
            l.victorySeen = true;
            log_.Step("the victory popup is up");
        }
        if (TapButton(victory, "Ok")) log_.Step("tap the victory popup's button");
        return true;
    }
    if (GameObject* pvp = open.pvp) {
        leg().pilot->LiftAll();
        if (TapButton(pvp, "BtnOk")) log_.Step("tap the match result's button");
        return true;
    }
    if (GameObject* complete = open.complete) {
        l.pilot->LiftAll();
        // Its rows are read once they have all come in, as a player reads them before OK.
        if (!l.completeRead) {
            const auto rows = l.rows.Read(complete);
            if (!rows) return true;
            l.completeRead = true;
            l.shown.complete = *rows;
            l.rows = {};
            log_.Step("the mission-complete popup shows " + DescribeRows(*rows));
        }
        if (TapButton(complete, "Ok")) log_.Step("tap the mission-complete popup's button");
        return true;
    }
    if (GameObject* multiplier = open.multiplier) {
        // Paid when asked (the rows multiplied for the gems on its button), else declined.
        l.pilot->LiftAll();
        if (!l.multiplierRead) {
            const auto rows = l.rows.Read(multiplier);
            if (!rows) return true;
            l.multiplierRead = true;
            l.shown.multiplier = *rows;
            l.shown.multiplierPrice = NumberIn(LabelAt(multiplier, "BtnOk/Gem")).value_or(0);
            log_.Step(fmt::format("the reward multiplier offers {} for {} gems", DescribeRows(*rows),
                                  l.shown.multiplierPrice));
        }
        if (options_.multiply && PopupPurchase::instance()) {
            Stop(false, "too few gems for the reward multiplier (the gem shop opened)");
            return true;
        }
        if (TapButton(multiplier, options_.multiply ? "BtnOk" : "BtnNo")) {
            l.shown.multiplied = options_.multiply;
            log_.Step(options_.multiply ? "tap the reward multiplier's multiply button"
                                        : "tap the reward multiplier's no button");
        }
        return true;
    }
    if (GameObject* lose = open.lose) {
        l.pilot->LiftAll();
        // The revive when the popup offers it (a player's first choice) at a price the player's
        // gems pay (it grows with each revive of the mission); else back to the menu.
        Transform* t = lose->transform()->Find("All/Buttons/Revive");
        const bool offered = t && t->gameObject()->activeInHierarchy();
        const int price = NumberIn(LabelAt(lose, "All/Buttons/Revive/Cost")).value_or(0);
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const int gems = gamer ? gamer->Gem : 0;
        if (offered && gems >= price) {
            if (TapButton(lose, "All/Buttons/Revive")) {
                ++l.revives;
                l.shown.reviveGems += price;
                log_.Event("revive", {{"revives", l.revives}}, "tap the defeat popup's revive");
            }
        } else {
            if (offered && l.reviveRefused.empty()) {
                l.reviveRefused = fmt::format(" (its revive cost {} gems, the player held {})", price, gems);
                log_.Step(fmt::format("the revive costs {} gems and the player holds {}: no revive", price, gems));
            }
            // The way back: the run's points it lists go with the loss (read once they show).
            if (!l.lossRead) {
                Transform* all = lose->transform()->Find("All");
                const bool shown = all && all->gameObject()->activeInHierarchy();
                const auto rows = shown ? l.rows.Read(lose) : std::nullopt;
                if (!rows) return true;
                l.lossRead = true;
                l.shown.complete = *rows;
                l.shown.lost = true;
                l.rows = {};
                log_.Step("the defeat popup shows " + DescribeRows(*rows));
            }
            if (TapButton(lose, "All/Buttons/Back")) log_.Step("tap the defeat popup's back button");
        }
        return true;
    }
    if (GameObject* boss = open.boss) {
        // A boss fight's death: its free revive while one is left (the fight goes on), else the
        // way back, which ends the fight with the damage dealt.
        l.pilot->LiftAll();
        Transform* revive = boss->transform()->Find("Revival");
        if (revive && revive->gameObject()->activeInHierarchy()) {
            if (TapButton(boss, "Revival")) {
                ++l.revives;
                log_.Event("revive", {{"revives", l.revives}}, "tap the boss popup's revive");
            }
        } else if (TapButton(boss, "BackToMenu")) {
            log_.Step("tap the boss popup's back button");
        }
        return true;
    }
    return false;
}

void Road::AfterLeaving() {
    if (HandlePopups() || !MenuUp()) return;
    HTTP* http = HTTP::Existing();
    log_.Event("left", {{"scene", leg().scene}}, "back in the menu, the mission left without its end");
    if (legIndex_ + 1 >= legs_.size()) return Stop(true, "");
    BeginLeg(legIndex_ + 1, http && http->PreviousStartMissionResponse
                                ? http->PreviousStartMissionResponse->GameKey
                                : std::string());
    phase_ = Phase::Menu;
}

void Road::CheckBack() {
    if (HandlePopups()) return;
    if (HandleIntro()) return;  // the story's ending pages come after a win
    if (!MenuUp()) return;
    HTTP* http = HTTP::Existing();
    Leg& l = leg();
    // What the menu shows on arrival comes with its scene: a moment to read it.
    if (PopupUpLevel* up = PopupUpLevel::instance().get(); up && !l.shown.levelUp) {
        l.shown.levelUp = NumberIn(LabelAt(up->gameObject(), "Title"));
        l.shown.levelUpGems = NumberIn(LabelAt(up->gameObject(), "Reward")).value_or(0);
        log_.Step(fmt::format("the level-up popup shows level {} and {} gems", l.shown.levelUp.value_or(-1),
                              l.shown.levelUpGems));
    }
    if (PopupUpCycle* up = PopupUpCycle::instance().get(); up && !l.cycleUpSeen) {
        l.cycleUpSeen = true;
        log_.Step(fmt::format("the cycle-up popup shows '{}'", LabelAt(up->gameObject(), "Title")));
    }
    if (l.backFrames++ < kArrivalFrames) return;
    const GamerInfo* gamer = HTTP::CurrentProfile();
    const HTTPStartMissionResponse& start = *http->PreviousStartMissionResponse;
    const int bp = gamer ? gamer->BattlePoint : 0;
    std::string applied = fmt::format("battle points {} -> {}", l.battlePointsBefore, bp);
    // The battle points the request carried are on the profile (the server may cap them, never
    // drop them all); the leg checks the rest of its mode's end.
    const MissionEnd end{&start, l.battlePointsBefore, l.sentBattlePoints, l.sentKills};
    const bool points = l.sentBattlePoints > 0 ? bp > l.battlePointsBefore : bp >= l.battlePointsBefore;
    const MenuLeg* menuLeg = l.menu ? l.menu->leg() : nullptr;
    std::unique_ptr<MenuLeg> firstLeg;  // the start-up's mission has no menu leg of its own
    if (!menuLeg) menuLeg = (firstLeg = MakeMenuLeg(l.row, log_)).get();
    const bool ok = (menuLeg ? menuLeg->Applied(end, applied) : l.sentBattlePoints > 0) && points;
    // The profile the reply brought is what the popups showed on top of what the mission started with.
    const ProfileFigures after = gamer ? ProfileFigures::Of(*gamer) : ProfileFigures{};
    const std::string mismatch = Mismatch(l.before, l.shown, after);
    log_.Append("rewards", {{"scene", l.scene},
                            {"type", std::string(EnumName(start.Type))},
                            {"before", l.before.Json()},
                            {"shown", l.shown.Json()},
                            {"after", after.Json()}});
    applied += "; the popups showed " + l.shown.Describe();
    log_.Event("back", {{"battlePoints", bp}, {"applied", ok && mismatch.empty()}},
               "back in the menu: " + applied);
    if (!ok) return Stop(false, "the menu does not show the reply applied (" + applied + ")");
    if (!mismatch.empty())
        return Stop(false, "the profile is not what the popups showed (" + mismatch + ")");
    if (legIndex_ + 1 >= legs_.size()) return Stop(true, "");
    BeginLeg(legIndex_ + 1, start.GameKey);
    phase_ = Phase::Menu;
}

void Road::Finish(int framesRun, bool frameLimitReached) {
    // What the road did last tells where it stood still.
    if (phase_ != Phase::Done)
        Stop(false, fmt::format("{} (the last step, {:.0f} s of game time before: '{}')",
                                frameLimitReached ? "the frame limit came first" : "the run ended early",
                                log_.SecondsSinceLastStep(), log_.LastStep()));
    log_.SetResult(held_ ? "held" : "failed: " + reason_);
    log_.Step(fmt::format("the road {} after {} frames", held_ ? "held" : "did not hold", framesRun),
              held_ ? "won" : "failed: " + reason_);
}

}  // namespace tavik
