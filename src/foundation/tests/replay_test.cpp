// The replay record and its wire text: the byte layout against hand-computed words, the round trip,
// and malformed texts from the server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "foundation/MissionReplayData.h"
#include "platform/Base64.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An unreadable text becomes the single byte 0xEE and not an empty list, so a failed decode shows
// up as a mismatch.
Bytes Decoded(const std::string& text) {
    auto b = platform::Base64Decode(text);
    return b ? *b : Bytes{0xEE};
}

// Words written out by hand, least significant byte first:
//   1.5 = 0x3FC00000, -2 = 0xC0000000, 3.25 = 0x40500000, 90 = 0x42B40000, 0.5 = 0x3F000000,
//   0.03f = 0x3CF5C28F, 0.003f = 0x3B449BA6, 1 = 0x3F800000, 2 = 0x40000000, 3 = 0x40400000,
//   25 = 0x41C80000, 200 = 0x43480000, 8 = 0x41000000;
//   jump end 0x01000000; weapon change 0x02000000 + 10 * 4096 + 7 = 0x0200A007; 1234 = 0x000004D2.
TEST(ReplayWire, MatchesHandComputedWords) {
    MissionReplayData run;
    run.ListPos.push_back({1.5f, 0.0f, -2.0f, 3.25f});
    run.ListRot.push_back({90.0f, 0.5f});
    OtherData jumpStart, jumpEnd, change;
    // Event times travel as whole hundredths of a second: 2.0 becomes 200, 2.004 also becomes 200,
    // and 12.345 becomes 1234. The three events cover the exact and the cut case.
    jumpStart.SetJumpStart(2.0f);
    jumpEnd.SetJumpEnd(2.004f);
    change.SetChangeWeapon(12.345f, 10, 7);
    run.ListOther = {jumpStart, jumpEnd, change};
    run.ListTimeScale.push_back({0.03f, 0.003f, 1.0f});
    // The last field is an int, yet it is written as a float word like the nine before it, which
    // is why 8 appears as 0x41000000.
    FireData shot{0.5f, 1, 2, 3, 0, 90, 0, 25, 200, 8};
    run.ListFire.push_back(shot);
    run.EndTime = 61.5f;
    run.PlayerName = "p1";

    const MissionReplayBinaryString wire = run.GenerateBinaryString();

    // The text is held by reference into wire, which must outlive the table. The Base64 pins what
    // is sent, padding included, while the bytes show which word is wrong when a case fails.
    struct Case {
        const char* list;
        const std::string& text;
        const char* base64;
        Bytes bytes;
    } cases[] = {
        {"pos", wire.ListPosString, "AADAPwAAAAAAAADAAABQQA==",
         {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x50, 0x40}},
        {"rot", wire.ListRotString, "AAC0QgAAAD8=", {0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x00, 0x3F}},
        {"other", wire.ListOtherString, "AAAAAMgAAAAAAAAByAAAAAegAALSBAAA",
         {0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00,    // jump start, 200
          0x00, 0x00, 0x00, 0x01, 0xC8, 0x00, 0x00, 0x00,    // jump end, 200 (2.004 s cut to 2.00)
          0x07, 0xA0, 0x00, 0x02, 0xD2, 0x04, 0x00, 0x00}},  // weapon change, 1234
        {"timescale", wire.ListTimeScaleString, "j8L1PKabRDsAAIA/",
         {0x8F, 0xC2, 0xF5, 0x3C, 0xA6, 0x9B, 0x44, 0x3B, 0x00, 0x00, 0x80, 0x3F}},
        {"fire", wire.ListFireString, "AAAAPwAAgD8AAABAAABAQAAAAAAAALRCAAAAAAAAyEEAAEhDAAAAQQ==",
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x41,
          0x00, 0x00, 0x48, 0x43, 0x00, 0x00, 0x00, 0x41}},  // the tenth word: number 8 as 8.0f
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(c.text, c.base64);
        EXPECT_EQ(Decoded(c.text), c.bytes);
    }
    // Units travel as JSON and not as packed words, so having none gives an empty array where the
    // word lists give an empty text.
    EXPECT_EQ(wire.ListEnemiesString, "[]");
    EXPECT_EQ(wire.EndTime, 61.5f);
    EXPECT_EQ(wire.PlayerName, "p1");
    EXPECT_EQ(wire.AvatarUrl, "");
}

TEST(ReplayWire, EmptyRecordWritesEmptyTextsAndReadsBack) {
    MissionReplayData run;
    run.EndTime = 3;
    run.PlayerName = "x";
    const auto wire = run.GenerateBinaryString();
    for (const std::string* t : {&wire.ListPosString, &wire.ListRotString, &wire.ListOtherString,
                                 &wire.ListTimeScaleString, &wire.ListFireString})
        EXPECT_EQ(*t, "");
    EXPECT_EQ(wire.ListEnemiesString, "[]");
    // Comparing the whole record also proves that the end time and the name survive when the lists
    // are empty.
    EXPECT_EQ(wire.ConvertToReplayData(), run);
}

