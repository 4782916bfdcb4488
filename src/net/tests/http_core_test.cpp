// The server client's roads: the wire form of a request, the reading of replies, the routing of
// every failure to its popup and scene, against a local server that answers as each case says.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "net/tests/NetTestSupport.h"
#include "platform/UrlEscape.h"

namespace game {
namespace {

using testing::ClosedPort;
using testing::Gate;
using testing::LocalServer;
using testing::NetFixture;

// NetFixture does its setup in its constructor, and the test framework builds a new fixture object
// per test, so each case starts with its own World, empty recorders and a 30 s timeout override.
class HttpCoreTest : public ::testing::Test, public NetFixture {};

// A successful reply carrying user data. The name is pasted in unescaped, so it must not contain
// quotes or backslashes.
std::string OkReply(const std::string& name) {
    return R"({"Status":1,"ErrorMsg":null,"UpdateUserInfo":{"GID":7,"Gamer":{"DisplayName":")" + name + R"("}}})";
}

TEST_F(HttpCoreTest, TheClientIsOneObjectKeptAcrossLoads) {
    EXPECT_EQ(HTTP::Instance(), http);
    EXPECT_EQ(http->gameObject()->name(), "__Ulq_HTTP");
    EXPECT_FALSE(http->ServerURL().empty());  // from Settings/Protocol.json
    EXPECT_TRUE(http->GetAes().IsValid());
}

TEST_F(HttpCoreTest, FixedKeyGivesEqualCipherTextsAndPlainTextPassesDecrypt) {
    const Aes& aes = http->GetAes();
    // Two empty results would compare equal as well; it is the dereference on the next line that
    // relies on encryption having produced something.
    EXPECT_EQ(aes.Encrypt("{\"GID\":1}"), aes.Encrypt("{\"GID\":1}"));
    EXPECT_EQ(aes.Decrypt(*aes.Encrypt("héllo")), "héllo");
    // Text that is not cipher text comes back unchanged. The "plain JSON accepted" case further
    // down sends such a reply through the whole client.
    EXPECT_EQ(aes.Decrypt("{\"Status\":1}"), "{\"Status\":1}");
    // Empty input gives no result even with a valid key, and a default-constructed Aes gives none
    // for real input.
    EXPECT_FALSE(aes.Encrypt("").has_value());
    EXPECT_FALSE(Aes().Encrypt("x").has_value());
}

TEST_F(HttpCoreTest, Base64SignsTravelEscapedTwice) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(OkReply("x"), "text/plain");
    });
    http->SetServerURL(server.Url());
    // A display name whose cipher text holds "+", "/" and "=".
    HTTPChangeDisplayNameRequest request;
    std::string b64;
    // Searches for a name whose cipher text shows all three signs. This works because equal input
    // gives equal cipher text, so the text computed here is the one the client will send.
    for (int i = 0; i < 5000; ++i) {
        request.DisplayName = "n" + std::to_string(i);
        b64 = *http->GetAes().Encrypt(platform::ToJsonText(request));
        if (b64.find('+') != std::string::npos && b64.find('/') != std::string::npos && b64.back() == '=') break;
    }
    // The loop can also end without a match. This stops the test when "+" is missing; the searches
    // in the body below would reveal a missing "/" or "=".
    ASSERT_NE(b64.find('+'), std::string::npos);
    http->RequestChangeDisplayName(request);
    ASSERT_TRUE(PumpReply());
    const auto bodies = server.Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    const std::string& body = bodies[0];
    // The first escape turns "+" into "%2b"; the second turns that "%" into "%25", giving "%252b".
    // In the same way "/" ends as "%252f" and "=" as "%253d".
    EXPECT_NE(body.find("%252b"), std::string::npos);
    EXPECT_NE(body.find("%252f"), std::string::npos);
    EXPECT_NE(body.find("%253d"), std::string::npos);
    EXPECT_EQ(body, "data=" + platform::UrlEscape(platform::UrlEscape(b64)));
    EXPECT_EQ(server.Paths()[0], "/Server/WebService/User.asmx/ChangeDisplayName");
    EXPECT_EQ(popups->waitLabels, std::vector<std::string>{"LoadingLabel"});
    // The 30 is the fixture's timeout override: the wait popup is given the same life as the
    // request.
    EXPECT_FLOAT_EQ(popups->waitLife, 30);
}

TEST_F(HttpCoreTest, ACipherFailureSendsNothingAndShowsTheNetworkError) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) { res.set_content(OkReply("x"), "text/plain"); });
    http->SetServerURL(server.Url());
    // A default-constructed Aes cannot encrypt, so the request fails before it reaches the
    // network.
    http->SetAes(Aes());
    http->RequestChangeDisplayName({});
    // Steps a fixed number of frames, since no reply is expected; they give deferred work time to
    // run before the server's list is checked for being empty.
    world_.StepFrames(5);
    EXPECT_TRUE(server.Bodies().empty());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].title, "NETWORK_ERROR");
    EXPECT_EQ(popups->messages[0].message, "NETWORK_ERROR_DESC");
    EXPECT_FALSE(popups->waitOpen);
}

