#pragma once
// The identifiers the phone services need (achievement ids, the ad service's game id, the social
// login's application id, ...), read from the asset "Settings/Platform.json". A missing file or
// member keeps the default below; a member of the wrong type is logged and keeps its default.
//
//   {"gameServiceAppId": "...", "achievementIds": {"New_Recruit": "...", ...},
//    "adsGameId": "...", "adsTestMode": true, "adPlacements": ["rewardedVideo", "video"],
//    "socialAppId": "...", "socialReadPermissions": ["public_profile"],
//    "storeUrl": "...", "notificationChannel": "default",
//    "avatarHosts": ["https://avatars.example"]}
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace platform {

struct PlatformSettings {
    std::string gameServiceAppId = "000000000000";
    // Achievement name (as the game's code names it) → the game service's id. Names without an id
    // map to the empty text.
    std::map<std::string, std::string> achievementIds;
    std::string adsGameId = "0000000";
    bool adsTestMode = true;
    std::vector<std::string> adPlacements = {"rewardedVideo", "video"};
    std::string socialAppId = "000000000000000";
    std::vector<std::string> socialReadPermissions = {"public_profile"};
    std::string storeUrl;
    std::string notificationChannel = "default";
    // Where the game service keeps the players' pictures: "scheme://host" or "scheme://host:port"
    // (http or https). Another player's picture is fetched only from one of these.
    std::vector<std::string> avatarHosts;

    // The id of an achievement; empty when it has none.
    std::string AchievementId(std::string_view name) const;
    // Whether `url` is an http or https address on one of avatarHosts (scheme, host and port as
    // listed, letters in any case; no user part).
    bool AllowsAvatarUrl(std::string_view url) const;

    static constexpr std::string_view kAssetPath = "Settings/Platform.json";
    // From the World's asset root (defaults when there is no World or no file).
    static PlatformSettings Load();
    static PlatformSettings Load(engine::World& world);
    // From JSON text; `source` names it in log lines.
    static PlatformSettings FromJson(std::string_view text, std::string_view source);
};

}  // namespace platform
