#pragma once
// A bullet that visibly travels through the level: the enemies' and the bosses' bullets, and the
// player's pistol, shotgun and crossbow bullets and light-saber reflections. Each frame it
// accelerates to its top speed, flies straight, on a ballistic arc or homing, and tests the stretch
// it is about to cover with a ray; on a hit it delivers its record by the message "Damage", shows
// the impact effect, breaks breakables, pushes bodies, and stops or flies on through. Bullets are
// pooled: a spent bullet is deactivated, never destroyed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/TrailRenderer.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Handle.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"

namespace game {

class BulletScript : public engine::Behaviour, public IBulletScript {
public:
    // ---- designer settings
    float speed = 50;
    float MaxSpeed = 50;
    float GiaToc = 0;  // acceleration, m/s²
    bool ignoreGlobalSpeedConfig = false;
    float gravity = 0;  // above 0: a ballistic path
    uint32_t layerMask = 0;
    float maxLifeTime = 10;
    float damage = 16;  // negative: no hit test
    float bulletForce = 100;
    std::string hitEffectTag = "HitBox";
    engine::Ref<engine::GameObject> missEffect;
    float timeToDestroyAfterHitting = 0.5f;
    float homingTrackingSpeed = 3;
    float minDistToDetonate = 0.5f;
    bool ThroughHitBox = false;
    float throughPercent = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- IBulletScript
    void InitBulletInfo(int ShooterTeamID, float Damage, float __speed, float _throughPercent,
                        float TimeTangToc, engine::Transform* _OwnerTransform) override;
    bool CheckBulletHitMainPlayer(float nextTime) override;
    void SetAsHoming(engine::Transform* t) override;
    void DisableBullet() override;

    void SetDistToDetonate(float x) { minDistToDetonateSqr = x * x; }
    void SetThroughPercent(float percent) { throughPercent = percent; }
    bool IgnoreGlobalSpeedConfig() const { return ignoreGlobalSpeedConfig; }
    // Hides the bullet's model (its first mesh renderer).
    void HideBulletModel();

    // The bullet's record (none until InitBulletInfo).
    BulletInfo* bulletInfo() { return m_BulletInfo ? &*m_BulletInfo : nullptr; }
    // Still flying (not stopped by a hit, not spent).
    bool IsFlying() const { return DisableTimer > timeToDestroyAfterHitting; }
    float disableTimer() const { return DisableTimer; }

    void Move();
    bool CheckBulletShouldThrough(engine::Collider* collider);

private:
    struct Hit {
        engine::Ref<engine::Collider> collider;
        engine::Vector3 point;
        engine::Vector3 normal;
    };
    // A hit on the player by a bullet of the player's own side: it neither hurts nor stops.
    bool SparesFriendlyPlayer(const engine::RaycastHit& hit) const;
    void OnRayHit(const engine::RaycastHit& hit);
    engine::Routine ApplyDamage(Hit hit);
    void ShowImpact(const Hit& hit, engine::GameObject* struck);

    Handle<ITavikFPSController> fps_controller;
    std::optional<BulletInfo> m_BulletInfo;
    engine::Ref<engine::Transform> target;
    float minDistToDetonateSqr = 0.25f;
    engine::Vector3 SpeedWithGravity{};
    float DisableTimer = -1;
    bool firstStepPending_ = false;  // made in flight, its first step waits for InitBulletInfo
    uint32_t levelpartLayerMask = 0;
    std::vector<engine::Ref<engine::TrailRenderer>> ListTrail;
    engine::Ref<engine::Collider> _lastCollider;
    // The last ray hit was a hit box this bullet passes through.
    bool lastHitPassedHitBox = false;
    engine::Ref<engine::Transform> mOwnerTransform;
    bool mCheckInitTime = false;
    float mInitAIBulletTime = 0;
};

}  // namespace game
