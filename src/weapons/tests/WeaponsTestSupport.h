#pragma once
// The weapons' test fixture: a World on the project's assets with the combat tables, a recording
// mission manager, HUD and agent registry, a player with its camera and perception record, and a
// firing range: a target hit box, a wall and an enemy behind a shield, in a row 10 m ahead.
//
// The bullets in flight are the damage model's; here a stand-in flies straight, tests its path
// with a ray each frame and delivers its record by "Damage" to what it meets, as the real one does.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"
#include "missionapi/IModes.h"
#include "missionapi/MissionNames.h"
#include "missionapi/testing/MissionFakes.h"
#include "net/HTTP.h"

namespace game::weapons_test {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using testing::FakeBaseScript;
using testing::FakeControllerScript;
using testing::FakeGameManager;
using testing::FakeGUIManager;
using testing::FakeHealthScript;
using testing::FakeHitBox;
using testing::FakeTargetScript;
using testing::FakeTavikFPSController;
using testing::FakeTavikGunCrossHair;

// ---- stand-ins of the neighbours' components

// A bullet in flight: flies along its forward axis at the armed speed, tests each frame's stretch
// with a ray and delivers its record by "Damage" to the first collider met, then goes back to its
// pool. Registered as "TestBulletScript"; the test templates of the pooled bullets carry it.
class TestBulletScript : public engine::Behaviour, public IBulletScript {
public:
    struct Arming {
        int team;
        float damage, speed, through, tangToc;
        engine::Transform* owner;
    };
    std::vector<Arming> armings;
    float speed = 50;
    BulletInfo info;
    float life = 0;
    int hits = 0;

