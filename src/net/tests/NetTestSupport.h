#pragma once
// Test support of the server client: recording fakes of the hooks, a tiny local HTTP server that
// answers as a test says, the real game server as a child process, and a World pump.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "net/HTTP.h"
#include "platform/Http.h"
#include "ui/UICamera.h"

extern char** environ;

namespace game::testing {

struct ShownMessage {
    std::string title, button, message;
    std::function<void()> followUp;
};

class RecordingPopups : public INetPopups {
public:
    void ShowMessage(const std::string& title, const std::string& buttonText, std::function<void()> followUp,
                     const std::string& message) override {
        messages.push_back({title, buttonText, message, std::move(followUp)});
    }
    void ShowNetworkWait(const std::string& label, float life) override {
        waitOpen = true;
        waitLabels.push_back(label);
        waitLife = life;
    }
    void CloseNetworkWait() override {
        waitOpen = false;
        ++waitCloses;
    }
    std::vector<ShownMessage> messages;
    std::vector<std::string> waitLabels;
    float waitLife = 0;
    bool waitOpen = false;
    int waitCloses = 0;
};

class RecordingScenes : public ISceneLoader {
public:
    void LoadScene(const std::string& name) override { loaded.push_back(name); }
    std::vector<std::string> loaded;
};

// A local server on 127.0.0.1 that hands every POST to `handler` and keeps the raw bodies.
// Records what the login road tells the login screen.
class RecordingLoginFlow : public ILoginFlow {
public:
    void OnLoginFailed() override { ++failed; }
    void SetLoginConfig(const LoginConfig& c) override { config = c; }
    const LoginConfig* GetLoginConfig() const override { return config ? &*config : nullptr; }
    void OnLoginAccepted(const HTTPUserInfo&) override { ++accepted; }
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    int failed = 0, accepted = 0;
    std::optional<LoginConfig> config;
    std::vector<std::string> opened;
};

class LocalServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    explicit LocalServer(Handler handler) : handler_(std::move(handler)) {
        server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                paths_.push_back(req.path);
            }
            handler_(req, res);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Server/WebService/User.asmx"; }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> bodies_, paths_;
};

// A latch for a test server's handler: Wait blocks until Open (or `limit` passes).
class Gate {
public:
    void Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return open_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// A loopback port bound for the test's life but never listening: connections to it are refused.
struct ClosedPort {
    int fd = -1;
    int port = 0;
    ClosedPort() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port = ntohs(addr.sin_port);
    }
    ~ClosedPort() {
        if (fd >= 0) ::close(fd);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
};

// The built game server (tools/gameserver) as a child on a free port; !running() when absent.
class GameServerProcess {
public:
    // `extra`: more command-line options of the server; `db`: its store (a file a test reads
    // afterwards, or ":memory:").
    explicit GameServerProcess(const std::vector<std::string>& extra = {},
                               const std::string& db = ":memory:") {
        (void)extra;
        (void)db;
#ifdef TAVIK_GAMESERVER_EXE
        const std::string exe = TAVIK_GAMESERVER_EXE;
        if (!std::filesystem::exists(exe)) return;
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string assets = TAVIK_NET_ASSETS;
        std::vector<std::string> args{exe, "--port",   "0",    "--db",
                                      db,  "--assets", assets, "--exit-with-parent"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            pid_ = -1;
            return;
        }
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        if (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "listening on %d", &port_);
        if (f) std::fclose(f);
#endif
    }
    ~GameServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    bool running() const { return pid_ > 0 && port_ > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Server/WebService/User.asmx"; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Steps frames of 1/30 s until `done`; false once `seconds` of real time passed. Before each
// frame it waits for the requests in flight to end, so a reply always arrives in the first frame
// after it is in: game time never runs ahead of the network, however slow the machine.
inline bool PumpWorld(engine::World& world, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now > end) return false;
        platform::HttpClient::WaitIdle(std::chrono::duration<double>(end - now).count());
        world.Step(1.0 / 30);
    }
    return true;
}

// Pumps (through `pump`, which steps frames until its predicate holds) until a tap at the middle
// of `go` reaches it: it has come in, nothing covers it, and it has stopped moving (a tap lands
// where the finger went down and comes up).
inline bool WaitTappable(engine::GameObject* go,
                         const std::function<bool(const std::function<bool()>&)>& pump) {
    engine::Vector2 last{-1, -1};
    int still = 0;
    return pump([&] {
        if (!go || !go->activeInHierarchy()) return false;
        const engine::Vector2 p = ui::UICamera::ScreenPointOf(go);
        still = engine::Vector2::Distance(p, last) < 0.5f ? still + 1 : 0;
        last = p;
        return still >= 3 && ui::UICamera::Raycast(p) == go;
    });
}

// A World with the client set up over recording hooks and the development settings.
class NetFixture {
public:
    NetFixture() : world_(Options()) {
        http = HTTP::Instance();
        popups = std::make_shared<RecordingPopups>();
        scenes = std::make_shared<RecordingScenes>();
        http->SetPopups(popups);
        http->SetSceneLoader(scenes);
        http->SetTimeoutOverride(30);  // a bound for a lost reply, far above a busy machine's worst
    }
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
#ifdef TAVIK_NET_ASSETS
        o.assetRoot = TAVIK_NET_ASSETS;
#endif
        return o;
    }
    // Frames until `done` (PumpWorld).
    bool Pump(const std::function<bool()>& done, double seconds = 60) {
        return PumpWorld(world_, done, seconds);
    }
    // Waits for the requests in flight to end (real time), then steps `frames` frames the same way.
    void Settle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(platform::HttpClient::WaitIdle(60)) << "a request is still running";
            world_.Step(1.0 / 30);
        }
    }
    bool PumpReply(double seconds = 60) {
        const int before = popups->waitCloses;
        return Pump([&] { return popups->waitCloses > before; }, seconds);
    }

    engine::World world_;
    HTTP* http = nullptr;
    std::shared_ptr<RecordingPopups> popups;
    std::shared_ptr<RecordingScenes> scenes;
};

// The client logged in against the real game server (a child process); skips when the server
// executable was not built.
class GameServerFixture : public ::testing::Test, public NetFixture {
protected:
    void SetUp() override {
        if (!server.running()) GTEST_SKIP() << "the game server is not built (target gameserver)";
        http->SetServerURL(server.Url());
        login = std::make_shared<RecordingLoginFlow>();
        http->SetLoginFlow(login);
    }
    // Logs in a device account (created at its first login) and waits for the accepted reply.
    void LogIn(const std::string& device) {
        login->accepted = 0;
        HTTPLoginRequest request;
        request.LoginType = LoginType::DEVICE_ID;
        request.DeviceID = device;
        http->Login(request);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(login->accepted, 1) << (popups->messages.empty() ? "" : popups->messages[0].message);
        ASSERT_TRUE(http->UserInfo().Gamer.has_value());
    }
    GameServerProcess server;
    std::shared_ptr<RecordingLoginFlow> login;
};

}  // namespace game::testing
