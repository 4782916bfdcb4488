// The game-service wrapper: the sign-in's one login request per attempt (answer, failure, no
// answer, late answer, social id), and the achievement rules and their paced queue.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "foundation/ConfigManager.h"
#include "net/services/FacebookLoginManager.h"
#include "net/services/TavikGPGS.h"
#include "net/tests/services_support.h"
#include "platform/Device.h"
#include "ui/UITexture.h"

namespace game {
namespace {

using testing::ServicesFixture;

class ServicesGpgs : public ServicesFixture {
protected:
    ServicesGpgs() {
        platform::DeviceInfo::Current().SetUniqueIdentifier("device-uid");
        gpgs = Make<TavikGPGS>("Prefabs/Services/TavikGPGS");
    }
    // Steps the game until the server has seen `n` login requests.
    bool WaitForLogins(std::size_t n) {
        // Reaching n ends the wait, but more may follow, so a caller that needs exactly n still
        // has to count afterwards.
        return Pump([&] { return SentLogins().size() >= n; });
    }
    // The logins the server has once every request sent so far has ended (the game not stepped).
    std::size_t SettledLogins() {
        // Waiting for the HTTP client to go idle catches a surplus login that has been sent but
        // has not yet reached the server.
        EXPECT_TRUE(platform::HttpClient::WaitIdle(60));
        return SentLogins().size();
    }
    // Runs the whole achievement queue and returns the stand-in's calls.
    std::vector<std::string> Flush() {
        // At three steps per report, as the pacing test below measures, 400 steps have room for
        // about 130 entries. The bound ends the loop if the queue stops moving.
        for (int i = 0; i < 400 && !gpgs->QueueIncrementAchievements.empty(); ++i) world_.Step(0.05);
        world_.Step(0.05);  // the answers of the last report
        return gameService().calls();
    }
    TavikGPGS* gpgs = nullptr;
};

// A successful answer logs in with the service's id and name; a failed one falls back to the
// stored device id with no name. The social id travels inside the same login rather than in one of
// its own.
TEST_F(ServicesGpgs, TheSignInAnswerSendsExactlyOneLogin) {
    struct Case {
        const char* name;
        bool signInSucceeds;
        const char* facebookId;  // null: the plain login
        LoginType type;
        const char* deviceId;
        const char* displayName;
        const char* googleId;
    };
    const Case cases[] = {
        {"success", true, nullptr, LoginType::GOOGLE, "device-uid", "Player One", "g-0000000001"},
        {"failure", false, nullptr, LoginType::DEVICE_ID, "stored-device", "", ""},
        {"social", true, "fb-9", LoginType::GOOGLE, "device-uid", "Player One", "g-0000000001"},
    };
    ASSERT_NE(gpgs, nullptr);
    std::size_t before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the sign-in of an earlier case would still stand when the next one starts.
        gameService().SignOut();
        gameService().signIn = c.signInSucceeds ? platform::Outcome::Succeed() : platform::Outcome::Fail();
        if (c.facebookId)
            gpgs->LoginWithFbGoogleApple(c.facebookId);
        else
            gpgs->Login();
        ASSERT_TRUE(PopupNetworkLoading::instance());
        EXPECT_EQ(PopupNetworkLoading::instance()->popupType(), PopupNetworkLoading::PopupType::NATIVE_LOGIN);
        EXPECT_FLOAT_EQ(PopupNetworkLoading::instance()->lifeTime(), 40);
        ASSERT_TRUE(WaitForLogins(before + 1));
        // The wait popup is still counting: its fallback must not add a second login.
        StepGameTime(45);
        EXPECT_EQ(SettledLogins(), before + 1);
        const auto logins = SentLogins();
        ASSERT_EQ(logins.size(), before + 1);
        const HTTPLoginRequest& sent = logins.back();
        EXPECT_EQ(sent.LoginType, c.type);
        EXPECT_EQ(sent.DeviceID, c.deviceId);
        EXPECT_EQ(sent.SuggestDisplayName, c.displayName);
        EXPECT_EQ(sent.GoogleID, c.googleId);
        EXPECT_EQ(sent.FacebookID, c.facebookId ? c.facebookId : "");
        before = logins.size();
    }
}

TEST_F(ServicesGpgs, WithoutAnAnswerThePopupSendsOneDeviceLoginAfterFortySeconds) {
    gameService().signIn = platform::Outcome::Never();
    gpgs->Login();
    // The popup lives 40 seconds: at 39 nothing may have been sent, at 41 the fallback login goes
    // out, and 45 seconds more show that it is not repeated.
    StepGameTime(39);
    EXPECT_EQ(SettledLogins(), 0u);
    StepGameTime(2);
    ASSERT_TRUE(WaitForLogins(1));
    StepGameTime(45);
    EXPECT_EQ(SettledLogins(), 1u);
    const auto logins = SentLogins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].LoginType, LoginType::DEVICE_ID);
    EXPECT_EQ(logins[0].DeviceID, "stored-device");
    EXPECT_EQ(logins[0].FacebookID, "");
}

