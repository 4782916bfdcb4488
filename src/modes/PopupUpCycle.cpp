/*
 * Writes the farm cycle texts when the popup opens and clears the loading screen's pending cycle
 * count. While it is open, Update moves the \"Tut_PVP\" tutorial on by one step, and the back key
 * is ignored as long as a tutorial shows.
 */
#include "modes/PopupUpCycle.h"

#include "engine/Serialize.h"
#include "menu/MenuServices.h"
#include "modes/SideModeHelpers.h"
#include "net/screens/LoadingGUIManager.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupUpCycle>& PopupUpCycle::instance() {
    return World::Current().Singleton<PopupUpCycle>();
}

PopupUpCycle* PopupUpCycle::Create() {
    PopupUpCycle* p =
        OpenInstance<PopupUpCycle>(instance(), "PopupUpCycle", [](PopupUpCycle& u) { u.SetInfo(); });
    // Cleared even when the popup failed to open, unlike in PopupUpLevel::Create.
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance()) loading->cycle_level_up = 0;
    return p;
}

void PopupUpCycle::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupUpCycle::SetInfo() {
    const GamerInfo* g = Profile();
    // FarmIndex counts from 0 and the title from 1: index 2 reads as 3, and a missing profile as
    // 1.
    sidemodes::SetText(lb_title, Format("PopupUpCycle_Title", (g ? g->FarmIndex : 0) + 1));
    sidemodes::SetText(lb_level, Format("PopupUpCycle_UpLevel"));
    sidemodes::SetText(lb_reward_up_level, Format("PopupUpCycle_Reward"));
}

void PopupUpCycle::OnBackBtnClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

void PopupUpCycle::Update() {
    // showTut limits this to one step per popup; without it, each later Update that still found
    // the tutorial showing would skip another step.
    if (!showTut && Tutorial::IsShowing("Tut_PVP")) {
        Tutorial::Next();
        showTut = true;
    }
}

}  // namespace game

using game::PopupBase;
using game::PopupUpCycle;
TAVIK_REGISTER(PopupUpCycle, PopupBase) {
    c.Field("lb_title", &PopupUpCycle::lb_title);
    c.Field("lb_level", &PopupUpCycle::lb_level);
    c.Field("lb_reward_up_level", &PopupUpCycle::lb_reward_up_level);
    c.Method("OnBtnOkClick", &PopupUpCycle::OnBtnOkClick);
    c.Method("OnBackBtnClick", &PopupUpCycle::OnBackBtnClick);
}
