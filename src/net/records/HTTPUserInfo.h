#pragma once
// The logged-in user's data as the game server sends it inside its replies: account number and
// access token, the server's clock, the profile, the campaign progress and the base-attack
// records. The server client keeps one for the whole run and merges every reply's copy into it
// with UpdateInfo.
#include <optional>
#include <string>
#include <vector>

#include "foundation/BattleSimulationConfig.h"
#include "foundation/GamerInfo.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"
#include "platform/TimeSpan.h"

namespace game {

// What a merge changed that the menu shows after the next scene load. The server client hands
// these on to the loading-screen manager (level-up count, farm-cycle-up count, chapter-unlocked
// flag), then refreshes the top bar and the energy timer and reports the battle points.
struct UserInfoUpdateResult {
    bool applied = false;            // false: there was no user data to merge
    std::optional<int> levelUp;      // levels gained: set the level-up count to this
    std::optional<int> farmCycleUp;  // farm cycles gained: set the farm-cycle-up count to this
    bool chapterUnlocked = false;    // a chapter went from LOCK to OPEN: raise the flag
};

class HTTPUserInfo {
public:
    // The wire members ("AccessToken", "ResponseServerTime", "GID", "Gamer", "ChapterInfoList",
    // "BSNMapInfoList", "BSNSoldierInfoList", "BSNGunInfoList"). The lists are optional: a reply
    // without a list (null) keeps the held one, an empty list replaces it.
    std::string AccessToken;  // the session token sent with every request
    platform::DateTime ResponseServerTime = platform::DateTime::Now();  // the server's clock at the reply
    int GID = 0;                                                        // the account number
    std::optional<GamerInfo> Gamer;                                     // the profile
    std::optional<std::vector<ChapterInfo>> ChapterInfoList;
    std::optional<std::vector<BSNMapInfo>> BSNMapInfoList;
    std::optional<std::vector<BSNSoldierInfo>> BSNSoldierInfoList;
    std::optional<std::vector<BSNGunInfo>> BSNGunInfoList;

    TAVIK_RECORD(HTTPUserInfo, AccessToken, ResponseServerTime, GID, Gamer, ChapterInfoList, BSNMapInfoList,
                 BSNSoldierInfoList, BSNGunInfoList)

    // Server time minus device time, from the last merged reply with a valid server time.
    platform::TimeSpan ClientServerDeltaTime() const { return m_ClientServerDeltaTime; }
    // The device's time plus that difference.
    platform::DateTime CurrentServerTime() const { return CurrentServerTime(platform::DateTime::Now()); }
    platform::DateTime CurrentServerTime(platform::DateTime deviceNow) const {
        return deviceNow + m_ClientServerDeltaTime;
    }

    // Merges a reply's user data (none: nothing changes). The server clock is taken from a reply
    // dated 2016 or later; the profile and each list present in `other` replace the held ones
    // (whole objects, so references into the old ones go stale). GID and AccessToken are not taken
    // over: only the login sets them. `deviceNow` is the device's current time.
    UserInfoUpdateResult UpdateInfo(const HTTPUserInfo* other);
    UserInfoUpdateResult UpdateInfo(const HTTPUserInfo* other, platform::DateTime deviceNow);
    UserInfoUpdateResult UpdateInfo(const std::optional<HTTPUserInfo>& other) {
        return UpdateInfo(other ? &*other : nullptr);
    }

    // Among the chapters with Status CLEAR, the one with the highest ChapterIdx (the later in the
    // list on a tie); null when none.
    const ChapterInfo* GetLastestClearedChapter() const;
    // The same over the chapters that are OPEN or CLEAR.
    const ChapterInfo* GetLatestChapter() const;
    // GetLatestMission() of GetLatestChapter(); 0 without one.
    int GetLatestMissionIndex() const;
    // The energy missing to the cap: maxTheLuc - TheLuc while positive, else 1. Without an argument
    // the cap is the "Other" table's MaxTheLuc (0 when the table is missing). Without a profile the
    // energy counts as 0.
    int GetTheLucNeedToMax() const;
    int GetTheLucNeedToMax(int maxTheLuc) const;

    // The last map of BSNMapInfoList with that Layout / that ID; null when none or no list.
    const BSNMapInfo* GetUserMapInfoByLayout(int LayoutIdx) const;
    const BSNMapInfo* GetUserMapInfoByMID(int MID) const;
    // The last unit record of BSNSoldierInfoList with that Type; null when none or no list.
    const BSNSoldierInfo* GetUserSoldierByType(int type) const;

private:
    platform::TimeSpan m_ClientServerDeltaTime{};
};

}  // namespace game
