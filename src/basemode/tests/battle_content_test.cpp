// The shipped base-attack content with the real parts: the unit templates take each level's data
// per unit, a base layout scene fights the defender's map through its gates with the real agents
// and lays the attacker's equipped gun, and the stop-enemy bullet stuns what it hits.
#include <gtest/gtest.h>

#include "basemode/BSNAttackInfo.h"
#include "basemode/battle/BSNPrefabPicker.h"
#include "basemode/battle/BSNSpawningManager.h"
#include "basemode/battle/BsnEnemy.h"
#include "basemode/battle/BsnSpecialBullet.h"
#include "battle_support.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"
#include "missionapi/IPlayer.h"
#include "missionapi/IWeapons.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;

// Shared set-up for the tests that look only at unit templates and the battle table. No scene is
// loaded, so what a test sees comes from the tables and from the templates it asks for.
class ShippedUnits : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    // The world member is built before this body runs, so the tables are read with a world already
    // in place. Table() dereferences BsnCfg without a check and relies on this read.
    ShippedUnits() { ConfigManager::ReadBuiltInConfigs(); }
    const BattleSimulationConfig& Table() const { return *ConfigManager::instance().BsnCfg; }
};

TEST_F(ShippedUnits, EveryUnitTypeHasATemplateTaggedForTheBattle) {
    // An empty table would let the loop below pass without checking a single unit, so the size is
    // asserted first.
    ASSERT_EQ(Table().EnemyCfgList.size(), 6u);
    for (const auto& row : Table().EnemyCfgList) {
        // Adds the unit's name to a failure inside the loop, which would otherwise not tell which
        // of the six rows broke.
        SCOPED_TRACE(row.DisplayName);
        GameObject* tmpl = BSNPrefabPicker::GetPrefab(row.Type, 1);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_NE(tmpl->GetComponent<BsnEnemy>(), nullptr);
        EXPECT_NE(tmpl->GetComponent<IBaseScript>(), nullptr);
        EXPECT_NE(tmpl->GetComponent<IHealthScript>(), nullptr);
    }
}

TEST_F(ShippedUnits, EachUnitTakesItsOwnLevelAndTheSharedTemplateIsLeftAlone) {
    // Type 4 (ShotGun) at levels 1 and 3, as two gates of one map would ask for it.
    const auto* row = Table().GetEnemyConfig(4);
    ASSERT_NE(row, nullptr);
    GameObject* shared = engine::Resources::Load<GameObject>("Prefabs/Enemy/BSN/" + row->UnityPrefabName);
    ASSERT_NE(shared, nullptr);
    // The health is copied before GetPrefab is first called for this type. Read later, it could
    // already hold a level's value and the closing comparison would prove nothing.
    const float sharedHealth = shared->GetComponent<IHealthScript>()->health();
    GameObject* low = engine::Instantiate(BSNPrefabPicker::GetPrefab(4, 1), engine::Vector3(0, 0, 0),
                                          engine::Quaternion::identity);
    GameObject* high = engine::Instantiate(BSNPrefabPicker::GetPrefab(4, 3), engine::Vector3(3, 0, 0),
                                           engine::Quaternion::identity);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    // Levels count from 1 and the list from 0, so level 1 is checked against entry 0 and level 3
    // against entry 2.
    EXPECT_EQ(low->GetComponent<IHealthScript>()->health(), row->LevelBasedCfgList[0].HealthScript.Health);
    EXPECT_EQ(high->GetComponent<IHealthScript>()->health(), row->LevelBasedCfgList[2].HealthScript.Health);
    // Guards the two checks above: if the table gave both levels the same health, they would pass
    // even when the level was ignored.
    EXPECT_NE(row->LevelBasedCfgList[0].HealthScript.Health, row->LevelBasedCfgList[2].HealthScript.Health);
    EXPECT_EQ(high->GetComponent<IBaseScript>()->maxSpeed(), row->LevelBasedCfgList[2].BaseScript.MaxSpeed);
    EXPECT_EQ(high->GetComponent<IAIDrop>()->DropAmmo(), row->LevelBasedCfgList[2].AIDropScript.DropAmmo);
    EXPECT_EQ(shared->GetComponent<IHealthScript>()->health(), sharedHealth)
        << "the shared template is unchanged";
    // Compares pointers, not contents: asking again for the same type and level must return the
    // same object rather than a fresh copy.
    EXPECT_EQ(BSNPrefabPicker::GetPrefab(4, 3), BSNPrefabPicker::GetPrefab(4, 3)) << "one template per level";
    EXPECT_EQ(BSNPrefabPicker::GetPrefab(4, 6), nullptr) << "no sixth level";
}

