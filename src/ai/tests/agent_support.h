#pragma once
// The agents' test arena and test agents.
//
// The arena: a 30 m x 30 m floor with a low wall (x -3..3, 1.2 m high, at z = -6) and two cover
// nodes behind it (A at x = -2, B at x = 2, z = -7.2), the player standing north of the wall at
// (0, 0, 4) with its aim point 1.2 m up. (Everything stays clear of the world origin, which the
// cover search treats as the last cover taken until it has taken one.) The scene's services are the
// missionapi doubles (mission manager, HUD, agent registry); the agent's perception record and gun are small
// doubles below that behave as the real ones do where the brain depends on it: the record notices
// the player by a sight line on the registry's layers and engages the brain, forwards sounds and
// grenade warnings; the gun fires in game time while aware of a visible target and allowed to.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "ai/agent/CoverFinderScript.h"
#include "ai/agent/CoverNodeScript.h"
#include "ai/agent/DogZombieAnimation.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "missionapi/Directory.h"
#include "missionapi/testing/MissionFakes.h"

namespace game::agenttest {

using namespace engine;
using game::testing::FakeControllerScript;
using game::testing::FakeGameManager;
using game::testing::FakeGUIManager;
using game::testing::FakeGunScript;
using game::testing::FakeHealthScript;
using game::testing::FakeTargetScript;
using game::testing::FakeTavikFPSController;

// A perception record that sees: every `interval` seconds of game time it tests a sight line from
// its eye to the enemy on the registry's layers and, when clear and in range, picks the enemy and
// starts the brain's engagement once. Sounds and grenade warnings reach the brain as the real record
// passes them.
class SightRecord : public FakeTargetScript {
public:
    Ref<Transform> eye;
    Ref<Transform> enemy;
    ITargetScript* enemyRecord = nullptr;
    float range = 100;
    float interval = 0.5f;
    uint32_t mask = 1;
    bool sees = true;  // false: the record never looks
    bool engagedBrain = false;
    int notices = 0;
    Target enemyTarget;

    void Start() override {
        if (sees) StartCoroutine(Loop());
    }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds{interval};
            Look();
        }
    }
    void Look() {
        auto* b = static_cast<BaseScript*>(brain);
        if (!b || b->IsStunning() || !enemy || !eye) return;
        const Vector3 from = eye->position();
        const Vector3 to = enemy->position();
        if ((to - from).magnitude() > range || Physics::Linecast(from, to, mask)) return;
        Notice();
    }
    void Notice() {
        ++notices;
        enemyTarget = Target(1, 0, enemy.get(), enemyRecord);
        currentTarget = &enemyTarget;
        brain->SetMyTarget(enemy.get(), enemy.get());
        if (!engagedBrain) {
            engagedBrain = true;
            brain->StartEngage();
        }
    }
    void HearSound(Vector3 soundPos) override {
        FakeTargetScript::HearSound(soundPos);
        if (!brain || brain->IsEnaging()) return;
        StartCoroutine(brain->HearSound(soundPos));
        brain->SetAlertSpeed();
    }
    void WarnOfGrenade(Transform* grenade, float distance) override {
        FakeTargetScript::WarnOfGrenade(grenade, distance);
        if (brain && brain->inCover()) brain->WarnOfGrenade(grenade, distance);
    }
};

// A gun that fires `rate` shots per second of game time while aware of a target it can see from its
// muzzle, allowed to fire by the brain and by the scene object in use; IsFiring stays on for
// `hold` seconds after each shot.
class TestGun : public FakeGunScript {
public:
    Ref<Transform> muzzle;
    Ref<Transform> target;
    BaseScript* brain = nullptr;
    uint32_t mask = 1;
    float rate = 2;
    float hold = 0.6f;
    bool aware = false;
    bool canCurrentlyFire = true;
    int shots = 0;

    void AssignTarget(Transform* t, Transform* los) override {
        FakeGunScript::AssignTarget(t, los);
        target = t;
        aware = true;
    }
    void SetAware() override {
        FakeGunScript::SetAware();
        aware = true;
    }
    void SetUnaware() override {
        FakeGunScript::SetUnaware();
        aware = false;
    }
    void SetCanCurrentlyFire(bool value) override {
        FakeGunScript::SetCanCurrentlyFire(value);
        canCurrentlyFire = value;
    }
    void Update() override {
        const float dt = Time::deltaTime();
        if (firing && (holdLeft_ -= dt) <= 0) firing = false;
        cooldown_ -= dt;
        if (!aware || !target || !canCurrentlyFire || !brain || !brain->CanFire() || brain->IsStunning())
            return;
        const Vector3 from = muzzle ? muzzle->position() : transform()->position() + Vector3::up * 1.4f;
        if (cooldown_ > 0 || Physics::Linecast(from, target->position(), mask)) return;
        ++shots;
        firing = true;
        holdLeft_ = hold;
        cooldown_ = 1 / rate;
        fired();
    }

private:
    float holdLeft_ = 0;
    float cooldown_ = 0;
};

