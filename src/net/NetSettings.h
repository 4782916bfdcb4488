#pragma once
// The client's protocol settings: the 16-byte cipher key (also the IV), as Base64, and the address
// of the game server's web service. The development defaults live in assets/Settings/Protocol.json,
// which the test game server reads too; a deployment ships its own file.
//
//   {"ProtocolKey": "1RPjHlZzD2Z+QwGoUaXpfA==", "ServerURL": "http://127.0.0.1:8642/Server/WebService/User.asmx"}
#include <optional>
#include <string>
#include <string_view>
#include "platform/JsonRecord.h"

namespace game {

struct NetSettings {
    std::string ProtocolKey;  // Base64 of the 16 key bytes
    std::string ServerURL;    // service address; every operation posts to ServerURL + "/" + path
    TAVIK_RECORD(NetSettings, ProtocolKey, ServerURL)
};

inline constexpr std::string_view kNetSettingsAsset = "Settings/Protocol.json";

// None (and `error` says why) for unreadable JSON, a key that is not Base64 of 16 bytes or an
// empty address.
std::optional<NetSettings> ParseNetSettings(std::string_view text, std::string* error = nullptr);
// From the current World's asset root (kNetSettingsAsset); none when absent or unreadable (logged).
std::optional<NetSettings> LoadNetSettings();

}  // namespace game
