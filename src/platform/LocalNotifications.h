#pragma once
// Local notifications: schedule one with a delay and its looks, cancel by id, clear all.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace platform {

struct LocalNotification {
    int id = 0;               // 0: the service picks one
    double delaySeconds = 0;  // from the moment it is scheduled
    std::string title;
    std::string message;
    std::string smallIcon;  // icon names of the app's resources
    std::string largeIcon;
    engine::Color32 color{255, 255, 255, 255};  // accent colour
    bool sound = true;
    std::string soundName;  // empty: the default sound
    bool vibrate = true;
    bool lights = true;
    std::string channel = "default";
    std::string group;
    std::vector<std::string> actions;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // The id of the scheduled notification (the one given, or a fresh one), -1 when refused.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void ClearAll() = 0;
};

// Stand-in: keeps the schedule. A notification given an id already scheduled replaces it.
class StandInLocalNotifications : public LocalNotifications {
public:
    struct Entry {
        LocalNotification notification;
        double fireAt = 0;  // the World's realtimeSinceStartup when it would show
    };

    int Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void ClearAll() override;

    // In the order scheduled.
    const std::vector<Entry>& scheduled() const { return scheduled_; }
    const Entry* Find(int id) const;
    int clearCount() const { return clearCount_; }

private:
    std::vector<Entry> scheduled_;
    int nextId_ = 1;
    int clearCount_ = 0;
};

}  // namespace platform
