/*
 * Answers weapon questions from the current profile, configuration and mission manager, mostly
 * with a fallback when one of them is absent. The unlock masks and tunables are fetched anew on
 * each call, so a change in either counts from the next shot. FireRateOf and BulletSpeedOf combine
 * the two: the masks give a tier and the tunables its value.
 */
#include "weapons/WeaponCommon.h"

#include <string>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "net/HTTP.h"

namespace game::weapons {

UnlockMasks PlayerUnlocks() {
    const GamerInfo* g = HTTP::CurrentProfile();
    return g ? UnlockMasks::Of(*g) : UnlockMasks{};
}
bool GunBasicUnlocked(GunBasicUnlockEnum e) {
    return HasUnlock(PlayerUnlocks().GunBasicUnlock, e);
}
bool GunAdvanceUnlocked(GunAdvanceUnlockEnum e) {
    return HasUnlock(PlayerUnlocks().GunAdvanceUnlock, e);
}
bool CharacterUnlocked(CharacterUnlockEnum e) {
    return HasUnlock(PlayerUnlocks().CharacterUnlock, e);
}

std::shared_ptr<const CombatConfig> Tunables() {
    // One shared empty record stands in, so the result is never null and callers use it without a
    // check.
    static const auto empty = std::make_shared<const CombatConfig>();
    const auto& other = ConfigManager::instance().OtherCfg();
    if (!other) return empty;
    // The returned pointer shares ownership of the whole table, so a caller's record stays valid
    // even if the configuration is replaced meanwhile.
    return std::shared_ptr<const CombatConfig>(other, other.get());
}

float PositiveOr(float value, float fallback, std::string_view what) {
    // A NaN also fails this test and gives the fallback.
    if (value > 0) return value;
    if (engine::World::HasCurrent()) {
        const std::string key = "weapons: " + std::string(what);
        // The key contains the name, so each differently named value gets its own warning. Without
        // a World the fallback is used silently.
        if (MissionDirectory::Current().FirstTime(key))
            UlqDebug::LogWarning(key + " is not above 0; " + std::to_string(fallback) + " is used");
    }
    return fallback;
}

float ScaledTimeSinceLevelLoad() {
    if (IGameManager* gm = IGameManager::Instance()) return gm->ScaledTimeSinceLevelLoad();
    return engine::Time::timeSinceLevelLoad();
}

float RealDeltaTime() {
    if (IGameManager* gm = IGameManager::Instance()) return gm->RealDeltaTime();
    return engine::Time::unscaledDeltaTime();
}

ITavikFPSController* MainPlayer() {
    // A manager may exist before it has a player; the search then goes on in the scene.
    if (IGameManager* gm = IGameManager::Instance())
        if (ITavikFPSController* p = gm->MainPlayer()) return p;
    return FindMainPlayer();
}

int PlayerTeam(ITavikFPSController* player) {
    // Null means the main player here, whereas PlayerCamera answers null for it.
    if (!player) player = MainPlayer();
    ITargetScript* record = player ? player->GetTargetScript() : nullptr;
    return record ? record->myTeamID() : 0;
}

engine::Transform* PlayerCamera(ITavikFPSController* player) {
    engine::Camera* cam = player ? player->MainCamera() : nullptr;
    return cam ? cam->transform() : nullptr;
}

engine::Transform* MainCameraTransform() {
    if (engine::Transform* t = PlayerCamera(MainPlayer())) return t;
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->transform() : nullptr;
}

FireRateStep FireRateOf(CombatGunClass c, float templateRate) {
    // Holding the record makes both reads below come from the same table.
    const auto tun = Tunables();
    const float step = tun->FireRate(c, CombatConfig::FireRateTier(PlayerUnlocks().GunBasicUnlock));
    const float first = tun->FireRate(c, 0);
    FireRateStep out;
    out.rate = PositiveOr(step, templateRate,
                          "fire-rate ladder of gun class " + std::to_string(static_cast<int>(c)));
    // A reached step of 8 over a first step of 4 gives an animation speed of 2. Both must be
    // positive, which also rules out a division by zero.
    out.firespeed = step > 0 && first > 0 ? step / first : 1.0f;
    return out;
}

float BulletSpeedOf(CombatGunClass c) {
    return Tunables()->BulletSpeed(c, CombatConfig::BulletSpeedTier(PlayerUnlocks().GunBasicUnlock));
}

void SpawnPose(const engine::Transform* spawn, float ahead, engine::Vector3& position,
               engine::Vector3& euler) {
    // Both outputs stay untouched without a spawn point, so the caller must set them beforehand.
    if (!spawn) return;
    position = spawn->position() + spawn->forward() * ahead;
    euler = spawn->eulerAngles();
}

}  // namespace game::weapons
