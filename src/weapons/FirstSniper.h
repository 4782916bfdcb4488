#pragma once
// The sniper rifle: an instant ray from the centre of the view that hurts what it meets; with the
// pierce unlock it passes through bodies, from near to far, until a shield stops it. It hides its
// model while zoomed in, can leave the zoom after each shot, and records its own shots.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "missionapi/DamageRecords.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstSniper : public FirstBaseGun, public IFirstSniper {
public:
    // Surfaces a piercing shot passes at most (the line would otherwise have no end in a closed room
    // of colliders that report their inner faces).
    static constexpr int kMaxPiercedSurfaces = 64;

    bool unzoomAfterFiring = true;
    bool bulletsGoThrough = false;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ListRenderer;
    bool IsVisualOn = true;
    uint32_t layerMask = 0xFFFFFFFFu;
    engine::Ref<engine::GameObject> hitEffect;
    float hitEffectDestroyTime = 1;
    std::string hitEffectTag = "HitBox";
    engine::Ref<engine::GameObject> missEffect;
    float missEffectDestroyTime = 1;
    float timeToDestroyAfterHitting = 0.5f;
    engine::RaycastHit hit;
    engine::Ref<engine::Transform> myTransform;

    // ---- IFirstSniper
    void SetVisual(bool on) override;
    void LogFireEventForReplaying() override;

    bool CanAim() override { return FireCd <= 0; }
    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override;

    void TraceHit();
    void ProcessSingleHit();
    void ProcessMultipleHit();
    void ProcessHit(const engine::RaycastHit& h);
    static bool IsShield(const engine::Collider* collider);
    BulletInfo GetBulletInfo() const;
    void UnzoomSniper();
};

}  // namespace game
