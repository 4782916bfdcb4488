#pragma once
// The bosses' and helicopters' guided missile: constant speed along its facing, turning toward its
// target until it first comes within MinDistanceToHoming (then straight for good); it passes
// through everything for its first TurnOffTriggerTime seconds and explodes at its first contact
// afterwards, leaving a flame; it goes without exploding after MaxTimeLife.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/IWeapons.h"

namespace game {

class HomingMissile : public engine::Behaviour, public IHomingMissile {
public:
    engine::Ref<engine::GameObject> ExplosionObj;
    engine::Ref<engine::GameObject> MisileFlame;  // flame template, may be absent
    float StartVelocity = 10;
    float AnglesTurn = 10;  // degrees per second
    float Radius = 4.5f;
    float MinDistanceToHoming = 20;
    engine::Ref<engine::Transform> m_TargetTranform;
    float MaxTimeLife = 10;
    bool isDestroy = false;
    engine::Ref<engine::Rigidbody> mRigidbody;
    engine::Ref<engine::Collider> mCollider;
    float TurnOffTriggerTime = 2;
    bool _LossTarget = false;

    // ---- IHomingMissile
    void Init(engine::Transform* target) override;

    // Ends the missile once: the flame at the point, the body frozen, the blast, the object gone.
    void MissileDestroy(engine::Vector3 flamePoint);
    // MissileDestroy at the missile's own position (for designer wiring).
    void ShouldMissileDestroy() { MissileDestroy(transform()->position()); }
    void Explosion();
    engine::Routine SetTimeToDestroy();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game
