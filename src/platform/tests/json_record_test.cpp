/*
 * Round-trips records declared with the TAVIK_RECORD macros through JSON, checks what the reader
 * accepts and refuses, and holds the direct text writer to the text made by way of the JSON tree.
 * Sample, with its Base members, carries one field of each supported shape and feeds nearly every
 * test. Written and Hiding add a write hook and a redeclared member for the text comparison. The
 * tests share only these types, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/JsonRecord.h"

namespace {

// The gap before 7 tells the enum's value from its position: C written by position would be 2.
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
    // Defaults other than zero, here and below, let a test tell a kept default from a member that
    // was merely zeroed.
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
    // The macro sees only the names passed to it, so a new member must be listed here too, and the
    // member count expected in the round-trip test goes up with it.
    TAVIK_RECORD_DERIVED(Sample, Base, count, ratio, on, kind, mask, crc, name, list, table, inner, maybe, when)
};

}  // namespace

TEST(JsonRecord, WritesEveryMemberAndReadsItBack) {
    Sample s;
    s.GID = 42;
    s.kind = Kind::C;
    // Bit 40 does not fit in 32 bits, so a narrowing anywhere on the way would lose it.
    s.mask = 1LL << 40;
    s.crc = 0xCBF43926u;
    s.list = {1, 2};
    s.table = {{"k", 9}};
    s.when = *platform::DateTime::FromParts(2026, 12, 27, 14, 5, 9);
    platform::Json j = platform::ToJsonValue(s);
    // Base's 2 members plus Sample's 12. The empty optional is counted: it is written as null, not
    // left out.
    EXPECT_EQ(j.size(), 14u);
    EXPECT_EQ(j["kind"], 7);
    EXPECT_EQ(j["maybe"], nullptr);
    EXPECT_EQ(j["when"], "12/27/2026 14:05:09");
    // 0.1f widens to about 0.1000000015, far enough from the double 0.1 for this comparison to
    // tell them apart.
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
    auto s = platform::FromJsonText<Sample>(R"({"GID": 1, "name": null, "list": null, "maybe": {"x": 8}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 5);
    EXPECT_EQ(s->inner.x, 3);
    // A null is not the same as a missing member: it replaces "default" with the empty string,
    // while the absent count above keeps its 5.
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
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(platform::FromJsonText<Sample>(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
    // The fraction rule looks at the value, not the spelling: 2.0 is whole and fits an int, where
    // 1.5 is refused. A whole number also serves for a float.
    auto ok = platform::FromJsonText<Sample>(R"({"count": 2.0, "ratio": 3})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->count, 2);
    EXPECT_FLOAT_EQ(ok->ratio, 3.0f);
}

namespace {

// A record that writes a member as null while it is empty and an extra member after its own, and a
// derived one that hides a base member of the same name.
struct Written : Base {
    std::string note;
    std::unordered_map<std::string, double> weights;
    std::vector<std::optional<Inner>> slots;
    // vector<bool> hands out proxy objects instead of bool references, so it exercises element
    // handling that the other vectors do not.
    std::vector<bool> flags;
    TAVIK_RECORD_DERIVED(Written, Base, note, weights, slots, flags)
    void JsonAfterWrite(platform::Json& j) const {
        if (note.empty()) j["note"] = nullptr;
        // Z is set before A, so insertion order and name order differ, and the direct text must
        // place both where the tree does.
        j["Zextra"] = slots.size();
        j["Aextra"] = "first";
    }
};

struct Hiding : Sample {
    // Sample::count is an int, so the type of the written value shows which of the two members was
    // used.
    std::string count = "hidden";
    TAVIK_RECORD_DERIVED(Hiding, Sample, count)
};

}  // namespace

TEST(JsonRecord, DirectTextIsTheTreesText) {
    Sample plain;
    Sample full;
    full.GID = std::numeric_limits<int>::min();
    // The NUL is added as a std::string of length 1, because a literal appended as a C string
    // would end at it.
    full.AccessToken = "quote \" backslash \\ slash / tab \t nl \n cr \r bs \b ff \f nul " + std::string(1, '\0') +
                       " \x01\x1f del \x7f utf8 \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    full.count = std::numeric_limits<int>::max();
    full.ratio = std::numeric_limits<float>::max();
    full.on = true;
    full.kind = Kind::C;
    full.mask = std::numeric_limits<int64_t>::min();
    full.crc = std::numeric_limits<uint32_t>::max();
    full.name = "";
    full.list = {0, -1, std::numeric_limits<int>::min()};
    full.table = {{"b", 2}, {"a\"", 1}, {"", 0}};
    full.maybe = Inner{-7};
    full.when = *platform::DateTime::FromParts(1, 1, 1, 0, 0, 0);
    std::vector<Sample> samples = {plain, full};
    // Covers both zeros, a subnormal (1e-45f), 2^24 and values for which JSON has no number. The
    // loop below asks only that both writers agree, not for a particular text.
    for (float f : {0.0f, -0.0f, 1.0f, 0.1f, -3.5e-38f, 1e-45f, 16777216.0f, 1e20f,
                    std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        Sample s;
        s.ratio = f;
        samples.push_back(s);
    }
    // 0 and kMaxTicks, then one tick beyond each.
    for (int64_t t : {int64_t{0}, platform::DateTime::kMaxTicks, int64_t{-1}, platform::DateTime::kMaxTicks + 1}) {
        Sample s;
        s.when.ticks = t;
        samples.push_back(s);
    }
    for (const Sample& s : samples) {
        std::string direct;
        platform::AppendJsonText(direct, s);
        EXPECT_EQ(direct, platform::ToJsonText(s));
        // Holds for the NaN sample as well, although NaN never equals itself under ==.
        EXPECT_TRUE(platform::SameJsonText(s, Sample(s)));
    }

    Written w;
    Written wFull;
    wFull.note = "n";
    // An unordered_map iterates in no specified order, so equal text also means that both writers
    // settle on the same key order.
    wFull.weights = {{"z", 0.5}, {"m", -1e300}, {"a", 2.0}};
    wFull.slots = {std::nullopt, Inner{1}};
    wFull.flags = {true, false};
    Hiding h;
    for (const Written& x : {w, wFull}) {
        std::string direct;
        platform::AppendJsonText(direct, x);
        EXPECT_EQ(direct, platform::ToJsonText(x));
    }
    std::string direct;
    platform::AppendJsonText(direct, h);
    EXPECT_EQ(direct, platform::ToJsonText(h));
    EXPECT_NE(direct.find(R"("count":"hidden")"), std::string::npos);

    Sample bad;
    bad.name = "\xff not UTF-8";
    EXPECT_THROW(platform::AppendJsonText(direct, bad), std::exception);
    EXPECT_THROW(platform::ToJsonText(bad), std::exception);
}

TEST(JsonRecord, SameTextTellsEveryMemberApart) {
    Sample a;
    a.list = {1};
    a.table = {{"k", 1}};
    // Each call changes a new copy of a, so a difference comes from that one change alone.
    auto changed = [&](auto change) {
        Sample b = a;
        change(b);
        return !platform::SameJsonText(a, b);
    };
    EXPECT_TRUE(changed([](Sample& b) { b.GID = 1; }));  // a base member
    EXPECT_TRUE(changed([](Sample& b) { b.ratio = 0.2f; }));
    EXPECT_TRUE(changed([](Sample& b) { b.list.push_back(1); }));
    EXPECT_TRUE(changed([](Sample& b) { b.table["k"] = 2; }));
    EXPECT_TRUE(changed([](Sample& b) { b.inner.x = 4; }));
    // Inner{} holds only defaults, yet an optional that has a value must differ from an empty one.
    EXPECT_TRUE(changed([](Sample& b) { b.maybe = Inner{}; }));
    EXPECT_TRUE(changed([](Sample& b) { b.when.ticks = 1; }));
    Sample zero;
    Sample minusZero;
    // 0.0f == -0.0f is true, so comparing the floats by value would miss this difference.
    minusZero.ratio = -0.0f;
    zero.ratio = 0.0f;
    EXPECT_FALSE(platform::SameJsonText(zero, minusZero)) << "0 and -0 are different texts";
}