TEST(ReplayWire, RoundTripKeepsEverythingButTheDocumentedLosses) {
    MissionReplayData run;
    for (int i = 0; i < 50; ++i) {
        const float t = 0.1f * static_cast<float>(i);
        run.ListPos.push_back({t, -t, 2 * t, t});
        run.ListRot.push_back({3.5f * t, t});
        run.ListTimeScale.push_back({0.03f, 0.003f, t});
        // The shot count, at most 147 here, passes through a float. Integers of that size are
        // exact in a float, so the lists can be compared for equality.
        run.ListFire.push_back({t, 1, 2, 3, 4, 5, 6, 7.5f, 900, i * 3});
    }
    OtherData change;
    change.SetChangeWeapon(12.345f, 10, 7);
    OtherData late;
    // -0.005 s is -0.5 hundredths. Cutting toward zero gives 0, where rounding down would give
    // -0.01 s.
    late.SetJumpStart(-0.005f);
    run.ListOther = {change, late};
    BsnEnemyData unit;
    unit.spawnGate = 2;
    unit.type = 1;
    unit.level = 4;
    unit.spawnTime = 1.25f;
    unit.deadTime = 9.75f;
    unit.positionsX = {0.1f, 0.2f};
    unit.positionsY = {0, 0};
    unit.positionsZ = {-3.3f, 4.4f};
    unit.rotationsY = {180, 270};
    // The second, default unit checks that empty sample lists survive the JSON as well.
    run.ListEnemies = {unit, BsnEnemyData{}};
    run.EndTime = 600;
    run.PlayerName = "Ghost";

    MissionReplayBinaryString wire = run.GenerateBinaryString();
    wire.AvatarUrl = "https://avatar.invalid/1.png";
    const MissionReplayData back = wire.ConvertToReplayData();

    // The word lists carry the bits of their floats, so exact equality is right and no tolerance
    // is needed.
    EXPECT_EQ(back.ListPos, run.ListPos);
    EXPECT_EQ(back.ListRot, run.ListRot);
    EXPECT_EQ(back.ListTimeScale, run.ListTimeScale);
    EXPECT_EQ(back.ListFire, run.ListFire);
    // Units pass through decimal text, so this holds only while the writer emits enough digits to
    // restore the same float.
    EXPECT_EQ(back.ListEnemies, run.ListEnemies);
    EXPECT_EQ(back.EndTime, 600);
    EXPECT_EQ(back.PlayerName, "Ghost");
    ASSERT_EQ(back.ListOther.size(), 2u);
    // Times come back cut toward zero to hundredths.
    EXPECT_EQ(back.ListOther[0].GetType(), OtherDataType::CHANGE_WEAPON);
    // Neither output starts at its expected value, so a getter that left them alone would be
    // noticed.
    int mode = -1, name = -1;
    back.ListOther[0].GetChangeWeaponData(mode, name);
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(name, 7);
    EXPECT_EQ(back.ListOther[0].time, 12.34f);
    EXPECT_EQ(back.ListOther[1].time, 0.0f);
    EXPECT_EQ(back.ListOther[1].GetType(), OtherDataType::JUMP_START);
}

// A non-finite value in a sample that travels as a JSON number (an enemy sample, the end time)
// would be written as null, which no reader takes back: the whole run would be lost. It travels
// as a finite value instead (NaN as 0, an infinity as the largest float of its sign); the word
// lists carry their bits unchanged.
TEST(ReplayWire, NonFiniteSamplesCostTheSampleNotTheRun) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    MissionReplayData run;
    // Position samples are words and may hold any bit pattern, while the unit below puts NaN and
    // both infinities into JSON numbers. The two paths are checked side by side in one run.
    run.ListPos.push_back({nan, inf, -inf, 1});
    run.ListFire.push_back({1, 2, 3, 4, 5, 6, 7, 8, 9, 3});
    BsnEnemyData unit;
    unit.spawnTime = nan;
    unit.deadTime = inf;
    unit.positionsX = {1, nan};
    unit.positionsY = {-inf, 2};
    unit.positionsZ = {3, inf};
    unit.rotationsY = {nan, 90};
    run.ListEnemies = {unit};
    run.EndTime = nan;

    const MissionReplayBinaryString wire = run.GenerateBinaryString();
    // The wire record itself must survive the protocol's JSON, as it travels inside a request.
    auto sent = platform::FromJsonText<MissionReplayBinaryString>(platform::ToJsonText(wire));
    // A null in place of a number would make this read fail, and with it the run, so the assertion
    // stops the test before the conversion.
    ASSERT_TRUE(sent);
    const MissionReplayData back = sent->ConvertToReplayData();

    ASSERT_EQ(back.ListEnemies.size(), 1u);
    const BsnEnemyData& e = back.ListEnemies[0];
    EXPECT_EQ(e.spawnTime, 0);
    EXPECT_EQ(e.deadTime, big);
    EXPECT_EQ(e.positionsX, (std::vector<float>{1, 0}));
    EXPECT_EQ(e.positionsY, (std::vector<float>{-big, 2}));
    EXPECT_EQ(e.positionsZ, (std::vector<float>{3, big}));
    EXPECT_EQ(e.rotationsY, (std::vector<float>{0, 90}));
    EXPECT_EQ(back.EndTime, 0);
    ASSERT_EQ(back.ListPos.size(), 1u);
    // NaN is unequal to itself, so comparing the whole list would fail even on a perfect copy. The
    // fields are checked one at a time instead.
    EXPECT_TRUE(std::isnan(back.ListPos[0].x));
    EXPECT_EQ(back.ListPos[0].y, inf);
    EXPECT_EQ(back.ListPos[0].z, -inf);
    EXPECT_EQ(back.ListFire, run.ListFire);
}

