/*
 * Keeps reminder times as records in the preferences and turns them into phone notifications only
 * when the player leaves. The SetPush methods just compute and store a time; a pause or quit sends
 * the ones still ahead, and a return clears them all. Awake has to load the records before Start
 * counts the launch, because the count is added to the stored history. GetPushTime reads that
 * history to choose the hour. A later copy of the manager does none of this.
 */
#include "net/services/PushNotificationManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/KeptAlive.h"
#include "foundation/LocalizedText.h"
#include "net/HTTP.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"

using namespace engine;
using platform::DateTime;
using platform::TimeSpan;

namespace game {

namespace {

platform::LocalNotifications* Service() {
    if (!World::HasCurrent()) return nullptr;
    return platform::Services::Current().notifications.get();
}

// The server client when it exists (never created just to ask).

template <class T>
T LoadRecord(const char* key) {
    // An empty text gives a default record silently, while a text that does not parse also logs a
    // warning.
    const std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return T{};
    std::string error;
    if (auto record = platform::FromJsonText<T>(text, &error)) return *record;
    Log::Warn("PushNotificationManager: preference {} is unreadable ({}); a new record is used", key, error);
    return T{};
}

template <class T>
void StoreRecord(const char* key, const T& record) {
    PlayerPrefs::SetString(key, platform::ToJsonText(record));
}

bool IsWeekend(DateTime t) {
    // DayOfWeek counts from Sunday as 0, so 6 is Saturday.
    const int d = t.DayOfWeek();
    return d == 0 || d == 6;
}

}  // namespace

PushNotificationManager* PushNotificationManager::Instance() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().Singleton<PushNotificationManager>().get();
}

void PushNotificationManager::Awake() {
    if (!KeepAlive(this)) {
        // The copy leaves before the clearing below, which would otherwise remove notifications
        // that belong to the first manager.
        duplicate_ = true;
        return;
    }
    CancelAllNotifications();
    LoadRecords();
}

// The launch is counted on the first frame, so that a test can set the clock first.
void PushNotificationManager::Start() {
    if (duplicate_) return;
    CountLaunch();
}

// Inside the class the member LoginHistoryData hides the type of the same name, hence the ::game::
// in front of the type.
void PushNotificationManager::LoadRecords() {
    PushEnergyData = LoadRecord<PushNotificationData>(kPushEnergy);
    PushEventData = LoadRecord<PushNotificationData>(kPushEvent);
    PushComeBack1DayData = LoadRecord<PushNotificationData>(kPushComeBack1Day);
    PushComeBack2DayData = LoadRecord<PushNotificationData>(kPushComeBack2Day);
    LoginHistoryData = LoadRecord<::game::LoginHistoryData>(kLoginHistory);
    // A stored list of another length is brought back to one entry per hour.
    LoginHistoryData.NormalHistory.resize(::game::LoginHistoryData::kHours, 0);
    LoginHistoryData.WeekendHistory.resize(::game::LoginHistoryData::kHours, 0);
}

void PushNotificationManager::CountLaunch() {
    const DateTime t = now();
    auto& list = IsWeekend(t) ? LoginHistoryData.WeekendHistory : LoginHistoryData.NormalHistory;
    // The hour, 0 to 23, is the index, which is why LoadRecords fixes the length first. A launch
    // on Saturday at 21:40 adds one to WeekendHistory[21].
    list[static_cast<std::size_t>(t.Hour())] += 1;
    StoreRecord(kLoginHistory, LoginHistoryData);
}

void PushNotificationManager::SetPushEnergyData(double wait) {
    // Written as a negation so that a NaN is refused as well.
    if (!(wait > 0)) return;
    PushEnergyData.IsScheduled = true;
    // A wait of 600 seconds gives a time 700 seconds from now.
    PushEnergyData.PushTime = now().AddSeconds(wait + kEnergyExtraSeconds);
    StoreRecord(kPushEnergy, PushEnergyData);
}

void PushNotificationManager::SetPushEventData(int wait_day) {
    PushEventData.IsScheduled = true;
    PushEventData.PushTime = GetPushTime(wait_day, false);
    StoreRecord(kPushEvent, PushEventData);
}

// Counted from the moment of the call, so calling it again moves both times on.
void PushNotificationManager::SetPushComeBackData() {
    PushComeBack1DayData.IsScheduled = true;
    PushComeBack1DayData.PushTime = GetPushTime(1, true);
    StoreRecord(kPushComeBack1Day, PushComeBack1DayData);
    PushComeBack2DayData.IsScheduled = true;
    PushComeBack2DayData.PushTime = GetPushTime(2, true);
    StoreRecord(kPushComeBack2Day, PushComeBack2DayData);
}

