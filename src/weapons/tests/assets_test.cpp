// The templates this folder's classes load by path, as the asset files hold them.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "foundation/LayoutHelpers.h"
#include "foundation/SceneHelpers.h"
#include "weapons/DrawHooker.h"
#include "weapons/FirstBaseGun.h"
#include "weapons/FirstBoomerang.h"
#include "weapons/FirstGrenade.h"
#include "weapons/FixRotation.h"
#include "weapons/HomingMissile.h"
#include "weapons/RPG7Bullet.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

// Loads weapon, bullet, effect and hand templates from the test asset folder and checks that they
// hold the components, references and enum values the weapon classes rely on. The world member is
// built with the asset root before a test body runs, and Load then resolves a path through the
// engine's resources. Templates are inspected as loaded: nothing is instantiated and no frame is
// stepped, so a failure points at asset data and not at behaviour over time.
class AssetsTest : public ::testing::Test {
protected:
    // The options must be filled before the world is constructed, so a lambda called in place
    // builds them inside the member initialiser. GoogleTest makes a new fixture object per test,
    // so no world is carried from one test to the next.
    engine::World world{[] {
        engine::WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }()};
    static GameObject* Load(const std::string& path) { return engine::Resources::Load<GameObject>(path); }
};

// A row pairs a path suffix with the mode and name its gun component must hold. The name can't be
// derived from the path: PISTOL_MAKAROV_DUAL expects PISTOL_MAKAROV, SMG_UMP45_GRE expects
// SMG_UMP45, and THROWABLE expects NONE. A new weapon prefab is covered here only once it has a
// row.
TEST_F(AssetsTest, FirstPersonWeapons) {
    struct {
        const char* path;
        WeaponMode mode;
        WeaponName name;
    } weapons[] = {
        {"MLE_FREE", WeaponMode::HAND, WeaponName::NONE},
        {"THROWABLE", WeaponMode::THROWABLE, WeaponName::NONE},
        {"LIGHTSABER", WeaponMode::LIGHTSABER, WeaponName::LIGHTSABER},
        {"PISTOL_GLOCK17", WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17},
        {"PISTOL_MAKAROV_DUAL", WeaponMode::PISTOL, WeaponName::PISTOL_MAKAROV},
        {"PISTOL_P228", WeaponMode::PISTOL, WeaponName::PISTOL_P228},
        {"SMG_BIZON", WeaponMode::SMG, WeaponName::SMG_BIZON},
        {"SMG_UMP45_GRE", WeaponMode::SMG, WeaponName::SMG_UMP45},
        {"SMG_VITYAZ", WeaponMode::SMG, WeaponName::SMG_VITYAZ},
        {"AR_AK47", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47},
        {"AR_AK12", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK12},
        {"AR_M4A1", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_M4A1},
        {"SHOTGUN_KS23", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_KS23},
        {"SHOTGUN_SAIGA12", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_SAIGA12},
        {"SHOTGUN_MOSSBERG500", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_MOSSBERG500},
        {"AT_RPG7", WeaponMode::RPG7, WeaponName::AT_RPG7},
        {"AT_SMAW", WeaponMode::RPG7, WeaponName::AT_SMAW},
        {"SR_AWP", WeaponMode::SNIPER, WeaponName::SR_AWP},
        {"SR_G3", WeaponMode::SNIPER, WeaponName::SR_G3},
        {"CROSSBOW", WeaponMode::CROSSBOW, WeaponName::CROSSBOW},
        {"JETPACK", WeaponMode::JETPACK, WeaponName::JETPACK},
        {"GRENADE_M67", WeaponMode::GRENADE, WeaponName::GRENADE_M67},
    };
    for (const auto& w : weapons) {
        SCOPED_TRACE(w.path);
        GameObject* templ = Load(std::string(names::kPrefabFirstWeaponPrefix) + w.path);
        // A failed ASSERT returns from the whole test, so the rows after a missing prefab go
        // unchecked in that run, while a failed EXPECT lets the loop go on.
        ASSERT_NE(templ, nullptr);
        auto* gun = templ->GetComponent<FirstBaseGun>();
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->mode, w.mode);
        EXPECT_EQ(gun->weaponName, w.name);
        ASSERT_TRUE(gun->BulletSpawn);
        // The spawn point has to belong to the weapon's own hierarchy; a reference into some other
        // object would be non-null and still wrong.
        EXPECT_TRUE(gun->BulletSpawn->transform()->IsChildOf(templ->transform()));
        auto* animator = templ->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        // The animator holds its controller as a resource key, so the component can be present
        // while the key loads nothing.
        EXPECT_NE(engine::Resources::Load<engine::AnimatorController>(animator->controller), nullptr);
        // The clip key comes from the mode and not from the weapon, so the three pistol rows share
        // one fire sound. Modes such as HAND and JETPACK need a clip too.
        EXPECT_NE(engine::Resources::Load<engine::AudioClip>("Sounds/Guns/" + std::string(EnumName(w.mode)) +
                                                             "_Fire"),
                  nullptr);
    }
}

