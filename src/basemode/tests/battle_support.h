#pragma once
// A base battle on a small scene of its own: a clocked mission manager, a player double that holds
// the replay, and gates with the level's real spawner, fed a defender's map through the server
// run's MapDefData (BaseModeRun). Units are plain templates under "Prefabs/Enemy/BSN/" carrying a BsnEnemy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "basemode/battle/BSNPrefabPicker.h"
#include "basemode/battle/BSNSpawningManager.h"
#include "basemode/battle/BsnEnemy.h"
#include "engine/GameObject.h"
#include "engine/Loader.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "mission_player_fixture.h"
#include "missionapi/BaseModeRun.h"
#include "net/HTTP.h"

namespace game::basemodetest {

// Unit types 1 and 2 (two levels each) and layout 1 with six slots.
inline constexpr const char* kBattleTable = R"({
    "HeadshotGoldBonusRate": 1.5, "MaxAchievedGoldPercentage": 30,
    "EnemyCfgList": [
      {"Type": 1, "DisplayName": "Zombie", "UnityPrefabName": "TestUnit",
       "LevelBasedCfgList": [{"Weight": 10}, {"Weight": 12}]},
      {"Type": 2, "DisplayName": "Boomer", "UnityPrefabName": "TestUnit",
       "LevelBasedCfgList": [{"Weight": 20}, {"Weight": 25}, {"Weight": 30}]}],
    "LayoutCfgList": [{"ID": 1, "UnitySceneName": "BSN_Layout1", "MaxSpawnPoint": 6}]})";

// A map of layout 1 whose wave w holds `waves[w]`: (slot, "T_L") pairs.
inline BSNMapInfo MapOf(int waveCount, const std::vector<std::vector<std::pair<int, std::string>>>& waves) {
    BSNMapInfo map;
    map.ID = 77;
    map.GID = 5;
    map.Layout = 1;
    map.WaveNuber = waveCount;
    for (const auto& wave : waves) {
        BSNMapInfo::BSNWaveInfo w;
        for (const auto& [slot, text] : wave) w.SetSlotData(slot, text);
        map.listWaveInfo.push_back(w);
    }
    return map;
}

class BattleTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    ClockedGameManager* gm = nullptr;
    FakeTavikFPSController* player = nullptr;
    BSNSpawningManager* battle = nullptr;

    void SetUp() override {
        ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(kBattleTable));
        engine::Resources::RegisterTemplate(
            "Prefabs/Enemy/BSN/TestUnit",
            R"({"prefab": {"name": "TestUnit", "components": [{"type": "BsnEnemy"}]}})");
        gm = engine::GameObject::Create(names::kGameManager)->AddComponent<ClockedGameManager>();
        gm->missionType = MISSION_TYPE::BSN;
        player = FakeTavikFPSController::Create();
    }

    // The battle over `map` with gates of those slot numbers, in that order.
    void Fight(const BSNMapInfo& map, const std::vector<int>& gateSlots, float startDelay = 1,
               float waveDelay = 2) {
        BaseModeRun::Current()->SetMapDefData(map);
        nlohmann::json gates = nlohmann::json::array(), refs = nlohmann::json::array();
        for (std::size_t i = 0; i < gateSlots.size(); ++i) {
            const std::string name = "Gate" + std::to_string(gateSlots[i]);
            gates.push_back(
                {{"name", name},
                 {"position", {static_cast<int>(i) * 3, 0, 10}},
                 {"components",
                  {{{"type", "AISpawner"}, {"fields", {{"RandomRadius", 0}}}},
                   {{"type", "BSNPrefabPicker"}, {"fields", {{"spawnPointID", gateSlots[i]}}}}}}});
            refs.push_back({{"ref", "Gates/" + name}});
        }
        nlohmann::json objects = {{{"name", "Gates"}, {"children", gates}},
                                  {{"name", "BSNSpawningManager"},
                                   {"components",
                                    {{{"type", "BSNSpawningManager"},
                                      {"fields",
                                       {{"bsnSpawner", refs},
                                        {"startupDelayTime", startDelay},
                                        {"delayBetweenWaves", waveDelay}}}}}}}};
        engine::BuildObjects(objects, nullptr, nullptr, "battle test");
        battle = BSNSpawningManager::Instance();
        ASSERT_NE(battle, nullptr);
    }

    void Frames(int n) { world.StepFrames(n, 1.0 / 30.0); }
    // Game seconds (the clocked manager follows the World's scaled time).
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }
    std::vector<engine::GameObject*> Alive() const {
        std::vector<engine::GameObject*> out;
        if (battle->spawnedEnemy)
            for (const auto& u : *battle->spawnedEnemy)
                if (u) out.push_back(u.get());
        return out;
    }
    void KillAll() {
        for (engine::GameObject* u : Alive()) engine::Destroy(u);
    }
    const std::vector<BsnEnemyData>& Records() const { return player->replay.ListEnemies; }
    int Wins() const { return gm->log.Count("OnWin"); }
};

}  // namespace game::basemodetest
