#pragma once
// An enemy helicopter (or drone): it flies path clips of the clip player on its own object, fires
// volleys of enemy bullets at the player whenever its line of fire is clear (aiming ahead of the
// moving player, or straight at him with a spread), may speed its path up or slow it down with the
// player's distance along the level, and is destroyed once, reporting the kill to the mission
// manager. Base of the helicopter boss.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/IBosses.h"

namespace engine {
class Animation;
class AudioSource;
}

namespace game {

class AIHelicopter : public engine::Behaviour, public IAIHelicopter {
public:
    uint32_t layerMask = 0;  // what blocks the line of fire
    engine::Ref<engine::Transform> BulletSpawner;
    bool IsDestroyed = false;
    float BulletDamage = 1;
    bool IsFollowPathManager = true;
    bool AutoPlayNextAnim = true;
    std::vector<std::string> ListPath;
    engine::Ref<engine::Transform> Sung1;
    engine::Ref<engine::Transform> Sung2;
    engine::Ref<engine::GameObject> muzzleFlash;  // template
    engine::Ref<engine::Transform> muzzleFlashSpawn;
    float Health = 10;
    engine::Ref<engine::Transform> m_MainPlayerTransform;
    bool IsNeedCheckDistance = false;
    float MinDistanceToSpeedUp = 20;
    float MaxDistanceToSlowDown = 40;
    engine::Ref<engine::GameObject> DiePrefabs;  // template
    float InitTime = 0.2f;
    engine::Ref<engine::AudioSource> mAudioSource_Sung;
    engine::Ref<engine::AudioClip> mAudioClip_Sung;
    engine::Ref<engine::GameObject> BulletPrefab;  // template
    float FireRate = 10;
    float FireCd = 0;
    int MinBulletPerVolley = 10;
    int MaxBulletPerVolley = 12;
    float MinTimeVolley = 1.3f;
    float MaxExtraTimeVolley = 0.2f;
    bool IsFireBaseOnTargetMoving = true;
    float FireInaccuracy = 3;
    float VolleyTimer = 0;
    int CurrentBulletPerVolley = 0;
    engine::CallbackList OnHellicopterDieTrigger;
    bool isDrone = false;
    std::string DestroyMessage;
    float CheckTime = 0.2f;
    float m_CheckTimeRemain = 0;

    static constexpr const char* kDefaultGunShot = "Sounds/Helicopter_GunShot";

    // Lowers the health; destroys the helicopter once the health drops below zero.
    virtual void Damage(float damage);
    void Destroy(bool removeFromList) override;

    // One firing step (run every frame by a plain helicopter; scenes may call it too).
    void Fire();
    void StartPath(int idx);
    void StartPath0() { StartPath(0); }
    void StartPath1() { StartPath(1); }
    void StartPath2() { StartPath(2); }
    void StartPath3() { StartPath(3); }
    void StartPath4() { StartPath(4); }
    void StartPath5() { StartPath(5); }
    void TurnOnFireBaseOnTargetMoving() { IsFireBaseOnTargetMoving = true; }
    void TurnOffFireBaseOnTargetMoving() { IsFireBaseOnTargetMoving = false; }

    void Start() override;
    void Update() override;

protected:
    // The clip player on the helicopter's object (null without one).
    engine::Animation* ClipPlayer() const;
    // Starts the clip stopping every other; false (logged) for an empty name or an unknown clip.
    bool PlayPath(const std::string& name);
    // The playing clip last in the player's order gets the speed.
    void ChangeAnimSpeed(float speed);
    // A line cast from the muzzle to the player's position raised by 1 m: true when clear.
    bool CheckTarget() const;
    void FireBaseOnTargetMoving(int idx);
    void FireWithoutBaseOnTargetMoving();
    void DistanceCheck();
};

}  // namespace game
