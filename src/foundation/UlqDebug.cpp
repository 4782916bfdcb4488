/*
 * Turns each logging call into one engine::Log::Write with a fixed level. Forms with a context
 * object add its name to the text first, and list forms join their items into a single string. The
 * class keeps no state, so calls need no order or set-up.
 */
#include "foundation/UlqDebug.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "platform/NumberFormat.h"

namespace game {

namespace {

// "Loaded" with an object named "Door" gives "Loaded (Door)"; a null context leaves the text
// unchanged.
std::string WithContext(std::string_view text, const engine::Object* context) {
    std::string line(text);
    if (context) {
        line += " (";
        line += context->name();
        line += ")";
    }
    return line;
}

}  // namespace

// Float has its own constructor so that it is not widened first: 0.1f as a double would read
// 0.10000000149011612.
UlqLogItem::UlqLogItem(float v) : text_(platform::FloatText(v)) {}
UlqLogItem::UlqLogItem(double v) : text_(platform::DoubleText(v)) {}
// A null object shows as "null", unlike a null C string, which adds nothing.
UlqLogItem::UlqLogItem(const engine::Object* o) : text_(o ? o->name() : "null") {}

// An empty list gives an empty line, which is still written.
std::string UlqDebug::Join(std::initializer_list<UlqLogItem> items) {
    std::string line;
    for (const auto& p : items) line += p.text();
    return line;
}

void UlqDebug::Log(std::string_view text) { engine::Log::Write(engine::LogLevel::Info, text); }
void UlqDebug::Log(std::string_view text, const engine::Object* context) {
    engine::Log::Write(engine::LogLevel::Info, WithContext(text, context));
}
void UlqDebug::Log(std::initializer_list<UlqLogItem> items) {
    engine::Log::Write(engine::LogLevel::Info, Join(items));
}
void UlqDebug::LogWarning(std::string_view text) { engine::Log::Write(engine::LogLevel::Warn, text); }
void UlqDebug::LogWarning(std::string_view text, const engine::Object* context) {
    engine::Log::Write(engine::LogLevel::Warn, WithContext(text, context));
}
void UlqDebug::LogError(std::string_view text) { engine::Log::Write(engine::LogLevel::Error, text); }
void UlqDebug::LogError(std::string_view text, const engine::Object* context) {
    engine::Log::Write(engine::LogLevel::Error, WithContext(text, context));
}

void UlqDebug::CLog(std::string_view text) { engine::Log::Write(engine::LogLevel::Debug, text); }
// The items are converted and joined before Write sees the level, so this costs the same work when
// Debug lines are not shown.
void UlqDebug::CLog(std::initializer_list<UlqLogItem> items) {
    engine::Log::Write(engine::LogLevel::Debug, Join(items));
}
// The level stays Debug, so only the prefix carries the severity: "low ammo" is written as
// "warning: low ammo".
void UlqDebug::CLogWarning(std::string_view text) {
    engine::Log::Write(engine::LogLevel::Debug, std::string("warning: ").append(text));
}
void UlqDebug::CLogError(std::string_view text) {
    engine::Log::Write(engine::LogLevel::Debug, std::string("error: ").append(text));
}

void UlqDebug::Break() { engine::Log::Write(engine::LogLevel::Debug, "UlqDebug.Break"); }

void UlqDebug::DebugPrintTrace(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Debug, std::string("trace: ").append(message));
}

}  // namespace game
