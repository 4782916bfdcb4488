#pragma once
// Test support of the menus: a World over the shipped assets that plays the start-up road against
// the game server (a child process on 127.0.0.1) into the menu scene, with the side-mode popups
// and the tutorial overlay replaced by recording stand-ins, and small mission scenes standing for
// the real ones. Everything the tests do to the menu goes through touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/PopupManager.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/ChapterScrollView.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIMissionChapterItem.h"
#include "menu/GUIMissionIcon.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuServices.h"
#include "menu/ScreenMain.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "net/startup/MainGameManager.h"
#include "net/startup/ScreenLogin.h"
#include "net/tests/NetTestSupport.h"
#include "ui/UICamera.h"
#include "missionapi/MissionRun.h"

namespace game::testing {

// The side-mode and economy popups, as names in the order they were asked for.
class RecordingModes : public IModePopups {
public:
    void OpenDailyReward() override { opened.push_back("DailyReward"); }
    void OpenChallengeInfo() override { opened.push_back("ChallengeInfo"); }
    void OpenCycleInfo() override { opened.push_back("CycleInfo"); }
    void OpenWeeklyEventInfo() override { opened.push_back("WeeklyEventInfo"); }
    void OpenPVPInfo() override { opened.push_back("PVPInfo"); }
    void OpenDailyEvent() override { opened.push_back("DailyEvent"); }
    void OpenEndlessInfo() override { opened.push_back("EndlessInfo"); }
    void OpenEnergy() override { opened.push_back("Energy"); }
    void OpenPurchase() override { opened.push_back("Purchase"); }
    void OpenGoldPurchase() override { opened.push_back("GoldPurchase"); }
    void OpenBuyBPToUnlock(int missing, UnlockTreeEnum, int) override {
        opened.push_back("BuyBPToUnlock " + std::to_string(missing));
    }
    void OpenLevelUp(int levels) override { opened.push_back("LevelUp " + std::to_string(levels)); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), name));
    }
    std::vector<std::string> opened;
};

// A scripted tutorial overlay: which tutorial runs, at which step, for how long it has shown.
class ScriptedTutorial : public ITutorialOverlay {
public:
    bool Exists() const override { return exists; }
    bool IsShowing() const override { return showing; }
    std::string CurrentTut() const override { return current; }
    int CurrentIndex() const override { return index; }
    float TimeShowCurrentTut() const override { return shownFor; }
    void ShowNextTutorial() override {
        calls.push_back("Next");
        ++index;
    }
    void ShowTutorialAtIndex(int i) override {
        calls.push_back("At " + std::to_string(i));
        index = i;
    }
    void Hide() override {
        calls.push_back("Hide");
        showing = false;
    }
    void Release() override {
        calls.push_back("Release");
        exists = false;
    }
    bool Create(const std::string& name) override {
        calls.push_back("Create " + name);
        exists = showing = true;
        current = name;
        index = 0;
        return true;
    }
    bool exists = false, showing = false;
    std::string current;
    int index = 0;
    float shownFor = 0;
    std::vector<std::string> calls;
};

inline std::filesystem::path FreshMenuDataDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("tavik_menu_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A small mission scene standing for a real one: what the loading screen needs to arrive.
inline std::string FixtureMissionScene() {
    return R"({"objects": [
        {"name": "UI Root", "components": [{"type": "UIRoot", "fields": {"manualHeight": 720}}], "children": [
          {"name": "PopupManager", "components": [{"type": "PopupManager"}]}]},
        {"template": "Prefabs/BackButtonProcress"}]})";
}

class MenuRoad : public ::testing::Test {
protected:
    void TearDown() override {
        world_.reset();
        server_.reset();
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    }

