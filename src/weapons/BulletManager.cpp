/*
 * Supplies the weapons with bullets, muzzle flashes and impact effects, taken from pools on child
 * objects or made fresh from loaded templates. Init has to run first: Take answers null for a pool
 * that does not exist yet, and the caller then gets no object. The bullet makers place the object,
 * look for its script interface and hand it team, damage and speed. Pistol-type shots and volleys
 * also end in RecordShot, which appends to the player's replay data. A volley runs from
 * DrawShotGunCells through SortShotGunBullets to one pooled pellet per offset.
 */
#include "weapons/BulletManager.h"

#include <algorithm>
#include <string>

#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "foundation/LayoutHelpers.h"
#include "foundation/MissionReplayData.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "weapons/RPG7Bullet.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

namespace {
constexpr const char* kFleshClips[4] = {
    "Sounds/bullet_flesh_impact_large_01", "Sounds/bullet_flesh_impact_large_02",
    "Sounds/bullet_flesh_impact_large_03", "Sounds/bullet_flesh_impact_large_04"};
constexpr const char* kSpecialHitEffect = "Prefabs/Effect/BulletFirstEffect";
constexpr const char* kShieldHitEffect = "Prefabs/Effect/BulletShieldEffect";
}  // namespace

// When there is no manager at all the result is null without a log line; the message is kept for
// an instance of another class.
BulletManager* BulletManager::Get() {
    IBulletManager* any = IBulletManager::Instance();
    auto* bm = dynamic_cast<BulletManager*>(any);
    if (any && !bm)
        LogMissingOnce("BulletManager", "the scene's bullet manager is another class; no player bullets");
    return bm;
}

// The pool component sits on its own child, which is parented before the component's Init runs.
// The caller stores the returned pointer in a Ref member.
GameObjectPool* BulletManager::MakePool(const char* name, const char* path, int count) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(transform(), false);
    auto* pool = child->AddComponent<GameObjectPool>();
    pool->Init(path, count, nullptr);
    return pool;
}

void BulletManager::Init() {
    // A second run would add another set of child pools and overwrite the references to the first
    // set.
    if (initialised_) return;
    initialised_ = true;
    crossBowBulletPrefab = Resources::Load<GameObject>("Prefabs/CrossTargetBullet");
    rpgBulletPrefab = Resources::Load<GameObject>("Prefabs/PRG7Bullet");
    AIBulletPool = MakePool("AIBulletPool", "Prefabs/AIBullet", 10);
    BulletHitEffectPool = MakePool("BulletHitEffectPool", "Prefabs/Effect/BulletHitEffect", 10);
    BulletMissEffectPool = MakePool("BulletMissEffectPool", "Prefabs/Effect/BulletMissEffect", 10);
    MainPistolBulletPool = MakePool("MainPistolBulletPool", "Prefabs/PistolBullet", 3);
    MainShotgunBulletPool = MakePool("MainShotgunBulletPool", "Prefabs/ShotgunBullet", 2);
    MainFlashPistolPool = MakePool("MainFlashPistolPool", "FX/Prefabs/NV_MzFlash_Pistol_01", 1);
    MainFlashRiflePool = MakePool("MainFlashRiflePool", "FX/Prefabs/NV_MzFlash_Rifle_01", 1);
    MainFlashSMGPool = MakePool("MainFlashSMGPool", "FX/Prefabs/NV_MzFlash_SMG_01", 1);
    MainFlashShotgunPool = MakePool("MainFlashShotgunPool", "FX/Prefabs/NV_MzFlash_Shotgun_01", 1);
    // One index walks both arrays, so kFleshClips needs an entry for each slot of
    // BulletHitFleshClip. A clip that fails to load leaves its slot empty, and PlayBulletHitSound
    // then stays silent for that pick.
    for (std::size_t i = 0; i < BulletHitFleshClip.size(); ++i)
        BulletHitFleshClip[i] = Resources::Load<AudioClip>(kFleshClips[i]);
}

// Null comes back when there is no pool or the pool has nothing to give, so callers check the
// result. The active flag and the pose are set here; anything else an earlier use left on a reused
// object is for the caller to reset.
GameObject* BulletManager::Take(GameObjectPool* pool, Vector3 pos, Quaternion rot) {
    if (!pool) return nullptr;
    GameObject* go = pool->GetObj();
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go;
}

void BulletManager::PlayBulletHitSound(Vector3 hitPoint) {
    // The integer Range leaves out its upper bound: with 4 clips it yields 0 to 3, each a valid
    // index.
    const int i = Random::Range(0, static_cast<int>(BulletHitFleshClip.size()));
    if (AudioClip* clip = BulletHitFleshClip[static_cast<std::size_t>(i)].get())
        AudioSource::PlayClipAtPoint(clip, hitPoint, 5.0f);
}

