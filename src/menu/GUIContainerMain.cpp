/*
 * Labels, locks and animates the hub's mode buttons. Init gathers the buttons into list_eventBtns
 * and gives each assigned named one its type, caption and lock state; the show coroutine and
 * HideAllBtnEvent walk that same list, so Init has to run before they have anything to work on.
 * Lock states are worked out from the player's records and the config tables when Init runs, and
 * do not change until it runs again. A missing profile, chapter record or requirement counts as
 * locked.
 */
#include "menu/GUIContainerMain.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIEventButton.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "net/HTTP.h"
#include "net/services/PushNotificationManager.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

GUIContainerMain* GUIContainerMain::Instance() {
    return World::Current().Singleton<GUIContainerMain>().get();
}

void GUIContainerMain::Start() {
    // Init may already have set the panel; the search through the parents is for a container that
    // starts without it.
    if (!mCenterGadgetPanel) mCenterGadgetPanel = GetComponentInParent<CenterGadgetPanel>();
    Ref<GUIContainerMain>& slot = World::Current().Singleton<GUIContainerMain>();
    // The first container to start keeps the slot. A later one takes it only once the earlier one
    // is gone.
    if (!slot) slot = this;
}

// A chapter without a record counts as not cleared, so a new player finds these modes locked.
bool GUIContainerMain::LockedUntilClear(int chapter) {
    const ChapterInfo* c = menu::ChapterRecord(chapter);
    return !c || !c->IsChapterClear();
}

bool GUIContainerMain::LockedUntilMission(int chapter, int mission) {
    const ChapterInfo* latest = menu::LatestChapter("GUIContainerMain");
    // The chapter test comes first. With a requirement of chapter 2, a player whose latest chapter
    // is 1 is locked whatever the mission; from chapter 2 on, the mission record decides.
    if (!latest || latest->ChapterIdx < chapter) return true;
    return !menu::IsMissionClear(chapter, mission);
}

bool GUIContainerMain::isFarmLocked() const {
    return LockedUntilClear(0);
}
bool GUIContainerMain::isBSNLocked() const {
    return LockedUntilClear(0);
}
// Chapter indexes start at 0: a player who has cleared chapters 0 and 1 has farm and BSN open,
// while challenge and endless still wait for chapter 2.
bool GUIContainerMain::isChallengeLocked() const {
    return LockedUntilClear(2);
}
bool GUIContainerMain::isEndlessLocked() const {
    return LockedUntilClear(2);
}

bool GUIContainerMain::CheckPVP() const {
    const OtherConfig* other = menu::Other();
    if (!other) return true;
    return LockedUntilMission(other->PVPChapterOpenRequite, other->PVPMissionOpenRequite);
}

bool GUIContainerMain::CheckDailyBoss(const BossConfig* boss) const {
    if (!boss) return true;
    return LockedUntilMission(boss->ChapterIdxReq, boss->MissionIdxReq);
}

bool GUIContainerMain::CheckWeekly() const {
    const GamerInfo* g = menu::Profile();
    const HTTPUserInfo* u = menu::User();
    // The null tests must stay in front, since the last operand dereferences both. The wait is
    // measured against the server's time from the user record.
    return !g || !u || g->IsNeedWaitForNextWeeklyEvent(u->CurrentServerTime());
}

