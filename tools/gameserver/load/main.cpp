// gameserver_load: drives a game server with a few clients on loopback and prints what it served.
//
//   gameserver_load [--clients 8] [--seconds 8] [--rounds 1] [--threads 0] [--db :memory:]
//                   [--players new|returning|repeat]
//   gameserver_load --baseline [...]           a bare server instead (see below)
//   gameserver_load --baseline-httplib [...]   the same bare work on cpp-httplib's server
//   gameserver_load --url http://127.0.0.1:8642/Server/WebService/User.asmx [...]
//   gameserver_load --compare [--rounds 5] [...]   each round: the bare server, then the game server
//   gameserver_load --compare --cpus 0-2 --client-cpus 3-5 [...]   both servers on the same cores
//
// Without --url the server runs in this process (a game server on an ephemeral port, new
// accounts with unlimited energy). Each client is one thread on one kept-alive connection. What a
// client repeats depends on --players:
// - new: a login with a device id never used before (a new account each time), then a story
//   mission start and that mission's end with a win worth a few battle points, on that account;
// - returning (the default): the accounts are logged in once before the first round, two clients
//   to an account (so that updates of one profile race); each client then repeats a mission start
//   and its end with a win;
// - repeat: a login of a device of its own (the same one each time) besides the start and end on
//   a shared account.
// Each round prints the requests served, requests/s and failures (a transport error or any status
// but 1); with shared accounts the end prints lost updates: battle points that the accepted wins
// paid but that the shared accounts do not hold. --compare prints each round's ratio of the game
// server's requests/s to the bare server's, and their median.
//
// --cpus pins the serving threads of the in-process servers (bare and game server alike) to a CPU
// set, and serves with one thread per CPU of it unless --threads says otherwise; --client-cpus pins
// the clients (and the memory sampler) to another. With both, the rounds of a comparison share the
// same cores, so whatever else loads the machine weighs on both servers alike; the set is printed.
//
// An in-process game server's memory is sampled every 250 ms from its first round on: the end
// prints the resident memory after the warm-up (--warmup) and at the end, SQLite's part of it, and
// whether the rest stayed within --memory-tolerance MB (exit status 1 when it grew past it).
// SQLite's part is left out of that judgement, since an in-memory store grows by the game keys
// the load starts (a file store, --db FILE, keeps it near its page cache). It also prints the heap in use besides SQLite's blocks
// and the freed memory the allocator keeps, and the resident memory once the allocator returned
// that (malloc_trim) at the end.
//
// The bare server does the per-request work that every server of the protocol must do and nothing
// else: it deciphers the body, parses its JSON, and answers with a reply text of the kind and size
// a game server gave to the same operation (user data included), enciphered; no records, no store,
// no rules. --bare mapped also maps the request's JSON onto the operation's request record and
// writes the reply from its record, as the game server's own front does.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Frame.h"
#include "GameServer.h"
#include "HttpFront.h"
#include "cli/CommandLine.h"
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

// The bare server's replies: the sample replies' texts (plain), or their records (mapped).
struct BareReplies {
    Samples samples;
    std::string login, start, end;
    bool mapped = false;
};

gameserver::HttpReply BareReply(std::string_view path, std::string_view body,
                                const platform::AesCipher& cipher, const std::string& servicePath,
                                const BareReplies& replies) {
    using gameserver::HttpReply;
    if (path.substr(0, servicePath.size() + 1) != servicePath + "/") return {404, "text/plain", "not found"};
    const std::string_view op = path.substr(servicePath.size() + 1);
    std::string error;
    auto json = gameserver::DecodeRequestBody(body, cipher, &error);
    std::string reply;
    auto answer = [&](auto request, auto response, const std::string& text) {
        bool read = false;
        if (json && replies.mapped) {
            read = platform::FromJsonText<decltype(request)>(*json, &error).has_value();
        } else if (json) {
            read = !nlohmann::json::parse(*json, nullptr, false).is_discarded();
            if (!read) error = "not valid JSON";
        }
        if (!read) {
            response = decltype(response){};
            response.Status = HTTP_STATUS_CODE::E_SERVER_EXCEPTION;
            response.ErrorMsg = error;
            reply = platform::ToJsonText(response);
        } else {
            reply = replies.mapped ? platform::ToJsonText(response) : text;
        }
    };
    if (op == OperationPath(Operation::Login))
        answer(HTTPLoginRequest{}, replies.samples.login, replies.login);
    else if (op == OperationPath(Operation::StartMission))
        answer(HTTPStartMissionRequest{}, replies.samples.start, replies.start);
    else if (op == OperationPath(Operation::EndMission))
        answer(HTTPEndMissionRequest{}, replies.samples.end, replies.end);
    else
        return {404, "text/plain", "not found"};
    return {200, "text/plain; charset=utf-8", gameserver::EncodeReply(reply, cipher)};
}

