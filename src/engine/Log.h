#pragma once
// One facade for all log output. Lines go to spdlog; tests can capture them with LogCapture.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
public:
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogLevel level, std::string_view line);
    // Lines below this level are dropped (default Info; Debug with --verbose).
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    // Quiet mode keeps capture working but writes nothing to the console.
    static void SetConsole(bool on);
};

// Records every line written while it lives (nested captures all see the lines).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // True when some line at or above `level` contains `needle`.
    bool Contains(std::string_view needle, LogLevel level = LogLevel::Debug) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<Line> lines_;
};

}  // namespace engine
