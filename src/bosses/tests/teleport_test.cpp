// The teleporting enemy: timed and damage teleports, one per entry, to points away from the
// player, with the entry's gun and firing values; the agent's disappearance and return; the
// controller and muzzle flash of each gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boss_support.h"
#include "bosses/AITeleport.h"
#include "engine/anim/Animator.h"

namespace game::bosstest {
namespace {

// Does nothing when told to go, so if the marker's object disappears in a test, the marker itself
// was not the one that removed it.
class TestWarningMarker : public engine::Behaviour, public IEnemyWarningIndicator {
public:
    void DestroyIndicator() override {}
};

// The text a recorder keeps for one call (pointers read "ptr" or "null").
template <class... A>
std::string Rec(std::string_view name, const A&... args) {
    // The expected text comes from the same recorder as the real one, so both are formatted alike.
    // Arguments should have the types the real call passes.
    testing::CallRecorder r;
    r.Record(name, args...);
    return r.calls.front().text;
}

// The smallest controller that will do, registered under each name. Tests look at the path that
// was chosen, not at the animation.
constexpr const char* kController = R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "loop": true}]}]})";

// An agent made of fakes, its model and gun root, and a teleporter that drives it. The teleporter
// sits on an object of its own, so it is not switched off along with the agent during the
// disappearance.
class TeleportArena : public BossArena {
protected:
    GameObject* agent = nullptr;
    testing::FakeBaseScript* brain = nullptr;
    testing::FakeHealthScript* health = nullptr;
    testing::FakeGunScript* gun = nullptr;
    TestAnimationScript* anim = nullptr;
    TestRotateToAim* aim = nullptr;
    engine::Animator* animator = nullptr;
    GameObject* model = nullptr;
    Transform* gunRoot = nullptr;
    AITeleport* teleport = nullptr;

