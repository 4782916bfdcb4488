// The store's statements and game-key order, the direct profile writer, the memo of parsed
// stored texts, and the base maps that replies list.
#include "TestSupport.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "ParseMemo.h"
#include "SqliteMemory.h"

namespace gstest {
namespace {

using gameserver::ServerProfile;

// A profile with every part in use: text that needs escaping, dates between seconds and past the
// calendar, large masks, negative numbers, lists and a pending attack.
ServerProfile BusyProfile() {
    ServerProfile p;
    auto& g = p.Gamer;
    g.GID = 42;
    g.DeviceID = "0f8e2c1a-4b5d-4e6f-8a7b-9c0d1e2f3a4b";
    g.GoogleID = "g-1";
    // The space after \x01 also ends the escape, which would otherwise take in any hexadecimal
    // digits that followed.
    g.DisplayName = "Ană \"the\" \\ best\n\t\x01 ☃";
    g.GhiChuTrongNgay = "Revenge;Boss:1";
    g.RemainTime1TheLuc = "00:04:59";
    g.Gem = -3;
    g.Gold = std::numeric_limits<int>::max();
    g.FarmStatus = std::numeric_limits<std::int64_t>::max();
    g.GunAdvanceUnlock = -1;
    g.PVPRank = game::PVPRankEnum::MASTER;
    g.RegisterTime = platform::DateTime{638'449'704'001'234'567};  // a fraction of a second past
    // Just short of the next full second, where rounding to the nearest would give another result
    // than cutting off.
    g.LastLoginTime = platform::DateTime{638'449'704'009'999'999};
    g.UnlimitedTheLucTime = platform::DateTime{platform::DateTime::kMaxTicks};
    game::ChapterInfo c;
    c.ID = 1;
    c.Status = game::ChapterStatusEnum::CLEAR;
    c.MissionStatus = 0x7fffffff;
    c.UnlockValue5 = -9;
    // One filled chapter and one left at its defaults, so both kinds of values are written.
    p.Chapters = {c, game::ChapterInfo{}};
    p.Soldiers = {{1, 42, 3, 2}};
    p.Guns = {{2, 42, 1, 5}, {3, 42, 7, 1}};
    // 7.3 has no exact float form, so the writer must agree with the mapper on how its digits are
    // written.
    p.Attack = gameserver::PendingAttack{7, 8, 900, true, 7.3f};
    p.NoteDay = 739'000;
    // The same number as LastLoginTime, but a plain integer here: it must come back to the last
    // digit, while the date loses its fraction.
    p.EnergyClock = 638'449'704'009'999'999;
    p.NextRecordId = 4;
    return p;
}

TEST(ProfileTextTest, WritesWhatTheMapperWritesAndReadsBackExactly) {
    for (bool attack : {true, false}) {
        SCOPED_TRACE(attack ? "with an attack" : "without");
        ServerProfile p = BusyProfile();
        if (!attack) p.Attack.reset();
        // Copied first, because ProfileText changes the record it is given: its dates are brought
        // to what the text can hold.
        const ServerProfile original = p;
        const std::string text = gameserver::ProfileText(p);

        // The same members and values as the mapper, whatever their order.
        const auto written = nlohmann::json::parse(text);
        // Compared as parsed values, since JSON objects are equal whatever the order of their
        // members, while the raw texts need not be.
        EXPECT_EQ(written, platform::ToJsonValue(p)) << text;
        EXPECT_EQ(platform::ToJsonValue(p), platform::ToJsonValue(original)) << "the same text for the dates";

        // The record is now exactly what its text reads back as.
        auto back = platform::FromJsonText<ServerProfile>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Gamer.RegisterTime, p.Gamer.RegisterTime);
        // The fraction given in BusyProfile is gone from the record itself and not just from the
        // text; that is why the dates read back can be compared with p, not with `original`.
        EXPECT_EQ(p.Gamer.RegisterTime.ticks % platform::TimeSpan::kTicksPerSecond, 0);
        EXPECT_EQ(back->Gamer.LastLoginTime, p.Gamer.LastLoginTime);
        EXPECT_EQ(back->Gamer.UnlimitedTheLucTime, p.Gamer.UnlimitedTheLucTime);
        EXPECT_EQ(back->Gamer.DisplayName, original.Gamer.DisplayName);
        EXPECT_EQ(back->EnergyClock, original.EnergyClock);
        // Writing what was read gives the same text again, so repeated loads and saves do not make
        // a profile drift.
        EXPECT_EQ(gameserver::ProfileText(*back), text);
    }

    // A date before the calendar is written as its first second, which reads back.
    ServerProfile early = BusyProfile();
    // Five ticks before the calendar's start: both the text and the record must end up at 0.
    early.Gamer.LastTimeBiCuop = platform::DateTime{-5};
    auto back = platform::FromJsonText<ServerProfile>(gameserver::ProfileText(early));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Gamer.LastTimeBiCuop.ticks, 0);
    EXPECT_EQ(early.Gamer.LastTimeBiCuop.ticks, 0);

    ServerProfile bad = BusyProfile();
    // The bytes 0xff and 0xfe never occur in UTF-8. The writer must throw, so that no text is
    // handed on that could not be read back.
    bad.Gamer.DisplayName = "\xff\xfe";
    EXPECT_THROW(gameserver::ProfileText(bad), std::runtime_error);
}

TEST(ParseMemoTest, ARowIsParsedAgainOnlyWhenItsTextChanged) {
    // Room for two rows, so that the ids 3 to 9 at the end outnumber it.
    gameserver::ParseMemo<game::BSNSoldierInfo> memo(2);
    const std::string a = R"({"ID":1,"GID":2,"Type":3,"Level":4})",
                      b = R"({"ID":1,"GID":2,"Type":3,"Level":5})";
    EXPECT_EQ(memo.Read(1, a)->Level, 4);
    EXPECT_EQ(memo.Read(1, a)->Level, 4);
    EXPECT_EQ(memo.Read(1, b)->Level, 5) << "a changed row";
    // Level 9 contradicts the 4 in the text on purpose: reading 9 afterwards shows that the answer
    // comes from the memo and not from a new parse.
    memo.Remember(1, a, game::BSNSoldierInfo{1, 2, 3, 9});
    EXPECT_EQ(memo.Read(1, a)->Level, 9) << "as remembered for that text";
    // The text decides as well as the id: with b the remembered 9 no longer applies, and the row
    // is parsed to 5.
    EXPECT_EQ(memo.Read(1, b)->Level, 5);
    std::string error;
    // Broken text gives an empty result and a message instead of an exception.
    EXPECT_FALSE(memo.Read(2, "{", &error));
    EXPECT_FALSE(error.empty());
    // Seven rows with the very text remembered for row 1: each must give its own parsed 4, not
    // that row's 9, even after older rows had to make way.
    for (int id = 3; id < 10; ++id) EXPECT_EQ(memo.Read(id, a)->Level, 4) << "past its capacity";
}

TEST(StoreTest, TheSameStatementCanBeInUseTwiceAtOnce) {
    std::string error;
    auto store = gameserver::Store::Open(":memory:", &error);
    ASSERT_TRUE(store) << error;
    auto lock = store->Lock();
    const int first = store->CreateUser(), second = store->CreateUser();
    ASSERT_GT(second, first);
    const char* sql = "SELECT gid FROM users WHERE gid >= ?1 ORDER BY gid";
    for (int round = 0; round < 2; ++round) {  // the second round gets the cached statements back
        // Stays in the middle of its result while `inner` runs the same SQL. If both shared one
        // prepared statement, the inner bind and step would move the outer one.
        gameserver::Statement outer(*store, sql);
        outer.Bind(1, first);
        ASSERT_TRUE(outer.Step());
        EXPECT_EQ(outer.Int(0), first);
        {
            gameserver::Statement inner(*store, sql);
            inner.Bind(1, second);
            ASSERT_TRUE(inner.Step());
            EXPECT_EQ(inner.Int(0), second);
        }
        // The outer query goes on where it stood: bound to the first id it yields first, then
        // second, then ends.
        ASSERT_TRUE(outer.Step());
        EXPECT_EQ(outer.Int(0), second);
        EXPECT_FALSE(outer.Step());
    }
}

// SQLite's blocks keep their size and bytes across reallocations between the page-line slabs and
// the system's allocator, and a freed page line serves the next one of its size.
TEST(SqliteMemoryTest, BlocksKeepTheirBytesAcrossReallocations) {
    ASSERT_TRUE(gameserver::UseSqliteMemory());
    struct Case {
        const char* name;
        int from, to;
    } cases[] = {
        {"small to small", 100, 3000},           {"small to a line", 100, 4400},
        {"a line within its class", 4400, 4410}, {"a line to another class", 4200, 5000},
        {"a line to small", 4400, 200},          {"a line to large", 4400, 70000},
    };
    // The sizes are chosen to cross the borders between small blocks, page lines and large blocks
    // in both directions, and once to stay within a class.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = static_cast<unsigned char*>(sqlite3_malloc(c.from));
        ASSERT_TRUE(p);
        // The values i * 7 modulo 256 repeat only after 256 bytes, so bytes copied to a slightly
        // wrong place show up; byte 40, for example, holds 280 - 256 = 24.
        for (int i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7);
        // From here p must not be used: the block may have moved, and q is the one to free.
        auto* q = static_cast<unsigned char*>(sqlite3_realloc(p, c.to));
        ASSERT_TRUE(q);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 8, 0u);
        const auto size = sqlite3_msize(q);  // as asked, rounded up to 8 bytes
        EXPECT_GE(size, static_cast<sqlite3_uint64>(c.to));
        // The upper bound catches a block reported at the size of its whole slot: 4410 asked for
        // must give 4416, and 4400 stays 4400.
        EXPECT_LT(size, static_cast<sqlite3_uint64>(c.to) + 8);
        int same = 0;
        // Only the smaller of the two sizes is compared, as bytes gained by growing have no
        // defined content.
        for (int i = 0; i < std::min(c.from, c.to); ++i) same += q[i] == static_cast<unsigned char>(i * 7);
        EXPECT_EQ(same, std::min(c.from, c.to));
        // Writes the whole new size, so that all of it has to be usable before it is freed.
        std::memset(q, 0xab, static_cast<std::size_t>(c.to));
        sqlite3_free(q);
    }
    // Nothing else may allocate between these calls, or another block could take the freed line
    // and the addresses would differ.
    void* line = sqlite3_malloc(4400);
    sqlite3_free(line);
    void* again = sqlite3_malloc(4400);
    EXPECT_EQ(again, line);
    sqlite3_free(again);
}

