#pragma once
// The mission manager (src/mission) as the player, the weapons, the enemies, the level scripts, the
// HUD, the bosses, the menus and the modes call it. Implemented by GameManager, one per mission
// scene on the scene object named "GameManager".
#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"
#include "missionapi/MissionTypes.h"

namespace game {

class IGameManager {
public:
    virtual ~IGameManager() = default;

    // The mission manager of the current scene: the kept one while it lives; otherwise the
    // implementation on the active scene object named "GameManager", which is kept and then
    // initialised (Init) once; null when there is none (the login and menu scenes), which is how
    // callers tell a mission scene from others.
    static IGameManager* Instance();

    // ---- set-up
    // Reads the tables when not read yet; without a profile makes an empty one from the scene's
    // unlock component. Run by Instance on the manager it finds.
    virtual void Init() = 0;
    // Once per mission, when a start-mission reply exists: the mission type (and the weekly event's type).
    virtual void SyncMissionMode() = 0;
    // The player (FindMainPlayer), or null.
    virtual ITavikFPSController* MainPlayer() = 0;

    // ---- mode and state
    virtual MISSION_TYPE MissionType() const = 0;
    virtual WEEKLY_EVENT WeeklyEventType() const = 0;
    // The mission is won: no more damage to the player, no second win.
    virtual bool WinAlready() const = 0;
    virtual void SetWinAlready(bool value) = 0;
    // A player-versus-player match is lost: the player's controls stop and it takes no damage.
    virtual bool LosePvp() const = 0;
    virtual void SetLosePvp(bool value) = 0;
    // A match won because the recorded opponent died (sent without the player's replay).
    virtual bool IsPVPWinByDoiThuDie() const = 0;
    virtual void SetIsPVPWinByDoiThuDie(bool value) = 0;
    // The localized message of the end of a match.
    virtual const std::string& PVPWinLoseMessage() const = 0;
    virtual void SetPVPWinLoseMessage(const std::string& text) = 0;
    // The recorded opponent of a player-versus-player match, or null.
    virtual ITavikAIIllusion* ai_avatar() const = 0;
    // A recorded run is being played back (replay viewer).
    virtual bool IsReplaying() const = 0;
    virtual void SetReplayMode() = 0;
    // Designer-set: show the blocked-path effect.
    virtual bool ShowBlockMainEffect() const = 0;
    // The farm goal shown by the HUD's goal line.
    virtual bool ShouldShowFarmMissionInfo() const = 0;
    virtual game::FarmMissionType FarmMissionType() const = 0;
    virtual const std::string& MissionInfo() const = 0;  // localization key of the goal text
    virtual int EnemyCountToWin() const = 0;
    virtual int HelicopterCountToWin() const = 0;
    // The level's terrain detail density (designer-set).
    virtual float GetArtTerrainDentailDensity() const = 0;

    // ---- clocks, updated once per frame by the manager
    // Real seconds between the manager's two latest frames (0 before the second); runs while paused.
    virtual float RealDeltaTime() const = 0;
    // Real seconds since the mission scene loaded.
    virtual float RealTimeSinceLevelLoad() const = 0;
    // Scaled seconds between the two latest frames, and since the level loaded.
    virtual float ScaledDeltaTime() const = 0;
    virtual float ScaledTimeSinceLevelLoad() const = 0;

    // ---- pause
    // Time scale 0 (pause) or 1, and the pause flag.
    virtual void SetPause(bool pause) = 0;
    virtual bool IsPause() const = 0;

    // ---- counters
    virtual int BattlePoint() const = 0;
    virtual void SetBattlePoint(int value) = 0;
    virtual int EnemyCount() const = 0;
    virtual void SetEnemyCount(int value) = 0;
    virtual int MeleeKillCount() const = 0;
    virtual void SetMeleeKillCount(int value) = 0;
    virtual int PickupCount() const = 0;
    virtual void SetPickupCount(int value) = 0;
    virtual int HelicpoterDiedCount() const = 0;
    virtual void SetHelicpoterDiedCount(int value) = 0;