    TeleportArena() {
        // The names match the enumerators of WeaponName. Guns used in the tests but absent here,
        // such as SHOTGUN_KS23, have no model to load and show that the old one is kept.
        for (const char* gunName : {"AR_AK47", "SMG_UMP45", "AT_RPG7", "SR_AWP"}) {
            // The gun's name is spliced into the JSON text. There is no CheckBullet child, so the
            // bullet spawn has to stand in for it.
            Template(std::string("Prefabs/AIWeapon/") + gunName,
                     std::string(R"({"prefab": {"name": ")") + gunName + R"(", "children": [)" +
                         R"({"name": "BulletSpawn", "position": [0, 0, 0.7]}, {"name": "FlashSpawn"}]}})");
        }
        for (const char* flash : {"MzFlash_Rifle_01", "MzFlash_SMG_01", "MzFlash_RPG_01", "MzFlash_Shotgun_01"})
            Template(std::string("FX/Prefabs/") + flash, std::string(R"({"prefab": {"name": ")") + flash + R"("}})");
        for (const char* c : {"RIF_Controller", "Evelyn_Controller", "SMG_Controller", "RPG_Controller",
                              "Zombie_Controller", "HANDFREE_Controller"})
            world.resources().RegisterText(std::string("AIAnimController/") + c, kController);
        player->transform()->SetPosition({0, 0, 0});

        agent = GameObject::Create("Agent");
        agent->transform()->SetPosition({0, 0, 5});
        brain = agent->AddComponent<testing::FakeBaseScript>();
        health = agent->AddComponent<testing::FakeHealthScript>();
        // Far above 300, the health at which the damage test expects the agent to stay.
        health->healthValue = 1000;
        gun = agent->AddComponent<testing::FakeGunScript>();
        anim = agent->AddComponent<TestAnimationScript>();
        aim = agent->AddComponent<TestRotateToAim>();
        anim->rotate = aim;
        model = Child(agent, "Model")->gameObject();
        animator = model->AddComponent<engine::Animator>();
        gunRoot = Child(model, "GunRoot");
        // Gives the first gun change something to replace.
        Child(gunRoot->gameObject(), "OldGun");
        brain->gun = gun;
        brain->animation = anim;

        GameObject* go = GameObject::Create("Teleporter");
        teleport = go->AddComponent<AITeleport>();
        teleport->AI = brain;
        // Measured from the player at the origin, Near is 3 away, East 20 and South 30. With a
        // limit of 9 Near is passed over as long as one of the others can be chosen.
        teleport->PositionTeleport = {Point("Near", {0, 0, 3}), Point("East", {20, 0, 0}), Point("South", {0, 0, -30})};
        teleport->minTime = teleport->maxTime = 1000;  // no timed teleport unless a test says so
        teleport->DisappearTime = 0.5f;
    }

    static Transform* Point(const std::string& name, Vector3 at) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetPosition(at);
        return p->transform();
    }

    // The values differ from one another so that a value handed to the wrong setter shows up, and
    // the rate tells the entries apart.
    static AITeleport::TeleportStruct Entry(WeaponName weapon, float rate) {
        AITeleport::TeleportStruct e;
        e.WeaponName = weapon;
        e.RateOfFire = rate;
        e.BurstRateOfFire = rate * 2;
        e.MinTimeBetweenVolley = 0.5f;
        e.MaxExtraTimeBetweenVolley = 0.25f;
        e.MinRoundPerVolley = 4;
        e.MaxRoundPerVolley = 6;
        e.pelletsPerShot = 2;
        return e;
    }

    // Expects exactly one model. "?" covers an empty root and also an old gun left beside the new
    // one, so both fail a comparison with a gun's name.
    std::string GunModel() const { return gunRoot->childCount() == 1 ? gunRoot->GetChild(0)->name() : "?"; }
};

TEST_F(TeleportArena, TimedTeleportsUseEachEntryOnceAwayFromThePlayer) {
    teleport->minTime = teleport->maxTime = 1;
    int events = 0;
    teleport->TeleportData = {Entry(WeaponName::AR_AK47, 11), Entry(WeaponName::SMG_UMP45, 12),
                              Entry(WeaponName::AT_RPG7, 13)};
    // By reference, because the listener must be added to the stored entry; a copy would take it
    // away at the end of the pass.
    for (auto& e : teleport->TeleportData) e.EventTeleport.Add([&] { ++events; });
    const std::string guns[] = {"AR_AK47(Clone)", "SMG_UMP45(Clone)", "AT_RPG7(Clone)"};
    Frames(1);
    ASSERT_EQ(health->teleport, teleport) << "the agent's health reports its hits here";

    double last = 0;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const int before = brain->log.Count("TeleportAIToPosition");
        // The limit of 200 frames, about 6 s, turns a teleport that never comes into a failure
        // instead of an endless loop.
        int frames = 0;
        while (brain->log.Count("TeleportAIToPosition") == before && frames++ < 200) Frames(1);
        ASSERT_EQ(brain->log.Count("TeleportAIToPosition"), before + 1);
        const double at = engine::Time::timeAsDouble();
        if (n > 0) {
            // With frames of 1/32 s the gap is 34 frames, not the 32 that make up the interval.
            // The first teleport has no predecessor to measure from.
            EXPECT_NEAR(at - last, 1 + 2 * kFrame, 1e-6) << "once the timer is below 0, not at 0";
        }
        last = at;
        EXPECT_EQ(events, n + 1);
        EXPECT_GT(Vector3::Distance(agent->transform()->position(), player->transform()->position()), 9);
        EXPECT_EQ(GunModel(), guns[n]);
        // Looked up again in each round, because the previous gun and its muzzle have been
        // replaced.
        Transform* muzzle = gunRoot->GetChild(0)->Find("BulletSpawn");
        // This compares the muzzle itself. The recorder's text below tells only a pointer from
        // null, so it could not show that the right one was passed.
        EXPECT_EQ(aim->spawn.get(), muzzle);
        EXPECT_EQ(gun->log.Last("SetBulletSpawn"), Rec("SetBulletSpawn", muzzle));
        // The entries were given the rates 11, 12 and 13, so the rate reveals which entry is in
        // use and that they are taken in order.
        const float rate = 11.f + static_cast<float>(n);
        EXPECT_EQ(gun->log.Last("SetRateOfFire"), Rec("SetRateOfFire", rate));
        EXPECT_EQ(gun->log.Last("SetBurstFireRate"), Rec("SetBurstFireRate", rate * 2));
        EXPECT_EQ(gun->log.Last("SetMinPauseTime"), Rec("SetMinPauseTime", 0.5f));
        EXPECT_EQ(gun->log.Last("SetRandomPauseTimeAdd"), Rec("SetRandomPauseTimeAdd", 0.25f));
        EXPECT_EQ(gun->log.Last("SetMinRoundsPerVolley"), Rec("SetMinRoundsPerVolley", 4));
        EXPECT_EQ(gun->log.Last("SetMaxRoundsPerVolley"), Rec("SetMaxRoundsPerVolley", 6));
        EXPECT_EQ(gun->log.Last("SetPelletsPerShot"), Rec("SetPelletsPerShot", 2));
        // Checks the order as well as the call: a setter called after InitThongso would leave the
        // timings based on old values.
        EXPECT_EQ(gun->log.Names().back(), "InitThongso") << "the timings are derived from the new values";
        EXPECT_EQ(gun->log.Count("InitThongso"), n + 1);
    }
    // Several times the interval of 1 s, so a further teleport would have had time to happen.
    Seconds(5);
    EXPECT_EQ(brain->log.Count("TeleportAIToPosition"), 3) << "no entry left: the agent stays";
    EXPECT_EQ(GunModel(), guns[2]);
    EXPECT_TRUE(agent->activeSelf());
}

