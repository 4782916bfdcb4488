// gameserver: the test game server.
//   gameserver --port 0 --db :memory: [--assets DIR] [--settings FILE] [--threads N] [--exit-with-parent]
//              [--start-cleared-chapters C --start-cleared M ...]   (where a new account starts, for client
//              runs)
// prints "listening on PORT" as its first line once it accepts requests, and stops cleanly on
// SIGTERM or SIGINT (or when the process that started it ends, with --exit-with-parent).
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "GameServer.h"
#include "ServerClock.h"
#include "cli/CommandLine.h"
#include "engine/Log.h"

// Starts one game server from the command line and keeps the process alive until a stop signal
// arrives. The parsed options become protocol settings and ServerOptions; GameServer::Create
// builds the server from them, Start binds the port, and main then waits in sigwait while the
// server answers. The order matters: the signals are blocked before the server exists, and the
// port line is printed after Start has succeeded. The exit code is 2 for settings, a clock or a
// server that cannot be set up, 3 for a port that cannot be bound, and 0 after a stop.
int main(int argc, char** argv) {
    CLI::App app{"The test game server of the protocol"};
    tavik::cli::Conventions(app, "gameserver");
    int port = 8642;
    // With :memory: SQLite keeps the accounts inside the process, so they are gone once it ends; a
    // file path keeps them for the next run.
    std::string db = ":memory:";
    std::string assets = TAVIK_DEFAULT_ASSETS;
    std::string settingsFile;
    int minVersion = 100;
    std::uint64_t seed = 0;
    int startCleared = 0;
    int startClearedChapters = 0;
    bool startWithRewards = false;
    // An optional stays empty unless its option is given, so an explicit 0 can be told from no
    // choice at all.
    std::optional<int> startChallenge;
    int startLevel = 0;
    std::optional<int> startGold;
    std::optional<int> startGems;
    std::optional<int> startWeeklyEvent;
    double unlimitedEnergyHours = 0;
    std::optional<int> announceVersion;
    std::optional<std::uint32_t> announceCrc;
    bool verbose = false;
    bool exitWithParent = false;
    int threads = 0;
    std::string clockStart, clockOffsetFile;
    app.add_option("--port", port, "port on 127.0.0.1 (0: any free port)")
        ->check(tavik::cli::Between(0, 65535));
    app.add_option("--db", db, "SQLite database file, or :memory:")->check(tavik::cli::StoreFile());
    app.add_option("--assets", assets, "asset root (Resources/Config, Settings)")
        ->check(tavik::cli::ExistingFolder());
    app.add_option("--settings", settingsFile,
                   "protocol settings file (default: <assets>/Settings/Protocol.json)")
        ->check(tavik::cli::ExistingFile());
    app.add_option("--min-version", minVersion, "lowest client version accepted");
    app.add_option("--seed", seed, "seed of the random draws (0: from the device)")
        ->check(tavik::cli::AtLeast(0));
    app.add_option("--start-cleared", startCleared,
                   "missions a new account has cleared already (of the chapter after the cleared chapters)")
        ->check(tavik::cli::Between(0, 31));
    app.add_option(
           "--start-cleared-chapters", startClearedChapters,
           "whole chapters a new account has cleared already (--start-cleared counts in the next one); "
           "the chapters open by the campaign's rules, the level raised to what the next one asks")
        ->check(tavik::cli::Between(0, 64));
    app.add_flag("--start-with-rewards", startWithRewards,
                 "the new account also holds what the first wins of the missions placed as cleared pay "
                 "(their battle points, the levels and gems they bring)");
    app.add_option(
           "--start-challenge", startChallenge,
           "the day's challenge mission of a new account (a row of the challenge table it could draw)")
        ->check(tavik::cli::Between(0, 1000));
    app.add_option("--start-level", startLevel, "the level a new account starts at")
        ->check(tavik::cli::Between(0, 100));
    app.add_option("--start-gold", startGold, "the gold a new account starts with (default 2000)")
        ->check(tavik::cli::Between(0, 100000000));
    app.add_option("--start-gems", startGems, "the gems a new account starts with (default 50)")
        ->check(tavik::cli::Between(0, 100000000));
    app.add_option("--start-weekly-event", startWeeklyEvent,
                   "the row of the weekly-event table running for a new account (its sign-up is put back "
                   "to that week)")
        ->check(tavik::cli::Between(0, 1000));
    app.add_option("--start-unlimited-energy", unlimitedEnergyHours,
                   "hours after sign-up in which missions cost no energy (load runs)")
        ->check(tavik::cli::Between(0.0, 1e6));
    app.add_option("--announce-version", announceVersion, "bundle version the login reply announces (tests)");
    app.add_option("--announce-crc", announceCrc, "bundle checksum the login reply announces (tests)");
    app.add_option("--threads", threads, "serving threads (0: one per core, 2 to 8)")
        ->check(tavik::cli::Between(0, 256));
    app.add_option("--clock", clockStart,
                   "the server clock's start (\"2026-12-27T23:59:00\"; it runs on from there) (tests)");
    app.add_option("--clock-offset-file", clockOffsetFile,
                   "a file of seconds added to the server clock, read on every request (tests move the day)");
    app.add_flag("--verbose", verbose, "debug log lines");
    app.add_flag("--exit-with-parent", exitWithParent,
                 "stop when the process that started this one ends (test harnesses: a crashed test "
                 "leaves no server behind holding its output open)");
    // Read ahead of the parsing, so that a parent which ends while the options are handled shows
    // up as a different id in the check after prctl.
    const pid_t parent = getppid();
    // Parse returns an exit code when the run should end here; an empty result means the variables
    // above now hold their final values.
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;
    if (verbose) engine::Log::SetLevel(engine::LogLevel::Debug);

    // SIGINT and SIGTERM are taken by sigwait below, in every thread started from here on.
    sigset_t signals;
    // A new thread inherits the signal mask of the thread that creates it, so this block has to
    // stay ahead of GameServer::Create and Start. Otherwise a SIGTERM could be delivered to a
    // server thread and end the process by its default action, without Stop. A signal that arrives
    // during start-up stays pending until sigwait picks it up.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    if (exitWithParent) {
        // The parent's end arrives as SIGTERM, taken by the same clean stop; a parent that ended
        // before this line is seen by the changed parent id.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The check has to follow prctl: done the other way round, a parent ending between the two
        // steps would go unnoticed. Nothing has been started yet, so a plain return is enough.
        if (getppid() != parent) return 0;
    }

    // The default path is built here and not at the declaration because it depends on --assets,
    // which is known only after parsing.
    if (settingsFile.empty())
        settingsFile = (std::filesystem::path(assets) / "Settings" / "Protocol.json").string();
    std::string error;
    auto settings = gameserver::LoadProtocolSettings(settingsFile, &error);
    if (!settings) {
        engine::Log::Error("gameserver: {}", error);
        return 2;
    }
    gameserver::ServerOptions options;
    options.dbPath = db;
    options.assetRoot = assets;
    options.minGameVersion = minVersion;
    options.seed = seed;
    options.startClearedMissions = startCleared;
    options.startClearedChapters = startClearedChapters;
    options.startWithRewards = startWithRewards;
    options.startChallenge = startChallenge;
    options.startLevel = startLevel;
    // Without the option the value that ServerOptions starts with stays in place; --start-gold 0
    // is a real choice and gives an account without gold.
    if (startGold) options.startGold = *startGold;
    if (startGems) options.startGems = *startGems;
    options.startWeeklyEvent = startWeeklyEvent;
    options.startUnlimitedEnergyHours = unlimitedEnergyHours;
    options.http.threads = threads;
    options.announcedBundleVersion = announceVersion;
    options.announcedBundleCrc = announceCrc;
    // With neither clock option the clock member is left as ServerOptions made it. Either option
    // alone is enough to install the special clock.
    if (!clockStart.empty() || !clockOffsetFile.empty()) {
        // An empty result can mean that no start was given or that the text did not parse; the
        // next condition tells the two apart by looking at the text again.
        const auto start = clockStart.empty() ? std::nullopt : platform::DateTime::Parse(clockStart);
        if (!clockStart.empty() && !start) {
            engine::Log::Error("gameserver: --clock {} is not a date and time", clockStart);
            return 2;
        }
        options.clock = gameserver::MakeServerClock(
            start,
            clockOffsetFile.empty() ? std::nullopt : std::optional<std::filesystem::path>(clockOffsetFile));
    }
    // The options are moved into the server and must not be read after this line. Create reports
    // its reason through the same error string as the settings loader.
    auto server = gameserver::GameServer::Create(*settings, std::move(options), &error);
    if (!server) {
        engine::Log::Error("gameserver: {}", error);
        return 2;
    }
    // Start returns the port really bound, which differs from the requested one when that is 0;
    // zero or less means failure.
    const int bound = server->Start(port);
    if (bound <= 0) {
        engine::Log::Error("gameserver: cannot listen on 127.0.0.1:{}", port);
        return 3;
    }
    // The bound port is printed, since a caller that asked for port 0 learns it from here.
    // ServerProcess in the tests scans this exact wording, so changing it breaks them.
    std::printf("listening on %d\n", bound);
    // Standard output is usually fully buffered when it goes to a pipe. Without the flush the line
    // would sit in the buffer and the waiting process would not learn the port.
    std::fflush(stdout);
    engine::Log::Info("gameserver: serving {}", server->ServiceUrl());

    int received = 0;
    // The main thread sleeps here for the server's whole working life. Both signals must still be
    // blocked, as sigwait requires.
    sigwait(&signals, &received);
    engine::Log::Info("gameserver: signal {}, stopping", received);
    server->Stop();
    return 0;
}
