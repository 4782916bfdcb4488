// Login and account replies from a local server: the version gate, the configuration choice, the
// link conflict and its resolution, and the user-data listener.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "foundation/ConfigManager.h"
#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::LocalServer;
using testing::NetFixture;
using testing::RecordingLoginFlow;

class FakeAccount : public IAccountScreens {
public:
    void CloseSettingsPopup() override { calls.push_back("CloseSettings"); }
    void CloseConflictPopup() override { calls.push_back("CloseConflict"); }
    void OpenConflictPopup(const GamerInfo&, const GamerInfo& server, const HTTPCheckAndLinkRequest&,
                           std::function<void(bool)> r) override {
        calls.push_back("OpenConflict");
        serverName = server.DisplayName;
        resolve = std::move(r);
    }
    void LoadSocialAvatar() override { calls.push_back("Avatar"); }
    std::vector<std::string> calls;
    // Empty until a conflict popup opens. The test calls it in the player's place to send the
    // choice.
    std::function<void(bool)> resolve;
    std::string serverName;
};

class FakeListener : public IUserDataListener {
public:
    void SetLevelUp(int n) override { levelUp = n; }
    void SetFarmCycleUp(int) override {}
    void RaiseChapterUnlocked() override { chapter = true; }
    void RefreshTopPanel() override { ++refreshes; }
    void UpdateTimeTheLuc(const HTTPUserInfo&) override {}
    void ReportBattlePoints(int bp) override { battlePoints = bp; }
    // battlePoints starts at -1 so that a report of 0 can be told from no report.
    int levelUp = 0, refreshes = 0, battlePoints = -1;
    bool chapter = false;
};

class HttpLoginTest : public ::testing::Test, public NetFixture {
protected:
    HttpLoginTest() {
        flow = std::make_shared<RecordingLoginFlow>();
        account = std::make_shared<FakeAccount>();
        listener = std::make_shared<FakeListener>();
        http->SetLoginFlow(flow);
        http->SetAccountScreens(account);
        http->SetUserDataListener(listener);
    }
    // Can be called again within a test: the assignment puts a new server in place of the old one
    // and the client is pointed at its address. Replies still due from the old server must have
    // been pumped before.
    void Serve(std::function<std::string(const std::string& path)> reply) {
        server_ = std::make_unique<LocalServer>([reply](const httplib::Request& req, httplib::Response& res) {
            res.set_content(reply(req.path), "application/json");
        });
        http->SetServerURL(server_->Url());
    }
    std::shared_ptr<RecordingLoginFlow> flow;
    std::shared_ptr<FakeAccount> account;
    std::shared_ptr<FakeListener> listener;
    std::unique_ptr<LocalServer> server_;
};

// Only the two versions vary. The fixed values return in the checks: user id 42, the token, 9
// battle points for the listener and the store address that the update popup opens.
std::string LoginReply(int minVersion, int cfgVer) {
    return R"({"Status":1,"AccessToken":"secret-token","GID":42,"MIN_GAME_VERSION":)" + std::to_string(minVersion) +
           R"(,"LoginConfig":{"cfgVer":)" + std::to_string(cfgVer) +
           R"(,"androidUrl":"store://game"},"UpdateUserInfo":{"Gamer":{"Level":2,"BattlePoint":9}}})";
}

TEST_F(HttpLoginTest, TheVersionGateStopsTheLoginAtTheUpdatePopup) {
    // The two sides of the limit: a minimum of 100 lets this client in and 101 stops it, so the
    // required version itself is still accepted.
    for (int minVersion : {100, 101}) {
        SCOPED_TRACE(minVersion);
        // Wipes the login of the first pass. Without this, the check that a stopped login leaves
        // no Gamer would find the old one.
        http->SetUserInfo({});
        popups->messages.clear();
        flow->accepted = 0;
        Serve([&](const std::string&) { return LoginReply(minVersion, 5); });
        engine::LogCapture cap;
        http->Login({});
        ASSERT_TRUE(PumpReply());
        EXPECT_FALSE(cap.Contains("secret-token"));
        if (minVersion == 100) {
            EXPECT_EQ(flow->accepted, 1);
            EXPECT_EQ(http->UserInfo().GID, 42);
            EXPECT_EQ(http->UserInfo().AccessToken, "secret-token");
            EXPECT_EQ(listener->battlePoints, 9);
            EXPECT_TRUE(popups->messages.empty());
        } else {
            EXPECT_EQ(flow->accepted, 0);
            EXPECT_EQ(flow->failed, 0);  // the gate is no failure
            EXPECT_FALSE(http->UserInfo().Gamer.has_value());
            ASSERT_EQ(popups->messages.size(), 1u);
            EXPECT_EQ(popups->messages[0].title, "UpdateGameTitle");
            EXPECT_EQ(popups->messages[0].message, "UpdateGameDesc");
            EXPECT_EQ(popups->messages[0].button, "BtnOk");
            popups->messages[0].followUp();
            EXPECT_EQ(flow->opened, std::vector<std::string>{"store://game"});
        }
    }
}

