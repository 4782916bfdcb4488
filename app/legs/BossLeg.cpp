// The boss mode's menu leg: the daily event button, the chooser's boss button (whose reply opens
// the boss fight popup), then the boss popup's Go.
#include "MenuPilot.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupDailyEvent.h"
#include "modes/PopupDanhBoss.h"

namespace tavik {

using namespace game;

namespace {

class BossLeg final : public SideModeLeg {
    GUIEventButton* Button() const override {
        GUIContainerMain* main = Main();
        return main ? main->btn_daily.get() : nullptr;
    }
    const char* ButtonName() const override { return "daily event button"; }
    bool StepPopups(const Tap& tap, bool& started) override {
        if (PopupDanhBoss* boss = PopupDanhBoss::instance().get()) {
            started = TapIn(tap, boss, "BtnGo", "the boss fight popup's go button");
            return true;
        }
        PopupDailyEvent* chooser = PopupDailyEvent::instance().get();
        if (!chooser) return false;
        // The chooser stays up until the boss records arrive: one tap asks for them.
        if (!asked_) asked_ = TapIn(tap, chooser, "BtnBoss", "the daily event popup's boss button");
        return true;
    }
    bool asked_ = false;
};

}  // namespace

std::unique_ptr<SideModeLeg> MakeBossLeg() {
    return std::make_unique<BossLeg>();
}

}  // namespace tavik
