// The damage model's templates under assets/Resources, and an enemy wired the way a scene writes
// it: components found by reference, a bullet through its hit box, its death and drop.
#include <gtest/gtest.h>

#include <string>

#include "ai/damage/BulletScript.h"
#include "ai/damage/ControllerScript.h"
#include "ai/damage/GrenadeScript.h"
#include "ai/damage/HealthScript.h"
#include "ai/damage/HitBox.h"
#include "ai/damage/TargetScript.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Loads the damage model's bullet, weapon and grenade templates and fires some of them in a bare
// world, with no agent brain involved. The fixture builds the world from these options first, then
// its game manager double, and the tests load templates only after both. The bullet and weapon
// tests just read their templates; the grenade and soldier tests instantiate them, run game time
// and then read the state of the objects and the manager's log.
engine::WorldOptions WithAssets() {
    engine::WorldOptions o;
    o.assetRoot = TAVIK_TEST_ASSETS;
    return o;
}

class DamageAssets : public ::testing::Test {
protected:
    engine::World world{WithAssets()};
    FakeGameManager* gm = FakeGameManager::Create();
};

TEST_F(DamageAssets, TheEnemyBulletHitsBodiesAndWalls) {
    auto* bullet = engine::Resources::Load<BulletScript>("Prefabs/AIBullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->gameObject()->CompareTag(names::kTagBullet));
    EXPECT_EQ(bullet->layerMask, engine::LayerMask::GetMask({names::kLayerDefault, names::kLayerLevelParts}));
    EXPECT_FALSE(bullet->IgnoreGlobalSpeedConfig()) << "the shared pool serves it";
}

TEST_F(DamageAssets, EveryEnemyWeaponHasItsMuzzlePoints) {
    // Starts at 1, so value 0 gets no model check. The values up to SR_G3 have to be contiguous,
    // because each is turned into a name and then a path; a weapon added after SR_G3 is checked
    // only once this bound moves.
    for (int n = 1; n <= static_cast<int>(WeaponName::SR_G3); ++n) {
        const auto name = static_cast<WeaponName>(n);
        const std::string path = "Prefabs/AIWeapon/" + std::string(EnumName(name));
        GameObject* model = engine::Resources::Load<GameObject>(path);
        ASSERT_NE(model, nullptr) << path;
        for (const char* child : {"BulletSpawn", "CheckBullet", "FlashSpawn"})
            EXPECT_NE(model->transform()->Find(child), nullptr) << path << " " << child;
    }
}

TEST_F(DamageAssets, TheEnemyAndPlayerGrenadesExplodeWithTheirSettings) {
    const struct {
        const char* path;
        int team;  // whose explosion it is
    } cases[] = {{"Prefabs/AIGrenade", names::kEnemyTeam}, {"Prefabs/Grenade_bullet", names::kPlayerTeam}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* templ = engine::Resources::Load<GameObject>(c.path);
        ASSERT_NE(templ, nullptr);
        GameObject* go = engine::Instantiate(templ, Vector3(0, 20, 0), Quaternion::LookRotation({1, 0, 0}));
        auto* grenade = go->GetComponent<GrenadeScript>();
        ASSERT_NE(grenade, nullptr);
        // Set on the copy before it gets its target; the explosion must report the same 4, which
        // shows that the grenade hands its own radius on.
        grenade->m_Radius = 4;
        grenade->SetTarget({10, 20, 0});
        // Long enough for the grenade to go off, yet short enough that its explosion object is
        // still in the world to be found.
        world.RunFor(3.1);
        auto explosions = world.FindObjectsOfType<ExplosionScript>();
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_FLOAT_EQ(explosions[0]->explosionRadius, 4);
        EXPECT_EQ(explosions[0]->SourceDamageTeamID, c.team);
        // Removed, with a short run for the removal to take effect, so that the second case again
        // finds exactly one explosion.
        engine::Destroy(explosions[0]->gameObject());
        world.RunFor(0.1);
    }
    EXPECT_NE(engine::Resources::Load<engine::Material>("Texture/Zun_bommer_dif_die"), nullptr);
}

TEST_F(DamageAssets, AnEnemyWiredByItsScene) {
    // The references are paths of object names from the template's root: "Soldier" is the root and
    // "Soldier/Model" its child. A field receives the component of its own type on that object, so
    // the same "Soldier" gives HealthScript its target record and a hit box its HealthScript.
    engine::Resources::RegisterTemplate("Prefabs/Test/Soldier", R"({"prefab": {
        "name": "Soldier", "tag": "Enemy",
        "components": [
            {"type": "TargetScript", "fields": {"myTeamID": 1, "enemyTeamsIDs": [0], "MakeSoundDistance": 0}},
            {"type": "HealthScript", "fields": {"health": 50, "shields": 0, "myTargetScript": {"ref": "Soldier"},
                                                "animator": {"ref": "Soldier/Model"}}}],
        "children": [{"name": "Model", "components": [{"type": "Animator"}], "children": [
            {"name": "Head", "tag": "HitBox", "position": [0, 1.6, 0],
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.15}},
                            {"type": "HitBox", "fields": {"myScript": {"ref": "Soldier"}, "HeadShot": true,
                                                          "damageMultiplyer": 3, "ParentHixBoxGroup": {"ref": "Soldier/Model"}}}]},
            {"name": "Chest", "tag": "HitBox", "position": [0, 1.1, 0],
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}},
                            {"type": "HitBox", "fields": {"myScript": {"ref": "Soldier"},
                                                          "ParentHixBoxGroup": {"ref": "Soldier/Model"}}}]}]}]}})");
    auto* controller = GameObject::Create("AIController")->AddComponent<ControllerScript>();
    (void)controller;
    GameObject* soldier = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Test/Soldier"),
                                              Vector3(0, 0, 10), Quaternion::identity);
    auto* health = soldier->GetComponent<HealthScript>();
    ASSERT_NE(health->myTargetScript(), nullptr);
    auto* head = soldier->transform()->Find("Model/Head")->gameObject()->GetComponent<HitBox>();
    ASSERT_EQ(head->myScript(), health);
    // Head and Chest both name Model as their group, so the head's list holds two boxes, its own
    // included.
    EXPECT_EQ(head->ListHitBoxInGroup.size(), 2u);

    GameObject* shot = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/AIBullet"),
                                           Vector3(0, 1.6f, 0), Quaternion::LookRotation({0, 0, 1}));
    // The bullet starts at head height, 10 m away. At 40 m/s it reaches the 0.15 m sphere after
    // about 0.25 s, inside the half second run below. Its damage of 20 becomes 60 through the
    // head's multiplier of 3, more than the 50 health; unmultiplied it would leave 30.
    shot->GetComponent<BulletScript>()->InitBulletInfo(names::kPlayerTeam, 20, 40, 0, 0, nullptr);
    world.RunFor(0.5);
    EXPECT_FALSE(health->enabled()) << "a head shot of 20 x 3";
    EXPECT_EQ(gm->log.Count("OnEnemyDie"), 1);
    const int water = engine::LayerMask::NameToLayer(names::kLayerWater);
    // Death moves the hit box to the Water layer, which is not in the enemy bullet template's mask
    // of Default and level parts.
    EXPECT_EQ(head->gameObject()->layer(), water);
}

}  // namespace
}  // namespace game
