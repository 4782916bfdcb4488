// The enemies of the shipped scenes and templates with the real parts of every mission library
// (linked, never included): the scenes' cover nodes reach the registry and the soldiers, farm
// enemies grow with the player's farm cycles, and the scenes' body variants dress the enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/agent/BaseScript.h"
#include "ai/agent/CoverNodeScript.h"
#include "ai/damage/AIDrop.h"
#include "ai/damage/GunScript.h"
#include "ai/damage/HealthScript.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/GamerInfo.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"
#include "net/HTTP.h"

namespace game {
namespace {

using engine::GameObject;
using testing::ShippedScene;

constexpr int kFrames = 30 * 120;  // two minutes of frames at most for a wait

// The first enemy whose object's name starts with `prefix`, once it started, or null.
BaseScript* Enemy(ShippedScene& scene, const std::string& prefix) {
    for (BaseScript* b : scene.All<BaseScript>())
        if (b->started() && b->gameObject()->name().rfind(prefix, 0) == 0) return b;
    return nullptr;
}

// The enemy's body (it leaves the agent's object when the agent starts, and follows it).
engine::Transform* Body(BaseScript* enemy) {
    IHealthScript* health = enemy->GetComponent<IHealthScript>();
    return health && health->animator() ? health->animator()->transform() : nullptr;
}

// A killing hit of the player's on the enemy's chest.
void Kill(BaseScript* enemy) {
    engine::Transform* body = Body(enemy);
    engine::Transform* chest = body ? body->Find("Spine/Chest") : nullptr;
    IHitBox* box = chest ? chest->gameObject()->GetComponent<IHitBox>() : nullptr;
    ASSERT_NE(box, nullptr);
    box->Damage(DamageInfo(100000, names::kPlayerTeam, DamageType::GUN, nullptr, false));
}

void Protect() {
    if (ITavikFPSController* player = FindMainPlayer()) player->SetGodTimerWithoutVisualEffect(1e9f);
}

// ---- cover nodes

TEST(ShippedScenes, TheRegistryListsEveryCoverNodeOfTheShippedScenes) {
    // The registry comes before the level in every scene file.
    for (const char* name : {"C1L3", "C3L5", "Farm1", "Boss1", "Weekly_PlasticArmy1", "Endless1"}) {
        SCOPED_TRACE(name);
        ShippedScene one{TAVIK_TEST_ASSETS};
        ASSERT_TRUE(one.Load(name));
        IControllerScript* controller = IControllerScript::currentController();
        ASSERT_NE(controller, nullptr);
        const size_t nodes = GameObject::FindGameObjectsWithTag("Cover").size();
        EXPECT_GT(nodes, 0u);
        EXPECT_EQ(controller->GetCovers().size(), nodes);
    }
}

TEST(ShippedScenes, AnAlertedSoldierOfAStorySceneTakesADesignerNode) {
    ShippedScene scene{TAVIK_TEST_ASSETS};
    ASSERT_TRUE(scene.Load("C1L3"));
    Protect();
    BaseScript* soldier = nullptr;
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            for (BaseScript* b : scene.All<BaseScript>())
                if (b->currentCoverNodeScript || b->inCover()) soldier = b;
            return soldier != nullptr;
        },
        kFrames))
        << "no soldier took cover";
    ASSERT_TRUE(soldier->currentCoverNodeScript) << "the soldier took a dynamic spot, not a node";
    GameObject* node = soldier->currentCoverNodeScript->gameObject();
    EXPECT_EQ(node->transform()->parent()->name(), "CoverNodes") << "one of the level's own nodes";
    EXPECT_TRUE(soldier->currentCoverNodeScript->isOccupied());
}

// ---- farm scaling

