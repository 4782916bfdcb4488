#pragma once
// A mission against the game server: the built game server as a child process on 127.0.0.1, the
// server client logged in as a new player who has started a story mission, the server client's
// mission hooks routed to the HUD's popups as the mission runtime routes them, and frames that
// wait for the replies in flight before each step, so that a reply lands in the first frame after
// its request whatever the machine's load (as the headless runner plays).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hud_support.h"
#include "mission/MissionOperations.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "net/HTTP.h"
#include "net/tests/NetTestSupport.h"
#include "platform/Http.h"

namespace game::hudtest {

// The end's bookkeeping and request as the mission keeps them, and the revive the mission manager
// performs.
class TestMissionFlow : public IMissionFlow {
public:
    void CountLossOnce() override { missionops::CountLossOnce(); }
    void ReportEndOnce(bool win, std::optional<bool> x5) override { missionops::ReportEndOnce(win, x5); }
    void SendEndMission(HTTPEndMissionRequest request) override { missionops::SendEndMission(std::move(request)); }
    void TrackEvent(const std::string& name, const platform::AnalyticsParams&) override {
        events.push_back(name);
    }
    void MarkTutorialDone() override {}
    void RestartLevelLocally() override {}
    void RevivePlayer() override {
        ++revives;
        if (IGameManager* gm = IGameManager::Instance()) gm->HoiSinhMainPlayerInStoryMode();
    }
    std::optional<MissionReplayBinaryString> ReplayOfRun(bool) override { return std::nullopt; }
    std::vector<std::string> events;
    int revives = 0;
};

// The mission screens of the server client's replies: the HUD's popups through their factory.
class TestMissionScreens : public IMissionScreens {
public:
    void PlaySoundStartBattle() override {}
    void PlaySoundConfirmHoiSinh() override {}
    bool IsFarmPopupOpen() const override { return false; }
    void StopFarmRollingAt(const std::string&) override {}
    void CloseFarmPopup() override {}
    void CloseFarmCyclePopup() override {}
    void OpenPvpPreMatch(const std::string&) override {}
    void ClosePvpInfoPopup() override {}
    void ShowInGameScreen() override {}
    void OpenEnergyPopup() override { opened.push_back("Energy"); }
    void OpenPurchasePopup() override { opened.push_back("Purchase"); }
    void CloseDefeatPopup() override { IMissionPopups::Get()->PopupMissionLose_DestroyPopup(); }
    void OpenBossPopup(const std::optional<BossHitInfo>&) override {}
    void SetDailyEventCooldown(platform::DateTime) override {}
    void CloseDailyEventPopup() override {}
    void OpenBossResult(const HTTPEndBossMissionResponse& reply) override {
        IMissionPopups::Get()->PopupHoanThanh_CreateHoanThanhBoss(reply);
    }
    std::vector<std::string> opened;
};

class ServerMission : public MissionFixture {
protected:
    // Server options and the story mission the player starts.
    virtual std::vector<std::string> ServerOptions() const { return {}; }
    virtual int StartMissionIndex() const { return 0; }

    void SetUp() override {
        beforeFrame = [] {
            EXPECT_TRUE(platform::HttpClient::WaitForReplies(kReplyWaitSeconds)) << "a reply never came";
        };
        server_ = std::make_unique<testing::GameServerProcess>(ServerOptions());
        if (!server_->running()) GTEST_SKIP() << "the game server is not built (target gameserver)";
        http = HTTP::Instance();
        http->SetServerURL(server_->Url());
        http->SetTimeoutOverride(30);
        netPopups = std::make_shared<testing::RecordingPopups>();
        scenes = std::make_shared<testing::RecordingScenes>();
        flow = std::make_shared<TestMissionFlow>();
        screens = std::make_shared<TestMissionScreens>();
        http->SetPopups(netPopups);
        http->SetSceneLoader(scenes);
        http->SetMissionFlow(flow);
        http->SetMissionScreens(screens);
        login = std::make_shared<testing::RecordingLoginFlow>();
        http->SetLoginFlow(login);

        HTTPLoginRequest request;
        request.LoginType = LoginType::DEVICE_ID;
        request.DeviceID = "hud-device";
        http->Login(request);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(login->accepted, 1) << Messages();
        HTTPStartMissionRequest start;
        start.Type = MISSION_TYPE::STORY;
        start.MissionIdx = StartMissionIndex();
        http->StartMission(start);
        ASSERT_TRUE(PumpReply());
        ASSERT_TRUE(http->PreviousStartMissionResponse.has_value()) << Messages();
        OpenMission();
    }
    void TearDown() override {
        // Nothing may be in flight when the World goes.
        platform::HttpClient::WaitIdle(30);
    }

    // A bound for a reply that never comes: far past the requests' own time-out (30 s), after
    // which a request ends as failed.
    static constexpr double kReplyWaitSeconds = 120;

    // Frames until `done`, at most `frames` of them.
    bool Pump(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; !done(); ++i) {
            if (i == frames) return false;
            Frames(1);
        }
        return true;
    }
    // The replies handled so far (each closes the network wait).
    int Replies() const { return netPopups->waitCloses; }
    // Frames until a reply past the first `seen` is handled. Count them before whatever sends the
    // request: a reply lands in the frame after its request, which may be one a tap steps itself.
    bool PumpReply(int seen) {
        return Pump([&] { return netPopups->waitCloses > seen; });
    }
    // The same for a request sent outside a frame.
    bool PumpReply() { return PumpReply(Replies()); }
    std::string Messages() const {
        std::string out;
        for (const auto& m : netPopups->messages) out += m.title + ": " + m.message + "\n";
        return out;
    }
    const GamerInfo& Gamer() const { return *http->UserInfo().Gamer; }

    std::unique_ptr<testing::GameServerProcess> server_;
    HTTP* http = nullptr;
    std::shared_ptr<testing::RecordingPopups> netPopups;
    std::shared_ptr<testing::RecordingScenes> scenes;
    std::shared_ptr<TestMissionFlow> flow;
    std::shared_ptr<TestMissionScreens> screens;
    std::shared_ptr<testing::RecordingLoginFlow> login;
};

}  // namespace game::hudtest
