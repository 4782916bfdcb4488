// The settings files under assets/Settings as their readers take them: the platform ids
// (Platform.json), the protocol key and server address (Protocol.json) and the digest values
// (Digest.json). Any text gives settings or a refusal; protocol settings that read carry a
// 16-byte key and an address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "foundation/CommonHelper.h"
#include "net/NetSettings.h"
#include "platform/Base64.h"
#include "platform/PlatformSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto text = fuzz::Text(data, size);
    const platform::PlatformSettings platformIds = platform::PlatformSettings::FromJson(text, "fuzz");
    for (const auto& [name, id] : platformIds.achievementIds) (void)platformIds.AchievementId(name);
    std::string error;
    if (const auto net = game::ParseNetSettings(text, &error)) {
        const auto key = platform::Base64Decode(net->ProtocolKey);
        if (!key || key->size() != 16 || net->ServerURL.empty()) std::abort();
    }
    if (const auto digest = game::CommonHelper::ParseDigestSettings(text))
        (void)game::CommonHelper::GetEncryptedData(12345, "payload", *digest);
    return 0;
}
