/*
 * Hands each line to every live capture first and then, if the level and the console switch allow,
 * to one spdlog logger on stderr. All state is one shared object, and its mutex is held for each
 * write and each change of setting. A capture registers its own address when built and removes it
 * when destroyed, so it collects only the lines written in between.
 */
#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool console = true;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_mt("tavik");
        logger->set_pattern("%^[%L]%$ %v");
        // spdlog itself lets everything through; filtering happens in Log::Write against `level`.
        logger->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    // Built on first use, so code running during static initialisation can already log.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // This comes before the level check, so captures also record lines the console drops.
    for (auto* c : s.captures) c->lines_.push_back({level, std::string(line)});
    if (s.console && level >= s.level) s.logger->log(ToSpd(level), "{}", line);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::GetLevel() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

void Log::SetConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level >= level && l.text.find(needle) != std::string::npos;
    });
}

}  // namespace engine
