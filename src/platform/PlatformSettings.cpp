/*
 * Fills the settings from JSON and answers lookups on them. Load takes the asset's text from a
 * World, and FromJson lays each member it can read over the defaults, so a bad file or member does
 * not stop the caller. AllowsAvatarUrl uses Origin to reduce an address to scheme and authority
 * before comparing it with the listed hosts.
 */
#include "platform/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace platform {

using nlohmann::json;

namespace {

// A missing or null member leaves out untouched. The conversion throws before the assignment, so a
// list with one wrong element keeps its whole default.
template <class T>
void Read(const json& j, const char* key, T& out, std::string_view source) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        engine::Log::Error("{}: '{}' has the wrong type ({}); keeping the default", source, key,
                           it->type_name());
    }
}

}  // namespace

std::string PlatformSettings::AchievementId(std::string_view name) const {
    auto it = achievementIds.find(std::string(name));
    return it == achievementIds.end() ? std::string() : it->second;
}

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and a plain char can be negative
    // for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "scheme://authority" of an http or https address, lower-cased; empty for any other text.
std::string Origin(std::string_view url) {
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return {};
    const std::string scheme = Lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return {};
    const std::string_view rest = url.substr(sep + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos ||
        authority.find_first_of(" \t\r\n\\") != std::string_view::npos)
        return {};
    return scheme + "://" + Lower(authority);
}

}  // namespace

bool PlatformSettings::AllowsAvatarUrl(std::string_view url) const {
    const std::string origin = Origin(url);
    // An entry made only of slashes is trimmed to nothing below and would equal an empty origin.
    if (origin.empty()) return false;
    for (const std::string& host : avatarHosts) {
        std::string_view listed = host;
        while (!listed.empty() && listed.back() == '/') listed.remove_suffix(1);
        // An entry is an origin alone: one with a path names no host to allow.
        if (Lower(listed) == origin) return true;
    }
    return false;
}

PlatformSettings PlatformSettings::FromJson(std::string_view text, std::string_view source) {
    PlatformSettings s;
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("{}: not a JSON object; using the default platform settings", source);
        return s;
    }
    Read(j, "gameServiceAppId", s.gameServiceAppId, source);
    Read(j, "achievementIds", s.achievementIds, source);
    Read(j, "adsGameId", s.adsGameId, source);
    Read(j, "adsTestMode", s.adsTestMode, source);
    Read(j, "adPlacements", s.adPlacements, source);
    Read(j, "socialAppId", s.socialAppId, source);
    Read(j, "socialReadPermissions", s.socialReadPermissions, source);
    Read(j, "storeUrl", s.storeUrl, source);
    Read(j, "notificationChannel", s.notificationChannel, source);
    Read(j, "avatarHosts", s.avatarHosts, source);
    return s;
}

PlatformSettings PlatformSettings::Load() {
    if (!engine::World::HasCurrent()) return {};
    return Load(engine::World::Current());
}

PlatformSettings PlatformSettings::Load(engine::World& world) {
    auto text = world.resources().ReadAssetFile(kAssetPath);
    if (!text) {
        // A World with no asset root gets the defaults without a log line.
        if (!world.assetRoot().empty())
            engine::Log::Info("no {}; using the default platform settings", kAssetPath);
        return {};
    }
    return FromJson(*text, kAssetPath);
}

}  // namespace platform
