/*
 * Replaces the mission manager with one whose state a test sets by hand and whose operations
 * mostly do nothing but leave a log entry. A few operations keep a small part of real behaviour
 * because callers depend on it: pausing, replay mode, player death, revival, template loading and
 * the helicopter and indicator lists. The rest have no effect on counters or flags, so a test that
 * needs a consequence must write the field itself. The death routine ends in the same
 * OnMainPlayDie that code can call directly.
 */
#pragma once
// For tests only: a recording mission manager. Put it on a scene object named "GameManager" and
// IGameManager::Instance() finds it (and runs its Init once). Every getter returns the public
// field of the same meaning, every setter writes it, every operation is logged in `log`.
//
//   auto* gm = FakeGameManager::Create();           // object "GameManager" in the active scene
//   gm->realDeltaTime = 0.033f;
//   ... run the code under test ...
//   EXPECT_EQ(gm->log.Count("OnEnemyDie"), 1);
//
// MainPlayDieDelay waits `delay` seconds of game time and then calls OnMainPlayDie, as the real
// routine does; OnMainPlayDie marks the player dead, and the other end-of-mission operations only
// record (set `winAlready` and `pause` yourself where a test needs them).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "missionapi/testing/CallRecorder.h"

namespace game::testing {

// Plain property setters such as SetBattlePoint and SetWinAlready write their field without
// logging; SetPause and SetReplayMode do both. Check the field, not `log`, for the former.
class FakeGameManager : public engine::Behaviour, public IGameManager {
public:
    CallRecorder log;

    // ---- settable values
    ITavikFPSController* mainPlayer = nullptr;  // null: the scene's player (FindMainPlayer)
    MISSION_TYPE missionType = MISSION_TYPE::STORY;
    WEEKLY_EVENT weeklyEventType = WEEKLY_EVENT::GRENADE_ONLY;
    // Read by OnMainPlayDie: while true, a death is logged but the player is not marked dead.
    // OnWin does not set it.
    bool winAlready = false;
    bool losePvp = false;
    bool isPVPWinByDoiThuDie = false;
    std::string pvpWinLoseMessage;
    ITavikAIIllusion* aiAvatar = nullptr;
    bool isReplaying = false;
    bool showBlockMainEffect = false;
    bool shouldShowFarmMissionInfo = true;
    // The type is written with `game::` because the class also has a method named FarmMissionType,
    // which hides the bare type name inside the class.
    game::FarmMissionType farmMissionType = game::FarmMissionType::NONE;
    std::string missionInfo;
    int enemyCountToWin = 0;
    int helicopterCountToWin = -1;
    float artTerrainDetailDensity = 1;
    // The four clock values are independent and nothing here advances them. A test that simulates
    // frames must set each one the code reads; raising a delta does not move the matching time
    // since load.
    float realDeltaTime = 0;
    float realTimeSinceLevelLoad = 0;
    float scaledDeltaTime = 0;
    float scaledTimeSinceLevelLoad = 0;
    bool pause = false;
    // Turned off by DisableRevival, and nothing in this class turns it back on. No getter exposes
    // it, so tests read the field.
    bool canRevive = true;
    int battlePoint = 0;
    int enemyCount = 0;
    int meleeKillCount = 0;
    int pickupCount = 0;
    int helicopterDiedCount = 0;
    // Clips and templates handed out by the loaders (null unless set).
    engine::AudioClip* clip = nullptr;
    // The transparent comparator `std::less<>` allows lookups by other string types without first
    // building a std::string. Paths must match exactly.
    std::map<std::string, engine::GameObject*, std::less<>> templates;  // by path; unset paths load through Resources
    // Raw pointers that the class never deletes. Helicopters may appear twice here, while
    // `indicators` refuses duplicates; see the Add methods.
    std::vector<IAIHelicopter*> helicopters;
    std::vector<IIndicatorCreator*> indicators;

    // A new object "GameManager" in the active scene with this manager on it.
    static FakeGameManager* Create(const char* objectName = names::kGameManager) {
        return engine::GameObject::Create(objectName)->AddComponent<FakeGameManager>();
    }

    // Resets nothing, so values a test sets before Init runs are still there afterwards.
    void Init() override { log.Record("Init"); }
    void SyncMissionMode() override { log.Record("SyncMissionMode"); }
    // The search is repeated on each call while `mainPlayer` is null, since the result is not
    // stored. A player that enters the scene later can therefore still be found; setting the field
    // bypasses the search.
    ITavikFPSController* MainPlayer() override { return mainPlayer ? mainPlayer : FindMainPlayer(); }

