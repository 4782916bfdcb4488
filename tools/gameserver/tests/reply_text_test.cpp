// Replies are written straight from their records: the same bytes as the record mapper's tree
// gives, for every reply of the protocol; and the user data a reply carries, written from the text
// kept for the player, follows every change of the player's profile and maps.
#include "TestSupport.h"

#include <functional>
#include <limits>

namespace gstest {
namespace {

// Checks reply text in two ways. One test writes each reply type in several states and compares
// the straight writer's bytes with the mapper's, using Filled to give the members values worth
// writing. The other runs a chain of changes on one player, fetching the user data before and
// after each, and hands the later reply to ExpectStoredUserData. That method reads the store
// itself, so a text kept from before the change shows up as a mismatch.
class ReplyTextTest : public ServerTest {
protected:
    // The player's user data as the store holds it now.
    void ExpectStoredUserData(const Player& p, const game::HTTPUserInfo& u, const std::string& after) {
        // The lock object lives until the method returns, so the profile and the map rows are read
        // under one hold.
        auto& store = server_->store();
        auto lock = store.Lock();
        const auto user = store.LoadUser(p.gid);
        // A failed ASSERT leaves only this method; the caller's loop still goes on to its next
        // change.
        ASSERT_TRUE(user) << after;
        const auto profile = platform::FromJsonText<gameserver::ServerProfile>(user->profile);
        ASSERT_TRUE(profile) << after;
        ASSERT_TRUE(u.Gamer && u.ChapterInfoList && u.BSNSoldierInfoList && u.BSNGunInfoList && u.BSNMapInfoList)
            << after;
        EXPECT_TRUE(platform::SameJsonText(*u.Gamer, profile->Gamer)) << after;
        EXPECT_TRUE(platform::SameJsonText(*u.ChapterInfoList, profile->Chapters)) << after;
        EXPECT_TRUE(platform::SameJsonText(*u.BSNSoldierInfoList, profile->Soldiers)) << after;
        EXPECT_TRUE(platform::SameJsonText(*u.BSNGunInfoList, profile->Guns)) << after;
        // Maps come from rows of their own, not from the profile. A row that does not parse is
        // left out of the expected list.
        std::vector<game::BSNMapInfo> maps;
        for (const auto& stored : store.ListMaps(p.gid))
            if (auto m = platform::FromJsonText<game::BSNMapInfo>(stored.data)) maps.push_back(*m);
        EXPECT_TRUE(platform::SameJsonText(*u.BSNMapInfoList, maps)) << after;
        // Whole seconds are compared, so a difference within the same second passes, while a time
        // kept from before a 60-second advance does not.
        EXPECT_EQ(u.ResponseServerTime.ticks / platform::TimeSpan::kTicksPerSecond,
                  Now().ticks / platform::TimeSpan::kTicksPerSecond)
            << after;
    }
};

// Every member of `j` left at its default (null, an empty list, 0, false, an empty text) takes the
// first of `candidates` that the record reads (strictly, so each lands only where its kind fits).
template <class Resp>
Resp Filled(const std::vector<platform::Json>& candidates) {
    platform::Json j = platform::ToJsonValue(Resp{});
    // Keys are gathered first because j is replaced inside the loop below, which would invalidate
    // an iterator over it.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    for (const auto& key : keys) {
        const platform::Json v = j[key];
        const bool unset = v.is_null() || (v.is_array() && v.empty()) || (v.is_string() && v.get<std::string>().empty()) ||
                           (v.is_number() && v == 0) || (v.is_boolean() && !v.get<bool>());
        if (!unset) continue;
        // The first value that reads wins, so order matters: a member that accepts the 64-bit
        // minimum stops there, and the int and uint32 limits reach only members that rejected it.
        for (const auto& c : candidates) {
            // The trial is a copy of the whole record with one member changed; a rejected
            // candidate leaves j as it was, and accepted ones accumulate.
            platform::Json tried = j;
            tried[key] = c;
            Resp r;
            if (platform::FromJsonValue(tried, r)) {
                j = std::move(tried);
                break;
            }
        }
    }
    Resp out;
    EXPECT_TRUE(platform::FromJsonValue(j, out));
    return out;
}

TEST_F(ReplyTextTest, EveryReplyWrittenStraightIsTheTreesText) {
    // Real user data, then texts with escapes, extreme numbers, and lists both empty and absent.
    Player p = Login("writer");
    ClearStory(p, 2);
    game::HTTPUserInfo rich = p.info;
    ASSERT_TRUE(rich.Gamer);
    // Covers the quote, backslash and slash, the short escapes, control characters without one
    // (0x01, 0x1f), and UTF-8 sequences of two, three and four bytes.
    rich.Gamer->DisplayName = "Ann \"the\" \\ / \t\n\r\b\f\x01\x1f \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    rich.Gamer->Gem = std::numeric_limits<int>::max();
    rich.Gamer->Gold = std::numeric_limits<int>::min();
    rich.AccessToken = "token";
    // An empty list and an absent one are different states of the optional, so one member is set
    // to each.
    rich.BSNGunInfoList = std::vector<game::BSNGunInfo>{};
    rich.BSNSoldierInfoList.reset();
    game::MissionReplayData run;
    // Float edge cases: a negative zero, a value near the upper limit, and 1e-45f, which rounds to
    // the smallest subnormal, about 1.4e-45.
    run.ListPos = {{0.1f, -0.0f, 3.4e38f, 1e-45f}};
    run.EndTime = 20;
    const game::MissionReplayBinaryString replay = run.GenerateBinaryString();
    const std::vector<platform::Json> candidates = {
        platform::ToJsonValue(rich),
        platform::ToJsonValue(replay),
        platform::ToJsonValue(rich.BSNMapInfoList),
        platform::ToJsonValue(rich.ChapterInfoList),
        platform::ToJsonValue(rich.Gamer),
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<int>::min(),
        std::numeric_limits<std::uint32_t>::max(),
        3.4028234663852886e38,
        true,
        "text \"quoted\" \\ \n\x02 \xe2\x82\xac",
        platform::Json::array({1, -2, 3}),
        platform::Json::array({"a\"", ""}),
    };

    int types = 0;
    // The pointer only lets the compiler deduce Resp; it is null and is never dereferenced.
    auto check = [&]<class Resp>(const char* name, Resp*) {
        ++types;
        Resp plain;
        Resp failed;
        failed.Status = Status::E_SERVER_EXCEPTION;
        failed.ErrorMsg = "why \"not\"\n";
        for (const Resp& rp : {plain, failed, Filled<Resp>(candidates)}) {
            std::string direct;
            platform::AppendJsonText(direct, rp);
            // Plain string equality, so member order, spacing, escapes and number format must all
            // agree, not just the parsed values.
            EXPECT_EQ(direct, platform::ToJsonText(rp)) << name;
        }
    };
// Applied to each entry of the operation lists, so an operation added to one of them is checked
// without touching this test. Req is unused.
#define TAVIK_REPLY_TEXT_CHECK(Name, Req, Resp) check(#Name, static_cast<game::Resp*>(nullptr));
    TAVIK_NET_OPERATIONS_LOGIN(TAVIK_REPLY_TEXT_CHECK)
    TAVIK_NET_OPERATIONS_MISSION(TAVIK_REPLY_TEXT_CHECK)
#if TAVIK_NET_HAS_BOSS_RECORDS
    TAVIK_NET_BOSS_OPERATIONS(TAVIK_REPLY_TEXT_CHECK)
#endif
    TAVIK_NET_OPERATIONS_ECONOMY(TAVIK_REPLY_TEXT_CHECK)
    TAVIK_NET_OPERATIONS_BASE_ATTACK(TAVIK_REPLY_TEXT_CHECK)
#undef TAVIK_REPLY_TEXT_CHECK
    check("refusal", static_cast<game::HTTPResponseBase*>(nullptr));
    // Guards against lists that expand to little or nothing, which would otherwise pass with
    // hardly any comparison made.
    EXPECT_GT(types, 30);

    // The filled records do carry what the candidates offer.
    const auto login = Filled<game::HTTPLoginResponse>(candidates);
    // If Filled placed nothing, its record would equal the plain one and the third comparison
    // would add no coverage.
    ASSERT_TRUE(login.UpdateUserInfo && login.UpdateUserInfo->Gamer);
    EXPECT_EQ(login.UpdateUserInfo->Gamer->DisplayName, rich.Gamer->DisplayName);
}

TEST_F(ReplyTextTest, UserDataFollowsEveryChangeOfTheProfile) {
    Player p = Login("changes");
    const int secondLayout = bsn().LayoutCfgList.at(1).ID;
    // The steps run in order on the same player and build on each other: gold and gems are raised
    // before the map and the upgrade are paid for. The lambdas capture p by reference, so steps
    // after the login use the new session.
    struct Change {
        const char* name;
        std::function<void()> make;
    } const changes[] = {
        {"a won mission", [&] { ClearStory(p, 1); }},
        {"a new name",
         [&] {
             game::HTTPChangeDisplayNameRequest rq;
             rq.DisplayName = "Bo \"b\"";
             EXPECT_EQ(p.Call<Operation::ChangeDisplayName>(rq).Status, Status::OK);
         }},
        {"an edit of the stored profile",
         [&] {
             EditProfile(p.gid, [](gameserver::ServerProfile& profile) {
                 profile.Gamer.Gold += 1'000'000;
                 profile.Gamer.Gem += 1000;
             });
         }},
        {"a map bought",
         [&] {
             game::HTTPBSNUnlockMapRequest rq;
             rq.Layout = secondLayout;
             EXPECT_EQ(p.Call<Operation::BSNUnlockMap>(rq).Status, Status::OK);
         }},
        {"a unit upgraded",
         [&] {
             ASSERT_TRUE(p.info.BSNSoldierInfoList && !p.info.BSNSoldierInfoList->empty());
             const auto& unit = p.info.BSNSoldierInfoList->front();
             game::HTTPBSNUpgradeSoldierRequest rq;
             // The request carries the unit's level as the client now holds it, not the level
             // being bought.
             rq.ID = unit.ID;
             rq.Type = unit.Type;
             rq.Level = unit.Level;
             EXPECT_EQ(p.Call<Operation::BSNUpgradeSoldier>(rq).Status, Status::OK);
         }},
        {"a refused purchase",
         [&] {
             // The largest int is an amount the server must refuse; the user data is compared
             // after the refusal too.
             game::HTTPMuaExpRequest rq;
             rq.Exp = std::numeric_limits<int>::max();
             EXPECT_NE(p.Call<Operation::MuaExp>(rq).Status, Status::OK);
         }},
        {"a login", [&] { p = Login("changes"); }},
        {"the next day", [&] { Advance(24 * 3600); }},
        {"a minute later", [&] { Advance(60); }},
    };
    for (const auto& change : changes) {
        // Fetching first means a text has already been served when the change happens, so one that
        // is not renewed can be caught.
        auto before = p.Call<Operation::UpdateUserInfo>();  // the kept text, as it was
        ASSERT_TRUE(before.UpdateUserInfo);
        change.make();
        auto after = p.Call<Operation::UpdateUserInfo>();
        ASSERT_EQ(after.Status, Status::OK) << change.name;
        ASSERT_TRUE(after.UpdateUserInfo) << change.name;
        ExpectStoredUserData(p, *after.UpdateUserInfo, change.name);
    }
    // Looks at the client's own copy rather than the last reply: after one purchase and a fresh
    // login it must hold two maps.
    EXPECT_EQ(p.info.BSNMapInfoList->size(), 2u);
}

}  // namespace
}  // namespace gstest