void GUIContainerMain::Init(CenterGadgetPanel* parent) {
    mCenterGadgetPanel = parent;
    // Emptied first, so a second Init does not pile up the buttons of the first.
    list_eventBtns.clear();
    for (GUIEventButton* b : gameObject()->GetComponentsInChildren<GUIEventButton>(true))
        list_eventBtns.emplace_back(b);
    // A named button that also sits under the container is reached twice by the loops over this
    // list, so what they call on a button has to bear repeating.
    for (const Ref<GUIEventButton>& b : {btn_campaign, btn_farm, btn_weekly, btn_pvp, btn_unlock_system,
                                         btn_daily, btn_winstreak, btn_endless, btn_bsn, btn_gunpick})
        if (b) list_eventBtns.push_back(b);

    // An unassigned button is skipped, so a scene may leave out some of the ten.
    auto set = [](const Ref<GUIEventButton>& b, GUIButtonType type, const char* nameKey, bool locked,
                  const std::string& lockText) {
        if (!b) return;
        b->Type = type;
        b->SetInfo(menu::Text(nameKey), locked, lockText);
    };
    set(btn_campaign, GUIButtonType::CAMPAGIN, "StoryBtnCenterText", false, "");
    set(btn_farm, GUIButtonType::FARM, "FarmBtnCenterText", isFarmLocked(),
        menu::Text("FarmBtnBottomText_Lock"));
    set(btn_winstreak, GUIButtonType::WINSTREAK, "ChallengeBtnCenterText", isChallengeLocked(),
        menu::Text("ChallengeBtnBottomText_Lock"));
    set(btn_bsn, GUIButtonType::BSN, "BaseBtnCenterText", isBSNLocked(),
        menu::Text("BaseBtnCenterText_Lock"));
    set(btn_gunpick, GUIButtonType::GUNPICK, "WeaponsBtnCenterText", isGunPickingLocked(), "");
    set(btn_unlock_system, GUIButtonType::UNLOCKSYSTEM, "TopGadget_unlock", false, "");

    // The weekly button's lock text is the time to the next event, and the reminder follows it.
    const bool weeklyLocked = CheckWeekly();
    std::string weeklyText;
    int reminderDays = 1;
    if (weeklyLocked) {
        const GamerInfo* g = menu::Profile();
        const HTTPUserInfo* u = menu::User();
        // CheckWeekly also reports locked when the profile or user is missing, so both are tested
        // again here; the time left is then zero and the text reads "00d - 00:00".
        const platform::TimeSpan left =
            g && u ? g->GetTimeToNextWeeklyEvent(u->CurrentServerTime()) : platform::TimeSpan{};
        weeklyText = fmt::format("{:02d}d - {:02d}:{:02d}", left.Days(), left.Hours(), left.Minutes());
        // Days() drops the part day, so one is added: 2 days, 5 hours and 7 minutes left show as
        // "02d - 05:07" and give 3 reminder days.
        reminderDays = left.Days() + 1;
    }
    set(btn_weekly, GUIButtonType::WEEKLYEVENT, "WeekEventCenterText", weeklyLocked, weeklyText);
    if (PushNotificationManager* push = PushNotificationManager::Instance())
        push->SetPushEventData(reminderDays);

    set(btn_pvp, GUIButtonType::PVP, "PVPEventCenterText", CheckPVP(), menu::Text("PVPEventBottomText_Lock"));
    const BossConfig* boss1 = menu::Boss1Config();
    if (!boss1)
        Log::Warn("GUIContainerMain: the \"Other\" table has no Boss1 row; the daily event stays locked");
    set(btn_daily, GUIButtonType::DAILYEVENT, "DailyEventCenterText", CheckDailyBoss(boss1),
        menu::Text("DailyEventBottomText_Lock"));
    // The endless button follows its own lock rule too.
    set(btn_endless, GUIButtonType::ENDLESS, "EndlessBtnCenterText", isEndlessLocked(),
        menu::Text("EndlessBtnBottomText_Lock"));

    // Without a recorded hit the button keeps the cooldown value it had.
    if (btn_daily && btn_daily->lblTimeCD)
        if (const BossHitInfo* hit = menu::FirstBoss1Hit()) btn_daily->mTimeCoolDown = hit->ThoiGian;
}

Routine GUIContainerMain::ShowAllBtnEventWithAnimation() {
    // The coroutine holds a Ref instead of `this`, so after each wait it can tell whether the
    // container still exists.
    return StaggeredShow(Ref<GUIContainerMain>(this));
}