// ---- the clients

struct Counters {
    std::atomic<long long> requests{0};
    std::atomic<long long> failures{0};
};

// Reads the top-level "Status", "GameKey", "GID" and "AccessToken" of a reply. The server writes
// members in name order, so reading stops at the first top-level member after "Status".
struct TopMembers : nlohmann::json_sax<nlohmann::json> {
    nlohmann::json found = nlohmann::json::object();
    int depth = 0;
    std::string member;  // the current top-level member

    bool Take(nlohmann::json v) {
        if (depth == 1 && (member == "Status" || member == "GameKey" || member == "GID" || member == "AccessToken"))
            found[member] = std::move(v);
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

    // The reply's JSON when the exchange worked and its status is 1: only the top-level members that
    // TopMembers reads unless `whole` (a client of this tool needs no more, and reads no more).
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

enum class Players { New, Returning, Repeat };

struct Account {
    int gid = 0;
    std::string token;
    long long held = 0;              // battle points the account held before the first round
    std::atomic<long long> paid{0};  // battle points of the accepted wins
};

struct Target {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string path;
};

// One server under load with its shared accounts.
struct Loaded {
    const char* what = "";
    Target target;
    std::vector<Account> accounts;
    Counters total;
};

// Logs the shared accounts in and wins a first mission on each (what a first win pays beyond its
// battle points is paid before the count of accepted wins begins); false when that fails.
bool LogAccountsIn(Loaded& l, int clients, const std::string& tag, const platform::AesCipher& cipher) {
    l.accounts = std::vector<Account>(static_cast<std::size_t>((clients + 1) / 2));
    WireClient c(l.target.host, l.target.port, l.target.path, cipher);
    Counters setup;
    for (std::size_t a = 0; a < l.accounts.size(); ++a) {
        HTTPLoginRequest rq;
        rq.LoginType = LoginType::DEVICE_ID;
        rq.DeviceID = "load-" + tag + "-" + std::to_string(a);
        auto rp = c.Call(OperationPath(Operation::Login), platform::ToJsonText(rq), setup, true);
        if (!rp) return false;
        Account& account = l.accounts[a];
        account.gid = rp->value("GID", 0);
        account.token = rp->value("AccessToken", std::string());
        HTTPStartMissionRequest start;
        start.GID = account.gid;
        start.AccessToken = account.token;
        start.Type = MISSION_TYPE::STORY;
        auto started = c.Call(OperationPath(Operation::StartMission), platform::ToJsonText(start), setup);
        if (!started) return false;
        HTTPEndMissionRequest end;
        end.GID = account.gid;
        end.AccessToken = account.token;
        end.GameKey = started->value("GameKey", std::string());
        end.IsWin = true;
        auto ended = c.Call(OperationPath(Operation::EndMission), platform::ToJsonText(end), setup, true);
        if (!ended) return false;
        if (const auto user = ended->find("UpdateUserInfo"); user != ended->end() && user->is_object())
            if (const auto gamer = user->find("Gamer"); gamer != user->end() && gamer->is_object())
                account.held = gamer->value("BattlePoint", 0LL);
    }
    return true;
}

struct RoundResult {
    long long requests = 0, failures = 0;
    double seconds = 0;
};

// One round of `seconds` on `l`: each client plays as `players` says (see the top of this file).
RoundResult RunRound(Loaded& l, Players players, int clients, double seconds, const std::string& tag,
                     const platform::AesCipher& cipher, int round) {
    Counters counters;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < clients; ++t)
        workers.emplace_back([&, t] {
            WireClient c(l.target.host, l.target.port, l.target.path, cipher);
            Account* shared = players == Players::New ? nullptr : &l.accounts[static_cast<std::size_t>(t / 2)];
            HTTPLoginRequest login;
            login.LoginType = LoginType::DEVICE_ID;
            login.DeviceID = "load-" + tag + "-own-" + std::to_string(t);
            std::string loginJson = platform::ToJsonText(login);
            const std::string newDevice = "load-" + tag + "-new-" + std::to_string(round) + "-" + std::to_string(t) + "-";
            HTTPStartMissionRequest start;
            start.Type = MISSION_TYPE::STORY;
            HTTPEndMissionRequest end;
            end.IsWin = true;
            auto playAs = [&](int gid, const std::string& token) {
                start.GID = end.GID = gid;
                start.AccessToken = end.AccessToken = token;
            };
            if (shared) playAs(shared->gid, shared->token);
            std::string startJson = platform::ToJsonText(start);
            for (long long i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                if (players == Players::New) {
                    login.DeviceID = newDevice + std::to_string(i);
                    auto in = c.Call(OperationPath(Operation::Login), platform::ToJsonText(login), counters);
                    if (!in) continue;
                    playAs(in->value("GID", 0), in->value("AccessToken", std::string()));
                    startJson = platform::ToJsonText(start);
                } else if (players == Players::Repeat) {
                    c.Call(OperationPath(Operation::Login), loginJson, counters);
                }
                auto started = c.Call(OperationPath(Operation::StartMission), startJson, counters);
                if (!started) continue;
                end.GameKey = started->value("GameKey", std::string());
                end.BP = static_cast<int>(1 + (i * 7 + t) % 97);
                if (c.Call(OperationPath(Operation::EndMission), platform::ToJsonText(end), counters) && shared)
                    shared->paid += end.BP;
            }
        });
    const auto began = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& w : workers) w.join();
    RoundResult r{counters.requests.load(), counters.failures.load(),
                  std::chrono::duration<double>(Clock::now() - began).count()};
    l.total.requests += r.requests;
    l.total.failures += r.failures;
    return r;
}