class GameKeyOrderTest : public ServerTest {};

TEST_F(GameKeyOrderTest, TheNewestOpenMissionStaysNewestAcrossARestart) {
    gameserver::ServerOptions options;
    options.dbPath = ScratchDatabase("gameserver_keys");
    StartServer(options);
    Player p = Login("keys");
    // Opens missions 0 and 1, the two that are started on either side of the restart.
    ClearStory(p, 1);
    game::HTTPStartMissionRequest rq;
    rq.MissionIdx = 0;
    ASSERT_EQ(p.Call<Operation::StartMission>(rq).Status, Status::OK);

    // The same options, hence the same file: the open key of mission 0 is still in the store when
    // the new server starts counting.
    StartServer(options);
    p = Login("keys");
    rq.MissionIdx = 1;
    const auto newest = p.Call<Operation::StartMission>(rq);
    ASSERT_EQ(newest.Status, Status::OK);
    const auto restarted = p.Call<Operation::RestartMission>(rq);
    ASSERT_EQ(restarted.Status, Status::OK) << restarted.ErrorMsg;
    // Had the order of keys begun anew with the server, the older key of mission 0 could pass for
    // the newest.
    EXPECT_EQ(restarted.MissionIdx, 1) << "the mission started after the restart";
    game::HTTPEndMissionRequest end;
    // The key from before RestartMission: the restart put a new one in its place, so this one can
    // no longer end the mission.
    end.GameKey = newest.GameKey;
    EXPECT_EQ(p.Call<Operation::EndMission>(end).Status, Status::E_PROCESSED_GAME_TOKEN) << "replaced";
}

