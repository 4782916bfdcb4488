// Bare hands, the light saber, the jetpack and its sliders, the throwable weapon, the grenade
// weapon, and the reload models of the launcher and the crossbow.
#include "engine/physics/Rigidbody.h"
#include "ui/UISlider.h"
#include "ui/UISprite.h"
#include "weapons/FirstCrossBow.h"
#include "weapons/FirstGrenade.h"
#include "weapons/FirstHand.h"
#include "weapons/FirstJetPack.h"
#include "weapons/FirstLightSaber.h"
#include "weapons/FirstRPG7.h"
#include "weapons/FirstThrowable.h"
#include "weapons/GUIJetPackManager.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

// The punch test adds this to one victim before the swing, so the component's presence is what
// marks that enemy as a dog. The empty override keeps a death animation from being needed.
class DogLook : public engine::Behaviour, public IDogZombieAnimation {
public:
    void PlayDieAnimation() override {}
};

class MeleeTest : public WeaponsTest {};

// Covers the three outcomes of a bare-handed swing in turn: no target, a target close enough to
// hit at once, and one that first needs a dash. The damage is checked in the second case and the
// dash's arguments in the third.
TEST_F(MeleeTest, PunchWithoutTargetWithinReachAndBeyond) {
    auto* hands = Equip<FirstHand>("MLE_FREE", 100000);
    EXPECT_FALSE(hands->CanAim());
    // No target: the warning for 2 s of real time; no round, no cool-down.
    EXPECT_FALSE(hands->Fire(true));
    EXPECT_EQ(gui->log.Count("ShowWarningText"), 1);
    // Matches just the tail of the logged call, so the warning's wording may change while its 2 s
    // and its two flags stay pinned.
    EXPECT_NE(gui->log.Last("ShowWarningText").find(", 2, true, false)"), std::string::npos);
    // A failed swing must leave no cool-down behind, or a target that appears right afterwards
    // could not be punched at once.
    EXPECT_FLOAT_EQ(hands->FireCd, 0);

    struct {
        const char* name;
        Vector3 at;  // the target's position; the player stands at the origin
        bool dog;
        bool dash;
        float dashSpeed;
    } cases[] = {
        {"exactly in reach", Vector3(0, -1.2f, 0.4f), false, false, 0},
        {"just beyond", Vector3(0, -1.2f, 0.41f), false, true, 0.1f},
        {"a dog, aimed low", Vector3(0, -0.5f, 1.4f), true, true, 10},
    };
    // The expected dash speeds fit the forward distance beyond 0.4 covered in 0.1 s: (0.41 - 0.4)
    // / 0.1 = 0.1 for the second case and (1.4 - 0.4) / 0.1 = 10 for the dog. The first case sits
    // right on the limit and must still count as in reach.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy e = MakeEnemy("Victim", c.at);
        if (c.dog) e.go->AddComponent<DogLook>();
        GameObject* aim = GameObject::Create("Aim");
        aim->transform()->SetParent(e.go->transform(), false);
        // The aim point is a child 1.3 above the enemy's origin, so the same 1.3 must come back as
        // the lock target's local height, wherever the enemy stands.
        aim->transform()->SetLocalPosition(Vector3(0, 1.3f, 0));
        e.record->aimPoint = aim->transform();
        player->meleeTarget = e.go;
        player->log.Clear();
        // Lets the previous case's cool-down run out, since all cases swing the same pair of
        // hands. The log was cleared just before, so the dash checks see this case alone.
        RunGameTime(1.0, 0.1);
        ASSERT_TRUE(hands->Fire(true));
        // A hit costs no round either: the count is still the 100000 given to Equip.
        EXPECT_EQ(hands->GetAmmo(), 100000);
        EXPECT_TRUE(player->hasLockTarget);
        EXPECT_EQ(player->lockTarget.enemy.get(), e.go);
        EXPECT_NEAR(player->lockTarget.localAimPos.y, 1.3f, 1e-5);
        if (c.dash) {
            // Starting the dash deals no damage within the same call; Fire has returned true, yet
            // the victim has no hit recorded.
            EXPECT_TRUE(e.health->hits.empty());
            const std::string dash = player->log.Last("StartMeleeDash");
            // Searching backwards from position 0 makes this a starts-with test. The speed is then
            // parsed apart from the text, because a float's printed digits are too fragile to
            // compare as a string.
            ASSERT_EQ(dash.rfind("StartMeleeDash(Victim, 0.1, ", 0), 0u) << dash;
            EXPECT_NEAR(std::stof(dash.substr(dash.rfind(", ") + 2)), c.dashSpeed, 1e-4);
        } else {
            EXPECT_EQ(player->log.Count("StartMeleeDash"), 0);
            ASSERT_EQ(e.health->hits.size(), 1u);
            EXPECT_FLOAT_EQ(e.health->hits[0].Damage, 30);
            EXPECT_EQ(e.health->hits[0].Type, DamageType::MELEE);
            EXPECT_EQ(e.health->hits[0].SourceDamageTeamID, 0);
            EXPECT_EQ(e.health->hits[0].SourceDamgeGameObject.get(), player->gameObject());
        }
        EXPECT_EQ(player->log.Last("SetStopSlowMotion"), "SetStopSlowMotion(0.3)");
        // The victim goes before the next one is made, with a frame in between, so two enemies
        // named Victim do not stand in the range together.
        engine::Destroy(e.go);
        world.Step(1.0 / 30);
    }
}