// Battle points that the accepted wins paid but that the shared accounts do not hold.
long long LostUpdates(Loaded& l, const platform::AesCipher& cipher) {
    WireClient c(l.target.host, l.target.port, l.target.path, cipher);
    Counters check;
    long long lost = 0;
    for (auto& account : l.accounts) {
        HTTPUpdateUserInfoRequest rq;
        rq.GID = account.gid;
        rq.AccessToken = account.token;
        auto rp = c.Call(OperationPath(Operation::UpdateUserInfo), platform::ToJsonText(rq), check, true);
        const long long held = (rp ? (*rp)["UpdateUserInfo"]["Gamer"].value("BattlePoint", 0LL) : 0) - account.held;
        if (held != account.paid.load()) lost += account.paid.load() - held;
    }
    return lost;
}

// ---- memory

// The process's resident memory and what SQLite holds of it, sampled on a thread of its own from
// the first round to the last. The judgement leaves out SQLite: an in-memory store grows by the rows
// the load writes (every started mission keeps its game key), which is data, not the server's own
// memory.
class MemorySampler {
public:
    struct Sample {
        double at = 0;               // seconds since the load began
        double rss = 0, sqlite = 0;  // bytes
        double heapUsed = 0;         // bytes the allocator handed out and that are not freed yet
        double heapFree = 0;         // freed bytes the allocator keeps for later requests
    };

    explicit MemorySampler(std::chrono::milliseconds every) : every_(every) {}
    ~MemorySampler() { Stop(); }

    void Start() {
        began_ = Clock::now();
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            do {
                Take();
            } while (!wake_.wait_for(lock, every_, [this] { return stop_; }));
            Take();
        });
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<Sample>& samples() const { return samples_; }

    static double ResidentBytes() {
        long pages = 0, resident = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
    }