GameObject* BulletManager::CreateMainFlashEff(WeaponMode mode, Vector3 pos, Quaternion rot) {
    GameObjectPool* pool = MainFlashSMGPool.get();
    if (mode == WeaponMode::PISTOL)
        pool = MainFlashPistolPool.get();
    else if (mode == WeaponMode::SHOTGUN)
        pool = MainFlashShotgunPool.get();
    else if (mode == WeaponMode::ASSAULT_RIFLE)
        pool = MainFlashRiflePool.get();
    return Take(pool, pos, rot);
}

GameObject* BulletManager::CreateBulletMissEff(Vector3 pos, Quaternion rot) {
    return Take(BulletMissEffectPool.get(), pos, rot);
}

GameObject* BulletManager::CreateBulletHitEff(Vector3 pos, Quaternion rot, bool playSound) {
    // The sound does not depend on the effect, so it is heard even when the pool has no object to
    // give.
    if (playSound) PlayBulletHitSound(pos);
    return Take(BulletHitEffectPool.get(), pos, rot);
}

GameObject* BulletManager::CreateBulletHitSpecialEff(Vector3 pos, Quaternion rot) {
    PlayBulletHitSound(pos);
    GameObject* templ = Resources::Load<GameObject>(kSpecialHitEffect);
    if (!templ) return nullptr;
    GameObject* go = Instantiate(templ, pos, rot);
    if (!go) return nullptr;
    go->SetActive(true);
    // This copy belongs to no pool and nothing else here removes it, hence the timed Destroy after
    // 5 seconds.
    engine::Destroy(go, 5.0f);
    return go;
}

// Differs from the special hit in playing no sound and in living 3 seconds instead of 5.
GameObject* BulletManager::CreateBulletShieldEff(Vector3 pos, Quaternion rot) {
    GameObject* templ = Resources::Load<GameObject>(kShieldHitEffect);
    if (!templ) return nullptr;
    GameObject* go = Instantiate(templ, pos, rot);
    if (go) engine::Destroy(go, 3.0f);
    return go;
}

GameObject* BulletManager::CreateAIBullet(Vector3 pos, Quaternion rot) {
    return Take(AIBulletPool.get(), pos, rot);
}

// Without a main player there is no list to append to and the shot goes unrecorded. Entries are
// pushed at the back, so ListFire keeps the order of firing.
void BulletManager::RecordShot(Vector3 pos, Vector3 rotEuler, float damage, float speed, int number) {
    ITavikFPSController* player = weapons::MainPlayer();
    if (!player) return;
    FireData fire;
    fire.fireTime = weapons::ScaledTimeSinceLevelLoad();
    fire.posX = pos.x;
    fire.posY = pos.y;
    fire.posZ = pos.z;
    fire.rotX = rotEuler.x;
    fire.rotY = rotEuler.y;
    fire.rotZ = rotEuler.z;
    fire.damage = damage;
    fire.speed = speed;
    fire.number = number;
    player->GetReplayData().ListFire.push_back(fire);
}

GameObject* BulletManager::CreatePistolBullet(Vector3 pos, Vector3 rotEuler, float damage, float bulletSpeed,
                                              float throughPercent) {
    GameObject* bullet = Take(MainPistolBulletPool.get(), pos, Quaternion::Euler(rotEuler));
    if (bullet) {
        if (IBulletScript* script = bullet->GetComponent<IBulletScript>())
            script->InitBulletInfo(weapons::PlayerTeam(nullptr), damage, bulletSpeed, throughPercent, 0,
                                   nullptr);
        // Bullets leave a muzzle beside the camera: over their first instants they slide onto the
        // camera's centre line, at the muzzle's distance from the camera.
        if (auto* snap = bullet->GetComponent<SnapToCenterView>()) {
            // Example: camera at the origin looking along +z, muzzle at (0.3, -0.4, 1.2). The
            // distance is 1.3, the target is (0, 0, 1.3) and the offset handed over is (-0.3, 0.4,
            // 0.1). Without a camera no offset is set and the bullet flies straight from the
            // muzzle.
            if (Transform* cam = weapons::MainCameraTransform()) {
                const Vector3 c = cam->position();
                const Vector3 target = c + cam->forward().normalized() * (c - pos).magnitude();
                snap->SetOffset(target - pos);
            }
        }
    }
    // Stands outside the null check, so the replay entry depends on the shot and not on the pool
    // having a bullet. The number 1 marks a single projectile.
    RecordShot(pos, rotEuler, damage, bulletSpeed, 1);
    return bullet;
}

