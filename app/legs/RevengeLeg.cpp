/*
 * Drives the revenge list as a state machine stepped once a frame: open the list, pick its first
 * row, then either watch the replay or go through the match popup to attack back. Watching samples
 * the attacker and defenders into trace_, checks that the menu and clock came back, and repeats
 * until kWatches is reached; the last track must equal the first before the popups are closed.
 * Step returns false only when the leg is stuck, with the reason in stuck_; success is told by
 * done_. waited_ is shared by the phases as their patience counter.
 */
#include "RevengeLeg.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "../RoadLog.h"
#include "BaseAttackLeg.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "basemode/replay/BSNReplayEnemies.h"
#include "basemode/replay/BSNRevengeRow.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "basemode/replay/PopupBSNReplay.h"
#include "basemode/replay/ReplayCharacter.h"
#include "check/SameTrack.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menu/GUIScreenMain.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "net/HTTP.h"
#include "ui/UIGrid.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Frames the list may stay without rows, and a watching may last, before the leg gives up.
constexpr int kListPatience = 300;
// 30 frames a second for 120 seconds: 3600 frames.
constexpr int kWatchPatience = 30 * 120;

// Rows waiting to be destroyed can still be among the grid's children, so they are passed over;
// null means no usable row yet.
BSNRevengeRow* FirstRow() {
    PopupBSNCuuThu* list = PopupBSNCuuThu::instance().get();
    if (!list || !list->_Grid) return nullptr;
    for (Transform* t : list->_Grid->transform()->children())
        if (!t->gameObject()->destroyPending())
            if (auto* row = t->gameObject()->GetComponent<BSNRevengeRow>()) return row;
    return nullptr;
}

bool MenuObjectsShown() {
    return GameObject::Find("UI Root/Screens") && GameObject::Find("WorldMap3D") &&
           GameObject::Find("WorldCamera");
}

}  // namespace

// Returns false so that a step can store its reason and report being stuck in one return
// statement.
bool RevengeLeg::Stick(std::string why) {
    stuck_ = std::move(why);
    return false;
}

// The key stays down until the next Step, which releases it before doing anything else. True means
// the leg is still going.
bool RevengeLeg::PressBack() {
    log_.Step("press the back key");
    Input::PressKey(KeyCode::Escape);
    keyDown_ = true;
    return true;
}

// Looks for the popup furthest along first, so the way to the list follows from what is on screen
// and not from which taps were made.
bool RevengeLeg::OpenList(const Tap& tap) {
    if (PopupBSNCuuThu::instance()) {
        phase_ = Phase::PickRow;
        waited_ = 0;
        return true;
    }
    if (PopupBSNModeSelection* choice = PopupBSNModeSelection::instance().get()) {
        tap(ChildAt(choice, "BtnRevenge"), "the base-mode choice's revenge button");
        return true;
    }
    if (!byModeChoice_) {
        // The list opens in the frame the tap arrives.
        if (listAsked_)
            return ++waited_ > kListPatience ? Stick("the base editor's revenge button opened no list")
                                             : true;
        // Once the editor leg reports true it is not stepped again; from then on only the wait for
        // the list counts, up to kListPatience frames.
        listAsked_ = editor_.Step();
        return editor_.Stuck() ? Stick(editor_.StuckReason()) : true;
    }
    std::string why;
    // An empty `why` is the sign of success here; keyDown_ makes the next Step release the key.
    keyDown_ = PressModeChoiceKey(log_, why);
    return why.empty() ? true : Stick(why);
}

