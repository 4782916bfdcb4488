#pragma once
// The mission's manager: one per mission scene, on the scene object named "GameManager". It takes
// the mission's mode from the server client's last start reply, sets the scene up on its first
// frame, keeps the level's real and scaled clocks, pauses, counts kills and battle points, runs the
// designer's mission-event lists, ends the mission (win, loss, revive, restart), plays the calm and
// the combat music with cross-fades, hands out sounds by kind and caches templates by path.
//
// The rest of the mission reaches it through IGameManager::Instance(); the server client and the
// start-up reach it through the mission's hook adapter (MissionHooks).
//
// Two clocks: RealDeltaTime / RealTimeSinceLevelLoad run in real time and go on while the game is
// slowed or paused (multi-kill window, music cool-downs and fades); everything scheduled here in
// game time (the kill-goal win, the death wait, the level loads) nearly stops in slow time.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "foundation/SettingManager.h"
#include "missionapi/Handle.h"
#include "missionapi/IMission.h"
#include "missionapi/MissionTypes.h"

namespace engine {
class Texture;
}

namespace game {

class TavikCheckPoint;
struct HTTPStartMissionResponse;

class GameManager : public engine::Behaviour, public IGameManager, public ISettingListener {
public:
    static constexpr const char* MAIN_CHARACTER_TAG = "MainCharacter";
    static constexpr const char* BULLET_TAG = "Bullet";
    static constexpr const char* kWeatherSand = "Texture/WeatherSand";
    static constexpr const char* kWeatherSnow = "Texture/WeatherSnow";
    static constexpr const char* kWeeklyEventZombie = "Prefabs/SpecialEnemy/WeeklyEventZombie";
    static constexpr const char* kMusicFolder = "Sounds/Music/";
    static constexpr const char* kReloadRebornObjectName = "ReloadReborn";

    // The scene's manager when it is this class (IGameManager::Instance()), else null.
    static GameManager* Instance();
    // Loads the built-in configuration tables into the configuration holder.
    static void ReadAllConfigs();

    // ---- designer fields (defaults as a new manager takes them)
    game::FarmMissionType m_FarmMissionType = game::FarmMissionType::NONE;
    bool m_ShouldShowFarmMissionInfo = true;
    std::string m_MissionInfo;  // localization key of the HUD's goal text
    int m_EnemyCountToWin = 0;  // 0 or less: no kill goal
    int m_HelicopterCountToWin = -1;
    game::Weather m_Weather = game::Weather::SAND;
    float LightProbeStrength = 1.8f;
    bool IndicatorFollowLightingState = false;
    int CountAIFinishSomething = 0;
    float ArtTerrainDetailDensity = 1;
    float MultilKillPeriod = 0.75f;  // real seconds
    bool m_ShowBlockMainEffect = false;
    // The scene's own mode, kept when no start reply gives one (a scene started directly).
    MISSION_TYPE m_MissionType = MISSION_TYPE::STORY;
    WEEKLY_EVENT m_WeeklyEventType = WEEKLY_EVENT::GRENADE_ONLY;
    engine::CallbackList OnEnemyDieTrigger, OnHellicopterDieTrigger, OnHasBulletFireTrigger,
        OnFirstTimeAIShootTrigger, OnFirstTimeNoAmmoTrigger, OnFirstTimePickGun, OnAIFinishSomethingTrigger;

    // ---- state
    bool IsSyncMissionMode = false;
    bool IsFirstTimePickGun = false, IsFirstAIShooted = false, IsFirstTimeNoAmmo = false;
    engine::Ref<engine::GameObject> LastEnemyFiring;
    bool m_IsCanRevival = true;
    engine::Ref<engine::Transform> m_RebornTransform;
    bool m_reloadScene = false;
    bool mShouldUseRebornTransform = false;
    engine::Ref<TavikCheckPoint> mTavikCheckPoint;
    bool isShowLight = false;
    // Music.
    engine::Ref<engine::AudioSource> lowSource, highSource;
    bool OnlyMusicLowMode = false, IsLowMusic = false, IsFadingMusic = false;
    float ChangeMusicCd = 0;    // real seconds
    float KeepHighMusicCd = 0;  // game seconds
    float FinalMusicVolume = 0.2f, ConfigMusicVolume = 0.2f;
    // Registries (the manager owns the lists; their objects belong to the scene).
    std::vector<Handle<IIndicatorCreator>> ListShowingIndicator;
    std::vector<Handle<IAIHelicopter>> ListHelicopter;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> PreloadGameObject;

    // ---- IGameManager: set-up
    void Init() override;
    void SyncMissionMode() override;
    ITavikFPSController* MainPlayer() override;

