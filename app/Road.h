#pragma once
// A whole road, played headless as a player plays it: the start-up (terms, login, configuration,
// menu), then each asked row in turn: its start from the menu by its mode's leg (app/legs/), the
// mission behind the loading screen (a chapter's intro page tapped away), played by touches until
// it is won (with --lose: a death, the defeat popup's revive, then the win; in endless survival
// the death that takes the win path), the result popups confirmed, the end-mission request with
// its counters, and the menu again with the reply applied. A new player's first mission, which the
// start-up starts by itself, is played first. Every asked row is checked against the tables before
// anything is played; the start reply must name the asked row (mode, chapter, mission). Each step
// prints one line; Held() tells whether the whole road held, Reason() why it stopped otherwise.
#include <memory>
#include <string>
#include <vector>

#include "DevConsole.h"
#include "HeadlessPlayer.h"
#include "MenuPilot.h"
#include "MissionPilot.h"
#include "RoadLog.h"
#include "Taps.h"
#include "legs/BaseEditLeg.h"
#include "legs/GhostTrace.h"
#include "legs/KillFeed.h"
#include "legs/LeaveMission.h"
#include "legs/RewardsShown.h"

namespace tavik {

struct RoadOptions {
    // The rows to play in turn; none: the campaign's current mission (a new player's first).
    std::vector<MissionChoice> missions;
    bool lose = false;
    // As lose, for the first row alone (the rows after it are played without a death).
    bool loseFirst = false;
    // Only the start-up: done once the menu is up.
    bool menuOnly = false;
    // After the start-up: the base editor's leg from the menu, then done (no mission).
    bool editBase = false;
    // Developer console commands typed once the first mission is up (DevConsole.h).
    std::vector<std::string> devConsole;
    // The after-win multiplier is paid when offered (else declined).
    bool multiply = false;
    // The first row's mission is left through the pause popup (no end request); the next row
    // follows from the menu.
    bool leaveFirst = false;
};

class Road {
public:
    explicit Road(RoadOptions options);

    // Once per frame, after the World stepped.
    void Step();
    bool Finished() const { return phase_ == Phase::Done; }
    bool Held() const { return held_; }
    const std::string& Reason() const { return reason_; }
    // The menu was up at some point of the road (a new player's first mission comes before it).
    bool ReachedMenu() const { return menuReached_ || startUp_.ReachedMenu(); }
    RoadLog& log() { return log_; }
    // The end of the run: the last line, the result into the event log.
    void Finish(int framesRun, bool frameLimitReached);

private:
    enum class Phase { StartUp, Menu, Loading, Mission, Back, Done };

    // What one mission of the road keeps.
    struct Leg {
        explicit Leg(MissionChoice r) : row(r) {}
        MissionChoice row;
        bool byStartUp = false;  // the start-up started it (a new player's first mission)
        std::unique_ptr<MenuPilot> menu;
        std::unique_ptr<MissionPilot> pilot;
        std::string gameKeyBefore;  // the start reply's key before this mission's start
        std::string scene;
        int kills = 0;
        int battlePointsBefore = 0;
        int revives = 0;
        bool rowChecked = false;
        bool victorySeen = false;
        bool won = false;
        int sentBattlePoints = 0;  // what the end-mission request carried
        int sentKills = 0;
        bool bossEndSent = false;  // a boss fight's end request is out (its result popup follows)
        nlohmann::json bossEnd;    // its entry of the log's ends, logged once its reply is applied
        int bossEndBP = 0;         // the battle points held when it was sent
        // What the reward popups showed, and the profile the mission started with.
        RewardsShown shown;
        RewardRowReader rows;
        bool completeRead = false, multiplierRead = false, lossRead = false;
        std::string reviveRefused;  // " (its revive cost N gems, ...)" when the gems did not pay it
        ProfileFigures before;
        int backFrames = 0;  // frames the menu has been up after the mission
        bool cycleUpSeen = false;
        MissionLeaver leaver;
    };

    void BeginLeg(std::size_t index, std::string gameKeyBefore);
    // Every asked row is one the tables hold and a leg plays, checked once the tables are in and
    // before anything is played; false (the road stopped with the first row's reason) otherwise.
    bool RowsExist();
    void StepLoading();
    void StepMission();
    bool HandleResultPopups();
    // Taps a button of an open popup; true when tapped.
    bool TapButton(engine::GameObject* popup, const char* path);
    void CheckBack();
    // The menu after a mission left without its end: the next row.
    void AfterLeaving();
    void Stop(bool held, std::string reason);
    void TrackKills();
    // The message popups, read and closed; true while one is up. A network failure after the
    // server had answered stops the road.
    bool HandlePopups();
    // Prints each tutorial step as it shows (menu and mission alike).
    void TrackTutorial();
    // A chapter's intro page, which stands the game still until it is tapped away: read for a
    // moment, tapped (the skip hint shows), tapped again. True while one is up.
    bool HandleIntro();

    RoadOptions options_;
    RoadLog log_;
    HeadlessPlayer startUp_;
    std::vector<Leg> legs_;
    std::unique_ptr<DevConsolePilot> devConsole_;
    std::size_t legIndex_ = 0;
    Phase phase_ = Phase::StartUp;
    bool held_ = false;
    bool menuReached_ = false;
    std::string reason_;
    Tapper popupTaps_{10, 0};  // a tap of a popup's button is given ten frames to arrive
    GhostTrace ghost_;         // a match's ghost opponent, as the road sees it
    KillFeedWatch killFeed_;   // the kill feed's lines, logged with each kill

    std::unique_ptr<BaseEditLeg> editBase_;
    std::string lastTutorialStep_;
    int introFrames_ = 0;  // frames the intro page showed

    Leg& leg() { return legs_[legIndex_]; }
};

}  // namespace tavik
