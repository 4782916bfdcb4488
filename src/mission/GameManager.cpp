// The mission manager: finding it, the mode, the first frame's set-up, the clocks, pause, the
// designer hooks and the registries. Scoring, the end of a mission and the music are in the
// GameManager*.cpp files beside this one.
#include "mission/GameManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "foundation/ConfigManager.h"
#include "foundation/InGameUnlockSystem.h"
#include "foundation/LocalizedText.h"
#include "foundation/UlqDebug.h"
#include "mission/MissionTables.h"
#include "missionapi/Directory.h"
#include "missionapi/IBosses.h"
#include "missionapi/IHud.h"
#include "missionapi/IModes.h"
#include "missionapi/IPlayer.h"
#include "missionapi/IWeapons.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"

namespace game {

using namespace engine;

// The cast gives null both when there is no manager and when the current one is another
// implementation of the interface, so callers have to check the result.
GameManager* GameManager::Instance() {
    return dynamic_cast<GameManager*>(IGameManager::Instance());
}

// A failed read is only logged. Nothing is thrown or returned, so the set-up goes on after it.
void GameManager::ReadAllConfigs() {
    const ConfigReadResult r = ConfigManager::ReadBuiltInConfigs();
    if (!r.ok) UlqDebug::LogError("GameManager: the built-in tables are unreadable: " + r.error);
}

// ---- set-up

void GameManager::Init() {
    // Set before the early returns below, so Awake doesn't run Init a second time even when there
    // was no HTTP object or a profile was already present.
    initialised_ = true;
    if (!ConfigManager::instance().IsReaded) ReadAllConfigs();
    HTTP* http = HTTP::Instance();
    if (!http) return;
    HTTPUserInfo& user = http->UserInfo();
    // A profile that is already there is kept as it is; the scene's unlocks are copied only into
    // the empty one made here.
    if (user.Gamer) return;
    // A scene played without a login: an empty profile, with the scene's unlocks when it has them.
    user.Gamer = GamerInfo{};
    if (auto* unlocks = GetComponentInChildren<InGameUnlockSystem>(true)) {
        user.Gamer->GunBasicUnlock = unlocks->GunBasicUnlock;
        user.Gamer->GunAdvanceUnlock = unlocks->GunAdvanceUnlock;
        user.Gamer->CharacterUnlock = unlocks->CharacterUnlock;
    }
}

// Replaces the scene's mode with the one from the mission start reply. Without a reply the flag
// stays false, so a later call can still pick one up; with a reply the work is done once and
// further calls return at the top.
void GameManager::SyncMissionMode() {
    if (IsSyncMissionMode) return;
    HTTP* http = HTTP::Instance();
    if (!http || !http->PreviousStartMissionResponse) return;
    // Set before the indices are checked, so a reply that doesn't fit the tables is refused and
    // logged once and not tried again on the next call.
    IsSyncMissionMode = true;
    const HTTPStartMissionResponse& reply = *http->PreviousStartMissionResponse;
    if (!tables::ReplyIndicesInTables(reply)) {
        UlqDebug::LogError(
            fmt::format("GameManager: the start reply's {} indices (chapter {}, mission {}) are not in the "
                        "tables; the scene's "
                        "mode {} stays",
                        EnumName(reply.Type), reply.ChapterIdx, reply.MissionIdx, EnumName(m_MissionType)));
        return;
    }
    // The weekly event type changes only when the table has a row for the chapter index; otherwise
    // the value set in the scene remains.
    m_MissionType = reply.Type;
    if (reply.Type == MISSION_TYPE::WEEKLY_EVENT)
        if (auto row = tables::WeeklyRow(reply.ChapterIdx)) m_WeeklyEventType = row->EventType;
}

ITavikFPSController* GameManager::MainPlayer() {
    return FindMainPlayer();
}

void GameManager::Awake() {
    // Found by name and initialised (the tables first), unless a component asked for it already.
    IGameManager::Instance();
    // Init comes before SyncMissionMode because the sync checks the reply's indices against the
    // tables that Init makes sure are read.
    if (!initialised_) Init();
    SyncMissionMode();
}

void GameManager::OnEnable() {
    // A quality change may reach the listener before Start has run; OnGraphicQualityChanged guards
    // against that with setUpDone_.
    SettingManager::AddListener(this, this);
}

void GameManager::Start() {
    HTTP* http = HTTP::Instance();
    // Points into the optional held by HTTP and is not a copy, so it is good only while that reply
    // stays in place. It is null when there is no HTTP object or no reply.
    const HTTPStartMissionResponse* reply =
        http && http->PreviousStartMissionResponse ? &*http->PreviousStartMissionResponse : nullptr;

    Shader::SetGlobalFloat("LightProbeStrength", LightProbeStrength);
    // An empty path stands for weather without a texture: nothing is loaded and m_WeatherTex
    // becomes null. The texture is handed to the shaders later, by ApplyWeather from Update.
    const char* weather = m_Weather == Weather::SAND   ? kWeatherSand
                          : m_Weather == Weather::SNOW ? kWeatherSnow
                                                       : "";
    m_WeatherTex = *weather ? Resources::Load<Texture>(weather) : nullptr;

    m_LosePvp = false;
    m_BattlePoint = 0;
    m_HelicpoterDiedCount = m_EnemyCount = m_MeleeKillCount = m_PickupCount = 0;
    m_WinAlready = winProcessed_ = false;

    IBulletManager::Instance();
    if (isReplaying) {
        // The replay viewer plays a recorded run in this scene: no music, intro or opponent of its own.
        OnlyMusicLowMode = true;
    } else {
        SetupMusic();
        if (reply && reply->Type == MISSION_TYPE::PVP) CreateOpponent(*reply);
        // The flag is read before the next line clears it: a restarted level skips the intro once,
        // and the next start shows it again unless the flag is set anew.
        if (http && !http->IsRestartLevel) ShowIntro();
        if (http) http->IsRestartLevel = false;
    }

    if (Terrain* terrain = Terrain::activeTerrain()) {
        // The level's own density is saved before it is scaled, since later quality changes are
        // worked out from the saved value. With a density of 1.0, LOW gives 0.2 here and a switch
        // to HIGH brings back 1.0.
        ArtTerrainDetailDensity = terrain->detailObjectDensity;
        SettingManager* settings = SettingManager::Instance().get();
        if (settings && settings->GraphicQuality() == QualityCode::LOW)
            terrain->detailObjectDensity = ArtTerrainDetailDensity * 0.2f;
    }

    if (!isReplaying && (m_MissionType == MISSION_TYPE::WEEKLY_EVENT || m_MissionType == MISSION_TYPE::PVP))
        StartCoroutine(OpeningMessage());
    if (SettingManager* settings = SettingManager::Instance().get()) settings->ResumeAllAudioSource();
    for (Light* light : FindObjectsOfType<Light>(true)) light->shadows = LightShadows::None;

    // From here on OnGraphicQualityChanged may touch the terrain. It has to come after
    // ArtTerrainDetailDensity is taken, or a change could scale a density that was never read from
    // the level.
    setUpDone_ = true;

    // For a player who has not cleared the first chapter, its missions after the first (index 0)
    // get the highlight component. It is looked up and added by class name, so this code needs no
    // header for it.
    if (reply && reply->ChapterIdx == 0 && reply->MissionIdx != 0 && !tables::UserFirstChapterCleared()) {
        const ClassInfo* hint = Registry::Find(names::kClassLockHighlightManager);
        bool has = false;
        if (hint)
            for (const auto& c : gameObject()->components())
                if (c && c->classInfo() == hint) has = true;
        if (!has) AddComponentNamed(gameObject(), names::kClassLockHighlightManager);
    }
}

// Builds the recorded opponent of a PVP match. Both a missing template and a template without the
// right component are logged and end the method early, leaving m_ai_avatar untouched; the match
// itself carries on.
void GameManager::CreateOpponent(const HTTPStartMissionResponse& reply) {
    GameObject* templ = Resources::Load<GameObject>(names::kPrefabIllusion);
    GameObject* go = templ ? Instantiate(templ) : nullptr;
    if (!go) {
        LogMissingOnce(names::kPrefabIllusion,
                       "no opponent template: the match plays without its recorded opponent");
        return;
    }
    go->transform()->SetPosition(Vector3::zero);
    ITavikAIIllusion* illusion = go->GetComponent<ITavikAIIllusion>();
    if (!illusion) {
        LogMissingOnce("TavikAIIllusion",
                       "the opponent template has no recorded opponent: the match plays without one");
        // The instance is already in the scene at this point, so it has to be removed or it would
        // stand there with nothing to drive it.
        Destroy(go);
        return;
    }
    m_ai_avatar = illusion;
    // A reply without a recording still gives the opponent replay data, only empty, so one of the
    // two setters is called in either case.
    if (reply.Replay)
        illusion->SetReplayText(*reply.Replay);
    else
        illusion->SetReplayData(MissionReplayData{});
}

// Runs as a coroutine started from Start. The mode and the event type are read after the
// two-second wait, so the text follows the values they have then.
Routine GameManager::OpeningMessage() {
    co_await WaitForSeconds{2};
    // PVP needs only the mode's name, as in PVP_START_MESSAGE. The weekly event puts the event
    // type's name in between, so each type has a text of its own.
    std::string key = m_MissionType == MISSION_TYPE::PVP
                          ? std::string(EnumName(m_MissionType)) + "_START_MESSAGE"
                          : std::string(EnumName(m_MissionType)) + "_" +
                                std::string(EnumName(m_WeeklyEventType)) + "_START_MESSAGE";
    MessageInGame message;
    message.NhanVat_CodeName.clear();
    message.ListMessageData.push_back({LocalizedText::Get(key), 5});
    IMissionPopups* popups = IMissionPopups::Get();
    if (!popups) {
        LogMissingOnce("MessageInGamePopup", "no mission popups: the opening message is not shown");
        co_return;
    }
    popups->MessageInGamePopup_Create(message, true);
    popups->MessageInGamePopup_ShowNextMessageInGame(true);
}

// ---- each frame

void GameManager::Update() {
    // The clocks come first, because the weather checks below compare this frame's
    // m_RealTimeSinceLevelLoad.
    UpdateTime();
    // The weather goes to the shaders twice, once past 0.1 and once past 1.0 seconds of real time,
    // and each flag is cleared so its step runs once. Frames at 0, 0.12 and 1.01 seconds apply it
    // on the second and third; a jump from 0 to 1.2 runs both steps in one Update.
    if (m_SetupWeatherTex && m_RealTimeSinceLevelLoad > 0.1f) {
        m_SetupWeatherTex = false;
        ApplyWeather();
    }
    if (m_SetupWeatherTex2 && m_RealTimeSinceLevelLoad > 1.0f) {
        m_SetupWeatherTex2 = false;
        ApplyWeather();
    }
    UpdateMultiKill();
    if (IndicatorFollowLightingState) {
        if (isShowLight)
            ShowAllShowingIndicator();
        else
            HideAllShowingIndicator();
    }
    UpdateMusic();
}

// Keeps two clocks side by side, one on real time and one on game time, each with the time since
// the first call and the time since the previous call.
void GameManager::UpdateTime() {
    const float realNow = Time::realtimeSinceStartup();
    const float gameNow = Time::time();
    // The first call sets the origin and the previous value to now, so its times and deltas are 0.
    // If real time reads 12.0 on the first call and 12.5 on the next, the second gives 0.5 for
    // both the time since load and the delta.
    if (!clockStarted_) {
        clockStarted_ = true;
        PreviousRealTime = _realTimeAtLevelLoad = realNow;
        previousScaledTime = scaledTimeAtLevelLoad = gameNow;
    }
    m_RealTimeSinceLevelLoad = realNow - _realTimeAtLevelLoad;
    // The delta must be taken before the previous value is overwritten on the next line, or it
    // would be 0 each frame; the game clock below keeps the same order.
    m_RealDeltaTime = realNow - PreviousRealTime;
    PreviousRealTime = realNow;
    scaledTimeSinceLevelLoad = gameNow - scaledTimeAtLevelLoad;
    scaledDeltaTime = gameNow - previousScaledTime;
    previousScaledTime = gameNow;
}

// Global shader values are shared by the whole renderer and not held per material, so one call
// covers all shaders that read them. A null texture is passed on when the weather has none.
void GameManager::ApplyWeather() {
    Shader::SetGlobalTexture("_WeatherShareTex", m_WeatherTex.get());
    Shader::SetGlobalFloat("LightProbeStrength", LightProbeStrength);
}

void GameManager::OnApplicationPause(bool paused) {
    // Coming back to the application does nothing here, so the game doesn't resume by itself.
    if (!paused) return;
    if (IMissionPopups* popups = IMissionPopups::Get()) {
        // With popups available this method leaves the clock alone and only opens the pause popup;
        // SetPause is called directly only in the fallback below.
        popups->PopupPause_Create();
        return;
    }
    LogMissingOnce("PopupPause", "no mission popups: the game pauses without the pause popup");
    SetPause(true);
}

void GameManager::OnGraphicQualityChanged(QualityCode quality) {
    // Before the set-up took the level's own density there is none to scale (the set-up applies
    // the quality itself).
    if (!setUpDone_) return;
    // Computed from the saved density and not from the current one, so repeated changes don't add
    // up: from 1.0, two switches to LOW both give 0.2, not 0.04. Every quality other than HIGH
    // gets the reduced value.
    if (Terrain* terrain = Terrain::activeTerrain())
        terrain->detailObjectDensity =
            quality == QualityCode::HIGH ? ArtTerrainDetailDensity : ArtTerrainDetailDensity * 0.2f;
}

// ---- pause and time

void GameManager::SetPause(bool pause) {
    // Resuming sets the scale to 1 whatever it was before the pause. Real time is not scaled, so
    // m_RealTimeSinceLevelLoad goes on growing while the game is paused.
    Time::SetTimeScale(pause ? 0.f : 1.f);
    m_IsPause = pause;
}

// The player's switch is a forced stop, so enabling clears it with false and disabling sets it
// with true. Without a player both calls do nothing.
void GameManager::EnableSlowMotion() {
    if (ITavikFPSController* player = MainPlayer()) player->SetForceStopSlowMotion(false);
}

void GameManager::DisableSlowMotion() {
    if (ITavikFPSController* player = MainPlayer()) player->SetForceStopSlowMotion(true);
}

// ---- designer hooks

void GameManager::InGameHUDWarning(const std::string& msg) {
    if (IGUIManager* hud = IGUIManager::Instance())
        hud->ShowWarningText(msg, 0.07f, true, false);
    else
        LogMissingOnce("GUIManager",
                       "no HUD in the scene: its warnings, kill feed and counter are not shown");
}

void GameManager::ForceMainPlayerLookAtLastEnemyFiring() {
    if (ITavikFPSController* player = MainPlayer()) player->RotateToTarget(LastEnemyFiring.get(), 5);
}

// Chapters with an intro are 1 to 3, while the popup counts from 0: chapter 1 opens intro 0 and
// chapter 3 opens intro 2. Other values are ignored, which matters because scenes can call this by
// name.
void GameManager::ShowIntroOfChapter(int index) {
    if (index < 1 || index > 3) return;
    if (IMissionPopups* popups = IMissionPopups::Get())
        popups->IntroPopup_Create(index - 1);
    else
        LogMissingOnce("IntroPopup", "no mission popups: the story intro is not shown");
}

// Only the first mission (index 0) of story chapters 1 to 3 opens with an intro; without a start
// reply there is none.
void GameManager::ShowIntro() {
    HTTP* http = HTTP::Instance();
    if (!http || !http->PreviousStartMissionResponse) return;
    const HTTPStartMissionResponse& r = *http->PreviousStartMissionResponse;
    if (r.Type != MISSION_TYPE::STORY || r.ChapterIdx < 1 || r.ChapterIdx > 3 || r.MissionIdx != 0) return;
    ShowIntroOfChapter(r.ChapterIdx);
}

void GameManager::SetLowestTerrainPixelError() {
    // The pixel error is a tolerance, so a large number means coarser ground that is cheaper to
    // draw.
    if (Terrain* terrain = Terrain::activeTerrain()) terrain->heightmapPixelError = 200;
}

// ---- registries

void GameManager::AddHelicopter(IAIHelicopter* helicopter) {
    if (!helicopter) return;
    for (const auto& h : ListHelicopter)
        if (h.get() == helicopter) return;
    ListHelicopter.emplace_back(helicopter);
}

// Also drops handles whose helicopter is gone, so the list is tidied with each removal.
void GameManager::RemoveHelicopter(IAIHelicopter* helicopter) {
    std::erase_if(ListHelicopter,
                  [&](const Handle<IAIHelicopter>& h) { return !h || h.get() == helicopter; });
}

void GameManager::DestroyAllHelicopter() {
    // Each is shot down as in the fight (its effect, its lists, the manager's scoring); Destroy(false)
    // leaves the list alone, which is emptied afterwards.
    const auto helicopters = ListHelicopter;
    for (const auto& h : helicopters)
        if (h) h->Destroy(false);
    ListHelicopter.clear();
}

void GameManager::AddListShowingIndicator(IIndicatorCreator* creator) {
    if (!creator) return;
    for (const auto& c : ListShowingIndicator)
        if (c.get() == creator) return;
    ListShowingIndicator.emplace_back(creator);
}

// Removes by pointer alone. Unlike RemoveHelicopter it has no separate test for dead handles, so
// the loops over this list check each handle before using it.
void GameManager::RemoveListShowingIndicator(IIndicatorCreator* creator) {
    std::erase_if(ListShowingIndicator,
                  [&](const Handle<IIndicatorCreator>& c) { return c.get() == creator; });
}

// Works on a copy so that a creator may add or remove itself while it is being shown. Creators on
// inactive objects are skipped here, whereas HideAllShowingIndicator hides those as well.
void GameManager::ShowAllShowingIndicator() {
    const auto list = ListShowingIndicator;
    for (const auto& c : list) {
        GameObject* go = c.gameObject();
        if (c && go && go->activeInHierarchy()) c->ShowIndicator();
    }
}

void GameManager::HideAllShowingIndicator() {
    const auto list = ListShowingIndicator;
    for (const auto& c : list)
        if (c) c->HideIndicator();
}

}  // namespace game

