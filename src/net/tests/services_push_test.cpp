// Local reminders: the habitual-hour rule, the energy time, one scheduled notification per kind
// of reminder, and what a resume clears and refreshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "foundation/LocalizedText.h"
#include "net/services/PushNotificationManager.h"
#include "net/tests/services_support.h"

namespace game {
namespace {

using platform::DateTime;
using testing::ServicesFixture;

// The result of FromParts is dereferenced unchecked, so the parts must form a real date and time.
DateTime At(int y, int mo, int d, int h, int mi, int s) {
    return *DateTime::FromParts(y, mo, d, h, mi, s);
}

// 2026-12-23 is a Wednesday; 2026-12-26 a Saturday.
const DateTime kWednesday1437 = At(2026, 12, 23, 14, 37, 12);

// Message keys read as "{0}, <key>" so that the display name shows.
class NameFirstTexts : public ILocalizedTextProvider {
public:
    std::string Get(std::string_view key) const override {
        return key.ends_with("Message") ? "{0}, " + std::string(key) : std::string(key);
    }
};

class ServicesPush : public ServicesFixture {
protected:
    // The provider is a plain pointer to the member `texts`, which dies right after this body.
    // Resetting it here keeps later tests from reading a destroyed object.
    ~ServicesPush() override { LocalizedText::SetProvider(nullptr); }
    ServicesPush() {
        LocalizedText::SetProvider(&texts);
        push = Make<PushNotificationManager>("Prefabs/Services/PushNotificationManager");
        // The lambda reads `clock` at each call, so a test moves the manager's time just by
        // assigning to it. It must be in place before the first step, which records the launch
        // hour.
        push->now = [this] { return clock; };
        world_.Step(1.0 / 30);  // Start: the launch is counted at `clock`
    }
    platform::StandInLocalNotifications& notes() { return *services().standInNotifications(); }
    // Without a Gamer a pause schedules nothing, so tests that expect notifications call this
    // first. The display name fills {0} in the messages.
    void GiveProfile() {
        GamerInfo gamer;
        gamer.DisplayName = "Ann";
        http->UserInfo().Gamer = gamer;
    }
    std::vector<std::string> ScheduledTitles() {
        std::vector<std::string> out;
        for (const auto& e : notes().scheduled()) out.push_back(e.notification.title);
        return out;
    }
    NameFirstTexts texts;
    DateTime clock = kWednesday1437;
    PushNotificationManager* push = nullptr;
};

TEST_F(ServicesPush, TheLaunchIsCountedAtItsHourAndStored) {
    // A launch on Wednesday at 14:37 belongs to the weekday list, in slot 14. The weekend list
    // must stay at 24 zeros.
    EXPECT_EQ(push->LoginHistoryData.NormalHistory[14], 1);
    const auto stored = platform::FromJsonText<LoginHistoryData>(
        engine::PlayerPrefs::GetString(PushNotificationManager::kLoginHistory));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->NormalHistory[14], 1);
    EXPECT_EQ(stored->WeekendHistory, std::vector<int>(24, 0));
}

TEST_F(ServicesPush, RemindersADayAheadMoveToTheHabitualHour) {
    struct Case {
        const char* name;
        // Hours that are not listed stay at zero.
        std::vector<std::pair<int, int>> weekday, weekend;  // (hour, count)
        int waitDays;
        // Rounding drops minutes and seconds only when the hour is moved: 20:37:12 becomes
        // 20:00:00, while an unmoved reminder keeps 14:37:12 even with this set.
        bool round;
        DateTime expected;
    };
    // The same time of day on the target date, which is the result when no habitual hour applies.
    // One day ahead is a weekday and three days ahead a weekend, which decides the list consulted.
    const DateTime thursday = kWednesday1437.AddDays(1);
    const DateTime saturday = kWednesday1437.AddDays(3);
    const Case cases[] = {
        {"fresh install, weekday", {{14, 1}}, {}, 1, true, thursday},
        {"fresh install, weekend", {{14, 1}}, {}, 3, true, saturday},
        {"weekday without an hour-0 count", {{20, 5}}, {}, 1, true, thursday},
        {"weekday with an hour-0 count", {{0, 1}, {20, 5}}, {}, 1, true, At(2026, 12, 24, 20, 0, 0)},
        {"weekday, not rounded", {{0, 1}, {20, 5}}, {}, 1, false, At(2026, 12, 24, 20, 37, 12)},
        {"weekend most frequent", {}, {{9, 2}, {18, 3}}, 3, true, At(2026, 12, 26, 18, 0, 0)},
        {"weekend tie: the earlier hour", {}, {{21, 4}, {10, 4}}, 3, false, At(2026, 12, 26, 10, 37, 12)},
        {"weekday list for a weekend target is not read", {{0, 9}}, {}, 3, true, saturday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a fresh history drops the launch counted at start-up and the previous
        // row's counts. The indexing below relies on that fresh history already having a slot for
        // each hour.
        push->LoginHistoryData = {};
        for (auto [h, n] : c.weekday) push->LoginHistoryData.NormalHistory[h] = n;
        for (auto [h, n] : c.weekend) push->LoginHistoryData.WeekendHistory[h] = n;
        EXPECT_EQ(push->GetPushTime(c.waitDays, c.round).ToString(), c.expected.ToString());
    }
}

TEST_F(ServicesPush, TheEnergyReminderIsWaitPlusAHundredSeconds) {
    // A wait of zero or less is ignored: no reminder is marked and nothing reaches the
    // preferences.
    push->SetPushEnergyData(0);
    push->SetPushEnergyData(-5);
    EXPECT_FALSE(push->PushEnergyData.IsScheduled);
    EXPECT_TRUE(engine::PlayerPrefs::GetString(PushNotificationManager::kPushEnergy).empty());
    push->SetPushEnergyData(600);
    EXPECT_TRUE(push->PushEnergyData.IsScheduled);
    // 600 s of waiting plus 100 s is 700 s, so 14:37:12 becomes 14:48:52.
    EXPECT_EQ(push->PushEnergyData.PushTime, kWednesday1437.AddSeconds(700));
    const auto stored = platform::FromJsonText<PushNotificationData>(
        engine::PlayerPrefs::GetString(PushNotificationManager::kPushEnergy));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->PushTime, kWednesday1437.AddSeconds(700));
}

TEST_F(ServicesPush, EachKindKeepsItsOwnNotificationAcrossPauses) {
    GiveProfile();
    push->SetPushEnergyData(600);
    push->SetPushEventData(2);
    push->SetPushComeBackData();
    // The second pause follows the first with no resume between, so nothing has been cleared by a
    // resume. The list can stay at three only if each pause replaces what it scheduled before.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        world_.SetApplicationPaused(true);
        EXPECT_EQ(ScheduledTitles(),
                  (std::vector<std::string>{"NotificationEnergyTitle", "NotificationEventTitle",
                                            "NotificationComeBackTitle"}))
            << "each reminder scheduled once";
        push->SetPushEnergyData(900);  // the next pause replaces the energy reminder
    }
    ASSERT_EQ(notes().scheduled().size(), 3u);
    const platform::StandInLocalNotifications::Entry* energy = nullptr;
    for (const auto& e : notes().scheduled())
        if (e.notification.title == "NotificationEnergyTitle") energy = &e;
    ASSERT_NE(energy, nullptr);
    // The clock has not moved, so the delay is the 900 s set after the first pause plus 100 s. The
    // same call after the second pass comes too late to show here.
    EXPECT_DOUBLE_EQ(energy->notification.delaySeconds, 1000);  // the replaced one, rescheduled
    // The id held for the kind must follow the replacement, not the notification from the first
    // pause.
    EXPECT_EQ(push->NotificationID(PushNotificationManager::Kind::Energy), energy->notification.id);
    EXPECT_EQ(energy->notification.message, "Ann, NotificationEnergyMessage");
    EXPECT_EQ(energy->notification.color, (engine::Color32{255, 68, 68, 255}));
    EXPECT_EQ(energy->notification.channel, "default");
}