private:
    void Take() {
        const struct mallinfo2 heap = mallinfo2();
        samples_.push_back({std::chrono::duration<double>(Clock::now() - began_).count(), ResidentBytes(),
                            static_cast<double>(gameserver::Store::MemoryUsed()),
                            static_cast<double>(heap.uordblks + heap.hblkhd),
                            static_cast<double>(heap.fordblks)});
    }

    std::chrono::milliseconds every_;
    Clock::time_point began_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<Sample> samples_;
};

// Prints the memory after the warm-up and at the end; false when the memory besides SQLite's grew
// by more than `toleranceMb` after the warm-up.
bool ReportMemory(const std::vector<MemorySampler::Sample>& samples, double warmup, double toleranceMb,
                  long long requests) {
    constexpr double kMb = 1024.0 * 1024.0;
    if (samples.empty() || samples.back().at < warmup * 1.5) {
        std::printf("memory: the run is too short to judge after a warm-up of %.0f s\n", warmup);
        return true;
    }
    auto first = samples.begin();
    while (first->at < warmup) ++first;
    const auto& last = samples.back();
    double peakRest = 0;
    for (auto it = first; it != samples.end(); ++it) peakRest = std::max(peakRest, it->rss - it->sqlite);
    const double rest0 = first->rss - first->sqlite, rest1 = last.rss - last.sqlite;
    const double growth = (std::max(peakRest, rest1) - rest0) / kMb;
    const bool flat = growth <= toleranceMb;
    std::printf(
        "memory: resident %.1f MB after %.0f s of warm-up, %.1f MB at %.0f s; SQLite %.1f -> %.1f MB; "
        "the rest %.1f -> %.1f MB (peak %.1f)\n",
        first->rss / kMb, first->at, last.rss / kMb, last.at, first->sqlite / kMb, last.sqlite / kMb,
        rest0 / kMb, rest1 / kMb, peakRest / kMb);
    if (requests > 0)
        std::printf("memory: SQLite grew %.0f bytes per request over the whole load\n",
                    (last.sqlite - samples.front().sqlite) / static_cast<double>(requests));
    std::printf("memory: %s (the rest grew %.1f MB after the warm-up; tolerance %.1f MB)\n",
                flat ? "flat" : "GROWS", growth, toleranceMb);
    // Where the rest went: the heap in use besides SQLite's blocks (the server's own objects, and the
    // allocator's few bytes of bookkeeping on each block), and the freed memory the allocator keeps.
    std::printf(
        "memory: the heap in use besides SQLite %.1f -> %.1f MB; freed memory the allocator keeps %.1f -> "
        "%.1f MB\n",
        (first->heapUsed - first->sqlite) / kMb, (last.heapUsed - last.sqlite) / kMb, first->heapFree / kMb,
        last.heapFree / kMb);
    const double storeGrowth = (last.sqlite - first->sqlite) / kMb;
    if (!flat && storeGrowth > 0)
        std::printf(
            "memory: SQLite grew %.1f MB meanwhile (the rest's growth is %.0f %% of it): the heap around "
            "a growing in-memory store grows with it; --db FILE shows the server's own memory alone\n",
            storeGrowth, 100 * growth / storeGrowth);
    return flat;
}

// A CPU list as taskset takes it ("0-2,5"); none when it does not read or names no CPU this
// machine has.
std::optional<cpu_set_t> ParseCpuList(const std::string& text) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        int lo = -1, hi = -1;
        char dash = 0, rest = 0;
        const int n = std::sscanf(item.c_str(), "%d%c%d%c", &lo, &dash, &hi, &rest);
        if (n == 1)
            hi = lo;
        else if (n != 3 || dash != '-')
            return std::nullopt;
        if (lo < 0 || hi < lo || hi >= CPU_SETSIZE) return std::nullopt;
        for (int c = lo; c <= hi; ++c) CPU_SET(c, &set);
        at = comma + 1;
    }
    cpu_set_t online;
    if (sched_getaffinity(0, sizeof online, &online) != 0) return std::nullopt;
    CPU_AND(&set, &set, &online);
    if (CPU_COUNT(&set) == 0) return std::nullopt;
    return set;
}

