// gameserver_load: drives a game server with a few clients on loopback and prints what it served.
//
//   gameserver_load [--clients 8] [--seconds 8] [--rounds 1] [--threads 0] [--db :memory:]
//   gameserver_load --baseline [...]           a bare server instead (see below)
//   gameserver_load --baseline-httplib [...]   the same bare work on cpp-httplib's server
//   gameserver_load --url http://127.0.0.1:8642/Server/WebService/User.asmx [...]
//
// Without --url the server runs in this process (a game server on an ephemeral port, new
// accounts with unlimited energy). Each client is one thread on one kept-alive connection; two
// clients share an account, so that updates of one profile race. A client repeats: a login of an
// account of its own, a story mission start and that mission's end with a win worth a few battle
// points. Each round prints the requests served, requests/s and failures (a transport error or any
// status but 1); the end prints lost updates: battle points that the accepted wins paid but that the
// shared accounts do not hold.
//
// The bare server does the per-request work that every server of the protocol must do and nothing
// else: it deciphers the body, maps the JSON onto the operation's request record, and answers with
// the reply record a game server gave to the same operation (user data included), written as JSON
// and enciphered; no store, no rules.
#include <httplib.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Frame.h"
#include "GameServer.h"
#include "HttpFront.h"
#include "engine/Log.h"
#include "platform/Cipher.h"
#include "platform/JsonRecord.h"
#include "platform/UrlEscape.h"

namespace {

using namespace game;
using Clock = std::chrono::steady_clock;

// ---- the bare server

// The replies of a real server, taken once from a game server that is not listening: the bare
// server answers with records of the same kind and size.
struct Samples {
    HTTPLoginResponse login;
    HTTPStartMissionResponse start;
    HTTPEndMissionResponse end;
};

std::optional<Samples> TakeSamples(const gameserver::ProtocolSettings& settings, const std::string& assets,
                                   std::string* error) {
    gameserver::ServerOptions options;
    options.assetRoot = assets;
    options.startUnlimitedEnergyHours = 24;
    auto server = gameserver::GameServer::Create(settings, std::move(options), error);
    if (!server) return std::nullopt;
    const auto cipher = settings.Cipher();
    auto call = [&](Operation op, const std::string& json) {
        auto base64 = platform::EncryptToBase64(json, cipher);
        const auto body = platform::FormEncode({{"data", platform::UrlEscape(base64 ? *base64 : "")}});
        auto plain = platform::DecryptFromBase64(server->Handle(OperationPath(op), body), cipher);
        return plain ? *plain : std::string();
    };
    Samples s;
    HTTPLoginRequest login;
    login.LoginType = LoginType::DEVICE_ID;
    login.DeviceID = "sample";
    auto l = platform::FromJsonText<HTTPLoginResponse>(call(Operation::Login, platform::ToJsonText(login)));
    if (!l || l->Status != HTTP_STATUS_CODE::OK) return std::nullopt;
    s.login = *l;
    HTTPStartMissionRequest start;
    start.GID = l->GID;
    start.AccessToken = l->AccessToken;
    auto st = platform::FromJsonText<HTTPStartMissionResponse>(
        call(Operation::StartMission, platform::ToJsonText(start)));
    if (!st || st->Status != HTTP_STATUS_CODE::OK) return std::nullopt;
    s.start = *st;
    HTTPEndMissionRequest end;
    end.GID = l->GID;
    end.AccessToken = l->AccessToken;
    end.GameKey = st->GameKey;
    end.IsWin = true;
    auto e = platform::FromJsonText<HTTPEndMissionResponse>(
        call(Operation::EndMission, platform::ToJsonText(end)));
    if (!e || e->Status != HTTP_STATUS_CODE::OK) return std::nullopt;
    s.end = *e;
    return s;
}

gameserver::HttpReply BareReply(std::string_view path, std::string_view body,
                                const platform::AesCipher& cipher, const std::string& servicePath,
                                const Samples& samples) {
    using gameserver::HttpReply;
    if (path.substr(0, servicePath.size() + 1) != servicePath + "/") return {404, "text/plain", "not found"};
    const std::string_view op = path.substr(servicePath.size() + 1);
    std::string error;
    auto json = gameserver::DecodeRequestBody(body, cipher, &error);
    std::string reply;
    auto answer = [&](auto request, auto response) {
        if (!json || !platform::FromJsonText<decltype(request)>(*json, &error)) {
            response = decltype(response){};
            response.Status = HTTP_STATUS_CODE::E_SERVER_EXCEPTION;
            response.ErrorMsg = error;
        }
        reply = platform::ToJsonText(response);
    };
    if (op == OperationPath(Operation::Login))
        answer(HTTPLoginRequest{}, samples.login);
    else if (op == OperationPath(Operation::StartMission))
        answer(HTTPStartMissionRequest{}, samples.start);
    else if (op == OperationPath(Operation::EndMission))
        answer(HTTPEndMissionRequest{}, samples.end);
    else
        return {404, "text/plain", "not found"};
    return {200, "text/plain; charset=utf-8", gameserver::EncodeReply(reply, cipher)};
}

// ---- the clients

struct Counters {
    std::atomic<long long> requests{0};
    std::atomic<long long> failures{0};
};

// Reads the top-level "Status" and "GameKey" of a reply. The server writes members in name order, so
// reading stops at the first top-level member after "Status".
struct TopMembers : nlohmann::json_sax<nlohmann::json> {
    nlohmann::json found = nlohmann::json::object();
    int depth = 0;
    std::string member;  // the current top-level member

