#pragma once
// The headless way into the developer's cheat console (tavik --play --dev-console "..."), in
// builds with the developer tools. Once the mission is up it does what a developer at a keyboard
// does: brings the dormant console to life in the HUD, opens it with its key (C), types each
// command into its input, submits it with Return, and closes the console with its button (Escape
// would close it too, but the back key also opens the pause menu). Everything goes through the
// engine's input and the toolkit's touches; the game's state is only read.
#include <string>
#include <vector>

#include "RoadLog.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
namespace ui {
class UIInput;
}

namespace tavik {

// Whether --dev-console may be used here: only in builds with the developer tools and with
// --play. False with the reason logged.
bool DevConsoleAllowed(bool play);

// The commands of a --dev-console text: split at ';', blanks at either end dropped, empty ones left out.
std::vector<std::string> DevConsoleCommands(const std::string& text);

class DevConsolePilot {
public:
    static constexpr const char* kTemplate = "Prefabs/DevTools/CheatConsole";

    DevConsolePilot(std::vector<std::string> commands, RoadLog& log);

    // Once per frame while the mission is up; false when it cannot go on (StuckReason).
    bool Step();
    bool Done() const { return stage_ == Stage::Done; }
    const std::string& StuckReason() const { return stuck_; }

private:
    enum class Stage { Create, Open, Opening, Type, Typed, Submit, Submitted, Close, Closing, Done };

    bool Fail(std::string reason);
    bool ConsoleShown() const;
    ui::UIInput* CommandLine() const;
    // Moves on to `next`, with a fresh wait.
    void Go(Stage next);

    std::vector<std::string> commands_;
    RoadLog& log_;
    std::size_t next_ = 0;  // the command being typed
    Stage stage_ = Stage::Create;
    int waited_ = 0;  // frames spent waiting in this stage
    engine::Ref<engine::GameObject> console_;
    std::string stuck_;
};

}  // namespace tavik