TEST_F(AssetsTest, PooledEffectsDeactivateThemselvesAndProjectilesCarryTheirParts) {
    for (const char* path : {"Prefabs/Effect/BulletHitEffect", "Prefabs/Effect/BulletMissEffect",
                             "FX/Prefabs/NV_MzFlash_Pistol_01", "FX/Prefabs/NV_MzFlash_Rifle_01",
                             "FX/Prefabs/NV_MzFlash_SMG_01", "FX/Prefabs/NV_MzFlash_Shotgun_01"}) {
        GameObject* t = Load(path);
        ASSERT_NE(t, nullptr) << path;
        auto* timer = t->GetComponent<DeactiveSelfTimer>();
        ASSERT_NE(timer, nullptr) << path;
        EXPECT_GT(timer->Timer, 0);
        // The upper bound matters to the pool test, which runs 1.2 s of game time and then expects
        // hit, miss and flash effects to be inactive.
        EXPECT_LE(timer->Timer, 1.0f);
    }
    for (const char* path : {"Prefabs/Effect/BulletFirstEffect", "Prefabs/Effect/BulletShieldEffect"})
        EXPECT_NE(Load(path), nullptr) << path;
    // The pool test reads OffsetVector from this component on a fired pistol bullet, so the
    // template has to carry it.
    EXPECT_NE(Load("Prefabs/PistolBullet")->GetComponent<SnapToCenterView>(), nullptr);
    EXPECT_NE(Load("Prefabs/ShotgunBullet"), nullptr);
    EXPECT_NE(Load("Prefabs/CrossTargetBullet"), nullptr);
    for (const char* path : {"Prefabs/PRG7Bullet", "Prefabs/SMGGreBullet"}) {
        auto* rocket = Load(path)->GetComponent<RPG7Bullet>();
        ASSERT_NE(rocket, nullptr) << path;
        EXPECT_TRUE(rocket->ExplosionObj) << path;
        EXPECT_NE(rocket->GetComponent<engine::Rigidbody>(), nullptr);
    }
    auto* missile = Load("Prefabs/HomingMissile")->GetComponent<HomingMissile>();
    ASSERT_NE(missile, nullptr);
    EXPECT_TRUE(missile->ExplosionObj && missile->MisileFlame);
    // The grenade weapon throws a live grenade with a physics body.
    auto* grenades = Load("Prefabs/FirstWeapon/GRENADE_M67")->GetComponent<FirstGrenade>();
    ASSERT_NE(grenades, nullptr);
    ASSERT_TRUE(grenades->GrenadePrefab);
    EXPECT_NE(grenades->GrenadePrefab->GetComponent<engine::Rigidbody>(), nullptr);
    // Builds the keys ending in 01 to 04; the zero is part of the literal, so this pattern only
    // fits single digits.
    for (int i = 1; i <= 4; ++i)
        EXPECT_NE(engine::Resources::Load<engine::AudioClip>("Sounds/bullet_flesh_impact_large_0" +
                                                             std::to_string(i)),
                  nullptr);
}

TEST_F(AssetsTest, HandsAndTheBoomerang) {
    GameObject* hook = Load("Prefabs/FirstWeapon/SPC_HOOK_LEFT");
    ASSERT_NE(hook, nullptr);
    auto* line = hook->GetComponent<DrawHooker>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->StartVisualPoint && line->RopeMaterial);
    EXPECT_NE(hook->GetComponent<FixRotation>(), nullptr);
    GameObject* rope = Load("Prefabs/FirstWeapon/SPC_ROPE_LEFT");
    ASSERT_NE(rope, nullptr);
    // The lookup is a path from the rope's root, so renaming or moving either Model or the joint
    // below it makes it return null.
    EXPECT_NE(rope->transform()->Find("Model/jnt_rope_"), nullptr);
    auto* boomerang = Load("Prefabs/Boomerang")->GetComponent<FirstBoomerang>();
    ASSERT_NE(boomerang, nullptr);
    EXPECT_TRUE(boomerang->hitEffect && boomerang->rotate && boomerang->particle);
}

}  // namespace
}  // namespace game::weapons_test
