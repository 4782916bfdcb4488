#include "MenuPilot.h"

#include <fmt/format.h>

#include "RoadLog.h"

namespace tavik {

namespace {

// Frames the menu may show nothing to tap before the pilot gives up (a minute of the game's time).
constexpr int kPatience = 1800;

}  // namespace

MenuPilot::MenuPilot(MissionChoice row, RoadLog& log) : row_(row), leg_(MakeMenuLeg(row, log)) {}

bool MenuPilot::Stuck(std::string why) {
    stuck_ = std::move(why);
    return false;
}

bool MenuPilot::Step() {
    if (started_) return true;
    if (!leg_)
        return Stuck(fmt::format("the road has no menu leg for {} missions", game::EnumName(row_.type)));
    if (!checked_) {
        checked_ = true;
        if (auto missing = leg_->Missing()) return Stuck(*missing);
    }
    if (++framesWaiting_ > kPatience)
        return Stuck("the menu did not start the mission within a minute of the game's time");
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
