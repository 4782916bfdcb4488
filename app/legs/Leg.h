#pragma once
// A mode's menu leg: how the player starts one row of that mode from the menu, and what the menu
// must show once the mission's end came back. Each mode's leg lives in its own file under app/legs/
// and registers itself for its mission type (TAVIK_MENU_LEG); the road and the menu pilot only
// dispatch to it.
//
// A leg is made for one row (`MissionChoice`) when the menu is up for that row, stepped once per
// frame while the menu shows no message popup until it reports Started (the start request is out)
// or Stuck (`why` says what kept it), and asked, once the menu is up again after the end-mission
// reply, whether the menu shows that reply applied. It acts only by the game's inputs (taps on the
// menu's widgets and keys).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/GameEnums.h"

namespace engine {
class GameObject;
}
namespace game {
struct HTTPStartMissionResponse;
}

namespace tavik {

class RoadLog;

// A row of the tables: a mode, a chapter and a mission (as the start reply names them).
struct MissionChoice {
    game::MISSION_TYPE type = game::MISSION_TYPE::STORY;
    int chapter = -1;  // -1: the campaign's current chapter (story only)
    int mission = -1;  // -1: its first mission not cleared yet (story only)
    // How the menu is left: the mode's own way, or the revenge list (watching a replay of an attack
    // on the player's base, which plays no mission, or attacking back).
    enum class Entry { Mode, RevengeWatch, RevengeAttack };
    Entry entry = Entry::Mode;
    // Base attacks and the revenge list: from the base-mode choice that the main screen's developer
    // key A opens (builds with the developer tools), not from the hub's base button and the editor.
    bool byModeChoice = false;
    bool operator==(const MissionChoice&) const = default;
};
// "STORY 0:3"; "STORY (the campaign's current mission)" while unresolved.
std::string RowName(const MissionChoice& row);

// What the road knows of a mission's end when the menu is back.
struct MissionEnd {
    const game::HTTPStartMissionResponse* start = nullptr;  // the reply that started it
    int battlePointsBefore = 0;                             // the profile's before the mission
    int sentBattlePoints = 0;                               // what the end-mission request carried
    int sentKills = 0;
};

class MenuLeg {
public:
    enum class State { Going, Started, Stuck };

    MenuLeg(MissionChoice row, RoadLog& log) : row_(row), log_(log) {}
    virtual ~MenuLeg() = default;

    // The row, once the leg knows it (a story leg resolves the campaign's current mission).
    const MissionChoice& row() const { return row_; }
    // Once per frame while the menu is up; Stuck sets `why`.
    virtual State Step(std::string& why) = 0;
    // Why the tables hold no such row, if they do not (asked before the first Step).
    virtual std::optional<std::string> Missing() const { return std::nullopt; }
    // Whether a start reply that names `started` plays this row (by default: the same mode,
    // chapter and mission).
    virtual bool Matches(const MissionChoice& started) const { return started == row_; }
    // Back in the menu, the battle points sent on the profile: whether the menu shows the rest of
    // the end applied (by default: the request carried battle points); a leg adds what it checked
    // to `applied` (", mission cleared").
    virtual bool Applied(const MissionEnd& end, std::string& applied) const;
    // Whether the leg keeps its own patience (a replay plays for a while without a tap), rather
    // than the menu pilot's minute.
    virtual bool OwnPatience() const { return false; }

protected:
    MissionChoice row_;
    RoadLog& log_;
};

using MenuLegFactory = std::function<std::unique_ptr<MenuLeg>(const MissionChoice&, RoadLog&)>;

// A tutorial step shown over the menu, followed as a player follows it: once it was up long enough
// to be read, its message (or the control its arrow points at) is passed to `tap`. True while a
// step shows, whether tapped this frame or not; the leg then taps nothing else.
bool FollowMenuTutorial(const std::function<bool(engine::GameObject*, const std::string&)>& tap);

// The leg of the row's mode (or of its revenge-list entry); none when no leg plays that mode.
std::unique_ptr<MenuLeg> MakeMenuLeg(const MissionChoice& row, RoadLog& log);
std::unique_ptr<MenuLeg> MakeRevengeMenuLeg(const MissionChoice& row, RoadLog& log);
bool RegisterMenuLeg(game::MISSION_TYPE type, MenuLegFactory factory);

// Registers `Class` (constructed from the row and the log) as the leg of `type`.
#define TAVIK_MENU_LEG(type, Class)                                                                         \
    [[maybe_unused]] static const bool kRegistered##Class = ::tavik::RegisterMenuLeg(                       \
        type,                                                                                               \
        [](const ::tavik::MissionChoice& row, ::tavik::RoadLog& log) -> std::unique_ptr<::tavik::MenuLeg> { \
            return std::make_unique<Class>(row, log);                                                       \
        })

}  // namespace tavik
