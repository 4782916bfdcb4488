/*
 * Starts the hub screen, connects its top panel, centre panel and globe, and decides which popups
 * greet the player. Awake publishes the instance and checks that the login scene came first; Start
 * then runs Init and schedules the delayed checks, which are called by their registered names.
 * Update watches for the player-versus-player reward flag. The back button returns to the main
 * container and turns the globe, whose finish callback moves a waiting tutorial on. Popups are
 * opened through MenuServices, and the player's state is read from the profile and the HTTP
 * client.
 */
#include "menu/GUIScreenMain.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/RenderSettings.h"
#include "foundation/PopupNetworkLoading.h"
#include "foundation/PopupYes.h"
#include "foundation/SettingManager.h"
#include "foundation/UlqDebug.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIWorldMapManager.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/TopGadgetPanel.h"
#include "missionapi/BaseModeRun.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"

namespace game {

using namespace engine;

// The slot belongs to the current world and is filled in Awake, so other objects should not count
// on it before that has run.
GUIScreenMain* GUIScreenMain::Instance() {
    return World::Current().Singleton<GUIScreenMain>().get();
}

TopGadgetPanel* GUIScreenMain::topGadgetPanel() const {
    return _topGadgetPanel.get();
}
void GUIScreenMain::SetTopGadgetPanel(TopGadgetPanel* p) {
    _topGadgetPanel = p;
}
CenterGadgetPanel* GUIScreenMain::centerGadgetPanel() const {
    return _centerGadgetPanel.get();
}
void GUIScreenMain::SetCenterGadgetPanel(CenterGadgetPanel* p) {
    _centerGadgetPanel = p;
}
GUIWorldMapManager* GUIScreenMain::WorldMapManager() const {
    return _worldMapManager.get();
}

void GUIScreenMain::Awake() {
    PopupNetworkLoading::DestroyPopup();
    World::Current().Singleton<GUIScreenMain>() = this;
    // leaving_ makes Start and Update return early, so a screen on its way to the login scene sets
    // up no panels and opens no popups.
    if (!LoadingGUIManager::Instance()) {
        // The menu scene was opened without the login scene.
        leaving_ = true;
        SceneManager::LoadScene(LoadingGUIManager::kSceneLogin);
    }
}

void GUIScreenMain::Start() {
    if (leaving_) return;
    // Time settings are global and outlast a scene, so they are set anew here; 0.04 seconds means
    // 25 fixed steps per second.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.04f);
    Shader::SetGlobalFloat("LightProbeStrength", 1);
    Init();
    InvokeRepeating("CheckDailyReward", 2, 2);
    Invoke("CheckWaitForChallenge", 0.25f);
    Invoke("CheckForTestMap", 0.25f);
    // Boss data is requested again only if an earlier answer exists; this call does not make the
    // first request.
    if (HTTP* http = menu::Client(); http && http->LastBossInfoResponse()) http->GetBossInfo(false);
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance(); loading && loading->cycle_level_up >= 1)
        MenuServices::Modes("the cycle-up popup").OpenUpCycle();
}

// Order matters: the globe is looked up before the panels need it, and it receives the button list
// only after the centre panel's Init has run, so buttons added there are included. Without a globe
// the screen goes on with a warning.
void GUIScreenMain::Init() {
    if (_topGadgetPanel) _topGadgetPanel->Init(this);
    if (GameObject* go = GameObject::Find(GUIWorldMapManager::kObjectName))
        _worldMapManager = go->GetComponent<GUIWorldMapManager>();
    if (!_worldMapManager)
        Log::Warn("GUIScreenMain: the scene has no globe (\"{}\")", GUIWorldMapManager::kObjectName);
    if (_centerGadgetPanel) {
        _centerGadgetPanel->Init(this);
        if (_worldMapManager && _centerGadgetPanel->MainContainer)
            _worldMapManager->Init(_centerGadgetPanel->MainContainer->list_eventBtns);
    }
    if (SettingManager* settings = SettingManager::Instance().get()) settings->ResumeAllAudioSource();
}

// Polled every 2 seconds until it cancels itself, either because IsGetDailyRewards is true or
// because the popup was opened. A running tutorial only postpones it: if the tutorial ends at
// second 5, the popup opens at second 6.
void GUIScreenMain::CheckDailyReward() {
    const GamerInfo* g = menu::Profile();
    if (g && g->IsGetDailyRewards()) {
        UlqDebug::CLog("Failed to start GUI Daily");
        CancelInvoke("CheckDailyReward");
        return;
    }
    if (Tutorial::Exists()) return;
    MenuServices::Modes("the daily reward popup").OpenDailyReward();
    UlqDebug::CLog("Start GUI Daily");
    CancelInvoke("CheckDailyReward");
}

// Brings the player back to the challenge popup when the last started mission was a challenge.
// With no mission started in this session's client, there is nothing to return to.
void GUIScreenMain::CheckWaitForChallenge() {
    HTTP* http = menu::Client();
    if (!http || !http->PreviousStartMissionResponse) {
        UlqDebug::CLog("Failed to start GUI Challenge");
        return;
    }
    if (http->PreviousStartMissionResponse->Type != MISSION_TYPE::CHALLENGE) return;
    MenuServices::Modes("the challenge popup").OpenChallengeInfo();
    UlqDebug::CLog("Start GUI Challenge after finish a mission");
}

void GUIScreenMain::CheckForTestMap() {
    if (BaseModeRun* run = BaseModeRun::Current()) run->LeaveTestBattle();
}

