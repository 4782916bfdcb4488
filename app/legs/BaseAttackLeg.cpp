/*
 * Runs the leg as a per-frame check of which popup is up, tested from the furthest along back to
 * the start: match, search under way, mode choice, then the editor or key that begins a search.
 * Both ways in meet at Searched, which counts the search, and at the match popup, where an
 * accepted tap sets started_ and ends the work. Stuck stores the reason and makes Step return
 * false.
 */
#include "BaseAttackLeg.h"

#include <fmt/format.h>

#include "../RoadLog.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "missionapi/BaseModeRun.h"
#include "net/HTTP.h"
#include "platform/JsonRecord.h"
#include "ui/UILabel.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Searches the leg makes before it gives up (the server found no base each time).
constexpr int kSearches = 2;

// A missing object or label reads as an empty string, so the log entry is still written.
std::string Text(Component* popup, const char* path) {
    GameObject* go = ChildAt(popup, path);
    auto* label = go ? go->GetComponent<ui::UILabel>() : nullptr;
    return label ? label->text() : std::string();
}

}  // namespace

void LogMatchPopup(RoadLog& log, PopupBSNMatchInfo& match) {
    const HTTP* http = HTTP::Existing();
    const GamerInfo* gamer = HTTP::CurrentProfile();
    const bool revenge = PopupBSNMatchInfo::Revenge();
    // The name doubles as the path prefix of the fee labels below, for example "RevengeBtn/Gold".
    const char* button = revenge ? "RevengeBtn" : "AttackBtn";
    log.Event(
        "base-match",
        {{"defender", match.MapDef.GID},
         {"waves", match.MapDef.WaveNuber},
         {"map", platform::ToJsonValue(match.MapDef)},
         {"defenderGold", http && BaseModeRun::Current() ? BaseModeRun::Current()->DefUserGold() : 0},
         {"possibleGold", Text(&match, "PossibleOutcome")},
         {"revenge", revenge},
         {"attackFee", Text(&match, fmt::format("{}/Gold", button).c_str())},
         {"gold", gamer ? gamer->Gold : 0},
         {"rankPoints", gamer ? gamer->BSNRankPoint : 0}},
        fmt::format("the match popup{}: {} ({} waves), possible gold {}, the attack costs {} gold and {} "
                    "energy",
                    revenge ? " (revenge)" : "", Text(&match, "DefenderName"), Text(&match, "Waves"),
                    Text(&match, "PossibleOutcome"), Text(&match, fmt::format("{}/Gold", button).c_str()),
                    Text(&match, fmt::format("{}/TheLuc", button).c_str())));
}

// Returns false so that Step can pass the result straight on.
bool BaseAttackLeg::Stuck(std::string why) {
    stuck_ = std::move(why);
    return false;
}

bool BaseAttackLeg::Searched() {
    ++searches_;
    const GamerInfo* gamer = HTTP::CurrentProfile();
    // The fee the editor's attack button shows (the base-mode choice shows none).
    GUIContainerBase* editor = byModeChoice_ ? nullptr : GUIContainerBase::instance().get();
    const std::string fee = editor ? Text(editor, "Buttons/BtnAttack/Fee") : std::string();
    log_.Event("base-search", {{"searches", searches_}, {"gold", gamer ? gamer->Gold : 0}, {"fee", fee}},
               fee.empty() ? std::string("the opponent search is sent")
                           : fmt::format("the opponent search is sent ({} gold)", fee));
    return true;
}

bool BaseAttackLeg::Step(const Tap& tap) {
    if (started_) return true;
    // Released before any popup is looked at, so the key stays down for one step even if the
    // choice opened meanwhile.
    if (keyDown_) {
        Input::ReleaseKey(KeyCode::A);
        keyDown_ = false;
    }
    if (PopupBSNMatchInfo* match = PopupBSNMatchInfo::instance().get()) {
        // The popup can stay up for several frames before the tap lands; the flag keeps it to one
        // log entry.
        if (!matchLogged_) {
            matchLogged_ = true;
            LogMatchPopup(log_, *match);
        }
        if (tap(ChildAt(match, "AttackBtn"), "the match popup's attack button")) started_ = true;
        return true;
    }
    // Must come before the limit check: during the second search searches_ is already 2, and the
    // leg would give up with the reply still pending.
    if (PopupBSNMatchFinding::instance()) return true;  // the server is searching
    if (PopupBSNModeSelection* choice = PopupBSNModeSelection::instance().get()) {
        if (tap(ChildAt(choice, "BtnAttack"), "the base-mode choice's attack button")) Searched();
        return true;
    }
    // After one search 1 >= 2 fails and another may go out; after the second, 2 >= 2 ends the leg.
    if (searches_ >= kSearches) return Stuck("the server found no base to attack");
    if (byModeChoice_) {
        std::string why;
        keyDown_ = PressModeChoiceKey(log_, why);
        // An empty reason means the hub is not up yet, so the press is tried again next frame.
        return why.empty() ? true : Stuck(why);
    }
    if (editor_.Step()) Searched();
    return editor_.Stuck() ? Stuck(editor_.StuckReason()) : true;
}

}  // namespace tavik
