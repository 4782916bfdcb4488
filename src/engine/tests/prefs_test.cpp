/*
 * Exercises the preference store by writing through one store and reading the same path with a
 * second one, so that a passing check shows what reached the disk and not just what sat in memory.
 * The file-based tests share a fixture that gives them a folder and a path in it; small helpers
 * read, write and list that folder as raw bytes and names. Damaged files go through one
 * parameterised test that follows the store from load, through the first write, to a fresh load.
 * Warnings and errors are counted with a log capture, which has to exist before the call whose
 * messages it should see. The last two tests need no file: one uses a store without a path, the
 * other the static facade, whose store pointer is global and is reset at both ends of the test.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Binary mode keeps line endings and odd bytes as they are, so results can be compared with the
// exact text written. A file that cannot be opened gives an empty string, just like an empty file,
// so a test that cares about existence checks it separately.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what was there. The stream closes when the function returns, so a store opened on the
// next line sees the full content.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Sorted because directory iteration has no defined order. Only direct children are listed, by
// name, with folders and files alike.
std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compares bytes because == calls -0.0f and 0.0f equal and would hide a lost sign. Two NaNs with
// different payloads count as different here, so the caller handles NaN itself.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PrefsTest : public ::testing::Test {
protected:
    // Each test has a folder of its own, whatever runs beside it.
    tavik::test::TempFolder folder_{"tavik-prefs"};
    // Members initialise in declaration order: folder_ must come before dir_, and dir_ before
    // file_, as each is built from the one above it.
    const fs::path dir_ = folder_.path();
    const fs::path file_ = dir_ / "prefs.json";
};

TEST_F(PrefsTest, ValuesRoundTripExactlyThroughTheFile) {
    const fs::path file = dir_ / "not" / "yet" / "there" / "prefs.json";  // folders are created
    // Values that a careless text format loses: the sign of zero, the last bits of 1/3, a
    // subnormal, and the infinities and NaN, for which JSON has no number syntax.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            FLT_MIN / 4 /* subnormal */,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_EPSILON,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The NUL is appended as a single char because a string built from a literal would end at it
    // and drop "end".
    const std::string weird = std::string("quote\" back\\slash\nnew line\ttab \x01 nul:") + '\0' + "end";
    {
        // The block ends this store's life before b is opened, so b can only get its values from
        // the file.
        PreferenceStore a(file);
        EXPECT_TRUE(a.SetInt("max", std::numeric_limits<int>::max()));
        EXPECT_TRUE(a.SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(a.SetInt("zero", 0));
        for (std::size_t i = 0; i < std::size(floats); ++i)
            EXPECT_TRUE(a.SetFloat("f" + std::to_string(i), floats[i]));
        EXPECT_TRUE(a.SetString("ключ 🔑 キー", "значение ✓"));
        EXPECT_TRUE(a.SetString("weird", weird));
        EXPECT_TRUE(a.SetString("", "empty key"));
        EXPECT_TRUE(a.SetString("empty", ""));
    }
    PreferenceStore b(file);
    EXPECT_EQ(b.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(b.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_TRUE(b.HasKey("zero"));
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // 42 is not in the list, so a key that is missing or stored with another type fails the
        // comparison below.
        const float got = b.GetFloat("f" + std::to_string(i), 42.0f);
        EXPECT_TRUE(SameBits(got, floats[i]) || (std::isnan(got) && std::isnan(floats[i])))
            << "float " << i << ": " << got << " vs " << floats[i];
    }
    EXPECT_EQ(b.GetString("ключ 🔑 キー"), "значение ✓");
    EXPECT_EQ(b.GetString("weird"), weird);
    EXPECT_EQ(b.GetString(""), "empty key");
    EXPECT_TRUE(b.HasKey("empty"));
    // The non-empty default tells a stored empty string from an absent key.
    EXPECT_EQ(b.GetString("empty", "default"), "");
    // Seven keys are set by hand (max, min, zero, the Unicode one, weird, the empty key and empty)
    // and ten in the float loop, 17 in all.
    EXPECT_EQ(b.size(), 7 + std::size(floats));
}

// Getters do not convert: the int 5 is not read as 5.0f, nor the string "7" as the int 7. A type
// mismatch acts like a missing key.
TEST_F(PrefsTest, ReadingWithAnotherTypeGivesTheDefault) {
    PreferenceStore s(file_);
    s.SetInt("i", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "7");
    EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("i", "def"), "def");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_EQ(s.GetInt("missing", 9), 9);

    // Setting with another type replaces the type, on disk too.
    s.SetFloat("i", 0.5f);
    EXPECT_EQ(s.GetInt("i", -1), -1);
    // A temporary second store reads the file while s is still alive, which works because each set
    // has already been written.
    EXPECT_EQ(PreferenceStore(file_).GetFloat("i"), 0.5f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    {
        PreferenceStore s(file_);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetString("c", "3");
        EXPECT_TRUE(s.HasKey("a"));
        EXPECT_TRUE(s.DeleteKey("a"));
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_EQ(s.GetInt("a", -1), -1);
        // Deleting an absent key counts as success; the result tells whether the store could do
        // its work, not whether the key was there.
        EXPECT_TRUE(s.DeleteKey("never-there"));
    }
    {
        PreferenceStore s(file_);
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_EQ(s.GetInt("b"), 2);
        EXPECT_TRUE(s.DeleteAll());
        EXPECT_EQ(s.size(), 0u);
    }
    EXPECT_EQ(PreferenceStore(file_).size(), 0u);
}

TEST_F(PrefsTest, MissingFileReadsEmptyWithoutWarning) {
    // Created before the store because loading happens in the constructor, and a warning from
    // there would otherwise be missed.
    LogCapture log;
    PreferenceStore s(file_);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_FALSE(s.hasUnsavedCorruptFile());
    EXPECT_FALSE(log.Contains("PlayerPrefs", LogLevel::Warn));
    EXPECT_FALSE(fs::exists(file_));  // reading creates nothing
}

// One damaged file. The length of kept is also the exact store size expected after loading, so a
// surplus entry fails as well as a lost one.
struct CorruptCase {
    const char* name;
    std::string content;
    std::vector<std::string> kept;  // keys that survive the read
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CorruptCase. It keeps the raw file bytes out of the failure output.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, ReadsWhatIsValidLogsOnceAndKeepsACopy) {
    const CorruptCase& c = GetParam();
    WriteFile(file_, c.content);
    const fs::path backup = dir_ / "prefs.json.corrupt";

    LogCapture log;
    PreferenceStore s(file_);
    // Counts lines that name the file. The entry_not_object case has two bad entries, x and y, and
    // must still give a single warning.
    int warnings = 0;
    for (const auto& l : log.Lines())
        if (l.level == LogLevel::Warn && l.text.find("prefs.json") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(s.size(), c.kept.size());
    for (const auto& k : c.kept) EXPECT_TRUE(s.HasKey(k)) << k;
    EXPECT_TRUE(s.hasUnsavedCorruptFile());

    // Nothing is touched on disk until the first write...
    EXPECT_EQ(ReadFile(file_), c.content);
    EXPECT_FALSE(fs::exists(backup));

    // ... which first keeps the original aside, then writes a clean file.
    ASSERT_TRUE(s.SetInt("new", 1));
    EXPECT_EQ(ReadFile(backup), c.content);
    EXPECT_FALSE(s.hasUnsavedCorruptFile());
    // The last argument turns exceptions off: text that fails to parse gives a discarded value,
    // which the is_object check then reports.
    const json written = json::parse(ReadFile(file_), nullptr, false);
    ASSERT_TRUE(written.is_object());

    LogCapture again;
    PreferenceStore reread(file_);
    EXPECT_FALSE(again.Contains("PlayerPrefs", LogLevel::Warn));
    EXPECT_EQ(reread.GetInt("new"), 1);
    // The surviving keys plus "new": 2 for the cases that keep "good", 1 for those that keep
    // nothing.
    EXPECT_EQ(reread.size(), c.kept.size() + 1);

    // A later write does not replace the copy of the original.
    ASSERT_TRUE(reread.SetInt("newer", 2));
    EXPECT_EQ(ReadFile(backup), c.content);
}

// A bare member without outer braces, so the cases can splice it into "entries" before a bad one.
const std::string kGood = R"("good": {"type": "int", "value": 3})";

// The first seven cases fail as a whole and keep nothing, even where a valid "good" entry is
// present but the version is absent or 99. The others lose only the bad entry: 4294967296 is 2^32,
// beyond a 32-bit int, and 1e300 is beyond FLT_MAX, about 3.4e38. Names use only letters, digits
// and underscores because they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptTest,
    ::testing::Values(
        CorruptCase{"garbage", "this is not json at all \xff\xfe", {}}, CorruptCase{"empty", "", {}},
        CorruptCase{"truncated", R"({"version": 1, "entries": {"good": {"type": "int", "val)", {}},
        CorruptCase{"array", R"([1, 2, 3])", {}},
        CorruptCase{"no_version", R"({"entries": {)" + kGood + "}}", {}},
        CorruptCase{"future_version", R"({"version": 99, "entries": {)" + kGood + "}}", {}},
        CorruptCase{"entries_not_object", R"({"version": 1, "entries": [1]})", {}},
        CorruptCase{
            "string_for_int",
            R"({"version": 1, "entries": {)" + kGood + R"(, "bad": {"type": "int", "value": "abc"}}})",
            {"good"}},
        CorruptCase{
            "int_beyond_32_bits",
            R"({"version": 1, "entries": {)" + kGood + R"(, "big": {"type": "int", "value": 4294967296}}})",
            {"good"}},
        CorruptCase{
            "float_beyond_range",
            R"({"version": 1, "entries": {)" + kGood + R"(, "f": {"type": "float", "value": 1e300}}})",
            {"good"}},
        CorruptCase{"number_for_string",
                    R"({"version": 1, "entries": {)" + kGood + R"(, "s": {"type": "string", "value": 5}}})",
                    {"good"}},
        CorruptCase{
            "entry_not_object",
            R"({"version": 1, "entries": {)" + kGood + R"(, "x": 5, "y": {"type": "bool", "value": true}}})",
            {"good"}}),
    [](const ::testing::TestParamInfo<CorruptCase>& i) { return std::string(i.param.name); });

TEST_F(PrefsTest, FileIsCompleteAfterEveryWriteAndNoTempFilesRemain) {
    PreferenceStore s(file_);
    for (int i = 0; i < 20; ++i) {
        // Each fifth step deletes the key set just before it: i = 4 removes k3, i = 9 removes k8.
        // The entry count on disk must therefore fall as well as rise.
        if (i % 5 == 4) {
            ASSERT_TRUE(s.DeleteKey("k" + std::to_string(i - 1)));
        } else {
            ASSERT_TRUE(s.SetInt("k" + std::to_string(i), i));
        }
        const json doc = json::parse(ReadFile(file_), nullptr, false);
        // Has to stop the test here, since a discarded value cannot be indexed by "entries" on the
        // next line.
        ASSERT_FALSE(doc.is_discarded()) << "after write " << i;
        EXPECT_EQ(doc["entries"].size(), s.size()) << "after write " << i;
        EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"prefs.json"}) << "after write " << i;
    }
}

