// tavik: runs the game headless. Loads a scene by name and steps it for a number of frames of
// simulated time, printing the log as it goes.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tavik";
    return std::filesystem::temp_directory_path() / "tavik";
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
    app.add_option("--scene", scene, "scene to load (assets/Scenes/NAME.json)");
    app.add_option("--frames", frames, "frames to step")->check(CLI::NonNegativeNumber);
    app.add_option("--fps", fps, "frames per second of simulated time")->check(CLI::PositiveNumber);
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

    engine::WorldOptions options;
    options.assetRoot = assets;
    options.dataDir = data;
    engine::World world(options);
    if (!engine::SceneManager::LoadScene(scene)) return 1;
    engine::Log::Info("tavik: scene '{}', {} frames at {} fps", scene, frames, fps);
    for (int i = 0; i < frames && !world.application().quitRequested; ++i) world.Step(1.0 / fps);
    engine::Log::Info("tavik: stopped after {} frames, {:.2f} s of game time", engine::Time::frameCount(),
                      engine::Time::timeAsDouble());
    return 0;
}
