// tavik: runs the game headless. Loads a scene by name and steps it for a number of frames of
// simulated time, printing the log as it goes. With --play it starts the game as a player would
// (the login scene, the login against --server), waits for each server reply before the next
// frame, and stops at the menu (status 0) or as soon as the road cannot go on (status 1). A scene
// that could not be loaded makes the status 1 too. The World's random generator takes --seed N,
// or a fresh seed that is printed, so a run can be played again.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "HeadlessPlayer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "net/HTTP.h"
#include "platform/Http.h"
#include "platform/Services.h"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tavik";
    return std::filesystem::temp_directory_path() / "tavik";
}

// Longer than any request's own time-out: a reply always comes (or fails) within it.
constexpr double kReplyWaitSeconds = 120;

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "'" : ", '") + n + "'";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tavik: the game, headless"};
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
    app.add_option("--scene", scene, "scene to load (assets/Scenes/NAME.json; with --play: LoginScene)");
    app.add_option("--frames", frames, "frames to step (with --play: at most, default 1800)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--play", play,
                 "play the start-up: terms, login, configuration, menu; exit 0 at the menu, 1 when the road "
                 "cannot go on");
    app.add_option("--server", server, "the game server's address (default: Settings/Protocol.json)");
    app.add_option("--service", scripts, "script a phone-service stand-in, e.g. gameService.signIn=failure@2");
    app.add_option("--fps", fps, "frames per second of simulated time")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seed of the random generator (default: a fresh one, printed)");
    app.add_option("--assets", assets, "asset root");
    app.add_option("--data", data, "device data folder (preferences, caches)");
    app.add_flag("--verbose", verbose, "debug log lines too");
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetLevel(verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        engine::Log::Error("cannot create the data folder '{}': {}", data, ec.message());
        return 1;
    }

    if (!app.count("--seed")) seed = std::random_device{}();
    engine::Log::Info("tavik: random seed {} (play this run again with --seed {})", seed, seed);

    engine::WorldOptions options;
    options.assetRoot = assets;
    options.dataDir = data;
    options.seed = seed;
    engine::World world(options);
    for (const std::string& s : scripts)
        if (!platform::Services::Current().Script(s)) return 1;
    if (!server.empty()) game::HTTP::Instance()->SetServerURL(server);
    if (play) {
        if (!app.count("--scene")) scene = "LoginScene";
        if (!app.count("--frames")) frames = 1800;
    }
    engine::SceneManager::AddSceneLoaded([](engine::Scene& s, engine::LoadSceneMode) {
        engine::Log::Info("tavik: scene '{}' loaded", s.name());
    });
    if (!engine::SceneManager::LoadScene(scene)) {
        engine::Log::Error("tavik: scene '{}' could not be loaded", scene);
        return 1;
    }
    engine::Log::Info("tavik: scene '{}', {} frames at {} fps", scene, frames, fps);
    tavik::HeadlessPlayer player;
    for (int i = 0; i < frames && !world.application().quitRequested; ++i) {
        world.Step(1.0 / fps);
        // Each server reply is reached in the frame after its request, however long it took.
        if (!platform::HttpClient::WaitForReplies(kReplyWaitSeconds))
            engine::Log::Warn("tavik: a server reply took longer than {} s; going on without it", kReplyWaitSeconds);
        if (!play) continue;
        player.Step();
        if (player.Finished()) break;
    }
    engine::Log::Info("tavik: stopped after {} frames, {:.2f} s of game time", engine::Time::frameCount(),
                      engine::Time::timeAsDouble());
    int status = 0;
    if (const auto failed = tavik::HeadlessPlayer::FailedScenes(); !failed.empty()) {
        engine::Log::Error("tavik: could not load {}", Joined(failed));
        status = 1;
    }
    if (play && !player.ReachedMenu()) {
        engine::Log::Error("tavik: the menu was not reached: {}",
                           player.Stuck() ? player.StuckReason() : "the frame limit came first");
        status = 1;
    }
    return status;
}