// A store written before only open keys were indexed by owner opens with the new index, and finds
// its open and ended keys as before.
TEST_F(GameKeyOrderTest, AStoreWithTheFormerOwnerIndexIsMigrated) {
    const std::string db = ScratchDatabase("gameserver_key_index");
    auto indexes = [](gameserver::Store& store) {
        std::vector<std::string> names;
        // Indexes that SQLite makes by itself for keys and unique columns have no SQL text;
        // leaving them out keeps the list to those created by a statement.
        gameserver::Statement s(
            store,
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'game_keys' "
            "AND sql IS NOT NULL ORDER BY name");
        while (s.Step()) names.push_back(s.Text(0));
        return names;
    };
    std::string error;
    {
        auto store = gameserver::Store::Open(db, &error);
        ASSERT_TRUE(store) << error;
        auto lock = store->Lock();
        // Turns a store of the present layout back into the former one: the index of open keys
        // goes, and the one over all states comes in.
        ASSERT_TRUE(gameserver::Statement(*store, "DROP INDEX game_keys_open").Run());
        ASSERT_TRUE(
            gameserver::Statement(*store, "CREATE INDEX game_keys_gid ON game_keys(gid, state, seq)").Run());
        for (const char* key : {"a1", "a2", "a3"})
            ASSERT_TRUE(store->InsertGameKey({key, 5, gameserver::GameKeyState::Open, "{}"}));
        // The last key inserted is the one ended, so the newest open key must be a2; a lookup that
        // ignored the state would return a3.
        ASSERT_TRUE(store->EndGameKey("a3", R"({"MissionIdx":2})"));
    }
    // The block above has released the lock and closed the store, so this is a true reopening, and
    // the change of index happens in it.
    auto store = gameserver::Store::Open(db, &error);
    ASSERT_TRUE(store) << error;
    auto lock = store->Lock();
    EXPECT_EQ(indexes(*store), std::vector<std::string>{"game_keys_open"});
    const auto latest = store->LatestOpenGameKey(5);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->key, "a2");
    EXPECT_EQ(store->OpenGameKeys(5).size(), 2u);
    const auto ended = store->LoadGameKey("a3");
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->state, gameserver::GameKeyState::Ended);
    EXPECT_EQ(ended->data, R"({"MissionIdx":2})");
    // A key ends once: a second attempt reports false.
    EXPECT_FALSE(store->EndGameKey("a3", "{}")) << "already ended";
}

