// What the weapon base shows and wears: the attachments by unlock, the laser while aiming, the
// golden skins, and the crosshair's kick.
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "weapons/FirstAssaultRifle.h"
#include "weapons/TavikLaserLineRenderer.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

// Equips a rifle through the shared weapons fixture, drives it by unlock bits, aiming calls, skins
// and shots, and checks the visible result. State set on the fixture, such as the unlock mask or
// the aim, comes before the call or frame that has to pick it up. Laser visibility and skin
// materials are read after stepping the world, while kicks and cooldowns are read from recording
// lists right after Fire.
class AttachmentsTest : public WeaponsTest {};

TEST_F(AttachmentsTest, AttachmentsByUnlock) {
    struct {
        // The mask combines unlock bits: ZOOM1 alone gives the laser, and adding ZOOM2 gives the
        // scope as well. ZOOM2 without ZOOM1 is not among the cases.
        std::int64_t unlocks;
        bool laser, scope;
    } cases[] = {{0, false, false},
                 {Bit(GunBasicUnlockEnum::ZOOM1), true, false},
                 {Bit(GunBasicUnlockEnum::ZOOM1) | Bit(GunBasicUnlockEnum::ZOOM2), true, true}};
    for (const auto& c : cases) {
        // The mask is set before the rifle is equipped, and a new rifle is made per case, so no
        // attachment state carries over from the previous mask.
        Unlock(c.unlocks);
        auto* rifle = Equip<FirstAssaultRifle>("AR_AK47", 10);
        EXPECT_EQ(rifle->LaserTransform->gameObject()->activeSelf(), c.laser);
        EXPECT_EQ(rifle->ScopeTransform->gameObject()->activeSelf(), c.scope);
        EXPECT_EQ(rifle->mUnlockLaser, c.laser);
        EXPECT_EQ(rifle->mUnlockScope, c.scope);
        engine::Destroy(rifle->gameObject());
    }
}

TEST_F(AttachmentsTest, LaserDotAndBeamWhileAiming) {
    Unlock(Bit(GunBasicUnlockEnum::ZOOM1));
    auto* rifle = Equip<FirstAssaultRifle>("AR_AK47", 10);
    // These pointers are kept for the whole test, so the later checks follow the same two objects
    // as they are switched on and off.
    GameObject* dot = rifle->LaserParticle.get();
    GameObject* beam = rifle->LaserLineRenderer.get();
    // While the draw plays both stay hidden.
    world.Step(1.0 / 30);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(beam->activeSelf());
    world.RunFor(0.5);
    EXPECT_TRUE(dot->activeSelf()) << "the draw is over: the dot shows";
    EXPECT_FALSE(beam->activeSelf());

    // Aiming: the beam instead, refreshed before it shows, from the attachment to the centre of the view.
    AimAt(target.go);
    rifle->LockTarget();
    // Visibility and beam points are checked after a frame has run, not straight after LockTarget.
    world.Step(1.0 / 30);
    EXPECT_FALSE(dot->activeSelf());
    ASSERT_TRUE(beam->activeSelf());
    auto* line = beam->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_LT(Vector3::Distance(line->GetPosition(0), beam->transform()->position()), 1e-4f);
    EXPECT_NEAR(line->GetPosition(1).z, 9.5f, 1e-3) << "the target's near face, not along the barrel";
    // With x at 0 and z at 9.5 the end point lies on the view's axis; a beam cast along the barrel
    // would miss it, since the beam starts at the attachment.
    EXPECT_NEAR(line->GetPosition(1).x, 0, 1e-3);

    // The sky: a beam of 50 along the view and no laser dot of the beam.
    AimAt(Vector3(0, 100, 1));
    world.Step(1.0 / 30);
    auto* laser = beam->GetComponent<TavikLaserLineRenderer>();
    // The dot object must already exist here, left from the frame that hit the target; with
    // nothing hit it is deactivated, not destroyed.
    ASSERT_TRUE(laser->mDot);
    EXPECT_FALSE(laser->mDot->activeSelf());
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(0), line->GetPosition(1)), 50, 1e-3);

    rifle->UnLockTarget();
    world.Step(1.0 / 30);
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_FALSE(beam->activeSelf());
}

TEST_F(AttachmentsTest, GoldenSkinsSpareTheHands) {
    // The key joins the skin name and the material name without its " (Instance)" suffix, so skin
    // Golden on "AK47_DIF (Instance)" finds GunSkin/Golden/AK47_DIF. The Gold shader marks the
    // swapped material.
    engine::Resources::RegisterText("GunSkin/Golden/AK47_DIF", R"({"material": {"shader": "Gold"}})");
    GameObject* proto = engine::Resources::Load<GameObject>("Prefabs/FirstWeapon/AR_AK47");
    auto skinned = [&](const std::string& skin) {
        GameObject* go = engine::Instantiate(proto, camera->transform());
        auto* r = go->GetComponentInChildren<engine::SkinnedMeshRenderer>();
        engine::Material* gun = engine::Material::Create("Standard");
        gun->SetName("AK47_DIF (Instance)");
        engine::Material* hand = engine::Material::Create("Standard");
        hand->SetName("TD_Hand_AS1_DIF");
        engine::Material* strap = engine::Material::Create("Standard");
        strap->SetName("Strap_DIF");  // no golden version: kept
        // Known materials replace the prefab's own before InitGun runs, and their order fixes the
        // indices checked later: 0 gun, 1 hand, 2 strap.
        r->SetSharedMaterials({gun, hand, strap});
        go->GetComponent<FirstBaseGun>()->InitGun(player, 10, 0, skin);
        world.Step(1.0 / 30);
        return r->sharedMaterials();
    };
    const auto golden = skinned("Golden");
    ASSERT_EQ(golden.size(), 3u);
    EXPECT_EQ(golden[0]->shaderName(), "Gold");
    EXPECT_EQ(golden[1]->name(), "TD_Hand_AS1_DIF");
    EXPECT_EQ(golden[2]->name(), "Strap_DIF");
    for (const std::string& skin : {std::string(), std::string("G")}) {
        const auto plain = skinned(skin);
        // The name must keep its suffix, which shows that the original material is still in the
        // slot.
        EXPECT_EQ(plain[0]->name(), "AK47_DIF (Instance)") << "skin '" << skin << "'";
    }
}

TEST_F(AttachmentsTest, CrosshairKickAndFireButtonCoolDown) {
    auto* rifle = Equip<FirstAssaultRifle>("AR_AK47", 10);
    ASSERT_TRUE(rifle->Fire(true));
    ASSERT_EQ(crossHair->kicks.size(), 1u);
    EXPECT_FLOAT_EQ(crossHair->kicks[0], 0.1f);
    ASSERT_EQ(gui->fireCooldowns.size(), 1u);
    EXPECT_FLOAT_EQ(gui->fireCooldowns[0], 0.1f);
    // Without the HUD's crosshair nothing is kicked and the shot still happens.
    gui->gunCrossHair = nullptr;
    // Lets 0.2 s pass, twice the 0.1 sent to the fire button, before the second shot is asked for.
    RunGameTime(0.2, 0.1);
    ASSERT_TRUE(rifle->Fire(true));
    // The test's own crossHair pointer outlives the cleared HUD reference, so the list can still
    // be read; its size stays at 1 from the first shot.
    EXPECT_EQ(crossHair->kicks.size(), 1u);
}

}  // namespace
}  // namespace game::weapons_test
