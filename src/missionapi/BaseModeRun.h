#pragma once
// The base mode's state of the run, one per World: the defender's map and gold of the attack being
// found or fought, the test battle of a map the editor saved, and the revenge list. The base mode
// (src/basemode: its operations, the replay viewer, the editor) writes it; the mission, the
// in-mission popups and the menus read it, and move a test battle on by its two named steps.
//
//   search / revenge reply (basemode) -> SetDefender(map, gold)
//   the base battle's waves and its end (basemode, mission), the result popup (hud) -> MapDefData(),
//   DefUserGold()
//   test save reply (basemode) -> StartTestBattle(map) -> the battle's end (mission):
//   EndTestBattle() -> the hub (menu): LeaveTestBattle()
#include <optional>
#include <vector>

#include "foundation/BattleSimulationConfig.h"
#include "engine/World.h"

namespace game {

class BaseModeRun : public engine::EngineSystem {
public:
    enum class TestMapType : int { NONE = 0, ISTESTING = 1, DONE = 2 };

    explicit BaseModeRun(engine::World&) {}
    // The current World's; null without a World.
    static BaseModeRun* Current();

    // ---- read
    // The defender's map: the opponent found, a revenge's target, a tested map, or the player's
    // own base under a replay. None before any.
    const std::optional<BSNMapInfo>& MapDefData() const { return mapDefData_; }
    // The gold the defender has at stake.
    int DefUserGold() const { return defUserGold_; }
    TestMapType TestMapStatus() const { return testMapStatus_; }
    // The tested map's id; -1 before a test, -2 once the editor opened on it.
    int TestMapID() const { return testMapID_; }
    const std::optional<std::vector<CuuThuInfo>>& BSNCuuThuList() const { return cuuThuList_; }

    // ---- written by the base mode
    void SetDefender(std::optional<BSNMapInfo> map, int gold) {
        mapDefData_ = std::move(map);
        defUserGold_ = gold;
    }
    void SetMapDefData(std::optional<BSNMapInfo> map) { mapDefData_ = std::move(map); }
    // A test battle of `map` begins (its map becomes the defender's).
    void StartTestBattle(std::optional<BSNMapInfo> map) {
        testMapID_ = map ? map->ID : -1;
        mapDefData_ = std::move(map);
        testMapStatus_ = TestMapType::ISTESTING;
    }
    // The editor opened on the tested map (it opens on it once).
    void MarkTestMapShown() { testMapID_ = -2; }
    void SetBSNCuuThuList(std::optional<std::vector<CuuThuInfo>> list) { cuuThuList_ = std::move(list); }

    // ---- the test battle's steps
    // At the battle's end: true when a test battle was running (it is done now).
    bool EndTestBattle() {
        if (testMapStatus_ != TestMapType::ISTESTING) return false;
        testMapStatus_ = TestMapType::DONE;
        return true;
    }
    // Back at the hub after a finished test battle.
    void LeaveTestBattle() {
        if (testMapStatus_ == TestMapType::DONE) testMapStatus_ = TestMapType::NONE;
    }

private:
    std::optional<BSNMapInfo> mapDefData_;
    int defUserGold_ = 0;
    TestMapType testMapStatus_ = TestMapType::NONE;
    int testMapID_ = -1;
    std::optional<std::vector<CuuThuInfo>> cuuThuList_;
};

}  // namespace game
