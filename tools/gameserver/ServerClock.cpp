/*
 * Builds a callable clock and reads the offset that shifts it. Each call takes the device time, or
 * the given start plus the time run since the clock was made, then adds the offset. The file is
 * opened again on every call, so an edit counts from the next one.
 */
#include "ServerClock.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Log.h"

namespace gameserver {

using platform::DateTime;

std::optional<double> ReadClockOffset(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // from_chars skips no leading blanks and the check below wants the whole text used, so "
    // 3600\n" is cut to "3600" first.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const auto last = s.find_last_not_of(" \t\r\n");
    s = s.substr(first, last - first + 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "3600s" is refused because parsing stops at the s; "inf" and "nan" do parse, hence isfinite.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::function<DateTime()> MakeServerClock(std::optional<DateTime> start,
                                          std::optional<std::filesystem::path> offsetFile) {
    const auto launched = std::chrono::steady_clock::now();
    // Shared by all copies of the returned function, so they warn once between them.
    auto warned = std::make_shared<std::atomic<bool>>(false);
    return [start, offsetFile, launched, warned] {
        DateTime now = DateTime::Now();
        if (start) {
            // The steady clock keeps a change of the device's time from moving a started clock.
            const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - launched;
            now = start->AddSeconds(ran.count());
        }
        if (offsetFile) {
            if (auto offset = ReadClockOffset(*offsetFile)) {
                // A missing file is passed over silently and leaves the one warning unspent.
                now = now.AddSeconds(*offset);
            } else if (std::filesystem::exists(*offsetFile) && !warned->exchange(true)) {
                engine::Log::Warn(
                    "gameserver: the clock offset file {} holds no number of seconds: no offset",
                    offsetFile->string());
            }
        }
        return now;
    };
}

}  // namespace gameserver
