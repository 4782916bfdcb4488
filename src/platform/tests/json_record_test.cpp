/*
 * Round-trips a record struct through JSON and pins how strictly the reader treats its input.
 * ToJsonValue writes inherited and own members side by side in one object; FromJsonText leaves
 * members the text lacks at their defaults and returns an empty optional when a rule is broken.
 */
#include <gtest/gtest.h>

#include "platform/JsonRecord.h"

namespace {

// C skips to 7 so that the written number tells the enum's value from its position, which would be
// 2.
enum class Kind { A = 0, B = 1, C = 7 };

struct Inner {
    int x = 3;
    TAVIK_RECORD(Inner, x)
};

struct Base {
    int GID = 0;
    std::string AccessToken;
    TAVIK_RECORD(Base, GID, AccessToken)
};

struct Sample : Base {
    int count = 5;
    float ratio = 0.1f;
    bool on = false;
    Kind kind = Kind::B;
    int64_t mask = 0;
    uint32_t crc = 0;
    std::string name = "default";
    std::vector<int> list;
    std::map<std::string, int> table;
    Inner inner;
    std::optional<Inner> maybe;
    platform::DateTime when;
    TAVIK_RECORD_DERIVED(Sample, Base, count, ratio, on, kind, mask, crc, name, list, table, inner, maybe, when)
};

}  // namespace

TEST(JsonRecord, WritesEveryMemberAndReadsItBack) {
    Sample s;
    s.GID = 42;
    s.kind = Kind::C;
    // Bit 40 lies outside 32 bits, and the checksum below exceeds the largest signed 32-bit
    // number, so narrowing either one would break the read-back checks.
    s.mask = 1LL << 40;
    s.crc = 0xCBF43926u;
    s.list = {1, 2};
    s.table = {{"k", 9}};
    s.when = *platform::DateTime::FromParts(2026, 12, 27, 14, 5, 9);
    platform::Json j = platform::ToJsonValue(s);
    // 2 members from Base plus 12 of Sample make 14; the empty optional still counts, since it is
    // written as null.
    EXPECT_EQ(j.size(), 14u);
    EXPECT_EQ(j["kind"], 7);
    EXPECT_EQ(j["maybe"], nullptr);
    EXPECT_EQ(j["when"], "12/27/2026 14:05:09");
    EXPECT_DOUBLE_EQ(j["ratio"].get<double>(), static_cast<double>(0.1f)) << "float widened, not rounded";
    auto back = platform::FromJsonText<Sample>(j.dump());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GID, 42);
    EXPECT_EQ(back->mask, 1LL << 40);
    EXPECT_EQ(back->crc, 0xCBF43926u);
    EXPECT_EQ(back->kind, Kind::C);
    EXPECT_EQ(back->table.at("k"), 9);
    EXPECT_EQ(back->when.ticks, s.when.ticks);
}

TEST(JsonRecord, MissingMembersKeepDefaultsAndNullsReadAsEmpty) {
    // Absent and null differ: count is absent and keeps 5, while name is null and becomes empty
    // instead of "default".
    auto s = platform::FromJsonText<Sample>(R"({"GID": 1, "name": null, "list": null, "maybe": {"x": 8}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 5);
    EXPECT_EQ(s->inner.x, 3);
    EXPECT_EQ(s->name, "");
    ASSERT_TRUE(s->maybe);
    EXPECT_EQ(s->maybe->x, 8);
}

TEST(JsonRecord, StrictReadingRefusesTheWholeText) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case c : {Case{R"({"Count": 1})", "Count"},             // names are case-sensitive
                   Case{R"({"count": "1"})", "count"},           // wrong kind
                   Case{R"({"count": 1.5})", "fraction"},        // whole numbers only
                   Case{R"({"on": 1})", "on"},                   // bool takes true/false
                   Case{R"({"crc": -1})", "unsigned"},           // checksums are unsigned
                   Case{R"({"count": 3000000000})", "range"},    // int is 32-bit
                   Case{R"({"inner": {"y": 1}})", "y"},          // nested records are strict too
                   Case{R"({"when": "yesterday"})", "date"},     // dates in the invariant form
                   Case{R"([1, 2])", "object"},                  // a record needs an object
                   Case{R"({"count": 1)", "JSON"}}) {            // not JSON at all
        std::string error;
        EXPECT_FALSE(platform::FromJsonText<Sample>(c.text, &error)) << c.text;
        // The message must contain the row's why, so a text refused for some other reason fails
        // here.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
    // The value decides, not the spelling: 2.0 has no fraction and fits an int, and a whole 3 fits
    // a float.
    auto ok = platform::FromJsonText<Sample>(R"({"count": 2.0, "ratio": 3})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->count, 2);
    EXPECT_FLOAT_EQ(ok->ratio, 3.0f);
}
