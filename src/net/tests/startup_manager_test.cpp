// The start-up manager on its own: the choice after login and the energy countdown, against a
// local fake server that records the operations sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NetTestSupport.h"
#include "engine/GameObject.h"
#include "foundation/ConfigManager.h"
#include "net/HTTP.h"
#include "net/startup/MainGameManager.h"

namespace game {
namespace {

using namespace engine;

class StartupManagerTest : public ::testing::Test, public testing::NetFixture {
protected:
    void SetUp() override {
        server_ = std::make_unique<testing::LocalServer>([](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"Status":1,"UpdateUserInfo":{"Gamer":{"TheLuc":1,"RemainTime1TheLuc":"00:05:00"}}})",
                            "text/plain");
        });
        http->SetServerURL(server_->Url());
        manager = GameObject::Create(MainGameManager::kObjectName)->AddComponent<MainGameManager>();
        manager->Now = [this] { return now; };
        ASSERT_TRUE(ConfigManager::instance().OtherCfg());
    }
    // The requests of an operation the server has seen, once every request sent so far has ended
    // (they travel on threads of their own).
    int Sent(const std::string& operation) {
        EXPECT_TRUE(platform::HttpClient::WaitIdle(60));
        const auto paths = server_->Paths();
        return static_cast<int>(std::count_if(paths.begin(), paths.end(),
                                              [&](const std::string& p) { return p.ends_with("/" + operation); }));
    }
    GamerInfo& Gamer(int theLuc) {
        HTTPUserInfo info;
        info.Gamer = GamerInfo{};
        info.Gamer->TheLuc = theLuc;
        http->SetUserInfo(info);
        return *http->UserInfo().Gamer;
    }

    std::unique_ptr<testing::LocalServer> server_;
    MainGameManager* manager = nullptr;
    platform::DateTime now = *platform::DateTime::FromParts(2026, 12, 27, 12, 0, 0);
};

TEST_F(StartupManagerTest, AFirstMissionNotClearedOrNoChapterListStartsThatMission) {
    struct Case {
        const char* name;
        std::optional<std::vector<ChapterInfo>> chapters;
        bool startsMission;
    };
    ChapterInfo cleared;
    cleared.MissionStatus = 1;
    const Case cases[] = {
        {"no list", std::nullopt, true},
        {"empty list", std::vector<ChapterInfo>{}, true},
        {"not cleared", std::vector<ChapterInfo>{ChapterInfo{}}, true},
        {"cleared", std::vector<ChapterInfo>{cleared}, false},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTTPUserInfo info;
        info.Gamer = GamerInfo{};
        info.ChapterInfoList = c.chapters;
        http->SetUserInfo(info);
        manager->FinishLogin();
        expected += c.startsMission ? 1 : 0;
        EXPECT_EQ(Sent("StartMission"), expected);
    }
}

TEST_F(StartupManagerTest, FullEnergyCountsNothingAndOneMissingPointIsTheWholeWait) {
    const int max = ConfigManager::instance().OtherCfg()->MaxTheLuc;
    Gamer(max);
    manager->RemainTime1TheLuc = platform::TimeSpan::FromSeconds(100);
    manager->LastTimeUpdateTheLuc = now;
    EXPECT_EQ(manager->Get1EnergyRemainTime().TotalSeconds(), 0);
    EXPECT_EQ(manager->GetFullEnergyRemainTime().TotalSeconds(), 0);

    Gamer(max - 1);
    now = now.AddSeconds(40);
    EXPECT_EQ(manager->Get1EnergyRemainTime().TotalSeconds(), 60);
    EXPECT_EQ(manager->GetFullEnergyRemainTime().TotalSeconds(), 60);

    Gamer(max - 3);
    const double perPoint = ConfigManager::instance().OtherCfg()->SoPhutHoiTheLuc * 60.0;
    EXPECT_EQ(manager->GetFullEnergyRemainTime().TotalSeconds(), 2 * perPoint + 60);
    EXPECT_EQ(Sent("UpdateUserInfo"), 0);
}

// Menus ask for the countdown every frame: an elapsed countdown sends one refresh, not one per call.
TEST_F(StartupManagerTest, AnElapsedCountdownSendsOneRefreshAtATime) {
    Gamer(0);
    manager->RemainTime1TheLuc = platform::TimeSpan::FromSeconds(10);
    manager->LastTimeUpdateTheLuc = now;
    now = now.AddSeconds(20);
    for (int i = 0; i < 5; ++i) EXPECT_LT(manager->Get1EnergyRemainTime().TotalSeconds(), 0);
    EXPECT_EQ(Sent("UpdateUserInfo"), 1);

    // The reply's countdown (5 minutes) is the run's first: it asks for one more refresh; that
    // one's reply, with the same countdown, asks for none.
    ASSERT_TRUE(Pump([&] { return server_->Paths().size() >= 2; }));
    ASSERT_TRUE(Pump([&] { return manager->RemainTime1TheLuc.TotalSeconds() == 300; }));
    Settle(30);
    EXPECT_EQ(Sent("UpdateUserInfo"), 2);
    EXPECT_EQ(manager->remainRevengeCheck, 300);
}

}  // namespace
}  // namespace game