    // ---- mode and state
    MISSION_TYPE MissionType() const override { return m_MissionType; }
    WEEKLY_EVENT WeeklyEventType() const override { return m_WeeklyEventType; }
    bool WinAlready() const override { return m_WinAlready; }
    void SetWinAlready(bool value) override { m_WinAlready = value; }
    bool LosePvp() const override { return m_LosePvp; }
    void SetLosePvp(bool value) override { m_LosePvp = value; }
    bool IsPVPWinByDoiThuDie() const override { return m_IsPVPWinByDoiThuDie; }
    void SetIsPVPWinByDoiThuDie(bool value) override { m_IsPVPWinByDoiThuDie = value; }
    const std::string& PVPWinLoseMessage() const override { return m_PVPWinLoseMessage; }
    void SetPVPWinLoseMessage(const std::string& text) override { m_PVPWinLoseMessage = text; }
    ITavikAIIllusion* ai_avatar() const override { return m_ai_avatar.get(); }
    bool IsReplaying() const override { return isReplaying; }
    void SetReplayMode() override { isReplaying = true; }
    bool ShowBlockMainEffect() const override { return m_ShowBlockMainEffect; }
    bool ShouldShowFarmMissionInfo() const override { return m_ShouldShowFarmMissionInfo; }
    game::FarmMissionType FarmMissionType() const override { return m_FarmMissionType; }
    const std::string& MissionInfo() const override { return m_MissionInfo; }
    int EnemyCountToWin() const override { return m_EnemyCountToWin; }
    int HelicopterCountToWin() const override { return m_HelicopterCountToWin; }
    float GetArtTerrainDentailDensity() const override { return ArtTerrainDetailDensity; }

    // ---- clocks
    float RealDeltaTime() const override { return m_RealDeltaTime; }
    float RealTimeSinceLevelLoad() const override { return m_RealTimeSinceLevelLoad; }
    float ScaledDeltaTime() const override { return scaledDeltaTime; }
    float ScaledTimeSinceLevelLoad() const override { return scaledTimeSinceLevelLoad; }

    // ---- pause and time
    void SetPause(bool pause) override;
    bool IsPause() const override { return m_IsPause; }
    // The player may slow time again / keeps normal time.
    void EnableSlowMotion();
    void DisableSlowMotion();

    // ---- counters
    int BattlePoint() const override { return m_BattlePoint; }
    void SetBattlePoint(int value) override { m_BattlePoint = value; }
    int EnemyCount() const override { return m_EnemyCount; }
    void SetEnemyCount(int value) override { m_EnemyCount = value; }
    int MeleeKillCount() const override { return m_MeleeKillCount; }
    void SetMeleeKillCount(int value) override { m_MeleeKillCount = value; }
    int PickupCount() const override { return m_PickupCount; }
    void SetPickupCount(int value) override { m_PickupCount = value; }
    int HelicpoterDiedCount() const override { return m_HelicpoterDiedCount; }
    void SetHelicpoterDiedCount(int value) override { m_HelicpoterDiedCount = value; }

    // ---- scoring and mission events
    void AddBattlePoint(BattlePointType type, float multiply, int quantity,
                        const std::string& message) override;
    void TrackMultilKill() override;
    void OnEnemyDie() override;
    void OnHellicopterDestroy(bool isDrone, const std::string& destroyMassge) override;
    void OnHasBulletFireSound() override;
    void OnAIFire(engine::GameObject* obj) override;
    void OnGunNoAmmo(IFirstBaseGun* gun) override;
    void OnPickGun() override;
    void AIDidSomethingEvent(int quality) override;

    // ---- mission end
    void OnWin() override;
    void OnWinGUIProcess() override;
    bool FinishBossFight() override;
    engine::Routine MainPlayDieDelay(float delay, engine::Transform* rebornPosition,
                                     bool reloadScene) override;
    void OnMainPlayDie(engine::Transform* rebornTransform, bool reloadScene) override;
    void OnMainPlayDieWithoutRevival();
    void DisableRevival() override { m_IsCanRevival = false; }
    // The engine message of the player's motorbike: a crash kills the player when not dead yet.
    void BikeCrashed();
    void UpdateCheckPoint(TavikCheckPoint* checkPoint);
    void HoiSinhMainPlayerInStoryMode() override;
    void RestartLevel() override;
    void LoadLevel(int index) override;
    // Marks the HUD as won and loads the next scene of the build list 0.7 s of game time later.
    void NextLevel();
    engine::Routine DelayLoadLevel(int idx);

