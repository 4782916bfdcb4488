// Weapon drops and enemy looks, and the farm-level scaling of enemy stats.
#include <gtest/gtest.h>

#include "ai/damage/AIDrop.h"
#include "ai/damage/GunScript.h"
#include "ai/damage/LevelBased.h"
#include "ai/tests/damage_fixture.h"
#include "engine/Mesh.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "foundation/SceneHelpers.h"
#include "missionapi/ILevel.h"
#include "net/HTTP.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Quaternion;
using engine::SkinnedMeshRenderer;
using engine::Vector3;

// A pickup that keeps the ammunition it is given.
class TestPickup : public engine::Behaviour, public IPickableItem {
public:
    int ammo = 0;
    game::WeaponMode WeaponMode() const override { return game::WeaponMode::HAND; }
    game::WeaponName WeaponName() const override { return game::WeaponName::NONE; }
    int Ammo() const override { return ammo; }
    // Of the setters here this is the one that stores its value, so a test can compare the
    // pickup's ammo with the AIDrop's after a death. The others discard their argument.
    void SetAmmo(int a) override { ammo = a; }
    int GetSecondaryAmmo() const override { return 0; }
    void SetSecondaryAmmo(int) override {}
    bool IsGunThrew() const override { return false; }
    void SetIsGunThrew(bool) override {}
    bool bsnEquippedGun() const override { return false; }
    void SetBsnEquippedGun(bool) override {}
    Vector3 ThrowableLocalPos() const override { return {}; }
    Vector3 THrowableLocalEul() const override { return {}; }
    int ThrowDamage() const override { return 0; }
    float CanPick() override { return -1; }
    void Pick(float, GameObject*) override {}
    void Destroy() override {}
    void ShowPickableIndicator(bool) override {}
    void HidePickableIndicator() override {}
    void ClearGreen() override {}
    void CreateSound(engine::AudioSource*) override {}
};
// The template text in MakeTemplate names its component as the string "TestPickup", so the class
// must be registered under exactly that name. A namespace-scope constant does this before any test
// runs.
const bool kTestPickupRegistered =
    engine::RegisterClass<TestPickup, engine::Behaviour>("TestPickup", nullptr);

class Drops : public DamageFixture {
protected:
    GameObject* pickupTemplate = nullptr;
    GameObject* grenadeTemplate = nullptr;

    // The base constructor has already run, so player and gm exist here. The two templates take
    // separate routes: the player supplies the ordinary weapon and the mission manager's table the
    // grenade, which lets a test tell by the name of the pickup which route was taken.
    Drops() {
        pickupTemplate = MakeTemplate("DropGun");
        grenadeTemplate = MakeTemplate("DropGrenade");
        player->loadDropWeaponResult = pickupTemplate;
        gm->templates["Prefabs/Pickable/DropGrenade"] = grenadeTemplate;
    }
    // Registering must come before loading, since Load looks the path up. For "DropGun" the text
    // becomes {"prefab": {"name": "DropGun", "components": [{"type": "TestPickup"}]}} under
    // Prefabs/Test/DropGun.
    static GameObject* MakeTemplate(const char* name) {
        const std::string path = std::string("Prefabs/Test/") + name;
        engine::Resources::RegisterTemplate(path, std::string(R"({"prefab": {"name": ")") + name +
                                                      R"(", "components": [{"type": "TestPickup"}]}})");
        return engine::Resources::Load<GameObject>(path);
    }
    // An armed agent whose muzzle sits 1.5 m up, facing +x; dies at once.
    AgentParts Armed(WeaponName weapon, int ammo, const std::function<void(AIDrop&)>& setup = {}) {
        // The lambda runs while MakeAgent still holds the agent inactive, so the gun, the drop and
        // their settings are in place before anything wakes. The caller's own setup comes last and
        // can override the drop's fields.
        return MakeAgent("Armed", {0, 0, 10}, 1, {}, [&](AgentParts& p) {
            auto* gun = p.go->AddComponent<GunScript>();
            GameObject* held = GameObject::Create("Weapon");
            held->transform()->SetParent(p.go->transform(), false);
            GameObject* muzzle = GameObject::Create("Muzzle");
            // Both parents keep local coordinates, so the weapon sits at the agent's origin and
            // the muzzle ends up at (0, 1.5, 10) in the world. Its +x heading differs from the
            // agent's +z, which shows whose direction a drop follows.
            muzzle->transform()->SetParent(held->transform(), false);
            muzzle->transform()->SetLocalPosition({0, 1.5f, 0});
            muzzle->transform()->SetLocalRotation(Quaternion::LookRotation({1, 0, 0}));
            gun->bulletSpawn = muzzle->transform();
            p.health->gunScript_ = gun;
            auto* drop = p.go->AddComponent<AIDrop>();
            drop->m_WeaponName_ = weapon;
            drop->DropAmmo_ = ammo;
            if (setup) setup(*drop);
        });
    }
    // Searches the world afresh on each call, so it must be called after the kill. The templates
    // carry a TestPickup too, and the expected counts of one or none rely on the search passing
    // over them.
    std::vector<TestPickup*> Pickups() const { return world.FindObjectsOfType<TestPickup>(); }
};

