// The bosses' templates among the game's assets: they load, their parts are wired to one another,
// and a drone boss made from its template fights, overheats and dies.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "boss_support.h"
#include "bosses/AIDroneBoss.h"
#include "bosses/AIHelicopter.h"
#include "bosses/AIHelicopterPathManager.h"
#include "bosses/AiHelicopterBoss.h"
#include "bosses/AISpiderBoss.h"
#include "bosses/AITransformerBoss.h"
#include "bosses/TransformerSkillBase.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace game::bosstest {
namespace {

// Roots the world's resource loading at the game's own assets, so the paths passed to Load in
// these tests resolve to the templates the game itself uses.
engine::WorldOptions GameAssets() {
    engine::WorldOptions o;
    o.assetRoot = TAVIK_NET_ASSETS;
    return o;
}

// The options have to go through the base constructor, because the arena is already set up when a
// test body makes its first Load call.
class TemplateArena : public BossArena {
protected:
    TemplateArena() : BossArena(GameAssets()) {}
};

TEST_F(TemplateArena, TheBossesTemplatesLoad) {
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run reports each path
    // that does not load, and the trace names it. Loading is all that is checked here; the tests
    // below instantiate the bosses.
    for (const char* path : {"Prefabs/Boss/DroneBoss", "Prefabs/Boss/Helicopter", "Prefabs/Boss/SpiderBoss",
                             "Prefabs/Boss/HelicopterBoss", "Prefabs/Boss/Paratrooper", "Prefabs/Boss/BossWreck",
                             "Prefabs/Boss/TransformerBoss", "Prefabs/Boss/TransformerMissile",
                             "Prefabs/Boss/TransformerMissileMarker", "Prefabs/Boss/TransformerLaserUnit",
                             "Prefabs/Effect/PhaseChangeGroup", "FX/Prefabs/MzFlash_Pistol_01", "FX/Prefabs/MzFlash_SMG_01",
                             "FX/Prefabs/MzFlash_Rifle_01", "FX/Prefabs/MzFlash_Shotgun_01", "FX/Prefabs/MzFlash_RPG_01"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(Load(path), nullptr);
    }
    // Controllers are assets of their own type, not prefabs, so they go through the typed loader
    // instead of the arena's Load.
    for (const char* path : {"AIAnimController/DroneBoss_Controller", "AIAnimController/SpiderBoss_Controller",
                             "AIAnimController/TransformerBoss_Controller", "AIAnimController/RIF_Controller",
                             "AIAnimController/PIS_Controller", "AIAnimController/SMG_Controller",
                             "AIAnimController/RPG_Controller", "AIAnimController/Evelyn_Controller",
                             "AIAnimController/HANDFREE_Controller"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(engine::Resources::Load<engine::AnimatorController>(path), nullptr);
    }
}

TEST_F(TemplateArena, ADroneBossFromItsTemplateFightsOverheatsAndDies) {
    // The instance is named after its template with "(Clone)" added, which is why the lookups by
    // name below use that form.
    GameObject* go = engine::Instantiate(Load("Prefabs/Boss/DroneBoss"), Vector3(0, 10, 30), engine::Quaternion::identity);
    ASSERT_NE(go, nullptr);
    auto* drone = go->GetComponent<AIDroneBoss>();
    ASSERT_NE(drone, nullptr);
    // These comparisons are by address with the children of this very instance. A reference that
    // still led to the template's own objects would have the right name but fail here.
    EXPECT_EQ(drone->Shield.get(), go->transform()->Find("Shield")->gameObject());
    EXPECT_EQ(drone->BulletSpawner.get(), go->transform()->Find("Gun/BulletSpawn"));
    EXPECT_EQ(drone->muzzleFlashSpawn.get(), go->transform()->Find("Gun/FlashSpawn"));
    EXPECT_EQ(drone->GreBulletSpawner.get(), go->transform()->Find("Launcher/BulletSpawn"));
    EXPECT_EQ(drone->GreMuzzleFlashSpawn.get(), go->transform()->Find("Launcher/FlashSpawn"));
    ASSERT_NE(drone->BossAnimator.get(), nullptr);
    EXPECT_TRUE(drone->BossAnimator->hasController());
    EXPECT_EQ(drone->layerMask, LevelMask());
    // Has to be an ASSERT, since the names are read through these references next.
    ASSERT_TRUE(drone->BulletPrefab && drone->GrePrefab && drone->DiePrefabs);
    EXPECT_EQ(drone->BulletPrefab->name(), "AIBullet");
    EXPECT_EQ(drone->GrePrefab->name(), "AIGrenade");

    // What the scene gives it.
    auto* bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
    drone->HPBar = bar;
    // Two points, the first at the drone's own start, so that there is another one to fly to.
    for (Vector3 p : {Vector3(0, 10, 30), Vector3(10, 10, 30)}) {
        GameObject* point = GameObject::Create("Patrol");
        point->transform()->SetPosition(p);
        drone->PatrolPos.emplace_back(point->transform());
    }
    int deaths = 0;
    drone->OnHellicopterDieTrigger.Add([&] { ++deaths; });

    Seconds(3);
    EXPECT_TRUE(bar->visible);
    EXPECT_FALSE(Named("AIBullet(Clone)").empty()) << "it fires its template's bullets";
    EXPECT_FALSE(Named("AIGrenade(Clone)").empty()) << "and grenades";

    // In the drone's own tests a shield hit costs 2 of 100 energy, so 50 hits would spend even a
    // full store, and the 3 s of firing before have already used part of it. The state is read a
    // frame later because the change to OVERHEAT is made in the drone's update, not in the hit.
    for (int i = 0; i < 50; ++i) drone->OnShieldGetHit();
    Frames(1);
    EXPECT_EQ(drone->CurrentState, AIDroneBoss::AIDroneBossState::OVERHEAT);
    EXPECT_TRUE(drone->BossAnimator->GetBool("overheat"));
    Seconds(0.6);
    EXPECT_FALSE(drone->Shield->activeSelf());

    // One hit has to take the health below zero, since a drone at exactly 0 goes on flying. The
    // death event is raised inside the damage call and so is counted at once, while the object
    // itself leaves the world only with the next frame.
    SendDamage(go, 6000.f);
    EXPECT_EQ(deaths, 1);
    Frames(1);
    EXPECT_TRUE(Named("DroneBoss(Clone)").empty());
    EXPECT_EQ(Named("BossWreck(Clone)").size(), 1u);
}

TEST_F(TemplateArena, AHelicopterFromItsTemplateFliesItsPathsFiresAndCountsItsDestruction) {
    GameObject* go = engine::Instantiate(Load("Prefabs/Boss/Helicopter"), Vector3(0, 20, 40), engine::Quaternion::identity);
    ASSERT_NE(go, nullptr);
    auto* heli = go->GetComponent<AIHelicopter>();
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(heli->BulletSpawner.get(), go->transform()->Find("Gun/BulletSpawn"));
    // Nothing from a scene is assigned to this one: its paths and its gun have to work from the
    // template alone.
    Seconds(3);
    auto* clips = go->GetComponent<engine::Animation>();
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->isPlaying()) << "it plays one of its own paths";
    EXPECT_FALSE(Named("AIBullet(Clone)").empty());
    EXPECT_EQ(gm->helicopters.size(), 1u);

    // The mission's log entry and the removal from the helicopter list both happen within the
    // damage call; only the object's disappearance and the wreck are looked for after a frame.
    SendDamage(go, 2000.f);
    EXPECT_EQ(gm->log.Last("OnHellicopterDestroy"), "OnHellicopterDestroy(false, Kill_Helicopter)")
        << "the mission counts it toward its helicopter goal";
    EXPECT_TRUE(gm->helicopters.empty());
    Frames(1);
    EXPECT_TRUE(Named("Helicopter(Clone)").empty());
    EXPECT_EQ(Named("BossWreck(Clone)").size(), 1u);
}

TEST_F(TemplateArena, ASpiderBossFromItsTemplateFightsAndDies) {
    // Puts the player straight ahead of the boss, which stands at the origin facing +z.
    player->transform()->SetPosition({0, 0, 25});
    GameObject* go = engine::Instantiate(Load("Prefabs/Boss/SpiderBoss"), Vector3::zero, engine::Quaternion::identity);
    ASSERT_NE(go, nullptr);
    auto* boss = go->GetComponent<AISpiderBoss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->rightGunBulletSpawn.get(), go->transform()->Find("Upper/RightGun/Muzzle"));
    EXPECT_EQ(boss->fireWallSkillParams.fireWallTransform.get(), go->transform()->Find("FireWall")->gameObject());
    ASSERT_TRUE(boss->machineFireParams.bulletPrefab && boss->rpgFireParams.bulletPrefab);
    EXPECT_EQ(boss->rpgFireParams.bulletPrefab->name(), "PRG7Bullet");
    // The guns aim forward, the right one on the right.
    EXPECT_GT(boss->rightGunBulletSpawn->position().z, 1);
    EXPECT_GT(boss->rightGun->position().x, 0);

    // What the scene gives it.
    auto* bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
    boss->hpBar = bar;
    boss->borders = GameObject::Create("Borders")->transform();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(6, 0, -4), Vector3(-6, 0, -4)}) {
        GameObject* point = GameObject::Create("Patrol");
        point->transform()->SetPosition(p);
        boss->patrolPos.emplace_back(point->transform());
    }
    int deaths = 0, removals = 0;
    boss->onSpiderBossDie.Add([&] { ++deaths; });
    boss->onDestroySpiderBossGameObject.Add([&] { ++removals; });

    // The capture starts before the first frame of the fight, and a line containing "parameter"
    // logged in the next 8 s fails the test with its text.
    engine::LogCapture logs;
    Seconds(8);
    for (const auto& line : logs.Lines()) EXPECT_EQ(line.text.find("parameter"), std::string::npos) << line.text;
    EXPECT_TRUE(bar->visible);
    // Fails only if neither kind of bullet exists; one weapon having fired is enough.
    EXPECT_FALSE(Named("AIBullet(Clone)").empty() && Named("PRG7Bullet(Clone)").empty()) << "it fires";

    // Death comes in two stages: the die event and the hiding of the bar happen within the damage
    // call, while the object stays for a while and raises its removal event later, within the 3.2
    // s run below.
    SendDamage(go, 9000.f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(bar->visible);
    Seconds(3.2);
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(Named("SpiderBoss(Clone)").empty());
}

