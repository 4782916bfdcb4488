// Updates of one profile that race: 8 client threads × 40 start / end mission requests on loopback,
// two threads per account; no update may be lost. (Throughput is measured by gameserver_load.)
#include "TestSupport.h"

#include <future>
#include <thread>
#include <vector>

namespace gstest {
namespace {

class LoadTest : public ServerTest {
protected:
    void SetUp() override {
        gameserver::ServerOptions options;
        options.startUnlimitedEnergyHours = 24;  // the energy cap would stop a run after 12 missions
        StartServer(options);
    }
};

TEST_F(LoadTest, EightClientsOnFourAccountsLoseNoUpdate) {
    constexpr int kThreads = 8, kPerThread = 40, kAccounts = kThreads / 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<std::promise<Player>> logins(kAccounts);
    std::vector<std::shared_future<Player>> players;
    for (auto& p : logins) players.push_back(p.get_future().share());
    std::vector<std::atomic<long long>> rewards(kAccounts);
    std::atomic<int> failed{0}, sent{0};

    auto worker = [&](int t) {
        const int account = t / 2;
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
            logins[static_cast<std::size_t>(account)].set_value(me);
        } else {
            me = players[static_cast<std::size_t>(account)].get();
        }
        me.client = &client;
        while (done < kPerThread && std::chrono::steady_clock::now() < deadline) {
            auto start = me.Call<Operation::StartMission>();
            if (!ok(start.Status) || done >= kPerThread) continue;
            game::HTTPEndMissionRequest end;
            end.GameKey = start.GameKey;
            end.IsWin = true;
            end.BP = 1 + (done * 7 + t) % 97;
            if (ok(me.Call<Operation::EndMission>(end).Status))
                rewards[static_cast<std::size_t>(account)] += end.BP;
        }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, t);
    for (auto& th : threads) th.join();

    EXPECT_EQ(sent.load(), kThreads * kPerThread) << "stopped by the time limit";
    EXPECT_EQ(failed.load(), 0);
    for (int a = 0; a < kAccounts; ++a) {
        Player p = players[static_cast<std::size_t>(a)].get();
        p.client = client_.get();
        ASSERT_EQ(p.Call<Operation::UpdateUserInfo>().Status, Status::OK);
        EXPECT_EQ(p.gamer().BattlePoint, rewards[static_cast<std::size_t>(a)].load()) << "account " << a;
    }
}

}  // namespace
}  // namespace gstest
