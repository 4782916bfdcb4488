/*
 * Splits a semicolon-separated text into commands and plays them into an in-game console, one
 * small action per call of Step. Step is a state machine: a stage either acts or checks for an
 * answer, and Go moves to the next one. The stages from Type to Submitted repeat for each command,
 * with next_ as the index, before the console is closed. A failure leaves its reason in stuck_.
 */
#include "DevConsole.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "ui/UICamera.h"
#include "ui/UIInput.h"

namespace tavik {

using engine::GameObject;
using engine::KeyCode;
using engine::Log;
using engine::Transform;

namespace {

// Frames any one step may wait for the console to answer.
constexpr int kPatienceFrames = 60;

std::string Trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    // Only spaces are cut, not tabs. Both ends are inclusive, hence the + 1: for "  ab " from is 2
    // and the last is 3, a length of 2.
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

}  // namespace

bool DevConsoleAllowed(bool play) {
#ifdef TAVIK_DEVTOOLS
    if (!play) {
        Log::Error(
            "tavik: --dev-console works with --play (it types into the console once the mission is up)");
        return false;
    }
    return true;
#else
    (void)play;
    // The lookup only picks the wording of the error; the answer is false either way.
    const bool linked = engine::Registry::Find("TavikCheatConsole") != nullptr;
    Log::Error("tavik: --dev-console needs a build with the developer tools (cmake -DTAVIK_DEVTOOLS=ON): {}",
               linked ? "this one was built without the option" : "this one has no cheat console");
    return false;
#endif
}

std::vector<std::string> DevConsoleCommands(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // The last piece runs to size(), and from then becomes size() + 1, which ends the loop. "god;
    // ;ammo 5" has 12 characters: it gives "god", a blank piece that is dropped, and "ammo 5", and
    // from ends at 13.
    while (from <= text.size()) {
        std::size_t at = text.find(';', from);
        if (at == std::string::npos) at = text.size();
        if (std::string command = Trimmed(text.substr(from, at - from)); !command.empty())
            out.push_back(std::move(command));
        from = at + 1;
    }
    return out;
}

DevConsolePilot::DevConsolePilot(std::vector<std::string> commands, RoadLog& log)
    : commands_(std::move(commands)), log_(log) {}

bool DevConsolePilot::Fail(std::string reason) {
    stuck_ = "dev console: " + std::move(reason);
    return false;
}

void DevConsolePilot::Go(Stage next) {
    stage_ = next;
    waited_ = 0;
}

bool DevConsolePilot::ConsoleShown() const {
    Transform* t = console_ ? console_->transform()->Find("Console") : nullptr;
    return t && t->gameObject()->activeInHierarchy();
}

ui::UIInput* DevConsolePilot::CommandLine() const {
    Transform* t = console_ ? console_->transform()->Find("Console/Input") : nullptr;
    return t ? t->gameObject()->GetComponent<ui::UIInput>() : nullptr;
}

bool DevConsolePilot::Step() {
    if (stage_ == Stage::Done) return true;
    // Create is exempt because it makes the console. Done has returned above, so a console that
    // goes away after the end is no failure.
    if (stage_ != Stage::Create && !console_) return Fail("the console is gone");
    // Go sets the count to 0, so a stage gets 60 calls to finish and the 61st fails.
    if (++waited_ > kPatienceFrames) return Fail("the console did not answer");
    switch (stage_) {
        case Stage::Create: {
            // The console is dormant in its template: it switches itself off when it first wakes.
            // A developer switches it on again.
            GameObject* original = engine::Resources::Load<GameObject>(kTemplate);
            GameObject* hud = game::GameObjectOf(game::IGUIManager::Instance());
            if (!original) return Fail(fmt::format("no console template at {}", kTemplate));
            if (!hud) return Fail("no HUD to put the console on");
            console_ = engine::Instantiate(original, hud->transform());
            console_->SetActive(true);
            log_.Step("dev console: brought to life on the HUD");
            Go(Stage::Open);
            return true;
        }
        case Stage::Open:
            engine::Input::PressKey(KeyCode::C);
            Go(Stage::Opening);
            return true;
        case Stage::Opening:
            // The key stays down from one Step to the next; the release is repeated on each call
            // until the console shows.
            engine::Input::ReleaseKey(KeyCode::C);
            if (!ConsoleShown()) return true;
            log_.Step("dev console: opened by its key (the mission pauses)");
            // With no commands Type must be skipped, since it reads commands_[next_] without a
            // check.
            Go(next_ < commands_.size() ? Stage::Type : Stage::Close);
            return true;
        case Stage::Type:
            engine::Input::TypeText(commands_[next_]);
            Go(Stage::Typed);
            return true;
        case Stage::Typed: {
            ui::UIInput* input = CommandLine();
            // Return waits until the input holds exactly the command, so that text still arriving
            // is not submitted.
            if (!input || input->value() != commands_[next_]) return true;
            engine::Input::PressKey(KeyCode::Return);
            Go(Stage::Submit);
            return true;
        }
        case Stage::Submit:
            engine::Input::ReleaseKey(KeyCode::Return);
            Go(Stage::Submitted);
            return true;
        case Stage::Submitted: {
            ui::UIInput* input = CommandLine();
            // An emptied input is taken as the sign that the command went through; until then
            // next_ stays on it.
            if (!input || !input->value().empty()) return true;
            log_.Step(fmt::format("dev console: ran '{}'", commands_[next_]));
            ++next_;
            Go(next_ < commands_.size() ? Stage::Type : Stage::Close);
            return true;
        }
        case Stage::Close: {
            Transform* t = console_->transform()->Find("CheatBtn");
            if (!t || !ui::UICamera::Tap(t->gameObject())) return Fail("its button cannot be tapped");
            Go(Stage::Closing);
            return true;
        }
        case Stage::Closing: {
            game::IGameManager* gm = game::IGameManager::Instance();
            // Closing waits for the pause to lift as well as for the panel to go; with no game
            // manager the panel alone decides.
            if (ConsoleShown() || (gm && gm->IsPause())) return true;
            log_.Step("dev console: closed by its button (the mission goes on)");
            Go(Stage::Done);
            return true;
        }
        case Stage::Done:
            break;
    }
    return true;
}

}  // namespace tavik