TEST(ReplayWire, AvatarUrlComesFromTheInstalledSource) {
    struct Source : IAvatarUrlSource {
        std::string GetAvatarUrl() const override { return "https://avatar.invalid/me.png"; }
    } source;
    // The source is a static pointer shared by all records, not a part of any one of them, so a
    // default record picks it up when it writes its wire form.
    MissionReplayData::SetAvatarUrlSource(&source);
    const auto wire = MissionReplayData{}.GenerateBinaryString();
    // The source is a local object, so the pointer must be cleared before the test ends. Otherwise
    // later tests would call into a destroyed object.
    MissionReplayData::SetAvatarUrlSource(nullptr);
    EXPECT_EQ(wire.AvatarUrl, "https://avatar.invalid/me.png");
    EXPECT_EQ(MissionReplayData{}.GenerateBinaryString().AvatarUrl, "");
}

TEST(ReplayWire, WireRecordTravelsAsJsonUnderItsMemberNames) {
    MissionReplayData run;
    run.ListPos.push_back({1.5f, 0.0f, -2.0f, 3.25f});
    const auto wire = run.GenerateBinaryString();
    const std::string json = platform::ToJsonText(wire);
    // The text is searched for the member name together with its value. A round trip alone would
    // not notice a renamed member, since writer and reader would change together.
    EXPECT_NE(json.find("\"ListPosString\":\"AADAPwAAAAAAAADAAABQQA==\""), std::string::npos);
    auto read = platform::FromJsonText<MissionReplayBinaryString>(json);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, wire);
}

TEST(ReplayWire, TrailingWordsThatFillNoRecordAreIgnored) {
    // 20 bytes: one position and one stray word.
    MissionReplayBinaryString wire;
    // Twenty bytes are five whole words, which is accepted, and 20 / 16 leaves one position and
    // four bytes over. A length that is not a multiple of four is refused instead, as the 18-byte
    // case below shows.
    wire.ListPosString = platform::Base64Encode(platform::ByteView(Bytes{
        0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x50, 0x40, 1, 2, 3, 4}));
    const auto back = wire.ConvertToReplayData();
    ASSERT_EQ(back.ListPos.size(), 1u);
    EXPECT_EQ(back.ListPos[0], (PositionData{1.5f, 0, -2, 3.25f}));
}

TEST(ReplayWire, EmptyEnemyTextReadsAsNoEnemies) {
    MissionReplayBinaryString wire;
    wire.ListPosString = "AADAPwAAAAAAAADAAABQQA==";
    wire.ListEnemiesString = "";
    // The position is what proves the point: had the empty unit text counted as malformed, the
    // whole record would have come back empty.
    EXPECT_EQ(wire.ConvertToReplayData().ListPos.size(), 1u);
}

