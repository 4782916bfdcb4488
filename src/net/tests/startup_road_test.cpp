// The start-up road against the game server (a child process on 127.0.0.1): the login scene, the
// game-service sign-in (scripted stand-in), the login, the configuration bundle through the bundle
// cache, the tables and texts, and the menu scene or the first mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/tests/TempFolder.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/MissionReplayData.h"
#include "foundation/PopupYes.h"
#include "net/HTTP.h"
#include "net/popups/PopupTermsOfService.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "net/startup/MainGameManager.h"
#include "net/startup/ScreenLogin.h"
#include "foundation/SettingManager.h"
#include "foundation/TavikLocalization.h"
#include "net/services/PushNotificationManager.h"
#include "net/services/TavikGPGS.h"
#include "platform/AssetBundleCache.h"
#include "platform/Services.h"
#include "ui/Localization.h"

namespace game {
namespace {

using namespace engine;
using platform::Outcome;

class StartupRoadTest : public ::testing::Test {
protected:
    // A returning player has cleared the first mission and accepted the terms before. Tests go on
    // only when it returns true (false: skipped or failed).
    bool Start(const std::vector<std::string>& serverOptions, bool returning = true) {
        StartImpl(serverOptions, returning);
        return !IsSkipped() && !HasFatalFailure();
    }
    void StartImpl(const std::vector<std::string>& serverOptions, bool returning) {
        server_ = std::make_unique<testing::GameServerProcess>(serverOptions);
        if (!server_->running()) GTEST_SKIP() << "the game server is not built (target gameserver)";
        WorldOptions o;
        o.assetRoot = TAVIK_NET_ASSETS;
        dataDir_ = std::make_unique<tavik::test::TempFolder>("tavik-startup");
        o.dataDir = dataDir_->path();
        world_ = std::make_unique<World>(o);
        if (returning) PlayerPrefs::SetInt("FIRST_TIME_LOGIN", 1);
        HTTP* http = HTTP::Instance();
        http->SetServerURL(server_->Url());
        http->SetTimeoutOverride(30);  // a bound for a lost reply, far above a busy machine's worst
        ASSERT_TRUE(SceneManager::LoadScene("LoginScene"));
        ASSERT_TRUE(Pump([] { return CurrentScreen() == GAME_SCREEN::ScreenLogin; }));
    }
    void TearDown() override {
        world_.reset();
        dataDir_.reset();
    }

    platform::StandInGameService& GameService() { return *platform::Services::Current().standInGameService(); }
    static GAME_SCREEN CurrentScreen() {
        MainGUIManager* gui = MainGUIManager::instance();
        return gui ? gui->CurrentScreen() : GAME_SCREEN::None;
    }
    static std::string ActiveScene() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    static bool MenuIsUp() {
        LoadingGUIManager* loading = LoadingGUIManager::Instance();
        // The hub screen itself comes with the menu library, which this program does not link.
        return ActiveScene() == "MainSceneVersion2" && MainGUIManager::instance() && loading &&
               !loading->isLoading;
    }
    static ScreenLogin* Login() {
        MainGUIManager* gui = MainGUIManager::instance();
        return gui ? dynamic_cast<ScreenLogin*>(gui->GetScreen(GAME_SCREEN::ScreenLogin, false)) : nullptr;
    }
    int LoginsAccepted() const {
        return static_cast<int>(std::count_if(log_.Lines().begin(), log_.Lines().end(), [](const auto& l) {
            return l.text.find("net: login accepted") != std::string::npos;
        }));
    }
    // Steps frames of 1/30 s until `done`; false once `seconds` of real time passed. Each frame
    // waits for the requests in flight first, so game time never runs ahead of the server.
    bool Pump(const std::function<bool()>& done, double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > end) return false;
            platform::HttpClient::WaitIdle(std::chrono::duration<double>(end - now).count());
            world_->Step(1.0 / 30);
        }
        return true;
    }
    // Steps `gameSeconds` of game time the same way.
    void StepFor(double gameSeconds) {
        for (int i = 0; i < static_cast<int>(gameSeconds * 30); ++i) {
            EXPECT_TRUE(platform::HttpClient::WaitIdle(60));
            world_->Step(1.0 / 30);
        }
    }
    void PressLogin() {
        ScreenLogin* login = Login();
        ASSERT_NE(login, nullptr);
        login->StartLogin();
    }

