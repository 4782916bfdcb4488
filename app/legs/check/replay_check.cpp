// replay_check: reads the game server's store after a road that played a recorded run back, beside
// the road's event log, and tells whether what the road saw is the stored run. Prints one line per
// check; the status is 0 only when every check holds.
//
//   replay_check --db FILE --events FILE --watch --defender GID
//     the replay viewer on the defender's device: the attacker's track of each watching equals the
//     revenge entry's stored run (its samples joined by straight lines, lowered by the character's
//     height offset) within 1e-3 at every frame, each defender was shown at the first tick (0.5 s
//     of scaled time) after its spawn time and died at the first after its dead time, each end
//     brought the watch-again button 1.5 s of real time later with the scene unloaded and the menu
//     back as it was, and both watchings traced the same.
//   replay_check --db FILE --events FILE --ghost
//     a player-versus-player match: the ghost's track equals the stored run of the match's scene
//     within 1e-3 at every frame, its events came in the recorded order each at its time, and the
//     match ended by the death draw (a win by the ghost's death) or otherwise not by it.
//   (Attacking back from the revenge list is a base attack: base_attack_check reads its store.)
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "Rules.h"
#include "SameTrack.h"
#include "Store.h"
#include "cli/CommandLine.h"
#include "foundation/MissionReplayData.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace {

