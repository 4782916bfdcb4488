// Updates of one profile that race: client threads on loopback, two threads per account, repeating
// a mission start and its end; no update may be lost, in memory or in a file store whose log is
// copied into the database while the requests go on. (Throughput is measured by gameserver_load.)
#include "TestSupport.h"

#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace gstest {
namespace {

class LoadTest : public ServerTest {
protected:
    void SetUp() override {}

    void Start(std::string dbPath, gameserver::LogLimits log = {}) {
        gameserver::ServerOptions options;
        options.dbPath = std::move(dbPath);
        options.storeLog = log;
        options.startUnlimitedEnergyHours = 24;  // the energy cap would stop a run after 12 missions
        StartServer(options);
    }

    struct Race {
        std::vector<Player> players;     // one per account
        std::vector<long long> rewards;  // the battle points its accepted wins paid
        int sent = 0, failed = 0;
    };

    // `threads` clients, two per account, each sending requests while `more(sent by it)` holds.
    Race RaceAccounts(int threads, const std::function<bool(int)>& more) {
        const int accounts = threads / 2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        std::vector<std::promise<Player>> logins(static_cast<std::size_t>(accounts));
        std::vector<std::shared_future<Player>> players;
        for (auto& p : logins) players.push_back(p.get_future().share());
        std::vector<std::atomic<long long>> rewards(static_cast<std::size_t>(accounts));
        std::atomic<int> failed{0}, sent{0};

        auto worker = [&](int t) {
            const auto account = static_cast<std::size_t>(t / 2);
            Client client(server_->port(), server_->servicePath(), DevSettings().Cipher());
            int done = 0;
            auto ok = [&](Status status) {
                ++done;
                ++sent;
                if (status != Status::OK) ++failed;
                return status == Status::OK;
            };
            Player me;
            if (t % 2 == 0) {
                game::HTTPLoginRequest rq;
                rq.LoginType = game::LoginType::DEVICE_ID;
                rq.DeviceID = "load-" + std::to_string(account);
                auto rp = client.Call<Operation::Login>(rq);
                ok(rp.Status);
                me.gid = rp.GID;
                me.token = rp.AccessToken;
                logins[account].set_value(me);
            } else {
                me = players[account].get();
            }
            me.client = &client;
            while (more(done) && std::chrono::steady_clock::now() < deadline) {
                auto start = me.Call<Operation::StartMission>();
                if (!ok(start.Status) || !more(done)) continue;
                game::HTTPEndMissionRequest end;
                end.GameKey = start.GameKey;
                end.IsWin = true;
                end.BP = 1 + (done * 7 + t) % 97;
                if (ok(me.Call<Operation::EndMission>(end).Status)) rewards[account] += end.BP;
            }
        };
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back(worker, t);
        for (auto& w : workers) w.join();

        Race race;
        race.sent = sent.load();
        race.failed = failed.load();
        // Each account's first win of the mission also paid its first clear.
        const int firstClear = (*server_->tables().config().ChapterCfgList())[0].ListMission[0].BP;
        for (std::size_t a = 0; a < static_cast<std::size_t>(accounts); ++a) {
            race.players.push_back(players[a].get());
            race.rewards.push_back(rewards[a].load() + (rewards[a].load() > 0 ? firstClear : 0));
        }
        return race;
    }

    void ExpectNoUpdateLost(Race& race) {
        EXPECT_EQ(race.failed, 0);
        for (std::size_t a = 0; a < race.players.size(); ++a) {
            Player& p = race.players[a];
            p.client = client_.get();
            ASSERT_EQ(p.Call<Operation::UpdateUserInfo>().Status, Status::OK);
            EXPECT_EQ(p.gamer().BattlePoint, race.rewards[a]) << "account " << a;
        }
    }
};

TEST_F(LoadTest, EightClientsOnFourAccountsLoseNoUpdate) {
    Start(":memory:");
    constexpr int kThreads = 8, kPerThread = 40;
    Race race = RaceAccounts(kThreads, [](int done) { return done < kPerThread; });
    EXPECT_EQ(race.sent, kThreads * kPerThread) << "stopped by the time limit";
    ExpectNoUpdateLost(race);
}

TEST_F(LoadTest, AFileStoreCopiesItsLogWhileRequestsGoOnAndLosesNoUpdate) {
    const std::string db = ScratchDatabase("gameserver_load");
    // Copies of every 250 pages while requests go on; the log starts afresh at 1,000.
    constexpr gameserver::LogLimits kLog{250, 1000};
    Start(db, kLog);
    auto& store = server_->store();
    // Until the log started afresh three times (a few pages a request), within bounds.
    Race race = RaceAccounts(4, [&](int done) { return store.checkpoints() < 3 && done < 2000; });
    EXPECT_GE(store.checkpoints(), 3u);
    ExpectNoUpdateLost(race);

    // Each time the log started afresh: it holds the pages of about one interval, not of all three.
    constexpr std::uintmax_t kFrameBytes = 4096 + 24;
    EXPECT_LT(std::filesystem::file_size(db + "-wal"), kLog.restartPages * kFrameBytes * 5 / 2);

    // What the requests wrote is in the database file when it is opened afresh.
    Start(db);
    for (std::size_t a = 0; a < race.players.size(); ++a)
        EXPECT_EQ(Login("load-" + std::to_string(a)).gamer().BattlePoint, race.rewards[a]) << "account " << a;
}

}  // namespace
}  // namespace gstest
