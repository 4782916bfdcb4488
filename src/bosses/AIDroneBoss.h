#pragma once
// The drone boss: it patrols between designer points, turns toward the player and fires a
// six-barrel gun (volleys aimed ahead of the moving player) and a grenade launcher whenever it sees
// him. Every shot, and every bullet on its shield, costs energy; when the energy runs out it
// overheats: it hangs still with its shield down for OverheatTime seconds, then recovers with full
// energy and flies on.
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Handle.h"

namespace engine {
class Animator;
class AudioSource;
}

namespace game {

class IHPBarGUI;

class AIDroneBoss : public engine::Behaviour {
public:
    enum class AIDroneBossState : int { STOP = 0, MOVING = 1, OVERHEAT = 2 };

    engine::Ref<engine::Animator> BossAnimator;  // with the bool parameter "overheat"
    Handle<IHPBarGUI> HPBar;
    engine::Ref<engine::GameObject> Shield;
    std::vector<engine::Ref<engine::Transform>> PatrolPos;
    int CurrentPatrolPosIdx = -1;
    AIDroneBossState CurrentState = AIDroneBossState::MOVING;
    bool IsDestroyed = false;
    float BulletDamage = 100;
    uint32_t layerMask = 0;
    float StopMinTime = 4, StopMaxTime = 6;
    float OverheatTime = 7;
    float StopTimer = 5;
    float OverheatTimer = 7;
    engine::CallbackList OnOverheatEvent;
    float MoveSpeed = 5;
    float Health = 5000;
    float MaxHealth = 0;
    engine::Ref<engine::GameObject> DiePrefabs;  // template
    engine::CallbackList OnHellicopterDieTrigger;
    float CurrentEnergy = 100;
    float EnergyPerBulletHit = 2;
    // The six-barrel gun.
    engine::Ref<engine::Transform> BulletSpawner;
    engine::Ref<engine::GameObject> muzzleFlash;  // template
    engine::Ref<engine::Transform> muzzleFlashSpawn;
    engine::Ref<engine::AudioSource> mAudioSource_Sung6Nong;
    engine::Ref<engine::AudioClip> mAudioClip_Sung6Nong;
    engine::Ref<engine::GameObject> BulletPrefab;  // template
    float FireRate = 10;
    float FireCd = 0;
    int MinBulletPerVolley = 10, MaxBulletPerVolley = 12;
    float MinTimeVolley = 1.3f;
    float MaxExtraTimeVolley = 0.2f;
    float VolleyTimer = 0;
    int CurrentBulletPerVolley = 0;
    float EnergyPerShot = 0.5f;
    // The grenade launcher.
    engine::Ref<engine::Transform> GreBulletSpawner;
    engine::Ref<engine::GameObject> GreMuzzleFlash;  // template
    engine::Ref<engine::Transform> GreMuzzleFlashSpawn;
    engine::Ref<engine::AudioSource> mGreAudioSource;
    engine::Ref<engine::AudioClip> mGreAudioClip;
    engine::Ref<engine::GameObject> GrePrefab;  // template: a grenade or a thrown item
    float GreFireRate = 10;
    float GreFireCd = 0;
    int GreMinBulletPerVolley = 2, GreMaxBulletPerVolley = 3;
    float GreMinTimeVolley = 1.3f;
    float GreMaxExtraTimeVolley = 0.2f;
    float GreFireInaccuracy = 1;
    float GreVolleyTimer = 0;
    int GreCurrentBulletPerVolley = 0;
    float EnergyPerGreShot = 3;

    void Damage(float damage);
    void Damage(BulletInfo* bulletInfo);
    void Damage(ExplosionInfo* explosionInfo);
    void OnShieldGetHit();
    void ChangeToMoving();
    void ChangeToStop();
    void ChangeToOverHeat();
    // Death, once: the bar hidden, the death effect, the death callbacks, the object removed.
    void Destroy(bool removeFromList);
    // The shield flickers and settles in the requested state after 0.4 s of game time.
    engine::Routine SetShield(bool isActive);

    void Start() override;
    void Update() override;

private:
    void PickNewPatrolPos();
    bool CheckTarget(engine::Transform* bulletSpawner) const;
    bool Moving(float dTime);
    void UpdateWeapon(float dt);
    void UpdateSong6Nong(float dt);
    void UpdateSungGre(float dt);
    void FireBaseOnTargetMoving(int idx);
    void GreFireBaseOnTargetMoving(int idx);
    void EnergyCheck();
    bool recovering_ = false;  // the overheat's timer ran out and the return is on its way
};

}  // namespace game
