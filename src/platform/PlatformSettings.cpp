#include "platform/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace platform {

using nlohmann::json;

namespace {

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

PlatformSettings PlatformSettings::FromJson(std::string_view text, std::string_view source) {
    PlatformSettings s;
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
    return s;
}

PlatformSettings PlatformSettings::Load() {
    if (!engine::World::HasCurrent()) return {};
    return Load(engine::World::Current());
}

PlatformSettings PlatformSettings::Load(engine::World& world) {
    auto text = world.resources().ReadAssetFile(kAssetPath);
    if (!text) {
        if (!world.assetRoot().empty())
            engine::Log::Info("no {}; using the default platform settings", kAssetPath);
        return {};
    }
    return FromJson(*text, kAssetPath);
}

}  // namespace platform
