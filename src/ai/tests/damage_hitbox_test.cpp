// Hit boxes and health: the team rule and who is paid for a kill, zone multipliers and head shots,
// the zombie's body-shot rule, one hit per body per explosion, stuns, shields, the crawl, the kill
// rewards and the death.
#include <gtest/gtest.h>

#include "ai/damage/GrenadeScript.h"
#include "ai/tests/damage_fixture.h"
#include "engine/Layers.h"
#include "engine/audio/AudioSource.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Vector3;

// Sends damage records through hit boxes and straight into health, then reads what came of them. A
// box applies the team rule, its zone multiplier and the explosion filters before handing damage
// to the agent's health; health takes it off shields and itself, informs the brain and, on a kill,
// has points paid and the mission told. The first suite enters at the box, the second past it.
// Outcomes show in the health left and in the call logs of the game manager and the brain, so
// looping tests that count the manager's entries clear its log for each case.
class HitBoxes : public DamageFixture {};

TEST_F(HitBoxes, TeamRuleDecidesWhatCountsAndWhoIsPaid) {
    // The player is team 0, allied with team 2. Each victim is a soldier of its team, allied with team 3.
    struct Case {
        const char* what;
        int victimTeam;
        int shooterTeam;
        bool hurts;
        bool paid;
    };
    const Case cases[] = {
        {"enemy shot by the player", 1, 0, true, true},
        {"own team", 1, 1, false, false},
        {"allied team of the victim", 1, 3, false, false},
        {"no team", 1, -1, true, false},
        {"enemy shot by an enemy of it", 1, 4, true, false},
        {"the player's ally shot by an enemy", kPlayerAlly, 1, true, false},
        {"the player's ally shot by the player", kPlayerAlly, 0, true, false},
        {"the player's own team", 0, 0, false, false},
    };
    int n = 0;
    // Health of 50 against a bullet of 60 turns every hit that counts into a kill, so one case
    // shows both whether it hurt and whether it paid. Pay needs the player's team as shooter and a
    // victim that is not on its side: a shooter of no team or of team 4 kills unpaid.
    for (const Case& c : cases) {
        gm->log.Clear();
        ++n;
        AgentParts a = MakeAgent("Victim" + std::to_string(n), {0, 0, 10.f * n}, c.victimTeam, {},
                                 [](AgentParts& p) { p.record->alliedTeamsIDs_ = {3}; });
        a.health->health_ = 50;
        BulletInfo shot(60.f, c.shooterTeam);
        a.body->Damage(&shot);
        EXPECT_EQ(a.health->health() < 50, c.hurts) << c.what;
        EXPECT_EQ(gm->log.Count("OnEnemyDie"), c.hurts ? 1 : 0) << c.what;
        EXPECT_EQ(gm->log.Count("TrackMultilKill"), c.paid ? 1 : 0) << c.what;
        EXPECT_EQ(gm->log.Last("AddBattlePoint") == "AddBattlePoint(GIET_LINH, 1, 0, )", c.paid) << c.what;
    }
}

TEST_F(HitBoxes, HeadShotsAndZoneMultipliers) {
    struct Case {
        const char* what;
        AgentType kind;
        bool head;
        float multiplier;
        MISSION_TYPE mission;
        float lost;
        float recordAfter;  // what later receivers of the same record see
    };
    // The multiplier scales what the health loses but not the record: 40 x 2.5 takes 100 and
    // leaves 40 in it. The zombie's body rule does change the record, to 6, and then 6 x 1.5 takes
    // 9. A head hit or a base attack skips that rule, so 40 x 1.5 takes 60, and a bomber zombie's
    // body takes the full 40.
    const Case cases[] = {
        {"soldier body", AgentType::SOLIDER, false, 1, MISSION_TYPE::STORY, 40, 40},
        {"soldier head", AgentType::SOLIDER, true, 2.5f, MISSION_TYPE::STORY, 100, 40},
        {"zombie body: 6 before the multiplier", AgentType::ZOMBIE, false, 1.5f, MISSION_TYPE::STORY, 9, 6},
        {"zombie head: the full bullet", AgentType::ZOMBIE, true, 1.5f, MISSION_TYPE::STORY, 60, 40},
        {"zombie body in a base attack", AgentType::ZOMBIE, false, 1.5f, MISSION_TYPE::BSN, 60, 40},
        {"bomber zombie body", AgentType::ZOMBIE_NO, false, 1, MISSION_TYPE::STORY, 40, 40},
    };
    int n = 0;
    for (const Case& c : cases) {
        gm->missionType = c.mission;
        ++n;
        AgentParts a = MakeAgent("Target" + std::to_string(n), {0, 0, 10.f * n}, 1, {}, [&](AgentParts& p) {
            p.brain->agentType = c.kind;
            (c.head ? p.head : p.body)->damageMultiplyer_ = c.multiplier;
        });
        a.health->health_ = 1000;
        BulletInfo shot(40.f, 0);
        (c.head ? a.head : a.body)->Damage(&shot);
        EXPECT_FLOAT_EQ(1000 - a.health->health(), c.lost) << c.what;
        EXPECT_FLOAT_EQ(shot.damage, c.recordAfter) << c.what;
    }
}