    void InitBulletInfo(int team, float damage, float s, float through, float tangToc,
                        engine::Transform* owner) override {
        armings.push_back({team, damage, s, through, tangToc, owner});
        if (s > 0) speed = s;
        info = BulletInfo(damage, team);
        life = 0;
    }
    bool CheckBulletHitMainPlayer(float) override { return false; }
    void SetAsHoming(engine::Transform*) override {}
    void DisableBullet() override { gameObject()->SetActive(false); }
    void Update() override {
        const float dt = engine::Time::deltaTime();
        life += dt;
        if (life > 5) return DisableBullet();
        Transform* t = transform();
        const float step = speed * dt;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(t->position(), t->forward(), hit, step,
                                     engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
            ++hits;
            info.BulletTranform = t;
            SendDamage(hit.collider->gameObject(), info);
            return DisableBullet();
        }
        t->SetPosition(t->position() + t->forward() * step);
    }
};

// The base-attack gun record with settable answers.
class TestBsnAttackInfo : public engine::Behaviour, public IBSNAttackInfo {
public:
    int level = 1;
    int damage = -1;  // what GetBulletDamage answers (-1: no row)
    bool special = false;
    int GetPurchasedGunLevel(WeaponName) const override { return level; }
    int GetBulletDamage(WeaponMode, WeaponName, int) const override { return damage; }
    bool SpecialUnlocked(WeaponName) const override { return special; }
};

// The stun marker of base-attack bullets; registered under the base-attack mode's class name, which
// no library of this test program registers.
class TestBsnSpecialBullet : public engine::Behaviour, public IBsnSpecialBullet {
public:
    bool stun = false;
    float duration = 0;
    void Init(bool stunEnemy, float stunDuration) override {
        stun = stunEnemy;
        duration = stunDuration;
    }
    void StunEnemy(IHitBox*) override {}
};

// An explosion: counts its configurations.
class TestExplosionScript : public engine::Behaviour, public IExplosionScript {
public:
    static inline int made = 0;
    struct Config {
        float damage;
        int team;
        float radius;
        bool direct, ragdoll;
    };
    std::vector<Config> configs;
    void Awake() override { ++made; }
    void UpdateInfo(float damage, int team, float radius, ExplosionType, bool direct, bool ragdoll) override {
        configs.push_back({damage, team, radius, direct, ragdoll});
    }
    bool TryCastDamageOnSpiderBoss(engine::Collider*, ExplosionInfo*) override { return false; }
};

class TestGrenadeScript : public engine::Behaviour, public IGrenadeScript {
public:
    int started = 0;
    void UpdateInfo(float, int, float) override {}
    void StartGrenadebyMainPlater() override { ++started; }
    void SetTarget(Vector3) override {}
    int SourceTeamID() const override { return 0; }
    void SetSourceTeamID(int) override {}
};

class TestBreakable : public engine::Behaviour, public IBreakable {
public:
    int hits = 0, breaks = 0;
    void BulletHit(Vector3, Vector3, BulletInfo*) override { ++hits; }
    void BreakFunction() override { ++breaks; }
    void BreakFunctionWithForce() override { ++breaks; }
    bool IsBroken() const override { return breaks > 0; }
    bool Cracked() const override { return hits > 0; }
};

// A pickable item: only its throw damage matters here.
class TestPickableItem : public engine::Behaviour, public IPickableItem {
public:
    int throwDamage = 1;
    game::WeaponMode WeaponMode() const override { return game::WeaponMode::THROWABLE; }
    game::WeaponName WeaponName() const override { return game::WeaponName::NONE; }
    int Ammo() const override { return 1; }
    void SetAmmo(int) override {}
    int GetSecondaryAmmo() const override { return 0; }
    void SetSecondaryAmmo(int) override {}
    bool IsGunThrew() const override { return false; }
    void SetIsGunThrew(bool) override {}
    bool bsnEquippedGun() const override { return false; }
    void SetBsnEquippedGun(bool) override {}
    Vector3 ThrowableLocalPos() const override { return {}; }
    Vector3 THrowableLocalEul() const override { return {}; }
    int ThrowDamage() const override { return throwDamage; }
    float CanPick() override { return -1; }
    void Pick(float, GameObject*) override {}
    void Destroy() override {}
    void ShowPickableIndicator(bool) override {}
    void HidePickableIndicator() override {}
    void ClearGreen() override {}
    void CreateSound(engine::AudioSource*) override {}
};

inline void DescribeTestBulletScript(engine::ClassBuilder<TestBulletScript>&) {}
inline const bool kTestBulletScriptRegistered =
    engine::RegisterClass<TestBulletScript, engine::Behaviour>("TestBulletScript", &DescribeTestBulletScript);
inline void DescribeTestBsnSpecialBullet(engine::ClassBuilder<TestBsnSpecialBullet>&) {}
inline const bool kTestBsnSpecialBulletRegistered =
    engine::RegisterClass<TestBsnSpecialBullet, engine::Behaviour>(names::kClassBsnSpecialBullet,
                                                                   &DescribeTestBsnSpecialBullet);
inline void DescribeTestGrenadeScript(engine::ClassBuilder<TestGrenadeScript>&) {}
inline const bool kTestGrenadeScriptRegistered = engine::RegisterClass<TestGrenadeScript, engine::Behaviour>(
    "TestGrenadeScript", &DescribeTestGrenadeScript);
inline void DescribeTestExplosionScript(engine::ClassBuilder<TestExplosionScript>&) {}
inline const bool kTestExplosionScriptRegistered =
    engine::RegisterClass<TestExplosionScript, engine::Behaviour>("TestExplosionScript",
                                                                  &DescribeTestExplosionScript);

// ---- the combat tables of the tests

// Step 0 of every ladder, and a higher step a test can unlock; ammunition-free values only.
inline constexpr const char* kOtherTable = R"({
  "FirstPistolDmg": 40, "FirstRifleDmg": 60, "FirstSMGDmg": 25, "FirstShotgunDmg": 20, "FirstRPGDmg": 500,
  "FirstCrossBowDmg": 80, "FirstHandDmg": 30, "FirstJetpackDmg": 35, "FirstGrenadeDmg": 300, "FirstLightSaberDmg": 90,
  "PISFireRate0": 4, "PISFireRate1": 5, "PISFireRate2": 6, "PISFireRate3": 7, "PISFireRate4": 8,
  "RIFFireRate0": 10, "RIFFireRate4": 20, "SniperFireRate0": 1, "SniperFireRate4": 2,
  "SMGFireRate0": 5, "SMGFireRate4": 10, "ShotgunFireRate0": 2, "ShotgunFireRate4": 4,
  "AntiTankFireRate0": 0.5, "AntiTankFireRate4": 1,
  "PISBulletSpeed0": 100, "PISBulletSpeed3": 200, "RIFBulletSpeed0": 150, "RIFBulletSpeed3": 300,
  "SMGBulletSpeed0": 120, "SMGBulletSpeed3": 240, "ShotgunBulletSpeed0": 90, "ShotgunBulletSpeed3": 180,
  "AntiTankBulletSpeed0": 30, "AntiTankBulletSpeed3": 60,
  "RIF_SPECIAL1": 10, "RIF_SPECIAL2": 20, "RIF_SPECIAL3": 30,
  "SHOTGUN_SPECIAL0": 6, "SHOTGUN_SPECIAL1": 10, "SHOTGUN_SPECIAL2": 16,
  "AntiTankRadius0": 6, "AT_SPECIAL1": 90, "AT_SPECIAL2": 180, "CrossBowBulletSpeed0": 60,
  "GrenadeRadius0": 4, "CharacterThrowStun0": 2.5, "AIBulletTangTocTime": 0.2
})";

