// Base-attack operations and the watched-video claim ids: accepted paths against the game server,
// and the popup order against a local server.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/LocalizedText.h"
#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::GameServerProcess;
using testing::LocalServer;
using testing::NetFixture;

// Records the calls by name, and whether the wait popup was open at each.
class RecordingScreens : public IBaseAttackScreens {
public:
    explicit RecordingScreens(const testing::RecordingPopups* popups) : popups_(popups) {}
    void Call(const std::string& name) { calls.push_back(popups_->waitOpen ? name + "(wait)" : name); }
    // Called at all, with the wait popup open or not.
    bool Has(const std::string& name) const {
        return std::find(calls.begin(), calls.end(), name) != calls.end() ||
               std::find(calls.begin(), calls.end(), name + "(wait)") != calls.end();
    }
    // IBaseAttackScreens
    void TrackEvent(const std::string& n, const platform::AnalyticsParams&) override { Call("Event " + n); }
    void ShowMatch(const BSNMapInfo&, const std::string&, int, bool, bool) override { Call("ShowMatch"); }
    void RefreshGunPicking() override { Call("RefreshGunPicking"); }
    void DisplayGunView(bool on) override { Call(on ? "GunView on" : "GunView off"); }
    void RebuildRevengeRows() override { Call("RebuildRevenge"); }
    void OpenReplay(const MissionReplayBinaryString&) override { Call("OpenReplay"); }
    void OpenChest(int) override { Call("OpenChest"); }
    void UnitIconAfterUnlock(int, int) override { Call("UnitIcon"); }
    void CloseUnlockOrUpgradePopup() override { Call("CloseUnlockOrUpgrade"); }
    void UnlockSpawnPoint(int, int) override { Call("UnlockSpawnPoint"); }
    void CloseUnlockPopup() override { Call("CloseUnlock"); }
    int WorkingLayout() const override { return 0; }
    int WorkingWave() const override { return 0; }
    void SelectWave(int) override { Call("SelectWave"); }
    void UnlockLayoutIcon(int) override { Call("UnlockLayoutIcon"); }
    void CloseLayoutUnlockPopup() override { Call("CloseLayoutUnlock"); }
    void AllowMapChange() override { Call("AllowMapChange"); }
    std::vector<std::string> calls;

private:
    const testing::RecordingPopups* popups_;
};

class HttpEconomyTest : public ::testing::Test, public NetFixture {
protected:
    HttpEconomyTest() {
        screens = std::make_shared<RecordingScreens>(popups.get());
        http->SetBaseAttackScreens(screens);
    }
    void LogIn(const std::string& device) {
        HTTPLoginRequest request;
        request.LoginType = LoginType::DEVICE_ID;
        request.DeviceID = device;
        http->Login(request);
        ASSERT_TRUE(PumpReply());
        ASSERT_GT(http->UserInfo().GID, 0);
        ASSERT_TRUE(http->UserInfo().Gamer.has_value());
    }
    std::shared_ptr<RecordingScreens> screens;
};

TEST_F(HttpEconomyTest, RevengeListAndGunUpgradeAgainstTheServer) {
    GameServerProcess server;
    if (!server.running()) GTEST_SKIP() << "the game server is not built (target gameserver)";
    http->SetServerURL(server.Url());
    LogIn("device-base-1");
    http->RequestGetCuuThuList({});
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << popups->messages[0].title << ": " << popups->messages[0].message;
    EXPECT_TRUE(http->BSNCuuThuList.has_value());
    EXPECT_TRUE(screens->Has("RebuildRevenge"));

    http->RequestBSNGunUpgrade(999);  // a gun kind the server does not sell
    EXPECT_EQ(screens->calls.back(), "GunView off(wait)");
    ASSERT_TRUE(PumpReply());
    // A refused upgrade gives the picker its view back, refreshed from the user data.
    EXPECT_TRUE(screens->Has("RefreshGunPicking"));
    EXPECT_TRUE(screens->Has("GunView on"));
}

TEST_F(HttpEconomyTest, AnUpgradeTheServerDeclinesGivesTheViewBackWithItsReason) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":1,"Success":false,"RequestedGunType":1})", "text/plain");
    });
    http->SetServerURL(server.Url());
    http->RequestBSNGunUpgrade(1);
    ASSERT_TRUE(PumpReply());
    EXPECT_TRUE(screens->Has("RefreshGunPicking"));
    EXPECT_TRUE(screens->Has("GunView on"));
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].title, LocalizedText::Get("PopupGun_NotUpgradedTitle"));
    EXPECT_FALSE(screens->Has("Event BSNUpgradeGun")) << "nothing was bought";
}

TEST_F(HttpEconomyTest, WatchAdClaimIdsFollowTheClockTick) {
    using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;
    const auto a = http->MakeWatchAdClaim(RewardType::GEM, 1000);
    const auto b = http->MakeWatchAdClaim(RewardType::GEM, 1000);
    const auto c = http->MakeWatchAdClaim(RewardType::GEM, 1001);
    EXPECT_EQ(a.UniqueID, b.UniqueID);
    EXPECT_NE(a.UniqueID, c.UniqueID);
    EXPECT_EQ(a.UniqueID.size(), 32u);
    EXPECT_EQ(a.EncryptedKey.size(), 32u);
    EXPECT_EQ(a.Type, RewardType::GEM);
}

TEST_F(HttpEconomyTest, ATestSaveStartsATestRunOfTheSavedMap) {
    LocalServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":1,"Type":1,"Map":{"ID":12,"Layout":99}})", "text/plain");
    });
    http->SetServerURL(server.Url());
    http->PreviousStartMissionResponse = HTTPStartMissionResponse{};
    HTTPBSNSaveMapRequest request;
    request.Type = SaveMapType::TEST;
    http->RequestBSNSaveMap(request);
    ASSERT_TRUE(PumpReply());
    EXPECT_EQ(http->TestMapStatus, HTTP::TestMapType::ISTESTING);
    EXPECT_EQ(http->TestMapID, 12);
    ASSERT_TRUE(http->MapDefData.has_value());
    EXPECT_FALSE(http->PreviousStartMissionResponse.has_value());
}

TEST_F(HttpEconomyTest, UpgradeGunAddsAMissingGunAtLevelOne) {
    HTTPUserInfo user;
    user.GID = 3;
    http->SetUserInfo(user);
    EXPECT_EQ(http->UpgradeGun(4), 1);
    ASSERT_TRUE(http->UserInfo().BSNGunInfoList.has_value());
    EXPECT_EQ(http->UserInfo().BSNGunInfoList->size(), 1u);
    EXPECT_EQ(http->UserInfo().BSNGunInfoList->at(0).GID, 3);
    http->UserInfo().BSNGunInfoList->at(0).Level = 5;
    EXPECT_EQ(http->UpgradeGun(4), 5);
    EXPECT_EQ(http->UserInfo().BSNGunInfoList->size(), 1u);
}

}  // namespace
}  // namespace game
