#pragma once
// The boomerang (weapon mode BOOMERANG; not of the gun family). A throw aims a ray from the camera,
// flies a curved leg to the enemy or point it met, then a second curved leg back that follows the
// player, hurts every hit box it passes through on both legs, and drops beside the player as a
// pickable item. Each leg takes at least 1 second of game time and never overshoots its end.
#include <cstdint>

#include "engine/AutoMoveAndRotate.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "missionapi/Handle.h"
#include "missionapi/ILevel.h"
#include "missionapi/IWeapons.h"

namespace game {

class FirstBoomerang : public engine::Behaviour, public IFirstBoomerang {
public:
    static constexpr float kAimDistance = 100;
    static constexpr float kArrivalOut = 0.5f;
    static constexpr float kArrivalBack = 2.0f;

    engine::Ref<engine::Transform> mSource;  // "source": where the current leg started from
    engine::Ref<engine::Transform> target;   // followed, or none when flying to a point
    engine::Vector3 targetPos;
    bool isLaunched = false;
    float curveDir = 0;
    engine::Vector3 curveVector;
    engine::Ref<engine::ParticleSystem> particle;
    uint32_t layerMask = 0xFFFFFFFFu;
    engine::Ref<engine::AutoMoveAndRotate> rotate;  // the spin
    engine::Ref<engine::GameObject> hitEffect;
    float startSpd = 0;
    engine::Vector3 speed;
    float timer = 0;
    float gravity = 8;
    engine::Vector3 startPos;
    float duration = 1;
    float spd = 20;
    engine::Vector3 lastPosition;
    bool isFlyBack = false;
    Handle<IPickableItem> pickableComp;
    engine::Ref<engine::Rigidbody> rigidbody;
    int collideCount = 0;

    // ---- IFirstBoomerang
    engine::Transform* source() const override { return mSource.get(); }
    void SetSource(engine::Transform* thrower) override { mSource = thrower; }
    // False, and nothing changes, when the aiming ray meets nothing within 100 units or meets an
    // object no leg can be flown to (tagged "ExceptPlayerBullet").
    bool Launch() override;

    // The outward leg toward an object (followed) or a point.
    void Launch(engine::GameObject* to);
    void Launch(engine::Vector3 point);
    void InitFlyPath(engine::Vector3 position);
    void InitFlyBackPath(engine::Vector3 position);
    void FlyPath();
    void StopFlying();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void BeginLeg(engine::Vector3 position);
    void StartFlight();
    void SpawnHitEffect(engine::Vector3 point, engine::Quaternion rotation);
    bool following_ = false;  // the current leg follows `target` (its last position once it is gone)
};

}  // namespace game
