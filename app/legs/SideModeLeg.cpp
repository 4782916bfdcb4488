/*
 * Starts a side mode by choosing each frame's action afresh from what the screen shows: the mode's
 * own popups first, then the story's start popup or a tutorial, then the way back to the main
 * container, and last the mode's button. The subclass supplies the button and the popup steps, and
 * only its StepPopups can report the start. Between frames this base keeps nothing but the stuck
 * reason.
 */
#include "legs/SideModeLeg.h"

#include "MenuPilot.h"
#include "RoadLog.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "legs/Leg.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIScreenMain.h"
#include "menu/PopupStartCampaign.h"
#include "menu/TopGadgetPanel.h"

namespace tavik {

using namespace engine;
using namespace game;

GUIContainerMain* SideModeLeg::Main() {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
    return center ? center->MainContainer.get() : nullptr;
}

bool SideModeLeg::TapIn(const Tap& tap, Component* popup, const char* path, const std::string& what) {
    Transform* t = popup ? popup->transform()->Find(path) : nullptr;
    // False covers both a missing child and a tap not yet possible, so a caller can simply try
    // again next frame.
    return t && tap(t->gameObject(), what);
}

bool SideModeLeg::Step(const Tap& tap, RoadLog&) {
    bool started = false;
    // Comes first because an open popup of the mode owns the frame; nothing behind it is tapped.
    if (StepPopups(tap, started)) return started;
    // A tutorial over the menu (a new player's next story mission) is followed first, up to the
    // start popup of the story mission it leads to: that is not this row.
    if (PopupStartCampaign::instance()) {
        // Step returns false here as it does while waiting, so the caller must look at StuckReason
        // to tell the two apart.
        Stick(std::string("the menu's tutorial leads into the story's next mission before the ") +
              ButtonName());
        return false;
    }
    if (FollowMenuTutorial(tap)) return false;
    GUIScreenMain* hub = GUIScreenMain::Instance();
    CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
    if (!center || !center->CurrentContainer()) return false;
    if (!center->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
        TopGadgetPanel* top = hub->topGadgetPanel();
        if (top && top->btn_top_back) tap(top->btn_top_back.get(), "the top bar's back button");
        return false;
    }
    // The main container's buttons come back with it.
    GUIEventButton* button = Button();
    if (!button || !button->isActiveAndEnabled()) return false;
    // Checked before the tap, so a locked mode ends with a reason instead of endless waiting.
    if (button->m_isLock) {
        Stick(std::string("the ") + ButtonName() + " is locked for this player");
        return false;
    }
    // A tap here still returns false: the popup it opens is handled by StepPopups on a later
    // frame.
    if (button->ShowState && !button->mShowing) tap(button->gameObject(), std::string("the ") + ButtonName());
    return false;
}

std::unique_ptr<SideModeLeg> MakeSideModeLeg(const MissionChoice& choice) {
    switch (choice.type) {
        case MISSION_TYPE::FARM:
            return MakeFarmLeg(choice);
        case MISSION_TYPE::CHALLENGE:
            return MakeChallengeLeg();
        case MISSION_TYPE::WEEKLY_EVENT:
            return MakeWeeklyLeg();
        case MISSION_TYPE::ENDLESS:
            return MakeEndlessLeg();
        case MISSION_TYPE::PVP:
            return MakePvpLeg();
        case MISSION_TYPE::BOSS:
            return MakeBossLeg();
        default:
            // Callers must expect null for a mission type without a side-mode leg.
            return nullptr;
    }
}

}  // namespace tavik
