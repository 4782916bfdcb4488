// The game server's own work for the round a client of gameserver_load repeats (a login, a story
// mission start, that mission's end with a win), without HTTP: GameServer::Handle on enciphered
// bodies, from the decipher of the request to the enciphered reply, on an in-memory store. Beside
// it the bare work of the same three requests (decipher, the request's mapping, the reply record a
// game server gave written as JSON, encipher), which every server of the protocol does: their
// ratio is the game server's share of its time that is the protocol's own, free of the scheduling
// that a loaded machine adds to gameserver_load's figures. The game server's round runs on an
// in-memory store and on a file store (file:1), whose commits write the log to the disk. Each round
// also deciphers the start's reply and enciphers the end's request, as a client must, in both.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Frame.h"
#include "GameServer.h"
#include "engine/Log.h"
#include "platform/Cipher.h"
#include "platform/JsonRecord.h"
#include "platform/UrlEscape.h"

namespace {

using namespace game;

std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

struct Fixture {
    std::optional<gameserver::ProtocolSettings> settings;
    std::unique_ptr<gameserver::GameServer> server;
    std::optional<platform::AesCipher> cipher;
    std::string error;
    int gid = 0;
    std::string token;

    // `dbPath`: the store, in memory unless a file is named.
    explicit Fixture(std::string dbPath = ":memory:") {
        engine::Log::SetConsole(false);
        settings =
            gameserver::LoadProtocolSettings((AssetRoot() / "Settings" / "Protocol.json").string(), &error);
        if (!settings) return;
        cipher = settings->Cipher();
        gameserver::ServerOptions options;
        options.assetRoot = AssetRoot().string();
        options.startUnlimitedEnergyHours = 24 * 365;
        options.dbPath = std::move(dbPath);
        server = gameserver::GameServer::Create(*settings, std::move(options), &error);
        if (!server) return;
        auto rp =
            platform::FromJsonText<HTTPLoginResponse>(Call(Operation::Login, LoginJson("bench-shared")));
        if (!rp || rp->Status != HTTP_STATUS_CODE::OK) {
            error = "the first login fails";
            server.reset();
            return;
        }
        gid = rp->GID;
        token = rp->AccessToken;
    }

    std::string Body(const std::string& json) const {
        auto base64 = platform::EncryptToBase64(json, *cipher);
        return platform::FormEncode({{"data", platform::UrlEscape(base64 ? *base64 : "")}});
    }
    std::string Plain(const std::string& reply) const {
        auto plain = platform::DecryptFromBase64(reply, *cipher);
        return plain ? *plain : std::string();
    }
    std::string Call(Operation op, const std::string& json) {
        return Plain(server->Handle(OperationPath(op), Body(json)));
    }

    static std::string LoginJson(const std::string& device) {
        HTTPLoginRequest rq;
        rq.LoginType = LoginType::DEVICE_ID;
        rq.DeviceID = device;
        return platform::ToJsonText(rq);
    }
    std::string StartJson() const {
        HTTPStartMissionRequest rq;
        rq.GID = gid;
        rq.AccessToken = token;
        rq.Type = MISSION_TYPE::STORY;
        return platform::ToJsonText(rq);
    }
    std::string EndJson(const std::string& key, int bp) const {
        HTTPEndMissionRequest rq;
        rq.GID = gid;
        rq.AccessToken = token;
        rq.GameKey = key;
        rq.IsWin = true;
        rq.BP = bp;
        return platform::ToJsonText(rq);
    }
};

// The game key of a start's reply: the text of its "GameKey" member (a key is hex, unescaped).
std::string GameKeyOf(const std::string& plain) {
    constexpr std::string_view kMember = "\"GameKey\":\"";
    const auto at = plain.find(kMember);
    if (at == std::string::npos) return {};
    const auto from = at + kMember.size(), to = plain.find('"', from);
    return to == std::string::npos ? std::string() : plain.substr(from, to - from);
}

// A store file of the benchmark's own, removed with its log files when the run ends.
class ScratchFile {
public:
    ScratchFile() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("gameserver_bench_" + std::to_string(::getpid()) + ".db"))
                    .string();
        Remove();
    }
    ~ScratchFile() { Remove(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    void Remove() const {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
    }
    std::string path_;
};

// Argument 0: the store in memory; 1: in a file (its write-ahead log on the disk).
void BM_GameServerRound(benchmark::State& state) {
    std::optional<ScratchFile> file;
    if (state.range(0) == 1) file.emplace();
    Fixture f(file ? file->path() : ":memory:");
    if (!f.server) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    const std::string login = f.Body(Fixture::LoginJson("bench-own")), start = f.Body(f.StartJson());
    const std::string loginPath(OperationPath(Operation::Login)),
        startPath(OperationPath(Operation::StartMission)), endPath(OperationPath(Operation::EndMission));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.server->Handle(loginPath, login));
        const std::string key = GameKeyOf(f.Plain(f.server->Handle(startPath, start)));
        if (key.empty()) {
            state.SkipWithError("the start fails");
            break;
        }
        benchmark::DoNotOptimize(f.server->Handle(endPath, f.Body(f.EndJson(key, 1 + i++ % 97))));
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_GameServerRound)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bare work of the same round, with the replies the game server gave.
void BM_BareRound(benchmark::State& state) {
    Fixture f;
    if (!f.server) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    auto loginRp =
        platform::FromJsonText<HTTPLoginResponse>(f.Call(Operation::Login, Fixture::LoginJson("bench-own")));
    auto startRp =
        platform::FromJsonText<HTTPStartMissionResponse>(f.Call(Operation::StartMission, f.StartJson()));
    if (!loginRp || !startRp) {
        state.SkipWithError("no sample replies");
        return;
    }
    auto endRp = platform::FromJsonText<HTTPEndMissionResponse>(
        f.Call(Operation::EndMission, f.EndJson(startRp->GameKey, 1)));
    if (!endRp) {
        state.SkipWithError("no sample replies");
        return;
    }
    auto answer = [&](const std::string& body, auto request, const auto& reply) {
        std::string error;
        auto json = gameserver::DecodeRequestBody(body, *f.cipher, &error);
        if (!json || !platform::FromJsonText<decltype(request)>(*json, &error)) return std::string();
        return gameserver::EncodeReply(platform::ToJsonText(reply), *f.cipher);
    };
    const std::string login = f.Body(Fixture::LoginJson("bench-own")), start = f.Body(f.StartJson());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(answer(login, HTTPLoginRequest{}, *loginRp));
        const std::string key = GameKeyOf(f.Plain(answer(start, HTTPStartMissionRequest{}, *startRp)));
        if (key.empty()) {
            state.SkipWithError("the start fails");
            break;
        }
        benchmark::DoNotOptimize(
            answer(f.Body(f.EndJson(key, 1 + i++ % 97)), HTTPEndMissionRequest{}, *endRp));
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_BareRound)->Unit(benchmark::kMicrosecond);

}  // namespace
