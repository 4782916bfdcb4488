// The secondary action at interaction sites, the jetpack's dash and the grappling hook, the
// shield's look on the hand, and the view's limits.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "player/MainPlayerShieldEffect.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

// Opening is only a flag that stays set, which is enough to tell the first tap from the next.
class TestDoor : public Behaviour, public IAnimationTrigger {
public:
    bool fired = false;
    bool IsTriggerAlready() const override { return fired; }
    void StartTrigger() override { fired = true; }
};

// Records the calls made on it. The camera is supplied by the test, so the switch between the
// player's view and this one can be checked.
class TestGlasses : public Behaviour, public IKinhHongNgoaiController {
public:
    CallRecorder log;
    Ref<Camera> camera;
    Camera* SupCamera() const override { return camera.get(); }
    void LookRotation() override { log.Record("LookRotation"); }
    void Init() override { log.Record("Init"); }
    void ExcuteTurnOnKinh() override { log.Record("ExcuteTurnOnKinh"); }
    void ExcuteEventTurnOffKinh() override { log.Record("ExcuteEventTurnOffKinh"); }
};

// A jetpack that counts its calls and leaves the timing to the player. Its dash of 0.5 s at 10 m/s
// covers at most 5 m, so a target has to stand nearer than that to be rammed.
class TestJetPack : public FakeFirstBaseGun, public IFirstJetPack {
public:
    bool canDash = true;
    int jumps = 0, dashes = 0, ends = 0;
    bool CanJump() const override { return true; }
    float JumpMultiplier_Jetpack() const override { return 1.5f; }
    void Jump() override { ++jumps; }
    bool CanDash() const override { return canDash; }
    void Dash() override { ++dashes; }
    float DashTime() const override { return 0.5f; }
    float DashSpeed() const override { return 10; }
    void EndDash() override { ++ends; }
    bool OnMelee() override { return true; }
};

// A hook without a flight: the flags change only when they are set from outside.
class TestHooker : public Behaviour, public IDrawHooker {
public:
    Vector3 target;
    bool done = true, moving = false;
    int removed = 0;
    Vector3 TargetPoint() const override { return target; }
    void SetTargetPoint(Vector3 p) override { target = p; }
    // Finishes at once and leaves `done` and `moving` as they were.
    Routine ShootHooker(Vector3, float) override { co_return; }
    bool HookDone() const override { return done; }
    void SetHookDone(bool v) override { done = v; }
    void RemoveHookLine() override { ++removed; }
    bool IsMoving() const override { return moving; }
    void SetIsMoving(bool v) override { moving = v; }
};

// Only the jetpack is registered, because a JSON template creates it by name. The other doubles
// here are added directly in code.
const bool kRegistered = [] {
    RegisterClass<TestJetPack, Behaviour>("TestJetPack", nullptr);
    return true;
}();

class Sites : public PlayerTest {};

TEST_F(Sites, AtADoorTheFirstTapOpensItTheNextPicks) {
    BuildScene(WeaponMode::HAND);
    GameObject* doorGo = GameObject::Create("Door");
    auto* door = doorGo->AddComponent<TestDoor>();
    Transform* cam = player->MainCamera()->transform();
    // The pickup lies 2 m ahead, within reach, so the door and the pickup compete for the same
    // tap.
    TestPickable* item = MakePickable("Pistol", cam->position() + cam->forward() * 2, WeaponMode::PISTOL, WeaponName::NONE, 8);
    player->InDoorSite(Ref<GameObject>(doorGo));
    Frames(2);
    // The text is found right behind the opening bracket, so the prompt must begin with it and not
    // merely contain it.
    EXPECT_EQ(gui->log.Last("SetCrosshairText").find("TAP_TO_PICK"), std::string("SetCrosshairText(").size())
        << "the pick prompt wins over the door's";

    // Although the prompt offers the pickup, this tap opens the door, and nothing is picked.
    TapControl("LookPad");
    Frames(4);
    EXPECT_TRUE(door->fired);
    EXPECT_EQ(item->log.Count("Pick"), 0);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND);
    TouchDown(6, ScreenOf("LookPad"));  // the next drag lets "Fire2" go
    Frames(2);
    TouchUp(6, ScreenOf("LookPad") + Vector2(60, 0));
    Frames(2);
    // The door now reports that it has been triggered, so the tap is left for the pickup.
    TapControl("LookPad");
    Frames(4);
    EXPECT_EQ(item->log.Count("Pick"), 1);
}

