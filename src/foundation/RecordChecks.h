#pragma once
// Bounds of what the game can record, for the records that come from another player: a recorded run
// (a match opponent's, or a base attack's replay) and a base map. The client checks such a record
// before it plays it and the game server before it stores it, against the same bounds:
//
// - a run lasts RunLimits::kMinSeconds … kMaxSeconds of real time (its EndTime);
// - every time in it is finite and lies within 0 … EndTime (each list on its own clock, the base
//   attack's scaled clock never running ahead of the real one), and each list's times never go
//   back;
// - a list holds at most kMaxEntriesPerSecond entries a second of the run (one a frame);
// - a time-scale change sets a scale within 0 … 1 and a physics step within the slow-time and
//   the menu's step (0.003 … 0.04 s), the only ones the game sets;
// - positions lie within kMaxCoordinate of the origin, events are of the known kinds and name a
//   weapon mode and weapon that exist;
// - a base attack's unit records number at most the base's waves times the ten slots of a wave
//   (the table's `MaxWave`), each of a known gate and unit, with at most one sample in each of its
//   four lists every kEnemySampleInterval of the run; the samples of all units together come from
//   at most one wave's units at a time;
// - the run's texts together are at most kMaxTextBytes (the longest mission fits well within).
//
// A map holds at most `MaxWave` waves (`WaveNuber` within 0 … MaxWave), of the ten slots each and
// at most `MaxEnemyPerWave` units a wave, on a layout the table knows. (A table without `MaxWave`
// or `MaxEnemyPerWave` allows ten.)
#include <cstddef>
#include <optional>
#include <string>

#include "foundation/BattleSimulationConfig.h"
#include "foundation/MissionReplayData.h"

namespace game {

struct RunLimits {
    // The shortest and the longest mission a run can cover, in seconds of real time.
    static constexpr float kMinSeconds = 1;
    static constexpr float kMaxSeconds = 1800;
    // How far a time may pass the run's EndTime (the clocks' rounding, the frame of the end).
    static constexpr float kTimeSlack = 1;
    // Entries a list takes at most per second of the run: one a frame, at twice the game's frame rate.
    static constexpr float kMaxEntriesPerSecond = 60;
    // The physics steps and time scales the game sets.
    static constexpr float kMinFixedDeltaTime = 0.0029f;
    static constexpr float kMaxFixedDeltaTime = 0.0401f;
    static constexpr float kMaxTimeScale = 1;
    static constexpr float kMaxCoordinate = 100000;
    static constexpr float kMaxAngle = 100000;
    // A base attack's units: one sample this often (game seconds) while a unit lives.
    static constexpr float kEnemySampleInterval = 0.5f;
    static constexpr int kSlotsPerWave = 10;
    // The run's texts together.
    static constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;
};

enum class RunKind {
    Match,       // a run recorded for player-versus-player matches (the real clock)
    BaseAttack,  // a base attack's replay (the scaled clock, the units)
};

// Why the wire record cannot be a run of that kind, judged before it is read: its EndTime, its size
// and the number of entries its texts can hold; none when it may be one. `bsn` gives the waves
// (none: the table's defaults are unknown and ten waves are allowed).
std::optional<std::string> CheckRunText(const MissionReplayBinaryString& text, RunKind kind,
                                        const BattleSimulationConfig* bsn);
// Why the record cannot be a run of that kind; none when it is one the game could have recorded.
std::optional<std::string> CheckRun(const MissionReplayData& run, RunKind kind,
                                    const BattleSimulationConfig* bsn);
// Both checks and the reading in between: the run, or none with why it is refused. A text that
// does not read is refused too.
std::optional<MissionReplayData> ReadCheckedRun(const MissionReplayBinaryString& text, RunKind kind,
                                                const BattleSimulationConfig* bsn, std::string* why);

// Why the map cannot be a base the game could have stored; none when it can be.
std::optional<std::string> CheckBaseMap(const BSNMapInfo& map, const BattleSimulationConfig& bsn);
// The waves a battle on the map plays: its WaveNuber within 0 … the table's MaxWave (ten without
// a table).
int BattleWaves(const BSNMapInfo& map, const BattleSimulationConfig* bsn);

}  // namespace game
