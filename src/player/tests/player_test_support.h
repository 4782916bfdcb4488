#pragma once
// The player's test fixture: a mission scene "C1L2" (a story mission that keeps its designed
// weapon) with a flat floor and a wall on "Level Parts", the player from its template, the touch
// controls under a widget root, and the recording doubles of the mission manager (whose clocks
// follow the World's clock), the HUD, the popups and the bullet pools. Weapons and pickups are
// test doubles registered as templates at the paths the player loads.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"
#include "player/TavikFPSController.h"

namespace game::playertest {

using namespace game::testing;

// A mission manager whose clocks follow the World's, updated in its own frame (it is created before
// the player, so the player reads this frame's values).
class ClockedGameManager : public FakeGameManager {
public:
    void Update() override;
    static ClockedGameManager* Create();
};

// A gun: each pull spends a round, sets the stop-slow timer like a pistol and records the shot.
class TestGun : public FakeFirstBaseGun {
public:
    int shots = 0;
    bool Fire(bool updateCrossHair) override;
};

// Bare hands as the weapon library's hand works: without a melee target nothing; with one the
// view locks on it and a dash closes in when it is farther than 0.4 m, else it is hit at once.
class TestHand : public FakeFirstBaseGun {
public:
    bool Fire(bool updateCrossHair) override;
};

// A pickup: offered by its angle from the camera's forward within `range` of the camera.
class TestPickable : public engine::Behaviour, public IPickableItem {
public:
    CallRecorder log;
    game::WeaponMode mode = game::WeaponMode::PISTOL;
    game::WeaponName name = game::WeaponName::PISTOL_GLOCK17;
    int ammo = 12;
    int secondaryAmmo = 0;
    bool gunThrew = false;
    bool bsnGun = false;
    bool picking = false;
    float range = 3;

    void Start() override;
    game::WeaponMode WeaponMode() const override { return mode; }
    game::WeaponName WeaponName() const override { return name; }
    int Ammo() const override { return ammo; }
    void SetAmmo(int a) override { ammo = a; }
    int GetSecondaryAmmo() const override { return secondaryAmmo; }
    void SetSecondaryAmmo(int a) override { secondaryAmmo = a; }
    bool IsGunThrew() const override { return gunThrew; }
    void SetIsGunThrew(bool v) override { gunThrew = v; }
    bool bsnEquippedGun() const override { return bsnGun; }
    void SetBsnEquippedGun(bool v) override { bsnGun = v; }
    engine::Vector3 ThrowableLocalPos() const override { return {}; }
    engine::Vector3 THrowableLocalEul() const override { return {}; }
    int ThrowDamage() const override { return 0; }
    float CanPick() override;
    void Pick(float delay, engine::GameObject* owner) override;
    void Destroy() override;
    void ShowPickableIndicator(bool highlight) override { log.Record("ShowPickableIndicator", highlight); }
    void HidePickableIndicator() override { log.Record("HidePickableIndicator"); }
    void ClearGreen() override { log.Record("ClearGreen"); }
    void CreateSound(engine::AudioSource*) override { log.Record("CreateSound"); }
};

// An enemy double: brain, perception record (aim point 1.2 m up), health, on an object tagged
// "Enemy" with a box collider on the default layer.
struct Enemy {
    engine::GameObject* go = nullptr;
    FakeBaseScript* brain = nullptr;
    FakeTargetScript* record = nullptr;
    FakeHealthScript* health = nullptr;
};

class PlayerTest : public ::testing::Test {
protected:
    engine::World world;
    ClockedGameManager* gm = nullptr;
    FakeGUIManager* gui = nullptr;
    FakeMissionPopups* popups = nullptr;
    FakeBulletManager* bullets = nullptr;
    FakeTavikGunCrossHair* crossHair = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* controls = nullptr;
    TavikFPSController* player = nullptr;
    FakeTargetScript* playerRecord = nullptr;
    int levelParts = 8;

    PlayerTest();
    ~PlayerTest() override;

    // Builds the scene; the player starts with `mode` (and the mode's default gun) and `ammo`.
    void BuildScene(WeaponMode mode = WeaponMode::PISTOL, int ammo = 5);

    void Frames(int n, double seconds = 1.0 / 30.0) { world.StepFrames(n, seconds); }
    Enemy MakeEnemy(const std::string& name, engine::Vector3 position);
    TestPickable* MakePickable(const std::string& name, engine::Vector3 position, WeaponMode mode, WeaponName weapon,
                               int ammo);
    engine::GameObject* Control(const std::string& name) const;
    engine::Vector2 ScreenOf(const std::string& control) const;
    // A finger held on a control; moved to an offset in screen pixels; lifted.
    void TouchDown(int finger, engine::Vector2 at) { engine::Input::TouchBegin(finger, at); }
    void TouchMove(int finger, engine::Vector2 at) { engine::Input::TouchMove(finger, at); }
    void TouchUp(int finger, engine::Vector2 at) { engine::Input::TouchEnd(finger, at); }
    // A tap on a control that completes over the next frames.
    void TapControl(const std::string& name);
    TestGun* Gun() const;
    // Faces the player (yaw only) toward a point, the camera level.
    void FaceToward(engine::Vector3 point);
};

}  // namespace game::playertest