using namespace game;
using nlohmann::json;

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("replay_check: %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

struct Point {
    double x = 0, y = 0, z = 0;
};

// The run's position at t: from `start` at 0 to the first sample, then sample to sample; the last
// sample after it.
Point Expected(const std::vector<PositionData>& list, Point start, double t, double yOffset) {
    double t0 = 0;
    Point p0 = start;
    for (const PositionData& s : list) {
        const Point p{s.x, s.y - yOffset, s.z};
        if (t < s.time) {
            const double f = s.time > t0 ? std::clamp((t - t0) / (s.time - t0), 0.0, 1.0) : 1.0;
            return {p0.x + (p.x - p0.x) * f, p0.y + (p.y - p0.y) * f, p0.z + (p.z - p0.z) * f};
        }
        t0 = s.time;
        p0 = p;
    }
    return p0;
}

// The worst distance of the traced [t, x, y, z] samples from the run; -1 when the trace is empty.
double WorstError(const json& track, const json& start, const std::vector<PositionData>& list,
                  double yOffset) {
    if (!track.is_array() || track.empty() || !start.is_array() || start.size() != 3) return -1;
    const Point from{start[0].get<double>(), start[1].get<double>(), start[2].get<double>()};
    double worst = 0;
    for (const json& s : track) {
        const Point e = Expected(list, from, s[0].get<double>(), yOffset);
        worst = std::max(
            worst, std::hypot(s[1].get<double>() - e.x, s[2].get<double>() - e.y, s[3].get<double>() - e.z));
    }
    return worst;
}

std::optional<MissionReplayData> StoredReplay(gameserver::Store& store, int id) {
    auto text = id ? store.LoadReplay(id) : std::nullopt;
    auto wire = text ? platform::FromJsonText<MissionReplayBinaryString>(*text) : std::nullopt;
    if (!wire) return std::nullopt;
    return wire->ConvertToReplayData();
}

// A scaled time `seen` of the first tick after `at`: ticks come every 0.5 s (and a frame).
bool AtTickAfter(double seen, double at) {
    return seen > at && seen <= at + 0.5 + 0.05;
}

int CheckWatch(gameserver::Store& store, const json& events, int defenderGid) {
    const gameserver::StoredRevenge* entry = nullptr;
    const auto revenge = store.ListRevenge(defenderGid, platform::DateTime::Now().ticks);
    for (const auto& r : revenge)
        if (!entry) entry = &r;
    Check(entry != nullptr, fmt::format("the defender {} has a revenge entry", defenderGid));
    if (!entry) return 1;
    const auto run = StoredReplay(store, entry->replayId);
    Check(run && !run->ListPos.empty(), "the entry keeps the attack's run");
    if (!run) return 1;
    const json watches = events.value("replays", json::array());
    Check(watches.size() == 2, fmt::format("the replay was watched twice ({} traces)", watches.size()));
    for (const json& w : watches) {
        const int n = w.value("watch", 0);
        const double worst = WorstError(w.value("track", json::array()), w.value("start", json()),
                                        run->ListPos, w.value("yOffset", 0.0));
        Check(worst >= 0 && worst < 1e-3,
              fmt::format(
                  "watch {}: the attacker's {} traced frames follow the {} stored samples (worst {:.2e})", n,
                  w.value("track", json::array()).size(), run->ListPos.size(), worst));
        const json units = w.value("units", json::object());
        int onTime = 0;
        for (std::size_t i = 0; i < run->ListEnemies.size(); ++i) {
            const BsnEnemyData& r = run->ListEnemies[i];
            const json u = units.value(std::to_string(i), json::object());
            const bool shown = u.contains("shown") && AtTickAfter(u["shown"].get<double>(), r.spawnTime);
            const bool died = r.deadTime > 0
                                  ? u.contains("died") && AtTickAfter(u["died"].get<double>(), r.deadTime)
                                  : !u.contains("died");
            if (shown && died) ++onTime;
        }
        Check(!run->ListEnemies.empty() && onTime == static_cast<int>(run->ListEnemies.size()),
              fmt::format("watch {}: {} of the {} defenders appeared and died at their recorded times", n,
                          onTime, run->ListEnemies.size()));
        // (Sums of float frame steps on both clocks: a millisecond short of the delay is on time.)
        const double after = w.value("buttonAfter", -1.0);
        Check(after >= 1.5 - 1e-3 && after < 1.7 && w.value("unloaded", false) && w.value("menu", false) &&
                  w.value("clockRestored", false),
              fmt::format(
                  "watch {}: the button {:.2f} s of real time after the end, the scene unloaded, the menu "
                  "back with its time scale and step",
                  n, after));
    }
    if (watches.size() == 2)
        Check(tavik::SameTrack(watches[0]["track"], watches[1]["track"]), "watching again traced the same");
    return 0;
}

int CheckGhost(gameserver::Store& store, const json& events) {
    const json ghost = events.value("ghost", json());
    Check(ghost.is_object() && ghost.value("playable", false), "the match had a ghost playing a run");
    if (!ghost.is_object()) return 1;
    // The match's run: the stored run of the match's scene that ends when the ghost's run ends (a
    // match won by the player stores the player's run of the scene too).
    std::string scene;
    for (const json& e : events.value("events", json::array()))
        if (e.value("kind", "") == "start" && e.value("type", "") == "PVP") scene = e.value("scene", "");
    std::optional<MissionReplayData> run;
    for (const auto& [id, s] : store.ListReplays(0, 0, 50)) {
        if (s != scene || run) continue;
        auto stored = StoredReplay(store, id);
        if (stored && std::fabs(stored->EndTime - ghost.value("endTime", -1.0)) < 1e-3)
            run = std::move(stored);
    }
    Check(run && !run->ListPos.empty(), fmt::format("the store holds the run of '{}'", scene));
    if (!run) return 1;
    const json track = ghost.value("track", json::array());
    const double worst = WorstError(track, ghost.value("start", json()), run->ListPos, 0);
    Check(worst >= 0 && worst < 1e-3,
          fmt::format("the ghost's {} traced frames follow the {} stored samples (worst {:.2e})",
                      track.size(), run->ListPos.size(), worst));
    bool ordered = true;
    int weapons = 0, jumps = 0;
    int expectIndex = 0;
    for (const json& e : ghost.value("events", json::array())) {
        const int index = e[0].get<int>();
        const double at = e[3].get<double>();
        if (index != expectIndex++ || index >= static_cast<int>(run->ListOther.size())) {
            ordered = false;
            break;
        }
        const OtherData& r = run->ListOther[static_cast<std::size_t>(index)];
        ordered = ordered && at >= r.time - 1e-4 && at < r.time + 0.2;
        if (r.GetType() == OtherDataType::CHANGE_WEAPON) {
            int mode = 0, name = 0;
            r.GetChangeWeaponData(mode, name);
            ordered = ordered && e[4].get<int>() == name;
            ++weapons;
        } else {
            ++jumps;
        }
    }
    Check(ordered,
          fmt::format("its {} weapon changes and {} jump events came in the recorded order, each at its time",
                      weapons, jumps));
    const double loseTime = ghost.value("loseTime", 0.0);
    const bool won = ghost.value("won", false), byDeath = ghost.value("byDeath", false);
    // A win by the ghost's death needs the drawn death; otherwise the player won first or the run ended.
    const bool consistent = byDeath ? won && loseTime > 0 : true;
    Check(consistent, loseTime > 0 ? fmt::format("the drawn death at {:.2f} s: the match was {}", loseTime,
                                                 byDeath ? "won by the ghost's death"
                                                 : won   ? "won first by the player"
                                                         : "lost")
                                   : fmt::format("no death was drawn: the match was {}",
                                                 won ? "won by the player" : "lost at the run's end"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks a road that played a stored run back against the game server's store"};
    tavik::cli::Conventions(app, "replay_check");
    std::string dbPath, eventsPath;
    int defenderGid = 0;
    bool watch = false, ghost = false;
    tavik::cli::RequiredFile(app, "--db", dbPath, "the game server's SQLite store");
    tavik::cli::RequiredFile(app, "--events", eventsPath, "the road's event log (tavik --events)");
    app.add_flag("--watch", watch, "the replay viewer's road");
    app.add_flag("--ghost", ghost, "a match against a ghost");
    app.add_option("--defender", defenderGid, "with --watch: the watching player's account");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;

    std::ifstream in(eventsPath);
    const json events = json::parse(in, nullptr, false);
    std::string error;
    auto store = gameserver::Store::Open(dbPath, &error);
    if (events.is_discarded() || !events.is_object() || !store || watch + ghost != 1) {
        std::fprintf(stderr,
                     "replay_check: cannot read the event log or the store, or no single check asked %s\n",
                     error.c_str());
        return 1;
    }
    const int status = watch ? CheckWatch(*store, events, defenderGid) : CheckGhost(*store, events);
    if (status != 0) ++failures;
    std::printf("replay_check: %s\n",
                failures == 0 ? "the road played the stored run" : "the road differs from the store");
    return failures == 0 ? 0 : 1;
}