TEST_F(ServicesGpgs, AnAnswerAfterTheFallbackSendsNoSecondLogin) {
    gameService().signIn =
        platform::Outcome::Succeed(50);  // real seconds; the manual clock follows the steps
    // This progress waits in the service, so finding 40 in the wrapper later proves that the late
    // answer was still used.
    gameService().SetAchievement({"dev_ach_hero_1", 40});
    gpgs->Login();
    // The fallback is due at 40 seconds and the service's answer at 50, so 41 falls between the
    // two, and the 15 seconds stepped later reach 56 and let the answer in.
    StepGameTime(41);
    ASSERT_TRUE(WaitForLogins(1));
    StepGameTime(15);  // the answer arrives
    ASSERT_TRUE(gameService().IsSignedIn());
    EXPECT_EQ(SettledLogins(), 1u);
    const auto logins = SentLogins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].LoginType, LoginType::DEVICE_ID);
    // The late sign-in still loads the achievements.
    EXPECT_DOUBLE_EQ(gpgs->AchievementCurrentProgress["dev_ach_hero_1"], 40);
    // A new attempt gets its own login.
    gameService().signIn = platform::Outcome::Succeed();
    gpgs->Login();
    ASSERT_TRUE(WaitForLogins(2));
    EXPECT_EQ(SentLogins()[1].LoginType, LoginType::GOOGLE);
}

// The social login's answer runs the sign-in and the server login again with the social id; a
// cancelled one still does, with no id.
TEST_F(ServicesGpgs, TheSocialLoginAnswerCarriesItsIdIntoTheLogin) {
    auto* social = Make<FacebookLoginManager>("Prefabs/Services/FacebookLoginManager");
    ASSERT_NE(social, nullptr);
    platform::StandInSocialLogin& service = *services().standInSocialLogin();
    world_.Step(1.0 / 30);  // the service's initialisation answers
    ASSERT_TRUE(service.IsInitialized());
    const struct {
        platform::Outcome login;
        const char* facebookId;
    } cases[] = {
        {platform::Outcome::Succeed(), "s-100000000000001"},
        {platform::Outcome::Cancel(), ""},
    };
    std::size_t before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facebookId);
        service.login = c.login;
        // The social answer starts the game-service sign-in, whose own answer then sends the
        // server login, so frames have to be stepped until the request arrives.
        social->OnStartLoginFacebook();
        ASSERT_TRUE(WaitForLogins(before + 1));
        const auto logins = SentLogins();
        EXPECT_EQ(logins.back().FacebookID, c.facebookId);
        EXPECT_EQ(logins.back().LoginType, LoginType::GOOGLE);
        EXPECT_EQ(service.requestedPermissions(), std::vector<std::string>{"public_profile"});
        before = logins.size();
    }
}

