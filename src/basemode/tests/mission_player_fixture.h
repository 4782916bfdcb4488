#pragma once
// A mission scene with the real player from its template, the real pickups and weapons, and the
// recording doubles of the mission manager, the HUD, the popups and the bullet pools. The scene's
// name decides whether the mission keeps its designed weapon (the built-in tables protect C1L2,
// not C1L3).
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::basemodetest {

using namespace game::testing;

// A mission manager whose clocks follow the World's (it is created before the player, so the
// player reads this frame's values).
class ClockedGameManager : public FakeGameManager {
public:
    void Update() override {
        realDeltaTime = engine::Time::unscaledDeltaTime();
        realTimeSinceLevelLoad += realDeltaTime;
        scaledDeltaTime = engine::Time::deltaTime();
        scaledTimeSinceLevelLoad += scaledDeltaTime;
    }
};

class MissionPlayerTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    FakeGameManager* gm = nullptr;
    FakeGUIManager* gui = nullptr;
    ITavikFPSController* player = nullptr;

    MissionPlayerTest() { ConfigManager::ReadBuiltInConfigs(); }

    // Builds the scene and runs two frames (the player's start and the laying of the gun).
    void BuildScene(const std::string& sceneName) {
        using namespace engine;
        world.SetActiveScene(world.CreateScene(sceneName, 2));
        gm = GameObject::Create(names::kGameManager)->AddComponent<ClockedGameManager>();
        gui = FakeGUIManager::Create();
        gui->gunCrossHair = gui->gameObject()->AddComponent<FakeTavikGunCrossHair>();
        FakeMissionPopups::Install();
        FakeBulletManager::Create();

        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(LayerMask::NameToLayer(names::kLayerLevelParts));
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);

        GameObject* uiRoot = GameObject::Create("UI Root");
        uiRoot->AddComponent<ui::UIRoot>()->manualHeight = 720;
        uiRoot->AddComponent<ui::UICamera>();
        Instantiate(Resources::Load<GameObject>("GUI/TouchControls/TouchControls"), uiRoot->transform());

        GameObject* tmpl = Resources::Load<GameObject>("Prefabs/Player/MainPlayer");
        ASSERT_NE(tmpl, nullptr);
        GameObject* go = Instantiate(tmpl, Vector3(0, 0.96f, 0), Quaternion::identity);
        player = go->GetComponent<ITavikFPSController>();
        ASSERT_NE(player, nullptr);
        Frames(2);
    }

    void Frames(int n) { world.StepFrames(n, 1.0 / 30.0); }
    engine::GameObject* PlayerObject() const { return GameObjectOf(player); }
};

}  // namespace game::basemodetest