TEST_F(HitBoxes, PlainZombieTakesTenHealthAndCrawlsAfterABodyShot) {
    AgentParts z =
        MakeAgent("Zombie", {0, 0, 10}, 1, {}, [](AgentParts& p) { p.brain->agentType = AgentType::ZOMBIE; });
    EXPECT_FLOAT_EQ(z.health->health(), 10);
    BulletInfo shot(100.f, 0);
    // The bullet's 100 counts as 6 on the body: 10 - 6 leaves 4, and 4 of a base of 10 makes
    // hpValue 0.4.
    z.body->Damage(&shot);
    EXPECT_FLOAT_EQ(z.health->health(), 4);
    EXPECT_FLOAT_EQ(z.brain->hpValue, 0.4f);
    // 3 frames stay under the 0.2 s wait and 9 pass it; the 30 after that would show a repeated
    // call.
    Frames(3);
    EXPECT_FALSE(z.brain->log.Called("ChangeToCrawl")) << "the crawl waits 0.2 s";
    Frames(6);
    EXPECT_EQ(z.brain->log.Count("ChangeToCrawl"), 1);
    Frames(30);
    EXPECT_EQ(z.brain->log.Count("ChangeToCrawl"), 1) << "once";
}

TEST_F(HitBoxes, AnExplosionHurtsABodyOnceAndTheNextOneAgain) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {}, [](AgentParts& p) {
        for (int i = 0; i < 3; ++i) AddBox(p, "Limb", {0.3f * i, 0.4f, 0}, 0.2f, false);
    });
    a.health->health_ = 1000;
    std::vector<HitBox*> boxes = a.model->GetComponentsInChildren<HitBox>();
    ASSERT_EQ(boxes.size(), 5u);

    GameObject* first = GameObject::Create("Blast1");
    GameObject* second = GameObject::Create("Blast2");
    // Every box gets a fresh record, so only the blast object they share can mark the hits as one
    // explosion. Without that, five boxes would cost 500 instead of 100.
    auto hitAll = [&](GameObject* blast) {
        for (HitBox* box : boxes) {
            ExplosionInfo info(100, 0, blast, 0, true);
            box->Damage(&info);
        }
    };
    hitAll(first);
    EXPECT_FLOAT_EQ(a.health->health(), 900);
    hitAll(first);
    EXPECT_FLOAT_EQ(a.health->health(), 900);
    hitAll(second);
    EXPECT_FLOAT_EQ(a.health->health(), 800);
    // A record without its explosion object has no identity to share: each of its hits counts.
    ExplosionInfo anonymous(50, 0, nullptr, 0, true);
    a.body->Damage(&anonymous);
    a.head->Damage(&anonymous);
    EXPECT_FLOAT_EQ(a.health->health(), 700);
}