inline constexpr const char* kGunTable = R"({
  "PISTOL_GLOCK17": {"RecoilMaxX": 2, "RecoilMinX": 1, "RecoilMaxY": 0.5},
  "AR_AK47": {"RecoilMaxX": 3, "RecoilMinX": 2, "RecoilMaxY": 1},
  "SMG_BIZON": {"RecoilMaxX": 1.5, "RecoilMinX": 0.5, "RecoilMaxY": 0.8},
  "SHOTGUN_KS23": {"RecoilMaxX": 6, "RecoilMinX": 4, "RecoilMaxY": 2},
  "SR_AWP": {"RecoilMaxX": 8, "RecoilMinX": 6, "RecoilMaxY": 1},
  "AT_RPG7": {"RecoilMaxX": 5, "RecoilMinX": 5, "RecoilMaxY": 0},
  "CROSSBOW": {"RecoilMaxX": 0, "RecoilMinX": 0, "RecoilMaxY": 0}
})";

// Templates of the pooled bullets with the stand-in (they win over the asset files).
inline void RegisterTestBulletTemplates() {
    const char* bullet = R"({"prefab": {"name": "%s", "components": [{"type": "TestBulletScript"}%s]}})";
    auto make = [&](const char* name, const char* extra) {
        char buf[512];
        std::snprintf(buf, sizeof buf, bullet, name, extra);
        return std::string(buf);
    };
    engine::Resources::RegisterTemplate("Prefabs/PistolBullet",
                                        make("PistolBullet", R"(, {"type": "SnapToCenterView"})"));
    engine::Resources::RegisterTemplate("Prefabs/ShotgunBullet", make("ShotgunBullet", ""));
    engine::Resources::RegisterTemplate("Prefabs/AIBullet", make("AIBullet", ""));
    engine::Resources::RegisterTemplate("Prefabs/CrossTargetBullet", make("CrossTargetBullet", ""));
    engine::Resources::RegisterTemplate(
        "Prefabs/Effect/RocketExplosion",
        R"({"prefab": {"name": "RocketExplosion", "components": [{"type": "TestExplosionScript"}]}})");
}

// A box collider object.
inline GameObject* Box(const char* name, Vector3 position, Vector3 size, const char* tag = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->size = size;
    if (tag) go->SetTag(tag);
    return go;
}

// An enemy: a hit box (with health, brain and perception record) on a box collider.
struct Enemy {
    GameObject* go = nullptr;
    FakeHitBox* box = nullptr;
    FakeHealthScript* health = nullptr;
    FakeBaseScript* brain = nullptr;
    FakeTargetScript* record = nullptr;
};
inline Enemy MakeEnemy(const char* name, Vector3 position) {
    Enemy e;
    e.go = Box(name, position, Vector3(1, 2, 1), names::kTagHitBox);
    e.box = e.go->AddComponent<FakeHitBox>();
    e.health = e.go->AddComponent<FakeHealthScript>();
    e.brain = e.go->AddComponent<FakeBaseScript>();
    e.record = e.go->AddComponent<FakeTargetScript>();
    e.box->health = e.health;
    e.health->brain = e.brain;
    e.health->record = e.record;
    e.brain->targetScript = e.record;
    e.record->brain = e.brain;
    e.record->teamID = names::kEnemyTeam;
    return e;
}

