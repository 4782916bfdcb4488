/*
 * Reads the protocol settings asset and checks it before the client gets it. LoadNetSettings
 * fetches the text through the current World and passes it to ParseNetSettings, which does the
 * checking; each failure ends as an empty optional, and the loader logs the reason.
 */
#include "net/NetSettings.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "platform/Base64.h"

namespace game {

std::optional<NetSettings> ParseNetSettings(std::string_view text, std::string* error) {
    std::string why;
    auto s = platform::FromJsonText<NetSettings>(text, &why);
    auto fail = [&](std::string w) -> std::optional<NetSettings> {
        if (error) *error = std::move(w);
        return std::nullopt;
    };
    if (!s) return fail("protocol settings: " + why);
    const auto key = platform::Base64Decode(s->ProtocolKey);
    // The decoded size is what counts: 16 bytes take 24 Base64 characters, so a 16-character text
    // is refused.
    if (!key || key->size() != 16) return fail("protocol settings: ProtocolKey is not Base64 of 16 bytes");
    if (s->ServerURL.empty()) return fail("protocol settings: ServerURL is empty");
    return s;
}

std::optional<NetSettings> LoadNetSettings() {
    if (!engine::World::HasCurrent()) {
        engine::Log::Warn("net: no World to read {} from", kNetSettingsAsset);
        return std::nullopt;
    }
    auto text = engine::World::Current().resources().ReadAssetFile(kNetSettingsAsset);
    if (!text) {
        engine::Log::Warn("net: {} not found", kNetSettingsAsset);
        return std::nullopt;
    }
    std::string error;
    auto s = ParseNetSettings(*text, &error);
    if (!s) engine::Log::Warn("net: {}", error);
    return s;
}

}  // namespace game