void PushNotificationManager::CancelAllNotifications() {
    if (platform::LocalNotifications* n = Service()) n->ClearAll();
    // The ids are forgotten along with the notifications, so that Push does not try to cancel one
    // that is gone.
    notificationIds_.fill(-1);
}

// Suppose it is Friday 14:20:30, wait_day is 1 and the weekend launches peak at hour 20. The
// result is Saturday 20:20:30, or 20:00:00 with `round`.
DateTime PushNotificationManager::GetPushTime(int wait_day, bool round) const {
    const DateTime t = now().AddDays(wait_day);
    // The target day picks the list, not today: a call on Friday for one day ahead reads the
    // weekend counts.
    const bool weekend = IsWeekend(t);
    const std::vector<int>& list = weekend ? LoginHistoryData.WeekendHistory : LoginHistoryData.NormalHistory;
    // On an empty list max_element returns the end, which must not be dereferenced below.
    if (list.empty()) return t;
    // The most frequent hour; the earliest on ties.
    const auto best = std::max_element(list.begin(), list.end());
    const int h = static_cast<int>(best - list.begin());
    if (!weekend && list[0] == 0) return t;
    // No weekend launch has been counted yet, so there is no habit to follow and the time of day
    // stays as it is.
    if (weekend && *best == 0) return t;
    DateTime at = t.Date().AddHours(h);
    if (!round) at = at + TimeSpan::FromMinutes(t.Minute()) + TimeSpan::FromSeconds(t.Second());
    return at;
}

void PushNotificationManager::SendDueReminders() {
    // The messages are formatted with the player's display name, so without a profile nothing is
    // sent.
    const GamerInfo* gamer = HTTP::CurrentProfile();
    if (!gamer) return;
    const DateTime t = now();
    struct Reminder {
        Kind kind;
        const PushNotificationData& data;
        const char* title;
        const char* message;
    };
    const Reminder reminders[] = {
        {Kind::Energy, PushEnergyData, "NotificationEnergyTitle", "NotificationEnergyMessage"},
        {Kind::Event, PushEventData, "NotificationEventTitle", "NotificationEventMessage"},
        {Kind::ComeBack, PushComeBack1DayData, "NotificationComeBackTitle", "NotificationComeBackMessage"},
    };
    for (const auto& r : reminders) {
        // IsScheduled stays set after a reminder has passed, so the time comparison is what keeps
        // old ones out.
        if (!r.data.IsScheduled || !(r.data.PushTime > t)) continue;
        Push(r.kind, LocalizedText::Get(r.title),
             platform::Format(LocalizedText::Get(r.message), gamer->DisplayName), r.data.PushTime);
    }
}

void PushNotificationManager::Push(Kind kind, const std::string& title, const std::string& message,
                                   DateTime pushTime) {
    // Measured against the clock again, because the service takes a delay and not a point in time.
    const double delay = (pushTime - now()).TotalSeconds();
    if (!(delay > 0)) return;
    platform::LocalNotifications* n = Service();
    if (!n) return;
    int& id = notificationIds_[static_cast<int>(kind)];
    // A pause followed by a quit sends the reminders twice; cancelling the earlier one leaves a
    // single notification per kind.
    if (id >= 0) n->Cancel(id);
    platform::LocalNotification note;
    note.delaySeconds = delay;
    note.title = title;
    note.message = message;
    note.color = engine::Color32{255, 68, 68, 255};
    note.sound = true;
    note.vibrate = true;
    note.lights = true;  // no large icon, the default sound, no actions
    note.channel = platform::Services::Current().settings.notificationChannel;
    id = n->Schedule(note);
}

void PushNotificationManager::OnApplicationPause(bool paused) {
    if (duplicate_) return;
    if (paused) {
        SendDueReminders();
        return;
    }
    CancelAllNotifications();
    // Existing() avoids creating a client just for this, and the refresh is asked for only when a
    // profile is already loaded.
    if (HTTP* http = HTTP::Existing(); http && http->UserInfo().Gamer) http->RequestUpdateUserInfo();
}

void PushNotificationManager::OnApplicationQuit() {
    if (duplicate_) return;
    SendDueReminders();
}

}  // namespace game

using engine::Behaviour;
using game::PushNotificationManager;
// The records are not registered as fields: they live in the preferences and are read in Awake.
TAVIK_REGISTER(PushNotificationManager, Behaviour) {
    c.Method("SetPushComeBackData", &PushNotificationManager::SetPushComeBackData);
    c.Method("CancelAllNotifications", &PushNotificationManager::CancelAllNotifications);
    c.Method("GetLoginHabit", &PushNotificationManager::GetLoginHabit);
}
