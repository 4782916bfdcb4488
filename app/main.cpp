// tavik: runs the game headless. Loads a scene by name and steps it for a number of frames of
// simulated time, printing the log as it goes. With --play it plays a mission's whole road as a
// player would (see Road.h): the start-up against --server, the mission started from the menu
// (--mission TYPE:CHAPTER:MISSION picks another row), played by touches to its win (--lose: a
// death and a revive first), the end-mission request and the menu again with the reply applied;
// each server reply is completed in the frame after its request, however long it took. The status is 0 only
// when the whole road held, 1 as soon as it cannot go on; a scene that could not be loaded makes it 1 too.
// The World's random generator takes --seed N, or a fresh seed that is printed, so a run can be played again;
// --events FILE writes the run's event log (kills with their frames, the result, the counters sent).
// In builds with the developer tools, --dev-console "gun smg 30;godmode on" types those commands into
// the cheat console once the mission is up (DevConsole.h); other builds refuse it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "DevConsole.h"
#include "HeadlessPlayer.h"
#include "Road.h"
#include "cli/CommandLine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/GameEnums.h"
#include "net/HTTP.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tavik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tavik";
    return std::filesystem::temp_directory_path() / "tavik";
}

// Longer than any request's own time-out: a reply always comes (or fails) within it.
constexpr double kReplyWaitSeconds = 120;