TEST_F(Drops, TheWeaponFallsAheadOfTheMuzzleWithItsAmmunition) {
    AgentParts a = Armed(WeaponName::AR_AK47, 30);
    EXPECT_EQ(a.go->GetComponent<AIDrop>()->m_WeaponMode(), WeaponMode::ASSAULT_RIFLE);
    a.health->NormalKill();
    ASSERT_EQ(Pickups().size(), 1u);
    TestPickup* pickup = Pickups()[0];
    EXPECT_EQ(pickup->ammo, 30);
    // The muzzle is at (0, 1.5, 10) and faces +x, so a point half a metre ahead of it is (0.5,
    // 1.5, 10). A drop along the agent's own facing would land at z = 10.5 and fail.
    EXPECT_LT(Vector3::Distance(pickup->transform()->position(), {0.5f, 1.5f, 10}), 1e-4f);
    EXPECT_EQ(player->log.Last("LoadDropWeapon"), "LoadDropWeapon(ASSAULT_RIFLE, AR_AK47)");
    EXPECT_FALSE(a.go->GetComponent<GunScript>()->enabled()) << "the gun stops";
    EXPECT_FALSE(a.go->transform()->Find("Weapon")->gameObject()->activeSelf())
        << "the held weapon disappears";
}

TEST_F(Drops, AHandGrenadeNameIsTheHandKind) {
    AgentParts a = Armed(WeaponName::GRENADE_M67, 1);
    auto* drop = a.go->GetComponent<AIDrop>();
    EXPECT_EQ(drop->m_WeaponMode(), WeaponMode::HAND);
    // The returned clip is not needed. The call is made for the request it leaves in the manager's
    // log, which must carry the same HAND kind that m_WeaponMode() gives.
    drop->GetFireAudioClip();
    EXPECT_EQ(gm->log.Last("LoadFireSound"), "LoadFireSound(HAND, GRENADE_M67)");
    a.health->NormalKill();
    EXPECT_EQ(player->log.Last("LoadDropWeapon"), "LoadDropWeapon(HAND, GRENADE_M67)");
}

TEST_F(Drops, WhenNothingDrops) {
    struct Case {
        const char* what;
        WeaponName weapon;
        int ammo;
        bool meleeOnly;
    };
    // Each row has one reason not to drop. The last uses a real weapon with 30 rounds, so the
    // event alone must stop it.
    const Case cases[] = {
        {"unarmed", WeaponName::NONE, 30, false},
        {"no ammunition", WeaponName::SMG_UMP45, 0, false},
        {"the melee-only event", WeaponName::SMG_UMP45, 30, true},
    };
    for (const Case& c : cases) {
        // The event type is MELEE_ONLY for every row, but the first two run as STORY missions, so
        // it is the mission type that decides whether the event counts.
        gm->missionType = c.meleeOnly ? MISSION_TYPE::WEEKLY_EVENT : MISSION_TYPE::STORY;
        gm->weeklyEventType = WEEKLY_EVENT::MELEE_ONLY;
        AgentParts a = Armed(c.weapon, c.ammo);
        a.health->NormalKill();
        EXPECT_TRUE(Pickups().empty()) << c.what;
    }
}