class WeaponsTest : public ::testing::Test {
protected:
    engine::World world{Options()};
    FakeGameManager* gm = nullptr;
    FakeGUIManager* gui = nullptr;
    FakeTavikGunCrossHair* crossHair = nullptr;
    FakeControllerScript* registry = nullptr;
    FakeTavikFPSController* player = nullptr;
    FakeTargetScript* playerRecord = nullptr;
    engine::Camera* camera = nullptr;
    engine::AudioSource* fireSource = nullptr;
    Enemy target, shielded;
    GameObject* wall = nullptr;
    GameObject* shield = nullptr;

    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }

    void SetUp() override {
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(kOtherTable));
        ASSERT_TRUE(ConfigManager::instance().ReadGunConfig(kGunTable));
        RegisterTestBulletTemplates();
        TestExplosionScript::made = 0;

        gm = FakeGameManager::Create();
        gm->realDeltaTime = 1.0f / 30;
        gm->clip = engine::AudioClip::CreateWithLength("shot", 0.2f);
        gui = FakeGUIManager::Create();
        crossHair = gui->gameObject()->AddComponent<FakeTavikGunCrossHair>();
        gui->gunCrossHair = crossHair;
        registry = GameObject::Create("AIController")->AddComponent<FakeControllerScript>();
        SetSceneSingleton<IControllerScript>(registry);

        player = FakeTavikFPSController::Create();
        playerRecord = player->gameObject()->AddComponent<FakeTargetScript>();
        playerRecord->teamID = names::kPlayerTeam;
        playerRecord->enemyTeams = {names::kEnemyTeam};
        player->targetScript = playerRecord;
        player->audioSource = player->gameObject()->AddComponent<engine::AudioSource>();
        fireSource = player->gameObject()->AddComponent<engine::AudioSource>();
        player->fireSource = fireSource;
        GameObject* cam = GameObject::Create("MainCamera");
        cam->SetTag("MainCamera");
        cam->transform()->SetParent(player->transform(), false);
        cam->transform()->SetLocalPosition(Vector3(0, 1.5f, 0));
        camera = cam->AddComponent<engine::Camera>();
        player->camera = camera;
        GameObject* throwPoint = GameObject::Create("ThrowPoint");
        throwPoint->transform()->SetParent(cam->transform(), false);
        throwPoint->transform()->SetLocalPosition(Vector3(0.3f, -0.3f, 0.5f));
        player->throwObjectSpawn = throwPoint->transform();

        // The range, 10 m ahead: a target straight on, a wall to the right, an enemy behind a shield
        // to the left (the shield 2 m before it).
        target = MakeEnemy("Target", Vector3(0, 1.5f, 10));
        wall = Box("Wall", Vector3(4, 1.5f, 10), Vector3(2, 3, 0.5f));
        shielded = MakeEnemy("Shielded", Vector3(-4, 1.5f, 10));
        shield = Box("Shield", Vector3(-3.5f, 1.5f, 8), Vector3(2, 2, 0.2f), names::kTagAIShield);

        engine::Time::SetFixedDeltaTime(0.003f);
        world.Step(1.0 / 30);
    }
    void TearDown() override {
        if (HTTP* http = HTTP::Existing()) http->UserInfo().Gamer.reset();
    }

    // The player's unlocks (a logged-in profile holding these masks).
    void Unlock(std::int64_t gunBasic, std::int64_t gunAdvance = 0, std::int64_t character = 0) {
        GamerInfo g;
        g.GunBasicUnlock = gunBasic;
        g.GunAdvanceUnlock = gunAdvance;
        g.CharacterUnlock = character;
        HTTP::Instance()->UserInfo().Gamer = g;
    }
    template <class E>
    static std::int64_t Bit(E e) {
        return std::int64_t{1} << static_cast<int>(e);
    }

    void AimAt(Vector3 point) { camera->transform()->LookAt(point); }
    void AimAt(GameObject* go) { AimAt(go->transform()->position()); }

    // A weapon from its template, held by the player as the player holds it (under the camera),
    // given its rounds, and through its first frame.
    template <class T>
    T* Equip(const std::string& templ, int ammo, int secondary = 0, const std::string& skin = "") {
        GameObject* proto = engine::Resources::Load<GameObject>("Prefabs/FirstWeapon/" + templ);
        EXPECT_NE(proto, nullptr) << templ;
        if (!proto) return nullptr;
        GameObject* go = engine::Instantiate(proto, camera->transform());
        T* gun = go->GetComponent<T>();
        EXPECT_NE(gun, nullptr) << templ;
        if (!gun) return nullptr;
        gun->InitGun(player, ammo, secondary, skin);
        player->weaponObj = go;
        player->currentGun = gun;
        world.Step(1.0 / 30);
        return gun;
    }

    // Frames of `real` seconds each until `seconds` of game time have passed.
    void RunGameTime(double seconds, double real = 0.3) {
        const double until = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < until) world.Step(real);
    }
};

}  // namespace game::weapons_test
