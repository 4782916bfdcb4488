/*
 * Loads the protocol settings and turns them into what the server works with: a cipher and a
 * request path. The file's text goes through one parser, which accepts it only if the JSON maps,
 * the key has the right size and the address yields a service path. Settings built in another way
 * have not passed these checks.
 */
#include "ServerSettings.h"

#include <fstream>
#include <sstream>

#include "platform/Base64.h"

namespace gameserver {

platform::AesCipher ProtocolSettings::Cipher() const {
    return platform::AesCipher::FromBase64(ProtocolKey, ProtocolKey);
}

std::optional<std::string> ProtocolSettings::ServicePath() const {
    // scheme://host[:port]/path
    const auto scheme = ServerURL.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    // Searching starts after "://", whose own slashes would otherwise be taken for the start of
    // the path.
    const auto slash = ServerURL.find('/', scheme + 3);
    if (slash == std::string::npos) return std::nullopt;
    std::string path = ServerURL.substr(slash);
    // Query and fragment go before the trailing slashes, so
    // "/app/Server/WebService/User.asmx/?a=1" ends as "/app/Server/WebService/User.asmx".
    if (const auto q = path.find_first_of("?#"); q != std::string::npos) path.resize(q);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The length test comes first because the unsigned subtraction would wrap on a shorter path.
    // Only the ending is compared, case-sensitively, so a prefix such as "/app" is kept in the
    // result.
    if (path.size() < kDefaultServicePath.size() ||
        path.compare(path.size() - kDefaultServicePath.size(), kDefaultServicePath.size(),
                     kDefaultServicePath) != 0)
        return std::nullopt;
    return path;
}

std::optional<ProtocolSettings> ParseProtocolSettings(std::string_view text, std::string* error) {
    std::string why;
    auto s = platform::FromJsonText<ProtocolSettings>(text, &why);
    if (!s) {
        if (error) *error = "protocol settings do not read: " + why;
        return std::nullopt;
    }
    const auto key = platform::Base64Decode(s->ProtocolKey);
    // The decoded size counts, not the text's length: 16 bytes take 24 Base64 characters with
    // padding.
    if (!key || key->size() != platform::AesCipher::kKeySize) {
        if (error) *error = "ProtocolKey is not Base64 of 16 bytes";
        return std::nullopt;
    }
    if (!s->ServicePath()) {
        if (error) *error = "ServerURL has no path ending in " + std::string(kDefaultServicePath);
        return std::nullopt;
    }
    return s;
}

std::optional<ProtocolSettings> LoadProtocolSettings(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseProtocolSettings(text.str(), error);
}

}  // namespace gameserver
