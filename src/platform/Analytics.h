#pragma once
// Analytics: named events with int and text parameters.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::int64_t, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
};

// Stand-in: keeps every event; with a log file set, also appends each one to it as a JSON line.
class StandInAnalytics : public Analytics {
public:
    void LogEvent(const std::string& name, const AnalyticsParams& params = {}) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    // Each event as one line: {"event":"name","params":{"k":1,"t":"text"}} (params in call order).
    static std::string ToJsonLine(const AnalyticsEvent& event);
    // Writes every event kept so far (replacing the file); false with a log line on failure.
    bool WriteJsonLines(const std::filesystem::path& file) const;
    // From now on, appends each event to `file` as it comes (empty: stop).
    void SetLogFile(std::filesystem::path file) { logFile_ = std::move(file); }

private:
    std::vector<AnalyticsEvent> events_;
    std::filesystem::path logFile_;
};

}  // namespace platform
