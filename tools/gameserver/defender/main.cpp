// gameserver_defender: makes a defender of the base-attack mode on a running game server, as a
// second device would: it logs a device in (the server makes the account at its first login) and
// saves that account's base map through /BSNSaveMap, with the game's own server client.
//
//   gameserver_defender --server URL [--device ID] [--assets DIR] [--wave 1_1,1_1] [--wave 1_1] ...
//
// Each --wave gives one wave's spawn slots in order, a unit as TYPE_LEVEL or 0 for an empty slot
// (the account's own units on its open slots, as the server's rules ask). It prints
// "defender GID saved map ID: N units in W waves" and exits 0, or prints the server's refusal and
// exits 1.

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/World.h"
#include "net/HTTP.h"
#include "platform/Http.h"

namespace {

using namespace game;

class Replies : public INetPopups {
public:
    void ShowMessage(const std::string& title, const std::string&, std::function<void()>,
                     const std::string& message) override {
        refusal = title + ": " + message;
    }
    void ShowNetworkWait(const std::string&, float) override {}
    void CloseNetworkWait() override { ++closed; }
    std::string refusal;
    int closed = 0;
};

class Accepting : public ILoginFlow {
public:
    void OnLoginFailed() override {}
    void SetLoginConfig(const LoginConfig&) override {}
    const LoginConfig* GetLoginConfig() const override { return nullptr; }
    void OnLoginAccepted(const HTTPUserInfo&) override { accepted = true; }
    void OpenUrl(const std::string&) override {}
    bool accepted = false;
};

// Steps the World until the reply of the request in flight has been handled.
bool AwaitReply(engine::World& world, Replies& replies) {
    const int before = replies.closed;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (replies.closed == before) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::HttpClient::WaitIdle(30);
        world.Step(1.0 / 30);
    }
    return true;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) out.push_back(part);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes a base-attack defender on a game server by the protocol"};
    tavik::cli::Conventions(app, "gameserver_defender");
    std::string server;
    std::string device = "defender-device";
    std::string assets = TAVIK_DEFAULT_ASSETS;
    std::vector<std::string> waves;
    app.add_option("--server", server, "the game server's service address")->required();
    app.add_option("--device", device, "the defender's device identifier");
    app.add_option("--assets", assets, "asset root (Settings/Protocol.json: the protocol key)")
        ->check(tavik::cli::ExistingFolder());
    app.add_option("--wave", waves, "one wave's slots: TYPE_LEVEL or 0, comma-separated (repeatable)");
    if (const auto end = tavik::cli::Parse(app, argc, argv)) return *end;
    if (waves.empty()) waves = {"1_1,1_1", "1_1"};

    engine::WorldOptions options;
    options.assetRoot = assets;
    engine::World world(options);
    HTTP* http = HTTP::Instance();
    http->SetServerURL(server);
    auto replies = std::make_shared<Replies>();
    auto login = std::make_shared<Accepting>();
    http->SetPopups(replies);
    http->SetLoginFlow(login);

    HTTPLoginRequest request;
    request.LoginType = LoginType::DEVICE_ID;
    request.DeviceID = device;
    http->Login(request);
    if (!AwaitReply(world, *replies) || !login->accepted) {
        std::fprintf(stderr, "gameserver_defender: the login failed: %s\n", replies->refusal.c_str());
        return 1;
    }
    const HTTPUserInfo& user = http->UserInfo();
    const BSNMapInfo* base = nullptr;
    if (user.BSNMapInfoList && user.Gamer)
        for (const BSNMapInfo& map : *user.BSNMapInfoList)
            if (map.ID == user.Gamer->BaseMapID || !base) base = &map;
    if (!base) {
        std::fprintf(stderr, "gameserver_defender: the account has no base map\n");
        return 1;
    }
    HTTPBSNSaveMapRequest save;
    save.Type = SaveMapType::SAVE;
    save.Map = *base;
    save.Map->listWaveInfo.resize(waves.size());
    int units = 0;
    for (std::size_t w = 0; w < waves.size(); ++w) {
        BSNMapInfo::BSNWaveInfo& wave = save.Map->listWaveInfo[w];
        wave.MID = base->ID;
        const auto slots = Split(waves[w]);
        for (std::size_t s = 0; s < slots.size() && s < 10; ++s) {
            const auto unit = BSNMapInfo::GetSlotData(slots[s]);
            wave.SetSlotData(static_cast<int>(s) + 1, unit ? BSNMapInfo::SetSlotData(*unit) : std::string());
            if (unit) ++units;
        }
    }
    const int gid = user.GID;
    const int mapId = base->ID;  // the reply's user data replaces the map list
    replies->refusal.clear();
    http->Send<Operation::BSNSaveMap>(std::move(save),
                                      [http](HTTPBSNSaveMapResponse& r) { http->ApplyUserData(r.UpdateUserInfo); });
    if (!AwaitReply(world, *replies) || !replies->refusal.empty()) {
        std::fprintf(stderr, "gameserver_defender: the map was not saved: %s\n", replies->refusal.c_str());
        return 1;
    }
    std::printf("defender %d saved map %d: %d units in %zu waves\n", gid, mapId, units, waves.size());
    platform::HttpClient::WaitIdle(30);
    return 0;
}