TEST_F(PrefsTest, FailedWriteKeepsValuesInMemoryAndRetries) {
    const fs::path blocker = dir_ / "blocker";
    // A plain file takes the name that the store needs as a folder, so creating the path fails.
    WriteFile(blocker, "a file where the folder should be");
    const fs::path file = blocker / "prefs.json";

    LogCapture log;
    PreferenceStore s(file);
    EXPECT_FALSE(s.SetInt("a", 1));
    EXPECT_FALSE(s.SetInt("b", 2));
    EXPECT_EQ(s.GetInt("a"), 1);
    int errors = 0;
    for (const auto& l : log.Lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);  // one line for a run of failures
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"blocker"});

    // With the name free again, Save creates the folder and writes both values, though neither of
    // their own writes succeeded.
    fs::remove(blocker);
    EXPECT_TRUE(s.Save());
    PreferenceStore reread(file);
    EXPECT_EQ(reread.GetInt("a"), 1);
    EXPECT_EQ(reread.GetInt("b"), 2);
}

TEST_F(PrefsTest, FailedRenameLeavesNoTempFile) {
    PreferenceStore s(file_);
    // Done after the store has loaded, so only the write meets the folder. The child makes it
    // non-empty, and a file cannot be renamed over such a folder.
    fs::create_directories(file_ / "child");  // something else took the file's place
    EXPECT_FALSE(s.SetInt("a", 1));
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(fs::is_directory(file_ / "child"));
}

