#pragma once
// A whole mission's road, played headless as a player plays it: the start-up (terms, login,
// configuration, menu), the start of a mission from the menu (or the first mission the start-up
// starts by itself for a new player), the mission behind the loading screen, played by touches
// until it is won (with --lose: a death, the defeat popup's revive, then the win; in endless
// survival the death that takes the win path), the result popups confirmed, the end-mission
// request with its counters, and the menu again with the reply applied. Each step prints one line;
// Held() tells whether the whole road held.
#include <optional>
#include <string>

#include "HeadlessPlayer.h"
#include "MenuPilot.h"
#include "MissionPilot.h"
#include "RoadLog.h"

namespace tavik {

struct RoadOptions {
    // The mission to play; none: the campaign's current mission (a new player's first mission).
    std::optional<MissionChoice> mission;
    bool lose = false;
    // Only the start-up: done once the menu is up.
    bool menuOnly = false;
};

class Road {
public:
    explicit Road(RoadOptions options);

    // Once per frame, after the World stepped.
    void Step();
    bool Finished() const { return phase_ == Phase::Done; }
    bool Held() const { return held_; }
    const std::string& Reason() const { return reason_; }
    bool ReachedMenu() const { return startUp_.ReachedMenu(); }
    RoadLog& log() { return log_; }
    // The end of the run: the last line, the result into the event log.
    void Finish(int framesRun, bool frameLimitReached);

private:
    enum class Phase { StartUp, Menu, Loading, Mission, Back, Done };

    void StepMission();
    bool HandleResultPopups();
    void CheckBack();
    void Stop(bool held, std::string reason);
    void TrackKills();

    RoadOptions options_;
    RoadLog log_;
    HeadlessPlayer startUp_;
    MenuPilot menu_;
    MissionPilot pilot_;
    Phase phase_ = Phase::StartUp;
    bool held_ = false;
    std::string reason_;
    std::string gameKeyBefore_;
    std::string scene_;
    int kills_ = 0;
    int battlePointsBefore_ = 0;
    int revives_ = 0;
    bool victorySeen_ = false;
    bool endSent_ = false;
    bool won_ = false;
    int framesInPhase_ = 0;
};

}  // namespace tavik
