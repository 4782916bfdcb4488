/*
 * Shows the endless mode's cost and today's result, and decides whether Go may start a run. The
 * profile and the server's time are asked again at each refresh instead of being stored here.
 * CheckAvailable puts the answer into the opacity of lblNextTimeAvailable, Update repeats it about
 * twice a second, and OnBtnGoClick reads it back. The reward button hides the popup until the
 * reward table closes.
 */
#include "modes/PopupEndlessInfo.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "foundation/PopupYes.h"
#include "menu/MenuServices.h"
#include "modes/PopupEndlessReward.h"
#include "modes/SideModeHelpers.h"
#include "modes/SideModeOperations.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

namespace {
// Judged by the server's time, not the device clock. Without a profile the day counts as not
// played.
bool PlayedToday() {
    const GamerInfo* g = Profile();
    return g && g->isDoneEndless(ServerNow());
}
}  // namespace

Ref<PopupEndlessInfo>& PopupEndlessInfo::instance() {
    return World::Current().Singleton<PopupEndlessInfo>();
}

PopupEndlessInfo* PopupEndlessInfo::Create() {
    return OpenInstance<PopupEndlessInfo>(instance(), "PopupEndlessInfo",
                                          [](PopupEndlessInfo& p) { p.SetInfo(); });
}

void PopupEndlessInfo::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupEndlessInfo::SetInfo() {
    sidemodes::SetText(lblTitle, Text("Endless_Title"));
    sidemodes::SetText(lblBtnGo, Text("Endless_BtnGo"));
    sidemodes::SetText(lblBtnReward, Text("Endless_BtnReward"));
    sidemodes::SetText(lblLastResultTitle, Text("Endless_LastResultTitle"));
    SetTypedText(lblMota, Text("Endless_Description"));
    const OtherConfig* other = Other();
    // Without the table the cost is shown as 0, the same fallback OnBtnGoClick uses for its energy
    // check.
    sidemodes::SetText(lblTheLuc, std::to_string(other ? other->EndlessTheLuc : 0));
    const GamerInfo* g = Profile();
    // PlayedToday already implies a profile; the extra test of g guards the pointer that is read
    // in this expression.
    sidemodes::SetText(lblLastResult, PlayedToday() && g ? Format("Endless_LastResult", g->EndlessResult())
                                                         : Text("Endless_LastResultNA"));
    CheckAvailable();
}

// The countdown text is written each time, even when the label is transparent, so the opacity
// alone decides whether the player sees it.
void PopupEndlessInfo::CheckAvailable() {
    SetAlpha(lblNextTimeAvailable.get(), PlayedToday() ? 1 : 0);
    sidemodes::SetText(lblNextTimeAvailable, Countdown("Endless_NextTimeAvailable"));
}

// The refresh runs whether or not a run was played. When the server's day changes while the popup
// is open, the label fades and Go is released without reopening it.
void PopupEndlessInfo::Update() {
    if (timeUpdateCoolDown > 0.5f) {
        timeUpdateCoolDown = 0;
        CheckAvailable();
    } else {
        timeUpdateCoolDown += Time::unscaledDeltaTime();
    }
    // Advances the daily event tutorial once per popup; showTut stops the following frames from
    // advancing it again.
    if (!showTut && Tutorial::IsShowing("Tut_DailyEvent")) {
        Tutorial::Next();
        showTut = true;
    }
}

// Exactly one of three things happens: the come-back-later notice, the energy popup or the start
// of the mission. A visible countdown wins over short energy.
void PopupEndlessInfo::OnBtnGoClick() {
    const OtherConfig* other = Other();
    if (IsOpaque(lblNextTimeAvailable.get()))
        PopupYes::Create(Text("Endless_UnavailableNow"), std::string("OK"), nullptr,
                         Text("Endless_ComeBackLater"));
    else if (EnergyShort(other ? other->EndlessTheLuc : 0))
        OpenEnergyPopup();
    else
        StartMission(MISSION_TYPE::ENDLESS);
    // Runs after all three branches, so a refused start also moves the tutorial on.
    if (Tutorial::Exists() && Tutorial::Showing()) Tutorial::Next();
}

// Ignored during the tutorial. The popup is only deactivated, because PopupEndlessReward looks it
// up and activates it when it closes.
void PopupEndlessInfo::OnBtnRewardClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    PopupEndlessReward::Create();
    gameObject()->SetActive(false);
}

void PopupEndlessInfo::OnBtnCloseClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupEndlessInfo;
TAVIK_REGISTER(PopupEndlessInfo, PopupBase) {
    c.Field("lblTitle", &PopupEndlessInfo::lblTitle);
    c.Field("lblMota", &PopupEndlessInfo::lblMota);
    c.Field("lblLastResultTitle", &PopupEndlessInfo::lblLastResultTitle);
    c.Field("lblLastResult", &PopupEndlessInfo::lblLastResult);
    c.Field("lblBtnReward", &PopupEndlessInfo::lblBtnReward);
    c.Field("lblBtnGo", &PopupEndlessInfo::lblBtnGo);
    c.Field("lblTheLuc", &PopupEndlessInfo::lblTheLuc);
    c.Field("lblNextTimeAvailable", &PopupEndlessInfo::lblNextTimeAvailable);
    c.Method("OnBtnGoClick", &PopupEndlessInfo::OnBtnGoClick);
    c.Method("OnBtnRewardClick", &PopupEndlessInfo::OnBtnRewardClick);
    c.Method("OnBtnCloseClick", &PopupEndlessInfo::OnBtnCloseClick);
    c.Method("OnBackBtnClick", &PopupEndlessInfo::OnBackBtnClick);
}