void GUIScreenMain::Update() {
    if (leaving_) return;
    if (HTTP* http = menu::Client(); http && http->isShowPvPReward) {
        // The flag is cleared before the popup opens; left set, it would open another one on the
        // next frame.
        http->isShowPvPReward = false;
        MenuServices::Modes("the player-versus-player reward popup").OpenPVPShowReward();
    }
#ifdef TAVIK_DEVTOOLS
    // Developer keys of a hardware keyboard (builds with the developer tools only).
    if (Input::GetKeyDown(KeyCode::M)) {
        if (GUIContainerMain* main = GUIContainerMain::Instance()) main->DisplayBase();
    }
    if (Input::GetKeyDown(KeyCode::P)) MenuServices::Modes("the gold shop").OpenGoldPurchase();
    if (Input::GetKeyDown(KeyCode::N)) {
        if (IBaseEditor* base = MenuServices::Base()) base->OpenTreasureChest();
    }
    if (Input::GetKeyDown(KeyCode::A)) {
        if (IBaseEditor* base = MenuServices::Base()) base->OpenModeSelection();
    }
    if (Input::GetKeyDown(KeyCode::B)) UlqDebug::CLog("Failed to start GUI Daily");
    if (Input::GetKeyDown(KeyCode::C)) UlqDebug::CLog("Failed to start GUI Cycle");
#endif
}

// Leaving the base saves its map first. If the saved layout has no mobs and the profile has a base
// map, the player gets a message and stays: a total of 0 with BaseMapID 3 stays, while 0 with
// BaseMapID 0 leaves.
void GUIScreenMain::OnClick_TopBack() {
    CenterGadgetPanel* center = _centerGadgetPanel.get();
    if (center && center->CheckCurrentContainer(GUI_CONTAINER_TYPE::BASE)) {
        if (IBaseEditor* base = MenuServices::Base()) {
            const int total = base->SaveMap();
            UlqDebug::CLog({"totalMobsInLayout ", total});
            const GamerInfo* g = menu::Profile();
            if (total <= 0 && g && g->BaseMapID > 0) {
                PopupYes::Create(
                    menu::Text("BSNNoneSlot_Title"), menu::Text("BtnOk"), [] {},
                    menu::Text("BSNNoneSlot_Mess"));
                return;
            }
        } else {
            Log::Info("GUIScreenMain: no base editor to save; back to the main container");
        }
    }
    if (center) center->DisplayMain();
    if (GUIWorldMapManager* globe = _worldMapManager.get()) {
        // The turn to the campaign place is requested in any case. One of three tutorials can add
        // a second request with the same callback, so that its own button's place is turned to.
        CallbackList done;
        done.Add(gameObject(), "EventWhenRotateFinish");
        globe->Rotate2Event(GUIButtonType::CAMPAGIN, done);
        if (Tutorial::Is("Tut_PVP"))
            globe->Rotate2Event(GUIButtonType::PVP, done);
        else if (Tutorial::Is("Tut_DailyEvent"))
            globe->Rotate2Event(GUIButtonType::DAILYEVENT, done);
        else if (Tutorial::Is("C1L4"))
            globe->Rotate2Event(GUIButtonType::UNLOCKSYSTEM, done);
    }
    if (_topGadgetPanel) _topGadgetPanel->BtnBackDeactive();
    if (Tutorial::Showing()) MenuServices::Tutorial()->Hide();
}

void GUIScreenMain::EventWhenRotateFinish() {
    // Returns after the first match, so one finished turn advances the tutorial by one step; going
    // on could match a later name after Next and skip a step.
    for (const char* tut : {"C1L4", "Tut_Farm", "Tut_PVP", "Tut_DailyEvent"})
        if (Tutorial::Is(tut)) {
            Tutorial::Next();
            return;
        }
}

// The routine is started on this screen and gets the container as an argument, so the coroutine
// belongs to this object and not to the container.
void GUIScreenMain::ShowAllBtnEventWithAnimation() {
    if (_centerGadgetPanel && _centerGadgetPanel->MainContainer)
        StartCoroutine(GUIContainerMain::StaggeredShow(_centerGadgetPanel->MainContainer));
}

void GUIScreenMain::Quit() {
    UlqDebug::Log("QUIT");
    Application::Quit();
}

}  // namespace game

using game::GUIScreenMain;
using game::ScreenBase;
// Start, CheckDailyReward and OnClick_TopBack refer to several of these methods by string, so a
// renamed method must be changed in both places.
TAVIK_REGISTER(GUIScreenMain, ScreenBase) {
    c.Field("_topGadgetPanel", &GUIScreenMain::_topGadgetPanel);
    c.Field("_centerGadgetPanel", &GUIScreenMain::_centerGadgetPanel);
    c.Method("CheckDailyReward", &GUIScreenMain::CheckDailyReward);
    c.Method("CheckWaitForChallenge", &GUIScreenMain::CheckWaitForChallenge);
    c.Method("CheckForTestMap", &GUIScreenMain::CheckForTestMap);
    c.Method("OnClick_TopBack", &GUIScreenMain::OnClick_TopBack);
    c.Method("EventWhenRotateFinish", &GUIScreenMain::EventWhenRotateFinish);
    c.Method("ShowAllBtnEventWithAnimation", &GUIScreenMain::ShowAllBtnEventWithAnimation);
    c.Method("Quit", &GUIScreenMain::Quit);
    c.Method("Init", &GUIScreenMain::Init);
}
