// Endless survival's menu leg: the endless button, then the popup's Go (a run made today shows the
// come-back-later message instead of a start, which the road reports as a refused start).
#include "MenuPilot.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupEndlessInfo.h"
#include "ui/UILabel.h"

namespace tavik {

using namespace game;

namespace {

class EndlessLeg final : public SideModeLeg {
    GUIEventButton* Button() const override {
        GUIContainerMain* main = Main();
        return main ? main->btn_endless.get() : nullptr;
    }
    const char* ButtonName() const override { return "endless button"; }
    bool StepPopups(const Tap& tap, bool& started) override {
        PopupEndlessInfo* popup = PopupEndlessInfo::instance().get();
        if (!popup) return false;
        // Today's result as the popup shows it (a run made today: its kills).
        const std::string result =
            (popup->lblLastResultTitle ? popup->lblLastResultTitle->text() + " " : std::string()) +
            (popup->lblLastResult ? popup->lblLastResult->text() : std::string());
        started = TapIn(tap, popup, "BtnGo", "the endless popup's go button (it shows '" + result + "')");
        return true;
    }
};

}  // namespace

std::unique_ptr<SideModeLeg> MakeEndlessLeg() {
    return std::make_unique<EndlessLeg>();
}

}  // namespace tavik