bool RevengeLeg::Step(const Tap& tap) {
    if (done_) return true;
    // A press lasts one frame, and that frame does nothing else. Both keys are released because
    // keyDown_ does not tell which one was pressed.
    if (keyDown_) {
        Input::ReleaseKey(KeyCode::A);
        Input::ReleaseKey(KeyCode::Escape);
        keyDown_ = false;
        return true;
    }
    switch (phase_) {
        case Phase::OpenList:
            return OpenList(tap);
        case Phase::PickRow: {
            BSNRevengeRow* row = FirstRow();
            if (!row) {
                if (++waited_ > kListPatience) return Stick("the revenge list shows no attack");
                return true;
            }
            if (goal_ == Goal::AttackBack) {
                if (tap(ChildAt(row, "BtnAttack"), "the revenge row's attack button")) phase_ = Phase::Match;
                return true;
            }
            // Read before every tap attempt, so the values kept are those from just before the
            // replay was asked for. StepWatching compares the clock with them after each watch.
            timeScaleBefore_ = Time::timeScale();
            fixedStepBefore_ = Time::fixedDeltaTime();
            if (tap(ChildAt(row, "BtnReplay"), "the revenge row's replay button")) {
                log_.Event("replay-row",
                           {{"target", row->_Person.TargetID}, {"name", row->_Person.CuuThuName}},
                           fmt::format("the replay of {}'s attack is asked for", row->_Person.CuuThuName));
                watch_ = 1;
                trace_ = {{"watch", watch_},
                          {"track", nlohmann::json::array()},
                          {"units", nlohmann::json::object()}};
                waited_ = 0;
                phase_ = Phase::Watching;
            }
            return true;
        }
        case Phase::Watching:
            return StepWatching(tap);
        case Phase::Closing:
            // Each back press is followed by a frame that only releases the key, then the popups
            // are looked at again, so the loop closes however many are still open.
            if (PopupBSNReplay::instance() || PopupBSNCuuThu::instance() || PopupBSNModeSelection::instance())
                return PressBack();
            if (!GUIScreenMain::Instance() || !MenuObjectsShown()) return true;
            log_.Step("the menu is up again");
            done_ = true;
            return true;
        case Phase::Match: {
            PopupBSNMatchInfo* match = PopupBSNMatchInfo::instance().get();
            if (!match)
                return ++waited_ > kListPatience ? Stick("no match popup came for the revenge") : true;
            if (!PopupBSNMatchInfo::Revenge()) return Stick("the match popup is not in its revenge form");
            // The tap may need several frames to go through; the flag keeps the popup from being
            // logged on each of them.
            if (!matchLogged_) {
                matchLogged_ = true;
                LogMatchPopup(log_, *match);
            }
            if (tap(ChildAt(match, "RevengeBtn"), "the match popup's revenge button")) {
                log_.Step(fmt::format("the revenge attack on player {} is sent", match->MapDef.GID));
                done_ = true;
            }
            return true;
        }
    }
    return true;
}

