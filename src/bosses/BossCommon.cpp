/*
 * Gives boss code its shared lookups and firing steps, answering with null or zero when a player,
 * table or template is absent, so callers can go on without one. The player lookups build on one
 * another: the aim point asks for the perception record, which asks for the player. Armed bullets
 * and the lead time read the same table speed. The volley stepper keeps nothing itself; the caller
 * owns both timers and the shot count and must pass the same ones back each frame.
 */
#include "bosses/BossCommon.h"

#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMesh.h"
#include "foundation/ConfigManager.h"
#include "foundation/RandomHelper.h"
#include "missionapi/MissionApi.h"

namespace game::bosses {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

ITavikFPSController* MainPlayer() {
    if (IGameManager* gm = IGameManager::Instance()) {
        if (ITavikFPSController* p = gm->MainPlayer()) return p;
    }
    return FindMainPlayer();
}

GameObject* MainPlayerObject() { return GameObjectOf(MainPlayer()); }

ITargetScript* PlayerTargetScript() {
    ITavikFPSController* player = MainPlayer();
    if (!player) return nullptr;
    if (ITargetScript* record = player->GetTargetScript()) return record;
    GameObject* go = GameObjectOf(player);
    return go ? go->GetComponent<ITargetScript>() : nullptr;
}

Transform* PlayerAimPoint() {
    if (ITargetScript* record = PlayerTargetScript()) {
        if (Transform* t = record->targetObjectTransform()) return t;
    }
    return TransformOf(MainPlayer());
}

namespace {
// The table stays owned by the config manager, so callers here read the pointer at once and don't
// keep it.
const OtherConfig* Other() {
    const auto& table = ConfigManager::instance().OtherCfg();
    if (!table) LogMissingOnce("OtherConfig", "no \"Other\" table: enemy bullets fly at their template's speed");
    return table.get();
}
}  // namespace

float AIBulletSpeed() {
    const OtherConfig* o = Other();
    return o ? o->AIBulletSpeed : 0.f;
}

float AIBulletTangTocTime() {
    const OtherConfig* o = Other();
    return o ? o->AIBulletTangTocTime : 0.f;
}

float LeadFlightTime(float distance) {
    const float speed = AIBulletSpeed();
    // At speed 40 a distance of 20 gives 0.5 s. The test also keeps a missing table, which reads
    // as speed 0, from causing a division by zero.
    return speed > 0 ? distance / speed : 0.f;
}

bool ArmBossProjectile(GameObject* shot, float damage, Transform* owner, bool armRockets) {
    if (!shot) return false;
    if (IBulletScript* bullet = shot->GetComponent<IBulletScript>()) {
        bullet->InitBulletInfo(kBossTeam, damage, AIBulletSpeed(), 0, AIBulletTangTocTime(), owner);
        return true;
    }
    // A rocket receives only the team; the damage and owner passed in reach bullets alone.
    if (armRockets) {
        if (IRPG7Bullet* rocket = shot->GetComponent<IRPG7Bullet>()) {
            rocket->UpdateTeamID(kBossTeam);
            return true;
        }
    }
    return false;
}

GameObject* SpawnMuzzleFlash(GameObject* templ, Transform* spawn, const Vector3& localEuler, float lifeTime) {
    if (!templ || !spawn) return nullptr;
    GameObject* flash = engine::Instantiate(templ, spawn->position(), spawn->rotation());
    if (!flash) return nullptr;
    flash->transform()->SetParent(spawn, true);
    // The local pose is written after parenting because it is measured against the new parent.
    flash->transform()->SetLocalPosition(Vector3::zero);
    flash->transform()->SetLocalEulerAngles(localEuler);
    engine::Destroy(flash, lifeTime);
    return flash;
}

engine::AudioSource* AddPositionalSource(GameObject* go, float minDistance, float maxDistance) {
    if (!go) return nullptr;
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    return source;
}

engine::AudioSource* AddSource(GameObject* go) {
    if (!go) return nullptr;
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

void PlayClip(engine::AudioSource* source, engine::AudioClip* clip) {
    if (!source || !clip) return;
    source->SetClip(clip);
    source->Play();
}

std::optional<Vector3> SampleNavMesh(const Vector3& point, float maxDistance) {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(point, hit, maxDistance, engine::NavMesh::AllAreas)) return std::nullopt;
    // A reported hit whose x is infinite or NaN also counts as no point.
    if (!std::isfinite(hit.position.x)) return std::nullopt;
    return hit.position;
}

uint32_t LevelPartsMask() { return engine::LayerMask::GetMask({names::kLayerLevelParts}); }

bool VolleyStep(float dt, bool canFire, const VolleySettings& settings, float& fireCd, float& volleyTimer,
                int& bulletsLeft) {
    // Both timers run even while the gun may not fire, so a gun that was held back can be ready
    // the moment it is allowed.
    fireCd -= dt;
    volleyTimer -= dt;
    if (!canFire || volleyTimer > 0) return false;
    // Drawing a volley uses up this frame, so its first shot comes on a later call. The
    // whole-number draw excludes its upper bound, hence the + 1: 3 to 5 bullets draws from Next(3,
    // 6). A pause of 1 with an extra of 2 lies between 1 and 3 seconds.
    if (bulletsLeft <= 0) {
        bulletsLeft = RandomHelper::Next(settings.minBullets, settings.maxBullets + 1);
        volleyTimer = RandomHelper::Next(settings.minPause, settings.minPause + settings.maxExtraPause);
        return false;
    }
    if (fireCd > 0) return false;
    bulletsLeft -= 1;
    // A rate of 5 waits 0.2 s. The cooldown restarts in full, so time overshot below zero isn't
    // carried into the next shot.
    fireCd = settings.fireRate > 0 ? 1.0f / settings.fireRate : 0.f;
    return true;
}

}  // namespace game::bosses
