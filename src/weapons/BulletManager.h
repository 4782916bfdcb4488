#pragma once
// The mission's bullet and effect pools (BulletManager, on its own object "BulletManager"): the
// player's pistol-type and shotgun bullets, the enemies' bullets, the four muzzle flashes and the
// hit and miss effects come from pools made before the first shot; crossbow bolts, rockets and the
// rare effects are made fresh. Every player bullet is armed with the player's team and recorded in
// the run's replay (pistol-type shots and shotgun volleys). Enemy guns keep pools of their own
// bullet templates as children of the manager's object.
//
//   BulletManager* bm = BulletManager::Get();       // IBulletManager::Instance() as this class
//   bm->CreatePistolBullet(pos, euler, 40, 120, 0);
//   bm->CreateShotGunBullets(pos, euler, 6, 20, 90, 2);
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "foundation/GameEnums.h"
#include "foundation/GameObjectPool.h"
#include "missionapi/IWeapons.h"

namespace game {

class BulletManager : public engine::Behaviour, public IBulletManager {
public:
    // The most pellets a volley can have cells for: the largest grid has 7 × 7 cells, one more
    // pellet than asked is fired.
    static constexpr int kMaxShotgunPellets = 48;

    // The scene's manager (IBulletManager::Instance()) when it is this class; null (logged once)
    // otherwise.
    static BulletManager* Get();

    // Designer-free: everything below is made by Init.
    engine::Ref<engine::GameObject> rpgBulletPrefab;
    engine::Ref<engine::GameObject> crossBowBulletPrefab;
    engine::Ref<GameObjectPool> AIBulletPool;
    engine::Ref<GameObjectPool> BulletHitEffectPool;
    engine::Ref<GameObjectPool> BulletMissEffectPool;
    engine::Ref<GameObjectPool> MainPistolBulletPool;
    engine::Ref<GameObjectPool> MainShotgunBulletPool;
    engine::Ref<GameObjectPool> MainFlashPistolPool;
    engine::Ref<GameObjectPool> MainFlashRiflePool;
    engine::Ref<GameObjectPool> MainFlashSMGPool;
    engine::Ref<GameObjectPool> MainFlashShotgunPool;
    std::array<engine::Ref<engine::AudioClip>, 4> BulletHitFleshClip;

    // ---- IBulletManager
    // Loads the templates and clips and builds the pools, once per manager.
    void Init() override;
    void PlayBulletHitSound(engine::Vector3 hitPoint) override;
    engine::GameObject* CreateBulletHitEff(engine::Vector3 pos, engine::Quaternion rot,
                                           bool playSound) override;
    engine::GameObject* CreateBulletMissEff(engine::Vector3 pos, engine::Quaternion rot) override;
    engine::GameObject* CreateBulletHitSpecialEff(engine::Vector3 pos, engine::Quaternion rot) override;
    engine::GameObject* CreateBulletShieldEff(engine::Vector3 pos, engine::Quaternion rot) override;
    engine::GameObject* CreateAIBullet(engine::Vector3 pos, engine::Quaternion rot) override;
    engine::GameObject* CreatePistolBullet(engine::Vector3 pos, engine::Vector3 rotEuler, float damage,
                                           float bulletSpeed, float throughPercent) override;
    // A `number` outside 0 … kMaxShotgunPellets is clamped into it for the pellets (logged); the
    // replay keeps the number given.
    void CreateShotGunBullets(engine::Vector3 pos, engine::Vector3 rotEuler, int number, float damage,
                              float speed, float colLength) override;

    // ---- the player's weapons
    // A pooled muzzle flash: PISTOL, SHOTGUN and ASSAULT_RIFLE have their own, every other mode the SMG's.
    engine::GameObject* CreateMainFlashEff(WeaponMode mode, engine::Vector3 pos, engine::Quaternion rot);
    // The volley's angular offsets (x to the pitch, y to the yaw, degrees): numberBullet + 1 distinct
    // cells of a 5 × 5, 6 × 6 or 7 × 7 grid of cells `lengthOfColumn` degrees wide, centred on the
    // aim, each jittered by up to 1.5 degrees per axis. numberBullet is clamped to 0 … 48.
    static std::vector<engine::Vector2> SortShotGunBullets(int numberBullet, float lengthOfColumn);
    // The volley's cells before the jitter: numberBullet + 1 distinct numbers 1 … side², in the
    // order drawn (the first draws of SortShotGunBullets), and the grid's side.
    static std::vector<int> DrawShotGunCells(int numberBullet, int& side);
    // One crossbow bolt, armed with the bolt speed of the tunables; not recorded.
    engine::GameObject* CreateCrossBowBullet(engine::Vector3 pos, engine::Vector3 rotEuler, float damage);
    // One rocket with the player's blast radius and team; not recorded.
    engine::GameObject* CreateRPGBullet(engine::Vector3 pos, engine::Vector3 rotEuler, float damage,
                                        bool useRagdoll);

    bool initialised() const { return initialised_; }

private:
    GameObjectPool* MakePool(const char* name, const char* path, int count);
    static engine::GameObject* Take(GameObjectPool* pool, engine::Vector3 pos, engine::Quaternion rot);
    void RecordShot(engine::Vector3 pos, engine::Vector3 rotEuler, float damage, float speed, int number);

    bool initialised_ = false;
};

}  // namespace game
