// The cost of 30 enemy agents per frame on the agents' test arena (a 30 m x 30 m floor, a low wall,
// two cover nodes, the player north of the wall): their brains and AI cycles, behaviours and cover
// search, animation drivers and aim rotation, perception (a sight line test every half second of
// game time, as the real perception record makes), and their steering on the navigation mesh.
//
//   BM_AgentsFrame   one whole frame (World::Step at 30 frames per second), all systems
//   BM_AgentsIdle    the same 30 agents with the player out of sight (idle behaviours only)
//
// The counter ns_per_agent_frame is the frame's time divided by the 30 agents.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "ai/agent/CoverFinderScript.h"
#include "ai/agent/CoverNodeScript.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "missionapi/Directory.h"
#include "missionapi/testing/MissionFakes.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kAgents = 30;

// The asset root: $TAVIK_ASSETS, else the source tree's assets/.
std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}
constexpr double kFrame = 1.0 / 30;

// Perception: a sight line from the eye to the player every half second of game time; the first
// clear one engages the brain.
class BenchSight : public testing::FakeTargetScript {
public:
    Ref<Transform> eye;
    Ref<Transform> enemy;
    Target enemyTarget;
    bool engaged = false;
    void Start() override { StartCoroutine(Loop()); }
    Routine Loop() {
        co_await WaitForSeconds{Random::value() * 0.5f};
        for (;;) {
            if (brain && !brain->IsStunning() && eye && enemy &&
                Vector3::Distance(eye->position(), enemy->position()) < 100 &&
                !Physics::Linecast(eye->position(), enemy->position(), 1)) {
                enemyTarget = Target(1, 0, enemy.get(), nullptr);
                currentTarget = &enemyTarget;
                brain->SetMyTarget(enemy.get(), enemy.get());
                if (!engaged) {
                    engaged = true;
                    brain->StartEngage();
                }
            }
            co_await WaitForSeconds{0.5f};
        }
    }
};

struct Arena {
    std::unique_ptr<World> world;
    std::vector<BaseScript*> brains;

    Arena(bool playerVisible) {
        Log::SetLevel(LogLevel::Error);
        WorldOptions o;
        o.assetRoot = AssetRoot();
        world = std::make_unique<World>(o);
        testing::FakeGameManager::Create();
        auto* controller = GameObject::Create("AIController")->AddComponent<testing::FakeControllerScript>();
        controller->layerMask = 1;
        SetSceneSingleton<IControllerScript>(controller);
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.1f, 0});
        floor->AddComponent<BoxCollider>()->size = {30, 0.2f, 30};
        floor->AddComponent<NavMeshSource>();
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0.6f, -6});
        wall->AddComponent<BoxCollider>()->size = {6, 1.2f, 0.5f};
        wall->AddComponent<NavMeshSource>()->walkable = false;
        for (float x : {-2.f, 2.f}) {
            GameObject* c = GameObject::Create("Cover");
            c->SetTag("Cover");
            c->transform()->SetPosition({x, 0.5f, -7.2f});
            auto* node = c->AddComponent<CoverNodeScript>();
            node->SightNodeOffSet = {0, 1.5f, 0};
            node->layerMask = 1;
            controller->covers.push_back(node);
        }
        auto* player = testing::FakeTavikFPSController::Create("Player");
        player->transform()->SetPosition(playerVisible ? Vector3(0, 0, 4) : Vector3(0, -40, 4));
        GameObject* aim = GameObject::Create("AimPoint");
        aim->transform()->SetParent(player->transform(), false);
        aim->transform()->SetLocalPosition({0, 1.2f, 0});
        NavMesh::BuildForScene();

        for (int i = 0; i < kAgents; ++i) {
            const float x = -12 + static_cast<float>(i % 6) * 4.5f;
            const float z = -12 + static_cast<float>(i / 6) * 5.5f;
            brains.push_back(MakeAgent({x, 0, z}, aim->transform()));
        }
        world->RunFor(3, kFrame);  // awake, engaged, in motion
    }

    static Transform* Child(Transform* parent, const char* name, Vector3 local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(local);
        return go->transform();
    }

    static BaseScript* MakeAgent(Vector3 at, Transform* enemy) {
        GameObject* go = GameObject::Create("Soldier");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* nav = go->AddComponent<NavMeshAgent>();
        nav->radius = 0.4f;
        go->AddComponent<AudioSource>();
        auto* record = go->AddComponent<BenchSight>();
        record->eye = Child(go->transform(), "Eye", {0, 1.6f, 0});
        record->enemy = enemy;
        record->enemyTeams = {0};
        Transform* body = Child(go->transform(), "Body", {0, 0, 0});
        Transform* spine = Child(body, "Spine", {0, 1.2f, 0});
        Transform* muzzle = Child(spine, "Muzzle", {0.2f, 0.2f, 0.5f});
        auto* animator = body->gameObject()->AddComponent<Animator>();
        animator->controller = "AIAnimController/Soldier_Controller";
        auto* gun = go->AddComponent<testing::FakeGunScript>();
        auto* aimRotation = go->AddComponent<RotateToAimGunScript>();
        aimRotation->spineBone = spine;
        aimRotation->bulletSpawnTransform_ = muzzle;
        auto* driver = go->AddComponent<AnimationScript>();
        driver->myAIBodyTransform = body;
        driver->animator_ = animator;
        driver->rotateGunScript_ = aimRotation;
        driver->gunScript = gun;
        auto* finder = go->AddComponent<CoverFinderScript>();
        auto* brain = go->AddComponent<BaseScript>();
        brain->gunScript_ = gun;
        brain->headLookScript = aimRotation;
        brain->animationScript_ = driver;
        brain->coverFinderScript = finder;
        brain->AgentName_ = "Soldier";
        brain->wanderDiameter = 8;
        brain->SetTargetObj(record);
        driver->myBaseScript = brain;
        record->brain = brain;
        go->SetActive(true);
        return brain;
    }
};

void Measure(benchmark::State& state, bool playerVisible) {
    Arena arena(playerVisible);
    int engaged = 0;
    for (BaseScript* b : arena.brains) engaged += b->engaging;
    for (auto _ : state) arena.world->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kAgents);
    state.counters["agents"] = kAgents;
    state.counters["engaged"] = engaged;
    state.counters["ns_per_agent_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kAgents),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AgentsFrame(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_AgentsFrame)->Unit(benchmark::kMicrosecond);

void BM_AgentsIdle(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_AgentsIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