// "STORY:0:2", "FARM:0:0", "6:0:0": a mode by name or number, then the chapter and mission indices.
std::optional<tavik::MissionChoice> ParseMission(const std::string& text) {
    tavik::MissionChoice c;
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(':', from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    if (parts.size() != 3) return std::nullopt;
    bool found = false;
    for (int i = 0; i <= static_cast<int>(game::MISSION_TYPE::BSN); ++i) {
        const auto type = static_cast<game::MISSION_TYPE>(i);
        if (parts[0] == game::EnumName(type) || parts[0] == std::to_string(i)) {
            c.type = type;
            found = true;
        }
    }
    if (!found) return std::nullopt;
    try {
        std::size_t used = 0;
        c.chapter = std::stoi(parts[1], &used);
        if (used != parts[1].size()) return std::nullopt;
        c.mission = std::stoi(parts[2], &used);
        if (used != parts[2].size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (c.chapter < 0 || c.mission < 0) return std::nullopt;
    return c;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "'" : ", '") + n + "'";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tavik: the game, headless"};
#ifdef TAVIK_DEVTOOLS
    constexpr const char* kTools = "with the developer tools";
#else
    constexpr const char* kTools = "without the developer tools";
#endif
    tavik::cli::Conventions(app, "tavik",
                            fmt::format("(client version {}, {})", game::HTTP::kGamerVersion, kTools));
    std::string scene = "Sample";
    int frames = 150;
    double fps = 30;
    std::string assets = TAVIK_DEFAULT_ASSETS;
    std::string data = DefaultDataDir().string();
    bool verbose = false;
    bool play = false;
    std::string server;
    std::vector<std::string> scripts;
    std::uint32_t seed = 0;
    std::vector<std::string> missions;
    bool lose = false;
    bool editBase = false;
    std::string events;
    std::string devConsole;
    app.add_option("--scene", scene, "scene to load (assets/Scenes/NAME.json; with --play: LoginScene)");
    app.add_option("--frames", frames, "frames to step (with --play: at most, default 60000)")
        ->check(tavik::cli::AtLeast(0));
    app.add_flag(
        "--play", play,
        "play a mission's whole road by touches: the start-up, the mission started from the menu, "
        "its win, the end-mission request and the menu with the reply applied; exit 0 when the whole "
        "road held, 1 as soon as it cannot go on");
    app.add_option("--server", server, "the game server's address (default: Settings/Protocol.json)");
    app.add_option(
        "--mission", missions,
        "with --play: the mission to play, TYPE:CHAPTER:MISSION (e.g. STORY:0:2, FARM:0:0, WEEKLY_EVENT:2:0, "
        "CHALLENGE:0:0, ENDLESS:0:0, BOSS:0:0, PVP:0:0, BSN:0:0 for a base attack); given again, the "
        "next one after it, from the menu; default: the campaign's current mission");
    app.add_flag("--lose", lose, "with --play: die once, take the defeat popup's revive, then win");
    bool loseFirst = false;
    app.add_flag("--lose-first", loseFirst,
                 "with --play: --lose in the first mission alone (e.g. a stored run that holds a death, "
                 "then the match against it)");
    bool multiply = false;
    app.add_flag("--multiply", multiply,
                 "with --play: pay the after-win reward multiplier when it is offered (else it is declined)");
    bool leaveFirst = false;
    app.add_flag("--leave-first", leaveFirst,
                 "with --play: leave the first mission through the pause popup's back-to-menu (no end "
                 "request), then play the next row");
    app.add_flag(
        "--edit-base", editBase,
        "with --play: lay the base out in the base editor by touches (after the start-up), no mission");
    std::string revenge;
    app.add_option(
           "--revenge", revenge,
           "with --play: from the revenge list of a player whose base was attacked, 'watch' the first "
           "attack's replay (twice) or 'attack' that player back (a base attack)")
        ->check(CLI::IsMember({"watch", "attack"}));
    bool baseModeChoice = false;
    app.add_flag(
        "--base-mode-choice", baseModeChoice,
        "with --play, in builds with the developer tools: base attacks (BSN:0:0) and --revenge start "
        "from the base-mode choice that the main screen's developer key A opens, not from the hub's "
        "base button and the base editor");
    std::string device;
    app.add_option("--device", device, "the device identifier (default: the one kept in the data folder)");
    app.add_option("--events", events, "with --play: write the run's event log (JSON) to this file")
        ->check(tavik::cli::WritableFile());
    app.add_option(
        "--dev-console", devConsole,
        "with --play, in builds with the developer tools: once the mission is up, open the cheat "
        "console by its key, type each command of this ';'-separated list, submit it and close the "
        "console (e.g. \"gun smg 30;godmode on\")");
    app.add_option("--service", scripts,
                   "script a phone-service stand-in, e.g. gameService.signIn=failure@2 or "
                   "videoAds.readyAfter=3 (videos ready 3 s after start-up and after each one shown)");
    app.add_option("--fps", fps, "frames per second of simulated time")->check(tavik::cli::MoreThan(0));
    app.add_option("--seed", seed, "seed of the random generator (default: a fresh one, printed)")
        ->check(tavik::cli::Between(0, 4294967295.0));
    app.add_option("--assets", assets, "asset root")->check(tavik::cli::ExistingFolder());
    app.add_option("--data", data, "device data folder (preferences, caches)");
    app.add_flag("--verbose", verbose, "debug log lines too");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;
    // The build's own asset root when none is given: a build moved away from its tree says so here.
    if (!std::filesystem::is_directory(assets))
        return tavik::cli::UsageError("tavik",
                                      fmt::format("no asset folder '{}' (give --assets FOLDER)", assets));

    std::vector<tavik::MissionChoice> choices;
    for (const std::string& mission : missions) {
        std::optional<tavik::MissionChoice> choice = ParseMission(mission);
        if (!choice)
            return tavik::cli::UsageError(
                "tavik",
                fmt::format("--mission: wants TYPE:CHAPTER:MISSION (e.g. STORY:0:2), not '{}'", mission));
        choices.push_back(*choice);
    }

    engine::Log::SetLevel(verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        engine::Log::Error("tavik: cannot create the data folder '{}': {}", data, ec.message());
        return 1;
    }

    if (!revenge.empty()) {
        tavik::MissionChoice c;
        c.type = game::MISSION_TYPE::BSN;
        c.chapter = c.mission = 0;
        c.entry = revenge == "watch" ? tavik::MissionChoice::Entry::RevengeWatch
                                     : tavik::MissionChoice::Entry::RevengeAttack;
        choices.insert(choices.begin(), c);
    }
    for (tavik::MissionChoice& c : choices)
        if (c.type == game::MISSION_TYPE::BSN) c.byModeChoice = baseModeChoice;

    if (app.count("--dev-console") && !tavik::DevConsoleAllowed(play)) return 1;

    if (!app.count("--seed")) seed = std::random_device{}();
    engine::Log::Info("tavik: random seed {} (play this run again with --seed {})", seed, seed);

    engine::WorldOptions options;
    options.assetRoot = assets;
    options.dataDir = data;
    options.seed = seed;
    // Each completion (a server reply) lands in the frame after its request, wherever that was sent
    // from and however long the reply took: the same seed and inputs play the same run under any load.
    options.holdWorkToFramesSeconds = kReplyWaitSeconds;
    engine::World world(options);
    if (!device.empty()) platform::DeviceInfo::Current().SetUniqueIdentifier(device);
    for (const std::string& s : scripts)
        if (!platform::Services::Current().Script(s)) return tavik::cli::kUsageError;
    if (!server.empty()) game::HTTP::Instance()->SetServerURL(server);
    if (play) {
        if (!app.count("--scene")) scene = "LoginScene";
        if (!app.count("--frames")) frames = 60000;
    }
    engine::SceneManager::AddSceneLoaded([](engine::Scene& s, engine::LoadSceneMode) {
        engine::Log::Info("tavik: scene '{}' loaded", s.name());
    });
    // A scene that is in the build but does not read is loaded as nothing: only the loaded scene
    // itself shows that the load held (the engine's log line gives the reason).
    if (!engine::SceneManager::LoadScene(scene) || !engine::SceneManager::GetSceneByName(scene)) {
        engine::Log::Error("tavik: scene '{}' could not be loaded", scene);
        return 1;
    }
    engine::Log::Info("tavik: scene '{}', {} frames at {} fps", scene, frames, fps);
    tavik::RoadOptions roadOptions;
    roadOptions.missions = choices;
    roadOptions.lose = lose;
    roadOptions.loseFirst = loseFirst;
    roadOptions.multiply = multiply;
    roadOptions.leaveFirst = leaveFirst;
    roadOptions.editBase = editBase;
    roadOptions.devConsole = tavik::DevConsoleCommands(devConsole);
    tavik::Road road(std::move(roadOptions));
    if (play) road.log().Set("seed", seed);
    int stepped = 0;
    for (; stepped < frames && !world.application().quitRequested; ++stepped) {
        world.Step(1.0 / fps);
        if (!play) continue;
        road.Step();
        if (road.Finished()) break;
    }
    engine::Log::Info("tavik: stopped after {} frames, {:.2f} s of game time", engine::Time::frameCount(),
                      engine::Time::timeAsDouble());
    int status = 0;
    if (const auto failed = tavik::HeadlessPlayer::FailedScenes(); !failed.empty()) {
        engine::Log::Error("tavik: could not load {}", Joined(failed));
        status = 1;
    }
    if (play) {
        road.Finish(stepped, stepped >= frames);
        if (!road.Held()) {
            if (!road.ReachedMenu())
                engine::Log::Error("tavik: the menu was not reached: {}", road.Reason());
            else
                engine::Log::Error("tavik: the road did not hold: {}", road.Reason());
            status = 1;
        }
        if (!events.empty() && !road.log().Write(events)) status = 1;
    }
    return status;
}