// The agent holds a shotgun, yet the pickup must be a copy of the grenade template from the
// manager's table. The "(Clone)" suffix shows that it is an instance and not the template itself.
TEST_F(Drops, TheGrenadeOnlyEventDropsGrenades) {
    gm->missionType = MISSION_TYPE::WEEKLY_EVENT;
    gm->weeklyEventType = WEEKLY_EVENT::GRENADE_ONLY;
    AgentParts a = Armed(WeaponName::SHOTGUN_KS23, 5);
    a.health->NormalKill();
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(Pickups()[0]->gameObject()->name(), "DropGrenade(Clone)");
}

TEST_F(Drops, APickupRemovesItselfOnlyAfterMoreThanOneSecond) {
    // One second is the boundary and still gives no timer component; two seconds does. The
    // comparison is strict, so changing it to "at least one" would fail on the first value.
    for (float timer : {1.f, 2.f}) {
        AgentParts a = Armed(WeaponName::PISTOL_P228, 12, [&](AIDrop& d) { d.AutoDestroyTimer = timer; });
        a.health->NormalKill();
        // The pickup of the first pass is still in the world during the second, as no frame is
        // stepped and it has no timer. Taking the last element relies on the newest object being
        // listed last.
        GameObject* pickup = Pickups().back()->gameObject();
        EXPECT_EQ(pickup->GetComponent<DestroySelfTimer>() != nullptr, timer > 1) << timer;
    }
}

class Looks : public DamageFixture {
protected:
    AIVisualManager* visuals = nullptr;
    // The manager is created with the fixture, so it is present before any agent wakes. Its lists
    // start empty and a test fills them before calling Dressed.
    Looks() { visuals = GameObject::Create(AIVisualManager::kObjectName)->AddComponent<AIVisualManager>(); }
    SkinnedMeshRenderer* Body(const char* meshName) {
        GameObject* go = GameObject::Create(std::string("Body_") + meshName);
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMesh(engine::Mesh::Create(meshName));
        return r;
    }
    // The model gets its own mesh and the AIDrop its group while the agent is still inactive, so
    // the choice of a body on waking sees both. The name "Own" then means that nothing was
    // replaced.
    AgentParts Dressed(int group, int team) {
        return MakeAgent("Dressed", {0, 0, 10}, team, {}, [group](AgentParts& p) {
            p.model->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(engine::Mesh::Create("Own"));
            p.go->AddComponent<AIDrop>()->ModelGroup = group;
        });
    }
    static std::string MeshOf(const AgentParts& a) {
        auto* r = a.model->GetComponent<SkinnedMeshRenderer>();
        return r->sharedMesh() ? r->sharedMesh()->name() : "";
    }
};

TEST_F(Looks, EnemiesWearABodyOfTheirGroup) {
    // One body per list makes the result certain, however an entry is picked from the list. The
    // mesh name also decides the brain's female flag, which is why both agents are asked for it.
    visuals->ModelList2 = {Body("CHAR_Zombie_Civillians_03_mesh")};
    visuals->ModelList1 = {Body("Soldier_A")};
    AgentParts zombie = Dressed(2, 1);
    EXPECT_EQ(MeshOf(zombie), "CHAR_Zombie_Civillians_03_mesh");
    EXPECT_TRUE(zombie.brain->IsFemale());
    AgentParts soldier = Dressed(7, 1);
    EXPECT_EQ(MeshOf(soldier), "Soldier_A") << "any other group takes the first list";
    EXPECT_FALSE(soldier.brain->IsFemale());
    // Group 0 means no change of body: the agent keeps its mesh although both lists have an entry.
    AgentParts own = Dressed(0, 1);
    EXPECT_EQ(MeshOf(own), "Own");
}