TEST_F(TeleportArena, EnoughDamageTeleportsAtOnceUnlessTheAgentIsNearlyDead) {
    struct Case {
        float healthLeft;
        // Three hits of 100 are needed: at 200 nothing happens, at 300 the agent teleports. An
        // agent with exactly 300 health left already counts as nearly dead and stays.
        int teleports;
    } cases[] = {{1000, 1}, {300, 0}, {250, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.healthLeft);
        // One entry is used per teleport, so each row fills the list and sets the position in it
        // back to 0.
        teleport->TeleportData = {Entry(WeaponName::AR_AK47, 10), Entry(WeaponName::AR_AK47, 10)};
        teleport->teleportTime = 0;
        teleport->currDamage = 0;
        teleport->minTime = teleport->maxTime = 1000;
        Frames(1);
        brain->log.Clear();
        health->healthValue = c.healthLeft;
        // An easily recognised value. No frame runs during the hits, so afterwards it is either
        // still 2 or has been replaced by the 1000 that the equal bounds force.
        teleport->currTimer = 2;
        teleport->UpdateDamage(100);
        teleport->UpdateDamage(100);
        EXPECT_EQ(brain->log.Count("TeleportAIToPosition"), 0);
        teleport->UpdateDamage(100);
        EXPECT_EQ(brain->log.Count("TeleportAIToPosition"), c.teleports);
        // The sum starts again from 0 whether or not the agent teleported, so a refused teleport
        // is not tried again at the very next hit.
        EXPECT_FLOAT_EQ(teleport->currDamage, 0);
        EXPECT_FLOAT_EQ(teleport->currTimer, c.teleports ? 1000.f : 2.f) << "the timer is drawn afresh";
        Seconds(1);  // back from the disappearance
    }
}

