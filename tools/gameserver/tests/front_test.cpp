// The HTTP listener: long bodies up to the limit, refusals past it (with a length or chunked),
// and many slow or idle connections that must not keep anyone else waiting.
#include "TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace gstest {
namespace {

// A plain TCP connection to the server, for requests no HTTP client would send; `from` is the
// loopback address it comes from (Linux answers on all of 127.0.0.0/8).
class Raw {
public:
    explicit Raw(int port, const char* from = "127.0.0.1") : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Raw() {
        if (fd_ >= 0) ::close(fd_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool connected() const { return connected_; }
    // False once the server no longer takes bytes (it closed the connection).
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Sends in pieces until everything is sent or the server answers (it need not read a request
    // it refuses to its end); false when the server closed first.
    bool SendUntilAnswered(std::string_view bytes) {
        while (!bytes.empty()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) return true;
            const std::size_t n = std::min<std::size_t>(bytes.size(), 64 * 1024);
            if (!Send(bytes.substr(0, n))) return false;
            bytes.remove_prefix(n);
        }
        return true;
    }
    // Tells the server that nothing more comes.
    void FinishSending() { ::shutdown(fd_, SHUT_WR); }
    // Whether something (a reply or the close) waits to be read, within `ms`.
    bool Readable(int ms) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // Everything the server sends until it closes the connection or `ms` pass.
    std::string ReadUntilClosed(int ms = 10000) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const auto n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
    bool closed() const { return closed_; }

private:
    int fd_;
    bool connected_ = false;
    bool closed_ = false;
};

// The status code and body of a reply read off the wire.
struct WireReply {
    int status = 0;
    std::string body;
};
WireReply ParseReply(const std::string& wire) {
    WireReply r;
    std::sscanf(wire.c_str(), "HTTP/1.1 %d", &r.status);
    const auto split = wire.find("\r\n\r\n");
    if (split != std::string::npos) r.body = wire.substr(split + 4);
    return r;
}

std::string PostHead(const std::string& target, const std::string& extra) {
    return "POST " + target +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" + extra +
           "\r\n";
}

std::string Chunked(const std::string& body, std::size_t chunk) {
    std::string out;
    char size[32];
    for (std::size_t at = 0; at < body.size(); at += chunk) {
        const std::string part = body.substr(at, chunk);
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// A ten-minute run as the game records it: ten position and heading samples a second, a shot a
// second, a jump now and then.
game::MissionReplayBinaryString TenMinuteRun() {
    game::MissionReplayData run;
    for (int i = 0; i < 6000; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        run.ListPos.push_back({std::sin(t) * 20, 0.5f, std::cos(t) * 20, t});
        run.ListRot.push_back({std::fmod(t * 37, 360.0f), t});
        if (i % 10 == 0) run.ListFire.push_back({t, 1, 2, 3, 0, t, 0, 25, 300, i / 10});
        if (i % 50 == 0) {
            game::OtherData jump;
            jump.SetJumpStart(t);
            run.ListOther.push_back(jump);
        }
    }
    run.EndTime = 600;
    run.PlayerName = "long runner";
    return run.GenerateBinaryString();
}

// Raw requests and the reply records they get.
class FrontTest : public ServerTest {
protected:
    std::string Path(const char* op) const { return server_->servicePath() + "/" + op; }
    std::string LoginBody(const std::string& device) const {
        game::HTTPLoginRequest rq;
        rq.LoginType = game::LoginType::DEVICE_ID;
        rq.DeviceID = device;
        return client_->Body(platform::ToJsonText(rq));
    }
    // The whole login request of a device, closing the connection after the reply.
    std::string LoginRequest(const std::string& device) const {
        const std::string body = LoginBody(device);
        return PostHead(Path("Login"),
                        "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n") +
               body;
    }
    // The reply record of a raw exchange.
    std::optional<game::HTTPLoginResponse> Record(const WireReply& r) const {
        auto plain = platform::DecryptFromBase64(r.body, DevSettings().Cipher());
        return plain ? platform::FromJsonText<game::HTTPLoginResponse>(*plain) : std::nullopt;
    }
};

TEST_F(FrontTest, AnEndWithATenMinuteReplayIsAcceptedWhole) {
    Player p = Login("marathon");
    ClearStory(p, 2);
    game::HTTPStartMissionRequest start;
    start.MissionIdx = 2;  // a mission whose wins are kept for player versus player
    auto run = p.Call<Operation::StartMission>(start);
    ASSERT_EQ(run.Status, Status::OK) << run.ErrorMsg;
    game::HTTPEndMissionRequest end;
    end.GID = p.gid;
    end.AccessToken = p.token;
    end.GameKey = run.GameKey;
    end.IsWin = true;
    end.Replay = TenMinuteRun();
    const std::string body = client_->Body(platform::ToJsonText(end));
    ASSERT_GT(body.size(), 10 * 17'000u) << "about 17 KB a minute";

    const auto raw = client_->PostRaw("EndMission", body);
    ASSERT_EQ(raw.http, 200);
    auto rp = platform::FromJsonText<game::HTTPEndMissionResponse>(raw.text);
    ASSERT_TRUE(rp);
    EXPECT_EQ(rp->Status, Status::OK) << rp->ErrorMsg;

    auto lock = server_->store().Lock();
    const auto kept = server_->store().ListReplays(0, 0, 1);
    ASSERT_EQ(kept.size(), 1u);
    const auto text = server_->store().LoadReplay(kept.front().first);
    ASSERT_TRUE(text);
    auto stored = *end.Replay;
    stored.PlayerName = p.gamer().DisplayName;  // a run goes out under its recorder's name
    EXPECT_EQ(platform::FromJsonText<game::MissionReplayBinaryString>(*text), stored);
}

class SmallLimitTest : public FrontTest {
protected:
    static constexpr std::size_t kLimit = 64 * 1024;
    void SetUp() override {
        gameserver::ServerOptions options;
        options.http.maxBodyBytes = kLimit;
        options.http.maxHeaderBytes = 4096;
        StartServer(options);
    }
};

TEST_F(SmallLimitTest, BodiesPastTheLimitGet413AndStatus3HoweverTheyCome) {
    const std::string padding = "&pad=" + std::string(kLimit, 'x');  // a valid login, then too much
    struct Case {
        const char* name;
        std::string head, body;
    } cases[] = {
        {"a length past the limit, body never sent", PostHead(Path("Login"), "Content-Length: 99999999\r\n"),
         ""},
        {"a body just past the limit",
         PostHead(Path("Login"), "Content-Length: " + std::to_string(kLimit + 1) + "\r\n"),
         std::string(kLimit + 1, 'x')},
        {"chunks past the limit", PostHead(Path("Login"), "Transfer-Encoding: chunked\r\n"),
         Chunked(LoginBody("chunky") + padding, 8192)},
        {"one chunk announcing too much", PostHead(Path("Login"), "Transfer-Encoding: chunked\r\n"),
         "fffffff\r\n" + std::string(1000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Raw raw(server_->port());
        ASSERT_TRUE(raw.connected());
        raw.Send(c.head);
        raw.Send(c.body);  // the server may stop reading part-way
        raw.FinishSending();
        const auto reply = ParseReply(raw.ReadUntilClosed());
        EXPECT_TRUE(raw.closed()) << "the rest of such a body is not read";
        EXPECT_EQ(reply.status, 413);
        const auto rp = Record(reply);
        ASSERT_TRUE(rp) << reply.body;
        EXPECT_EQ(rp->Status, Status::E_SERVER_EXCEPTION);
        EXPECT_NE(rp->ErrorMsg.find(std::to_string(kLimit)), std::string::npos) << rp->ErrorMsg;
    }

    // A chunked body within the limit is read like any other.
    Raw raw(server_->port());
    raw.Send(PostHead(Path("Login"), "Transfer-Encoding: chunked\r\nConnection: close\r\n") +
             Chunked(LoginBody("chunky"), 100));
    const auto reply = ParseReply(raw.ReadUntilClosed());
    EXPECT_EQ(reply.status, 200);
    const auto rp = Record(reply);
    ASSERT_TRUE(rp);
    EXPECT_EQ(rp->Status, Status::OK) << rp->ErrorMsg;

    // Headers past their limit: 431, and the server goes on.
    Raw big(server_->port());
    big.Send(PostHead(Path("Login"), "X-Filler: " + std::string(8192, 'y') + "\r\n"));
    EXPECT_EQ(ParseReply(big.ReadUntilClosed()).status, 431);
    Login("after-the-refusals");
}

std::string Repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(SmallLimitTest, MalformedRequestsEndTheirOwnConnectionAlone) {
    // The chunked login without its last chunk, so that each case can end it its own way.
    std::string chunks = Chunked(LoginBody("trailers"), 100);
    chunks.resize(chunks.size() - 5);
    const std::string chunked = PostHead(Path("Login"), "Transfer-Encoding: chunked\r\n") + chunks;
    const auto trailer = [&](const std::string& fields) { return chunked + "0\r\n" + fields + "\r\n"; };
    const std::string head = PostHead(Path("Login"), "Transfer-Encoding: chunked\r\n");
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    } cases[] = {
        // The trailer counts with the header against the header's 4 KB.
        {"a trailer field of 65,535 bytes", trailer("X-Big: " + std::string(65535, 'y') + "\r\n"), 431},
        {"a trailer field of 70,000 bytes", trailer("X-Big: " + std::string(70000, 'y') + "\r\n"), 431},
        {"200,000 small trailer fields", trailer(Repeated("a: b\r\n", 200'000)), 431},
        {"a trailer under 4 KB that passes it with the header",
         trailer(Repeated("X-Field: 0123456789\r\n", 190)), 431},
        {"a chunk size that is not a number", head + "zz\r\nabc\r\n0\r\n\r\n", 400},
        {"a chunk size past 64 bits", head + "1ffffffffffffffff\r\nabc\r\n0\r\n\r\n", 400},
        {"a chunk size line of 70,000 bytes", head + "3;" + std::string(70000, 'e') + "\r\nabc\r\n0\r\n\r\n",
         431},
        {"10,000 header fields", PostHead(Path("Login"), Repeated("a: b\r\n", 10'000)), 431},
        {"a header field of 70,000 bytes",
         PostHead(Path("Login"), "X-Big: " + std::string(70000, 'y') + "\r\n"), 431},
        {"a target of 70,000 bytes", "POST /" + std::string(70000, 't') + " HTTP/1.1\r\n\r\n", 431},
        {"a request line that is not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"a length that is not a number", PostHead(Path("Login"), "Content-Length: lots\r\n"), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Raw raw(server_->port());
        ASSERT_TRUE(raw.connected());
        raw.SendUntilAnswered(c.bytes);
        raw.FinishSending();
        EXPECT_EQ(ParseReply(raw.ReadUntilClosed()).status, c.status);
        EXPECT_TRUE(raw.closed());
    }

    // A trailer within the limit is read like the rest of the request.
    Raw small(server_->port());
    small.Send(trailer("X-Checksum: 1234\r\nX-Note: fine\r\n"));
    small.FinishSending();
    const auto reply = ParseReply(small.ReadUntilClosed());
    EXPECT_EQ(reply.status, 200);
    const auto rp = Record(reply);
    ASSERT_TRUE(rp) << reply.body;
    EXPECT_EQ(rp->Status, Status::OK) << rp->ErrorMsg;
    Login("after-the-malformed-requests");
}

class BufferLimitTest : public SmallLimitTest {
protected:
    void SetUp() override {
        gameserver::ServerOptions options;
        options.http.maxBodyBytes = kLimit;
        options.http.maxBufferedBytes = 100 * 1024;
        StartServer(options);
    }
};

TEST_F(BufferLimitTest, BodiesInReadingAreHeldToTheListenersTotal) {
    // Two bodies of 60 KB, each within the limit but not both at once. Both are read to 50 KB
    // first (the server is watched until it holds them), so the one whose rest comes first is the
    // one that passes the total: it is refused as busy, and the other then goes through.
    std::string body = LoginBody("buffered");
    body += "&pad=" + std::string(60'000 - body.size() - 5, 'x');
    const std::string head = PostHead(
        Path("Login"), "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n");
    const auto waitForBuffered = [&](std::size_t bytes) {
        for (int i = 0; i < 2000 && server_->bufferedBodyBytes() < bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return server_->bufferedBodyBytes();
    };
    Raw a(server_->port()), b(server_->port());
    ASSERT_TRUE(a.Send(head + body.substr(0, 50'000)));
    ASSERT_EQ(waitForBuffered(50'000), 50'000u);
    ASSERT_TRUE(b.Send(head + body.substr(0, 50'000)));
    ASSERT_EQ(waitForBuffered(100'000), 100'000u);

    const auto finish = [&](Raw& r) {
        r.Send(body.substr(50'000));
        r.FinishSending();
        const auto reply = ParseReply(r.ReadUntilClosed());
        const auto rp = Record(reply);
        EXPECT_TRUE(rp) << reply.body;
        if (rp) {
            EXPECT_EQ(rp->Status, reply.status == 200 ? Status::OK : Status::E_SERVER_EXCEPTION) << rp->ErrorMsg;
        }
        return reply.status;
    };
    EXPECT_EQ(finish(a), 503);
    EXPECT_EQ(finish(b), 200);
    for (int i = 0; i < 2000 && server_->bufferedBodyBytes() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server_->bufferedBodyBytes(), 0u) << "nothing stays counted";
}

// Deadlines far beyond the test, so that the slow and idle connections stay however slow the machine.
class ManyConnectionsTest : public FrontTest {
protected:
    void SetUp() override {
        gameserver::ServerOptions options;
        options.http.requestTimeout = std::chrono::minutes(10);
        options.http.idleTimeout = std::chrono::minutes(10);
        StartServer(options);
    }
};

TEST_F(ManyConnectionsTest, SlowAndIdleConnectionsDoNotHoldUpALogin) {
    // 64 clients that send their headers a byte at a time and never get to the end of them.
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<Raw>(server_->port()));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->Send("POST " + server_->servicePath() + "/Login HTTP/1.1\r\nX-Slow: "));
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        ~Joiner() {
            stop = true;
            for (auto& t : threads) t.join();
        }
    } joiner{stop, threads};
    threads.emplace_back([&] {
        while (!stop) {
            for (auto& s : slow) s->Send("z");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // 64 clients that keep their connection alive after a request.
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(
            std::make_unique<Client>(server_->port(), server_->servicePath(), DevSettings().Cipher()));
        ASSERT_EQ(idle.back()->PostRaw("NoSuchOperation", "").http, 404);
    }
    // And a few that never stop asking.
    std::atomic<int> busyCalls{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            Client c(server_->port(), server_->servicePath(), DevSettings().Cipher());
            game::HTTPLoginRequest rq;
            rq.LoginType = game::LoginType::DEVICE_ID;
            rq.DeviceID = "busy-" + std::to_string(i);
            while (!stop) {
                c.Call<Operation::Login>(rq);
                ++busyCalls;
            }
        });
    for (int i = 0; i < 12000 && (server_->connections() < 132 || busyCalls < 4); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(server_->connections(), 132u);
    EXPECT_GE(busyCalls.load(), 4);

    // Served while all of them are held open.
    Client fresh(server_->port(), server_->servicePath(), DevSettings().Cipher(), std::chrono::seconds(30));
    game::HTTPLoginRequest rq;
    rq.LoginType = game::LoginType::DEVICE_ID;
    rq.DeviceID = "the-one-who-waits";
    const auto rp = fresh.Call<Operation::Login>(rq);
    EXPECT_EQ(rp.Status, Status::OK) << rp.ErrorMsg;
}

// Lets this process hold `files` descriptors; false when the system refuses.
bool RaiseOpenFileLimit(rlim_t files) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= files) return true;
    limit.rlim_cur = files;
    if (limit.rlim_max < files) limit.rlim_max = files;  // allowed to a privileged process only
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

TEST_F(ManyConnectionsTest, IdleConnectionsOfOneAddressLeaveOtherAddressesTheirShare) {
    constexpr std::size_t kFlood = 4200;
    const std::size_t slots = server_->rules().options().http.maxConnections;
    ASSERT_LT(slots, kFlood);
    // Both ends of every connection are in this process.
    if (!RaiseOpenFileLimit(2 * kFlood + 1024))
        GTEST_SKIP() << "the system does not allow " << 2 * kFlood + 1024 << " open files";

    // One address takes every slot; the connections past them are answered 503 and closed.
    std::vector<std::unique_ptr<Raw>> flood;
    for (std::size_t i = 0; i < kFlood; ++i) {
        flood.push_back(std::make_unique<Raw>(server_->port()));
        ASSERT_TRUE(flood.back()->connected()) << i;
    }
    std::size_t refused = 0;
    std::vector<bool> answered(kFlood, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (refused < kFlood - slots && std::chrono::steady_clock::now() < deadline) {
        for (std::size_t i = 0; i < kFlood; ++i)
            if (!answered[i] && flood[i]->Readable(0)) {
                answered[i] = true;
                if (ParseReply(flood[i]->ReadUntilClosed()).status == 503) ++refused;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(refused, kFlood - slots);
    EXPECT_EQ(std::count(answered.begin(), answered.begin() + static_cast<std::ptrdiff_t>(slots), true), 0)
        << "the first connections hold the slots";
    EXPECT_EQ(server_->connections(), slots);

    // Another address gets a slot: the newest idle connection of the one over its share gives it up.
    Raw waiting(server_->port(), "127.0.0.2");
    ASSERT_TRUE(waiting.connected());
    flood[slots - 1]->ReadUntilClosed();
    EXPECT_TRUE(flood[slots - 1]->closed());
    // The flooding address, past its share, gets no further slot.
    Raw more(server_->port());
    EXPECT_EQ(ParseReply(more.ReadUntilClosed()).status, 503);

    // A login from the other address is served at once.
    const auto start = std::chrono::steady_clock::now();
    Raw login(server_->port(), "127.0.0.2");
    ASSERT_TRUE(login.Send(LoginRequest("beside-the-flood")));
    const auto reply = ParseReply(login.ReadUntilClosed(60000));
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("login_ms", std::to_string(ms));
    ASSERT_EQ(reply.status, 200);
    const auto rp = Record(reply);
    ASSERT_TRUE(rp) << reply.body;
    EXPECT_EQ(rp->Status, Status::OK) << rp->ErrorMsg;
    flood[slots - 2]->ReadUntilClosed();
    EXPECT_TRUE(flood[slots - 2]->closed()) << "the next newest gave its slot to the login";
    EXPECT_FALSE(flood[0]->Readable(0)) << "the oldest keep theirs";
}

// The server in a process of its own, so that its resident size is its own.
TEST(FrontProcess, ATrailerBurstIsRefusedAndLeavesTheResidentSizeNearItsStart) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << "first line: " << server.firstLine();
    Client client(server.port(), "/Server/WebService/User.asmx", DevSettings().Cipher());
    ASSERT_EQ(client.LoginDevice("before-the-burst"), Status::OK);
    const std::size_t before = server.ResidentBytes();
    ASSERT_GT(before, 0u);

    // Eight requests at once, each with two million small trailer fields (24 MB).
    const std::string burst =
        PostHead("/Server/WebService/User.asmx/Login", "Transfer-Encoding: chunked\r\n") + "1\r\nx\r\n0\r\n" +
        Repeated("X-Field: 1\r\n", 2'000'000) + "\r\n";
    std::vector<int> statuses(8, 0);
    {
        std::vector<std::thread> senders;
        for (auto& status : statuses)
            senders.emplace_back([&, port = server.port()] {
                Raw raw(port);
                raw.SendUntilAnswered(burst);
                raw.FinishSending();
                status = ParseReply(raw.ReadUntilClosed(30000)).status;
            });
        for (auto& t : senders) t.join();
    }
    for (int status : statuses) EXPECT_EQ(status, 431);
    ASSERT_TRUE(server.alive());
    const std::size_t after = server.ResidentBytes();
    RecordProperty("resident_before_kb", std::to_string(before / 1024));
    RecordProperty("resident_after_kb", std::to_string(after / 1024));
    EXPECT_LT(after, before + (std::size_t{64} << 20))
        << "from " << before / 1024 << " KB to " << after / 1024 << " KB";
    EXPECT_EQ(client.LoginDevice("after-the-burst"), Status::OK);
}

class DeadlineTest : public ServerTest {
protected:
    void SetUp() override {
        gameserver::ServerOptions options;
        options.http.requestTimeout = std::chrono::milliseconds(200);
        options.http.idleTimeout = std::chrono::milliseconds(200);
        StartServer(options);
    }
};

TEST_F(DeadlineTest, ASlowRequestAndAnIdleConnectionAreClosedAtTheirDeadlines) {
    Raw slow(server_->port());
    ASSERT_TRUE(slow.Send("POST " + server_->servicePath() + "/Login HTTP/1.1\r\nHo"));
    slow.ReadUntilClosed();
    EXPECT_TRUE(slow.closed());

    Raw idle(server_->port());
    game::HTTPLoginRequest rq;
    rq.LoginType = game::LoginType::DEVICE_ID;
    rq.DeviceID = "idler";
    const std::string body = client_->Body(platform::ToJsonText(rq));
    ASSERT_TRUE(idle.Send(PostHead(server_->servicePath() + "/Login",
                                   "Content-Length: " + std::to_string(body.size()) + "\r\n") +
                          body));
    const auto reply = ParseReply(idle.ReadUntilClosed());
    EXPECT_EQ(reply.status, 200) << "answered, then closed once idle";
    EXPECT_TRUE(idle.closed());
    for (int i = 0; i < 2000 && server_->connections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server_->connections(), 0u);
}

}  // namespace
}  // namespace gstest
