#pragma once
// Level pieces that make enemy bullets by themselves. BulletSpawner fires one burst when it first
// runs: optionally one bullet aimed just above the player, then NoBullet bullets flying out of an
// upward half-sphere around its point, all of team 1 with damage 100. Bullet is a bare
// self-moving bullet that hurts nobody and goes after its life time.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace game {

class BulletSpawner : public engine::Behaviour {
public:
    bool playerHeading = false;              // also one bullet aimed at the player
    engine::Ref<engine::GameObject> bullet;  // template carrying a bullet in flight
    int NoBullet = 0;
    engine::Vector3 Offset;

    void Start() override;

private:
    void Arm(engine::GameObject* go);
};

class Bullet : public engine::Behaviour {
public:
    float speed = 45;    // units per second along its own x axis
    float LifeTime = 6;  // seconds left

    void init() { LifeTime = 6; }
    void Start() override { init(); }
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
