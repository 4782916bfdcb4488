/*
 * Keeps analytics events in memory and turns each into one line of JSON, either appended to a log
 * file as the event arrives or written out with all the others on request. Both paths share
 * ToJsonLine, so their lines have the same form.
 */
#include "platform/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/DeviceFiles.h"

namespace platform {

void StandInAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    events_.push_back({name, params});
    if (logFile_.empty()) return;
    std::string error;
    if (!AppendToFile(logFile_, ToJsonLine(events_.back()) + "\n", error))
        engine::Log::Error("analytics: {}", error);
}

std::string StandInAnalytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.params) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            params[key] = *i;
        } else {
            params[key] = std::get<std::string>(value);
        }
    }
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["params"] = std::move(params);
    // An indent of -1 keeps the object on one line, and the replace handler substitutes U+FFFD for
    // invalid UTF-8, where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool StandInAnalytics::WriteJsonLines(const std::filesystem::path& file) const {
    std::string text;
    for (const auto& e : events_) text += ToJsonLine(e) + "\n";
    std::string error;
    if (!WriteFileAtomically(file, text, error)) {
        engine::Log::Error("analytics: {}", error);
        return false;
    }
    return true;
}

}  // namespace platform
