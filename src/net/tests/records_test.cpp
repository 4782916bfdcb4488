// The wire records of the game-server protocol: member names as they travel, round trips, strict
// reading of replies, and the merge of the user data.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "net/records/Operations.h"

namespace game {
namespace {

using platform::DateTime;
using platform::Json;
using platform::TimeSpan;

// Checks the game-server records in three ways: the JSON they write, the text they accept, and the
// merge of a reply's user data into the data held. Small builders supply records with few members
// set, and tables of cases name the failing row. Reading goes through Read, which gives an empty
// optional, with an error text if asked for, when the text does not fit the record. The merge
// depends on the device's time, so the tests hand in a fixed time or put a manual clock under a
// World.
template <class T>
std::optional<T> Read(std::string_view text, std::string* error = nullptr) {
    return platform::FromJsonText<T>(text, error);
}

// Looks at the top level alone; members of nested records do not show up. A set drops the order,
// so the comparison is about which names exist.
std::set<std::string> Keys(const Json& j) {
    std::set<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.insert(it.key());
    return keys;
}

// The parts must form a valid date, because the result is dereferenced unchecked. Left-out time
// parts mean midnight.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *DateTime::FromParts(year, month, day, hour, minute, second);
}

// ---- member names on the wire (the odd spellings are the protocol's)

TEST(WireNames, RecordsWriteExactlyTheirProtocolMembers) {
    struct Case {
        const char* record;
        Json written;
        std::set<std::string> members;
    };
    // Whole sets are compared, so an extra name fails a row as surely as a missing one. The user
    // data goes by three names here, UpdateUserInfo, updateUserInfo and UInfo, so one shared name
    // cannot stand in for them.
    const std::vector<Case> cases = {
        {"HTTPLoginRequest",
         platform::ToJsonValue(HTTPLoginRequest{}),
         {"GID", "AccessToken", "LoginType", "DeviceID", "GoogleID", "AppleID", "FacebookID",
          "SuggestDisplayName"}},
        {"HTTPLoginResponse",
         platform::ToJsonValue(HTTPLoginResponse{}),
         {"Status", "ErrorMsg", "AccessToken", "GID", "LoginConfig", "MIN_GAME_VERSION", "UpdateUserInfo"}},
        {"HTTPRandomMissionResponse",
         platform::ToJsonValue(HTTPRandomMissionResponse{}),
         {"Status", "ErrorMsg", "GameKey", "SceneName", "MisionIdx", "ChapterIdx", "Replay",
          "UpdateUserInfo"}},
        {"HTTPEndMissionRequest",
         platform::ToJsonValue(HTTPEndMissionRequest{}),
         {"GID", "AccessToken", "GameKey", "IsWin", "BP", "IsUseMultiBP", "AddLoseBP", "GEM", "EnemyKills",
          "Replay", "heSoGold", "DefenderGold", "DefenderID", "Weight"}},
        {"HTTPMuaExpResponse",
         platform::ToJsonValue(HTTPMuaExpResponse{}),
         {"Status", "ErrorMsg", "gemsSpent", "unlockTier", "unlockNodeName", "UInfo"}},
        {"HTTPGetDailyRewardsRequest",
         platform::ToJsonValue(HTTPGetDailyRewardsRequest{}),
         {"GID", "AccessToken", "reward_index"}},
        {"HTTP_BSNAttackResponse",
         platform::ToJsonValue(HTTP_BSNAttackResponse{}),
         {"Status", "ErrorMsg", "potentialGold", "defenderDisplayName", "updateUserInfo", "mapDef"}},
        {"HTTP_BSNGunUpgradeResponse",
         platform::ToJsonValue(HTTP_BSNGunUpgradeResponse{}),
         {"Status", "ErrorMsg", "Success", "RequestedGunType", "updateUserInfo"}},
        {"HTTPBSNUnlockWaveResponse",
         platform::ToJsonValue(HTTPBSNUnlockWaveResponse{}),
         {"Status", "ErrorMsg", "MapID", "WaveUnlock", "WaveNumber", "UsedGold", "UpdateUserInfo"}},
        {"HTTPUserInfo",
         platform::ToJsonValue(HTTPUserInfo{}),
         {"AccessToken", "ResponseServerTime", "GID", "Gamer", "ChapterInfoList", "BSNMapInfoList",
          "BSNSoldierInfoList", "BSNGunInfoList"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Keys(c.written), c.members) << c.record;
}

TEST(WireNames, UnsetRecordsAndListsTravelAsNull) {
    // Unset nested records become null, while an enum such as Type has no unset state and travels
    // as its number.
    const Json reply = platform::ToJsonValue(HTTPStartMissionResponse{});
    EXPECT_TRUE(reply["Replay"].is_null());
    EXPECT_TRUE(reply["UpdateUserInfo"].is_null());
    EXPECT_TRUE(reply["MapDef"].is_null());
    EXPECT_EQ(reply["Type"], 0);
    EXPECT_EQ(reply["Status"], 0);

    // Null is kept apart from an empty list because the merge treats them differently: a null list
    // leaves the held one alone, an empty one replaces it.
    const Json user = platform::ToJsonValue(HTTPUserInfo{});
    EXPECT_TRUE(user["Gamer"].is_null());
    EXPECT_TRUE(user["ChapterInfoList"].is_null());
    EXPECT_TRUE(user["BSNGunInfoList"].is_null());
}

// Texts without a default of their own travel as null while unset, as the protocol's serialiser
// writes them; texts whose default is the empty text travel as "". Either reads back as empty.
TEST(WireNames, UnsetTextsTravelAsNullAndEmptyDefaultsAsEmpty) {
    struct Case {
        const char* record;
        Json written;
        // Members named in neither set are not checked in that row; DeviceID of the login row, for
        // instance, has been given a value.
        std::set<std::string> nulls;
        std::set<std::string> empties;
    };
    HTTPLoginRequest login;
    login.LoginType = LoginType::DEVICE_ID;
    login.DeviceID = "device";
    HTTPEndMissionRequest end;
    end.GameKey = "key";
    end.AccessToken = "token";
    const std::vector<Case> cases = {
        {"login before the first login", platform::ToJsonValue(login), {"AccessToken"},
         {"GoogleID", "AppleID", "FacebookID", "SuggestDisplayName"}},
        {"display-name change", platform::ToJsonValue(HTTPChangeDisplayNameRequest{}), {"AccessToken", "DisplayName"},
         {}},
        {"watch-ad reward", platform::ToJsonValue(HTTPGetRewardFromWatchAdRequest{}),
         {"AccessToken", "UniqueID", "EncryptedKey"}, {}},
        {"end of boss fight", platform::ToJsonValue(HTTPEndBossMissionRequest{}), {"AccessToken", "GameKey"}, {}},
        {"login reply", platform::ToJsonValue(HTTPLoginResponse{}), {"ErrorMsg", "AccessToken"}, {}},
        {"start reply", platform::ToJsonValue(HTTPStartMissionResponse{}), {"ErrorMsg", "GameKey", "SceneName"}, {}},
        {"random-mission reply", platform::ToJsonValue(HTTPRandomMissionResponse{}),
         {"ErrorMsg", "GameKey", "SceneName"}, {}},
        {"revenge base reply", platform::ToJsonValue(HTTPGetCuuThuBaseResponse{}), {"ErrorMsg", "TargetName"}, {}},
        {"unlock reply", platform::ToJsonValue(HTTPMuaExpResponse{}), {"ErrorMsg"}, {"unlockNodeName"}},
        {"base attack reply", platform::ToJsonValue(HTTP_BSNAttackResponse{}), {"ErrorMsg"}, {"defenderDisplayName"}},
        {"user data", platform::ToJsonValue(HTTPUserInfo{}), {}, {"AccessToken"}},
    };
    for (const auto& c : cases) {
        // at() also demands that the member is there: leaving it out altogether is not the same as
        // sending null.
        for (const std::string& m : c.nulls) EXPECT_TRUE(c.written.at(m).is_null()) << c.record << ": " << m;
        for (const std::string& m : c.empties) EXPECT_EQ(c.written.at(m), "") << c.record << ": " << m;
    }
    // Once set, they travel as they are.
    EXPECT_EQ(platform::ToJsonValue(end)["AccessToken"], "token");
    EXPECT_EQ(platform::ToJsonValue(end)["GameKey"], "key");
    // A null text reads back as the empty text.
    auto back = platform::FromJsonText<HTTPLoginRequest>(platform::ToJsonText(login));
    ASSERT_TRUE(back);
    // The null does not survive as a state of its own. An unset token is still written as null the
    // next time, which is why the text comparison in RoundTrip holds for a login request without
    // one.
    EXPECT_EQ(back->AccessToken, "");
    EXPECT_EQ(back->DeviceID, "device");
}

// ---- round trips

template <class T>
std::function<std::string(std::string*)> RoundTrip(T v) {
    // The closure keeps its own copy of the record and hides its type, so different records fit in
    // one table. It writes, reads and writes again, then compares the two texts, which needs no
    // equality on the records. It returns no text on success and otherwise the text that failed. A
    // member lost in the first writing would go unnoticed, as both texts would lack it.
    return [v](std::string* error) -> std::string {
        const std::string first = platform::ToJsonText(v);
        auto back = platform::FromJsonText<T>(first, error);
        if (!back) return "unreadable: " + first;
        const std::string second = platform::ToJsonText(*back);
        return first == second ? std::string{} : first + " != " + second;
    };
}

// Gathers values that are easily damaged on the way: a name outside ASCII, a number wider than 32
// bits, dates, a filled list, an empty list, and a map list left unset.
HTTPUserInfo SampleUser() {
    HTTPUserInfo u;
    u.GID = 42;
    u.AccessToken = "tok";
    u.ResponseServerTime = At(2026, 12, 27, 14, 5, 9);
    GamerInfo g;
    g.GID = 42;
    g.DisplayName = "Người chơi";
    g.Level = 7;
    // The bit lies beyond 32 bits, so reading the member through an int would lose it. The shift
    // needs the 64-bit operand, since shifting a 32-bit int by 40 is undefined.
    g.GunBasicUnlock = std::int64_t{1} << 40;
    g.PVPRank = PVPRankEnum::VANG;
    g.LastLoginTime = At(2026, 12, 26, 23, 59, 59);
    u.Gamer = g;
    ChapterInfo c;
    c.ChapterIdx = 1;
    c.Status = ChapterStatusEnum::OPEN;
    c.MissionStatus = 5;
    u.ChapterInfoList = std::vector<ChapterInfo>{c};
    u.BSNGunInfoList = std::vector<BSNGunInfo>{};  // present and empty: not the same as absent
    BSNSoldierInfo s;
    s.Type = 3;
    s.Level = 2;
    u.BSNSoldierInfoList = std::vector<BSNSoldierInfo>{s};
    return u;
}

BSNMapInfo SampleMap() {
    BSNMapInfo m;
    m.ID = 9;
    m.GID = 42;
    m.Layout = 2;
    // Binary for 11: bits 0, 1 and 3 are set, with a gap, so the value is no plain run of ones.
    m.SlotUnlockedStatus = 0b1011;
    m.WaveNuber = 2;
    BSNMapInfo::BSNWaveInfo w;
    w.ID = 1;
    w.MID = 9;
    // The first and the tenth slot are filled and the ones between stay at their defaults, which
    // covers two names where one begins with the other.
    w.Slot1 = "3_2";
    w.Slot10 = "0";
    // Two entries, in agreement with the wave count of 2 set above.
    m.listWaveInfo = {w, w};
    return m;
}

TEST(WireRoundTrip, RecordsReadBackWhatTheyWrite) {
    HTTPLoginRequest login;
    login.LoginType = LoginType::GOOGLE;
    login.DeviceID = "dev-1";
    login.GoogleID = "g-7";
    // Quotes and letters outside ASCII, to exercise the escaping of the JSON text.
    login.SuggestDisplayName = "Tên \"mới\"";

    HTTPLoginResponse loginReply;
    loginReply.Status = HTTP_STATUS_CODE::OK;
    loginReply.AccessToken = "secret";
    loginReply.GID = 42;
    loginReply.MIN_GAME_VERSION = 100;
    LoginConfig cfg;
    cfg.cfgVer = 3;
    // Above 2,147,483,647, the largest signed 32-bit value, but within the unsigned range, so
    // reading it as signed would spoil it.
    cfg.cfgAndroidCRC = 4'000'000'000u;
    cfg.cfgAndroidUrl = "http://127.0.0.1/cfg.bundle";
    loginReply.LoginConfig = cfg;
    loginReply.UpdateUserInfo = SampleUser();

    HTTPEndMissionRequest end;
    end.GID = 42;
    end.GameKey = "k-1";
    end.IsWin = true;
    end.BP = 150;
    end.AddLoseBP = 50;
    end.heSoGold = 0.1f;  // widened to double on the wire, narrowed back on reading
    end.Weight = 12.75f;
    MissionReplayBinaryString replay;
    replay.ListPosString = "AAAAAAAAgD8AAABAAABAQA==";
    replay.EndTime = 33.5f;
    replay.PlayerName = "p";
    end.Replay = replay;

    HTTPBSNSaveMapRequest save;
    save.Map = SampleMap();
    save.Type = SaveMapType::TEST;

    HTTPGetCuuThuListResponse revenge;
    CuuThuInfo entry;
    entry.TargetID = 77;
    entry.ThoiGianXoa = At(2027, 1, 3, 8, 0, 0);
    entry.CuuThuName = "x";
    revenge.CuuThuList = {entry};

    HTTPCheckAndLinkResponse link;
    link.IsConflict = true;
    // A profile that is present with all its members at their defaults, which must not collapse
    // into null.
    link.serverGamerInfo = GamerInfo{};
    HTTPCheckAndLinkRequest cache;
    cache.LoginType = LoginType::DEVICE_ID;
    cache.DeviceID = "d";
    link.cacheRequest = cache;

    HTTPGetRewardFromWatchAdResponse watch;
    watch.Type = HTTPGetRewardFromWatchAdResponse::RewardType::GEM;
    watch.Reward = 5;

    struct Case {
        const char* record;
        std::function<std::string(std::string*)> check;
    };
    const std::vector<Case> cases = {
        {"HTTPLoginRequest", RoundTrip(login)},
        {"HTTPLoginResponse", RoundTrip(loginReply)},
        {"HTTPEndMissionRequest", RoundTrip(end)},
        {"HTTPBSNSaveMapRequest", RoundTrip(save)},
        {"HTTPGetCuuThuListResponse", RoundTrip(revenge)},
        {"HTTPCheckAndLinkResponse", RoundTrip(link)},
        {"HTTPGetRewardFromWatchAdResponse", RoundTrip(watch)},
    };
    for (const auto& c : cases) {
        std::string error;
        // The check runs before the message is put together, so the error text it fills in is
        // there to be printed.
        EXPECT_EQ(c.check(&error), "") << c.record << " " << error;
    }

    // A few values through the text, to see that they are the values and not only equal texts.
    auto back = Read<HTTPLoginResponse>(platform::ToJsonText(loginReply));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Status, HTTP_STATUS_CODE::OK);
    ASSERT_TRUE(back->LoginConfig);
    EXPECT_EQ(back->LoginConfig->cfgAndroidCRC, 4'000'000'000u);
    ASSERT_TRUE(back->UpdateUserInfo && back->UpdateUserInfo->Gamer);
    EXPECT_EQ(back->UpdateUserInfo->Gamer->GunBasicUnlock, std::int64_t{1} << 40);
    EXPECT_EQ(back->UpdateUserInfo->ResponseServerTime, At(2026, 12, 27, 14, 5, 9));
    ASSERT_TRUE(back->UpdateUserInfo->BSNGunInfoList);
    // The empty list comes back present and empty, and the list that was not set comes back
    // absent. The merge relies on this difference.
    EXPECT_TRUE(back->UpdateUserInfo->BSNGunInfoList->empty());
    EXPECT_FALSE(back->UpdateUserInfo->BSNMapInfoList);

    auto endBack = Read<HTTPEndMissionRequest>(platform::ToJsonText(end));
    ASSERT_TRUE(endBack);
    EXPECT_EQ(endBack->heSoGold, 0.1f);
    // The wire carries the float widened exactly, about 0.1000000015, and not the double 0.1.
    // Narrowing that gives the same float back, which is why the comparison above can be exact.
    EXPECT_EQ(platform::ToJsonValue(end)["heSoGold"].get<double>(), static_cast<double>(0.1f));
}

// Every operation's default request and default reply read back (dates, enums and nulls included).
TEST(WireRoundTrip, EveryOperationsDefaultRecordsReadBack) {
    int operations = 0;
    // The operation arrives as a compile-time constant in the type of op, so one generic lambda
    // can pick the request and reply types of each.
    ForEachOperation([&](auto op) {
        using Traits = OperationTraits<decltype(op)::value>;
        ++operations;
        std::string error;
        EXPECT_TRUE(Read<typename Traits::Request>(platform::ToJsonText(typename Traits::Request{}), &error))
            << Traits::path << " request: " << error;
        EXPECT_TRUE(
            Read<typename Traits::Response>(platform::ToJsonText(typename Traits::Response{}), &error))
            << Traits::path << " response: " << error;
    });
    // Guards against a loop that skips operations and so passes without testing them. Two
    // operations drop out in a build without the boss records.
    EXPECT_EQ(operations, TAVIK_NET_HAS_BOSS_RECORDS ? 36 : 34);
}

TEST(Operations, PathsAreTheProtocolList) {
    // The path list holds 36 entries in either build, unlike the loop over the record types, which
    // visits 34 without the boss records.
    EXPECT_EQ(kOperationPaths.size(), 36u);
    EXPECT_EQ(OperationPath(Operation::MissionHoiSinh2), "MissionHoiSinh2");
    EXPECT_EQ(OperationFromPath("ResolveConflictLinkFacebookID"), Operation::ResolveConflictLinkFacebookID);
    // A path that is not on the list gives an empty optional instead of some default operation.
    EXPECT_EQ(OperationFromPath("login"), std::nullopt);  // case-sensitive
    EXPECT_EQ(OperationFromPath(""), std::nullopt);
    EXPECT_EQ(EnumName(HTTPGetRewardFromWatchAdRequest::RewardType::THELUC), "THELUC");
    EXPECT_EQ(EnumName(LoginType::DEVICE_ID), "DEVICE_ID");
}

// ---- strict reading of replies

TEST(WireReading, AMemberTheRecordLacksMakesTheReplyUnreadable) {
    struct Case {
        const char* what;
        std::function<bool(std::string*)> reads;
        // Has to occur in the error text, so that an unreadable reply can be traced to the member
        // that spoiled it.
        std::string member;
    };
    const std::vector<Case> cases = {
        {"top level",
         [](std::string* e) {
             return Read<HTTPEndMissionResponse>(R"({"Status":1,"Extra":0})", e).has_value();
         },
         "Extra"},
        {"case differs",
         [](std::string* e) {
             // The member of this record is spelled updateUserInfo. A difference in the first
             // letter's case makes it as unknown as a made-up name.
             return Read<HTTP_BSNAttackResponse>(R"({"Status":1,"UpdateUserInfo":null})", e).has_value();
         },
         "UpdateUserInfo"},
        {"inside the user data",
         [](std::string* e) {
             return Read<HTTPMuaGoldResponse>(R"({"Status":1,"UpdateUserInfo":{"GID":1,"Coins":3}})", e)
                 .has_value();
         },
         "Coins"},
        {"inside the profile",
         [](std::string* e) {
             // Two levels down, next to a valid Level. The strictness applies to nested records
             // too, and the message must name the inner member.
             return Read<HTTPHoiSinhResponse>(R"({"UpdateUserInfo":{"Gamer":{"Level":2,"Lvl":2}}})", e)
                 .has_value();
         },
         "Lvl"},
        {"inside a map's wave",
         [](std::string* e) {
             // The unknown name sits in a record within a list within a record. Slot10 is a member
             // of the wave, Slot11 is not.
             return Read<HTTPGetCuuThuBaseResponse>(R"({"TargetBase":{"listWaveInfo":[{"Slot11":"1_1"}]}})",
                                                    e)
                 .has_value();
         },
         "Slot11"},
        {"wrong kind",
         [](std::string* e) { return Read<HTTPMuaExpResponse>(R"({"gemsSpent":"5"})", e).has_value(); },
         "gemsSpent"},
        {"fraction for an int",
         [](std::string* e) { return Read<HTTPLoginResponse>(R"({"GID":1.5})", e).has_value(); }, "GID"},
        {"not JSON",
         [](std::string* e) { return Read<HTTPLoginResponse>("<html>500</html>", e).has_value(); }, ""},
    };
    // Members that are known but hold the wrong kind are refused as well: the text "5" is not
    // turned into a number, and 1.5 is not cut to 1.
    for (const auto& c : cases) {
        // Fresh for each row, so that a message left from an earlier row cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(c.reads(&error)) << c.what;
        EXPECT_NE(error.find(c.member), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WireReading, MissingMembersKeepTheirDefaultsAndNullReadsAsUnset) {
    auto resolve = Read<HTTPResolveLinkConflictRequest>(R"({"DeviceID":"d"})");
    ASSERT_TRUE(resolve);
    // The default is true, so a conflict answer that leaves this member out reads as a choice for
    // the server. Anyone changing the default changes what such a text means.
    EXPECT_TRUE(resolve->IsChoiceServer);
    EXPECT_EQ(resolve->LoginType, LoginType::NONE);

    // A refused reply often carries only its status and message.
    std::string error;
    auto refused = Read<HTTPStartMissionResponse>(R"({"Status":5,"ErrorMsg":"done"})", &error);
    // A refusal is still a readable reply. It shows in Status, while a failed read means that the
    // text itself did not fit.
    ASSERT_TRUE(refused) << error;
    EXPECT_EQ(refused->Status, HTTP_STATUS_CODE::E_PROCESSED_GAME_TOKEN);
    EXPECT_FALSE(refused->UpdateUserInfo);
    EXPECT_FALSE(refused->Replay);
    // A missing Type reads as STORY, so the type of a refused reply says nothing about the mission
    // asked for.
    EXPECT_EQ(refused->Type, MISSION_TYPE::STORY);
    EXPECT_EQ(refused->SceneName, "");

    // Sets null and [] side by side: the chapter list given as null comes back unset, the map list
    // given as [] comes back present and empty.
    auto nulls = Read<HTTPStartMissionResponse>(
        R"({"Status":1,"ErrorMsg":null,"GameKey":null,"Replay":null,"MapDef":null,"UpdateUserInfo":
            {"AccessToken":null,"Gamer":null,"ChapterInfoList":null,"BSNMapInfoList":[]}})",
        &error);
    ASSERT_TRUE(nulls) << error;
    EXPECT_EQ(nulls->ErrorMsg, "");
    ASSERT_TRUE(nulls->UpdateUserInfo);
    EXPECT_FALSE(nulls->UpdateUserInfo->Gamer);
    EXPECT_FALSE(nulls->UpdateUserInfo->ChapterInfoList);
    ASSERT_TRUE(nulls->UpdateUserInfo->BSNMapInfoList);
    EXPECT_TRUE(nulls->UpdateUserInfo->BSNMapInfoList->empty());

    auto list = Read<HTTPRemoveCuuThuResponse>(R"({"Status":1,"CuuThuList":null})", &error);
    ASSERT_TRUE(list) << error;
    // This member is a plain list and not an optional one, so null and an empty list end up the
    // same here.
    EXPECT_TRUE(list->CuuThuList.empty());
}

// ---- user data

GamerInfo Profile(int level, int farmIndex = 0, int theLuc = 0) {
    // Sets just the members whose changes the merge reports, plus the energy used by the lookup
    // test; the rest stays at its defaults.
    GamerInfo g;
    g.Level = level;
    g.FarmIndex = farmIndex;
    g.TheLuc = theLuc;
    return g;
}

// The id comes last and may be left out, as it matters just where a test has to tell records with
// equal indexes apart.
ChapterInfo Chapter(int idx, ChapterStatusEnum status, int id = 0) {
    ChapterInfo c;
    c.ID = id;
    c.ChapterIdx = idx;
    c.Status = status;
    return c;
}

// The smallest reply: a server time and no parts. Tests add the parts they are about; the ones
// left unset must not touch the held data.
HTTPUserInfo Reply(DateTime serverTime) {
    HTTPUserInfo u;
    u.ResponseServerTime = serverTime;
    return u;
}

// Stands in for the device's clock wherever UpdateInfo takes the time as an argument. The offset
// it stores is the server's time minus this one.
const DateTime kDeviceNow = At(2026, 6, 1, 12, 0, 0);

TEST(UserInfoUpdate, NoUserDataChangesNothing) {
    HTTPUserInfo held;
    held.Gamer = Profile(3);
    const auto r = held.UpdateInfo(nullptr, kDeviceNow);
    EXPECT_FALSE(r.applied);
    EXPECT_EQ(held.Gamer->Level, 3);
    // An empty optional, the form in which a reply carries its user data, must be ignored just
    // like a null pointer.
    EXPECT_FALSE(held.UpdateInfo(std::optional<HTTPUserInfo>{}).applied);
}

TEST(UserInfoUpdate, ServerClockFromValidDatesOnly) {
    HTTPUserInfo held;
    const HTTPUserInfo ahead = Reply(kDeviceNow.AddSeconds(90));
    held.UpdateInfo(&ahead, kDeviceNow);
    // Offset = server - device = 90 s. Ten seconds later by the device's clock the server's time
    // is 10 + 90 = 100 s past the starting point.
    EXPECT_EQ(held.ClientServerDeltaTime(), TimeSpan::FromSeconds(90));
    EXPECT_EQ(held.CurrentServerTime(kDeviceNow.AddSeconds(10)), kDeviceNow.AddSeconds(100));

    struct Case {
        DateTime serverTime;
        TimeSpan expected;
    };
    // The rows share one held record, so their order counts. The first two are refused and still
    // show the 90 s set above; moved behind the third row, which takes a new offset, they would
    // fail. The limit is tried on both sides, with the last second of 2015 and the first of 2016.
    const Case cases[] = {
        {DateTime{}, TimeSpan::FromSeconds(90)},                    // year 1: unset, kept
        {At(2015, 12, 31, 23, 59, 59), TimeSpan::FromSeconds(90)},  // before 2016: kept
        {At(2016, 1, 1), At(2016, 1, 1) - kDeviceNow},              // 2016: taken (behind the device)
        {kDeviceNow.AddSeconds(-30), TimeSpan::FromSeconds(-30)},
    };
    for (const auto& c : cases) {
        // The reply carries nothing but its time, so the offset is all this merge can change.
        const HTTPUserInfo reply = Reply(c.serverTime);
        held.UpdateInfo(&reply, kDeviceNow);
        EXPECT_EQ(held.ClientServerDeltaTime(), c.expected) << c.serverTime.ToString();
    }
}

// The server's time is the device's wall clock plus the offset of the last reply, so the World's
// manual clock steps it: the daily endless entry written late in the server's day stops counting
// once the server's clock passes midnight.
TEST(UserInfoUpdate, DailyRuleCrossesMidnightOnTheInjectedClock) {
    const DateTime device = At(2026, 6, 1, 23, 58, 0);
    // Starts the manual clock at the chosen wall-clock time, two minutes before the device's
    // midnight.
    auto clock = std::make_shared<engine::ManualClock>(
        std::chrono::system_clock::from_time_t(device.ToUnixSeconds()));
    engine::WorldOptions o;
    o.clock = clock;
    engine::World world(o);
    // Proves that DateTime::Now follows the World's clock. Otherwise the rest would run on the
    // real time and its results would vary.
    ASSERT_EQ(DateTime::Now(), device);

    HTTPUserInfo held;
    const HTTPUserInfo reply = Reply(device.AddSeconds(80));  // the server's clock: 23:59:20
    // Called without a time, so it takes the device's time from the clock; the offset becomes 80
    // s.
    held.UpdateInfo(&reply);
    GamerInfo gamer;
    // Written with the server's time, so the entry belongs to the server's 1 June.
    gamer.UpdateGhiChuEndlessDone(7, held.CurrentServerTime());
    EXPECT_TRUE(gamer.isDoneEndless(held.CurrentServerTime()));

    // 900 frames of 1/30 s make 30 s. The device reaches 23:58:30 and the server, 80 s ahead,
    // 23:59:50, still the same day.
    world.StepFrames(900, 1.0 / 30);  // 30 s: 23:59:50 on the server
    EXPECT_EQ(held.CurrentServerTime(), At(2026, 6, 1, 23, 59, 50));
    EXPECT_TRUE(gamer.isDoneEndless(held.CurrentServerTime()));
    EXPECT_FALSE(gamer.TempGhiChuEndless(held.CurrentServerTime()).empty());

    // No frame is stepped after this, because the server's time is worked out on each call. The
    // device stands at 23:58:45, still 1 June, while the server has passed midnight; a daily rule
    // that went by the device's date would still count the entry.
    clock->Advance(15);  // 00:00:05 on the server, the next day
    EXPECT_EQ(held.CurrentServerTime().Day(), 2);
    EXPECT_FALSE(gamer.isDoneEndless(held.CurrentServerTime()));
    EXPECT_TRUE(gamer.TempGhiChuEndless(held.CurrentServerTime()).empty());
}

TEST(UserInfoUpdate, ProfileReplacedAndLevelAndFarmGainsReported) {
    struct Case {
        std::optional<GamerInfo> before;
        GamerInfo after;
        // The size of the gain, or unset where nothing rose, so a caller need not treat 0 as a
        // special case.
        std::optional<int> levelUp, farmUp;
    };
    // The gain is new minus old: 6 - 4 = 2 levels in the first row, 3 - 1 = 2 farm steps in the
    // second.
    const Case cases[] = {
        {Profile(4, 1), Profile(6, 1), 2, std::nullopt},
        {Profile(4, 1), Profile(4, 3), std::nullopt, 2},
        {Profile(4, 1), Profile(4, 1), std::nullopt, std::nullopt},
        {Profile(6, 3), Profile(4, 1), std::nullopt, std::nullopt},  // lower: replaced, nothing raised
        {std::nullopt, Profile(9, 9), std::nullopt, std::nullopt},   // first profile: nothing to compare
    };
    for (const auto& c : cases) {
        // A new holder per row, because the merge overwrites the profile that the next row would
        // compare against.
        HTTPUserInfo held;
        held.Gamer = c.before;
        HTTPUserInfo reply = Reply(kDeviceNow);
        reply.Gamer = c.after;
        const auto r = held.UpdateInfo(&reply, kDeviceNow);
        EXPECT_TRUE(r.applied);
        EXPECT_EQ(r.levelUp, c.levelUp) << c.after.Level;
        EXPECT_EQ(r.farmCycleUp, c.farmUp) << c.after.FarmIndex;
        ASSERT_TRUE(held.Gamer);
        // Checked in the row with the lower values too: the server's profile wins even when it
        // goes down.
        EXPECT_EQ(held.Gamer->Level, c.after.Level);
        EXPECT_EQ(held.Gamer->FarmIndex, c.after.FarmIndex);
    }
}

TEST(UserInfoUpdate, ChapterUnlockComparesCommonPositions) {
    using S = ChapterStatusEnum;
    struct Case {
        const char* what;
        std::optional<std::vector<ChapterInfo>> before, after;
        bool unlocked;
    };
    // What counts is LOCK turning into OPEN at a position both lists have. In the first row
    // position 2 does so, while position 1, going from OPEN to CLEAR, does not count. In the row
    // with the longer new list the open chapter has no old record to compare with, so nothing is
    // reported.
    const std::vector<Case> cases = {
        {"chapter 2 opens", std::vector{Chapter(0, S::CLEAR), Chapter(1, S::OPEN), Chapter(2, S::LOCK)},
         std::vector{Chapter(0, S::CLEAR), Chapter(1, S::CLEAR), Chapter(2, S::OPEN)}, true},
        {"lock to clear is no opening", std::vector{Chapter(0, S::LOCK)}, std::vector{Chapter(0, S::CLEAR)},
         false},
        {"shorter new list", std::vector{Chapter(0, S::OPEN), Chapter(1, S::LOCK)},
         std::vector{Chapter(0, S::CLEAR)}, false},
        {"longer new list", std::vector{Chapter(0, S::OPEN)},
         std::vector{Chapter(0, S::OPEN), Chapter(1, S::OPEN)}, false},
        {"no list held", std::nullopt, std::vector{Chapter(0, S::OPEN)}, false},
    };
    for (const auto& c : cases) {
        HTTPUserInfo held;
        held.ChapterInfoList = c.before;
        HTTPUserInfo reply = Reply(kDeviceNow);
        reply.ChapterInfoList = c.after;
        EXPECT_EQ(held.UpdateInfo(&reply, kDeviceNow).chapterUnlocked, c.unlocked) << c.what;
        ASSERT_TRUE(held.ChapterInfoList) << c.what;
        // The list is replaced whole and not merged entry by entry: after the shorter reply one
        // chapter is left, not two.
        EXPECT_EQ(held.ChapterInfoList->size(), c.after->size()) << c.what;
    }
}

TEST(UserInfoUpdate, AbsentPartsKeepTheOldOnesAndLoginMembersStay) {
    HTTPUserInfo held;
    // The GID and the token belong to the login. The reply below carries different ones, so a
    // merge that copied them would show.
    held.GID = 42;
    held.AccessToken = "mine";
    held.Gamer = Profile(5);
    held.ChapterInfoList = std::vector{Chapter(0, ChapterStatusEnum::OPEN)};
    BSNMapInfo map;
    map.ID = 1;
    held.BSNMapInfoList = std::vector{map};
    held.BSNSoldierInfoList = std::vector{BSNSoldierInfo{}};
    held.BSNGunInfoList = std::vector{BSNGunInfo{}};

    HTTPUserInfo reply = Reply(kDeviceNow);
    reply.GID = 7;
    reply.AccessToken = "theirs";
    reply.BSNGunInfoList = std::vector<BSNGunInfo>{};  // present and empty: replaces
    const auto r = held.UpdateInfo(&reply, kDeviceNow);
    // Applied means that user data was there to merge, not that each part changed; this reply
    // brings a time and an empty gun list.
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(held.GID, 42);
    EXPECT_EQ(held.AccessToken, "mine");
    ASSERT_TRUE(held.Gamer);
    // The reply has no profile, so the held one must stay; an absent part is not an order to clear
    // it.
    EXPECT_EQ(held.Gamer->Level, 5);
    EXPECT_EQ(held.ChapterInfoList->size(), 1u);
    EXPECT_EQ(held.BSNMapInfoList->size(), 1u);
    EXPECT_EQ(held.BSNSoldierInfoList->size(), 1u);
    ASSERT_TRUE(held.BSNGunInfoList);
    EXPECT_TRUE(held.BSNGunInfoList->empty());
}

TEST(UserInfoLookups, LatestChaptersPreferTheLaterRecordOnATie) {
    using S = ChapterStatusEnum;
    HTTPUserInfo u;
    // Without a chapter list the lookups answer with null or 0, so they can be called before any
    // user data has arrived.
    EXPECT_EQ(u.GetLatestChapter(), nullptr);
    EXPECT_EQ(u.GetLatestMissionIndex(), 0);

    // The ids number the records by position, to show which one was picked. Among the cleared ones
    // index 3 is the highest, which is id 2. Among those not locked two records share index 3 and
    // the later one wins, id 3. Index 5 is locked and passed over, and the last record, index 1,
    // shows that position alone does not decide.
    u.ChapterInfoList = std::vector{Chapter(0, S::CLEAR, 1), Chapter(3, S::CLEAR, 2), Chapter(3, S::OPEN, 3),
                                    Chapter(5, S::LOCK, 4), Chapter(1, S::CLEAR, 5)};
    ASSERT_NE(u.GetLastestClearedChapter(), nullptr);
    EXPECT_EQ(u.GetLastestClearedChapter()->ID, 2);
    ASSERT_NE(u.GetLatestChapter(), nullptr);
    EXPECT_EQ(u.GetLatestChapter()->ID, 3);

    // A list in which everything is locked must behave like no list at all.
    u.ChapterInfoList = std::vector{Chapter(0, S::LOCK), Chapter(1, S::LOCK)};
    EXPECT_EQ(u.GetLastestClearedChapter(), nullptr);
    EXPECT_EQ(u.GetLatestChapter(), nullptr);
    EXPECT_EQ(u.GetLatestMissionIndex(), 0);
}

TEST(UserInfoLookups, EnergyToTheCap) {
    struct Case {
        // The amount missing, but at least 1: 30 - 12 = 18 for the second row, while a full 30 and
        // an overfilled 45 would give 0 and -15 and both yield 1.
        int theLuc, cap, need;
    } cases[] = {{30, 30, 1}, {12, 30, 18}, {45, 30, 1}, {0, 30, 30}};
    for (const auto& c : cases) {
        HTTPUserInfo u;
        u.Gamer = Profile(0, 0, c.theLuc);
        EXPECT_EQ(u.GetTheLucNeedToMax(c.cap), c.need) << c.theLuc << "/" << c.cap;
    }
}

TEST(UserInfoLookups, BaseAttackRecordsTakeTheLastMatch) {
    HTTPUserInfo u;
    EXPECT_EQ(u.GetUserMapInfoByLayout(1), nullptr);
    EXPECT_EQ(u.GetUserSoldierByType(1), nullptr);

    auto map = [](int id, int layout) {
        BSNMapInfo m;
        m.ID = id;
        m.Layout = layout;
        return m;
    };
    // Layout 1 occurs twice, with ids 10 and 12; the later record is the one returned. The lookup
    // by MID goes by the map's ID member, so 11 finds the map of layout 2.
    u.BSNMapInfoList = std::vector{map(10, 1), map(11, 2), map(12, 1)};
    ASSERT_NE(u.GetUserMapInfoByLayout(1), nullptr);
    EXPECT_EQ(u.GetUserMapInfoByLayout(1)->ID, 12);
    ASSERT_NE(u.GetUserMapInfoByMID(11), nullptr);
    EXPECT_EQ(u.GetUserMapInfoByMID(11)->Layout, 2);
    // A list without a match gives null just as a missing list does, so callers have one case to
    // test for.
    EXPECT_EQ(u.GetUserMapInfoByLayout(3), nullptr);

    BSNSoldierInfo a, b;
    a.Type = 2;
    a.Level = 1;
    b.Type = 2;
    b.Level = 4;
    // Both soldiers are of type 2. The second one in the list, with level 4, is the one expected
    // back.
    u.BSNSoldierInfoList = std::vector{a, b};
    ASSERT_NE(u.GetUserSoldierByType(2), nullptr);
    EXPECT_EQ(u.GetUserSoldierByType(2)->Level, 4);
    EXPECT_EQ(u.GetUserSoldierByType(9), nullptr);
}

}  // namespace
}  // namespace game