    LogCapture log_;
    std::unique_ptr<testing::GameServerProcess> server_;
    std::unique_ptr<tavik::test::TempFolder> dataDir_;
    std::unique_ptr<World> world_;
};

TEST_F(StartupRoadTest, ReturningPlayerSignsInAndReachesTheMenuOverTheServersBundle) {
    if (!Start({"--start-cleared", "1"})) return;
    EXPECT_FALSE(PopupTermsOfService::instance());  // accepted at an earlier launch
    EXPECT_EQ(Application::targetFrameRate(), 30);
    PressLogin();
    PressLogin();  // a second press while logging in does nothing
    EXPECT_EQ(GameService().authenticateCalls(), 1);
    ASSERT_TRUE(Pump(MenuIsUp)) << "scene " << ActiveScene();

    HTTP* http = HTTP::Instance();
    ASSERT_TRUE(http->UserInfo().Gamer);
    EXPECT_EQ(http->UserInfo().Gamer->GoogleID, GameService().scriptedUserId);
    EXPECT_EQ(http->UserInfo().Gamer->DisplayName, GameService().scriptedUserName);
    EXPECT_EQ(LoginsAccepted(), 1);
    EXPECT_TRUE(log_.Contains("Download bundle config OK"));
    EXPECT_FALSE(log_.Contains("Can't Load", LogLevel::Error));
    MainGameManager* manager = MainGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->LoginResponse);
    EXPECT_TRUE(platform::AssetBundleCache::Current().IsVersionCached(
        manager->LoginResponse->cfgAndroidUrl, static_cast<std::uint32_t>(manager->LoginResponse->cfgVer)));
    EXPECT_TRUE(ConfigManager::instance().IsReaded);
    EXPECT_EQ(ui::Localization::Get("BuildVersion"), "Version {0}");  // the bundle's texts are in force
    EXPECT_EQ(PlayerPrefs::GetString("ChoosingLanguage", ""), "English");
    // A replay of this run carries the signed-in player's picture address.
    EXPECT_EQ(MissionReplayData{}.GenerateBinaryString().AvatarUrl, GameService().scriptedAvatarUrl);

    // A reload of the login scene (a re-sync) keeps one of each kept-alive manager.
    LoadingGUIManager::Instance()->LoadScene("LoginScene");
    ASSERT_TRUE(Pump([] { return ActiveScene() == "LoginScene" && CurrentScreen() == GAME_SCREEN::ScreenLogin; }));
    EXPECT_EQ(MainGameManager::Instance(), manager);
    EXPECT_EQ(FindObjectsOfType<MainGameManager>(true).size(), 1u);  // the scene's copies removed themselves
    EXPECT_EQ(FindObjectsOfType<LoadingGUIManager>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<SettingManager>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<TavikLocalization>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<TavikGPGS>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<PushNotificationManager>(true).size(), 1u);
}

TEST_F(StartupRoadTest, SignInFailureLogsInByTheDeviceIdentifier) {
    if (!Start({"--start-cleared", "1"})) return;
    GameService().signIn = Outcome::Fail();
    PressLogin();
    ASSERT_TRUE(Pump(MenuIsUp));
    const auto& gamer = *HTTP::Instance()->UserInfo().Gamer;
    EXPECT_TRUE(gamer.GoogleID.empty());
    EXPECT_EQ(gamer.DeviceID, HTTP::Instance()->DeviceID);
    EXPECT_FALSE(HTTP::Instance()->DeviceID.empty());
    EXPECT_EQ(LoginsAccepted(), 1);
    EXPECT_EQ(MissionReplayData{}.GenerateBinaryString().AvatarUrl, "");  // nobody signed in
}

