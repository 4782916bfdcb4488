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
#include "ui/UICamera.h"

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
    // Several may be up at once (a level-up and a new farm cycle): the one whose button a tap
    // reaches (the topmost) is closed first.
    struct Welcome {
        engine::Component* popup;
        const char* button;
        const char* name;
    } popups[] = {
        {game::PopupUpLevel::instance().get(), "BtnOk", "the level-up popup"},
        {game::PopupDailyReward::instance().get(), "BtnCancel", "the daily reward"},
        {game::PopupUpCycle::instance().get(), "BtnOk", "the cycle-up popup"},
        {game::PopupUnlockChapterSuccess::instance().get(), "BtnOk", "the chapter-unlocked popup"},
        {game::PopupPVPShowReward::instance().get(), "BtnAccept", "the match rank reward popup"},
    };
    bool open = false;
    for (const Welcome& w : popups) {
        if (!w.popup) continue;
        open = true;
        engine::Transform* t = w.popup->transform()->Find(w.button);
        if (!t) {
            Stuck(std::string(w.name) + " has no " + w.button);
            return true;
        }
        engine::GameObject* button = t->gameObject();
        if (ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(button)) != button) continue;
        if (taps_.Tap(button)) log_.Step(std::string("tap ") + w.name + "'s close button");
        return true;
    }
    return open;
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
