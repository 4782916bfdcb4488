#pragma once
// The transformer's gun skill: for FireTime seconds per action it fires volleys of enemy bullets
// or rockets at the player, optionally aiming the boss's right arm, turning its gun toward the
// player and playing the left hand's reload after each volley.
#include <vector>

#include "bosses/TransformerSkillBase.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace game {

class TransformerBossAnimation;

class TransformerSkillFire : public TransformerSkillBase {
public:
    float FireTime = 10;
    engine::Ref<engine::GameObject> BulletPrefab;  // template: an enemy bullet or a rocket
    engine::Ref<engine::Transform> BulletSpawner;
    std::vector<engine::Ref<engine::Transform>> SpawnPosition;
    engine::Ref<engine::Transform> GunTransform;
    float FireRate = 10;
    int MinBulletPerVolley = 10;
    int MaxBulletPerVolley = 12;
    float MinTimeVolley = 1.3f;
    float MaxExtraTimeVolley = 0.2f;
    float FireInaccuracy = 3;
    engine::Ref<engine::GameObject> muzzleFlash;  // template
    engine::Ref<engine::Transform> muzzleFlashSpawn;
    engine::Ref<engine::AudioClip> mAudioClip_Sung;
    bool RighHandSkill = false;
    bool LeftHandSkill = false;
    bool LookAtTargetWhileFiring = false;
    engine::Ref<game::TransformerBossAnimation> TransformerBossAnimation;

    int CurrentBulletPerVolley = 0;
    float VolleyTimer = 0;
    float FireCd = 0;
    float mFiringTimeRemain = 0;
    engine::Ref<engine::AudioSource> mAudioSource_Sung;

    void init() override;
    void DoAction() override;
    void Update() override;

private:
    void FireStep();
    void FireWithoutBaseOnTargetMoving();
};

}  // namespace game