Routine GUIContainerMain::StaggeredShow(Ref<GUIContainerMain> self) {
    co_await NextFrame{};
    co_await NextFrame{};
    if (!self) co_return;
    std::vector<Ref<GUIEventButton>> candidates;
    // Candidates are picked once, from what is in view at this moment; a button that comes into
    // view later is not added to the show.
    for (const Ref<GUIEventButton>& b : self->list_eventBtns)
        if (b && b->InScreenView) candidates.push_back(b);
    while (!candidates.empty()) {
        // Each pass starts every candidate that is active and drops it. An inactive one stays for
        // the next frame, so with three candidates and two active, two start together now and the
        // third in the frame it becomes active. The steps after the loop wait for the last one.
        std::erase_if(candidates, [](const Ref<GUIEventButton>& b) {
            if (!b) return true;
            if (!b->gameObject()->activeInHierarchy()) return false;
            b->StartShowAnimation();
            return true;
        });
        co_await NextFrame{};
        if (!self) co_return;
    }
    // This covers the whole list, so buttons that were out of view and had no show animation are
    // handed over as well.
    for (const Ref<GUIEventButton>& b : self->list_eventBtns)
        if (b) b->AutoUpdateShowHide = true;
    if (menu::IsMissionClear(0, 0) && !menu::IsMissionClear(0, 1) && !menu::PlayerFlagSet("C1L2_")) {
        // The tutorial leads through the hub: what the arrival opened over it (the level-up of the
        // first win) closes first, since the tutorial's overlay would cover its button.
        co_await WaitUntil{[] { return !menu::PopupOverHub(); }};
        // The wait for the popup can outlast the container, so it is tested once more before the
        // tutorial starts.
        if (!self) co_return;
        Tutorial::Start("C1L2", menu::PlayerFlagKey("C1L2_"));
    }
}

void GUIContainerMain::HideAllBtnEvent() {
    for (const Ref<GUIEventButton>& b : list_eventBtns) {
        if (!b) continue;
        // Stays off until the next staggered show switches it on again at its end.
        b->AutoUpdateShowHide = false;
        b->ResetToHideState();
    }
}

void GUIContainerMain::DisplayCampaign() {
    if (mCenterGadgetPanel) mCenterGadgetPanel->DisplayCampain();
}

void GUIContainerMain::DisplayUnlockSystem() {
    if (mCenterGadgetPanel) mCenterGadgetPanel->DisplayUnlockSystem();
}

void GUIContainerMain::DisplayBase() {
    if (mCenterGadgetPanel) mCenterGadgetPanel->DisplayBase();
}

}  // namespace game

using engine::Behaviour;
using game::GUIContainerMain;
// mCenterGadgetPanel and list_eventBtns are not registered; Start and Init fill them at run time.
TAVIK_REGISTER(GUIContainerMain, Behaviour) {
    c.Field("btn_campaign", &GUIContainerMain::btn_campaign);
    c.Field("btn_farm", &GUIContainerMain::btn_farm);
    c.Field("btn_weekly", &GUIContainerMain::btn_weekly);
    c.Field("btn_pvp", &GUIContainerMain::btn_pvp);
    c.Field("btn_unlock_system", &GUIContainerMain::btn_unlock_system);
    c.Field("btn_daily", &GUIContainerMain::btn_daily);
    c.Field("btn_winstreak", &GUIContainerMain::btn_winstreak);
    c.Field("btn_endless", &GUIContainerMain::btn_endless);
    c.Field("btn_bsn", &GUIContainerMain::btn_bsn);
    c.Field("btn_gunpick", &GUIContainerMain::btn_gunpick);
    c.Method("HideAllBtnEvent", &GUIContainerMain::HideAllBtnEvent);
    c.Method("DisplayCampaign", &GUIContainerMain::DisplayCampaign);
    c.Method("DisplayUnlockSystem", &GUIContainerMain::DisplayUnlockSystem);
    c.Method("DisplayBase", &GUIContainerMain::DisplayBase);
    c.Method("ShowAllBtnEventWithAnimation", &GUIContainerMain::ShowAllBtnEventWithAnimation);
}
