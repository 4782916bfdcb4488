// The player-versus-player menu leg: the versus button, then the entry popup's Go; the start reply
// opens the pre-match countdown, which loads the match's scene by itself.
#include "MenuPilot.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupPVPInfo.h"

namespace tavik {

using namespace game;

namespace {

class PvpLeg final : public SideModeLeg {
    GUIEventButton* Button() const override {
        GUIContainerMain* main = Main();
        return main ? main->btn_pvp.get() : nullptr;
    }
    const char* ButtonName() const override { return "versus button"; }
    bool StepPopups(const Tap& tap, bool& started) override {
        PopupPVPInfo* popup = PopupPVPInfo::instance().get();
        if (!popup) return false;
        started = TapIn(tap, popup, "BtnGo", "the versus popup's go button");
        return true;
    }
};

}  // namespace

std::unique_ptr<SideModeLeg> MakePvpLeg() {
    return std::make_unique<PvpLeg>();
}

}  // namespace tavik