TEST_F(ServicesPush, NothingIsSentWithoutAProfileOrOnceDue) {
    push->SetPushEnergyData(600);
    world_.SetApplicationPaused(true);
    EXPECT_TRUE(notes().scheduled().empty());
    GiveProfile();
    // The reminder was due after 700 s, so 701 s puts it one second in the past. With the profile
    // now present, lateness alone keeps it from being scheduled.
    clock = clock.AddSeconds(701);  // passed
    world_.SetApplicationPaused(true);
    EXPECT_TRUE(notes().scheduled().empty());
}

TEST_F(ServicesPush, ResumingClearsEverythingAndRefreshesTheUserData) {
    GiveProfile();
    push->SetPushEnergyData(600);
    push->SetPushComeBackData();
    world_.SetApplicationPaused(true);
    ASSERT_EQ(notes().scheduled().size(), 2u);
    // Clears made before this point are not the subject, so the check below counts from here and
    // expects exactly one more.
    const int clears = notes().clearCount();
    world_.SetApplicationPaused(false);
    EXPECT_TRUE(notes().scheduled().empty());
    EXPECT_EQ(notes().clearCount(), clears + 1);
    // The refresh request travels on its own thread, so the test pumps until the server has seen
    // it.
    ASSERT_TRUE(Pump([&] { return !server_.Paths().empty(); }));
    EXPECT_TRUE(server_.Paths()[0].ends_with("/UpdateUserInfo")) << server_.Paths()[0];
    // After a resume a new pause schedules each kind afresh.
    world_.SetApplicationPaused(true);
    // No reminder was set again since the resume: it clears the notifications but keeps the
    // reminder data they are built from.
    EXPECT_EQ(notes().scheduled().size(), 2u);
}

}  // namespace
}  // namespace game