// A started mission's details are remembered with the mapper's text for them: that text must read
// back as exactly those details. The direct writer writes that same text.
TEST(MissionDetailsTest, TheMappersTextReadsBackAsTheDetails) {
    using gameserver::MissionDetails;
    struct Case {
        const char* name;
        MissionDetails m;
    } cases[] = {
        {"a story mission",
         {game::MISSION_TYPE::STORY, 2, 5, "Mission_2_5", game::BossType::Boss1, 0, 0, 0, 0, 0, 0, false}},
        {"a base attack with an odd weight",
         {game::MISSION_TYPE::BSN, 0, 0, "Base \"1\"", game::BossType::Boss1, 1, 0, 9, 4, 1234, 0.1f, true}},
        {"the smallest weight", {{}, 0, 0, "", static_cast<game::BossType>(3), 3, 7, 0, 0, 0, 1e-38f, false}},
        {"a large whole weight and negative numbers",
         {game::MISSION_TYPE::BOSS, -1, -2, "C\u00e9\n", static_cast<game::BossType>(2), -3, -4, -5, -6, -7,
          3e9f, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as text, unlike the profile: here even the order of the members has to match,
        // since a remembered text is recognised by being the same.
        EXPECT_EQ(gameserver::DetailsText(c.m), platform::ToJsonText(c.m));
        const auto back = platform::FromJsonText<MissionDetails>(platform::ToJsonText(c.m));
        ASSERT_TRUE(back);
        EXPECT_EQ(platform::ToJsonValue(*back), platform::ToJsonValue(c.m));
        // Exact on purpose: the text must carry enough digits to give back the same float.
        EXPECT_EQ(back->MapWeight, c.m.MapWeight);
    }
    MissionDetails none;
    // Kept out of the table because NaN is not equal to itself, so the comparison of weights there
    // would fail; here the two texts are compared alone.
    none.MapWeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(gameserver::DetailsText(none), platform::ToJsonText(none)) << "a weight that is no number";
}

class MapListTest : public ServerTest {};

// The maps of a reply's user data are kept between requests; a map written in a transaction that
// is rolled back must not stay in them.
TEST_F(MapListTest, ARolledBackMapWriteLeavesTheMapsAsStored) {
    Player p = Login("maps");
    ASSERT_TRUE(p.info.BSNMapInfoList);
    ASSERT_EQ(p.info.BSNMapInfoList->size(), 1u);
    auto& store = server_->store();
    // The test holds the lock and calls the rules directly, so that it can look at the maps
    // between Begin and Rollback on the same store.
    auto lock = store.Lock();
    gameserver::Session s;
    s.user.gid = p.gid;
    const std::string map = platform::ToJsonText(p.info.BSNMapInfoList->front());
    ASSERT_TRUE(store.Begin());
    ASSERT_GT(store.InsertMap(p.gid, 2, 0, map), 0);
    // This read matters beyond its count: it gives the server the chance to keep a list with the
    // uncommitted map, which the rollback must then undo.
    EXPECT_EQ(server_->rules().UserInfo(s).BSNMapInfoList->size(), 2u)
        << "the write shows in its transaction";
    store.Rollback();
    EXPECT_EQ(server_->rules().UserInfo(s).BSNMapInfoList->size(), 1u) << "and is gone with it";
    ASSERT_TRUE(store.Begin());
    ASSERT_GT(store.InsertMap(p.gid, 3, 0, map), 0);
    ASSERT_TRUE(store.Commit());
    // The login's map and the one just committed make 2; a 3 would mean that the rolled-back map
    // had come back.
    EXPECT_EQ(server_->rules().UserInfo(s).BSNMapInfoList->size(), 2u) << "a committed one stays";
}

}  // namespace
}  // namespace gstest
