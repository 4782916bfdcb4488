#pragma once
// Small arenas for the bosses' tests: a World on the manual clock, a recording mission manager,
// HUD root and player (with a perception record whose aim point sits 1.5 m up), the "Other" table's
// bullet speed, and recording doubles of what the bosses meet that missionapi/testing has no
// double of (bullets, rockets, missiles, grenades and thrown items, the health bar, the world
// marker, spawners, timers, hazard volumes, the agent's animation parts and drop). The doubles a
// template holds are registered, so that templates made of them can be instantiated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game::bosstest {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using testing::CallRecorder;

// ---- what bosses fire

// An enemy bullet (registered "BossTestBullet").
class TestBullet : public engine::Behaviour, public IBulletScript {
public:
    CallRecorder log;
    int team = -1;
    float damage = 0, speed = 0, through = -1, tangToc = -1;
    engine::Ref<Transform> owner;
    bool armed = false;
    void InitBulletInfo(int shooterTeamID, float d, float s, float throughPercent, float timeTangToc,
                        Transform* o) override {
        team = shooterTeamID;
        damage = d;
        speed = s;
        through = throughPercent;
        tangToc = timeTangToc;
        owner = o;
        armed = true;
    }
    bool CheckBulletHitMainPlayer(float) override { return false; }
    void SetAsHoming(Transform*) override {}
    void DisableBullet() override {}
};

// A rocket (registered "BossTestRocket").
class TestRocket : public engine::Behaviour, public IRPG7Bullet {
public:
    int team = -1;
    void UpdateTeamID(int teamID) override { team = teamID; }
    void UpdateRPGDamage(float, float, int teamID, bool) override { team = teamID; }
};

// A homing missile (registered "BossTestMissile").
class TestMissile : public engine::Behaviour, public IHomingMissile {
public:
    engine::Ref<Transform> target;
    bool initialised = false;
    void Init(Transform* t) override {
        target = t;
        initialised = true;
    }
};

// A grenade (registered "BossTestGrenade") and a thrown item (registered "BossTestThrown").
class TestGrenade : public engine::Behaviour, public IGrenadeScript {
public:
    Vector3 target;
    bool thrown = false;
    int team = -1;
    void UpdateInfo(float, int, float) override {}
    void StartGrenadebyMainPlater() override {}
    void SetTarget(Vector3 t) override {
        target = t;
        thrown = true;
    }
    int SourceTeamID() const override { return team; }
    void SetSourceTeamID(int t) override { team = t; }
};
class TestThrown : public engine::Behaviour, public IThrowingItem {
public:
    bool aiThrow = false;
    Vector3 target;
    float LifeTimer() const override { return 4; }
    void SetLifeTimer(float) override {}
    bool isImmotal() const override { return false; }
    void SetIsImmotal(bool) override {}
    void SetAIThrow(bool isAI) override { aiThrow = isAI; }
    void SetTarget(Vector3 t) override { target = t; }
};

// ---- the HUD's parts

class TestHPBar : public engine::Behaviour, public IHPBarGUI {
public:
    CallRecorder log;
    float value = -1;
    bool visible = false;
    std::string barName;
    void UpdateHPValue(float v) override {
        value = v;
        if (v <= 0) visible = false;
    }
    void ShowHPBar(bool show) override {
        log.Record("ShowHPBar", show);
        visible = show;
    }
    bool IsHPBarVisible() const override { return visible; }
    void SetName(const std::string& n) override { barName = n; }
};

class TestIndicator : public engine::Behaviour, public IIndicatorCreator {
public:
    bool shown = false;
    int shows = 0;
    void ShowIndicator() override {
        shown = true;
        ++shows;
    }
    void HideIndicator() override { shown = false; }
    bool IsIndicatorActive() const override { return shown; }
};

// ---- level components

class TestSwarmSpawner : public engine::Behaviour, public IZombieSwarmSpawner {
public:
    CallRecorder log;
    bool paused = true;
    void UnPause() override {
        log.Record("UnPause");
        paused = false;
    }
    void SetPause() override {
        log.Record("SetPause");
        paused = true;
    }
    void ResetEnemySpawned() override { log.Record("ResetEnemySpawned"); }
};

class TestTimerTrigger : public engine::Behaviour, public ITimerTrigger {
public:
    bool paused = true;
    int restarts = 0;
    bool IsPaused() const override { return paused; }
    void SetIsPaused(bool value) override { paused = value; }
    void SetUnpause() override {
        paused = false;
        ++restarts;
    }
};

