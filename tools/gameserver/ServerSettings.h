#pragma once
// The game server's settings: the protocol settings file (assets/Settings/Protocol.json, shared
// with the client's default settings) and the options of one server run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "HttpFront.h"
#include "Store.h"
#include "platform/Cipher.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace gameserver {

// {"ProtocolKey": Base64 of the 16-byte key (also the IV), "ServerURL": the service address}.
struct ProtocolSettings {
    std::string ProtocolKey;
    std::string ServerURL;
    TAVIK_RECORD(ProtocolSettings, ProtocolKey, ServerURL)

    // The cipher of the key (key = IV); invalid when the key is not Base64 of 16 bytes.
    platform::AesCipher Cipher() const;
    // The path part of ServerURL ("/Server/WebService/User.asmx"); none when the address has no
    // path ending in "/Server/WebService/User.asmx".
    std::optional<std::string> ServicePath() const;
};

// Reads and checks a settings file: none (with the reason in `error`, never the key) when the file
// is missing, does not map, or its key or address is unusable.
std::optional<ProtocolSettings> LoadProtocolSettings(const std::filesystem::path& file, std::string* error);
std::optional<ProtocolSettings> ParseProtocolSettings(std::string_view text, std::string* error);

// The service path every operation hangs under when the settings name none.
inline constexpr std::string_view kDefaultServicePath = "/Server/WebService/User.asmx";

// What one server run uses besides the protocol settings.
struct ServerOptions {
    std::string dbPath = ":memory:";  // SQLite file, or ":memory:"
    LogLimits storeLog;               // how long a file store's write-ahead log grows
    std::filesystem::path assetRoot;  // holds Resources/Config/*.json and Settings/Digest.json
    int minGameVersion = 100;         // "MIN_GAME_VERSION" of the login reply
    std::uint64_t seed = 0;           // random draws (farm, opponents, chests); 0: from the device
    // The server's clock (server time for every daily and energy rule); the device clock when unset.
    std::function<platform::DateTime()> clock;
    // What a new account starts with.
    int startGems = 50;
    int startGold = 2000;
    double startUnlimitedEnergyHours = 0;  // missions cost no energy for this long after sign-up
    // Where a new account stands in the campaign (a returning player's start, for runs of the client
    // that should land in the menu or in a mode that opens later): every mission of the first
    // `startClearedChapters` chapters cleared, and the first `startClearedMissions` of the chapter
    // after them; the chapters clear and open by the campaign's rules, the level raised to what
    // that chapter asks.
    int startClearedChapters = 0;
    int startClearedMissions = 0;
    // The account also holds what the first wins of those missions pay (their battle points, as
    // experience too: the levels they bring and the gems of those levels), as a player who won
    // them holds it; off: a new account's own.
    bool startWithRewards = false;
    // The day's challenge mission of a new account (a row the day's draw could give it); none: drawn.
    std::optional<int> startChallenge;
    // The level a new account starts at (modes that ask for a level, for runs of the client).
    int startLevel = 0;
    // The row of the weekly-event table running for a new account (its sign-up is put back so far
    // that this week has begun), for runs of the weekly mode; none: the sign-up is now.
    std::optional<int> startWeeklyEvent;
    // What the login reply announces of the configuration bundle, for clients under test: another
    // version, another checksum (none: the served bundle's own).
    std::optional<int> announcedBundleVersion;
    std::optional<std::uint32_t> announcedBundleCrc;
    // The HTTP listener: body and header limits, time-outs, connections and threads.
    HttpFrontOptions http;
};

}  // namespace gameserver
