#pragma once
// What the base mode's operation replies share (BaseAttackOperations*.cpp only).
#include <optional>
#include <string>

#include "missionapi/BaseModeRun.h"
#include "net/HTTP.h"
#include "net/services/TavikAnalytics.h"
#include "platform/Analytics.h"

namespace game::bsn {

// Merges a reply's user data into the server client's (nothing without a client).
inline UserInfoUpdateResult Merge(const std::optional<HTTPUserInfo>& data) {
    HTTP* http = HTTP::Existing();
    return http ? http->ApplyUserData(data) : UserInfoUpdateResult{};
}

// The run's base-mode state (null without a World).
inline BaseModeRun* Run() {
    return BaseModeRun::Current();
}

// An analytics event of the base mode (nothing without the analytics wrapper).
inline void Track(const std::string& name, const platform::AnalyticsParams& params = {}) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance()) analytics->TavikTrackingEvent(name, params);
}

}  // namespace game::bsn
