#pragma once
// The run's record and the mission's server operations as the other subsystems ask for them.
//
// `MissionRun` is what one mission run keeps from its start to its end and leaves behind for what
// comes after it (the menus read the end's results): one record per World, kept across scene
// loads, written by the mission's operations (src/mission, MissionOperations) alone.
//
// `IMissionOperations` is how the HUD's and the side modes' popups ask for the mission's end: the
// mission library installs it for the run (SetDefaultService, from a static initialiser); null
// while no linked library installed it, and then the caller logs once and does nothing.
//
//   if (IMissionOperations* ops = IMissionOperations::Get()) ops->WinMission(bpTong, false);
//   const auto& end = MissionRun::Current().lastEnd;   // the end request as sent
#include <optional>

#include "engine/World.h"
#include "net/records/MissionRecords.h"

namespace game {

class MissionRun final : public engine::EngineSystem {
public:
    explicit MissionRun(engine::World&) {}
    // The current World's record.
    static MissionRun& Current();

    // The end request of the run as it was sent (the mission's or the base attack's); none
    // before the first end.
    std::optional<HTTPEndMissionRequest> lastEnd;

    // The once-per-run bookkeeping of the end, by the client's run number (HTTP::RunId): the run
    // whose battle points went into the loss total, and the runs whose loss and win reports went
    // out (a win may follow a loss press of the same run: a refused restart, then a revive).
    int lossCountedRun = -1;
    int lossReportedRun = -1;
    int winReportedRun = -1;

    // The interstitial pacing: grows with each end, an interstitial shows once it reaches 1
    // (negative: not started; the table's initial value at the first end).
    float showVideoAdsFactor = -1;
};

class IMissionOperations {
public:
    virtual ~IMissionOperations() = default;
    // The installed service, or null.
    static IMissionOperations* Get();
    // The win through the installed service; without one, a line logged once and nothing sent.
    static void Win(int battlePoint, bool isUseMultiBP);

    // The run is won with `battlePoint` (the popup's total); `isUseMultiBP`: the multiplier was paid.
    virtual void WinMission(int battlePoint, bool isUseMultiBP) = 0;
    // The run is lost and the player goes back to the menu.
    virtual void LoseMissionBackToMenu() = 0;
};

}  // namespace game