// Threads started by the calling thread afterwards inherit its CPU set.
bool PinCallingThread(const cpu_set_t& set) {
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

std::string CpuListText(const cpu_set_t& set) {
    std::string out;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) {
            if (!out.empty()) out += ',';
            out += std::to_string(c);
        }
    return out;
}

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
    CLI::App app{"Load on a game server: requests/s, failures, lost updates and memory"};
    tavik::cli::Conventions(app, "gameserver_load");
    int clients = 8, rounds = 1, threads = 0;
    double seconds = 8, warmup = -1, toleranceMb = 4;
    std::string db = ":memory:", url, assets = TAVIK_DEFAULT_ASSETS, settingsFile, serverCpus, clientCpus;
    bool baseline = false, baselineHttplib = false, compare = false;
    Players players = Players::Returning;
    std::string bareKind = "plain";
    app.add_option("--clients", clients, "client threads (two per account)")
        ->check(tavik::cli::Between(1, 512));
    app.add_option("--seconds", seconds, "length of one round")->check(tavik::cli::Between(0.1, 3600.0));
    app.add_option("--rounds", rounds, "rounds back to back on the same server")
        ->check(tavik::cli::Between(1, 1000));
    app.add_option("--threads", threads, "serving threads of an in-process server (0: its default)");
    app.add_option("--db", db, "database of the in-process game server")->check(tavik::cli::StoreFile());
    app.add_option("--url", url, "the service address of a running server to load instead");
    app.add_option("--assets", assets, "asset root (tables, Settings/Protocol.json)")
        ->check(tavik::cli::ExistingFolder());
    app.add_option("--settings", settingsFile,
                   "protocol settings file (default: <assets>/Settings/Protocol.json)")
        ->check(tavik::cli::ExistingFile());
    app.add_option("--players", players, "new (a new account per login), returning (accounts logged in once, "
                                         "then playing) or repeat (the same devices logged in again and again)")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, Players>{
                {"new", Players::New}, {"returning", Players::Returning}, {"repeat", Players::Repeat}},
            CLI::ignore_case));
    app.add_option("--bare", bareKind,
                   "the bare server's work: plain (decipher, parse, a reply text of the same size, "
                   "encipher) or mapped (the request and reply mapped through their records)")
        ->check(CLI::IsMember({"plain", "mapped"}));
    auto* bare = app.add_flag("--baseline", baseline, "load a bare server (decipher, JSON, encipher only)");
    app.add_flag("--baseline-httplib", baselineHttplib, "the bare server on cpp-httplib")->excludes(bare);
    app.add_flag("--compare", compare,
                 "each round loads the bare server, then the in-process game server, and prints their ratio")
        ->excludes(bare)
        ->excludes("--baseline-httplib")
        ->excludes("--url");
    app.add_option("--warmup", warmup,
                   "seconds of load before memory is judged (default: a quarter of the load, at most 10)");
    app.add_option("--memory-tolerance", toleranceMb,
                   "MB the memory besides SQLite's may grow after the warm-up (exit status 1 past it)");
    app.add_option("--cpus", serverCpus,
                   "CPU list (as taskset takes it, e.g. 0-2) for the serving threads of the in-process "
                   "servers, bare and game server alike; one serving thread per CPU unless --threads");
    app.add_option("--client-cpus", clientCpus, "CPU list for the client threads (e.g. 3-5)");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;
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

    // The servers under load: the game server (in process or at --url), or a bare one, or both.
    Loaded game, bareLoad;
    game.what = "game server";
    std::unique_ptr<gameserver::GameServer> server;
    std::unique_ptr<gameserver::HttpFront> bareFront;
    std::unique_ptr<httplib::Server> bareHttplib;
    std::thread bareHttplibThread;
    std::optional<cpu_set_t> serverSet, clientSet;
    for (auto [text, set, name] : {std::tuple{&serverCpus, &serverSet, "--cpus"},
                                   std::tuple{&clientCpus, &clientSet, "--client-cpus"}}) {
        if (text->empty()) continue;
        *set = ParseCpuList(*text);
        if (!*set) {
            std::fprintf(stderr, "gameserver_load: %s %s names no CPU of this machine\n", name,
                         text->c_str());
            return 2;
        }
    }
    cpu_set_t started;  // the tool's own set, for the clients when --client-cpus is not given
    if (sched_getaffinity(0, sizeof started, &started) != 0) CPU_ZERO(&started);
    if (serverSet && !PinCallingThread(*serverSet)) {
        std::fprintf(stderr, "gameserver_load: cannot pin to --cpus %s\n", serverCpus.c_str());
        return 2;
    }
    gameserver::HttpFrontOptions front;
    front.threads = threads > 0 || !serverSet ? threads : CPU_COUNT(&*serverSet);
    BareReplies replies;
    const bool bareOnly = url.empty() && (baseline || baselineHttplib);
    if (bareOnly || compare) {
        auto samples = TakeSamples(*settings, assets, &error);
        if (!samples) {
            std::fprintf(stderr, "gameserver_load: no sample replies: %s\n", error.c_str());
            return 2;
        }
        replies.samples = std::move(*samples);
        replies.login = platform::ToJsonText(replies.samples.login);
        replies.start = platform::ToJsonText(replies.samples.start);
        replies.end = platform::ToJsonText(replies.samples.end);
        replies.mapped = bareKind == "mapped";
    }
    if (!url.empty()) {
        auto t = ParseTarget(url);
        if (!t) {
            std::fprintf(stderr, "gameserver_load: --url needs http://host:port/path\n");
            return 2;
        }
        game.target = *t;
        game.what = "server at --url";
    }
    if (url.empty() && (baseline || compare)) {
        bareLoad.what = "bare server";
        bareLoad.target.path = servicePath;
        bareFront =
            std::make_unique<gameserver::HttpFront>(front, [&](const gameserver::HttpRequestView& rq) {
                std::string_view path = rq.target;
                return BareReply(path, rq.body, cipher, servicePath, replies);
            });
        bareLoad.target.port = bareFront->Bind("127.0.0.1", 0, &error);
        bareFront->Run();
    } else if (url.empty() && baselineHttplib) {
        bareLoad.what = "bare server on cpp-httplib";
        bareLoad.target.path = servicePath;
        bareHttplib = std::make_unique<httplib::Server>();
        const int pool = threads > 0 ? threads : 16;
        bareHttplib->new_task_queue = [pool] {
            return new httplib::ThreadPool(static_cast<std::size_t>(pool));
        };
        bareHttplib->set_tcp_nodelay(true);
        bareHttplib->Post(".*", [&](const httplib::Request& rq, httplib::Response& rp) {
            auto reply = BareReply(rq.path, rq.body, cipher, servicePath, replies);
            rp.status = reply.status;
            rp.set_content(reply.body, reply.contentType.c_str());
        });
        bareLoad.target.port = bareHttplib->bind_to_any_port("127.0.0.1");
        bareHttplibThread = std::thread([&] { bareHttplib->listen_after_bind(); });
        while (!bareHttplib->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (url.empty() && !bareOnly) {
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
        game.target.path = server->servicePath();
        game.target.port = server->Start(0);
    }
    // The servers' threads run now; the clients start from here.
    if (clientSet || serverSet) {
        const cpu_set_t& clientsOn = clientSet ? *clientSet : started;
        if (CPU_COUNT(&clientsOn) > 0 && !PinCallingThread(clientsOn)) {
            std::fprintf(stderr, "gameserver_load: cannot pin to --client-cpus %s\n", clientCpus.c_str());
            return 2;
        }
        std::printf("serving on CPUs %s (%d threads), clients on CPUs %s\n",
                    serverSet ? CpuListText(*serverSet).c_str() : "any", front.threads,
                    CPU_COUNT(&clientsOn) > 0 ? CpuListText(clientsOn).c_str() : "any");
    }
    std::vector<Loaded*> loads;  // what each round loads, in order
    if (bareOnly || compare) loads.push_back(&bareLoad);
    if (!bareOnly) loads.push_back(&game);

    const std::string tag = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    for (Loaded* l : loads) {
        if (l->target.port <= 0) {
            std::fprintf(stderr, "gameserver_load: the %s does not listen: %s\n", l->what, error.c_str());
            return 3;
        }
        static constexpr const char* kPlayers[] = {"new", "returning", "repeat"};
        std::printf("%s on port %d: %d clients, %s players, %d round(s) of %.1f s\n", l->what, l->target.port,
                    clients, kPlayers[static_cast<int>(players)], rounds, seconds);
        if (players != Players::New && !LogAccountsIn(*l, clients, tag, cipher)) {
            std::fprintf(stderr, "gameserver_load: the first login on the %s fails\n", l->what);
            return 4;
        }
    }

    // Memory is sampled in process, so it tells of a server at --url nothing.
    std::optional<MemorySampler> memory;
    if (url.empty() && !bareOnly) memory.emplace(std::chrono::milliseconds(250));
    std::vector<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        double rate[2] = {0, 0};
        for (std::size_t i = 0; i < loads.size(); ++i) {
            // The game server's memory is sampled from its first round on (a comparison's first bare
            // round would count as its warm-up otherwise).
            if (memory && loads[i] == &game && round == 1) memory->Start();
            const RoundResult r = RunRound(*loads[i], players, clients, seconds, tag, cipher, round);
            rate[i] = static_cast<double>(r.requests) / r.seconds;
            std::printf("round %d%s%s: %lld requests in %.2f s: %.0f requests/s, %lld failures\n", round,
                        compare ? ", " : "", compare ? loads[i]->what : "", r.requests, r.seconds, rate[i],
                        r.failures);
            if (memory && loads[i] == &game)
                std::printf("round %d: resident %.1f MB, SQLite %.1f MB\n", round,
                            MemorySampler::ResidentBytes() / (1024.0 * 1024.0),
                            static_cast<double>(gameserver::Store::MemoryUsed()) / (1024.0 * 1024.0));
        }
        if (compare && rate[0] > 0) {
            ratios.push_back(rate[1] / rate[0]);
            std::printf("round %d: the game server does %.2f of the bare server\n", round, ratios.back());
        }
        std::fflush(stdout);
    }
    if (memory) memory->Stop();

    long long lost = 0;
    for (Loaded* l : loads) {
        if (l == &game) {
            if (players != Players::New) lost = LostUpdates(game, cipher);
            std::printf("total: %lld requests, %lld failures, %lld battle points lost\n",
                        game.total.requests.load(), game.total.failures.load(), lost);
        } else {
            std::printf(
                "total on the %s: %lld requests, %lld failures (a bare server keeps nothing to lose)\n",
                l->what, l->total.requests.load(), l->total.failures.load());
        }
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf(
            "ratio: the game server does %.2f of the bare server (median of %zu rounds; %.2f to %.2f)\n",
            ratios[ratios.size() / 2], ratios.size(), ratios.front(), ratios.back());
    }
    bool flat = true;
    if (memory) {
        const double loadSeconds = memory->samples().empty() ? 0 : memory->samples().back().at;
        if (warmup < 0) warmup = std::min(10.0, loadSeconds / 4);
        flat = ReportMemory(memory->samples(), warmup, toleranceMb, game.total.requests.load());
    }

    if (memory) {
        // What of the resident memory is freed memory the allocator kept: it gives it back here.
        const double before = MemorySampler::ResidentBytes();
        malloc_trim(0);
        std::printf("memory: resident %.1f MB, %.1f MB once the allocator returned what it keeps freed\n",
                    before / (1024.0 * 1024.0), MemorySampler::ResidentBytes() / (1024.0 * 1024.0));
    }

    if (server) server->Stop();
    if (bareFront) bareFront->Stop();
    if (bareHttplib) {
        bareHttplib->stop();
        bareHttplibThread.join();
    }
    long long failures = 0;
    for (Loaded* l : loads) failures += l->total.failures.load();
    return failures == 0 && lost == 0 && flat ? 0 : 1;
}
