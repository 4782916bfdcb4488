/*
 * Keeps pending notifications in one in-memory list. Schedule checks the delay, settles the id and
 * appends an entry; an entry leaves through Cancel or ClearAll, not when its time comes.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"

namespace platform {

int StandInLocalNotifications::Schedule(const LocalNotification& notification) {
    if (!std::isfinite(notification.delaySeconds) || notification.delaySeconds < 0) {
        engine::Log::Error("notifications: refused '{}' with a delay of {} s", notification.title,
                           notification.delaySeconds);
        return -1;
    }
    Entry e{notification, notification.delaySeconds};
    // Without a World, fireAt stays the bare delay.
    if (engine::World::HasCurrent()) e.fireAt += engine::World::Current().time().realtimeSinceStartup;
    if (e.notification.id <= 0) {
        e.notification.id = nextId_++;
    } else {
        // Moves the counter past a given id so that a later automatic one does not repeat it:
        // after 7 comes 8 or higher.
        nextId_ = std::max(nextId_, e.notification.id + 1);
        Cancel(e.notification.id);
    }
    const int id = e.notification.id;
    scheduled_.push_back(std::move(e));
    return id;
}

void StandInLocalNotifications::Cancel(int id) {
    std::erase_if(scheduled_, [id](const Entry& e) { return e.notification.id == id; });
}

void StandInLocalNotifications::ClearAll() {
    scheduled_.clear();
    ++clearCount_;
}

// The pointer goes into scheduled_, so a later Schedule, Cancel or ClearAll can leave it dangling.
const StandInLocalNotifications::Entry* StandInLocalNotifications::Find(int id) const {
    for (const auto& e : scheduled_)
        if (e.notification.id == id) return &e;
    return nullptr;
}

}  // namespace platform