TEST_F(TemplateArena, AHelicopterBossFromItsTemplateFightsItsPhasesDropsTroopsAndIsCounted) {
    using Phase = AiHelicopterBoss::HelicopterBossPhase;
    GameObject* go = engine::Instantiate(Load("Prefabs/Boss/HelicopterBoss"), Vector3(0, 20, 40), engine::Quaternion::identity);
    ASSERT_NE(go, nullptr);
    // A Ref and not a plain pointer, because the boss is destroyed during the loop below and a Ref
    // then tests false.
    engine::Ref<AiHelicopterBoss> boss = go->GetComponent<AiHelicopterBoss>();
    ASSERT_TRUE(boss);
    ASSERT_EQ(boss->ListHomingMissileSpawn.size(), 2u);
    EXPECT_EQ(boss->ListHomingMissileSpawn[1].get(), go->transform()->Find("MissileRight"));
    auto* bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
    bar->visible = true;
    boss->HPBar = bar;

    std::vector<Phase> phases;
    // Up to 3000 frames of 1/32 s, about 94 s, which bounds the run if a phase never ends.
    for (int frame = 0; frame < 3000 && boss && !boss->IsDestroyed; ++frame) {
        Frames(1);
        // The boss may have gone in the frame just run, so it is tested again before its fields
        // are read. Nothing is recorded until its setup is done.
        if (!boss || !boss->_initSuccessed) continue;
        // Only changes are recorded, so the list holds each phase once per stay, however many
        // frames it lasts.
        if (phases.empty() || phases.back() != boss->CurrentPhase) phases.push_back(boss->CurrentPhase);
        if (boss->m_SwitchingPhase) continue;
        // One hit every 32 frames, or once a second, leaves the phase time to fire. The dropping
        // phase takes no damage and has to end by its own drops.
        if (boss->CurrentPhase != Phase::THA_LINH_DU && frame % 32 == 0) boss->Damage(1000);
    }
    // The loop can stop on IsDestroyed while the object still exists; this frame completes the
    // removal.
    Frames(1);
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::BAN_HOMING_MISSLE, Phase::BAN_DAN_THUONG, Phase::THA_LINH_DU,
                                          Phase::BAN_HOMING_MISSILE_LUA}));
    EXPECT_FALSE(boss) << "destroyed after its last phase";
    EXPECT_FALSE(Named("HomingMissile(Clone)").empty()) << "its missile phases launched missiles";
    EXPECT_FALSE(Named("AIBullet(Clone)").empty());
    const size_t troops = Named("Paratrooper(Clone)").size();
    EXPECT_GE(troops, 6u) << "two drops of 3 to 5 from its drop path's clip events";
    EXPECT_LE(troops, 10u);
    EXPECT_EQ(gm->log.Count("OnHellicopterDestroy"), 1);
    EXPECT_EQ(gm->log.Last("OnHellicopterDestroy"), "OnHellicopterDestroy(false, Kill_Helicopter_Boss)");
}