// What a test agent is made of.
struct Agent {
    GameObject* go = nullptr;
    BaseScript* brain = nullptr;
    SightRecord* record = nullptr;
    TestGun* gun = nullptr;
    FakeHealthScript* health = nullptr;
    AnimationScript* driver = nullptr;
    DogZombieAnimation* dog = nullptr;
    RotateToAimGunScript* aim = nullptr;
    CoverFinderScript* finder = nullptr;
    Animator* animator = nullptr;
    NavMeshAgent* nav = nullptr;
    Transform* body = nullptr;
    Transform* spine = nullptr;
    Transform* muzzle = nullptr;
    Transform* head = nullptr;

    Vector3 position() const { return go->transform()->position(); }
};

enum class Kind { Soldier, Zombie, Dog, Boss };

struct AgentOptions {
    Kind kind = Kind::Soldier;
    Vector3 position{5, 0, -2};
    float yaw = 0;
    bool withGun = true;
    bool withDriver = true;
    bool sees = true;
    // Applied to the brain before it wakes (designer settings).
    std::function<void(BaseScript&)> configure = nullptr;
};

class AgentArena : public ::testing::Test {
protected:
    std::unique_ptr<World> world;
    FakeGameManager* gm = nullptr;
    FakeGUIManager* gui = nullptr;
    FakeControllerScript* controller = nullptr;
    FakeTavikFPSController* player = nullptr;
    FakeTargetScript* playerRecord = nullptr;
    Transform* playerAim = nullptr;
    CoverNodeScript* coverA = nullptr;
    CoverNodeScript* coverB = nullptr;
    GameObject* wall = nullptr;

    static constexpr float kFrame = 1.0f / 30;

