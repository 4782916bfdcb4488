/*
 * Offers the two daily modes and keeps their availability current while the popup is open. SetInfo
 * fills the fixed texts and takes a copy of the boss record; Update then decides on each call
 * which effect glows and which countdown shows. The boss check works from that copy, while the
 * endless check reads the profile afresh, so a new boss result needs another SetInfo to appear.
 */
#include "modes/PopupDailyEvent.h"

#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "modes/PopupEndlessInfo.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupDailyEvent>& PopupDailyEvent::instance() {
    return World::Current().Singleton<PopupDailyEvent>();
}

PopupDailyEvent* PopupDailyEvent::Create() {
    return OpenInstance<PopupDailyEvent>(instance(), "PopupDailyEvent",
                                         [](PopupDailyEvent& p) { p.SetInfo(); });
}

void PopupDailyEvent::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupDailyEvent::SetInfo() {
    // Both effects start hidden, and the first Update switches on those of the modes still open
    // today.
    menu::SetActive(BossEff, false);
    menu::SetActive(EndlessEff, false);
    const BossHitInfo* hit = menu::FirstBoss1Hit();
    mBossInfo = hit ? std::optional<BossHitInfo>(*hit) : std::nullopt;
    sidemodes::SetText(lbTitle, Text("PopupDailyEvent_Title"));
    sidemodes::SetText(lbDesc, Text("PopupDailyEvent_Desc"));
    sidemodes::SetText(lbEndlessTitle, Text("PopupDailyEvent_Endless"));
    sidemodes::SetText(lbBossTitle, Text("PopupDailyEvent_Boss"));
    if (Tutorial::IsShowing("Tut_DailyEvent")) Tutorial::Next();
}

void PopupDailyEvent::CheckAvailableBoss() {
    // No boss record counts as not fought today, so the boss is offered.
    const bool foughtToday = mBossInfo && IsServerToday(mBossInfo->ThoiGian);
    menu::SetActive(BossEff, !foughtToday);
    SetAlpha(lbBossCD.get(), foughtToday ? 1 : 0);
    if (foughtToday) sidemodes::SetText(lbBossCD, Countdown("PopupDanhBoss_NextTimeAvailable"));
}

void PopupDailyEvent::CheckAvailableEndless() {
    const GamerInfo* g = Profile();
    const bool playedToday = g && g->isDoneEndless(ServerNow());
    // The countdown is hidden through its alpha, so its text can be refreshed below whether or not
    // it is visible.
    SetAlpha(lbEndlessCD.get(), playedToday ? 1 : 0);
    menu::SetActive(EndlessEff, !playedToday);
    sidemodes::SetText(lbEndlessCD, Countdown("Endless_NextTimeAvailable"));
}

void PopupDailyEvent::Update() {
    CheckAvailableBoss();
    CheckAvailableEndless();
}

void PopupDailyEvent::OnBtnClick_Endless() {
    // The endless popup is opened before this one closes.
    PopupEndlessInfo::Create();
    DestroyPopup();
}

void PopupDailyEvent::OnBtnClick_Boss() {
    // This popup is not closed here; the click just asks the server for the boss data, and does
    // nothing without a client.
    if (HTTP* http = Client()) http->GetBossInfo(true);
}

void PopupDailyEvent::OnBackBtnClick() {
    // The existence of a tutorial is enough to block Back, even when it is not showing a step.
    if (Tutorial::Exists()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupDailyEvent;
TAVIK_REGISTER(PopupDailyEvent, PopupBase) {
    c.Field("lbTitle", &PopupDailyEvent::lbTitle);
    c.Field("lbDesc", &PopupDailyEvent::lbDesc);
    c.Field("lbEndlessTitle", &PopupDailyEvent::lbEndlessTitle);
    c.Field("lbBossTitle", &PopupDailyEvent::lbBossTitle);
    c.Field("lbEndlessCD", &PopupDailyEvent::lbEndlessCD);
    c.Field("lbBossCD", &PopupDailyEvent::lbBossCD);
    c.Field("EndlessEff", &PopupDailyEvent::EndlessEff);
    c.Field("BossEff", &PopupDailyEvent::BossEff);
    c.Method("OnBtnClick_Endless", &PopupDailyEvent::OnBtnClick_Endless);
    c.Method("OnBtnClick_Boss", &PopupDailyEvent::OnBtnClick_Boss);
    c.Method("OnBackBtnClick", &PopupDailyEvent::OnBackBtnClick);
}