    MISSION_TYPE MissionType() const override { return missionType; }
    WEEKLY_EVENT WeeklyEventType() const override { return weeklyEventType; }
    bool WinAlready() const override { return winAlready; }
    void SetWinAlready(bool value) override { winAlready = value; }
    bool LosePvp() const override { return losePvp; }
    void SetLosePvp(bool value) override { losePvp = value; }
    bool IsPVPWinByDoiThuDie() const override { return isPVPWinByDoiThuDie; }
    void SetIsPVPWinByDoiThuDie(bool value) override { isPVPWinByDoiThuDie = value; }
    // Returns a reference to the field itself, so a caller that keeps it sees the text change with
    // the next SetPVPWinLoseMessage.
    const std::string& PVPWinLoseMessage() const override { return pvpWinLoseMessage; }
    void SetPVPWinLoseMessage(const std::string& text) override { pvpWinLoseMessage = text; }
    ITavikAIIllusion* ai_avatar() const override { return aiAvatar; }
    bool IsReplaying() const override { return isReplaying; }
    void SetReplayMode() override {
        log.Record("SetReplayMode");
        isReplaying = true;
    }
    bool ShowBlockMainEffect() const override { return showBlockMainEffect; }
    bool ShouldShowFarmMissionInfo() const override { return shouldShowFarmMissionInfo; }
    game::FarmMissionType FarmMissionType() const override { return farmMissionType; }
    const std::string& MissionInfo() const override { return missionInfo; }
    int EnemyCountToWin() const override { return enemyCountToWin; }
    int HelicopterCountToWin() const override { return helicopterCountToWin; }
    float GetArtTerrainDentailDensity() const override { return artTerrainDetailDensity; }

    float RealDeltaTime() const override { return realDeltaTime; }
    float RealTimeSinceLevelLoad() const override { return realTimeSinceLevelLoad; }
    float ScaledDeltaTime() const override { return scaledDeltaTime; }
    float ScaledTimeSinceLevelLoad() const override { return scaledTimeSinceLevelLoad; }

    void SetPause(bool value) override {
        log.Record("SetPause", value);
        pause = value;
    }
    bool IsPause() const override { return pause; }

    int BattlePoint() const override { return battlePoint; }
    void SetBattlePoint(int value) override { battlePoint = value; }
    int EnemyCount() const override { return enemyCount; }
    void SetEnemyCount(int value) override { enemyCount = value; }
    int MeleeKillCount() const override { return meleeKillCount; }
    void SetMeleeKillCount(int value) override { meleeKillCount = value; }
    int PickupCount() const override { return pickupCount; }
    void SetPickupCount(int value) override { pickupCount = value; }
    int HelicpoterDiedCount() const override { return helicopterDiedCount; }
    void SetHelicpoterDiedCount(int value) override { helicopterDiedCount = value; }

    // Only logs: `battlePoint` stays as it was, whatever `multiply` and `quantity` say. Code that
    // adds points and then reads BattlePoint gets the old number unless the test updates the
    // field.
    void AddBattlePoint(BattlePointType type, float multiply, int quantity, const std::string& message) override {
        log.Record("AddBattlePoint", type, multiply, quantity, message);
    }
    void TrackMultilKill() override { log.Record("TrackMultilKill"); }
    // Does not touch `enemyCount`, just as OnHellicopterDestroy leaves `helicopterDiedCount` and
    // `helicopters` alone.
    void OnEnemyDie() override { log.Record("OnEnemyDie"); }
    void OnHellicopterDestroy(bool isDrone, const std::string& destroyMassge) override {
        log.Record("OnHellicopterDestroy", isDrone, destroyMassge);
    }
    void OnHasBulletFireSound() override { log.Record("OnHasBulletFireSound"); }
    // Logs the object's name rather than its pointer, with "null" standing for a null object, so
    // the shooter can be checked by name.
    void OnAIFire(engine::GameObject* obj) override { log.Record("OnAIFire", obj ? obj->name() : std::string("null")); }
    void OnGunNoAmmo(IFirstBaseGun* gun) override { log.Record("OnGunNoAmmo", gun); }
    void OnPickGun() override { log.Record("OnPickGun"); }
    void AIDidSomethingEvent(int quality) override { log.Record("AIDidSomethingEvent", quality); }