// The real mission runtime, player, weapons, agents and HUD in the shipped base scene.
class ShippedBaseScene : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};

    // Puts the account, the start reply and the defender's map in place before the scene loads, so
    // its objects can find them from their first frame. A failed ASSERT leaves only this helper
    // and not the calling test, which is why callers still check the pointers they fetch.
    void Load(const std::string& scene, const BSNMapInfo& map, int akLevel = 2) {
        ConfigManager::ReadBuiltInConfigs();
        FakeMissionPopups::Install();
        HTTP* http = HTTP::Instance();
        HTTPUserInfo user;
        user.GID = 9;
        user.Gamer.emplace();
        user.Gamer->BsnEquippedGun = static_cast<int>(WeaponName::AR_AK47);
        user.BSNGunInfoList = std::vector<BSNGunInfo>{{1, 9, static_cast<int>(WeaponName::AR_AK47), akLevel}};
        http->SetUserInfo(user);
        HTTPStartMissionResponse start;
        start.Type = MISSION_TYPE::BSN;
        start.SceneName = scene;
        http->PreviousStartMissionResponse = start;
        BaseModeRun::Current()->SetMapDefData(map);
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        // Three frames, 0.1 s of stepped time, pass before a test looks at the scene.
        world.StepFrames(3, 1.0 / 30.0);
    }
    // Searches the world anew at each call, so units spawned since the last call are included.
    // Callers should not count on the order.
    std::vector<BsnEnemy*> Units() const {
        std::vector<BsnEnemy*> out;
        for (BsnEnemy* u : world.FindObjectsOfType<BsnEnemy>()) out.push_back(u);
        return out;
    }
};

TEST_F(ShippedBaseScene, TheLayoutFightsTheDefendersMapAndLaysTheEquippedGun) {
    // A text such as "4_1" is type 4 at level 1. The first wave uses slots 1 and 6 and the second
    // only slot 2, so two units later on mean wave 1 alone, while three would mean that both waves
    // are out.
    BSNMapInfo map = MapOf(2, {{{1, "4_1"}, {6, "3_2"}}, {{2, "1_1"}}});
    Load("BSN_Layout1", map);
    BSNSpawningManager* battle = BSNSpawningManager::Instance();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->bsnSpawner.size(), 6u) << "one gate per spawn slot of layout 1";

    IPickableItem* gun = nullptr;
    for (IPickableItem* p : world.FindObjectsOfType<IPickableItem>())
        if (p->bsnEquippedGun()) gun = p;
    ASSERT_NE(gun, nullptr) << "the equipped gun lies ahead of the player";
    EXPECT_EQ(gun->WeaponName(), WeaponName::AR_AK47);
    const auto* ak = ConfigManager::instance().BsnCfg->GetGunConfig(WeaponName::AR_AK47);
    // The 2 is Load's default akLevel; a test that passes another level must ask for that one
    // here.
    EXPECT_EQ(gun->Ammo(), ak->GetBulletsNumber(2)) << "the bullets of its level";

    // Time runs while the player moves: it walks toward the gates through the start delay.
    engine::Input::SetAxis("Vertical", 1);
    // 75 frames of 1/30 s make 2.5 s of stepped time, which has to cover the start delay.
    world.StepFrames(75, 1.0 / 30.0);
    engine::Input::SetAxis("Vertical", 0);
    auto units = Units();
    ASSERT_EQ(units.size(), 2u) << "wave 1 after the start delay";
    // Picks the unit by type because the search order is not fixed. With the count of two asserted
    // above, both indexes are valid.
    BsnEnemy* shotgun = units[0]->enemyType == 4 ? units[0] : units[1];
    EXPECT_EQ(shotgun->enemyLevel, 1);
    IHealthScript* health = shotgun->GetComponent<IHealthScript>();
    // The last argument marks the hit as a head shot, which is what earns the bonus rate checked
    // below.
    health->Damage(DamageInfo(10000, names::kPlayerTeam, DamageType::GUN, nullptr, true));
    const float weight = ConfigManager::instance().BsnCfg->GetEnemyWeight(4, 1);
    EXPECT_FLOAT_EQ(battle->TotalWeight(), weight * ConfigManager::instance().BsnCfg->HeadshotGoldBonusRate)
        << "the real kill path: a head shot pays the bonus rate";
    // No frame runs between the two hits, so the second one reaches the same, already dead unit.
    health->Damage(DamageInfo(10000, names::kPlayerTeam, DamageType::GUN, nullptr, true));
    // A second count would give 3 × weight instead of 1.5 × weight. The literal also ties the test
    // to a bonus rate of 1.5 in the table: changing the rate there means changing it here.
    EXPECT_FLOAT_EQ(battle->TotalWeight(), weight * 1.5f) << "a dead unit is counted once";
}