// A hazard volume (registered "BossTestDeathBox").
class TestDeathBox : public engine::Behaviour, public IDeathBox {
public:
    bool pause = false;
    bool IsPause() const override { return pause; }
    void SetIsPause(bool value) override { pause = value; }
    void SetIndicator(GameObject*) override {}
};

// ---- the agent's parts (registered, for paratrooper templates)

class TestBrain : public testing::FakeBaseScript {};   // "BossTestBrain"
class TestGun : public testing::FakeGunScript {};      // "BossTestGun"
class TestHealth : public testing::FakeHealthScript {};  // "BossTestHealth"

class TestRotateToAim : public engine::Behaviour, public IRotateToAimGunScript {
public:
    engine::Ref<Transform> spawn;
    Transform* bulletSpawnTransform() const override { return spawn.get(); }
    void SetBulletSpawnTransform(Transform* t) override { spawn = t; }
};

// "BossTestAnimation": the animator is the first one among the object's descendants.
class TestAnimationScript : public engine::Behaviour, public IAnimationScript {
public:
    CallRecorder log;
    bool parachute = false;
    TestRotateToAim* rotate = nullptr;
    engine::Animator* animator() const override;
    IRotateToAimGunScript* rotateGunScript() const override { return rotate; }
    void PlayDie() override {}
    void PlayReloadAnimation() override {}
    void PlayFiringAnimation() override {}
    void SetParachute(bool on) override {
        log.Record("SetParachute", on);
        parachute = on;
    }
};

// "BossTestBehaviour"
class TestCustomBehaviour : public engine::Behaviour, public ICustomAIBehaviour {
public:
    engine::NavMeshAgent* navAgent = nullptr;
    bool agentSet = false;
    engine::NavMeshAgent* agent() const override { return navAgent; }
    void SetAgent(engine::NavMeshAgent* a) override {
        navAgent = a;
        agentSet = true;
    }
};

class TestAIDrop : public engine::Behaviour, public IAIDrop {
public:
    engine::Ref<Transform> gunRoot;
    WeaponName m_WeaponName() const override { return WeaponName::AR_AK47; }
    WeaponMode m_WeaponMode() const override { return WeaponMode::ASSAULT_RIFLE; }
    bool m_IsShield() const override { return false; }
    Transform* GunRoot() const override { return gunRoot.get(); }
    int DropAmmo() const override { return 0; }
    void SetDropAmmo(int) override {}
    void OnAIDie(Vector3) override {}
};

// ---- the arena

class BossArena : public ::testing::Test {
protected:
    engine::World world;
    testing::FakeGameManager* gm = nullptr;
    testing::FakeGUIManager* gui = nullptr;
    testing::FakeTavikFPSController* player = nullptr;
    testing::FakeTargetScript* playerRecord = nullptr;

    static constexpr double kFrame = 1.0 / 32;  // exact in binary, so timers add up exactly

    BossArena() : BossArena(engine::WorldOptions{}) {}
    // An arena that also reads the game's own assets from `options.assetRoot`; without
    // `fakeManager` the scene has no mission manager and the test brings its own.
    explicit BossArena(engine::WorldOptions options, bool fakeManager = true);

    void Frames(int n) { world.StepFrames(n, kFrame); }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // The "Other" table's enemy bullet speed and acceleration time.
    static void SetBulletSpeed(float speed, float tangToc = 0.25f);
    // A static box on the layer "Level Parts".
    static GameObject* Wall(const std::string& name, Vector3 at, Vector3 size);
    static uint32_t LevelMask() { return engine::LayerMask::GetMask({names::kLayerLevelParts}); }
    // A child of `parent` at a local position.
    static Transform* Child(GameObject* parent, const std::string& name, Vector3 local = {});
    // A template registered in code.
    void Template(const std::string& path, const std::string& json) { world.resources().RegisterTemplate(path, json); }
    GameObject* Load(const std::string& path) { return engine::Resources::Load<GameObject>(path); }
    // Every object of the scene named `name`.
    std::vector<GameObject*> Named(const std::string& name) const;
};

// A clip of the clip player.
inline engine::AnimationClipDef Clip(std::string name, float length, int wrapMode = 1) {
    engine::AnimationClipDef c;
    c.name = std::move(name);
    c.length = length;
    c.wrapMode = wrapMode;
    return c;
}

// Templates of one registered double each.
std::string OneComponentTemplate(const std::string& name, const std::string& type);

}  // namespace game::bosstest