    void SetUp() override {
        WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        world = std::make_unique<World>(o);
        gm = FakeGameManager::Create();
        gui = FakeGUIManager::Create();
        controller = GameObject::Create("AIController")->AddComponent<FakeControllerScript>();
        controller->layerMask = 1;  // "Default": the floor and the wall
        SetSceneSingleton<IControllerScript>(controller);

        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.1f, 0});
        floor->AddComponent<BoxCollider>()->size = {30, 0.2f, 30};
        floor->AddComponent<NavMeshSource>();
        wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0.6f, -6});
        wall->AddComponent<BoxCollider>()->size = {6, 1.2f, 0.5f};
        wall->AddComponent<NavMeshSource>()->walkable = false;

        coverA = MakeCover("CoverA", {-2, 0.5f, -7.2f});
        coverB = MakeCover("CoverB", {2, 0.5f, -7.2f});
        controller->covers = {coverA, coverB};

        player = FakeTavikFPSController::Create("Player");
        player->transform()->SetPosition({0, 0, 4});
        GameObject* aim = GameObject::Create("AimPoint");
        aim->transform()->SetParent(player->transform(), false);
        aim->transform()->SetLocalPosition({0, 1.2f, 0});
        playerAim = aim->transform();
        playerRecord = player->gameObject()->AddComponent<FakeTargetScript>();
        playerRecord->teamID = 0;
        playerRecord->aimPoint = playerAim;
        player->targetScript = playerRecord;
        ASSERT_TRUE(NavMesh::BuildForScene());
    }

    void TearDown() override { world.reset(); }

    CoverNodeScript* MakeCover(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("Cover");
        go->transform()->SetPosition(at);
        auto* node = go->AddComponent<CoverNodeScript>();
        node->SightNodeOffSet = {0, 1.5f, 0};
        node->layerMask = 1;
        node->SetPositions();
        return node;
    }

    // Steps `seconds` of real time in frames of 1/30 s.
    void Run(float seconds) { world->RunFor(seconds, kFrame); }
    void Frames(int n) { world->StepFrames(n, kFrame); }

    static const char* ControllerOf(Kind k) {
        switch (k) {
            case Kind::Zombie:
                return "AIAnimController/Zombie_Controller";
            case Kind::Dog:
                return "AIAnimController/Dog_Controller";
            case Kind::Boss:
                return "AIAnimController/ZombieBoss_Controller";
            default:
                return "AIAnimController/Soldier_Controller";
        }
    }

    static Transform* Child(Transform* parent, const char* name, Vector3 local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(local);
        return go->transform();
    }

    Agent MakeAgent(AgentOptions opt = {}) {
        Agent a;
        a.go = GameObject::Create(opt.kind == Kind::Dog ? "Dog" : "Soldier");
        a.go->SetActive(false);
        a.go->SetTag("Enemy");
        a.go->transform()->SetPosition(opt.position);
        a.go->transform()->SetRotation(Quaternion::Euler(0, opt.yaw, 0));
        a.nav = a.go->AddComponent<NavMeshAgent>();
        a.nav->radius = 0.4f;
        a.nav->angularSpeed = 720;
        a.go->AddComponent<AudioSource>();
        a.record = a.go->AddComponent<SightRecord>();
        a.record->teamID = 1;
        a.record->enemyTeams = {0};
        a.record->alliedTeams = {1};
        a.record->eye = Child(a.go->transform(), "Eye", {0, 1.6f, 0});
        a.record->enemy = playerAim;
        a.record->enemyRecord = playerRecord;
        a.record->aimPoint = Child(a.go->transform(), "AimPoint", {0, 1.0f, 0});
        a.record->sees = opt.sees;
        a.health = a.go->AddComponent<FakeHealthScript>();

        a.body = Child(a.go->transform(), "Body", {0, 0, 0});
        a.spine = Child(a.body, "Spine", {0, 1.2f, 0});
        a.muzzle = Child(a.spine, "Muzzle", {0.2f, 0.2f, 0.5f});
        a.head = Child(a.body, "Head", {0, 0.6f, 0.6f});
        Child(a.body, "Legs", {0, 0.2f, 0});
        a.animator = a.body->gameObject()->AddComponent<Animator>();
        a.animator->controller = ControllerOf(opt.kind);

        if (opt.withGun && opt.kind == Kind::Soldier) {
            a.gun = a.go->AddComponent<TestGun>();
            a.gun->muzzle = a.muzzle;
        }
        if (opt.kind != Kind::Dog) {
            a.aim = a.go->AddComponent<RotateToAimGunScript>();
            a.aim->spineBone = a.spine;
            a.aim->bulletSpawnTransform_ = a.muzzle;
        }
        if (opt.withDriver && opt.kind != Kind::Dog) {
            a.driver = a.go->AddComponent<AnimationScript>();
            a.driver->myAIBodyTransform = a.body;
            a.driver->animator_ = a.animator;
            a.driver->rotateGunScript_ = a.aim;
            a.driver->gunScript = a.gun;
        }
        if (opt.withDriver && opt.kind == Kind::Dog) {
            a.dog = a.go->AddComponent<DogZombieAnimation>();
            a.dog->myAIBodyTransform = a.body;
            a.dog->animator = a.animator;
            a.dog->HeadTranform = a.head;
            a.dog->LegTranform = a.body->Find("Legs");
        }
        if (opt.kind == Kind::Soldier) a.finder = a.go->AddComponent<CoverFinderScript>();

        a.brain = a.go->AddComponent<BaseScript>();
        BaseScript& b = *a.brain;
        b.gunScript_ = a.gun;
        b.headLookScript = a.aim;
        b.animationScript_ = a.driver;
        b.dogAnimationScript = a.dog;
        b.coverFinderScript = a.finder;
        b.SetTargetObj(a.record);
        b.AgentName_ = "Test Agent";
        switch (opt.kind) {
            case Kind::Soldier:
                b.MyAgentType_ = AgentType::SOLIDER;
                break;
            case Kind::Zombie:
                b.MyAgentType_ = AgentType::ZOMBIE;
                b.myAIType = AIType::Berserker;
                b.canMelee = true;
                break;
            case Kind::Dog:
                b.MyAgentType_ = AgentType::DOG;
                b.myAIType = AIType::Berserker;
                b.canMelee = true;
                break;
            case Kind::Boss:
                b.MyAgentType_ = AgentType::SOLIDER;
                b.myAIType = AIType::Berserker;
                b.isEnableSkills_ = true;
                b.canMelee = true;
                b.AgentName_ = "BossC3L7Name";
                break;
        }
        if (a.driver) a.driver->myBaseScript = a.brain;
        if (a.dog) a.dog->myBaseScript = a.brain;
        a.record->brain = a.brain;
        a.health->brain = a.brain;
        a.health->record = a.record;
        if (a.gun) a.gun->brain = a.brain;
        if (opt.configure) opt.configure(b);
        a.go->SetActive(true);
        return a;
    }
};

}  // namespace game::agenttest