TEST_F(MeleeTest, SaberSwingsCycleAndReflectBullets) {
    auto* saber = Equip<FirstLightSaber>("LIGHTSABER", 5);
    saber->ReflectAccuracy = 0;  // every reflected bullet goes straight back
    AimAt(Vector3(0, 1.5f, 10));
    // Each bullet faces the camera and has speed 0, so it stays where it is placed. Whatever
    // happens to its direction or arming is then the swing's doing.
    auto bullet = [&](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(names::kTagBullet);
        go->transform()->SetPosition(at);
        go->transform()->LookAt(camera->transform()->position());
        auto* b = go->AddComponent<TestBulletScript>();
        b->speed = 0;
        return b;
    };
    TestBulletScript* close = bullet("Close", Vector3(0, 1.5f, 3));
    TestBulletScript* far = bullet("Far", Vector3(0, 1.5f, 7));         // 6.5 or more away
    TestBulletScript* aside = bullet("Aside", Vector3(4, 1.5f, 0.5f));  // 80 degrees or more off the view
    // Saved before the swing, because reflection turns the bullet's own transform and the old
    // direction could not be read afterwards.
    const Vector3 closeForward = close->transform()->forward();

    // One swing: the close bullet is the player's now and flies straight back.
    ASSERT_TRUE(saber->Fire(true));
    ASSERT_EQ(close->armings.size(), 1u);
    EXPECT_EQ(close->armings[0].team, 0);
    EXPECT_FLOAT_EQ(close->armings[0].damage, 100);
    EXPECT_FLOAT_EQ(close->armings[0].speed, 80);
    EXPECT_FLOAT_EQ(close->armings[0].through, 0);
    EXPECT_EQ(close->armings[0].owner, nullptr);
    // For unit vectors, -1 means exactly reversed; -0.99 leaves about 8 degrees of play for the
    // line back.
    EXPECT_LT(Vector3::Dot(close->transform()->forward(), closeForward), -0.99f);
    EXPECT_TRUE(far->armings.empty());
    EXPECT_TRUE(aside->armings.empty());

    // The swings cycle 2, 3, 1, take no rounds and make no noise.
    std::vector<int> fires{saber->m_Animator->GetInteger("fire")};
    // The list already holds the first swing's value, so two more complete the cycle. The 0.6 s
    // between swings lets the cool-down pass; without it Fire would refuse.
    for (int i = 0; i < 2; ++i) {
        RunGameTime(0.6, 0.1);
        ASSERT_TRUE(saber->Fire(true));
        fires.push_back(saber->m_Animator->GetInteger("fire"));
    }
    EXPECT_EQ(fires, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(saber->GetAmmo(), 5);
    EXPECT_EQ(registry->log.Count("CreateSound"), 0);
    EXPECT_EQ(player->log.Last("SetStopSlowMotion"), "SetStopSlowMotion(0.5)");
}

TEST_F(MeleeTest, JetpackReloadsAndItsSliders) {
    auto* jetpack = Equip<FirstJetPack>("JETPACK", 1);
    // The sliders are never handed the jetpack below; this field on the player is the one link the
    // test sets up.
    player->jetPack = jetpack;
    EXPECT_FALSE(jetpack->DashParticle->activeSelf());
    ASSERT_TRUE(jetpack->CanDash() && jetpack->CanJump());

    GameObject* hud = GameObject::Create("JetPackGUI");
    auto* sliders = hud->AddComponent<GUIJetPackManager>();
    // Builds the smallest slider with both of its sprites, since the colour checks read the
    // foreground widget.
    auto makeSlider = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(hud->transform(), false);
        auto* s = go->AddComponent<ui::UISlider>();
        GameObject* fg = GameObject::Create("Foreground");
        fg->transform()->SetParent(go->transform(), false);
        s->foregroundWidget = fg->AddComponent<ui::UISprite>();
        GameObject* bg = GameObject::Create("Background");
        bg->transform()->SetParent(go->transform(), false);
        s->backgroundWidget = bg->AddComponent<ui::UISprite>();
        return s;
    };
    sliders->DashSlider = makeSlider("Dash");
    sliders->JumpSlider = makeSlider("Jump");
    sliders->DashText = GameObject::Create("DashText")->AddComponent<ui::UISprite>();
    world.Step(1.0 / 30);

    jetpack->Dash();
    EXPECT_FALSE(jetpack->CanDash());
    EXPECT_TRUE(jetpack->DashParticle->activeSelf());
    EXPECT_TRUE(jetpack->CanJump()) << "the two reload apart";
    world.Step(1.0 / 30);
    // One frame of 1/30 s is about 0.011 of the 3 s reload, so the slider has already left 0 when
    // it is read; the 0.02 leaves room for that.
    EXPECT_NEAR(sliders->DashSlider->value(), 0, 0.02f);
    EXPECT_EQ(sliders->DashSlider->foregroundWidget->color, GUIJetPackManager::ForegroundColor(0));
    EXPECT_EQ(sliders->DashText->color, GUIJetPackManager::BackgroundColor(0));
    EXPECT_FLOAT_EQ(sliders->JumpSlider->value(), 1);

    // In slow time the reload takes its 3 s of game time.
    engine::Time::SetTimeScale(0.03f);
    // With the one frame at normal speed after the dash, this comes to about 2.93 s, just short of
    // 3. The next 0.15 s carries it to about 3.08 s. A timer on real time would have finished long
    // before the first check.
    RunGameTime(2.9);
    EXPECT_FALSE(jetpack->CanDash());
    RunGameTime(0.15);
    EXPECT_TRUE(jetpack->CanDash());
    world.Step(0.3);
    EXPECT_FLOAT_EQ(sliders->DashSlider->value(), 1);
    EXPECT_EQ(sliders->DashSlider->foregroundWidget->color, GUIJetPackManager::ForegroundColor(1));
    jetpack->EndDash();
    EXPECT_FALSE(jetpack->DashParticle->activeSelf());
}

