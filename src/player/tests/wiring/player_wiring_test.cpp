// The player with the shipped weapon and pickup templates and the real weapons, pickups and damage
// model behind them (linked, never included): melee strikes that cool down as the swing does, the
// shield's look on the hand of a real weapon, and the boomerang picked, thrown, come back and
// picked again.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"
#include "player/MainPlayerShieldEffect.h"
#include "player/TavikFPSController.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::playerwiring {
namespace {

using namespace engine;
using namespace game::testing;

// A mission manager whose clocks follow the World's (made before the player, so the player reads
// this frame's values).
class ClockedGameManager : public FakeGameManager {
public:
    void Update() override {
        realDeltaTime = Time::unscaledDeltaTime();
        realTimeSinceLevelLoad += realDeltaTime;
        scaledDeltaTime = Time::deltaTime();
        scaledTimeSinceLevelLoad += scaledDeltaTime;
    }
};

class PlayerWiring : public ::testing::Test {
protected:
    World world{WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    TavikFPSController* player = nullptr;
    GameObject* controls = nullptr;

    PlayerWiring() {
        ConfigManager::ReadBuiltInConfigs();
        world.SetActiveScene(world.CreateScene("C1L3", 3));
        GameObject::Create(names::kGameManager)->AddComponent<ClockedGameManager>();
        FakeGUIManager* gui = FakeGUIManager::Create();
        gui->gunCrossHair = gui->gameObject()->AddComponent<FakeTavikGunCrossHair>();
        FakeMissionPopups::Install();
        FakeBulletManager::Create();
        const int levelParts = LayerMask::NameToLayer(names::kLayerLevelParts);
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(levelParts);
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(levelParts);
        wall->transform()->SetPosition(Vector3(0, 2, 12));
        wall->AddComponent<BoxCollider>()->size = Vector3(8, 5, 0.5f);

        GameObject* uiRoot = GameObject::Create("UI Root");
        uiRoot->AddComponent<ui::UIRoot>()->manualHeight = 720;
        uiRoot->AddComponent<ui::UICamera>();
        controls =
            Instantiate(Resources::Load<GameObject>("GUI/TouchControls/TouchControls"), uiRoot->transform());
        GameObject* go = Instantiate(Resources::Load<GameObject>("Prefabs/Player/MainPlayer"),
                                     Vector3(0, 0.96f, 0), Quaternion::identity);
        player = go ? go->GetComponent<TavikFPSController>() : nullptr;
        Frames(2);
        // Normal time throughout: the cool-downs run in game time.
        if (player) player->SetForceStopSlowMotion(true);
    }

    void Frames(int n) { world.StepFrames(n, 1.0 / 30.0); }
    // Turns the player (yaw only) toward a point, as the look pad would.
    void FaceToward(Vector3 point) {
        Vector3 d = point - player->transform()->position();
        d.y = 0;
        player->transform()->SetRotation(Quaternion::LookRotation(d));
        player->m_MouseLook.Init(player->transform(), player->MainCamera()->transform(), false);
    }
    void TapLookPad() {
        ui::UICamera::Tap(controls->transform()->Find("LookPad")->gameObject(), 5);
        Frames(3);
    }
    // Something to strike straight ahead, tagged as an enemy.
    FakeHealthScript* Enemy(float distance) {
        GameObject* go = GameObject::Create("Enemy");
        go->SetTag(names::kTagEnemy);
        go->transform()->SetPosition(Vector3(0, 0, distance));
        go->AddComponent<BoxCollider>()->size = Vector3(0.6f, 1.8f, 0.6f);
        auto* brain = go->AddComponent<FakeBaseScript>();
        auto* health = go->AddComponent<FakeHealthScript>();
        health->brain = brain;
        return health;
    }
};

TEST_F(PlayerWiring, AMeleeStrikeRefusedWhileItsSwingCoolsDownHitsNothing) {
    ASSERT_NE(player, nullptr);
    struct Case {
        WeaponMode mode;
        WeaponName name;
        float damage;
    };
    const Case cases[] = {{WeaponMode::LIGHTSABER, WeaponName::LIGHTSABER, 100},
                          {WeaponMode::JETPACK, WeaponName::JETPACK, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        FakeHealthScript* target = Enemy(1.5f);
        player->SetWeaponMode(c.mode, c.name, 1, nullptr);
        Frames(2);
        ASSERT_EQ(player->CurrentWeaponMode(), c.mode);
        ASSERT_EQ(player->MeleeTarget.get(), target->gameObject()) << "the enemy ahead is the melee target";
        // Two taps in one frame: one strike.
        player->Fire();
        player->Fire();
        ASSERT_EQ(target->hits.size(), 1u);
        EXPECT_FLOAT_EQ(target->hits[0].Damage, c.damage);
        Frames(4);
        player->Fire();
        EXPECT_EQ(target->hits.size(), 1u) << "still cooling down";
        Frames(14);  // past the swing's half a second
        player->Fire();
        EXPECT_EQ(target->hits.size(), 2u);
        Destroy(target->gameObject());
        Frames(1);
    }
}

TEST_F(PlayerWiring, TheShieldLooksOnTheRealWeaponsHandOnceAndGoesWithItsTime) {
    ASSERT_NE(player, nullptr);
    player->SetWeaponMode(WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17, 20, nullptr);
    Frames(2);
    GameObject* weapon = player->WeaponObj();
    ASSERT_NE(weapon, nullptr);
    Transform* arms = weapon->transform()->Find("Arms");
    ASSERT_NE(arms, nullptr) << "the weapon templates name the hand's mesh \"Arms\"";
    auto* hand = arms->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(hand, nullptr);
    Material* skin = hand->sharedMaterial();

    player->SetShields(2);
    player->ActiveShield();
    EXPECT_NE(hand->sharedMaterial(), skin) << "the shield's material on the hand";
    // The protection after a revive lays the same look: still one effect on the weapon.
    MainPlayerShieldEffect::StartOn(weapon, 3);
    Frames(1);
    EXPECT_EQ(weapon->GetComponents<MainPlayerShieldEffect>().size(), 1u);
    Frames(100);  // past the shield's 3 s
    EXPECT_EQ(hand->sharedMaterial(), skin);
    EXPECT_TRUE(weapon->GetComponents<MainPlayerShieldEffect>().empty());

    // A weapon without a hand keeps no effect.
    GameObject* bare = GameObject::Create("NoHands");
    MainPlayerShieldEffect::StartOn(bare, 3);
    Frames(1);
    EXPECT_TRUE(bare->GetComponents<MainPlayerShieldEffect>().empty());
}

TEST_F(PlayerWiring, TheBoomerangIsPickedThrownComesBackAndIsPickedAgain) {
    ASSERT_NE(player, nullptr);
    GameObject* boomerang = Instantiate(Resources::Load<GameObject>("Prefabs/Boomerang"),
                                        Vector3(0, 0.8f, 1.5f), Quaternion::identity);
    ASSERT_NE(boomerang, nullptr);
    ASSERT_NE(boomerang->GetComponent<IPickableItem>(), nullptr) << "the template carries its pickable part";
    Frames(2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FaceToward(boomerang->transform()->position());
        TapLookPad();
        Frames(40);  // the pick takes its second
        ASSERT_EQ(player->CurrentWeaponMode(), WeaponMode::BOOMERANG);
        ASSERT_EQ(player->WeaponObj(), boomerang);
        FaceToward(Vector3(0, 2, 12));
        player->Fire();  // at the wall ahead
        EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND) << "the hand lets it go";
        EXPECT_EQ(boomerang->transform()->parent(), nullptr);
        Frames(150);  // out to the wall and back, a second or more each way
        const float away =
            Vector3::Distance(boomerang->transform()->position(), player->transform()->position());
        EXPECT_LT(away, 3) << "it drops beside the player";
    }
}

}  // namespace
}  // namespace game::playerwiring
