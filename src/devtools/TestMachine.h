#pragma once
// A test turret: fires player pistol bullets from its barrel in magazines of 10, 0.3 to 0.4 s
// apart, reloads for 3 s of game time, and jitters the barrel after every shot (at its start
// direction, or 5° and 2° off it to one side).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class TestMachine : public engine::Behaviour {
public:
    static constexpr float kBulletDamage = 100;
    static constexpr float kBulletSpeed = 80;

    engine::Ref<engine::GameObject> NongObj;  // the barrel: bullets leave from it, along it
    float minFireTime = 0.3f;
    float maxFireTime = 0.4f;
    int Bullet1BangDan = 10;  // rounds per magazine
    int CurrentBullet = 0;
    int ReloadTime = 3;  // seconds
    float CurrentReloadTime = 0;
    float nextFireTime = 0;
    float randomVerticalAngle = 2;  // jitter step about the barrel's local Z axis, degrees
    float RandomHorizonAngle = 5;   // about its local Y axis
    engine::Vector3 startLocalAngle;

    // One shot, or a step of the reload while the magazine is empty.
    void Fire();
    // The barrel at its start direction or one jitter step off it.
    void QuayNong();

    void Awake() override;
    void Update() override;
};

}  // namespace game