TEST_F(Sites, LookingThroughTheGlassesForcesNormalTimeAndLeavingPutsThePlayerBelowTheirCamera) {
    BuildScene(WeaponMode::PISTOL, 5);
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition(Vector3(10, 5, 10));
    auto* glasses = post->AddComponent<TestGlasses>();
    glasses->camera = post->AddComponent<Camera>();
    // The camera starts disabled, so that at first only the player's own camera shows the scene.
    glasses->camera->SetEnabled(false);
    player->InKinhHongNgoaiSite(Ref<GameObject>(post));
    // Fire2 works as a switch at this site: the first call enters the glasses' view and hides the
    // weapon, the second one leaves it.
    EXPECT_TRUE(player->Fire2());
    EXPECT_TRUE(player->m_ForceStopSlowMotion);
    EXPECT_TRUE(player->IsUsingKinhHongNgoai());
    EXPECT_FALSE(player->MainCamera()->enabled());
    EXPECT_FALSE(player->WeaponObj()->activeSelf());
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_GE(glasses->log.Count("LookRotation"), 1) << "the post's camera follows the look";

    EXPECT_TRUE(player->Fire2());
    EXPECT_FALSE(player->m_ForceStopSlowMotion);
    EXPECT_FALSE(player->atKinhHongNgoaiSite);
    EXPECT_TRUE(player->MainCamera()->enabled());
    // Leaving puts the player 0.845 below the post at height 5, that is at y 4.155, with x and z
    // taken from the post.
    EXPECT_TRUE((player->transform()->position() - Vector3(10, 5 - 0.845f, 10)).magnitude() < 1e-4f);
    EXPECT_EQ(glasses->log.Count("ExcuteEventTurnOffKinh"), 1);
}

TEST_F(Sites, TheJetpackDashesIntoAHitBoxAndRamsIt) {
    world.resources().RegisterTemplate("Prefabs/FirstWeapon/JETPACK",
                                       R"({"prefab": {"name": "JETPACK", "components": [{"type": "TestJetPack"}]}})");
    // Comes after the template is registered, because the player loads its weapon while the scene
    // is built.
    BuildScene(WeaponMode::JETPACK);
    auto* jet = player->WeaponObj()->GetComponent<TestJetPack>();
    ASSERT_NE(jet, nullptr);
    // The cast gives the address of the interface part of the same component, which is what the
    // player should hold.
    ASSERT_EQ(player->m_JetPack(), static_cast<IFirstJetPack*>(jet));
    GameObject* box = GameObject::Create("Chest");
    box->SetTag(names::kTagHitBox);
    // The box is 0.5 deep, so its near face is at z 2.75, well within the 5 m of a full dash.
    box->transform()->SetPosition(Vector3(0, 1, 3));
    box->AddComponent<BoxCollider>()->size = Vector3(1, 2, 0.5f);
    auto* hitBox = box->AddComponent<FakeHitBox>();

    player->Fire();
    EXPECT_TRUE(player->m_Dashing);
    EXPECT_EQ(jet->dashes, 1);
    // The limit of 30 frames is 1 s, twice the dash time. A dash that does not end fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 30 && player->m_Dashing; ++i) Frames(1);
    EXPECT_FALSE(player->m_Dashing);
    EXPECT_EQ(jet->ends, 1);
    EXPECT_EQ(hitBox->log.Last("Damage(DamageInfo)"), "Damage(DamageInfo)(80, 0, JETPACK)");
    EXPECT_EQ(hitBox->log.Count("Damage(DamageInfo)"), 1) << "the ram ends the dash: one hit";
    EXPECT_LT(player->transform()->position().z, 3) << "stopped at the box";
}