TEST(ShippedScenes, AFarmCyclesLaterLevelMakesTheFarmEnemiesTougherAndPaysTheKillBonus) {
    struct Case {
        int farmIndex;
        float soldierSpeed, soldierRate, soldierHalfCone, multiply;
        int dropAmmo;
        float zombieHealth;
    } cases[] = {
        // The first cycle: the templates' own values (soldier level 1, zombie level 0).
        {0, 5, 2, 10, 1, 30, 10},
        // The fifth (soldier level 5, zombie level 4): the last bundles.
        {4, 6.5f, 3.2f, 15, 2, 45, 45},
    };
    int killPoints[2] = {0, 0};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.farmIndex);
        ShippedScene farm{TAVIK_TEST_ASSETS};
        auto& user = HTTP::Instance()->UserInfo();
        user.Gamer = GamerInfo{};
        user.Gamer->FarmIndex = c.farmIndex;
        ASSERT_TRUE(farm.Load("Farm1"));  // soldiers and zombies of the farm templates
        Protect();
        BaseScript* soldier = nullptr;
        BaseScript* zombie = nullptr;
        ASSERT_TRUE(farm.StepUntil(
            [&] {
                soldier = Enemy(farm, "FarmSoldier");
                zombie = Enemy(farm, "FarmZombie");
                return soldier && zombie;
            },
            kFrames));
        auto* gun = soldier->GetComponent<GunScript>();
        ASSERT_NE(gun, nullptr);
        EXPECT_FLOAT_EQ(soldier->maxSpeed(), c.soldierSpeed);
        EXPECT_FLOAT_EQ(gun->TimeBetweenBursts(), 1 / c.soldierRate)
            << "the bursts come from the bundle's rate";
        EXPECT_FLOAT_EQ(gun->maxFiringAngle, c.soldierHalfCone) << "the bundle's cone, halved once";
        EXPECT_FLOAT_EQ(soldier->BPMultiply(), c.multiply);
        EXPECT_EQ(soldier->GetComponent<IAIDrop>()->DropAmmo(), c.dropAmmo);
        auto* health = zombie->GetComponent<HealthScript>();
        EXPECT_FLOAT_EQ(health->health(), c.zombieHealth);
        EXPECT_FLOAT_EQ(health->baseHealth(), c.zombieHealth) << "the fraction's base is the scaled health";
        // A kill pays the bundle's bonus on the soldier's battle points.
        IGameManager* gm = IGameManager::Instance();
        const int before = gm->BattlePoint();
        Kill(soldier);
        killPoints[i] = gm->BattlePoint() - before;
        EXPECT_GT(killPoints[i], 0);
    }
    EXPECT_EQ(killPoints[1], 2 * killPoints[0]) << "a bonus of 100 %";
}

// ---- looks

TEST(ShippedScenes, TheScenesBodyVariantsDressTheEnemiesAndWomenZombiesTakeWomensVoices) {
    ShippedScene scene{TAVIK_TEST_ASSETS};
    ASSERT_TRUE(scene.Load("C3L2"));
    auto* visuals = AIVisualManager::Instance();
    ASSERT_NE(visuals, nullptr);
    std::set<std::string> zombieBodies;
    for (auto& r : visuals->ModelList2) zombieBodies.insert(r->sharedMesh()->name());
    ASSERT_EQ(zombieBodies.size(), 5u);
    // Zombies of the shipped template made in the shipped scene: each wears one of the zombie
    // bodies, and those in a woman's body speak and die with the women's clips.
    GameObject* templ = engine::Resources::Load<GameObject>("Prefabs/AI/Zombie");
    ASSERT_NE(templ, nullptr);
    int women = 0;
    for (int i = 0; i < 12; ++i) {
        GameObject* z =
            engine::Instantiate(templ, engine::Vector3(-4.0f + i, 0, 20), engine::Quaternion::identity);
        scene.Step();
        auto* body = Body(z->GetComponent<BaseScript>())->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(body && body->sharedMesh());
        const std::string mesh = body->sharedMesh()->name();
        EXPECT_TRUE(zombieBodies.count(mesh)) << mesh;
        auto* brain = z->GetComponent<BaseScript>();
        const bool woman = mesh == "CHAR_Zombie_Civillians_02_mesh" ||
                           mesh == "CHAR_Zombie_Civillians_03_mesh" ||
                           mesh == "CHAR_Zombie_Civillians_04_mesh";
        EXPECT_EQ(brain->IsFemale(), woman) << mesh;
        if (!woman || women++) continue;
        // The death's voice on the body's source.
        engine::AudioSource* voice = z->GetComponent<HealthScript>()->dieSoundSource();
        ASSERT_NE(voice, nullptr);
        Kill(brain);
        const auto clips = voice->oneShotClips();
        ASSERT_FALSE(clips.empty());
        EXPECT_EQ(clips.back()->name(), "ZOMBIE_FEMALE_DIE");
    }
    EXPECT_GT(women, 0) << "three bodies of five are women's";
}

TEST(ShippedScenes, ThePlasticArmyWeekDressesItsSoldiersAsPlasticSoldiers) {
    struct Case {
        const char* scene;
        std::vector<std::string> bodies;
    } cases[] = {
        {"Weekly_PlasticArmy1", {"CHAR_PlasticArmy_mesh"}},
        {"C1L3", {"CHAR_Soldier_01_mesh", "CHAR_Soldier_02_mesh", "CHAR_Soldier_03_mesh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ShippedScene one{TAVIK_TEST_ASSETS};
        ASSERT_TRUE(one.Load(c.scene));
        BaseScript* soldier = nullptr;
        ASSERT_TRUE(one.StepUntil([&] { return (soldier = Enemy(one, "Soldier")) != nullptr; }, kFrames));
        auto* body = Body(soldier)->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(body && body->sharedMesh());
        EXPECT_NE(std::find(c.bodies.begin(), c.bodies.end(), body->sharedMesh()->name()), c.bodies.end())
            << body->sharedMesh()->name();
        ASSERT_FALSE(body->sharedMaterials().empty());
        EXPECT_NE(body->sharedMaterials().front(), nullptr);
    }
}

}  // namespace
}  // namespace game