TEST_F(TemplateArena, ATransformerBossFromItsTemplateFightsItsPhases) {
    // Registers an empty object under the phase change effect's path. It comes before the boss is
    // made, so the boss finds it whenever it loads the effect.
    Template(AITransformerBoss::kPhaseChangeEffect, R"({"prefab": {"name": "PhaseChangeGroup"}})");
    player->transform()->SetPosition({0, 0, 15});
    GameObject* go = engine::Instantiate(Load("Prefabs/Boss/TransformerBoss"), Vector3::zero, engine::Quaternion::identity);
    ASSERT_NE(go, nullptr);
    engine::Ref<AITransformerBoss> boss = go->GetComponent<AITransformerBoss>();
    ASSERT_TRUE(boss);
    ASSERT_EQ(boss->PhaseList.size(), 3u);
    boss->BossCycleThink = 0.125f;  // four frames: its phase clock keeps the game's time exactly
    // Every skill a combo names is there; its starts are counted as its idle-to-running edges.
    std::map<std::string, engine::Ref<TransformerSkillBase>> skills;
    std::map<std::string, int> starts;
    // The map is keyed by object name, so a skill used by several combos is watched once and its
    // starts are not counted twice.
    for (auto& phase : boss->PhaseList)
        for (auto& combo : phase.ComboSkillList)
            for (auto& skill : combo.SkillBases) {
                ASSERT_TRUE(skill) << phase.Name << " / " << combo.Name;
                skills[skill->gameObject()->name()] = skill;
            }
    std::map<std::string, bool> running;
    // Used instead of Seconds because the skills have to be sampled after each frame. The 0.5
    // rounds to the nearest whole number of frames: 0.5 s gives 16 and 1.5 s gives 48.
    auto Run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            Frames(1);
            for (auto& [name, skill] : skills) {
                const bool on = skill && skill->IsActive();
                // A name seen for the first time reads as not running, so a skill already active
                // at its first sample counts as a start.
                if (on && !running[name]) ++starts[name];
                running[name] = on;
            }
        }
    };
    // A name that has no start reads as 0, so the names given here must match the skills' object
    // names exactly.
    auto startsOf = [&](std::initializer_list<const char*> names) {
        int n = 0;
        for (const char* s : names) n += starts[s];
        return n;
    };

    engine::LogCapture logs;
    Run(10);
    for (const auto& line : logs.Lines()) EXPECT_EQ(line.text.find("parameter"), std::string::npos) << line.text;
    EXPECT_EQ(boss->_currentPhaseIndex, 0);
    EXPECT_GE(startsOf({"GunSkill", "RocketSkill", "SweepLaser"}), 2) << "a pick every 4 s";
    EXPECT_EQ(startsOf({"MissileRain", "LaserNet", "TroopDrop", "SatelliteLaser", "Debris"}), 0);

    boss->Damage(3000);
    // 16 frames, enough for four of the boss's thinks at 0.125 s each, in which it notices the
    // damage, changes phase and starts a combo.
    Run(0.5);
    EXPECT_EQ(boss->_currentPhaseIndex, 1) << "the first phase ends by damage";
    EXPECT_EQ(starts["TroopDrop"], 1) << "its repeating combo runs at once";
    // Ends 39.5 s after the damage, with the second phase still on; the 1.5 s run after it ends at
    // 41 s, with the phase over. The phase's time limit has to fall between the two.
    Run(39);
    EXPECT_EQ(boss->_currentPhaseIndex, 1);
    EXPECT_EQ(starts["TroopDrop"], 2) << "and again after its cooldown";
    Run(1.5);
    EXPECT_EQ(boss->_currentPhaseIndex, 2) << "the second phase ends by time";
    EXPECT_EQ(starts["MissileRain"], 1) << "the last phase's repeating combo";
    EXPECT_EQ(Named("TransformerMissile(Clone)").size(), 1u) << "the rain's first missile";
    EXPECT_EQ(Named("TransformerMissileMarker(Clone)").size(), 1u);
    Run(3);
    EXPECT_EQ(Named("TransformerMissile(Clone)").size(), 2u) << "3 s apart";
    EXPECT_EQ(Named("TransformerMissileMarker(Clone)").size(), 1u) << "a marker goes before the next one comes";

    // Added to the 3000 from before, this makes the total of 18000 checked at the end: the damage
    // is summed over the whole fight and not reset by a phase.
    boss->Damage(15000);
    Run(1);
    // Taken a second after the damage, so a pick already under way is included. The 20 s that
    // follow would hold about five picks at one every 4 s. MissileRain is not in the list, so the
    // repeating combo is not judged here.
    const int all = startsOf({"GunSkill", "RocketSkill", "SweepLaser", "SatelliteLaser", "Debris"});
    Run(20);
    EXPECT_EQ(startsOf({"GunSkill", "RocketSkill", "SweepLaser", "SatelliteLaser", "Debris"}), all)
        << "no pick after the last threshold";
    EXPECT_EQ(boss->_tongDame, 18000);
}

}  // namespace
}  // namespace game::bosstest