// One server answer and what the player should see of it. The body is written in plain text here;
// the test's server encrypts it for status 200.
struct ReplyCase {
    const char* name;
    int httpStatus;
    std::string body;
    const char* title;       // popup title, "" for none
    const char* message;     // popup message
    const char* sceneAfter;  // scene loaded by the popup's button, "" for none
    // Whether the reply's user data should end up in the client.
    bool applied;
};

TEST_F(HttpCoreTest, RepliesRouteAsTheStatusSays) {
    const std::vector<ReplyCase> cases = {
        {"plain JSON accepted", 200, OkReply("Plain"), "", "", "", true},
        {"server error page", 500, "<html>boom</html>", "Can't read server response", "<html>boom</html>", "", false},
        {"unknown member", 200, R"({"Status":1,"Nope":2})", "Can't read server response", R"({"Status":1,"Nope":2})",
         "", false},
        {"invalid token", 200, R"({"Status":4,"ErrorMsg":"tok"})", "INVALID_ACCESS_TOKEN_Title",
         "INVALID_ACCESS_TOKEN_Mess", "LoginScene", false},
        {"need sync", 200, R"({"Status":6,"ErrorMsg":"sync"})", "NeedReSyncDataTitle", "NeedReSyncDataTitleMess",
         "LoginScene", false},
        {"unknown error", 200, R"({"Status":2,"ErrorMsg":"bad name"})", "Request By Server Result", "bad name", "",
         false},
        {"processed token is no success here", 200, R"({"Status":5,"ErrorMsg":"done"})",
         "Request By Server Result", "done", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One client and one set of recorders serve all the cases, so they are emptied each time.
        // Without the reset of the user data, the Gamer from the first case would still be there
        // and break the later cases that expect none.
        popups->messages.clear();
        scenes->loaded.clear();
        http->SetUserInfo({});
        // A new server per case, on its own port, hence the new address below. It captures the
        // case by reference, which holds because its destructor joins the server thread before the
        // loop moves on.
        LocalServer server([&](const httplib::Request&, httplib::Response& res) {
            res.status = c.httpStatus;
            // An error page goes out as it is, while a status 200 body is encrypted like a real
            // reply.
            res.set_content(c.httpStatus == 200 ? *http->GetAes().Encrypt(c.body) : c.body, "text/plain");
            // Replaces the encrypted body just set, so this one case sends bare JSON.
            if (std::string(c.name) == "plain JSON accepted") res.set_content(c.body, "application/json");
        });
        http->SetServerURL(server.Url());
        http->RequestChangeDisplayName({});
        ASSERT_TRUE(PumpReply());
        EXPECT_FALSE(popups->waitOpen);
        EXPECT_EQ(http->UserInfo().Gamer.has_value(), c.applied);
        if (c.applied) {
            EXPECT_EQ(http->UserInfo().Gamer->DisplayName, "Plain");
        }
        if (std::string(c.title).empty()) {
            EXPECT_TRUE(popups->messages.empty());
            // Leaves before the checks below, which read the first message and would have none
            // here.
            continue;
        }
        ASSERT_EQ(popups->messages.size(), 1u);
        const auto& shown = popups->messages[0];
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.button, "YES");
        // Stands for pressing the popup's button. For the invalid token and the needed sync this
        // is what loads "LoginScene"; an empty follow-up is skipped, as calling it would throw.
        if (shown.followUp) shown.followUp();
        if (std::string(c.sceneAfter).empty()) {
            EXPECT_TRUE(scenes->loaded.empty());
        } else {
            EXPECT_EQ(scenes->loaded, std::vector<std::string>{c.sceneAfter});
        }
    }
}

