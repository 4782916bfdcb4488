// gameserver_replyload: other players' logins while clients fetch the largest replay a player may
// store, over and over, on a game server in this process (loopback).
//
//   gameserver_replyload [--fetchers 16] [--logins 4] [--seconds 5] [--threads 0] [--unread 128]
//                        [--db :memory:] [--max-ratio 2] [--assets DIR] [--version]
//
// 1. idle: `--logins` clients log their own accounts in, one request after the other, for
//    --seconds: the latency of each login.
// 2. loaded: the same, while `--fetchers` clients each fetch the replay of a revenge entry
//    (RequestGetCuuThuReplay; the run is gameserver::LargestRun, just within the bounds of a stored
//    run) in a loop, reading every reply whole.
// 3. unread: `--unread` connections ask for the replay and never read a byte; logins again, and the
//    server's heavy requests and this process's resident memory.
// Prints each phase's median and 90th percentile login, the fetches served and refused (busy),
// and the loaded median over the idle one; the exit status is 1 when that ratio passes --max-ratio.
// On a shared machine compare a few runs: other load weighs on single phases.
#include <httplib.h>
#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "LargeRun.h"
#include "cli/CommandLine.h"
#include "engine/Log.h"
#include "foundation/RecordChecks.h"
#include "platform/Cipher.h"
#include "platform/JsonRecord.h"
#include "platform/UrlEscape.h"

namespace {

using namespace game;
using Clock = std::chrono::steady_clock;

// Passed by const reference into each client thread, so it has to stay unchanged and outlive them;
// main builds it only once the server has started, because the port is read back from the server.
struct Target {
    int port = 0;
    std::string path;
    platform::AesCipher cipher;
};

// Encrypts the JSON with the service's cipher and puts the base64 text into the form field data.
// If encryption fails, the field goes out empty and the caller learns of it only through the
// server's answer.
std::string Body(const Target& t, const std::string& json) {
    auto base64 = platform::EncryptToBase64(json, t.cipher);
    return platform::FormEncode({{"data", platform::UrlEscape(base64 ? *base64 : std::string())}});
}

// Each client thread makes its own connection and keeps it open, so a timed login does not pay for
// a new connection each round. The 60 s read timeout lets a slow reply count as latency instead of
// failure, and no-delay keeps small requests from waiting in the TCP stack, which would distort
// the medians.
std::unique_ptr<httplib::Client> Connect(const Target& t) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", t.port);
    c->set_connection_timeout(std::chrono::seconds(5));
    c->set_read_timeout(std::chrono::seconds(60));
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    return c;
}

// Gives nullopt for a transport error, an HTTP status other than 200, a body that does not decrypt
// or parse, and a reply whose own Status is not OK. Callers cannot tell these apart; the loops
// count them all as failed.
std::optional<HTTPLoginResponse> Login(httplib::Client& c, const Target& t, const std::string& device) {
    HTTPLoginRequest rq;
    rq.LoginType = LoginType::DEVICE_ID;
    rq.DeviceID = device;
    auto res = c.Post((t.path + "/Login").c_str(), Body(t, platform::ToJsonText(rq)),
                      "application/x-www-form-urlencoded");
    if (!res || res->status != 200) return std::nullopt;
    auto plain = platform::DecryptFromBase64(res->body, t.cipher);
    auto rp = plain ? platform::FromJsonText<HTTPLoginResponse>(*plain) : std::nullopt;
    if (!rp || rp->Status != HTTP_STATUS_CODE::OK) return std::nullopt;
    return rp;
}

// Successful logins leave their time in ms; failed ones only raise the counter, so a quick refusal
// cannot pull the median down.
struct Latencies {
    std::vector<double> ms;
    int failed = 0;
    // Sorts ms in place, which is why it is not const, and takes the sample at the truncated index
    // without interpolating. With 10 samples, 0.5 gives index 4 (4.5 cut down) and 0.9 gives index
    // 8 (8.1 cut down). No samples give 0.
    double Percentile(double p) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))];
    }
};

// `clients` threads logging their accounts in, one login after the other, for `seconds`.
Latencies LoginLoop(const Target& t, int clients, double seconds) {
    // Sized before the first thread starts and never resized, so the references the threads hold
    // stay valid; each thread writes only its own element and needs no lock.
    std::vector<Latencies> each(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            auto c = Connect(t);
            Latencies& mine = each[static_cast<std::size_t>(i)];
            // The deadline is checked between logins, so one begun just before the end still runs
            // to completion and is counted.
            while (Clock::now() < end) {
                const auto start = Clock::now();
                const bool ok = Login(*c, t, "replyload-login-" + std::to_string(i)).has_value();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (ok)
                    mine.ms.push_back(ms);
                else
                    ++mine.failed;
            }
        });
    // The per-thread results may be read only after these joins.
    for (auto& th : threads) th.join();
    Latencies all;
    for (auto& l : each) {
        all.ms.insert(all.ms.end(), l.ms.begin(), l.ms.end());
        all.failed += l.failed;
    }
    return all;
}