TEST_F(MeleeTest, ThrowableReturnsToHandsAfterItsThrow) {
    auto* throwable = Equip<FirstThrowable>("THROWABLE", 1);
    ASSERT_NE(throwable->ThrowItemRoot(), nullptr);
    EXPECT_FALSE(throwable->CanAim());
    // At this scale 0.3 s of game time lasts 10 s of real time, so the two runs below tell the
    // clocks apart. The change to bare hands must fall between 0.28 and 0.31 s of game time.
    engine::Time::SetTimeScale(0.03f);
    ASSERT_TRUE(throwable->Fire(true));
    EXPECT_EQ(player->log.Last("SetStopSlowMotion"), "SetStopSlowMotion(0.1)");
    RunGameTime(0.28);
    EXPECT_EQ(player->log.Count("SetWeaponMode"), 0);
    RunGameTime(0.03);
    EXPECT_EQ(player->log.Last("SetWeaponMode"), "SetWeaponMode(HAND, NONE, 1, null)");
}

TEST_F(MeleeTest, GrenadeWeaponThrowsFromTheThrowingPoint) {
    // The live grenade's component comes with the damage model; the test's stands in.
    engine::Resources::RegisterTemplate("Test/LiveGrenade",
                                        R"({"prefab": {"name": "LiveGrenade", "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.5, "isKinematic": true}},
        {"type": "SphereCollider", "fields": {"radius": 0.05}}, {"type": "TestGrenadeScript"}]}})");
    // Put together by hand instead of through Equip, so that the weapon can first be fired while
    // its template is still unset.
    GameObject* weapon = GameObject::Create("GrenadeWeapon");
    weapon->transform()->SetParent(camera->transform(), false);
    auto* grenades = weapon->AddComponent<FirstGrenade>();
    grenades->FireRate = 1;
    grenades->InitGun(player, 3, 0, "");
    // This refusal must also start no cool-down: the throw further down follows after a single
    // frame, although FireRate is 1.
    EXPECT_FALSE(grenades->Fire(true)) << "without its template nothing is thrown";
    EXPECT_EQ(grenades->GetAmmo(), 3) << "and no round is spent";

    grenades->GrenadePrefab = engine::Resources::Load<GameObject>("Test/LiveGrenade");
    world.Step(1.0 / 30);
    // The small z offset keeps the view from being exactly parallel to the up axis, where a look
    // rotation has no defined roll.
    AimAt(Vector3(0, 20, 0.1f));  // straight up
    ASSERT_TRUE(grenades->Fire(true));
    EXPECT_EQ(grenades->GetAmmo(), 2);
    auto live = engine::FindObjectsOfType<TestGrenadeScript>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->started, 1);
    // Compared before the world steps again, while the grenade still sits at its spawn position,
    // 0.8 ahead of the throwing point.
    Transform* from = player->throwObjectSpawn;
    EXPECT_LT(Vector3::Distance(live[0]->transform()->position(), from->position() + from->forward() * 0.8f),
              1e-4f);
    auto* body = live[0]->GetComponent<engine::Rigidbody>();
    // The template starts out kinematic, and a kinematic body ignores impulses, so the throw has
    // to clear the flag.
    EXPECT_FALSE(body->isKinematic);
    world.Step(1.0 / 30);
    // 30 / 0.5 is 60 units per second, and gravity takes about 0.3 of it in one frame. The bound
    // of 40 leaves room for a direction that is not exactly vertical.
    EXPECT_GT(body->velocity().y, 40) << "the same impulse upward: 30 / 0.5 kg";
    EXPECT_FALSE(grenades->Fire(true)) << "cooling";
}