TEST_F(HitBoxes, ExplosionFiltersOfABox) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {}, [](AgentParts& p) {
        // The body takes no explosion damage in general but makes an exception for the main
        // player's direct hits; the head is switched off altogether.
        p.body->TakeExplosionDamage = false;
        p.body->TakeDirectExplosionDamageFromMainPlayer = true;
        p.body->ParentHixBoxGroup.reset();
        p.head->isActive_ = false;
    });
    a.health->health_ = 1000;
    ExplosionInfo enemyBlast(100, 1, nullptr, 0, false);
    a.body->Damage(&enemyBlast);
    EXPECT_FLOAT_EQ(a.health->health(), 1000) << "an enemy's blast";
    ExplosionInfo playerGrenade(100, 0, nullptr, 0, true);
    a.body->Damage(&playerGrenade);
    EXPECT_FLOAT_EQ(a.health->health(), 900) << "the player's own grenade";
    a.head->Damage(&playerGrenade);
    a.head->Damage(25.f);
    EXPECT_FLOAT_EQ(a.health->health(), 900) << "an inactive box ignores everything";
}

TEST_F(HitBoxes, PropWithoutHealthHandsTheScaledDamageToItsCallbacks) {
    GameObject* barrel = GameObject::Create("Barrel");
    auto* barrelScript = barrel->AddComponent<ExplosiveBarrelScript>();
    GameObject* prop = GameObject::Create("Crate");
    prop->SetTag(names::kTagDestroyable);
    auto* box = prop->AddComponent<HitBox>();
    box->damageMultiplyer_ = 2;
    // Two kinds of callback are attached: one that names a method and carries an argument the hit
    // replaces, and a plain one that only counts. The enemy's shot must run neither.
    box->onHitBoxGetDameTrigger.Add(barrel, "Damage", {1});
    int plainCalls = 0;
    box->onHitBoxGetDameTrigger.Add([&] { ++plainCalls; });

    BulletInfo enemyShot(10.f, 1);
    box->Damage(&enemyShot);
    EXPECT_FLOAT_EQ(barrelScript->health, 50) << "an empty team list takes the player's shots only";
    BulletInfo playerShot(10.f, 0);
    box->Damage(&playerShot);
    EXPECT_FLOAT_EQ(barrelScript->health, 30) << "the designer's 1 is replaced by 10 x 2";
    EXPECT_EQ(plainCalls, 1);
    // Destruction is only pending here, and no frame is stepped afterwards, so the box can still
    // be used for the team list checks below.
    EXPECT_TRUE(prop->destroyPending()) << "a destroyable part breaks off";

    // A filled list replaces the player-only default instead of adding to it: team 1 passes and
    // team 0 no longer does.
    box->AffectByTeamID = {1};
    EXPECT_TRUE(box->CheckBulletAffect(1));
    EXPECT_FALSE(box->CheckBulletAffect(0));
}

TEST_F(HitBoxes, StunPaysItsBattlePointsOnce) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {});
    a.body->StunAI(2);
    EXPECT_TRUE(a.brain->IsStunning());
    // A second stun through another box reaches the brain again, but the points go by agent, not
    // by box, and are not paid twice.
    a.head->StunAI(2);
    EXPECT_EQ(a.brain->log.Count("StunAI"), 2);
    EXPECT_EQ(gm->log.Count("AddBattlePoint"), 1);
    EXPECT_EQ(gm->log.Last("AddBattlePoint"), "AddBattlePoint(NEM_SUNG_STUN, 1, 0, )");
    Seconds(2.2);
    EXPECT_FALSE(a.brain->IsStunning()) << "the stun lasts its time in game time";

    AgentParts boss =
        MakeAgent("Boss", {0, 0, 20}, 1, {}, [](AgentParts& p) { p.brain->enableSkills = true; });
    boss.body->StunAI(2);
    EXPECT_FALSE(boss.brain->log.Called("StunAI")) << "a boss casting skills is not stunned";
    AgentParts ally = MakeAgent("Ally", {0, 0, 30}, kPlayerAlly, {});
    ally.body->StunAI(2);
    // The count is still the 1 from the first agent, so this covers the boss as well as the ally.
    EXPECT_EQ(gm->log.Count("AddBattlePoint"), 1) << "the player's ally pays nothing";
}

// These tests mostly call health directly with a DamageInfo of their own, so no box's team rule or
// zone multiplier comes in between, and the head shot flag is whatever the test passes.
class Health : public DamageFixture {};

