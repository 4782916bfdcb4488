#pragma once
// Local reminders while the game is in the background: energy full again, the weekly event, and
// coming back a day after the last login. Each reminder is a record kept in the device
// preferences as JSON; the due ones go to the phone's notification service when the game is
// paused or quit, and everything is cleared when it comes back. Reminders a day or more ahead are
// placed at the player's habitual hour, learned from a per-hour count of launches kept apart for
// weekdays and weekends.
//
// Each kind of reminder keeps the id of its own scheduled notification, so scheduling one kind
// replaces only the earlier notification of that kind.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace game {

struct PushNotificationData {
    bool IsScheduled = false;       // wanted; never cleared once set
    platform::DateTime PushTime{};  // device local time
    TAVIK_RECORD(PushNotificationData, IsScheduled, PushTime)
};

struct LoginHistoryData {
    static constexpr int kHours = 24;
    std::vector<int> NormalHistory = std::vector<int>(kHours, 0);   // Monday to Friday, per hour
    std::vector<int> WeekendHistory = std::vector<int>(kHours, 0);  // Saturday and Sunday
    TAVIK_RECORD(LoginHistoryData, NormalHistory, WeekendHistory)
};

class PushNotificationManager : public engine::Behaviour {
public:
    // Preference keys.
    static constexpr const char* kPushEnergy = "PushEnergy";
    static constexpr const char* kPushEvent = "PushEvent";
    static constexpr const char* kPushComeBack1Day = "PushComeBack1Day";
    static constexpr const char* kPushComeBack2Day = "PushComeBack2Day";
    static constexpr const char* kLoginHistory = "LoginHistory";
    static constexpr double kEnergyExtraSeconds = 100;

    // The kinds of reminder that are sent, each with its own scheduled notification.
    enum class Kind { Energy = 0, Event = 1, ComeBack = 2 };
    static constexpr int kKinds = 3;

    // The live manager (the first one of the run), or null.
    static PushNotificationManager* Instance();

    PushNotificationData PushEnergyData;
    PushNotificationData PushEventData;
    PushNotificationData PushComeBack1DayData;
    PushNotificationData PushComeBack2DayData;  // stored, never sent
    ::game::LoginHistoryData LoginHistoryData;

    // The device's local time (there are no time zones in the layer: local time is this clock).
    std::function<platform::DateTime()> now = [] { return platform::DateTime::Now(); };

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // `wait` seconds from now (plus 100 s); nothing for wait <= 0.
    void SetPushEnergyData(double wait);
    void SetPushEventData(int wait_day);
    void SetPushComeBackData();
    void CancelAllNotifications();
    // now + wait_day days, moved to the habitual hour of that day's kind (weekday or weekend);
    // with `round` the minutes and seconds become 0.
    platform::DateTime GetPushTime(int wait_day, bool round) const;
    void GetLoginHabit() {}

    // The id of the notification scheduled for a kind, -1 when none.
    int NotificationID(Kind kind) const { return notificationIds_[static_cast<int>(kind)]; }

private:
    void LoadRecords();
    void CountLaunch();
    // The due reminders (when a profile exists).
    void SendDueReminders();
    void Push(Kind kind, const std::string& title, const std::string& message, platform::DateTime pushTime);

    bool duplicate_ = false;
    std::array<int, kKinds> notificationIds_{-1, -1, -1};
};

}  // namespace game
