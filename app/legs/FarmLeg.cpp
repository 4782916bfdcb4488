// The farm's menu leg: the farm button, the cycle popup's strip (the asked mission's icon, or the
// one the popup selects by itself), then Go.
#include <fmt/format.h>

#include "MenuPilot.h"
#include "engine/Transform.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupCycleInfo.h"

namespace tavik {

using namespace game;

namespace {

class FarmLeg final : public SideModeLeg {
public:
    explicit FarmLeg(int mission) : mission_(mission) {}

private:
    GUIEventButton* Button() const override {
        GUIContainerMain* main = Main();
        return main ? main->btn_farm.get() : nullptr;
    }
    const char* ButtonName() const override { return "farm button"; }
    bool StepPopups(const Tap& tap, bool& started) override {
        PopupCycleInfo* popup = PopupCycleInfo::instance().get();
        if (!popup) return false;
        // The popup selects the first mission not done 0.2 s after it opens.
        if (PopupCycleInfo::SceneName().empty() || ++frames_ < 10) return true;
        engine::Transform* strip = popup->_rootMissions ? popup->_rootMissions->transform() : nullptr;
        if (mission_ >= 0 && popup->_missionIndex != mission_) {
            if (!strip || mission_ + 1 >= strip->childCount()) {
                Stick(fmt::format("the farm strip shows no mission {}", mission_ + 1));
                return true;
            }
            tap(strip->GetChild(mission_ + 1)->gameObject(),
                fmt::format("the icon of farm mission {}", mission_ + 1));
            return true;
        }
        started = TapIn(tap, popup, "BtnGo", "the farm cycle popup's go button");
        return true;
    }
    int mission_;
    int frames_ = 0;
};

}  // namespace

std::unique_ptr<SideModeLeg> MakeFarmLeg(const MissionChoice& choice) {
    return std::make_unique<FarmLeg>(choice.mission);
}

}  // namespace tavik