TEST_F(Health, ShieldsThatBlockAndShieldsThatDoNot) {
    for (bool blocking : {true, false}) {
        AgentParts a = MakeAgent(blocking ? "Blocking" : "Open", {0, 0, blocking ? 10.f : 20.f}, 1, {},
                                 [&](AgentParts& p) {
                                     p.health->shields_ = 25;
                                     p.health->shieldsBlockDamage = blocking;
                                 });
        // Blocking shields of 25 swallow 25 of the 30, so 5 reach the health and leave 95. Open
        // shields are emptied too, but the whole 30 gets through and leaves 70.
        a.health->Damage(DamageInfo(30, 0, DamageType::GUN, nullptr, false));
        EXPECT_FLOAT_EQ(a.health->shields(), 0) << blocking;
        EXPECT_FLOAT_EQ(a.health->health(), blocking ? 95 : 70) << blocking;
        EXPECT_EQ(a.brain->log.Last("ShouldFireFromCover"), "ShouldFireFromCover(false)");
    }
}

TEST_F(Health, ShieldsComeBackAfterTheQuietTime) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {}, [](AgentParts& p) {
        p.health->shields_ = 10;
        p.health->shieldsBlockDamage = true;
    });
    a.health->Damage(DamageInfo(8, 0, DamageType::GUN, nullptr, false));
    EXPECT_FLOAT_EQ(a.health->shields(), 2);
    // Nothing returns in the first 4.5 s after the hit; 6.5 s after it the shields are back at
    // their full 10, and not above.
    Seconds(4.5);
    EXPECT_FLOAT_EQ(a.health->shields(), 2);
    Seconds(2);
    EXPECT_FLOAT_EQ(a.health->shields(), 10);
    EXPECT_EQ(a.brain->log.Last("ShouldFireFromCover"), "ShouldFireFromCover(true)");
}

TEST_F(Health, KillRewardsByKindHeadShotAndWeapon) {
    struct Case {
        const char* what;
        AgentType kind;
        DamageType type;
        bool headShot;
        std::vector<std::string> paid;
        int meleeKills;
    };
    // Points are compared in order: the kind of enemy first, then the head shot, then the weapon.
    // An explosion on a head box earns no head shot bonus. The melee counter also takes light
    // saber, jetpack and thrown kills, though a light saber earns no extra points.
    const Case cases[] = {
        {"soldier, head shot with a gun",
         AgentType::SOLIDER,
         DamageType::GUN,
         true,
         {"GIET_LINH", "HEAD_SHOT"},
         0},
        {"soldier, grenade on the head box",
         AgentType::SOLIDER,
         DamageType::EXPLOSION,
         true,
         {"GIET_LINH"},
         0},
        {"zombie, punched",
         AgentType::ZOMBIE_MU,
         DamageType::MELEE,
         false,
         {"GIET_ZOMBIE_THUONG", "MELEE_KILL_ZOMBIE"},
         1},
        {"dog, light saber", AgentType::DOG, DamageType::LIGHTSABER, false, {"GIET_CHO"}, 1},
        {"bomber, rammed",
         AgentType::ZOMBIE_NO,
         DamageType::JETPACK,
         false,
         {"GIET_ZOMBIE_NO", "JETPACK_KILL_ENEMY"},
         1},
        {"dog zombie, thrown at",
         AgentType::ZOMBIE_CHO,
         DamageType::THROW,
         true,
         {"GIET_ZOMBIE_CHO", "HEAD_SHOT_ZOMBIE", "NEM_VAT_DUNG_TRUNG"},
         1},
        {"nothing named", AgentType::NONE, DamageType::OTHER, false, {}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        gm->log.Clear();
        gm->meleeKillCount = 0;
        ++n;
        AgentParts a = MakeAgent("Kill" + std::to_string(n), {0, 0, 10.f * n}, 1, {},
                                 [&](AgentParts& p) { p.brain->agentType = c.kind; });
        a.health->health_ = 10;
        a.health->Damage(DamageInfo(20, 0, c.type, nullptr, c.headShot));
        std::vector<std::string> paid;
        // The name and its opening bracket are 15 characters long, so the text from there to the
        // first comma is the reward, such as GIET_LINH.
        for (const auto& call : gm->log.calls)
            if (call.name == "AddBattlePoint") paid.push_back(call.text.substr(15, call.text.find(',') - 15));
        EXPECT_EQ(paid, c.paid) << c.what;
        EXPECT_EQ(gm->meleeKillCount, c.meleeKills) << c.what;
    }
}

TEST_F(Health, FarmMultiplierAndTheRopeBonus) {
    player->roping = true;
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {}, [](AgentParts& p) { p.brain->bpMultiply = 1.5f; });
    a.health->Damage(DamageInfo(200, 0, DamageType::GUN, nullptr, false));
    // The whole order is checked: the multi-kill count, the points for the kill, the rope bonus,
    // the die sound and last OnEnemyDie. Init is there because this test does not clear the log
    // first.
    EXPECT_EQ(gm->log.Names(), (std::vector<std::string>{"Init", "TrackMultilKill", "AddBattlePoint",
                                                         "AddBattlePoint", "LoadDieSound", "OnEnemyDie"}));
    EXPECT_EQ(gm->log.Last("AddBattlePoint"), "AddBattlePoint(DU_DAY_KILL_ENEMY, 1.5, 0, )");
}