    void OnWin() override { log.Record("OnWin"); }
    void OnWinGUIProcess() override { log.Record("OnWinGUIProcess"); }
    // The answer follows from `missionType` alone: true for BOSS, false for any other value,
    // including the default STORY. `winAlready` is neither read nor changed.
    bool FinishBossFight() override {
        log.Record("FinishBossFight");
        return MissionType() == MISSION_TYPE::BOSS;
    }
    engine::Routine MainPlayDieDelay(float delay, engine::Transform* rebornPosition, bool reloadScene) override {
        log.Record("MainPlayDieDelay", delay, rebornPosition, reloadScene);
        // Wraps the pointer before the routine suspends. After the wait the value is read back
        // with `get()`, so what goes on to OnMainPlayDie is what the Ref holds then, not the raw
        // parameter from before the delay.
        engine::Ref<engine::Transform> reborn(rebornPosition);
        co_await engine::WaitForSeconds{delay};
        // A completed routine leaves two entries, MainPlayDieDelay and then OnMainPlayDie. The win
        // check sits in that second call, so a `winAlready` set during the delay still keeps the
        // player from being marked dead.
        OnMainPlayDie(reborn.get(), reloadScene);
    }
    void OnMainPlayDie(engine::Transform* rebornTransform, bool reloadScene) override {
        // Logged before the win check, so a death reported after a win is still counted. The
        // transform and `reloadScene` are recorded only; nothing is moved or reloaded.
        log.Record("OnMainPlayDie", rebornTransform, reloadScene);
        if (winAlready) return;
        // MainPlayer may give null when no player is set or found; the death is then just logged.
        if (ITavikFPSController* p = MainPlayer()) p->SetDeadAlready(true);
    }
    void DisableRevival() override {
        log.Record("DisableRevival");
        canRevive = false;
    }
    void HoiSinhMainPlayerInStoryMode() override { log.Record("HoiSinhMainPlayerInStoryMode"); }
    void RestartLevel() override { log.Record("RestartLevel"); }
    void LoadLevel(int index) override { log.Record("LoadLevel", index); }

    void ShouldHighMusic() override { log.Record("ShouldHighMusic"); }
    void DisableMusic() override { log.Record("DisableMusic"); }
    void EnableMusic() override { log.Record("EnableMusic"); }
    engine::AudioClip* LoadFireSound(WeaponMode mode, WeaponName name) override {
        log.Record("LoadFireSound", mode, name);
        return clip;
    }
    engine::AudioClip* LoadJetPackDashSound() override {
        log.Record("LoadJetPackDashSound");
        return clip;
    }
    engine::AudioClip* LoadJetPackJumpSound() override {
        log.Record("LoadJetPackJumpSound");
        return clip;
    }
    engine::AudioClip* LoadDieSound(AgentType type, bool isFemale) override {
        log.Record("LoadDieSound", type, isFemale);
        return clip;
    }
    engine::AudioClip* LoadSpawnSound(AgentType type, bool isFemale) override {
        log.Record("LoadSpawnSound", type, isFemale);
        return clip;
    }
    engine::AudioClip* LoadMeleeSound(AgentType type, bool isFemale) override {
        log.Record("LoadMeleeSound", type, isFemale);
        return clip;
    }
    engine::AudioClip* LoadStunSound(AgentType type, bool isFemale) override {
        log.Record("LoadStunSound", type, isFemale);
        return clip;
    }
    engine::GameObject* LoadGameObject(const std::string& path) override {
        // Comes before the lookup, so a request is logged whether or not anything is found.
        log.Record("LoadGameObject", path);
        auto it = templates.find(path);
        // A path present in the map wins even if its pointer is null. Storing null under a path
        // thus simulates a missing template, whereas leaving the path out sends the request to
        // Resources.
        if (it != templates.end()) return it->second;
        return engine::Resources::Load<engine::GameObject>(path);
    }
    // Neither waits for `delay` nor creates anything; the co_return is there to make this a
    // coroutine that can return a Routine.
    engine::Routine SpawnNewZombieInWeeklyEventSwarmed(float delay, engine::Vector3 position,
                                                       engine::Quaternion rotation) override {
        log.Record("SpawnNewZombieInWeeklyEventSwarmed", delay, position, rotation);
        co_return;
    }

    // Adds without checking for duplicates: registering the same helicopter twice gives two
    // entries.
    void AddHelicopter(IAIHelicopter* helicopter) override {
        log.Record("AddHelicopter", helicopter);
        helicopters.push_back(helicopter);
    }
    void RemoveHelicopter(IAIHelicopter* helicopter) override {
        log.Record("RemoveHelicopter", helicopter);
        // Removes every matching entry, so one call undoes two adds of the same pointer. A pointer
        // not in the list changes nothing.
        std::erase(helicopters, helicopter);
    }
    // The list is left as it is; entries go away only through RemoveHelicopter or when the test
    // edits the vector.
    void DestroyAllHelicopter() override { log.Record("DestroyAllHelicopter"); }
    void AddListShowingIndicator(IIndicatorCreator* creator) override {
        log.Record("AddListShowingIndicator", creator);
        // The search keeps each creator in the list at most once, in order of first addition.
        // Adding A, B, A leaves {A, B}, though `log` has three entries, and a single remove of A
        // leaves {B}.
        if (std::find(indicators.begin(), indicators.end(), creator) == indicators.end()) indicators.push_back(creator);
    }
    void RemoveListShowingIndicator(IIndicatorCreator* creator) override {
        log.Record("RemoveListShowingIndicator", creator);
        std::erase(indicators, creator);
    }
    // Neither this nor HideAllShowingIndicator walks `indicators`, so the creators in it get no
    // call from here.
    void ShowAllShowingIndicator() override { log.Record("ShowAllShowingIndicator"); }
    void HideAllShowingIndicator() override { log.Record("HideAllShowingIndicator"); }
};

}  // namespace game::testing
