#pragma once
// The game's logging facade. Every line goes through engine::Log; nothing here changes what the
// game does, and every call returns at once.
//
//   UlqDebug::Log("Mission loaded");
//   UlqDebug::LogError("SetLayer: Sai ten layer: " + name);
//   UlqDebug::Log({"Wave ", wave, " of ", waves, " took ", seconds, "s"});   // items joined as they are
//
// Log / LogWarning / LogError write at Info / Warn / Error. The CLog family is the chatty
// diagnostic channel and writes at Debug (shown with --verbose). Break and DebugPrintTrace write a
// Debug line and never stop the game.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Object;
}

namespace game {

// One item of a list-form log line: a text or a value in its runtime text form (floats as the
// runtime writes them: "0.5", "1E+10"; booleans "True"/"False").
class UlqLogItem {
public:
    UlqLogItem(std::string_view text) : text_(text) {}
    UlqLogItem(const char* text) : text_(text ? text : "") {}
    UlqLogItem(const std::string& text) : text_(text) {}
    UlqLogItem(bool v) : text_(v ? "True" : "False") {}
    UlqLogItem(char c) : text_(1, c) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    UlqLogItem(I v) : text_(std::to_string(v)) {}
    template <class E>
    requires std::is_enum_v<E>
    UlqLogItem(E v) : text_(std::to_string(static_cast<std::int64_t>(v))) {}
    UlqLogItem(float v);
    UlqLogItem(double v);
    UlqLogItem(const engine::Object* o);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class UlqDebug {
public:
    UlqDebug() = delete;

    static void Log(std::string_view text);
    static void Log(std::string_view text, const engine::Object* context);
    static void Log(std::initializer_list<UlqLogItem> items);
    static void LogWarning(std::string_view text);
    static void LogWarning(std::string_view text, const engine::Object* context);
    static void LogError(std::string_view text);
    static void LogError(std::string_view text, const engine::Object* context);

    static void CLog(std::string_view text);
    static void CLog(std::initializer_list<UlqLogItem> items);
    static void CLogWarning(std::string_view text);
    static void CLogError(std::string_view text);

    // A debugger break point in the original tool chain; here a Debug line.
    static void Break();
    // The message and the caller chain as far as the platform can tell (a Debug line).
    static void DebugPrintTrace(std::string_view message);

    // The items joined with nothing between them (what the list forms write).
    static std::string Join(std::initializer_list<UlqLogItem> items);
};

}  // namespace game