// The second number in Linux's statm is the resident size in pages, hence the multiplication:
// 25600 pages of 4096 bytes are 104857600 bytes. An unreadable file gives 0. Server and clients
// share this process, so the figure covers both.
std::size_t ResidentBytes() {
    std::size_t pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void Report(const char* phase, Latencies& l) {
    const double median = l.Percentile(0.5), p90 = l.Percentile(0.9);
    std::printf("%-8s logins %6zu  median %7.2f ms  p90 %7.2f ms  failed %d\n", phase, l.ms.size(), median, p90,
                l.failed);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"logins while clients fetch the largest stored replay"};
    tavik::cli::Conventions(app, "gameserver_replyload");
    int fetchers = 16, logins = 4, threads = 0, unread = 128;
    double seconds = 5, maxRatio = 2;
    std::string db = ":memory:", assets = TAVIK_DEFAULT_ASSETS;
    app.add_option("--fetchers", fetchers, "clients fetching the replay in a loop")
        ->check(tavik::cli::Between(0, 256));
    app.add_option("--logins", logins, "clients logging in in a loop")->check(tavik::cli::Between(1, 64));
    app.add_option("--seconds", seconds, "length of each phase")->check(tavik::cli::Between(0.5, 600));
    app.add_option("--threads", threads, "serving threads (0: the server's default)")
        ->check(tavik::cli::Between(0, 256));
    app.add_option("--unread", unread, "connections asking for the replay and never reading")
        ->check(tavik::cli::Between(0, 1000));
    app.add_option("--db", db, "database of the game server")->check(tavik::cli::StoreFile());
    app.add_option("--max-ratio", maxRatio, "the loaded median login over the idle one at most")
        ->check(tavik::cli::MoreThan(0));
    app.add_option("--assets", assets, "asset root (tables, Settings/Protocol.json)")
        ->check(tavik::cli::ExistingFolder());
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;
    engine::Log::SetLevel(engine::LogLevel::Warn);

    std::string error;
    // Failures to set up exit with 2, which keeps them apart from the 1 of a completed measurement
    // that did not pass.
    auto settings = gameserver::LoadProtocolSettings(assets + "/Settings/Protocol.json", &error);
    if (!settings) {
        std::fprintf(stderr, "gameserver_replyload: %s\n", error.c_str());
        return 2;
    }
    gameserver::ServerOptions options;
    options.assetRoot = assets;
    options.dbPath = db;
    options.http.threads = threads;
    auto server = gameserver::GameServer::Create(*settings, std::move(options), &error);
    if (!server || server->Start(0) <= 0) {
        std::fprintf(stderr, "gameserver_replyload: %s\n", error.c_str());
        return 2;
    }
    const Target t{server->port(), server->servicePath(), settings->Cipher()};

    // The revenge entry whose replay the fetchers watch.
    auto setup = Connect(t);
    // These two accounts are separate from the replyload-login-N ones, so the timed logins never
    // touch the account whose access token the fetchers use.
    const auto defender = Login(*setup, t, "replyload-defender");
    const auto attacker = Login(*setup, t, "replyload-attacker");
    if (!defender || !attacker) {
        std::fprintf(stderr, "gameserver_replyload: the accounts do not log in\n");
        return 2;
    }
    const MissionReplayBinaryString run = gameserver::LargestRun();
    std::string why;
    // The run goes straight into the store below instead of through a player's request, so it is
    // checked here against the server's own tables first.
    if (!ReadCheckedRun(run, RunKind::BaseAttack, &server->tables().bsn(), &why)) {
        std::fprintf(stderr, "gameserver_replyload: the run is not one a player may store: %s\n", why.c_str());
        return 2;
    }
    {
        // The lock covers both inserts and is released at the end of this block, before any client
        // asks for the replay.
        auto& store = server->store();
        auto lock = store.Lock();
        // Both rows carry a time one day ahead on the server's clock. Three phases of at most 600
        // s each take about half an hour, so the run ends well before it.
        const std::int64_t far = server->rules().Now().ticks + platform::TimeSpan::kTicksPerDay;
        const int replay = store.InsertReplay(attacker->GID, 1, "BSN_Layout1", platform::ToJsonText(run), far);
        // A replay id of 0 means the insert failed, and the revenge row is then not attempted. The
        // row names the defender first and the attacker second, matching GID and TargetGID in the
        // fetch request below.
        if (!replay || !store.InsertRevenge({0, defender->GID, attacker->GID, far, "{}", replay})) {
            std::fprintf(stderr, "gameserver_replyload: cannot store the revenge entry\n");
            return 2;
        }
    }
    HTTPGetCuuThuReplayRequest fetch;
    fetch.GID = defender->GID;
    fetch.AccessToken = defender->AccessToken;
    fetch.TargetGID = attacker->GID;
    // Encrypted once and sent unchanged by all fetchers and unread connections, which keeps that
    // client work out of the loaded phase.
    const std::string fetchBody = Body(t, platform::ToJsonText(fetch));
    std::size_t textBytes = 0;
    for (const std::string* s : {&run.ListPosString, &run.ListRotString, &run.ListOtherString,
                                 &run.ListTimeScaleString, &run.ListFireString, &run.ListEnemiesString})
        textBytes += s->size();
    std::printf("the replay: %.2f MB of text (the bound: %.2f MB)\n", static_cast<double>(textBytes) / 1e6,
                static_cast<double>(RunLimits::kMaxTextBytes) / 1e6);
    // Done before the idle phase so that whatever a first login costs extra stays out of its
    // times. The result is ignored; an account that cannot log in shows up as failed in the loop.
    for (int i = 0; i < logins; ++i) Login(*setup, t, "replyload-login-" + std::to_string(i));  // the accounts

    Latencies idle = LoginLoop(t, logins, seconds);
    Report("idle", idle);

    std::atomic<bool> stop{false};
    // replyBytes is overwritten by each served reply, so it holds the size of one reply, not a
    // sum.
    std::atomic<long long> served{0}, busy{0}, replyBytes{0};
    std::vector<std::thread> fetching;
    for (int i = 0; i < fetchers; ++i)
        fetching.emplace_back([&] {
            auto c = Connect(t);
            while (!stop) {
                // The body is received in full but not decrypted, which spares the shared
                // processor that work. Outcomes other than 200 and 503 are not counted.
                auto res = c->Post((t.path + "/RequestGetCuuThuReplay").c_str(), fetchBody,
                                   "application/x-www-form-urlencoded");
                if (res && res->status == 200) {
                    ++served;
                    replyBytes = static_cast<long long>(res->body.size());
                } else if (res && res->status == 503) {
                    ++busy;
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the fetchers under way
    Latencies loaded = LoginLoop(t, logins, seconds);
    // Set only after the login loop returns, so the load lasts for the whole measurement. A
    // fetcher finishes its current request before it sees the flag, and the joins make the
    // counters final before they are printed.
    stop = true;
    for (auto& th : fetching) th.join();
    Report("loaded", loaded);
    std::printf("fetches  served %lld (%.1f/s, replies of %.2f MB), refused as busy %lld\n", served.load(),
                static_cast<double>(served.load()) / (seconds + 0.3), static_cast<double>(replyBytes.load()) / 1e6,
                busy.load());

    // Connections that ask and never read.
    const std::string request = "POST " + t.path + "/RequestGetCuuThuReplay HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(fetchBody.size()) + "\r\n\r\n" + fetchBody;
    // Taken before the first unread connection opens, as the base for the memory growth printed
    // below.
    const std::size_t before = ResidentBytes();
    std::vector<int> sockets;
    for (int i = 0; i < unread; ++i) {
        // Plain sockets are used because the HTTP client would read the reply.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) break;
        // Set before connect, since the receive window is settled from then on. A small buffer
        // keeps the kernel on this side from absorbing much of the reply, so most of it stays with
        // the server.
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(t.port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A partial send counts as failure too. The first failure ends the opening of connections,
        // and the phase runs with those already made; the report prints their actual number.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
            ::close(fd);
            break;
        }
        sockets.push_back(fd);
    }
    Latencies stalled = LoginLoop(t, logins, seconds);
    Report("unread", stalled);
    std::printf("unread   %zu connections: %zu heavy requests held, resident memory %.0f MB -> %.0f MB\n",
                sockets.size(), server->heavyRequests(), static_cast<double>(before) / 1e6,
                static_cast<double>(ResidentBytes()) / 1e6);
    // Closed only after the logins, the heavy request count and the memory reading, all of which
    // need the connections still pending.
    for (int fd : sockets) ::close(fd);

    // Medians of 2 ms idle and 3 ms loaded give 1.50. Without a successful idle login the ratio
    // becomes 0, and the failure counts in the return below decide the status.
    const double ratio = idle.Percentile(0.5) > 0 ? loaded.Percentile(0.5) / idle.Percentile(0.5) : 0;
    std::printf("loaded median login / idle median login: %.2f (at most %.2f)\n", ratio, maxRatio);
    server->Stop();
    // A failed login in the idle or loaded phase also gives 1, whatever the ratio. The unread
    // phase is only reported and does not affect the status.
    return ratio <= maxRatio && loaded.failed == 0 && idle.failed == 0 ? 0 : 1;
}
