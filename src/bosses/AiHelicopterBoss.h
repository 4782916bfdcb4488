#pragma once
// The helicopter boss: a helicopter that fights a designer list of phases. Each phase flies the
// paths the path manager deals from the phase's list and, by its kind, launches homing missiles
// or drops paratroopers. Each damaging kind has a damage pool; when the pool of the current phase
// is used up the boss finishes its path at raised speed, waits (unless told otherwise) until no
// enemy is left alive and moves on; after the last phase it is destroyed as a helicopter.
#include <vector>

#include "bosses/AIHelicopter.h"
#include "engine/Routine.h"
#include "missionapi/Handle.h"

namespace game {

class AIHelicopterPathManager;
class IHPBarGUI;
class IIndicatorCreator;

class AiHelicopterBoss : public AIHelicopter {
public:
    enum class HelicopterBossPhase : int {
        BAN_DAN_THUONG = 0,          // machine gun
        BAN_HOMING_MISSLE = 1,       // homing missiles
        THA_LINH_DU = 2,             // paratroopers
        BAN_HOMING_MISSILE_LUA = 3,  // fire missiles
    };

    bool _initSuccessed = false;
    engine::Ref<engine::Transform> CheckLOSTranform;
    HelicopterBossPhase CurrentPhase = HelicopterBossPhase::BAN_HOMING_MISSLE;
    int CurrentPhaseIndex = 0;
    engine::CallbackList EventHetMauPhaseBanDan;
    engine::CallbackList EventHetMauPhaseBanHomingMissile;
    engine::CallbackList EventHetMauPhaseBanHomingMissileFlame;
    engine::CallbackList EventSwitchToPhase2;
    engine::CallbackList EventSwitchToPhase3;
    float FireHomingMissileRate = 1;
    float FireHomingDelayEachOther = 0.25f;
    float GetDamagePhaseBanDantime = 4;
    float GetDamagePhaseMissileFlame = 3;
    float GetDamagePhaseMissileTime = 3;
    engine::Ref<engine::GameObject> HomingMissile_Flame_Prefab;
    engine::Ref<engine::GameObject> HomingMissile_Prefab;
    Handle<IHPBarGUI> HPBar;
    bool IsSpawnAlways = true;
    engine::Ref<engine::GameObject> LinhDu_Prefab;
    std::vector<engine::Ref<engine::Transform>> ListHomingMissileSpawn;
    std::vector<HelicopterBossPhase> ListPhase;
    bool m_CooldownBanDan = false;
    bool m_CooldownMissile = false;
    bool m_CooldownSpawn = false;
    float m_FireHomingMissileCd = 0;
    Handle<IIndicatorCreator> m_Indicator;
    engine::Ref<AIHelicopterPathManager> m_PathManager;
    float m_RemainGetDamagePhaseBanDan = 4;
    float m_RemainGetDamagePhaseMissileFlame = 3;
    float m_RemainGetDamagePhaseMissileTime = 3;
    int m_RemainSpawnTime = 2;
    bool m_SwitchingPhase = false;
    int MaxLinhPerTime = 5;
    int MinLinhPerTime = 3;
    int MaxMissilePerVolley = 2;
    int MinMisslePerVolley = 1;
    bool NeedKillAllEnemies = true;
    float SpawnLinhRange = 25;
    int SpawnTime = 2;
    float SpeedUpAnim = 2;
    int TestingStartPhase = 0;
    float TimeBetweenBanDan = 5;
    float TimeBetweenHomingMissile = 5;
    float TimeBetweenSpawnLinhDu = 5;

    void Damage(float damage) override;
    // One paratrooper drop (called by the clip events of the paratrooper paths).
    void SpawnLinhNhayDu();
    // One paratrooper near a world position.
    void Spawn(engine::Vector3 position);
    // A line cast from CheckLOSTranform to the player's position raised by 1 m: true when clear.
    bool CheckLOSTarget() const;

    void Start() override;
    void Update() override;

private:
    engine::Routine InitTestingPhase();
    engine::Routine CooldownBanDan(float time);
    engine::Routine CooldownMissile(float time);
    engine::Routine CooldownSpawnLinh(float time);
    engine::Routine Cooldown(bool& flag, float time);
    void SwitchToPhase(int index);
    engine::Routine SwitchToNextPhase();
    void DoActionInPhase();
    engine::Routine FireHomingMissile();
    void FireAHomingMissile(engine::Transform* spawner);
    void SpeedUpAnimToFinish() { ChangeAnimSpeed(SpeedUpAnim); }
    bool IsMissilePhase() const {
        return CurrentPhase == HelicopterBossPhase::BAN_HOMING_MISSLE ||
               CurrentPhase == HelicopterBossPhase::BAN_HOMING_MISSILE_LUA;
    }
    bool AnyClipPlaying() const;
    static bool EnemyAlive();
    void SetMarker(bool show);
};

}  // namespace game