TEST_F(Sites, TheHookPullsThePlayerToTheWallThenCoolsDown) {
    BuildScene(WeaponMode::PISTOL, 5);
    // In line with the wall and 7.75 m from its near face.
    player->transform()->SetPosition(Vector3(-3, 0.96f, 4));
    GameObject* hand = GameObject::Create("HookHand");
    auto* hooker = hand->AddComponent<TestHooker>();
    Gun()->handHookObj = hand;
    player->haveHooker = true;
    // At normal speed the frames below can be counted as real time for the pull and the cool-down.
    player->SetForceStopSlowMotion(true);
    Frames(2);

    TapControl("GrenadeButton");
    Frames(3);
    EXPECT_FALSE(player->m_CanHook);
    EXPECT_EQ(Gun()->log.Last("SetHook"), "SetHook(true)");
    // Runs at least 5 frames, because the hook may not have begun to pull yet, and at most 40, so
    // that the test cannot hang.
    for (int i = 0; i < 40 && (player->m_IsHooking || i < 5); ++i) Frames(1);
    EXPECT_FALSE(player->m_IsHooking);
    EXPECT_GT(player->transform()->position().z, 9.5f) << "pulled most of the way to the wall at 11.75";
    // The hook flies level, so its target keeps the player's x and y and lies on the wall's near
    // face.
    EXPECT_TRUE((hooker->target - Vector3(-3, 0.96f, 11.75f)).magnitude() < 0.05f);
    EXPECT_EQ(Gun()->log.Last("SetHook"), "SetHook(false)");
    // 35 frames are about 1.17 s, just over the second of cool-down.
    Frames(35);
    EXPECT_TRUE(player->m_CanHook) << "after its second of cool-down";

    // With the rocket launcher or the sniper rifle it refuses and keeps the hook ready.
    player->SetCurrentWeaponMode(WeaponMode::SNIPER);
    // Started directly and not through the button. The refusal comes before the coroutine first
    // waits, so it can be checked without stepping a frame.
    player->StartCoroutine(player->Hook());
    EXPECT_TRUE(player->m_CanHook);
    EXPECT_EQ(gui->warningText, "CantHookRPGSniper");
}

TEST_F(Sites, TheShieldLooksOnTheHandForItsDurationThenGoes) {
    BuildScene(WeaponMode::PISTOL, 5);
    // The gun's template has no mesh, so the test hangs one under the weapon for the shield to
    // work on.
    GameObject* meshHand = GameObject::Create("mesh_hand");
    meshHand->transform()->SetParent(player->WeaponObj()->transform(), false);
    auto* renderer = meshHand->AddComponent<SkinnedMeshRenderer>();
    Material* skin = Material::Create("Hand");
    renderer->SetMaterial(skin);
    player->SetShields(1);
    player->SetForceStopSlowMotion(true);
    player->ActiveShield();
    auto* effect = player->WeaponObj()->GetComponent<MainPlayerShieldEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->Timer, 3);
    // The hand gets a different material for the shield's time, and the vanish time is set on that
    // one while `skin` is kept to be put back.
    EXPECT_NE(renderer->sharedMaterial(), skin);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetFloat("_VanishTime"), 3);
    // 100 frames are 3.33 s, which outlasts the 3 s of the shield. By then the original material
    // is back and the effect has left the weapon.
    Frames(100);
    EXPECT_EQ(renderer->sharedMaterial(), skin);
    EXPECT_EQ(player->WeaponObj()->GetComponent<MainPlayerShieldEffect>(), nullptr);
}

TEST(MouseLookLimits, PitchIsClampedAndTheYawLimitEndsALockOn) {
    MouseLook look;
    look.MinimumX = -80;
    look.MaximumX = 80;
    // A pitch of -120 lies below the minimum and becomes -80, which eulerAngles reports in the
    // range 0 to 360 as 280.
    const Quaternion steep = look.ClampRotationAroundXAxis(Quaternion::Euler(-120, 0, 0));
    EXPECT_NEAR(steep.eulerAngles().x, 280, 0.01f) << "clamped to -80";

    // The pitch above needed no scene, but the yaw check works with a character's transform, and a
    // world has to exist before an object can be created.
    World world;
    GameObject* go = GameObject::Create("Rider");
    look.m_Character = go->transform();
    look.MinimumY = -60;
    look.MaximumY = 60;
    look.SetShouldCheckLimitAngle(true);
    // With the check switched on, 75 degrees lies beyond the maximum and is brought back to 60.
    const Quaternion far = look.ClampRotationAroundYAxis(Quaternion::Euler(0, 75, 0));
    EXPECT_NEAR(far.eulerAngles().y, 60, 0.01f);
}

}  // namespace
}  // namespace game::playertest