TEST_F(Looks, AnEmptyListLeavesTheEnemysOwnBody) {
    AgentParts a = Dressed(3, 1);
    EXPECT_EQ(MeshOf(a), "Own");
}

TEST_F(Looks, ThePlasticArmyDressesEveryoneButThePlayersSide) {
    engine::Resources::RegisterTemplate(AIVisualManager::kPlasticArmyMesh,
                                        R"({"prefab": {"name": "PlasticArmyMesh"}})");
    GameObject* templ = engine::Resources::Load<GameObject>(AIVisualManager::kPlasticArmyMesh);
    ASSERT_NE(templ, nullptr);
    // The registered text holds a name and no components, so the renderer is added to the loaded
    // template by hand. This works because a later load of the same path yields this same
    // template.
    templ->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(engine::Mesh::Create("Plastic"));
    visuals->ModelList1 = {Body("Soldier_A")};
    gm->missionType = MISSION_TYPE::WEEKLY_EVENT;
    gm->weeklyEventType = WEEKLY_EVENT::PLASTIC_ARMY;
    // Team 1 is the player's enemy and team 2 his ally. Both agents ask for group 1, so the team
    // alone makes the difference: the ally falls through to the ordinary list.
    EXPECT_EQ(MeshOf(Dressed(1, 1)), "Plastic");
    EXPECT_EQ(MeshOf(Dressed(1, 2)), "Soldier_A");
    EXPECT_TRUE(gm->log.Called("SyncMissionMode"));
}

class FarmScaling : public DamageFixture {
protected:
    // Replaces the whole gamer profile in the shared HTTP instance, so the other profile fields go
    // back to their defaults. It has to run before an agent is made, because the scaling is
    // applied as the agent wakes.
    void SetFarmIndex(int index) {
        GamerInfo profile;
        profile.FarmIndex = index;
        HTTP::Instance()->UserInfo().Gamer = profile;
    }
    static LevelBasedSoldierData Soldier(int level, float speed, int ammo) {
        LevelBasedSoldierData d;
        d.userLevel = level;
        d.baseScript.maxSpeed = speed;
        // Twice the speed, so that the gun's halving gives the speed back: the level 5 bundle has
        // speed 4 and a cone of 8, and the test expects 4.
        d.gunScript.accuracyParameters.maxFiringAngle = 2 * speed;
        d.gunScript.rateOfFireParameters.minRoundsPerVolley = level;
        d.aiDropData.dropAmmo = ammo;
        return d;
    }
    AgentParts Scaled(bool soldier) {
        return MakeAgent("Scaled", {0, 0, 10}, 1, {}, [&](AgentParts& p) {
            p.brain->agentType = soldier ? AgentType::SOLIDER : AgentType::ZOMBIE;
            // The gun is added before the scaling component and so wakes before it. The expected
            // firing angle depends on this order.
            p.go->AddComponent<GunScript>();
            p.go->AddComponent<AIDrop>();
            if (soldier) {
                p.go->AddComponent<LevelBasedSoldier>()->levelBasedSoliderData = {
                    Soldier(1, 3, 10), Soldier(5, 4, 20), Soldier(10, 5, 30)};
            } else {
                auto* z = p.go->AddComponent<LevelBasedZombie>();
                // The values grow with the level so that each result names its bundle: level 5
                // gives idle speed 5, health 50 and a bonus of 100 percent.
                for (int level : {1, 5, 10}) {
                    LevelBasedZombieData d;
                    d.userLevel = level;
                    d.baseScript.idleSpeed = float(level);
                    d.healthScript.health = 10.f * level;
                    d.bonusBattlePointPercentage = 20 * level;
                    z->levelBasedZombieData.push_back(d);
                }
            }
        });
    }
};