bool RevengeLeg::StepWatching(const Tap& tap) {
    // A replay plays as long as its attack lasted in real seconds (a battle fought standing lasts
    // minutes): patience is two minutes, or that length and a minute more.
    if (ReplayCharacter* a = FindObjectOfType<ReplayCharacter>(); a && a->replayData)
        watchPatience_ = std::max(watchPatience_, static_cast<int>(30 * (a->replayData->EndTime + 60)));
    if (++waited_ > std::max(kWatchPatience, watchPatience_))
        return Stick("the replay did not end in its length and a minute more");
    PopupBSNReplay* viewer = PopupBSNReplay::instance().get();
    // The viewer gets kListPatience frames to appear; until then there is nothing to sample.
    if (!viewer) return waited_ > kListPatience ? Stick("the replay viewer did not open") : true;
    Scene* base = SceneManager::GetSceneByName(PopupBSNReplay::UserBaseScene());
    if (base) {
        sceneSeen_ = true;
        IGameManager* gm = IGameManager::Instance();
        ReplayCharacter* attacker = FindObjectOfType<ReplayCharacter>();
        BSNReplayEnemies* defenders = FindObjectOfType<BSNReplayEnemies>(true);
        // The start is recorded once per watch, since trace_ is rebuilt for each.
        if (gm && attacker && attacker->replayData && !trace_.contains("start"))
            trace_["start"] = {attacker->positions.from.x, attacker->positions.from.y,
                               attacker->positions.from.z};
        // From its first frame step on (it is bound in the frame its scene finished loading, where
        // it still stands where it was placed).
        if (gm && attacker && attacker->replayData && attacker->enabled() && attacker->started()) {
            const Vector3 p = attacker->transform()->position();
            trace_["track"].push_back({gm->ScaledTimeSinceLevelLoad(), p.x, p.y, p.z});
            trace_["yOffset"] = attacker->yOffset;
        }
        if (gm && defenders) {
            for (std::size_t i = 0; i < defenders->spawnedEnemies.size(); ++i) {
                GameObject* unit = defenders->spawnedEnemies[i].get();
                const std::string id = std::to_string(i);
                auto& u = trace_["units"][id];
                IHealthScript* health = unit ? unit->GetComponent<IHealthScript>() : nullptr;
                // A unit counts as dead only after it was seen active, so a slot that is still
                // empty is not taken for a death. After that, either a missing object or health at
                // or below 0 is one, and only the first such frame is stored.
                if (unit && unit->activeSelf() && !u.contains("shown"))
                    u["shown"] = gm->ScaledTimeSinceLevelLoad();
                if (u.contains("shown") && !u.contains("died") &&
                    (!unit || (health && health->health() <= 0)))
                    u["died"] = gm->ScaledTimeSinceLevelLoad();
            }
            // The defenders' component being disabled marks the replay's end. Only the first such
            // frame is kept, in real time, because the button's delay is measured in real time.
            if (endedAt_ < 0 && !defenders->enabled()) endedAt_ = Time::realtimeSinceStartup();
        }
    }
    // The button counts as the end only after this watch's scene was seen; otherwise a button
    // still up from the watch before would end the new one at once.
    if (!sceneSeen_ || !viewer->replayButton || !viewer->replayButton->activeSelf()) return true;
    // The end was already checked, so the remaining frames only repeat the tap until it goes
    // through.
    if (endSeen_) return TapWatchAgain(tap, *viewer);

    // The end as the player sees it, once.
    endSeen_ = true;
    // -1 stands for an end that was never noticed while the scene was loaded.
    const float waitedReal = endedAt_ >= 0 ? Time::realtimeSinceStartup() - endedAt_ : -1;
    const bool unloaded = base == nullptr;
    const bool menu = MenuObjectsShown() && SceneManager::GetActiveScene() &&
                      SceneManager::GetActiveScene()->name() != PopupBSNReplay::UserBaseScene();
    // Compared exactly, with the values read before the first watch, so a change left behind by
    // any watch shows up.
    const bool clock = Time::timeScale() == timeScaleBefore_ && Time::fixedDeltaTime() == fixedStepBefore_;
    trace_["buttonAfter"] = waitedReal;
    trace_["unloaded"] = unloaded;
    trace_["menu"] = menu;
    trace_["clockRestored"] = clock;
    // Logged before the checks below, so the trace is in the log even when the leg then gets
    // stuck.
    log_.Append("replays", trace_);
    log_.Event(
        "replay-end", {{"watch", watch_}, {"samples", trace_["track"].size()}, {"buttonAfter", waitedReal}},
        fmt::format("replay {} over: {} track samples, the button {:.2f} s of real time after its end, the "
                    "scene {}, the menu {}, time scale {} and step {} {}",
                    watch_, trace_["track"].size(), waitedReal, unloaded ? "unloaded" : "STILL LOADED",
                    menu ? "shown" : "NOT SHOWN", Time::timeScale(), Time::fixedDeltaTime(),
                    clock ? "as before" : "CHANGED"));
    // (The two clock readings are sums of float frame steps: a millisecond short is on time.)
    if (!unloaded || !menu || !clock || waitedReal < PopupBSNReplay::kReplayButtonDelay - 1e-3f)
        return Stick("the replay's end did not bring the menu back as it was");
    // The first watch's track is the reference; only the last one is compared with it.
    if (watch_ == 1) firstTrack_ = trace_["track"];
    if (watch_ >= kWatches) {
        const bool same = tavik::SameTrack(trace_["track"], firstTrack_);
        log_.Event("replay-again", {{"same", same}},
                   same ? "watching again gave the same trace" : "watching again gave ANOTHER trace");
        if (!same) return Stick("watching again gave another trace");
        phase_ = Phase::Closing;
        return true;
    }
    return TapWatchAgain(tap, *viewer);
}

// The state is reset only when the tap went through, so a repeated attempt keeps the finished
// watch intact. firstTrack_, watchPatience_ and the clock readings stay, as they serve all
// watches.
bool RevengeLeg::TapWatchAgain(const Tap& tap, PopupBSNReplay& viewer) {
    if (!tap(viewer.replayButton.get(), "the viewer's watch-again button")) return true;
    ++watch_;
    trace_ = {{"watch", watch_}, {"track", nlohmann::json::array()}, {"units", nlohmann::json::object()}};
    endedAt_ = -1;
    sceneSeen_ = endSeen_ = false;
    waited_ = 0;
    return true;
}

}  // namespace tavik