TEST_F(MeleeTest, LauncherAndBowHideTheirShotUntilReloaded) {
    // The unlock comes before Equip because the fire rate and animation speed are checked straight
    // after it, with no frame in between.
    Unlock(Bit(GunBasicUnlockEnum::FIRE_RATE4));
    auto* rpg = Equip<FirstRPG7>("AT_RPG7", 3);
    EXPECT_FLOAT_EQ(rpg->FireRate, 1);
    EXPECT_FLOAT_EQ(rpg->FireSpeedAnim, 2);
    AimAt(Vector3(0, 30, 1));
    engine::Time::SetTimeScale(0.03f);
    ASSERT_TRUE(rpg->Fire(true));
    EXPECT_FALSE(rpg->RPGBullet->activeSelf());
    EXPECT_EQ(player->log.Last("SetStopSlowMotion"), "SetStopSlowMotion(0.2)");
    // The rocket model is due back after 1 / 2 = 0.5 s of game time, so it must still be hidden at
    // 0.45 s and visible at 0.51 s.
    RunGameTime(0.45);
    EXPECT_FALSE(rpg->RPGBullet->activeSelf());
    RunGameTime(0.06);
    EXPECT_TRUE(rpg->RPGBullet->activeSelf()) << "back after AntiTankFireRate0 / AntiTankFireRate4 s";

    // The slow time scale is still in force here, so the bow's 0.19 s and 0.21 s checks also
    // measure game time and not real time.
    auto* bow = Equip<FirstCrossBow>("CROSSBOW", 3);
    ASSERT_TRUE(bow->Fire(true));
    EXPECT_FALSE(bow->ArrowBullet->activeSelf());
    RunGameTime(0.19);
    EXPECT_FALSE(bow->ArrowBullet->activeSelf());
    RunGameTime(0.02);
    EXPECT_TRUE(bow->ArrowBullet->activeSelf()) << "0.2 s of game time at the default rate";
}

}  // namespace
}  // namespace game::weapons_test
