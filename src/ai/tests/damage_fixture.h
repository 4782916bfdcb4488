#pragma once
// A small fight for the damage model's tests: a World with the scene's AI controller, a recording
// mission manager, the player (a recording controller with its real perception record: team 0,
// allied with team 2, enemy of team 1) and agents built as a scene would hold them: a recording
// brain, the real perception record and health on the agent's object, and a model with an animator
// whose body and head carry colliders and hit boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/damage/ControllerScript.h"
#include "ai/damage/HealthScript.h"
#include "ai/damage/HitBox.h"
#include "ai/damage/TargetScript.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game::testing {

struct AgentParts {
    engine::GameObject* go = nullptr;
    FakeBaseScript* brain = nullptr;
    TargetScript* record = nullptr;
    HealthScript* health = nullptr;
    engine::GameObject* model = nullptr;  // carries the animator
    HitBox* body = nullptr;
    HitBox* head = nullptr;
};

class DamageFixture : public ::testing::Test {
protected:
    static constexpr int kPlayerAlly = 2;

    engine::World world;
    ControllerScript* controller = nullptr;
    FakeGameManager* gm = nullptr;
    FakeTavikFPSController* player = nullptr;
    TargetScript* playerRecord = nullptr;

    DamageFixture() {
        auto* ai = engine::GameObject::Create("AIController");
        controller = ai->AddComponent<ControllerScript>();
        controller->layerMask = LevelMask();
        gm = FakeGameManager::Create();
        player = FakeTavikFPSController::Create();
        auto* capsule = player->gameObject()->AddComponent<engine::CapsuleCollider>();
        capsule->height = 1.8f;
        capsule->radius = 0.4f;
        capsule->center = {0, 0.9f, 0};
        playerRecord = player->gameObject()->AddComponent<TargetScript>();
        playerRecord->alliedTeamsIDs_ = {kPlayerAlly};
        playerRecord->enemyTeamsIDs = {names::kEnemyTeam};
        playerRecord->MakeSoundDistance = 0;  // no footsteps unless a test asks
        player->targetScript = playerRecord;
    }

    static uint32_t LevelMask() { return engine::LayerMask::GetMask({names::kLayerLevelParts}); }
    static uint32_t ShotMask() {
        return engine::LayerMask::GetMask({names::kLayerDefault, names::kLayerLevelParts});
    }

    void Frames(int n, double seconds = 1.0 / 30.0) { world.StepFrames(n, seconds); }
    void Seconds(double s) { world.RunFor(s); }

    // An agent at `pos` facing +z. `setup` runs before the agent wakes (its designer settings).
    AgentParts MakeAgent(const std::string& name, engine::Vector3 pos, int team, std::vector<int> enemies,
                         const std::function<void(AgentParts&)>& setup = {}) {
        AgentParts a;
        a.go = engine::GameObject::Create(name);
        a.go->SetActive(false);
        a.go->SetTag(names::kTagEnemy);
        a.go->transform()->SetPosition(pos);
        a.brain = a.go->AddComponent<FakeBaseScript>();
        a.brain->idleBehaviour = IdleBehaviour::Wander;
        a.record = a.go->AddComponent<TargetScript>();
        a.record->myTeamID_ = team;
        a.record->enemyTeamsIDs = std::move(enemies);
        a.record->myAIBaseScript_ = a.brain;
        a.record->MakeSoundDistance = 0;
        a.model = engine::GameObject::Create("Model");
        a.model->transform()->SetParent(a.go->transform(), false);
        a.model->AddComponent<engine::Animator>();
        a.health = a.go->AddComponent<HealthScript>();
        a.health->myAIBaseScript_ = a.brain;
        a.health->myTargetScript_ = a.record;
        a.health->animator_ = a.model->GetComponent<engine::Animator>();
        a.health->shields_ = 0;
        a.body = AddBox(a, "Body", {0, 0, 0}, 0.5f, false);
        a.head = AddBox(a, "Head", {0, 0.9f, 0}, 0.2f, true);
        if (setup) setup(a);
        a.go->SetActive(true);
        return a;
    }

    static HitBox* AddBox(AgentParts& a, const char* name, engine::Vector3 local, float radius, bool head) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(a.model->transform(), false);
        go->transform()->SetLocalPosition(local);
        go->SetTag(names::kTagHitBox);
        go->AddComponent<engine::SphereCollider>()->radius = radius;
        auto* box = go->AddComponent<HitBox>();
        box->myScript_ = a.health;
        box->HeadShot_ = head;
        box->ParentHixBoxGroup = a.model->transform();
        return box;
    }

    // A wall of level geometry.
    static engine::GameObject* MakeWall(engine::Vector3 pos, engine::Vector3 size) {
        auto* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer(names::kLayerLevelParts));
        wall->transform()->SetPosition(pos);
        wall->AddComponent<engine::BoxCollider>()->size = size;
        return wall;
    }

    // The "Other" table with the values of these tests.
    static void ReadOther(const std::string& json) {
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(json)) << json;
    }
};

}  // namespace game::testing
