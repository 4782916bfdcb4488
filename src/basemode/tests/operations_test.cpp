// The base mode's operations against a local server that answers as each test says: what a reply
// the game server would not give (a declined upgrade, a test save) does to the run.
#include <gtest/gtest.h>

#include "basemode/BaseAttackOperations.h"
#include "basemode_scene.h"
#include "foundation/LocalizedText.h"
#include "missionapi/BaseModeRun.h"
#include "net/tests/NetTestSupport.h"

namespace game::basemodetest {
namespace {

class BaseOperationsLocalTest : public ::testing::Test, public testing::NetFixture {
protected:
    BaseOperationsLocalTest() { testing::OpenBaseModeScene(world_); }
    ~BaseOperationsLocalTest() override {
        platform::HttpClient::WaitIdle(30);
        ui::Localization::Clear();
    }
    void Serve(std::string reply) {
        server_ = std::make_unique<testing::LocalServer>(
            [reply = std::move(reply)](const httplib::Request&, httplib::Response& res) {
                res.set_content(reply, "text/plain");
            });
        http->SetServerURL(server_->Url());
    }
    std::unique_ptr<testing::LocalServer> server_;
};

TEST_F(BaseOperationsLocalTest, AnUpgradeTheServerDeclinesRecordsNothingAndSaysWhy) {
    Serve(R"({"Status":1,"Success":false,"RequestedGunType":1})");
    ASSERT_TRUE(bsn::RequestBSNGunUpgrade(1));
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].title, LocalizedText::Get("PopupGun_NotUpgradedTitle"));
    EXPECT_EQ(popups->messages[0].message, LocalizedText::Get("PopupGun_NotUpgradedMess"));
    EXPECT_FALSE(http->UserInfo().BSNGunInfoList.has_value()) << "no gun level was recorded";
}

TEST_F(BaseOperationsLocalTest, ATestSaveStartsATestRunOfTheSavedMap) {
    // Layout 99 is in no table: the run's state is set, but no scene loads.
    Serve(R"({"Status":1,"Type":1,"Map":{"ID":12,"Layout":99}})");
    http->PreviousStartMissionResponse = HTTPStartMissionResponse{};
    HTTPBSNSaveMapRequest request;
    request.Type = SaveMapType::TEST;
    ASSERT_TRUE(bsn::RequestBSNSaveMap(request));
    ASSERT_TRUE(PumpReply());
    const BaseModeRun& run = *BaseModeRun::Current();
    EXPECT_EQ(run.TestMapStatus(), BaseModeRun::TestMapType::ISTESTING);
    EXPECT_EQ(run.TestMapID(), 12);
    ASSERT_TRUE(run.MapDefData().has_value());
    EXPECT_FALSE(http->PreviousStartMissionResponse.has_value());
    EXPECT_TRUE(scenes->loaded.empty());

    // The layout of the table: its scene loads behind the loading screen.
    const auto& bsn = ConfigManager::instance().BsnCfg;
    ASSERT_TRUE(bsn);
    const auto* layout = bsn->GetLayoutConfig(1);
    ASSERT_NE(layout, nullptr);
    Serve(R"({"Status":1,"Type":1,"Map":{"ID":13,"Layout":1}})");
    ASSERT_TRUE(bsn::RequestBSNSaveMap(request));
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(run.TestMapID(), 13);
    EXPECT_EQ(scenes->loaded, std::vector<std::string>{layout->UnitySceneName});
}

}  // namespace
}  // namespace game::basemodetest