TEST_F(HttpCoreTest, TransportFailuresShowTheirPopupAndCloseTheWait) {
    {
        // The reply is held until the client has given up, however slow the machine.
        auto gate = std::make_shared<Gate>();
        // The handler shares ownership of the gate, so the gate outlives a request that is still
        // waiting on it.
        LocalServer slow([gate](const httplib::Request&, httplib::Response& res) {
            gate->Wait();
            res.set_content(OkReply("late"), "text/plain");
        });
        // Declared after the server and so destroyed before it, also when an ASSERT returns early.
        // The gate is then open by the time the server's destructor joins its thread; otherwise
        // that join could last until the gate's 60 s limit.
        struct Open {
            std::shared_ptr<Gate> gate;
            ~Open() { gate->Open(); }
        } openAtTheEnd{gate};
        http->SetServerURL(slow.Url());
        // Stays in force for the refused connection in the second half too.
        http->SetTimeoutOverride(0.3);
        http->RequestChangeDisplayName({});
        // The wait popup opens within the request call itself, before a frame has been stepped.
        EXPECT_TRUE(popups->waitOpen);
        ASSERT_TRUE(PumpReply());
        EXPECT_FALSE(popups->waitOpen);
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, "NETWORK_TIMEOUT");
        EXPECT_EQ(popups->messages[0].message, "NETWORK_TIMEOUT_DESC");
        // No follow-up: closing the timeout popup leads nowhere else.
        EXPECT_FALSE(popups->messages[0].followUp);
        EXPECT_FALSE(http->UserInfo().Gamer.has_value());
    }
    popups->messages.clear();
    // A port that is bound but never listens refuses every connection, and no other program can
    // take it while the test holds it.
    const ClosedPort closed;
    // The port stays 0 when the socket could not be created or bound.
    ASSERT_GT(closed.port, 0);
    http->SetServerURL("http://127.0.0.1:" + std::to_string(closed.port) + "/x");
    http->RequestUpdateUserInfo();  // no wait popup of its own, but the failure still shows
    // PumpReply counts closings of the wait popup, so this also shows that the close is sent for a
    // request that never opened one.
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].title, "NETWORK_ERROR");
    // The messages were cleared between the halves but the labels were not, so a second entry
    // would mean that this request had opened a wait popup.
    EXPECT_TRUE(popups->waitLabels.size() == 1u);  // only the timed-out request's
    EXPECT_TRUE(scenes->loaded.empty());
}

// A hook that is not set is skipped, with one log line the first time; each hook has its own.
TEST_F(HttpCoreTest, AMissingHookLogsOneLineTheFirstTimeItIsSkipped) {
    http->SetSceneLoader(nullptr);
    http->SetPopups(nullptr);
    engine::LogCapture cap;
    // Counts the captured log lines that contain the given text.
    auto lines = [&](const char* what) {
        return std::count_if(cap.Lines().begin(), cap.Lines().end(),
                             [&](const auto& l) { return l.text.find(what) != std::string::npos; });
    };
    // Three rounds skip the scene hook six times and the popups hook three times, yet one line is
    // expected for each hook.
    for (int i = 0; i < 3; ++i) {
        http->LoadSceneMain();
        http->LoadSceneLogin();
        http->OnRequestFailByServerResult(HTTP_STATUS_CODE::E_UNKNOWN, "no", nullptr);
    }
    EXPECT_EQ(lines("no scene loader hook"), 1);
    EXPECT_EQ(lines("no popups hook"), 1);
    // A hook set after it was skipped must work again at once.
    http->SetSceneLoader(scenes);
    http->LoadSceneMain();
    EXPECT_EQ(scenes->loaded, std::vector<std::string>{"MainSceneVersion2"});
}

TEST_F(HttpCoreTest, TheRealTimeClockIgnoresTheTimeScale) {
    // Zero until a first frame has been stepped.
    EXPECT_EQ(http->RealDeltaTime(), 0);
    engine::Time::SetTimeScale(0);
    world_.StepFrames(3);
    // With game time stopped, the value is still one frame's length, about 0.033 s, and not the
    // 0.1 s that the three frames add up to.
    EXPECT_NEAR(http->RealDeltaTime(), 1.0 / 30, 1e-3);
    engine::Time::SetTimeScale(1);
}

TEST_F(HttpCoreTest, SelectionSettersAreGuarded) {
    http->SetCurrentChapterSelected(0);
    // -1 is the value for no selection, and refused calls leave it in place.
    EXPECT_EQ(http->currentChapterSelected(), -1);  // no user data
    HTTPUserInfo user;
    user.Gamer = GamerInfo{};
    ChapterInfo open, locked;
    open.Status = ChapterStatusEnum::OPEN;
    open.MissionStatus = 0b111;
    locked.Status = ChapterStatusEnum::LOCK;
    user.ChapterInfoList = std::vector<ChapterInfo>{open, locked};
    http->SetUserInfo(user);
    // Index 1 exists but is locked, and index 5 lies beyond the two chapters; both are refused, so
    // the selection stays at -1.
    http->SetCurrentChapterSelected(1);
    EXPECT_EQ(http->currentChapterSelected(), -1);
    http->SetCurrentChapterSelected(5);
    EXPECT_EQ(http->currentChapterSelected(), -1);
    http->SetCurrentChapterSelected(0);
    EXPECT_EQ(http->currentChapterSelected(), 0);
    // Asks the chapter for its latest mission instead of fixing a number, so the limit tested
    // follows from the MissionStatus set above.
    const int latest = http->UserInfo().ChapterInfoList->at(0).GetLatestMission();
    http->SetCurrentMissionSelected(latest);
    EXPECT_EQ(http->currentMissionSelected(), latest);
    // One past the latest mission is refused, and the earlier selection stays instead of falling
    // back to -1.
    http->SetCurrentMissionSelected(latest + 1);
    EXPECT_EQ(http->currentMissionSelected(), latest);
}

}  // namespace
}  // namespace game