    bool Take(nlohmann::json v) {
        if (depth == 1 && (member == "Status" || member == "GameKey")) found[member] = std::move(v);
        return true;
    }
    bool null() override { return Take(nullptr); }
    bool boolean(bool v) override { return Take(v); }
    bool number_integer(number_integer_t v) override { return Take(v); }
    bool number_unsigned(number_unsigned_t v) override { return Take(v); }
    bool number_float(number_float_t v, const string_t&) override { return Take(v); }
    bool string(string_t& v) override { return Take(v); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        ++depth;
        return true;
    }
    bool end_object() override {
        --depth;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth;
        return true;
    }
    bool end_array() override {
        --depth;
        return true;
    }
    bool key(string_t& k) override {
        if (depth != 1) return true;
        member = k;
        return k <= "Status";
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        found = nlohmann::json(nlohmann::json::value_t::discarded);
        return false;
    }
};

class WireClient {
public:
    WireClient(const std::string& host, int port, std::string path, platform::AesCipher cipher)
        : http_(host, port), path_(std::move(path)), cipher_(cipher) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        http_.set_connection_timeout(std::chrono::seconds(5));
        http_.set_read_timeout(std::chrono::seconds(30));
    }

    // The reply's JSON when the exchange worked and its status is 1: only its top-level "Status" and
    // "GameKey" unless `whole` (a client of this tool needs no more, and reads no more).
    std::optional<nlohmann::json> Call(std::string_view op, const std::string& json, Counters& counters,
                                       bool whole = false) {
        ++counters.requests;
        auto base64 = platform::EncryptToBase64(json, cipher_);
        const std::string body = platform::FormEncode({{"data", platform::UrlEscape(base64 ? *base64 : "")}});
        auto res =
            http_.Post((path_ + "/" + std::string(op)).c_str(), body, "application/x-www-form-urlencoded");
        if (res && res->status == 200)
            if (auto plain = platform::DecryptFromBase64(res->body, cipher_)) {
                nlohmann::json j;
                if (whole) {
                    j = nlohmann::json::parse(*plain, nullptr, false);
                } else {
                    TopMembers top;
                    nlohmann::json::sax_parse(*plain, &top);
                    j = std::move(top.found);
                }
                if (!j.is_discarded() && j.value("Status", 0) == static_cast<int>(HTTP_STATUS_CODE::OK))
                    return j;
            }
        ++counters.failures;
        return std::nullopt;
    }

private:
    httplib::Client http_;
    std::string path_;
    platform::AesCipher cipher_;
};

struct Account {
    int gid = 0;
    std::string token;
    std::atomic<long long> paid{0};  // battle points of the accepted wins
};

struct Target {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string path;
};

