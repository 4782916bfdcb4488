// The game server's own work for the rounds the clients of gameserver_load repeat, without HTTP:
// GameServer::Handle on enciphered bodies, from the decipher of the request to the enciphered
// reply. A returning player (players:0) starts a story mission and ends it with a win on an account
// logged in once; a new player (players:1) first logs a device in that was never seen (a new
// account), then plays the same on it. Beside it the plain bare work of the same requests
// (decipher, parse the JSON, a reply text of the game server's, encipher), which every server of
// the protocol does: their ratio is the game server's share of its time that is the protocol's
// own, free of the scheduling that a loaded machine adds to gameserver_load's figures. The game server's round runs on an
// in-memory store and on a file store (file:1), whose commits write the log to the disk. Each round
// also deciphers the start's reply and enciphers the end's request, as a client must, in both.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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

// Arguments: the store in memory (0) or in a file (1, its write-ahead log on the disk); returning
// (0) or new (1) players.
void BM_GameServerRound(benchmark::State& state) {
    std::optional<ScratchFile> file;
    if (state.range(0) == 1) file.emplace();
    const bool newPlayers = state.range(1) == 1;
    Fixture f(file ? file->path() : ":memory:");
    if (!f.server) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    std::string start = f.Body(f.StartJson());
    const std::string loginPath(OperationPath(Operation::Login)),
        startPath(OperationPath(Operation::StartMission)), endPath(OperationPath(Operation::EndMission));
    int i = 0;
    for (auto _ : state) {
        if (newPlayers) {
            auto in = platform::FromJsonText<HTTPLoginResponse>(
                f.Plain(f.server->Handle(loginPath, f.Body(Fixture::LoginJson("bench-new-" + std::to_string(i))))));
            if (!in || in->Status != HTTP_STATUS_CODE::OK) {
                state.SkipWithError("the login fails");
                break;
            }
            f.gid = in->GID;
            f.token = in->AccessToken;
            start = f.Body(f.StartJson());
        }
        const std::string key = GameKeyOf(f.Plain(f.server->Handle(startPath, start)));
        if (key.empty()) {
            state.SkipWithError("the start fails");
            break;
        }
        benchmark::DoNotOptimize(f.server->Handle(endPath, f.Body(f.EndJson(key, 1 + i++ % 97))));
    }
    state.SetItemsProcessed(state.iterations() * (newPlayers ? 3 : 2));
}
BENCHMARK(BM_GameServerRound)
    ->ArgNames({"file", "players"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The plain bare work of the same round, with the reply texts the game server gave.
void BM_BareRound(benchmark::State& state) {
    const bool newPlayers = state.range(0) == 1;
    Fixture f;
    if (!f.server) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    const std::string loginText = f.Call(Operation::Login, Fixture::LoginJson("bench-own"));
    const std::string startText = f.Call(Operation::StartMission, f.StartJson());
    const std::string endText = f.Call(Operation::EndMission, f.EndJson(GameKeyOf(startText), 1));
    if (GameKeyOf(startText).empty() || endText.empty()) {
        state.SkipWithError("no sample replies");
        return;
    }
    auto answer = [&](const std::string& body, const std::string& reply) {
        std::string error;
        auto json = gameserver::DecodeRequestBody(body, *f.cipher, &error);
        if (!json || nlohmann::json::parse(*json, nullptr, false).is_discarded()) return std::string();
        return gameserver::EncodeReply(reply, *f.cipher);
    };
    const std::string start = f.Body(f.StartJson());
    int i = 0;
    for (auto _ : state) {
        if (newPlayers)
            benchmark::DoNotOptimize(answer(f.Body(Fixture::LoginJson("bench-new-" + std::to_string(i))), loginText));
        const std::string key = GameKeyOf(f.Plain(answer(start, startText)));
        if (key.empty()) {
            state.SkipWithError("the start fails");
            break;
        }
        benchmark::DoNotOptimize(answer(f.Body(f.EndJson(key, 1 + i++ % 97)), endText));
    }
    state.SetItemsProcessed(state.iterations() * (newPlayers ? 3 : 2));
}
BENCHMARK(BM_BareRound)->ArgName("players")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