using engine::Behaviour;
using game::GameManager;

// The strings are the names that scene data and calls by name use, and several differ from the C++
// member, such as MissionType for m_MissionType. A member can be renamed freely, but changing its
// string cuts the link to scenes that use it.
TAVIK_REGISTER(GameManager, Behaviour) {
    c.Field("FarmMissionType", &GameManager::m_FarmMissionType);
    c.Field("ShouldShowFarmMissionInfo", &GameManager::m_ShouldShowFarmMissionInfo);
    c.Field("MissionInfo", &GameManager::m_MissionInfo);
    c.Field("EnemyCountToWin", &GameManager::m_EnemyCountToWin);
    c.Field("HelicopterCountToWin", &GameManager::m_HelicopterCountToWin);
    c.Field("m_Weather", &GameManager::m_Weather);
    c.Field("LightProbeStrength", &GameManager::LightProbeStrength);
    c.Field("IndicatorFollowLightingState", &GameManager::IndicatorFollowLightingState);
    c.Field("CountAIFinishSomething", &GameManager::CountAIFinishSomething);
    c.Field("ArtTerrainDetailDensity", &GameManager::ArtTerrainDetailDensity);
    c.Field("MultilKillPeriod", &GameManager::MultilKillPeriod);
    c.Field("ShowBlockMainEffect", &GameManager::m_ShowBlockMainEffect);
    c.Field("MissionType", &GameManager::m_MissionType);
    c.Field("WeeklyEventType", &GameManager::m_WeeklyEventType);
    c.Field("OnEnemyDieTrigger", &GameManager::OnEnemyDieTrigger);
    c.Field("OnHellicopterDieTrigger", &GameManager::OnHellicopterDieTrigger);
    c.Field("OnHasBulletFireTrigger", &GameManager::OnHasBulletFireTrigger);
    c.Field("OnFirstTimeAIShootTrigger", &GameManager::OnFirstTimeAIShootTrigger);
    c.Field("OnFirstTimeNoAmmoTrigger", &GameManager::OnFirstTimeNoAmmoTrigger);
    c.Field("OnFirstTimePickGun", &GameManager::OnFirstTimePickGun);
    c.Field("OnAIFinishSomethingTrigger", &GameManager::OnAIFinishSomethingTrigger);

    // Called by name: the scenes' callback lists, Invoke and engine messages.
    c.Method("SetPause", &GameManager::SetPause);
    c.Method("EnableSlowMotion", &GameManager::EnableSlowMotion);
    c.Method("DisableSlowMotion", &GameManager::DisableSlowMotion);
    c.Method("InGameHUDWarning", &GameManager::InGameHUDWarning);
    c.Method("ForceMainPlayerLookAtLastEnemyFiring", &GameManager::ForceMainPlayerLookAtLastEnemyFiring);
    c.Method("ShowIntroChapter1", &GameManager::ShowIntroChapter1);
    c.Method("ShowIntroOfChapter", &GameManager::ShowIntroOfChapter);
    c.Method("SetLowestTerrainPixelError", &GameManager::SetLowestTerrainPixelError);
    c.Method("UpdateLightingState", &GameManager::UpdateLightingState);
    c.Method("SetEnemyCount", &GameManager::SetEnemyCount);
    c.Method("DestroyAllHelicopter", &GameManager::DestroyAllHelicopter);
    c.Method("OnMainPlayDieWithoutRevival", &GameManager::OnMainPlayDieWithoutRevival);
    c.Method("DisableRevival", &GameManager::DisableRevival);
    c.Method("OnWin", &GameManager::OnWin);
    c.Method("OnWinGUIProcess", &GameManager::OnWinGUIProcess);
    c.Method("BikeCrashed", &GameManager::BikeCrashed);
    c.Method("HoiSinhMainPlayerInStoryMode", &GameManager::HoiSinhMainPlayerInStoryMode);
    c.Method("RestartLevel", &GameManager::RestartLevel);
    c.Method("LoadLevel", &GameManager::LoadLevel);
    c.Method("NextLevel", &GameManager::NextLevel);
    c.Method("DelayLoadLevel", &GameManager::DelayLoadLevel);
    c.Method("ChangeMusicToLow", &GameManager::ChangeMusicToLow);
    c.Method("ChangeMusicToHigh", &GameManager::ChangeMusicToHigh);
    c.Method("ShouldHighMusic", &GameManager::ShouldHighMusic);
    c.Method("DisableMusic", &GameManager::DisableMusic);
    c.Method("EnableMusic", &GameManager::EnableMusic);
    c.Method("ShowAllShowingIndicator", &GameManager::ShowAllShowingIndicator);
    c.Method("HideAllShowingIndicator", &GameManager::HideAllShowingIndicator);
}