std::vector<int> BulletManager::DrawShotGunCells(int numberBullet, int& side) {
    const int n = std::clamp(numberBullet, 0, kMaxShotgunPellets);
    if (n != numberBullet)
        UlqDebug::LogWarning("BulletManager: " + std::to_string(numberBullet) + " pellets asked; " +
                             std::to_string(n) + " fired (the grid holds " +
                             std::to_string(kMaxShotgunPellets + 1) + " cells)");
    // The side is chosen so that n + 1 distinct cells fit: n = 10 takes 11 of 25, n = 16 takes 17
    // of 36, n = 48 takes 49 of 49. Raising kMaxShotgunPellets without a larger grid would make
    // the loop below run forever.
    side = n <= 10 ? 5 : (n <= 16 ? 6 : 7);
    const int cells = side * side;
    // A cell already drawn is drawn again, as often as it takes; at most all 49 of 49 cells are
    // asked for, so the draw ends.
    std::vector<int> kept;
    kept.reserve(static_cast<std::size_t>(n + 1));
    // Cells are numbered from 1, so the list has one extra slot and index 0 stays unused.
    std::vector<bool> used(static_cast<std::size_t>(cells) + 1, false);
    while (static_cast<int>(kept.size()) < n + 1) {
        const int k = Random::Range(1, cells + 1);
        if (used[static_cast<std::size_t>(k)]) continue;
        used[static_cast<std::size_t>(k)] = true;
        kept.push_back(k);
    }
    return kept;
}

// The caller never sees the grid's side; it comes back through the reference argument and must be
// the one the cells were drawn for, or the row and column sums would be wrong.
std::vector<Vector2> BulletManager::SortShotGunBullets(int numberBullet, float lengthOfColumn) {
    int a = 5;
    const std::vector<int> kept = DrawShotGunCells(numberBullet, a);
    const float L = lengthOfColumn;
    const float half = static_cast<float>(a) * L / 2.0f;
    std::vector<Vector2> out;
    out.reserve(kept.size());
    for (int k : kept) {
        // Turns a cell number into a column and row, both from 1. For k = 14 on a side of 5, c is
        // 4 and r is 3; with L = 2, half is 5 and the cell's centre is (2, 0). Cell 13, the middle
        // one, gives (0, 0).
        const int c = ((k - 1) % a) + 1;
        const int r = ((k - 1) / a) + 1;
        Vector2 v((static_cast<float>(c) - 0.5f) * L - half, (static_cast<float>(r) - 0.5f) * L - half);
        // Each axis draws a sign and then a size. The jitter does not scale with L: with cells 2
        // degrees wide, a shift of up to 1.5 can carry a pellet into a neighbouring cell.
        for (float* axis : {&v.x, &v.y}) {
            const float sign = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
            *axis += sign * Random::Range(0.0f, 1.5f);
        }
        out.push_back(v);
    }
    return out;
}

void BulletManager::CreateShotGunBullets(Vector3 pos, Vector3 rotEuler, int number, float damage, float speed,
                                         float colLength) {
    const int team = weapons::PlayerTeam(nullptr);
    for (const Vector2& o : SortShotGunBullets(number, colLength)) {
        const Vector3 euler(rotEuler.x + o.x, rotEuler.y + o.y, rotEuler.z);
        GameObject* pellet = Take(MainShotgunBulletPool.get(), pos, Quaternion::Euler(euler));
        // A pellet the pool cannot supply is skipped, and the rest of the volley still flies.
        if (!pellet) continue;
        if (IBulletScript* script = pellet->GetComponent<IBulletScript>())
            script->InitBulletInfo(team, damage, speed, 0, 0, nullptr);
    }
    // One entry stands for the whole volley. It holds the aim before the spread, so the angles of
    // single pellets cannot be read back from it.
    RecordShot(pos, rotEuler, damage, speed, number);
}

GameObject* BulletManager::CreateCrossBowBullet(Vector3 pos, Vector3 rotEuler, float damage) {
    if (!crossBowBulletPrefab) return nullptr;
    GameObject* bolt = Instantiate(crossBowBulletPrefab.get(), pos, Quaternion::Euler(rotEuler));
    if (!bolt) return nullptr;
    // A bolt without an IBulletScript is still returned, but carries no team, damage or speed from
    // here.
    if (IBulletScript* script = bolt->GetComponent<IBulletScript>())
        script->InitBulletInfo(weapons::PlayerTeam(nullptr), damage,
                               weapons::Tunables()->CrossBowBulletSpeed0, 0, 0, nullptr);
    return bolt;
}

GameObject* BulletManager::CreateRPGBullet(Vector3 pos, Vector3 rotEuler, float damage, bool useRagdoll) {
    if (!rpgBulletPrefab) return nullptr;
    GameObject* rocket = Instantiate(rpgBulletPrefab.get(), pos, Quaternion::Euler(rotEuler));
    if (!rocket) return nullptr;
    // Rockets are armed through their own interface, which takes a blast radius from the tunables
    // where the other bullets take a speed.
    if (IRPG7Bullet* r = rocket->GetComponent<IRPG7Bullet>())
        r->UpdateRPGDamage(damage, weapons::Tunables()->AntiTankRadius0, weapons::PlayerTeam(nullptr),
                           useRagdoll);
    return rocket;
}

}  // namespace game

using game::BulletManager;
TAVIK_REGISTER(BulletManager, Behaviour) {}
