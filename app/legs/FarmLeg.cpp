// The farm's menu leg: the farm button, then the cycle popup's strip: the asked mission's icon
// tapped (without one asked, the one the popup selects by itself). The strip shows a few icons at
// a time: an icon out of view is brought in by the paging buttons, which select four missions on
// and centre the strip on the selection, as a player pages to it. Then Go.
#include <fmt/format.h>

#include "MenuPilot.h"
#include "engine/Transform.h"
#include "legs/SideModeLeg.h"
#include "menu/GUIContainerMain.h"
#include "modes/PopupCycleInfo.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

namespace tavik {

using namespace game;

namespace {

// Whether a tap at the icon's middle reaches it (it is inside the strip's view, nothing covers it).
bool InView(engine::GameObject* icon) {
    return icon && ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(icon)) == icon;
}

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
        if (title_.empty() && popup->lb_Cycle_Title) title_ = popup->lb_Cycle_Title->text();
        engine::Transform* strip = popup->_rootMissions ? popup->_rootMissions->transform() : nullptr;
        // The asked mission's icon is tapped, also when the popup selected it by itself.
        if (mission_ >= 0 && (!iconTapped_ || popup->_missionIndex != mission_)) {
            if (!strip || mission_ + 1 >= strip->childCount()) {
                Stick(fmt::format("the farm strip shows no mission {}", mission_ + 1));
                return true;
            }
            engine::GameObject* icon = strip->GetChild(mission_ + 1)->gameObject();
            if (InView(icon)) {
                if (tap(icon, fmt::format("the icon of farm mission {}", mission_ + 1))) iconTapped_ = true;
                return true;
            }
            // Out of view: page towards it, and let the strip glide to the new selection first.
            if (pageRest_ > 0) {
                --pageRest_;
                return true;
            }
            const bool next = mission_ > popup->_missionIndex;
            if (TapIn(tap, popup, next ? "BtnNext" : "BtnPrev",
                      next ? "the farm strip's next button" : "the farm strip's previous button"))
                pageRest_ = kPageRestFrames;
            return true;
        }
        started = TapIn(tap, popup, "BtnGo", fmt::format("the farm cycle popup's go button ({})", title_));
        return true;
    }
    int mission_;
    int frames_ = 0;
    static constexpr int kPageRestFrames = 15;  // the paging buttons rest 0.2 s; the strip glides
    int pageRest_ = 0;
    bool iconTapped_ = false;
    std::string title_;  // the popup's title, as it shows the cycle
};

}  // namespace

std::unique_ptr<SideModeLeg> MakeFarmLeg(const MissionChoice& choice) {
    return std::make_unique<FarmLeg>(choice.mission);
}

}  // namespace tavik
