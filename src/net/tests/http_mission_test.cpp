// Mission operations against a local server that answers as each case says: the routing of the
// revive's and the boss fight's refusals, and replies without user data. (The end of a run is the
// mission's, src/mission.)
#include <gtest/gtest.h>


#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::LocalServer;
using testing::NetFixture;

// Checks how the client acts on scripted answers to a revive and to the end of a boss fight. The
// recording flow stands in for the running mission and counts the revives the client orders. The
// fixture hands the client that flow, a user and an already started mission, so no login or start
// request is needed. Each case then starts its own local server, points the client at it, pumps
// one reply and reads the popups, scenes and user data.
class RecordingMissionFlow : public IMissionFlow {
public:
    void CountLossOnce() override {}
    void ReportEndOnce(bool, std::optional<bool>) override {}
    void SendEndMission(HTTPEndMissionRequest) override {}
    void TrackEvent(const std::string& name, const platform::AnalyticsParams&) override { events.push_back(name); }
    void MarkTutorialDone() override {}
    void RestartLevelLocally() override {}
    void RevivePlayer() override { ++revives; }
    std::optional<MissionReplayBinaryString> ReplayOfRun(bool) override { return std::nullopt; }
    std::vector<std::string> events;
    int revives = 0;
};

class HttpMissionTest : public ::testing::Test, public NetFixture {
protected:
    HttpMissionTest() {
        // The fixture keeps its own reference, so a test can still read the counters after the
        // client has been given the flow.
        flow = std::make_shared<RecordingMissionFlow>();
        http->SetMissionFlow(flow);
        HTTPUserInfo user;
        user.GID = 5;
        user.AccessToken = "t";
        user.Gamer = GamerInfo{};
        user.Gamer->Gem = 100;
        user.Gamer->TheLuc = 100;
        http->SetUserInfo(user);
        HTTPStartMissionResponse start;
        start.Status = HTTP_STATUS_CODE::OK;
        start.GameKey = "key-1";
        start.SceneName = "Mission_1";
        http->PreviousStartMissionResponse = start;
    }
    std::shared_ptr<RecordingMissionFlow> flow;
};

TEST_F(HttpMissionTest, EveryRefusedReviveGoesBackToTheMenu) {
    for (const char* status : {"4", "6", "2"}) {
        SCOPED_TRACE(status);
        // The recorders outlive a pass of the loop; without clearing them, the second status would
        // find two messages instead of one.
        popups->messages.clear();
        scenes->loaded.clear();
        // The server lives for one pass, so its handler, which captures by reference, answers with
        // this pass's status only.
        LocalServer server([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(R"({"Status":)") + status + "}", "application/json");
        });
        http->SetServerURL(server.Url());
        http->LoseMissionRevival();
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(popups->messages.size(), 1u);
        popups->messages[0].followUp();
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{"MainSceneVersion2"});
        // The menu scene alone would not show that the revive was withheld, so the count must
        // still be 0.
        EXPECT_EQ(flow->revives, 0);
    }
}

TEST_F(HttpMissionTest, BossEndRefusalsApplyTheirUserDataExceptABadToken) {
    struct Case {
        const char* reply;
        const char* title;
        const char* sceneAfter;
        // Tells whether the reply's Level of 4 must end up in the user data; a bad token's reply
        // carries it too, but there it must be ignored.
        bool applied;
    };
    const std::vector<Case> cases = {
        {R"({"Status":5})", "", "", false},
        {R"({"Status":1,"UInfo":{"Gamer":{"Level":4}}})", "", "", true},
        {R"({"Status":4,"UInfo":{"Gamer":{"Level":4}}})", "INVALID_ACCESS_TOKEN_Title", "LoginScene", false},
        {R"({"Status":6,"UInfo":{"Gamer":{"Level":4}}})", "NeedReSyncDataTitle", "MainSceneVersion2", true},
        {R"({"Status":2,"UInfo":null})", "Request By Server Result", "MainSceneVersion2", false},
        {"<html>", "Can't read server response", "MainSceneVersion2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        popups->messages.clear();
        scenes->loaded.clear();
        // A fresh Gamer keeps the Level 4 applied by one case from counting for the next.
        http->UserInfo().Gamer = GamerInfo{};
        // Starts at a value other than 0, so that the reset expected below can be seen.
        http->loseBPTichLuy = 4;
        LocalServer server([&](const httplib::Request&, httplib::Response& res) { res.set_content(c.reply, "text/plain"); });
        http->SetServerURL(server.Url());
        http->FinishBossMission();
        ASSERT_TRUE(PumpReply());
        // Compares two truths: for status 6 the level must be 4, for status 4 it must not be.
        EXPECT_EQ(http->UserInfo().Gamer->Level == 4, c.applied);
        // An empty title marks a reply that is taken without a popup, as for statuses 5 and 1; the
        // counter must then drop from 4 to 0, and there is no follow-up to run.
        if (std::string(c.title).empty()) {
            EXPECT_TRUE(popups->messages.empty());
            EXPECT_EQ(http->loseBPTichLuy, 0);
            continue;
        }
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, c.title);
        ASSERT_TRUE(popups->messages[0].followUp);
        popups->messages[0].followUp();
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{c.sceneAfter});
    }
}

}  // namespace
}  // namespace game