TEST_F(FarmScaling, TheBundleOfThePlayersFarmIndex) {
    struct Case {
        const char* what;
        int farmIndex;
        float soldierSpeed;
        int soldierAmmo;
        float zombieIdle;   // 3: the template's own
        float bpMultiply;   // of the zombie
        int soldierRounds;  // the bundle's fewest rounds in a volley (one shot a burst)
    };
    // The bundle used is the last one whose level is not above the agent's. Soldiers count from
    // the farm index plus one and zombies from the index itself, so farm 4 gives soldiers the
    // level 5 bundle while zombies stay on level 1. The battle point factor is 1 plus the bonus
    // over 100: 20 percent gives 1.2 and 200 percent gives 3.
    const Case cases[] = {
        {"farm 4: soldiers at level 5, zombies at level 4", 4, 4, 20, 1, 1.2f, 5},
        {"farm 0: soldiers at level 1, zombies below every threshold", 0, 3, 10, 3, 1, 1},
        {"farm 20: the last bundle", 20, 5, 30, 10, 3, 10},
    };
    for (const Case& c : cases) {
        SetFarmIndex(c.farmIndex);
        AgentParts s = Scaled(true);
        EXPECT_FLOAT_EQ(s.brain->maxSpeed(), c.soldierSpeed) << c.what;
        EXPECT_EQ(s.go->GetComponent<AIDrop>()->DropAmmo(), c.soldierAmmo) << c.what;
        EXPECT_FLOAT_EQ(s.brain->BPMultiply(), 1.5f) << c.what << ": the default bonus of 50 percent";
        auto* gun = s.go->GetComponent<GunScript>();
        EXPECT_FLOAT_EQ(gun->maxFiringAngle, c.soldierSpeed)
            << c.what << ": the gun woke first and halves the bundle's cone again";
        EXPECT_EQ(gun->MinBurstsPerVolley(), c.soldierRounds)
            << c.what << ": the bursts of the bundle's rounds";
        AgentParts z = Scaled(false);
        EXPECT_FLOAT_EQ(z.brain->idleSpeed(), c.zombieIdle) << c.what;
        EXPECT_FLOAT_EQ(z.brain->BPMultiply(), c.bpMultiply) << c.what;
        // An idle speed of 3 marks the row where no bundle applies, so there is no bundle health
        // to compare. Otherwise health is ten times the level, and the idle speed equals the
        // level.
        if (c.zombieIdle != 3) {
            EXPECT_FLOAT_EQ(z.health->health(), 10 * c.zombieIdle) << c.what;
        }
        engine::DestroyImmediate(s.go);
        engine::DestroyImmediate(z.go);
    }
}

TEST_F(FarmScaling, BundlesAreDesignerFields) {
    GameObject* go = GameObject::Create("Soldier");
    auto* scaling = go->AddComponent<LevelBasedSoldier>();
    const engine::ClassInfo* info = scaling->classInfo();
    ASSERT_NE(info, nullptr);
    engine::LoadContext ctx;
    const auto j = nlohmann::json::parse(R"([{"userLevel": 3, "baseScript": {"maxSpeed": 7},
        "gunScript": {"accuracyParameters": {"baseOnTargetMoving": true}}, "aiDropData": {"dropAmmo": 9}}])");
    // The list is filled through the class's registered field, the way scene data would be. Keys
    // left out of the text keep their defaults, hence the bonus of 50 below.
    ASSERT_TRUE(info->FindField("levelBasedSoliderData")->read(scaling, j, ctx));
    ASSERT_EQ(scaling->levelBasedSoliderData.size(), 1u);
    const LevelBasedSoldierData& d = scaling->levelBasedSoliderData[0];
    EXPECT_EQ(d.UserLevel(), 3);
    EXPECT_EQ(d.BonusBattlePointPercentage(), 50);
    EXPECT_FLOAT_EQ(d.MaxSpeed(), 7);
    EXPECT_TRUE(d.BaseOnTargetMoving());
    EXPECT_EQ(d.DropAmmo(), 9);
    // Level 2 is below the sole threshold of 3 and gives null, so callers must check. At level 3
    // the result is the address of the list's own element, not a copy, and it lasts only as long
    // as the list is left unchanged.
    EXPECT_EQ(scaling->GetDataBundle(2), nullptr);
    EXPECT_EQ(scaling->GetDataBundle(3), &d);
}

}  // namespace
}  // namespace game