// Any malformed list loses the whole run: an empty record and a warning, never a part of it.
TEST(ReplayWire, MalformedTextsGiveTheEmptyRecordAndALogLine) {
    const std::string onePos = "AADAPwAAAAAAAADAAABQQA==";
    // The filler is drawn from the Base64 alphabet, so the length is what must be reported, and
    // the expected log says too long and not unreadable.
    const std::string hugeButValid(MissionReplayBinaryString::kMaxListTextSize + 4, 'A');
    struct Case {
        const char* what;
        // A pointer to member lets a row replace exactly one list while the others stay as the
        // loop sets them.
        std::string MissionReplayBinaryString::*member;
        std::string text;
        const char* logged;
    } cases[] = {
        {"18 bytes", &MissionReplayBinaryString::ListRotString,
         platform::Base64Encode(platform::ByteView(Bytes(18, 1))), "not a whole number of words"},
        {"not Base64", &MissionReplayBinaryString::ListOtherString, "@@@@", "not Base64"},
        {"truncated Base64", &MissionReplayBinaryString::ListFireString, onePos.substr(0, 22), "not Base64"},
        {"padding inside", &MissionReplayBinaryString::ListTimeScaleString, "AA==AAAA", "not Base64"},
        {"whitespace", &MissionReplayBinaryString::ListRotString, "AAC0 QgAAAD8=", "not Base64"},
        {"forged length", &MissionReplayBinaryString::ListFireString, hugeButValid, "too long"},
        {"enemies not JSON", &MissionReplayBinaryString::ListEnemiesString, "[{\"spawnGate\":", "unreadable"},
        {"enemies unknown member", &MissionReplayBinaryString::ListEnemiesString, "[{\"hp\":3}]", "unreadable"},
        {"enemies wrong kind", &MissionReplayBinaryString::ListEnemiesString, "[{\"positionsX\":\"a\"}]",
         "unreadable"},
        {"enemies not a list", &MissionReplayBinaryString::ListEnemiesString, "{}", "unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MissionReplayBinaryString wire;
        // A good position list, end time and name are set first, so that anything kept from a
        // partly read run would show. The row's text is written last, as it may target any of the
        // lists.
        wire.ListPosString = onePos;
        wire.EndTime = 42;
        wire.PlayerName = "Ghost";
        wire.*c.member = c.text;
        // The capture must exist before the conversion, which is where the warning is logged.
        engine::LogCapture cap;
        const MissionReplayData back = wire.ConvertToReplayData();
        // The end time and the name have to be gone as well, although neither was malformed.
        EXPECT_EQ(back, MissionReplayData{});
        EXPECT_TRUE(cap.Contains(c.logged, engine::LogLevel::Warn));
    }
}

TEST(ReplayWire, WildNumbersFromTheWireStayDefined) {
    // NaN and 1e30 as the shot count's float: read back as 0 and the int maximum, not undefined.
    MissionReplayBinaryString wire;
    // Eighty bytes are two shots of ten words. The count is the tenth word, at offset 36 in the
    // first shot and 40 + 36 = 76 in the second.
    Bytes fire(80, 0);
    // Least significant byte first, these are 0x7FC00000, a quiet NaN, and 0x7149F2CA, the float
    // nearest 1e30. Casting either to int is undefined in C++, so the reader has to handle them
    // before it converts.
    const std::uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F}, big[4] = {0xCA, 0xF2, 0x49, 0x71};
    std::copy(nan, nan + 4, fire.begin() + 36);
    std::copy(big, big + 4, fire.begin() + 76);
    wire.ListFireString = platform::Base64Encode(platform::ByteView(fire));
    const auto back = wire.ConvertToReplayData();
    ASSERT_EQ(back.ListFire.size(), 2u);
    EXPECT_EQ(back.ListFire[0].number, 0);
    // A value above the range is held at the int maximum and does not wrap.
    EXPECT_EQ(back.ListFire[1].number, 2147483647);
}

// An event word has the kind in its top byte, the mode in bits 12 to 23 and the name in bits 0 to
// 11. For 14 and 22 that is 0x02000000 + 14 * 4096 + 22 = 0x0200E016. The largest value that comes
// back unchanged is 2047; 4095 sets all twelve bits and reads as -1.
TEST(ReplayOtherData, EventWords) {
    struct Case {
        int mode, name;
        int word;
        int backMode, backName;
    } cases[] = {
        {10, 7, 0x0200A007, 10, 7},
        {14, 22, 0x0200E016, 14, 22},
        {2047, 2047, 0x027FF7FF, 2047, 2047},
        {4095, 4095, 0x02FFFFFF, -1, -1},  // 12-bit fields read back signed
    };
    for (const auto& c : cases) {
        OtherData o;
        o.SetChangeWeapon(1, c.mode, c.name);
        EXPECT_EQ(o.other, c.word);
        EXPECT_EQ(o.GetType(), OtherDataType::CHANGE_WEAPON);
        int m = 0, n = 0;
        o.GetChangeWeaponData(m, n);
        EXPECT_EQ(m, c.backMode);
        EXPECT_EQ(n, c.backName);
    }
    OtherData o;
    o.SetJumpEnd(2.5f);
    // The kind of a jump end is 1, so the word is 1 << 24 with the lower bits clear.
    EXPECT_EQ(o.other, 16777216);
    EXPECT_EQ(o.GetType(), OtherDataType::JUMP_END);
    // A top byte of 0xFF comes out as -1 and not 255, so code that switches on the kind must
    // expect values below zero from a foreign word.
    o.other = static_cast<int>(0xFF000000u);
    EXPECT_EQ(static_cast<int>(o.GetType()), -1);  // the sign is kept
}

}  // namespace
}  // namespace game