    // Starts the game server with `serverOptions`, logs a returning player in through the login
    // scene and waits for the menu's hub. False (the test skips) without a built game server.
    bool Open(const std::vector<std::string>& serverOptions, const std::function<void()>& beforeLogin = {}) {
        dataDir_ = FreshMenuDataDir();
        server_ = std::make_unique<GameServerProcess>(serverOptions, keepStore ? StorePath() : ":memory:");
        if (!server_->running()) {
            ADD_FAILURE() << "the game server is not built (target gameserver)";
            return false;
        }
        engine::WorldOptions o;
        o.assetRoot = TAVIK_NET_ASSETS;
        o.dataDir = dataDir_;
        world_ = std::make_unique<engine::World>(o);
        MenuServices::Current().modes = modes;
        if (withTutorial) MenuServices::Current().tutorial = tutorial;
        engine::PlayerPrefs::SetInt("FIRST_TIME_LOGIN", 1);
        HTTP* http = HTTP::Instance();
        http->SetServerURL(server_->Url());
        http->SetTimeoutOverride(5);
        for (int c = 1; c <= 4; ++c)
            for (int m = 1; m <= 8; ++m)
                engine::SceneManager::RegisterScene("C" + std::to_string(c) + "L" + std::to_string(m),
                                                    FixtureMissionScene());
        if (olderScreen) {
            // The same menu scene, starting on the older main screen.
            std::string menuScene =
                world_->resources().ReadAssetFile("Scenes/MainSceneVersion2.json").value_or("");
            const std::string hub = "\"StartGameScreen\": 5";
            const auto at = menuScene.find(hub);
            if (at == std::string::npos) {
                ADD_FAILURE() << "the menu scene names no start screen";
                return false;
            }
            menuScene.replace(at, hub.size(), "\"StartGameScreen\": 3");
            engine::SceneManager::RegisterScene("MainSceneVersion2", menuScene);
        }
        if (!engine::SceneManager::LoadScene("LoginScene")) return false;
        if (!Pump([] { return Login() != nullptr && !Loading(); })) return false;
        if (beforeLogin) beforeLogin();
        ScreenLogin* login = Login();
        engine::Transform* button = login->transform()->Find("ButtonLogin");
        if (!button || !WaitTappable(button->gameObject(), 5)) return false;
        ui::UICamera::Tap(button->gameObject());
        return WaitForMenu();
    }

    // The hub has settled: the menu scene is up, its containers are made and the mode buttons of
    // the main container (when it is shown) have come in.
    bool WaitForMenu(double seconds = 60) {
        if (olderScreen) {
            const bool ok = Pump(
                [] {
                    ScreenMain* s = ScreenMain::Instance();
                    return s && !Loading() && Active() == "MainSceneVersion2" && s->m_ChapterScrollView &&
                           s->m_ChapterScrollView->currentChapterIndex >= 0;
                },
                seconds);
            EXPECT_TRUE(ok) << "scene " << Active();
            return ok;
        }
        const bool ok = Pump(
            [] {
                GUIScreenMain* hub = GUIScreenMain::Instance();
                CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
                if (!center || !center->CurrentContainer() || Loading() || Active() != "MainSceneVersion2")
                    return false;
                if (!center->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) return true;
                // A popup the hub opened by itself on arrival covers it: its buttons come in once
                // the popup is closed.
                if (ArrivalPopupOpen()) return true;
                GUIContainerMain* main = center->MainContainer.get();
                return main && main->btn_campaign && main->btn_campaign->ShowState &&
                       main->btn_campaign->AutoUpdateShowHide;
            },
            seconds);
        EXPECT_TRUE(ok) << "scene " << Active();
        return ok;
    }

    // A popup of the hub is open (as the daily reward and the level-up popup open on arrival).
    static bool ArrivalPopupOpen() {
        PopupManager* m = PopupManager::instance();
        if (!m) return false;
        for (const auto& p : m->_listCurrentPopup)
            if (p && p->gameObject()->activeInHierarchy()) return true;
        return false;
    }
    static ScreenLogin* Login() {
        MainGUIManager* gui = MainGUIManager::instance();
        return gui ? dynamic_cast<ScreenLogin*>(gui->GetScreen(GAME_SCREEN::ScreenLogin, false)) : nullptr;
    }
    static bool Loading() {
        LoadingGUIManager* l = LoadingGUIManager::Instance();
        return l && l->isLoading;
    }
    static std::string Active() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    static GUIScreenMain* Hub() { return GUIScreenMain::Instance(); }
    static CenterGadgetPanel* Center() { return Hub() ? Hub()->centerGadgetPanel() : nullptr; }
    static GUIContainerMain* MainContainer() { return Center() ? Center()->MainContainer.get() : nullptr; }
    static GUIContainerCampaign* Campaign() { return Center() ? Center()->CampaignContainer.get() : nullptr; }
    static HTTP* Http() { return HTTP::Existing(); }
    static const GamerInfo& Gamer() { return *Http()->UserInfo().Gamer; }

