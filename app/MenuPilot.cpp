#include "MenuPilot.h"

#include <fmt/format.h>

#include "RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "hud/TutorialPopup.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuServices.h"
#include "menu/PopupUnlockChapter.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupPVPShowReward.h"
#include "modes/PopupUpCycle.h"
#include "modes/PopupUpLevel.h"

namespace tavik {

namespace {

// Frames the menu may show nothing to tap before the pilot gives up (a minute of the game's time).
constexpr int kPatience = 1800;

}  // namespace

MenuPilot::MenuPilot(MissionChoice row, RoadLog& log) : row_(row), leg_(MakeMenuLeg(row, log)), log_(log) {}

bool MenuPilot::Stuck(std::string why) {
    stuck_ = std::move(why);
    return false;
}

bool MenuPilot::ClearingArrival() {
    if (!stuck_.empty()) return true;
    if (DismissWelcomePopups() || DailyCheckPending()) {
        if (++framesWaiting_ > kPatience) Stuck("the menu's arrival popups did not close within a minute");
        return true;
    }
    return false;
}

bool MenuPilot::DailyCheckPending() {
    // A tutorial holds the check back (it opens nothing while one runs): the legs follow the
    // tutorial meanwhile and the pilot closes the daily reward whenever it comes.
    game::GUIScreenMain* hub = game::GUIScreenMain::Instance();
    return hub && hub->IsInvoking("CheckDailyReward") && !game::Tutorial::Exists();
}

bool MenuPilot::DismissWelcomePopups() {
    auto close = [this](engine::Component* popup, const char* button, const std::string& what) {
        engine::Transform* t = popup->transform()->Find(button);
        if (!t) {
            Stuck(what + " has no " + button);
            return true;
        }
        if (taps_.Tap(t->gameObject())) log_.Step("tap " + what + "'s close button");
        return true;
    };
    if (game::PopupUpLevel* levelUp = game::PopupUpLevel::instance().get())
        return close(levelUp, "BtnOk", "the level-up popup");
    if (game::PopupUnlockChapterSuccess* opened = game::PopupUnlockChapterSuccess::instance().get())
        return close(opened, "BtnOk", "the chapter-unlocked popup");
    if (game::PopupUpCycle* cycle = game::PopupUpCycle::instance().get())
        return close(cycle, "BtnOk", "the farm cycle-up popup");
    if (game::PopupPVPShowReward* rank = game::PopupPVPShowReward::instance().get())
        return close(rank, "BtnAccept", "the match rank reward popup");
    if (game::PopupDailyReward* daily = game::PopupDailyReward::instance().get())
        return close(daily, "BtnCancel", "the daily reward");
    return false;
}

bool MenuPilot::Step() {
    if (started_) return true;
    if (ClearingArrival()) return stuck_.empty();
    if (!leg_)
        return Stuck(fmt::format("the road has no menu leg for {} missions", game::EnumName(row_.type)));
    if (!checked_) {
        checked_ = true;
        if (auto missing = leg_->Missing()) return Stuck(*missing);
    }
    if (!gear_.Step()) {
        if (++framesWaiting_ > kPatience)
            return Stuck("the skill tree's unlocks did not end within a minute");
        return true;
    }
    if (!leg_->OwnPatience() && ++framesWaiting_ > kPatience)
        return Stuck(fmt::format("the menu did not start {} within a minute of the game's time (the last step: '{}')",
                                 RowName(leg_->row()), log_.LastStep()));
    std::string why;
    switch (leg_->Step(why)) {
        case MenuLeg::State::Going:
            return true;
        case MenuLeg::State::Started:
            started_ = true;
            return true;
        case MenuLeg::State::Stuck:
            return Stuck(why);
    }
    return true;
}

}  // namespace tavik