std::optional<Target> ParseTarget(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos || url.compare(0, scheme, "http") != 0) return std::nullopt;
    const auto slash = url.find('/', scheme + 3);
    if (slash == std::string::npos) return std::nullopt;
    Target t;
    const std::string hostPort = url.substr(scheme + 3, slash - scheme - 3);
    const auto colon = hostPort.rfind(':');
    t.host = hostPort.substr(0, colon);
    t.port = colon == std::string::npos ? 80 : std::atoi(hostPort.c_str() + colon + 1);
    t.path = url.substr(slash);
    while (t.path.size() > 1 && t.path.back() == '/') t.path.pop_back();
    return t.port > 0 ? std::optional(t) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load on a game server: requests/s, failures and lost updates"};
    int clients = 8, rounds = 1, threads = 0;
    double seconds = 8;
    std::string db = ":memory:", url, assets = TAVIK_DEFAULT_ASSETS, settingsFile;
    bool baseline = false, baselineHttplib = false;
    app.add_option("--clients", clients, "client threads (two per account)")->check(CLI::Range(1, 512));
    app.add_option("--seconds", seconds, "length of one round")->check(CLI::Range(0.1, 3600.0));
    app.add_option("--rounds", rounds, "rounds back to back on the same server")->check(CLI::Range(1, 1000));
    app.add_option("--threads", threads, "serving threads of an in-process server (0: its default)");
    app.add_option("--db", db, "database of the in-process game server");
    app.add_option("--url", url, "the service address of a running server to load instead");
    app.add_option("--assets", assets, "asset root (tables, Settings/Protocol.json)");
    app.add_option("--settings", settingsFile,
                   "protocol settings file (default: <assets>/Settings/Protocol.json)");
    auto* bare = app.add_flag("--baseline", baseline, "load a bare server (decipher, JSON, encipher only)");
    app.add_flag("--baseline-httplib", baselineHttplib, "the bare server on cpp-httplib")->excludes(bare);
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetLevel(engine::LogLevel::Warn);

    if (settingsFile.empty())
        settingsFile = (std::filesystem::path(assets) / "Settings" / "Protocol.json").string();
    std::string error;
    const auto settings = gameserver::LoadProtocolSettings(settingsFile, &error);
    if (!settings) {
        std::fprintf(stderr, "gameserver_load: %s\n", error.c_str());
        return 2;
    }
    const platform::AesCipher cipher = settings->Cipher();
    const std::string servicePath = *settings->ServicePath();

    // The server under load.
    Target target;
    std::unique_ptr<gameserver::GameServer> server;
    std::unique_ptr<gameserver::HttpFront> bareFront;
    std::unique_ptr<httplib::Server> bareHttplib;
    std::thread bareHttplibThread;
    gameserver::HttpFrontOptions front;
    front.threads = threads;
    const char* what = "game server";
    std::optional<Samples> samples;
    if (url.empty() && (baseline || baselineHttplib)) {
        samples = TakeSamples(*settings, assets, &error);
        if (!samples) {
            std::fprintf(stderr, "gameserver_load: no sample replies: %s\n", error.c_str());
            return 2;
        }
    }
    if (!url.empty()) {
        auto t = ParseTarget(url);
        if (!t) {
            std::fprintf(stderr, "gameserver_load: --url needs http://host:port/path\n");
            return 2;
        }
        target = *t;
        what = "server at --url";
    } else if (baseline) {
        what = "bare server";
        target.path = servicePath;
        bareFront =
            std::make_unique<gameserver::HttpFront>(front, [&](const gameserver::HttpRequestView& rq) {
                std::string_view path = rq.target;
                return BareReply(path, rq.body, cipher, servicePath, *samples);
            });
        target.port = bareFront->Bind("127.0.0.1", 0, &error);
        bareFront->Run();
    } else if (baselineHttplib) {
        what = "bare server on cpp-httplib";
        target.path = servicePath;
        bareHttplib = std::make_unique<httplib::Server>();
        const int pool = threads > 0 ? threads : 16;
        bareHttplib->new_task_queue = [pool] {
            return new httplib::ThreadPool(static_cast<std::size_t>(pool));
        };
        bareHttplib->set_tcp_nodelay(true);
        bareHttplib->Post(".*", [&](const httplib::Request& rq, httplib::Response& rp) {
            auto reply = BareReply(rq.path, rq.body, cipher, servicePath, *samples);
            rp.status = reply.status;
            rp.set_content(reply.body, reply.contentType.c_str());
        });
        target.port = bareHttplib->bind_to_any_port("127.0.0.1");
        bareHttplibThread = std::thread([&] { bareHttplib->listen_after_bind(); });
        while (!bareHttplib->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
        gameserver::ServerOptions options;
        options.dbPath = db;
        options.assetRoot = assets;
        options.startUnlimitedEnergyHours = 24 * 365;  // the energy cap would stop a client after 12 missions
        options.http = front;
        server = gameserver::GameServer::Create(*settings, std::move(options), &error);
        if (!server) {
            std::fprintf(stderr, "gameserver_load: %s\n", error.c_str());
            return 2;
        }
        target.path = server->servicePath();
        target.port = server->Start(0);
    }
    if (target.port <= 0) {
        std::fprintf(stderr, "gameserver_load: the server does not listen: %s\n", error.c_str());
        return 3;
    }
    std::printf("%s on port %d: %d clients, %d round(s) of %.1f s\n", what, target.port, clients, rounds,
                seconds);

    const int accounts = (clients + 1) / 2;
    std::vector<Account> shared(static_cast<std::size_t>(accounts));
    const std::string tag = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    {
        WireClient c(target.host, target.port, target.path, cipher);
        Counters setup;
        for (int a = 0; a < accounts; ++a) {
            HTTPLoginRequest rq;
            rq.LoginType = LoginType::DEVICE_ID;
            rq.DeviceID = "load-" + tag + "-" + std::to_string(a);
            auto rp = c.Call(OperationPath(Operation::Login), platform::ToJsonText(rq), setup, true);
            if (!rp) {
                std::fprintf(stderr, "gameserver_load: the first login fails\n");
                return 4;
            }
            shared[static_cast<std::size_t>(a)].gid = rp->value("GID", 0);
            shared[static_cast<std::size_t>(a)].token = rp->value("AccessToken", std::string());
        }
    }

    Counters total;
    for (int round = 1; round <= rounds; ++round) {
        Counters counters;
        std::atomic<bool> stop{false};
        std::vector<std::thread> workers;
        for (int t = 0; t < clients; ++t)
            workers.emplace_back([&, t] {
                WireClient c(target.host, target.port, target.path, cipher);
                Account& account = shared[static_cast<std::size_t>(t / 2)];
                HTTPLoginRequest login;
                login.LoginType = LoginType::DEVICE_ID;
                login.DeviceID = "load-" + tag + "-own-" + std::to_string(t);
                const std::string loginJson = platform::ToJsonText(login);
                HTTPStartMissionRequest start;
                start.GID = account.gid;
                start.AccessToken = account.token;
                start.Type = MISSION_TYPE::STORY;
                const std::string startJson = platform::ToJsonText(start);
                HTTPEndMissionRequest end;
                end.GID = account.gid;
                end.AccessToken = account.token;
                end.IsWin = true;
                for (long long i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                    c.Call(OperationPath(Operation::Login), loginJson, counters);
                    auto started = c.Call(OperationPath(Operation::StartMission), startJson, counters);
                    if (!started) continue;
                    end.GameKey = started->value("GameKey", std::string());
                    end.BP = static_cast<int>(1 + (i * 7 + t) % 97);
                    if (c.Call(OperationPath(Operation::EndMission), platform::ToJsonText(end), counters))
                        account.paid += end.BP;
                }
            });
        const auto began = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stop = true;
        for (auto& w : workers) w.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
        std::printf("round %d: %lld requests in %.2f s: %.0f requests/s, %lld failures\n", round,
                    counters.requests.load(), elapsed,
                    static_cast<double>(counters.requests.load()) / elapsed, counters.failures.load());
        std::fflush(stdout);
        total.requests += counters.requests.load();
        total.failures += counters.failures.load();
    }

    long long lost = 0;
    if (!bareFront && !bareHttplib) {
        WireClient c(target.host, target.port, target.path, cipher);
        Counters check;
        for (auto& account : shared) {
            HTTPUpdateUserInfoRequest rq;
            rq.GID = account.gid;
            rq.AccessToken = account.token;
            auto rp = c.Call(OperationPath(Operation::UpdateUserInfo), platform::ToJsonText(rq), check, true);
            const long long held = rp ? (*rp)["UpdateUserInfo"]["Gamer"].value("BattlePoint", 0LL) : 0;
            if (held != account.paid.load()) lost += account.paid.load() - held;
        }
        std::printf("total: %lld requests, %lld failures, %lld battle points lost\n", total.requests.load(),
                    total.failures.load(), lost);
    } else {
        std::printf("total: %lld requests, %lld failures (a bare server keeps nothing to lose)\n",
                    total.requests.load(), total.failures.load());
    }

    if (server) server->Stop();
    if (bareFront) bareFront->Stop();
    if (bareHttplib) {
        bareHttplib->stop();
        bareHttplibThread.join();
    }
    return total.failures.load() == 0 && lost == 0 ? 0 : 1;
}