// No answer within 40 s: the wait popup logs in by device; an answer after that sends nothing.
TEST_F(StartupRoadTest, SignInWithoutAnswerFallsBackAfterFortySecondsAndALateAnswerSendsNoSecondLogin) {
    struct Case {
        const char* name;
        Outcome signIn;
    };
    for (const Case& c : {Case{"never", Outcome::Never()}, Case{"late", Outcome::Succeed(45)}}) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        if (!Start({"--start-cleared", "1"})) return;
        GameService().signIn = c.signIn;
        PressLogin();
        StepFor(39);
        EXPECT_EQ(HTTP::Instance()->UserInfo().GID, 0);
        ASSERT_TRUE(Pump(MenuIsUp));
        StepFor(10);  // past the late answer
        EXPECT_EQ(LoginsAccepted(), 1);
        EXPECT_TRUE(HTTP::Instance()->UserInfo().Gamer->GoogleID.empty());
        TearDown();
    }
}

TEST_F(StartupRoadTest, AClientBelowTheServersMinimumVersionGetsTheUpdatePopupAndStays) {
    if (!Start({"--start-cleared", "1", "--min-version", "101"})) return;
    PressLogin();
    ASSERT_TRUE(Pump([] { return PopupYes::instance().get() != nullptr; }));
    StepFor(2);
    EXPECT_EQ(ActiveScene(), "LoginScene");
    EXPECT_TRUE(Login()->IsLogging);  // the login screen stays blocked
    EXPECT_FALSE(log_.Contains("url:"));
    PopupYes::instance()->OnYesClick();  // the store page
    const auto& opened = platform::Services::Current().standInUrlOpener()->opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ConfigManager::instance().OtherCfg()->LoginCfg.androidUrl);
}

// A bundle the client cannot use: the built-in tables stay, the cache is emptied, the road goes on.
TEST_F(StartupRoadTest, AnUnusableBundleKeepsTheBuiltInTablesAndTheRoadGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* logged;
    };
    const Case cases[] = {
        // Older than the built-in one: the built-in address is used (nothing listens there).
        {"older version", {"--announce-version", "0"}, "url:http://127.0.0.1:8731/bundles/config_android"},
        {"wrong checksum", {"--announce-crc", "1"}, "crc :1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        std::vector<std::string> options = {"--start-cleared", "1"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        if (!Start(options)) return;
        const int builtInMaxTheLuc = ConfigManager::instance().OtherCfg()->MaxTheLuc;
        PressLogin();
        ASSERT_TRUE(Pump(MenuIsUp));
        EXPECT_TRUE(log_.Contains(c.logged));
        EXPECT_FALSE(log_.Contains("Download bundle config OK"));
        EXPECT_TRUE(ConfigManager::instance().IsReaded);
        EXPECT_EQ(ConfigManager::instance().OtherCfg()->MaxTheLuc, builtInMaxTheLuc);
        const LoginConfig& cfg = *MainGameManager::Instance()->LoginResponse;
        EXPECT_FALSE(platform::AssetBundleCache::Current().IsVersionCached(cfg.cfgAndroidUrl,
                                                                            static_cast<std::uint32_t>(cfg.cfgVer)));
        TearDown();
    }
}

TEST_F(StartupRoadTest, FirstLaunchShowsTheTermsAndANewPlayerGoesStraightToTheFirstMission) {
    if (!Start({}, /*returning=*/false)) return;
    ASSERT_TRUE(PopupTermsOfService::instance());
    PressLogin();  // the terms popup does not hold the login back
    ASSERT_TRUE(Pump([] { return HTTP::Instance()->PreviousStartMissionResponse.has_value(); }));
    const auto& start = *HTTP::Instance()->PreviousStartMissionResponse;
    EXPECT_EQ(start.Type, MISSION_TYPE::STORY);
    EXPECT_EQ(start.ChapterIdx, 0);
    EXPECT_EQ(start.MissionIdx, 0);
    EXPECT_EQ(HTTP::Instance()->currentChapterSelected(), 0);
    EXPECT_EQ(HTTP::Instance()->currentMissionSelected(), 0);
}

}  // namespace
}  // namespace game