TEST_F(ShippedBaseScene, TheRiflesStopEnemySpecialStunsTheUnitItHits) {
    Load("BSN_Layout1", MapOf(1, {{{1, "4_1"}}}), 6);  // five steps and the special
    const auto* row = ConfigManager::instance().BsnCfg->GetGunConfig(WeaponName::AR_AK47);
    // Without a stop-enemy special in the table no shot could stun, so this separates a changed
    // table from a broken bullet.
    ASSERT_TRUE(row && row->StopEnemy);
    ITavikFPSController* player = FindMainPlayer();
    ASSERT_NE(player, nullptr);
    engine::Input::SetAxis("Vertical", 1);
    world.StepFrames(75, 1.0 / 30.0);
    engine::Input::SetAxis("Vertical", 0);
    auto units = Units();
    ASSERT_EQ(units.size(), 1u);
    IBaseScript* brain = units[0]->GetComponent<IBaseScript>();
    ASSERT_NE(brain, nullptr);

    // The unit stands straight ahead of the player's camera; the rifle fires at it.
    player->SetWeaponMode(WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, 30, nullptr);
    world.StepFrames(2, 1.0 / 30.0);
    engine::Transform* eye = player->MainCamera()->transform();
    // Six units along the view and 1.2 below it, so the line of fire meets the unit above its
    // origin.
    units[0]->transform()->SetPosition(eye->position() + eye->forward() * 6.0f - engine::Vector3(0, 1.2f, 0));
    world.StepFrames(1, 1.0 / 30.0);
    IFirstBaseGun* gun = player->GetCurrentFirstGun();
    ASSERT_NE(gun, nullptr);
    engine::Input::SetAxis("Vertical", 1);  // time runs while the shot flies
    bool stunned = false;
    // At most 60 frames, or 2 s, with a shot at frames 0, 10, … 50, so six at most. The loop ends
    // at the first stun seen, because a stun is timed and could be over again by a later look.
    for (int i = 0; i < 60 && !stunned; ++i) {
        // The held axis keeps the player walking, so the unit is put back in the line of fire
        // before every frame.
        units[0]->transform()->SetPosition(eye->position() + eye->forward() * 6.0f -
                                           engine::Vector3(0, 1.2f, 0));
        if (i % 10 == 0) gun->Fire(true);
        world.StepFrames(1, 1.0 / 30.0);
        stunned = brain->IsStunning();
    }
    engine::Input::SetAxis("Vertical", 0);
    EXPECT_TRUE(stunned) << "a bullet of the rifle with its special stuns the unit it hits";
}