TEST_F(Health, DeathRunsOnceAndLaysTheBodyDown) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {});
    a.health->Damage(DamageInfo(60, 1, DamageType::EXPLOSION, nullptr, false));
    EXPECT_TRUE(a.health->enabled()) << "alive at 100 - 60";
    DamageInfo killing(60, 1, DamageType::EXPLOSION, nullptr, false);
    killing.UseRagdoll = true;
    a.health->Damage(killing);
    // Sent to a body that is already dead; the counts of 1 below show that it is ignored.
    a.health->Damage(killing);

    EXPECT_EQ(a.brain->log.Count("KillAI"), 1);
    EXPECT_EQ(gm->log.Count("OnEnemyDie"), 1)
        << "an enemy's grenade pays nothing, but the mission hears of the death";
    EXPECT_FALSE(gm->log.Called("AddBattlePoint"));
    EXPECT_FALSE(a.health->enabled());
    const int water = engine::LayerMask::NameToLayer(names::kLayerWater);
    EXPECT_EQ(a.body->gameObject()->layer(), water);
    EXPECT_EQ(a.head->gameObject()->layer(), water);
    EXPECT_FALSE(a.model->GetComponent<engine::Animator>()->enabled()) << "a ragdoll death";
    Seconds(4.1);
    // The player's record holds number 1, so the first agent made carries UID2 in its name.
    EXPECT_EQ(GameObject::Find("Agent_UID2/Model"), nullptr) << "the body goes after 4 s";
}

TEST_F(Health, ABodyMadeWithoutHealthReadsEmpty) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {}, [](AgentParts& p) { p.health->health_ = 0; });
    EXPECT_FLOAT_EQ(a.health->baseHealth(), 0);
    // hpValue is a share of the base health, which was fixed at 0 before this call raises the
    // health to 30; dividing the remaining 20 by it would give infinity.
    a.health->SetHealth(30);
    a.health->Damage(DamageInfo(10, 0, DamageType::GUN, nullptr, false));
    EXPECT_FLOAT_EQ(a.health->health(), 20);
    EXPECT_FLOAT_EQ(a.brain->hpValue, 0) << "no division by a base health of 0";
}

TEST_F(Health, MeleeOfTheRecordReachesHealthWithTheVictimsTeam) {
    AgentParts a = MakeAgent("Agent", {0, 0, 10}, 1, {});
    a.record->ApplyDamage(30);
    EXPECT_FLOAT_EQ(a.health->health(), 70);
    // The player's record passes the amount on to the player's own Damage, and the fake player
    // counts as dead after it.
    playerRecord->ApplyDamage(5);
    EXPECT_EQ(player->log.Last("Damage(float)"), "Damage(float)(5)");
    EXPECT_TRUE(player->DeadAlready());
}

}  // namespace
}  // namespace game