TEST_F(ServicesGpgs, LinkingSendsTheLinkOnlyAfterASignIn) {
    const auto links = [&] { return SentRequests<HTTPCheckAndLinkRequest>(kPathCheckAndLinkGoogleAppleID); };
    gameService().signIn = platform::Outcome::Fail();
    gpgs->CheckAndLinkAccount();
    ASSERT_TRUE(PopupNetworkLoading::instance());
    EXPECT_EQ(PopupNetworkLoading::instance()->popupType(), PopupNetworkLoading::PopupType::NORMAL);
    world_.StepFrames(2);  // the failure answers on the next frame, well inside the popup's 30 s
    EXPECT_FALSE(PopupNetworkLoading::instance());
    // Unlike a plain login, a failed link attempt does not fall back to the device login.
    EXPECT_EQ(SettledLogins(), 0u);
    EXPECT_TRUE(links().empty());

    gameService().signIn = platform::Outcome::Succeed();
    gpgs->CheckAndLinkAccount();
    ASSERT_TRUE(Pump([&] { return !links().empty(); }));
    const auto sent = links();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].DeviceID, "device-uid");
    EXPECT_EQ(sent[0].LoginType, LoginType::GOOGLE);
    EXPECT_EQ(sent[0].GoogleID, "g-0000000001");
    EXPECT_TRUE(SentLogins().empty());
}