// Follows the disappearance step by step: the agent moves at once, its model is hidden a frame
// later, the whole agent is switched off the frame after that, and DisappearTime then passes. It
// comes back first as an object and one frame later with its model and its thinking.
TEST_F(TeleportArena, TheAgentVanishesAndComesBackThinkingWithTheNextGun) {
    teleport->TeleportData = {Entry(WeaponName::SMG_UMP45, 10)};
    GameObject* marker = GameObject::Create("Marker");
    brain->warningIndicator = marker->AddComponent<TestWarningMarker>();
    Frames(1);
    teleport->TeleportAIToRandomPosition();
    EXPECT_TRUE(model->activeSelf()) << "it fights one frame at its destination";
    Frames(1);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(agent->activeSelf());
    // The brain lets go of the marker one frame before the marker's object is found to be gone, so
    // it does not hold on to a destroyed one.
    EXPECT_EQ(brain->warningIndicator, nullptr);
    EXPECT_EQ(gun->log.Count("StopFiringCycle"), 1);
    Frames(1);
    EXPECT_TRUE(Named("Marker").empty());
    EXPECT_FALSE(agent->activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(agent->activeSelf());
    // The agent is active again but must not think yet; firing and state are reset in the frame in
    // which thinking resumes.
    EXPECT_EQ(brain->log.Count("AICycle"), 0);
    Frames(1);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(brain->log.Count("ResetStateAfterTeleport"), 1);
    EXPECT_EQ(gun->log.Count("ResetFireStatus"), 1);
    EXPECT_EQ(brain->log.Count("AICycle"), 1) << "it thinks again";
    EXPECT_EQ(brain->log.Count("SetMainPlayerIsTarget"), 1);
    EXPECT_EQ(GunModel(), "SMG_UMP45(Clone)");
}

TEST_F(TeleportArena, NoDestinationKeepsTheAgentInPlaceAndChangesTheRest) {
    struct Case {
        std::vector<Vector3> points;
        // With several equally good points the choice is random, so a row lists the acceptable
        // ones. With no points at all the list holds the agent's own place.
        std::vector<Vector3> landings;  // where it may land
    } cases[] = {
        {{}, {{0, 0, 5}}},
        {{{0, 0, 3}, {4, 0, 0}}, {{0, 0, 3}, {4, 0, 0}}},  // all within 9 m: any of them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        // Undoes the previous row's move; the row without points expects the agent to be found
        // exactly here.
        agent->transform()->SetPosition({0, 0, 5});
        teleport->PositionTeleport.clear();
        for (const Vector3& p : c.points) teleport->PositionTeleport.push_back(Point("P", p));
        teleport->TeleportData = {Entry(WeaponName::AT_RPG7, 10)};
        teleport->teleportTime = 0;
        Frames(1);
        teleport->TeleportAIToRandomPosition();
        const Vector3 at = agent->transform()->position();
        EXPECT_TRUE(std::find(c.landings.begin(), c.landings.end(), at) != c.landings.end()) << at.x << "," << at.z;
        EXPECT_EQ(GunModel(), "AT_RPG7(Clone)");
        // The entry is used up and its gun handed over even when there was nowhere to go.
        EXPECT_EQ(teleport->teleportTime, 1);
        Seconds(1);
        EXPECT_TRUE(agent->activeSelf());
    }
}

TEST_F(TeleportArena, EachGunBringsItsControllerAndMuzzleFlash) {
    struct Case {
        WeaponName weapon;
        // Matters for some guns only: with the AR_AK47, EVELYN gets a controller of her own while
        // SOLIDER gets the rifle one.
        AgentType kind;
        std::string controller;  // empty: unchanged
        std::string flash;       // "-": unchanged, "null": cleared
        std::string model;
    } cases[] = {
        {WeaponName::AR_AK47, AgentType::EVELYN, "Evelyn_Controller", "MzFlash_Rifle_01", "AR_AK47(Clone)"},
        {WeaponName::AR_AK47, AgentType::SOLIDER, "RIF_Controller", "MzFlash_Rifle_01", "AR_AK47(Clone)"},
        {WeaponName::SHOTGUN_KS23, AgentType::SOLIDER, "RIF_Controller", "MzFlash_Shotgun_01", "OldGun"},
        {WeaponName::SMG_UMP45, AgentType::ZOMBIE, "SMG_Controller", "MzFlash_SMG_01", "SMG_UMP45(Clone)"},
        {WeaponName::AT_RPG7, AgentType::SOLIDER, "RPG_Controller", "MzFlash_RPG_01", "AT_RPG7(Clone)"},
        {WeaponName::SR_AWP, AgentType::SOLIDER, "", "null", "SR_AWP(Clone)"},
        {WeaponName::SR_AWP, AgentType::EVELYN, "Evelyn_Controller", "null", "SR_AWP(Clone)"},
        {WeaponName::GRENADE_M67, AgentType::ZOMBIE, "Zombie_Controller", "-", "OldGun"},
        {WeaponName::NONE, AgentType::SOLIDER, "HANDFREE_Controller", "-", "OldGun"},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.weapon)) + " " + std::string(EnumName(c.kind)));
        while (gunRoot->childCount() > 0) engine::DestroyImmediate(gunRoot->GetChild(0)->gameObject());
        // Each row starts with a single old gun. The previous model is destroyed immediately
        // because no frame runs between rows, and a leftover would make GunModel() answer "?".
        Child(gunRoot->gameObject(), "OldGun");
        // Blanked so that a gun which leaves the controller alone can be recognised by the empty
        // path.
        animator->SetController("");
        gun->log.Clear();
        brain->agentType = c.kind;
        teleport->ChangeGun(c.weapon);
        EXPECT_EQ(GunModel(), c.model) << "a gun without a template keeps the old model";
        EXPECT_EQ(animator->controller, c.controller.empty() ? "" : "AIAnimController/" + c.controller);
        if (c.flash == "-") {
            // "-" means the setter is not called at all. That differs from "null", where it is
            // called to clear the flash.
            EXPECT_EQ(gun->log.Count("SetMuzzleFlash"), 0);
        } else {
            GameObject* expected = c.flash == "null" ? nullptr : Load("FX/Prefabs/" + c.flash);
            if (c.flash != "null") {
                // Needed because a template that failed to load would quietly turn the expected
                // text into the one for null.
                ASSERT_NE(expected, nullptr);
            }
            EXPECT_EQ(gun->log.Last("SetMuzzleFlash"), Rec("SetMuzzleFlash", expected));
        }
        // These calls are expected only where a new model was created, as they point to places
        // inside it.
        if (c.model != "OldGun") {
            Transform* flashSpawn = gunRoot->GetChild(0)->Find("FlashSpawn");
            EXPECT_EQ(gun->log.Last("SetMuzzleFlashSpawn"), Rec("SetMuzzleFlashSpawn", flashSpawn));
            EXPECT_EQ(gun->log.Last("SetCheckBullet"),
                      Rec("SetCheckBullet", gunRoot->GetChild(0)->Find("BulletSpawn")))
                << "no CheckBullet: the bullet spawn checks";
            EXPECT_EQ(gun->log.Count("SetAudioSource"), 1);
        }
    }
}

}  // namespace
}  // namespace game::bosstest