    // ---- scoring and mission events
    // Pays the type's points × multiply (× quantity for MULTIL_KILL) into the kill feed and counter;
    // nothing for a type without a row. An empty message uses the type's name.
    virtual void AddBattlePoint(BattlePointType type, float multiply, int quantity, const std::string& message) = 0;
    // One kill into the multi-kill window.
    virtual void TrackMultilKill() = 0;
    // One killed enemy (the kill-count win and the enemy-death callbacks).
    virtual void OnEnemyDie() = 0;
    // A helicopter or drone destroyed: its points, the helicopter callbacks and the helicopter win.
    virtual void OnHellicopterDestroy(bool isDrone, const std::string& destroyMassge) = 0;
    // The player fired (the first shot's callbacks).
    virtual void OnHasBulletFireSound() = 0;
    // An enemy fired: remembered as the last enemy firing.
    virtual void OnAIFire(engine::GameObject* obj) = 0;
    // The player's gun ran dry (the first time's callbacks).
    virtual void OnGunNoAmmo(IFirstBaseGun* gun) = 0;
    // The player picked a gun up (the first time's callbacks, on the next frame).
    virtual void OnPickGun() = 0;
    // An enemy finished a scripted action worth `quality`.
    virtual void AIDidSomethingEvent(int quality) = 0;

    // ---- mission end
    // The mission is won: time stops, the victory (or result) popup opens. Nothing after a win.
    virtual void OnWin() = 0;
    // The reward step: the mode's bonus and the mission-complete popup.
    virtual void OnWinGUIProcess() = 0;
    // The end of a boss-mode fight, by any way out: the end-boss request with the damage dealt,
    // sent once per fight (later calls do nothing); false outside a boss-mode fight.
    virtual bool FinishBossFight() = 0;
    // The player-died routine that the player starts on itself: audio fades, the wait, then OnMainPlayDie.
    virtual engine::Routine MainPlayDieDelay(float delay, engine::Transform* rebornPosition, bool reloadScene) = 0;
    // The death: time stops and the mode's defeat, revival or result popup opens; nothing after a win.
    virtual void OnMainPlayDie(engine::Transform* rebornTransform, bool reloadScene) = 0;
    // No revive is offered at the player's next death.
    virtual void DisableRevival() = 0;
    // Revives the player after an accepted revive (time back, audio back, at the reborn point).
    virtual void HoiSinhMainPlayerInStoryMode() = 0;
    // Reloads the mission scene (a restart without a login).
    virtual void RestartLevel() = 0;
    // Loads the scene with that build index at once.
    virtual void LoadLevel(int index) = 0;

    // ---- music, sounds and the object cache
    // Combat music for at least 4 more seconds (unless the mission has only calm music).
    virtual void ShouldHighMusic() = 0;
    virtual void DisableMusic() = 0;
    virtual void EnableMusic() = 0;
    // Sound clips by kind; null when the kind has none.
    virtual engine::AudioClip* LoadFireSound(WeaponMode mode, WeaponName name) = 0;
    virtual engine::AudioClip* LoadJetPackDashSound() = 0;
    virtual engine::AudioClip* LoadJetPackJumpSound() = 0;
    virtual engine::AudioClip* LoadDieSound(AgentType type, bool isFemale) = 0;
    virtual engine::AudioClip* LoadSpawnSound(AgentType type, bool isFemale) = 0;
    virtual engine::AudioClip* LoadMeleeSound(AgentType type, bool isFemale) = 0;
    virtual engine::AudioClip* LoadStunSound(AgentType type, bool isFemale) = 0;
    // The object template at the resource path, loaded once and kept.
    virtual engine::GameObject* LoadGameObject(const std::string& path) = 0;
    // The weekly SWARMED replacement: after `delay` a zombie where a soldier fell (started on the manager).
    virtual engine::Routine SpawnNewZombieInWeeklyEventSwarmed(float delay, engine::Vector3 position,
                                                               engine::Quaternion rotation) = 0;

    // ---- registries
    virtual void AddHelicopter(IAIHelicopter* helicopter) = 0;
    virtual void RemoveHelicopter(IAIHelicopter* helicopter) = 0;
    // Destroys every registered helicopter as if shot down, then empties the list.
    virtual void DestroyAllHelicopter() = 0;
    // Target markers shown and hidden all at once.
    virtual void AddListShowingIndicator(IIndicatorCreator* creator) = 0;
    virtual void RemoveListShowingIndicator(IIndicatorCreator* creator) = 0;
    virtual void ShowAllShowingIndicator() = 0;
    virtual void HideAllShowingIndicator() = 0;
};

}  // namespace game