// A call queues a report for every step reached, not just the newest. The cases place the first
// step at exactly 3 days and the fifth at exactly 365; 14, 29 and 364 days give two, three and
// four reports, and 1000 days add none beyond the fifth.
TEST_F(ServicesGpgs, ConsecutiveLoginDaysUnlockTheFanaticSteps) {
    SignIn();
    const struct {
        int days;
        int unlocked;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {14, 2}, {29, 3}, {364, 4}, {365, 5}, {1000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        // No frame is stepped in this loop, so nothing queued is reported, and emptying the queue
        // is enough for the same steps to be queued again.
        gpgs->QueueIncrementAchievements.clear();
        gpgs->ProcessLoginConsecutively(c.days);
        ASSERT_EQ(gpgs->QueueIncrementAchievements.size(), static_cast<std::size_t>(c.unlocked));
    }
    gpgs->QueueIncrementAchievements.clear();
    gpgs->ProcessLoginConsecutively(364);
    EXPECT_EQ(Flush(),
              (std::vector<std::string>{"report dev_ach_fanatic_1 100", "report dev_ach_fanatic_2 100",
                                        "report dev_ach_fanatic_3 100", "report dev_ach_fanatic_4 100"}));
}

TEST_F(ServicesGpgs, PercentModeReportsInSixtyFourBitsAndSkipsMissingTotals) {
    ASSERT_TRUE(ConfigManager::instance().ReadAchievementConfig(
        R"({"Collector_1":1000,"Collector_2":100,"Collector_3":0,"Collector_5":1000000000})"));
    SignIn();
    struct Case {
        AchievementCode code;
        int value;
        const char* report;  // null: nothing queued
        bool logged;         // the skip names the code
    };
    // The percentage is value * 100 / total, capped at 100: 150 of 1000 gives 15, and 250 of 100
    // gives 100. For Collector_5 the product 3,000,000,000 exceeds the 32-bit maximum of
    // 2,147,483,647, while the right answer is 3. The rows share one wrapper, so their order
    // matters: after 15 has been reported, the repeated 15 and the 12 are dropped, and 16 passes.
    const Case cases[] = {
        {AchievementCode::Collector_1, 150, "report dev_ach_collector_1 15", false},
        {AchievementCode::Collector_1, 150, nullptr, false},  // the same percent again
        {AchievementCode::Collector_1, 120, nullptr, false},  // lower
        {AchievementCode::Collector_1, 160, "report dev_ach_collector_1 16", false},
        {AchievementCode::Collector_2, 250, "report dev_ach_collector_2 100", false},
        {AchievementCode::Collector_2, 400, nullptr, false},  // complete
        {AchievementCode::Collector_5, 30000000, "report dev_ach_collector_5 3",
         false},                                           // 3e9 overflows 32 bits
        {AchievementCode::Collector_3, 5, nullptr, true},  // total 0
        {AchievementCode::Collector_4, 5, nullptr, true},  // no row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.code)) + " " + std::to_string(c.value));
        engine::LogCapture log;
        const std::size_t calls = gameService().calls().size();
        gpgs->IncrementAchievement(c.code, c.value, true);
        ASSERT_EQ(gpgs->QueueIncrementAchievements.size(), c.report ? 1u : 0u);
        // A repeated, lower or already complete percentage is dropped without a warning that names
        // the code; a total that is zero or absent is not.
        EXPECT_EQ(log.Contains(EnumName(c.code), engine::LogLevel::Warn), c.logged);
        const auto after = Flush();
        if (c.report) {
            ASSERT_EQ(after.size(), calls + 1);
            EXPECT_EQ(after.back(), c.report);
        }
    }
}

TEST_F(ServicesGpgs, CompleteOrSignedOutAchievementsAreNeverQueued) {
    gameService().SetAchievement({"dev_ach_hero_1", 100});
    gameService().SetAchievement({"dev_ach_billionaire", 100});
    {
        engine::LogCapture log;
        // While signed out the call is dropped at once, not kept for a later sign-in.
        gpgs->ProcessPvpSkin();
        EXPECT_TRUE(gpgs->QueueIncrementAchievements.empty());
        EXPECT_TRUE(log.Contains("Not Authenticated"));
    }
    SignIn();
    // The wrapper learns from the service which achievements are complete, and the step lets that
    // answer arrive. The two calls below are refused because of that knowledge, not for want of a
    // sign-in.
    gpgs->OnLoginSuccess();
    world_.Step(1.0 / 30);
    gpgs->ProcessPvpSkin();
    gpgs->IncrementAchievement(AchievementCode::Hero_1, 5, false);
    EXPECT_TRUE(gpgs->QueueIncrementAchievements.empty());
    gpgs->ProcessKillEnemies(0);
    EXPECT_TRUE(gpgs->QueueIncrementAchievements.empty());
    gpgs->ProcessKillEnemies(3);  // Hero_2 to Hero_5
    // Of the five hero steps the first is already complete, which leaves four to queue.
    EXPECT_EQ(gpgs->QueueIncrementAchievements.size(), 4u);
}

TEST_F(ServicesGpgs, QueuedReportsLeaveOnePerIntervalInOrder) {
    SignIn();
    gpgs->ProcessKillEnemies(2);
    gpgs->ProcessPickUpWeapons(1);
    ASSERT_EQ(gpgs->QueueIncrementAchievements.size(), 10u);
    std::vector<int> sentAtFrame;
    for (int frame = 1; frame <= 40; ++frame) {
        const std::size_t before = gameService().calls().size();
        world_.Step(0.05);
        // Two reports in one frame would add just one entry here, so the size check below also
        // shows that no two of the ten shared a frame.
        if (gameService().calls().size() > before) sentAtFrame.push_back(frame);
    }
    ASSERT_EQ(sentAtFrame.size(), 10u);
    EXPECT_LE(sentAtFrame.front(), 3);
    // Three frames of 0.05 make an interval of 0.15 seconds. With the first report out by frame 3,
    // the tenth leaves by frame 30, well inside the 40 stepped.
    for (std::size_t i = 1; i < sentAtFrame.size(); ++i) EXPECT_EQ(sentAtFrame[i] - sentAtFrame[i - 1], 3);
    std::vector<std::string> expected;
    for (int i = 1; i <= 5; ++i) expected.push_back("increment dev_ach_hero_" + std::to_string(i) + " 2");
    for (int i = 1; i <= 5; ++i)
        expected.push_back("increment dev_ach_scavenger_" + std::to_string(i) + " 1");
    EXPECT_EQ(gameService().calls(), expected);
}

// The position in the list decides the achievement: the first three entries stand for new_recruit,
// private and veteran. A locked chapter is passed over without ending the scan, so clear, lock,
// clear reports the first and the third. A short or absent list gives fewer reports or none, and
// six cleared chapters give four.
TEST_F(ServicesGpgs, ClearedChaptersReadOnlyTheEntriesTheListHolds) {
    SignIn();
    using S = ChapterStatusEnum;
    struct Case {
        const char* name;
        std::optional<std::vector<S>> chapters;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"no list", std::nullopt, {}},
        {"empty", std::vector<S>{}, {}},
        {"two", std::vector<S>{S::CLEAR, S::CLEAR}, {"dev_ach_new_recruit", "dev_ach_private"}},
        {"gaps", std::vector<S>{S::CLEAR, S::LOCK, S::CLEAR}, {"dev_ach_new_recruit", "dev_ach_veteran"}},
        {"six",
         std::vector<S>(6, S::CLEAR),
         {"dev_ach_new_recruit", "dev_ach_private", "dev_ach_veteran", "dev_ach_special_force"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gpgs->AchievementCurrentProgress.clear();  // reported again in each case
        if (c.chapters) {
            std::vector<ChapterInfo> list;
            for (S s : *c.chapters) {
                ChapterInfo info;
                info.ChapterIdx = static_cast<int>(list.size());
                info.Status = s;
                list.push_back(info);
            }
            http->UserInfo().ChapterInfoList = list;
        } else {
            http->UserInfo().ChapterInfoList.reset();
        }
        const std::size_t before = gameService().calls().size();
        gpgs->ProcessClearChapterAchievements();
        const auto calls = Flush();
        std::vector<std::string> sent(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
        std::vector<std::string> expected;
        for (const auto& id : c.reports) expected.push_back("report " + id + " 100");
        EXPECT_EQ(sent, expected);
    }
}

// Another player's picture address comes with that player's run: it is fetched only from a host
// of the game service (the platform settings' avatarHosts), never from one the run names.
TEST_F(ServicesGpgs, AnotherPlayersPictureIsFetchedOnlyFromTheGameServicesHosts) {
    ASSERT_NE(gpgs, nullptr);
    httplib::Server pictures;
    std::atomic<int> fetched{0};
    pictures.Get("/a.png", [&](const httplib::Request&, httplib::Response& res) {
        ++fetched;
        res.set_content("\x89PNG", "image/png");
    });
    const int port = pictures.bind_to_any_port("127.0.0.1");
    // Listening blocks, so it gets its own thread. From here to the join only EXPECT checks fit: a
    // failed ASSERT would return with the thread still joinable, and its destructor would then
    // call std::terminate.
    std::thread serving([&] { pictures.listen_after_bind(); });
    while (!pictures.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    auto* texture = engine::GameObject::Create("Avatar")->AddComponent<ui::UITexture>();

    struct Case {
        const char* name;
        std::vector<std::string> hosts;
        std::string url;
        int fetches;
    } const cases[] = {
        {"an outside address", {"https://example.invalid"}, host + "/a.png", 0},
        {"a user part in front of an outside host", {"https://example.invalid"},
         "https://example.invalid@127.0.0.1:" + std::to_string(port) + "/a.png", 0},
        {"another port of a listed host", {"http://127.0.0.1:1"}, host + "/a.png", 0},
        {"a file", {"https://example.invalid"}, "file:///etc/passwd", 0},
        {"a host of the game service", {host}, host + "/a.png", 1},
        {"the same, its letters in capitals", {host}, "HTTP://127.0.0.1:" + std::to_string(port) + "/a.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().settings.avatarHosts = c.hosts;
        const int before = fetched;
        engine::LogCapture log;
        gpgs->LoadAvatar(texture, c.url);
        Settle(2);
        EXPECT_EQ(fetched - before, c.fetches);
        // A refused picture leaves the avatar object inactive. The first accepted case starts from
        // that state, so a fetch has to switch the object on again.
        EXPECT_EQ(texture->gameObject()->activeSelf(), c.fetches > 0);
        EXPECT_EQ(log.Contains("not fetched", engine::LogLevel::Warn), c.fetches == 0);
    }
    // The listen call returns only after stop, so joining first would wait forever.
    pictures.stop();
    serving.join();
}

}  // namespace
}  // namespace game
