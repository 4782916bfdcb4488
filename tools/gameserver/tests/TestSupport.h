#pragma once
// The tests' own small client of the game server, and a fixture that runs a server in process on
// 127.0.0.1 with a manual clock and a fixed seed.
//
// The client builds the wire frame from the platform primitives itself (cipher, Base64, the URL
// escape and the form encoding), so the server's frame code is checked against an independent
// encoder, and reads each reply into the operation's response record.
#include <gtest/gtest.h>
#include <httplib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "ProfileText.h"
#include "platform/Cipher.h"
#include "platform/Digest.h"
#include "platform/JsonRecord.h"
#include "platform/UrlEscape.h"

namespace gstest {

using game::Operation;
using game::OperationTraits;
using Status = game::HTTP_STATUS_CODE;

inline const std::string kAssets = TAVIK_TEST_ASSETS;

inline gameserver::ProtocolSettings DevSettings() {
    std::string error;
    auto s = gameserver::LoadProtocolSettings(kAssets + "/Settings/Protocol.json", &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : gameserver::ProtocolSettings{};
}

// One raw exchange: the HTTP status and the deciphered reply text (empty when none arrived).
struct RawReply {
    int http = 0;
    std::string text;
};

class Client {
public:
    Client(int port, std::string servicePath, platform::AesCipher cipher,
           std::chrono::seconds readTimeout = std::chrono::seconds(20))
        : http_("127.0.0.1", port), path_(std::move(servicePath)), cipher_(cipher) {
        http_.set_connection_timeout(std::chrono::seconds(5));
        http_.set_read_timeout(readTimeout);
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
    }
    ~Client() { http_.stop(); }  // closes the kept-alive connection at once
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The request body of a JSON text: Base64 of the cipher text, URL-escaped, then form-encoded.
    std::string Body(const std::string& json) const {
        auto base64 = platform::EncryptToBase64(json, cipher_);
        return platform::FormEncode({{"data", platform::UrlEscape(base64 ? *base64 : std::string())}});
    }

    RawReply PostRaw(std::string_view operation, const std::string& body) {
        auto res = http_.Post((path_ + "/" + std::string(operation)).c_str(), body,
                              "application/x-www-form-urlencoded");
        if (!res) return {};
        auto plain = platform::DecryptFromBase64(res->body, cipher_);
        return {res->status, plain ? *plain : res->body};
    }

    // Sends a request record as operation Op; the reply as the operation's response record, or a
    // record with Status 0 (and a test failure) when the reply does not read.
    template <Operation Op>
    typename OperationTraits<Op>::Response Call(const typename OperationTraits<Op>::Request& rq) {
        using Resp = typename OperationTraits<Op>::Response;
        const RawReply raw = PostRaw(OperationTraits<Op>::path, Body(platform::ToJsonText(rq)));
        std::string error;
        auto rp = platform::FromJsonText<Resp>(raw.text, &error);
        if (raw.http != 200 || !rp) {
            ADD_FAILURE() << OperationTraits<Op>::path << ": HTTP " << raw.http
                          << ", reply does not read: " << error;
            return Resp{};
        }
        return *rp;
    }

    // Logs a device account in (made at its first login): the reply's status.
    Status LoginDevice(const std::string& device) {
        game::HTTPLoginRequest rq;
        rq.LoginType = game::LoginType::DEVICE_ID;
        rq.DeviceID = device;
        return Call<Operation::Login>(rq).Status;
    }

private:
    httplib::Client http_;
    std::string path_;
    platform::AesCipher cipher_;
};

// A logged-in player: stamps its GID and token into every request.
struct Player {
    Client* client = nullptr;
    int gid = 0;
    std::string token;
    game::HTTPUserInfo info;  // the last user data seen

    template <Operation Op>
    typename OperationTraits<Op>::Response Call(typename OperationTraits<Op>::Request rq = {}) {
        rq.GID = gid;
        rq.AccessToken = token;
        auto rp = client->Call<Op>(rq);
        Remember(rp);
        return rp;
    }
    const game::GamerInfo& gamer() const { return *info.Gamer; }

private:
    template <class Resp>
    void Remember(const Resp& rp) {
        if constexpr (requires { rp.UpdateUserInfo; }) {
            if (rp.UpdateUserInfo) info = *rp.UpdateUserInfo;
        } else if constexpr (requires { rp.updateUserInfo; }) {
            if (rp.updateUserInfo) info = *rp.updateUserInfo;
        } else if constexpr (requires { rp.UInfo; }) {
            if (rp.UInfo) info = *rp.UInfo;
        }
    }
};

// The gameserver program as a child process on an ephemeral port (its first line names the port);
// killed when it goes, unless Terminate stopped it first.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args{GAMESERVER_EXE, "--port", "0", "--db", ":memory:", "--assets", kAssets};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        if (pid_ < 0) return;
        firstLine_ = ReadLine(30000);
        std::sscanf(firstLine_.c_str(), "listening on %d", &port_);
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }
    // False once it has exited (it is reaped then).
    bool alive() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
    }

    // Sends SIGTERM and waits up to `ms` for the exit: the wait status, or none (then it is killed).
    std::optional<int> Terminate(int ms) {
        if (pid_ <= 0 || kill(pid_, SIGTERM) != 0) return std::nullopt;
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    // Its resident memory now, in bytes (0 when it cannot be read).
    std::size_t ResidentBytes() const {
        std::size_t pages = 0, resident = 0;
        if (FILE* f = std::fopen(("/proc/" + std::to_string(pid_) + "/statm").c_str(), "r")) {
            if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    }

private:
    std::string ReadLine(int ms) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    std::string firstLine_;
};

class ServerTest : public ::testing::Test {
protected:
    // A fixed starting day: 2 March 2024, 10:00 server time.
    static constexpr std::int64_t kStart = 638'449'704'000'000'000;

    void SetUp() override { StartServer({}); }

    // The server is stopped before the test's database files are removed.
    void TearDown() override {
        client_.reset();
        server_.reset();
        for (const auto& file : databases_) RemoveDatabase(file);
    }

    // A database file of this test's own (none left from an earlier run); it and its journal files
    // are removed when the test ends.
    std::string ScratchDatabase(const std::string& name) {
        std::string file = ::testing::TempDir() + name + "_" + std::to_string(::getpid()) + ".db";
        RemoveDatabase(file);
        databases_.push_back(file);
        return file;
    }

    void StartServer(gameserver::ServerOptions options) {
        client_.reset();
        server_.reset();
        options.assetRoot = kAssets;
        options.seed = 7;
        auto clock = clock_;
        options.clock = [clock] { return platform::DateTime{clock->load()}; };
        std::string error;
        server_ = gameserver::GameServer::Create(DevSettings(), std::move(options), &error);
        ASSERT_TRUE(server_) << error;
        ASSERT_GT(server_->Start(0), 0);
        client_ = std::make_unique<Client>(server_->port(), server_->servicePath(), DevSettings().Cipher());
    }

    void Advance(double seconds) {
        clock_->fetch_add(static_cast<std::int64_t>(seconds * platform::TimeSpan::kTicksPerSecond));
    }
    platform::DateTime Now() const { return platform::DateTime{clock_->load()}; }

    Player Login(const std::string& device, game::LoginType type = game::LoginType::DEVICE_ID,
                 const std::string& googleId = {}) {
        game::HTTPLoginRequest rq;
        rq.LoginType = type;
        rq.DeviceID = device;
        rq.GoogleID = googleId;
        auto rp = client_->Call<Operation::Login>(rq);
        EXPECT_EQ(rp.Status, Status::OK) << rp.ErrorMsg;
        Player p;
        p.client = client_.get();
        p.gid = rp.GID;
        p.token = rp.AccessToken;
        if (rp.UpdateUserInfo) p.info = *rp.UpdateUserInfo;
        return p;
    }

    // Changes a player's stored profile directly (for states no request sequence reaches quickly).
    void EditProfile(int gid, const std::function<void(gameserver::ServerProfile&)>& edit) {
        auto& store = server_->store();
        auto lock = store.Lock();
        auto before = store.LoadUser(gid);
        ASSERT_TRUE(before);
        auto profile = platform::FromJsonText<gameserver::ServerProfile>(before->profile);
        ASSERT_TRUE(profile);
        edit(*profile);
        auto after = *before;
        after.profile = gameserver::ProfileText(*profile);
        ASSERT_TRUE(store.SaveUser(after, *before));
    }

    const game::OtherConfig& other() const { return server_->tables().other(); }
    const game::BattleSimulationConfig& bsn() const { return server_->tables().bsn(); }

    // Starts and wins story missions 0 … count - 1 of chapter 0.
    void ClearStory(Player& p, int count, int bp = 100) {
        for (int m = 0; m < count; ++m) {
            game::HTTPStartMissionRequest start;
            start.ChapterIdx = 0;
            start.MissionIdx = m;
            auto s = p.Call<Operation::StartMission>(start);
            ASSERT_EQ(s.Status, Status::OK) << s.ErrorMsg;
            game::HTTPEndMissionRequest end;
            end.GameKey = s.GameKey;
            end.IsWin = true;
            end.BP = bp;
            ASSERT_EQ(p.Call<Operation::EndMission>(end).Status, Status::OK);
        }
    }

    std::shared_ptr<std::atomic<std::int64_t>> clock_ = std::make_shared<std::atomic<std::int64_t>>(kStart);
    std::unique_ptr<gameserver::GameServer> server_;
    std::unique_ptr<Client> client_;

private:
    static void RemoveDatabase(const std::string& file) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    }

    std::vector<std::string> databases_;
};

}  // namespace gstest
