// What the server keeps of what one player sends for others: runs checked before they are stored,
// under their recorder's name, for the table's days; a run too large for any mission refused at
// the door; two servers on one store file that agree; a full disk that logs only what happened;
// and large replies that hold up no other player.
#include "TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <functional>
#include <limits>

#include "engine/Log.h"
#include "load/LargeRun.h"

namespace gstest {
namespace {

// A match run as a client records it: a few samples over 20 s.
game::MissionReplayData SoundRun() {
    game::MissionReplayData run;
    // The fourth member grows by 0.5 a sample, from 0 to 19.5 at i = 39, so the last sample still
    // lies before the EndTime of 20.
    for (int i = 0; i < 40; ++i) run.ListPos.push_back({static_cast<float>(i), 0.5f, 2, 0.5f * static_cast<float>(i)});
    run.ListRot = {{0, 0.5f}, {90, 10}};
    // Two entries are needed: the spoiled cases below write fixedDeltaTime into entry 0 and
    // timeScale into entry 1.
    run.ListTimeScale = {{0.03f, 0.003f, 1}, {1, 0.033f, 2}};
    run.EndTime = 20;
    return run;
}

// Adds to the server fixture the two ends of a run's way: handing it in with a won mission, and
// looking at what the store then lists.
class RecordsTest : public ServerTest {
protected:
    // Wins the mission kept for player-versus-player matches (chapter 0, mission 2) with `run`.
    Status WinWithRun(Player& p, const game::MissionReplayBinaryString& run) {
        // Every call starts the mission anew, because the end request must carry the key that this
        // start returned; that is what lets tests call it in a loop. The player must have gone
        // through ClearStory(p, 2) before.
        game::HTTPStartMissionRequest start;
        start.MissionIdx = 2;
        auto s = p.Call<Operation::StartMission>(start);
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value
        // and so cannot stand in a function that returns a Status.
        EXPECT_EQ(s.Status, Status::OK) << s.ErrorMsg;
        game::HTTPEndMissionRequest end;
        end.GameKey = s.GameKey;
        end.IsWin = true;
        end.BP = 100;
        end.Replay = run;
        return p.Call<Operation::EndMission>(end).Status;
    }
    // The list is built before the lock is released on return, so a test can send the server
    // further requests right after looking.
    std::vector<std::pair<int, std::string>> StoredRuns() {
        auto lock = server_->store().Lock();
        return server_->store().ListReplays(0, 0, 50);
    }
};

TEST_F(RecordsTest, RunsNoMissionCanHaveRecordedAreNotStoredAndTheResultStands) {
    Player p = Login("recorder");
    ClearStory(p, 2);
    // Each case spoils one property of an otherwise sound run, so a failure names the single check
    // that let it through.
    struct Case {
        const char* name;
        std::function<void(game::MissionReplayData&)> craft;
    } const cases[] = {
        {"an EndTime of 0", [](game::MissionReplayData& r) { r.EndTime = 0; }},
        {"a physics step of 1e-30 s", [](game::MissionReplayData& r) { r.ListTimeScale[0].fixedDeltaTime = 1e-30f; }},
        {"a time scale that is no number",
         [](game::MissionReplayData& r) { r.ListTimeScale[1].timeScale = std::numeric_limits<float>::quiet_NaN(); }},
        {"units in a match run", [](game::MissionReplayData& r) { r.ListEnemies.resize(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::MissionReplayData run = SoundRun();
        c.craft(run);
        // A capture per round, so that the warning looked for below comes from this case and not
        // from the one before.
        engine::LogCapture log;
        // Copied before the win, because the player's record changes with it; the comparison shows
        // that dropping the run does not drop the points.
        const int bp = p.gamer().BattlePoint;
        EXPECT_EQ(WinWithRun(p, run.GenerateBinaryString()), Status::OK);
        EXPECT_GT(p.gamer().BattlePoint, bp) << "the win counts";
        EXPECT_TRUE(log.Contains("is not stored", engine::LogLevel::Warn));
        EXPECT_TRUE(StoredRuns().empty());
    }

    game::MissionReplayData named = SoundRun();
    named.PlayerName = "[ff0000]The Admin";
    ASSERT_EQ(WinWithRun(p, named.GenerateBinaryString()), Status::OK);
    // With exactly one run in the store, the replay given to the rival below can be compared with
    // `named` without knowing how an opponent is picked.
    ASSERT_EQ(StoredRuns().size(), 1u);
    Player rival = Login("rival");
    // ClearStory(p, 2) is what precedes a start of mission 2 elsewhere, so the + 1 takes the story
    // past the mission whose index the table gives.
    ClearStory(rival, other().PVPMissionOpenRequite + 1);
    game::HTTPStartMissionRequest match;
    match.Type = game::MISSION_TYPE::PVP;
    const auto started = rival.Call<Operation::StartMission>(match);
    ASSERT_EQ(started.Status, Status::OK) << started.ErrorMsg;
    ASSERT_TRUE(started.Replay);
    EXPECT_EQ(started.Replay->PlayerName, p.gamer().DisplayName) << "the recorder's own name, not the claimed one";
    // An exact comparison: the positions must come through the binary strings and the store
    // unchanged, although the name was replaced.
    EXPECT_EQ(started.Replay->ConvertToReplayData().ListPos, named.ListPos);
}

TEST_F(RecordsTest, ARunLargerThanTheLongestMissionIsRefusedAtTheDoor) {
    Player p = Login("flooder");
    ClearStory(p, 2);
    game::HTTPStartMissionRequest start;
    start.MissionIdx = 2;
    auto s = p.Call<Operation::StartMission>(start);
    game::HTTPEndMissionRequest end;
    // The account's id and token are filled in by hand, because this request goes out through
    // PostRaw to let the test see the HTTP status.
    end.GID = p.gid;
    end.AccessToken = p.token;
    end.GameKey = s.GameKey;
    end.IsWin = true;
    game::MissionReplayBinaryString run = SoundRun().GenerateBinaryString();
    // 10 << 20 is 10,485,760 characters in one list, far beyond the sound run it replaces; the
    // rest of the request stays valid, so size is the reason for the refusal.
    run.ListFireString.assign(std::size_t{10} << 20, 'A');
    end.Replay = run;
    const auto raw = client_->PostRaw("EndMission", client_->Body(platform::ToJsonText(end)));
    EXPECT_EQ(raw.http, 413);
    // Even the 413 carries a body that parses as the operation's own response, so a client that
    // reads only the JSON still gets a status.
    auto rp = platform::FromJsonText<game::HTTPEndMissionResponse>(raw.text);
    ASSERT_TRUE(rp);
    EXPECT_EQ(rp->Status, Status::E_SERVER_EXCEPTION);
    EXPECT_TRUE(StoredRuns().empty());

    // The largest run a mission may record goes through and is stored.
    end.Replay = gameserver::LargestRun();
    // The same game key is sent again. It is accepted only if the refused request left the mission
    // open, so this also shows that the refusal changed nothing.
    EXPECT_EQ(p.Call<Operation::EndMission>(end).Status, Status::OK);
    EXPECT_EQ(StoredRuns().size(), 1u);
}

TEST_F(RecordsTest, RunsStayTheTablesDaysAndAPlayerKeepsThreeMatchRuns) {
    Player p = Login("regular");
    ClearStory(p, 2);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(WinWithRun(p, SoundRun().GenerateBinaryString()), Status::OK);
    EXPECT_EQ(StoredRuns().size(), 3u) << "the newest three";

    Player q = Login("later");
    ClearStory(q, 2);
    // One minute past the limit: were the table to say 3 days, this would be 3 * 24 * 3600 + 60 =
    // 259,260 seconds. Time alone removes nothing here; the next stored run does.
    Advance(bsn().DaysToRemoveRevenge * 24 * 3600 + 60);
    ASSERT_EQ(WinWithRun(q, SoundRun().GenerateBinaryString()), Status::OK);
    const auto left = StoredRuns();
    // Of the three runs of the first player and the one of the second, just the last is within its
    // days.
    ASSERT_EQ(left.size(), 1u) << "the expired ones went when the next was stored";

    // A revenge entry takes its replay with it, when it expires or is removed.
    auto& store = server_->store();
    // Held to the end of the test: from here on the store is called directly, with times passed
    // in, and no request is sent to the server.
    auto lock = store.Lock();
    const auto now = Now().ticks;
    // Both replays would themselves last until now + 1000, well after the now + 20 used below, so
    // their disappearance can only come from their revenge entries.
    const int kept = store.InsertReplay(q.gid, 1, "BSN_Layout1", "{}", now + 1000);
    const int gone = store.InsertReplay(q.gid, 1, "BSN_Layout1", "{}", now + 1000);
    // The two entries name the same pair of players in opposite order and end at different times:
    // this one expires at now + 10, the next is removed by hand long before now + 5000.
    ASSERT_TRUE(store.InsertRevenge({0, p.gid, q.gid, now + 10, "{}", kept}));
    ASSERT_TRUE(store.InsertRevenge({0, q.gid, p.gid, now + 5000, "{}", gone}));
    // The order of the ids matters: it matches the second entry, whose replay is `gone`, and must
    // leave the first one for the expiry check.
    ASSERT_TRUE(store.RemoveRevenge(q.gid, p.gid));
    EXPECT_FALSE(store.LoadReplay(gone));
    ASSERT_TRUE(store.RemoveExpired(now + 20));
    EXPECT_FALSE(store.LoadReplay(kept)) << "its entry expired";
    EXPECT_TRUE(store.ListRevenge(p.gid, 0).empty());
}

// Two servers on one store file: what one saves the other serves at once, base maps and the order
// of missions included.
TEST_F(RecordsTest, TwoServersOnOneStoreFileAgree) {
    gameserver::ServerOptions options;
    options.dbPath = ScratchDatabase("gameserver_two");
    options.startGold = 100'000;
    StartServer(options);
    // These settings are given here because the second server is created directly and not through
    // the fixture's StartServer.
    options.assetRoot = kAssets;
    options.seed = 8;
    // A local copy lets the lambda capture the clock itself instead of the fixture, and the second
    // server then follows the test's time.
    auto clock = clock_;
    options.clock = [clock] { return platform::DateTime{clock->load()}; };
    std::string error;
    auto second = gameserver::GameServer::Create(DevSettings(), options, &error);
    ASSERT_TRUE(second) << error;
    // Port 0 lets the system choose a free one, so the second server cannot collide with the
    // first; the client below asks for the port it got.
    ASSERT_GT(second->Start(0), 0);
    Client other(second->port(), second->servicePath(), DevSettings().Cipher());

    Player viaFirst = Login("shared");
    // The copy keeps the id and token issued by the first server; only the client differs, so the
    // second server must accept a login it never handled.
    Player viaSecond = viaFirst;
    viaSecond.client = &other;
    ASSERT_EQ(viaSecond.Call<Operation::UpdateUserInfo>().Status, Status::OK);  // the second reads the maps
    game::BSNMapInfo map = viaFirst.info.BSNMapInfoList->front();
    map.listWaveInfo[0].Slot1 = "1_1";
    game::HTTPBSNSaveMapRequest save;
    save.Map = map;
    // Saved through the first server after the second has already read the old maps, so the second
    // must notice the change and not answer from what it read.
    ASSERT_EQ(viaFirst.Call<Operation::BSNSaveMap>(save).Status, Status::OK);
    ASSERT_EQ(viaSecond.Call<Operation::UpdateUserInfo>().Status, Status::OK);
    EXPECT_EQ(viaSecond.info.BSNMapInfoList->front().listWaveInfo[0].Slot1, "1_1") << "the saved map";

    ClearStory(viaFirst, 2);
    game::HTTPStartMissionRequest rq;
    rq.MissionIdx = 0;
    ASSERT_EQ(viaFirst.Call<Operation::StartMission>(rq).Status, Status::OK);
    rq.MissionIdx = 1;
    ASSERT_EQ(viaSecond.Call<Operation::StartMission>(rq).Status, Status::OK);
    // The first server itself started just mission 0. It must find mission 1 in the shared store
    // to restart the right one.
    const auto restarted = viaFirst.Call<Operation::RestartMission>(rq);
    ASSERT_EQ(restarted.Status, Status::OK) << restarted.ErrorMsg;
    EXPECT_EQ(restarted.MissionIdx, 1) << "the newest mission, started through the other server";
}

// When the disk fills, a request fails and its transaction is gone: the log tells that, and of no
// account that was not kept.
TEST_F(RecordsTest, AFullDiskLogsOnlyWhatHappened) {
    gameserver::ServerOptions options;
    options.dbPath = ScratchDatabase("gameserver_full");
    StartServer(options);
    // Creates one account while there is still room, so the limit below is taken from a store
    // already in use.
    Login("first");
    {
        auto lock = server_->store().Lock();
        gameserver::Statement pages(server_->store(), "PRAGMA page_count");
        ASSERT_TRUE(pages.Step());
        const std::int64_t count = pages.Int(0);
        // Ends the read before another statement on the same store sets the limit.
        pages.Reset();
        ASSERT_TRUE(gameserver::Statement(server_->store(), "PRAGMA max_page_count = " + std::to_string(count)).Step());
    }
    engine::LogCapture log;
    int refused = 0;
    // The first logins may still fit into free space of existing pages, so the loop goes on until
    // one is refused, with 300 as an upper bound.
    for (int i = 0; i < 300 && refused == 0; ++i) {
        game::HTTPLoginRequest rq;
        rq.LoginType = game::LoginType::DEVICE_ID;
        // The number makes each login a new account, and the 40 added characters use up the
        // remaining space sooner.
        rq.DeviceID = "full-" + std::to_string(i) + std::string(40, 'x');
        if (client_->Call<Operation::Login>(rq).Status != Status::OK) ++refused;
    }
    ASSERT_EQ(refused, 1) << "the disk filled";
    EXPECT_TRUE(log.Contains("full"));
    // SQLite may roll a transaction back by itself when the disk is full; a second ROLLBACK would
    // then fail with this message.
    EXPECT_FALSE(log.Contains("cannot rollback"));
    auto lock = server_->store().Lock();
    for (const auto& line : log.Lines()) {
        int gid = 0;
        // sscanf returns 1 only for lines that start with this text and a number; other lines are
        // passed over.
        if (std::sscanf(line.text.c_str(), "gameserver: new account %d", &gid) == 1) {
            EXPECT_TRUE(server_->store().LoadUser(gid)) << "logged but not kept: " << line.text;
        }
    }
}

// Clients that ask for a large replay and never read it hold at most the heavy requests' number of
// replies; past it they are told the server is busy, and other players are served meanwhile.
TEST_F(RecordsTest, UnreadLargeRepliesAreBoundedAndHoldUpNoOne) {
    Player defender = Login("watcher");
    Player attacker = Login("raider");
    {
        auto& store = server_->store();
        auto lock = store.Lock();
        // A day ahead, so neither the replay nor its entry expires while the test waits.
        const auto far = Now().ticks + platform::TimeSpan::kTicksPerDay;
        const int replay =
            store.InsertReplay(attacker.gid, 1, "BSN_Layout1", platform::ToJsonText(gameserver::LargestRun()), far);
        ASSERT_TRUE(store.InsertRevenge({0, defender.gid, attacker.gid, far, "{}", replay}));
    }
    game::HTTPGetCuuThuReplayRequest rq;
    rq.GID = defender.gid;
    rq.AccessToken = defender.token;
    rq.TargetGID = attacker.gid;
    const std::string body = client_->Body(platform::ToJsonText(rq));
    const std::string request = "POST " + server_->servicePath() + "/RequestGetCuuThuReplay HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // Must be at least maxHeavyRequests, or the count could not reach the limit checked below.
    constexpr int kUnread = 40;
    std::vector<int> sockets;
    for (int i = 0; i < kUnread; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // A small receive buffer, set before connect so that it already governs the connection's
        // window: the kernel cannot take in the large reply for a client that never reads.
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(server_->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
        sockets.push_back(fd);
    }
    const std::size_t limit = gameserver::HttpFrontOptions{}.maxHeavyRequests;
    // 50 looks 20 ms apart watch the bound for about a second, while the requests arrive and the
    // replies pile up.
    for (int i = 0; i < 50; ++i) {
        EXPECT_LE(server_->heavyRequests(), limit);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(server_->heavyRequests(), limit) << "the unread replies wait to be read";
    Player late = Login("latecomer");
    EXPECT_GT(late.gid, 0) << "a login is served meanwhile";
    // Closed only now, after the login: closing earlier would end the very wait that the login has
    // to get past.
    for (int fd : sockets) ::close(fd);
}

}  // namespace
}  // namespace gstest
