// The client against the real game server (tools/gameserver, started as a child process): login,
// user data, and the refusals of a bad token. (A mission from its start to its end: src/mission.)
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::GameServerFixture;
using testing::NetFixture;
using testing::RecordingLoginFlow;

// Sends real requests to the game server and judges each reply by what it leaves behind: the user
// data, the recorded popups and the scenes loaded. Each case first logs in under a device id of
// its own, which supplies the GID and access token for what follows, then sends one request and
// pumps its reply before checking anything.
class HttpGameServerTest : public GameServerFixture {
protected:
};

TEST_F(HttpGameServerTest, LoginFillsTheUserDataAndKeepsTheTokenOutOfTheLog) {
    // The capture has to be open before the login, or lines written during it would escape the
    // token check below.
    engine::LogCapture cap;
    LogIn("device-login-1");
    EXPECT_EQ(popups->waitLabels, std::vector<std::string>{"GameServerLoginLabel"});
    EXPECT_FALSE(popups->waitOpen);
    const auto& user = http->UserInfo();
    EXPECT_GT(user.GID, 0);
    // With an empty token the log check below would prove nothing, so the test stops here.
    ASSERT_FALSE(user.AccessToken.empty());
    ASSERT_TRUE(user.Gamer.has_value());
    EXPECT_TRUE(login->config.has_value());
    EXPECT_FALSE(cap.Contains(user.AccessToken));

    // The refresh applies the user data without a wait popup.
    const auto waits = popups->waitLabels.size();
    http->RequestUpdateUserInfo();
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(popups->waitLabels.size(), waits);
    EXPECT_TRUE(popups->messages.empty());
    EXPECT_EQ(http->UserInfo().GID, user.GID);
}

TEST_F(HttpGameServerTest, ABadTokenIsRefusedAndLeadsToTheLoginScene) {
    LogIn("device-login-2");
    // Both the stored token and the request's are replaced, so the refusal does not depend on
    // which of them is sent.
    http->UserInfo().AccessToken = "not-the-token";
    HTTPChangeDisplayNameRequest rename;
    rename.GID = http->UserInfo().GID;
    rename.AccessToken = "not-the-token";
    rename.DisplayName = "Renamed";
    http->RequestChangeDisplayName(rename);
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].title, "INVALID_ACCESS_TOKEN_Title");
    ASSERT_TRUE(popups->messages[0].followUp);
    // The scene change hangs on the popup's follow-up, so the test runs it by hand before looking
    // at the loaded scenes.
    popups->messages[0].followUp();
    EXPECT_EQ(scenes->loaded, std::vector<std::string>{"LoginScene"});
    EXPECT_NE(http->UserInfo().Gamer->DisplayName, "Renamed");
}

TEST_F(HttpGameServerTest, ARenameChangesTheUserData) {
    LogIn("device-login-3");
    HTTPChangeDisplayNameRequest rename;
    rename.GID = http->UserInfo().GID;
    rename.AccessToken = http->UserInfo().AccessToken;
    rename.DisplayName = "Tavik";
    http->RequestChangeDisplayName(rename);
    ASSERT_TRUE(PumpReply());
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // message to read.
    EXPECT_TRUE(popups->messages.empty()) << popups->messages[0].title << ": " << popups->messages[0].message;
    EXPECT_EQ(http->UserInfo().Gamer->DisplayName, "Tavik");
}

}  // namespace
}  // namespace game
