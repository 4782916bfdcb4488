#include "BaseAttackLeg.h"

#include <fmt/format.h>

#include "../RoadLog.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "menu/GUIScreenMain.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Searches the leg makes before it gives up (the server found no base each time).
constexpr int kSearches = 2;
// Presses of the key that opens the base-mode choice before the leg gives up on it.
constexpr int kKeyPresses = 10;

GameObject* Child(Component* popup, const char* path) {
    Transform* t = popup ? popup->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

std::string Text(Component* popup, const char* path) {
    GameObject* go = Child(popup, path);
    auto* label = go ? go->GetComponent<ui::UILabel>() : nullptr;
    return label ? label->text() : std::string();
}

}  // namespace

bool BaseAttackLeg::Step(const Tap& tap) {
    if (started_) return true;
    if (keyDown_) {
        Input::ReleaseKey(KeyCode::A);
        keyDown_ = false;
    }
    if (PopupBSNMatchInfo* match = PopupBSNMatchInfo::instance().get()) {
        if (!matchLogged_) {
            matchLogged_ = true;
            const HTTP* http = HTTP::Existing();
            log_.Event(
                "base-match",
                {{"defender", match->MapDef.GID},
                 {"waves", match->MapDef.WaveNuber},
                 {"defenderGold", http ? http->DefUserGold : 0},
                 {"possibleGold", Text(match, "PossibleOutcome")}},
                fmt::format("the match popup: {} ({} waves), possible gold {}, the attack costs {} gold "
                            "and {} energy",
                            Text(match, "DefenderName"), Text(match, "Waves"), Text(match, "PossibleOutcome"),
                            Text(match, "AttackBtn/Gold"), Text(match, "AttackBtn/TheLuc")));
        }
        if (tap(Child(match, "AttackBtn"), "the match popup's attack button")) started_ = true;
        return true;
    }
    if (PopupBSNMatchFinding::instance()) return true;  // the server is searching
    if (PopupBSNModeSelection* choice = PopupBSNModeSelection::instance().get()) {
        if (tap(Child(choice, "BtnAttack"), "the base-mode choice's attack button")) {
            ++searches_;
            log_.Event("base-search", {{"searches", searches_}}, "the opponent search is sent");
        }
        return true;
    }
    if (searches_ >= kSearches) {
        stuck_ = "the server found no base to attack";
        return false;
    }
    if (GUIScreenMain::Instance()) {
        // The key is one of the main screen's developer keys: pressed in vain, it names that.
        if (keyPresses_ >= kKeyPresses) {
#ifdef TAVIK_DEVTOOLS
            stuck_ = fmt::format("the main screen's key A opened no base-mode choice in {} presses", keyPresses_);
#else
            stuck_ = "the base-mode choice opens by the main screen's developer key A, which a build without "
                     "the developer tools does not have";
#endif
            return false;
        }
        log_.Step("press the main screen's key A (the base-mode choice)");
        Input::PressKey(KeyCode::A);
        keyDown_ = true;
        ++keyPresses_;
    }
    return true;
}

}  // namespace tavik