    // A bound for a reply that never comes: far past the requests' own time-out (30 s), after
    // which a request ends as failed.
    static constexpr double kReplyWaitSeconds = 120;

    // Steps frames of 1/30 s until `done`, at most `seconds` of game time. Before each frame the
    // requests in flight have their replies in (as the headless runner plays), so a reply lands in
    // the frame after its request however loaded the machine.
    bool Pump(const std::function<bool()>& done, double seconds = 60) {
        const int frames = static_cast<int>(seconds * 30 + 0.5);
        for (int i = 0; !done(); ++i) {
            if (i == frames) return false;
            Frames(1);
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(platform::HttpClient::WaitForReplies(kReplyWaitSeconds)) << "a reply never came";
            world_->Step(1.0 / 30);
        }
    }
    // Waits until a tap at the middle of `go` reaches it: it has come in, nothing covers it, and it
    // has stopped moving (a tap lands where the finger went down and comes up).
    bool WaitTappable(engine::GameObject* go, double seconds = 60) {
        return testing::WaitTappable(go,
                                     [&](const std::function<bool()>& done) { return Pump(done, seconds); });
    }
    // A player's tap on `go`, once it can take one; the click has arrived when this returns.
    void Tap(engine::GameObject* go) {
        ASSERT_TRUE(WaitTappable(go)) << (go ? go->name() : std::string("(none)")) << " cannot be tapped";
        ASSERT_TRUE(ui::UICamera::Tap(go));
        Frames(3);
    }
    void PressBack() {
        engine::Input::PressKey(engine::KeyCode::Escape);
        engine::Input::ReleaseKey(engine::KeyCode::Escape);
        Frames(2);
    }
    // A mode button of the main container, once it has come in and can take a tap.
    void TapMode(GUIEventButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Pump([button] { return button->ShowState && !button->mShowing; }))
            << button->gameObject()->name();
        Tap(button->gameObject());
    }
    // The mission icon `m` of campaign page `chapter`, once it has appeared.
    GUIMissionIcon* Icon(int chapter, int m) {
        GUIMissionChapterItem* page = Campaign() ? Campaign()->PageAt(chapter) : nullptr;
        if (!page || m >= static_cast<int>(page->list_mission_icons.size())) return nullptr;
        GUIMissionIcon* icon = page->list_mission_icons[static_cast<std::size_t>(m)].get();
        Pump([icon] { return icon->transform()->localScale().x >= 1; });
        return icon;
    }

    // Plays a story mission as the mission runtime will: the start request, the mission scene,
    // then a win reported with `battlePoints`, back to the menu.
    void PlayAndWin(int chapter, int mission, int battlePoints) {
        HTTPStartMissionRequest start;
        start.ChapterIdx = chapter;
        start.MissionIdx = mission;
        start.Type = MISSION_TYPE::STORY;
        const std::string before =
            Http()->PreviousStartMissionResponse ? Http()->PreviousStartMissionResponse->GameKey : "";
        Http()->StartMission(start);
        ASSERT_TRUE(Pump([&] {
            return Http()->PreviousStartMissionResponse &&
                   Http()->PreviousStartMissionResponse->GameKey != before &&
                   Active() != "MainSceneVersion2" && !Loading();
        })) << "the mission scene did not load";
        IMissionOperations::Get()->WinMission(battlePoints, false);
        ASSERT_TRUE(WaitForMenu());
    }

    std::shared_ptr<RecordingModes> modes = std::make_shared<RecordingModes>();
    std::shared_ptr<ScriptedTutorial> tutorial = std::make_shared<ScriptedTutorial>();
    bool withTutorial = false;
    // Set before Open: the server keeps its store in the test's folder (StorePath), for the test to
    // read and write between requests.
    bool keepStore = false;
    std::string StorePath() const { return (dataDir_ / "store.db").string(); }
    bool olderScreen = false;  // set before Open: the menu scene starts on the older main screen  // set
                               // before Open: the scripted overlay stands in for the real one
    std::unique_ptr<GameServerProcess> server_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace game::testing