TEST_F(HttpLoginTest, AnOlderBundleVersionKeepsTheBuiltInConfiguration) {
    // The built-in configuration has version 7, so a reply with 6 loses against it and one with 8
    // replaces it. ConfigManager is shared by the whole process, hence the empty configuration
    // read at the end.
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"LoginCfg":{"cfgVer":7,"androidUrl":"built-in"}})").ok);
    Serve([](const std::string&) { return LoginReply(100, 6); });
    http->Login({});
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(flow->config.has_value());
    EXPECT_EQ(flow->config->androidUrl, "built-in");
    Serve([](const std::string&) { return LoginReply(100, 8); });
    http->Login({});
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(flow->config->androidUrl, "store://game");
    (void)ConfigManager::instance().ReadOtherConfig("{}");
}

TEST_F(HttpLoginTest, ALoginFailureLetsTheUserTryAgain) {
    Serve([](const std::string&) { return std::string(R"({"Status":2,"ErrorMsg":"no"})"); });
    http->Login({});
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(flow->failed, 1);
    EXPECT_EQ(flow->accepted, 0);
}

TEST_F(HttpLoginTest, ALinkConflictResolvesWithTheIdsTheServerSentBack) {
    Serve([](const std::string& path) {
        // The path tells the two rounds apart: the link request gets the conflict, and what
        // follows gets the plain success. Three different profiles are used so that the checks can
        // tell which one was shown or applied.
        if (path.ends_with("/CheckAndLinkFacebookID"))
            return std::string(R"({"Status":1,"IsConflict":true,"cacheRequest":{"LoginType":2,"FacebookID":"fb-1"},)"
                               R"("serverGamerInfo":{"DisplayName":"stored"},)"
                               R"("UpdateUserInfo":{"Gamer":{"DisplayName":"other"}}})");
        return std::string(R"({"Status":1,"UpdateUserInfo":{"Gamer":{"FacebookID":"fb-1"}}})");
    });
    http->CheckAndLinkFacebookID({});
    ASSERT_TRUE(PumpReply());
    EXPECT_FALSE(http->UserInfo().Gamer.has_value());  // a conflict applies nothing
    ASSERT_TRUE(account->resolve);
    EXPECT_EQ(account->serverName, "stored");  // the popup shows the server's profile
    account->resolve(false);
    ASSERT_TRUE(PumpReply());
    const auto bodies = server_->Bodies();
    // Body 0 is the link request and body 1 the resolution, which is the one decoded below.
    ASSERT_EQ(bodies.size(), 2u);
    const auto form = platform::FormDecode(bodies[1]);
    // Undoes the client's packing from the outside in: form field, URL escaping, encryption, and
    // last the JSON text.
    const auto json = http->GetAes().Decrypt(platform::UrlUnescape(form[0].second));
    ASSERT_TRUE(json.has_value());
    auto sent = platform::FromJsonText<HTTPResolveLinkConflictRequest>(*json);
    ASSERT_TRUE(sent.has_value());
    // The link request was sent empty, so this id can only come from the cacheRequest in the
    // conflict reply.
    EXPECT_EQ(sent->FacebookID, "fb-1");
    EXPECT_FALSE(sent->IsChoiceServer);
    // The comparison fixes the order and also shows that no avatar was loaded.
    EXPECT_EQ(account->calls, (std::vector<std::string>{"OpenConflict", "CloseSettings", "CloseConflict"}));
    EXPECT_EQ(scenes->loaded, std::vector<std::string>{"LoginScene"});
    EXPECT_FALSE(http->UserInfo().Gamer.has_value());  // nor does the resolution
    EXPECT_EQ(engine::PlayerPrefs::GetString("FBID"), "fb-1");
}

}  // namespace
}  // namespace game