    // ---- music, sounds and the object cache
    // The settings manager's music volume, else the stored preference (0.75 by default).
    static float GetMusicSettingVolume();
    void ChangeMusicToLow();
    void ChangeMusicToHigh();
    void ShouldHighMusic() override;
    void OnSettingMusicVolumeChanged();
    engine::Routine FadeAudio(float fadetime, engine::Ref<engine::AudioSource> outSrc,
                              engine::Ref<engine::AudioSource> inSrc);
    void DisableMusic() override;
    void EnableMusic() override;
    engine::AudioClip* LoadFireSound(WeaponMode mode, WeaponName name) override;
    engine::AudioClip* LoadJetPackDashSound() override;
    engine::AudioClip* LoadJetPackJumpSound() override;
    engine::AudioClip* LoadDieSound(AgentType type, bool isFemale) override;
    engine::AudioClip* LoadSpawnSound(AgentType type, bool isFemale) override;
    engine::AudioClip* LoadMeleeSound(AgentType type, bool isFemale) override;
    engine::AudioClip* LoadStunSound(AgentType type, bool isFemale) override;
    // The resource paths of the sounds (a random variant where a kind has several); a path that
    // ends in "/" is the bare folder and holds no clip; an empty path means no sound.
    static std::string GetFireSoundPath(WeaponMode mode, WeaponName name);
    static std::string GetDieSoundPath(AgentType type, bool isFemale);
    static std::string GetSpawnSoundPath(AgentType type, bool isFemale);
    static std::string GetMeleeSoundPath(AgentType type, bool isFemale);
    static std::string GetStunSoundPath(AgentType type, bool isFemale);
    engine::GameObject* LoadGameObject(const std::string& path) override;
    engine::Routine SpawnNewZombieInWeeklyEventSwarmed(float delay, engine::Vector3 position,
                                                       engine::Quaternion rotation) override;

    // ---- registries
    void AddHelicopter(IAIHelicopter* helicopter) override;
    void RemoveHelicopter(IAIHelicopter* helicopter) override;
    void DestroyAllHelicopter() override;
    void AddListShowingIndicator(IIndicatorCreator* creator) override;
    void RemoveListShowingIndicator(IIndicatorCreator* creator) override;
    void ShowAllShowingIndicator() override;
    void HideAllShowingIndicator() override;

    // ---- designer hooks (bound in the scenes' callback lists)
    void InGameHUDWarning(const std::string& msg);
    void ForceMainPlayerLookAtLastEnemyFiring();
    void ShowIntroChapter1() { ShowIntroOfChapter(1); }
    void ShowIntroOfChapter(int index);
    void ShowIntro();
    void SetLowestTerrainPixelError();
    void UpdateLightingState(bool state) { isShowLight = state; }

    // ---- engine callbacks
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnGraphicQualityChanged(QualityCode quality) override;

private:
    void UpdateTime();
    void ApplyWeather();
    void SetupMusic();
    void UpdateMusic();
    void UpdateMultiKill();
    void CreateOpponent(const HTTPStartMissionResponse& reply);
    engine::Routine OpeningMessage();
    engine::Routine RunFirstPickGunNextFrame();
    // The kill or helicopter goal is reached: protection, then the win 1 s of game time later.
    void ScheduleGoalWin();
    // The reward popup of the mode, or (without the HUD's popups) the win sent at once.
    void OpenRewardPopup(MISSION_TYPE type, int bpTrongTran, int bpThuong);
    void OpenDefeatPopup(int battlePoints, std::function<void()> back, std::function<void()> restart,
                         std::function<void()> revive, bool isHoiSinh);

    bool initialised_ = false;
    bool setUpDone_ = false;  // the first frame's set-up ran
    bool m_WinAlready = false;
    bool winProcessed_ = false;        // OnWin ran (a match's ghost sets m_WinAlready before it does)
    bool m_BossFightFinished = false;  // the end-boss request of this fight was sent
    bool m_LosePvp = false;
    bool m_IsPVPWinByDoiThuDie = false;
    std::string m_PVPWinLoseMessage;
    bool m_IsPause = false;
    bool isReplaying = false;
    Handle<ITavikAIIllusion> m_ai_avatar;
    int m_BattlePoint = 0, m_EnemyCount = 0, m_MeleeKillCount = 0, m_PickupCount = 0,
        m_HelicpoterDiedCount = 0;
    int m_MultilKill = 0;
    float m_RemainTimeMultilKill = 0;
    int _countAISomethingEvent = 0;
    // Clock.
    bool clockStarted_ = false;
    float PreviousRealTime = 0, _realTimeAtLevelLoad = 0, m_RealTimeSinceLevelLoad = 0, m_RealDeltaTime = 0;
    float scaledTimeAtLevelLoad = 0, scaledTimeSinceLevelLoad = 0, scaledDeltaTime = 0,
          previousScaledTime = 0;
    // Weather.
    engine::Ref<engine::Texture> m_WeatherTex;
    bool m_SetupWeatherTex = true, m_SetupWeatherTex2 = true;
};

}  // namespace game
