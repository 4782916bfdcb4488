// The weekly event's menu leg: the weekly button, then the popup's Go.
#include "MenuPilot.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupWeeklyEventInfo.h"

namespace tavik {

using namespace game;

namespace {

// Holds no state: the menu and the popup are looked up afresh on each call, so no pointer is kept
// between steps.
class WeeklyLeg final : public SideModeLeg {
    GUIEventButton* Button() const override {
        GUIContainerMain* main = Main();
        return main ? main->btn_weekly.get() : nullptr;
    }
    const char* ButtonName() const override { return "weekly event button"; }
    // False means no popup exists and leaves `started` untouched; true means the popup was there,
    // even when TapIn returned false, so `started` alone carries the tap's result.
    bool StepPopups(const Tap& tap, bool& started) override {
        PopupWeeklyEventInfo* popup = PopupWeeklyEventInfo::instance().get();
        if (!popup) return false;
        started = TapIn(tap, popup, "BtnGo", "the weekly event popup's go button");
        return true;
    }
};

}  // namespace

std::unique_ptr<SideModeLeg> MakeWeeklyLeg() {
    return std::make_unique<WeeklyLeg>();
}

}  // namespace tavik