TEST_F(PrefsTest, InvalidUtf8IsRefused) {
    PreferenceStore s(file_);
    LogCapture log;
    // 0xC3 announces a two-byte character that never gets its second byte. Below, ED A0 80 decodes
    // to U+D800, and C0 AF is a two-byte spelling of 0x2F, which fits in one byte. Refused values
    // must not stay in memory either, hence the size of 0.
    EXPECT_FALSE(s.SetInt("bad\xc3", 1));            // truncated sequence
    EXPECT_FALSE(s.SetString("k", "\xed\xa0\x80"));  // encoded surrogate
    EXPECT_FALSE(s.SetString("k2", "\xc0\xaf"));     // overlong
    EXPECT_TRUE(log.Contains("UTF-8", LogLevel::Warn));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(s.SetString("k", "\xf4\x8f\xbf\xbf"));  // U+10FFFF is fine
}

// Without a path, Save and the setters still report success, so callers need no special case.
TEST(PreferenceStoreInMemory, WorksWithoutAFile) {
    PreferenceStore s;
    EXPECT_TRUE(s.inMemory());
    EXPECT_TRUE(s.SetInt("a", 1));
    EXPECT_TRUE(s.SetString("b", "x"));
    EXPECT_TRUE(s.DeleteKey("b"));
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_FALSE(s.HasKey("b"));
}

TEST(PlayerPrefsFacade, ForwardsToTheStoreAndDefaultsWithoutOne) {
    // The store pointer is shared by the whole process, so the test first clears whatever was set
    // earlier.
    PlayerPrefs::SetStore(nullptr);
    {
        LogCapture log;
        PlayerPrefs::SetInt("a", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
        int warnings = 0;
        for (const auto& l : log.Lines()) warnings += l.level == LogLevel::Warn;
        // Four calls were made without a store, yet only one warning may appear. The setter drops
        // its value and the getters give their defaults.
        EXPECT_EQ(warnings, 1);
    }
    PreferenceStore store;
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "x");
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.size(), 0u);
    // store is a local, so the facade must let go of it before it is destroyed.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetStore(), nullptr);
}

}  // namespace
}  // namespace engine