TEST_F(ShippedBaseScene, TheReplayCopyHoldsTheTopDownCameraAndTheGates) {
    Load("BSN_map2", MapOf(1, {{}}));
    GameObject* camera = nullptr;
    // Walking the root objects reaches the camera even though it is inactive, as the check below
    // expects.
    for (GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "ReplayTopDownCamera") camera = root;
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->activeSelf()) << "the viewer activates it";
    ASSERT_NE(BSNSpawningManager::Instance(), nullptr);
    EXPECT_EQ(BSNSpawningManager::Instance()->bsnSpawner.size(), 8u) << "layout 2 has eight slots";
}

// ---- the stop-enemy bullet

class SpecialBulletTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
};

TEST_F(SpecialBulletTest, AnArmedBulletStunsTheAgentBehindAnActiveBoxAndLeavesItsBulletInThePool) {
    // The fakes form the chain that a stun follows: hit box to health to brain.
    GameObject* agent = GameObject::Create("Agent");
    auto* brain = agent->AddComponent<FakeBaseScript>();
    auto* health = agent->AddComponent<FakeHealthScript>();
    health->brain = brain;
    auto* box = agent->AddComponent<FakeHitBox>();
    box->health = health;

    // A stun needs all three conditions. Each of the last three rows switches off exactly one, so
    // each is shown to block the stun by itself.
    struct Case {
        const char* name;
        bool armed, boxActive, hasBrain;
        bool stuns;
    } const cases[] = {
        {"armed, active box, a brain", true, true, true, true},
        {"not armed", false, true, true, false},
        {"an inactive box", true, false, true, false},
        {"a body without a brain", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each row; otherwise the first row's stun would still be counted
        // in the later ones.
        brain->log = {};
        box->active = c.boxActive;
        // Only the link from health is cut, and the brain component stays on the agent. The last
        // row thus also shows that the brain is reached through the health.
        health->brain = c.hasBrain ? brain : nullptr;
        GameObject* bullet = GameObject::Create("Bullet");
        auto* special = bullet->AddComponent<BsnSpecialBullet>();
        special->Init(c.armed, 2.5f);
        special->StunEnemy(box);
        EXPECT_EQ(brain->log.Count("StunAI"), c.stuns ? 1 : 0);
        bullet->SetActive(false);  // back to its pool
        // The frame gives a component removal that takes effect only at the end of a frame time to
        // finish.
        world.StepFrames(1, 1.0 / 30.0);
        EXPECT_EQ(bullet->GetComponent<BsnSpecialBullet>(), nullptr) << "a reused bullet carries no special";
    }
    {
        GameObject* bullet = GameObject::Create("Bullet");
        auto* special = bullet->AddComponent<BsnSpecialBullet>();
        special->Init(true, 1);
        // There is no expectation to check: the case passes when the call returns normally.
        special->StunEnemy(nullptr);  // no box: nothing to stun
    }
    // The last row left the health without a brain, so the link is restored before the timing
    // check.
    health->brain = brain;
    box->active = true;
    GameObject* bullet = GameObject::Create("Bullet");
    auto* special = bullet->AddComponent<BsnSpecialBullet>();
    special->Init(true, 2.5f);
    special->StunEnemy(box);
    engine::Destroy(bullet);
    // 30 frames are 1 s, well inside the 2.5 s stun, and the bullet is gone by then.
    world.StepFrames(30, 1.0 / 30.0);
    EXPECT_TRUE(brain->stunning) << "the stun runs on the agent and outlives the bullet";
    // 60 more frames bring the total to 3 s, past the 2.5 s.
    world.StepFrames(60, 1.0 / 30.0);
    EXPECT_FALSE(brain->stunning) << "for its 2.5 s of game time";
}

}  // namespace
}  // namespace game::basemodetest
