// The challenge's menu leg: the challenge button, the day's mission from the server, then Go.
#include "MenuPilot.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupChallengeInfo.h"

namespace tavik {

using namespace game;

namespace {

class ChallengeLeg final : public SideModeLeg {
    GUIEventButton* Button() const override {
        GUIContainerMain* main = Main();
        return main ? main->btn_winstreak.get() : nullptr;
    }
    const char* ButtonName() const override { return "challenge button"; }
    bool StepPopups(const Tap& tap, bool& started) override {
        PopupChallengeInfo* popup = PopupChallengeInfo::instance().get();
        if (!popup) return false;
        // The first opening of the day waits for the server's draw.
        if (popup->_missionName.empty()) return true;
        started = TapIn(tap, popup, "BtnGo", "the challenge popup's go button");
        return true;
    }
};

}  // namespace

std::unique_ptr<SideModeLeg> MakeChallengeLeg() {
    return std::make_unique<ChallengeLeg>();
}

}  // namespace tavik
