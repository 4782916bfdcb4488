// Flags, digests, compression, random picks, text and scene helpers.
#include <gtest/gtest.h>


#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/tests/TempFolder.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "foundation/CommonHelper.h"
#include "foundation/LocalizedText.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "platform/Base64.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Checks the foundation helpers by calling them directly and comparing results, log lines or scene
// state. Much of what they use is shared rather than passed in: the asset and data folders, the
// random seed, layer names, the text provider and the light maps. Tests that need folders or a
// seed therefore build a World from these options first, and the scene tests get one from their
// fixture. LogCapture serves both to require a message and to prove that settings stay out of the
// log.
engine::WorldOptions Options(std::filesystem::path assets, std::filesystem::path data = {}, std::uint32_t seed = 1) {
    engine::WorldOptions o;
    o.assetRoot = std::move(assets);
    o.dataDir = std::move(data);
    o.seed = seed;
    return o;
}

// ---- flags

TEST(CommonHelperFlags, BitNumbersWrapAroundTheWidth) {
    // The bit number is taken modulo the width: 33 becomes 1 in 32 bits but stays 33 in 64, and -1
    // becomes the top bit, 31 or 63.
    struct Case {
        std::int64_t mask;
        int bit;
        bool set32, set64;
    } cases[] = {
        {0b10, 33, true, false},  // 32-bit: bit 1
        {0b10, 1, true, true},
        {1, 64, true, true},      // 64-bit: bit 0
        {1, 32, true, false},     // 32-bit: bit 0; 64-bit: bit 32
        {std::int64_t(1) << 32, 32, false, true},
        {std::int64_t(1) << 63, -1, false, true},  // 64-bit: bit 63
        {std::int64_t(1) << 31, -1, true, false},  // 32-bit: bit 31 (of the low word)
        {0, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        // The cast through uint32_t keeps the low word only, so a mask of 1 << 32 reaches the
        // 32-bit check as 0, and 1 << 31 keeps its bit as the sign.
        EXPECT_EQ(CommonHelper::CheckFlag(static_cast<int>(static_cast<std::uint32_t>(c.mask)), c.bit), c.set32);
        EXPECT_EQ(CommonHelper::CheckFlagLong(c.mask, c.bit), c.set64);
    }
    const std::int64_t b40 = CommonHelper::RaiseFlagLong(0, 40);
    EXPECT_EQ(b40, std::int64_t(1) << 40);
    EXPECT_EQ(CommonHelper::DownFlagLong(b40, 40), 0);
    EXPECT_EQ(CommonHelper::RaiseFlag(0, 31), static_cast<int>(0x80000000u));
    // 33 wraps to bit 1, worth 2: 5 | 2 is 7, and clearing the same bit on the next line gives 5
    // back.
    EXPECT_EQ(CommonHelper::RaiseFlag(5, 33), 7);
    EXPECT_EQ(CommonHelper::DownFlag(7, 33), 5);
    EXPECT_EQ(CommonHelper::RaiseFlagLong(0, -1), std::numeric_limits<std::int64_t>::min());
}

// ---- digests

TEST(CommonHelperDigest, Md5KnownAnswers) {
    EXPECT_EQ(CommonHelper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CommonHelper::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CommonHelper::md5("Vi\xe1\xbb\x87t"), "ea452354ca867af6321b90e4375e690a");  // UTF-8 bytes
}

// The gid and the addend are summed first, 7 + 5, and the sum goes in as decimal text. Settings
// passed in directly need no world or asset folder.
TEST(CommonHelperDigest, RewardDigestWithGivenSettings) {
    // md5("ab" + "12" + "c")
    EXPECT_EQ(CommonHelper::GetEncryptedData(7, "c", DigestSettings{"ab", 5}), "7081b2e985a929c4b9a98ce2c011978c");
}

TEST(CommonHelperDigest, RewardDigestReadsTheSettingsFileAndNeverLogsIt) {
    engine::LogCapture cap;
    engine::World world(Options(TAVIK_TEST_ASSETS));
    const DigestSettings& s = CommonHelper::DigestSettingsInUse();
    // This must stop the test: find() reports an empty prefix at position 0 of any line, so the
    // log check below would mean nothing.
    ASSERT_FALSE(s.Prefix.empty()) << "assets/Settings/Digest.json should give a prefix";
    // These digests depend on the prefix and addend in the settings file; changing either one
    // requires new expected values here.
    struct Case {
        std::int64_t gid;
        const char* data;
        const char* digest;
    } cases[] = {
        {12345, "unique-1", "8df282d675a4599d8ff89360cc000717"},
        {-982451654, "x", "8ef8751acc0f274099855633dc4e8d1c"},                // gid + addend = -1
        {std::numeric_limits<std::int64_t>::max(), "", "fe61f2dc5e00405f9f49abc5cce81153"},  // wraps
    };
    for (const auto& c : cases) EXPECT_EQ(CommonHelper::GetEncryptedData(c.gid, c.data), c.digest) << c.gid;
    // Every captured line is searched for the prefix and for the addend in decimal, so a log
    // message that prints the settings fails the test.
    for (const auto& line : cap.Lines()) {
        EXPECT_EQ(line.text.find(s.Prefix), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(std::to_string(s.Addend)), std::string::npos) << line.text;
    }
}

TEST(CommonHelperDigest, MissingOrBadSettingsGiveTheDefault) {
    {
        // The block ends this world and its capture before the parsing checks below start a
        // capture of their own.
        engine::LogCapture cap;
        engine::World world;  // no asset root
        const DigestSettings& s = CommonHelper::DigestSettingsInUse();
        EXPECT_EQ(s.Prefix, "");
        EXPECT_EQ(s.Addend, 0);
        EXPECT_TRUE(cap.Contains("Digest settings", engine::LogLevel::Warn));
        // With the default settings a gid of 0 contributes just the digit "0" in front of the
        // data.
        EXPECT_EQ(CommonHelper::GetEncryptedData(0, "abc"), CommonHelper::md5("0abc"));
    }
    engine::LogCapture cap;
    // An addend written as text is refused rather than converted, and on the next line an unknown
    // key refuses the whole object.
    EXPECT_FALSE(CommonHelper::ParseDigestSettings(R"({"Prefix":"secret-x","Addend":"7"})"));
    EXPECT_FALSE(CommonHelper::ParseDigestSettings(R"({"Prefix":"secret-x","Extra":1})"));
    // A parse failure may be logged, but without quoting the text it failed on.
    for (const auto& line : cap.Lines()) EXPECT_EQ(line.text.find("secret-x"), std::string::npos);
}

// ---- compression

TEST(CommonHelperCompress, RoundTripsAnyText) {
    const std::string long_text(5000, 'a');
    // The last character of the third sample takes four bytes in UTF-8 and a surrogate pair in
    // UTF-16, so it tests the conversion in both directions.
    for (const std::string& s : {std::string(), std::string("hi"), std::string("Vi\xe1\xbb\x87t Nam \xf0\x9f\x99\x82"),
                                 long_text}) {
        EXPECT_EQ(CommonHelper::Decompress(CommonHelper::Compress(s)), s);
    }
    EXPECT_EQ(CommonHelper::Compress(""), "AAAAAAAAAAA=");            // the header alone, 0 and 0
    // The frame starts with two 4-byte little-endian numbers, the original size in UTF-16 bytes
    // and the size of the data that follows. Two characters make 4 bytes; equal sizes here go with
    // data kept uncompressed.
    EXPECT_EQ(CommonHelper::Compress("hi"), "BAAAAAQAAABoAGkA");      // 4 and 4, then 68 00 69 00 as stored
    EXPECT_LT(CommonHelper::Compress(long_text).size(), 200u);         // 10000 bytes of UTF-16 shrink
}

TEST(CommonHelperCompress, MalformedFramesGiveTheEmptyText) {
    const std::string good = CommonHelper::Compress(std::string(300, 'z'));
    auto frame = *platform::Base64Decode(good);
    // Each case edits its own copy of the intact frame and encodes it again, so one kind of damage
    // cannot leak into the next case. Bytes 0 to 3 hold the original size and bytes 4 to 7 the
    // stored length, which is why the edits touch f[3] and f[4].
    auto with = [&](auto edit) {
        auto f = frame;
        edit(f);
        return platform::Base64Encode(platform::ByteView(f));
    };
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not base64", "!!!!"},
        {"short header", platform::Base64Encode(std::string("\x01\x00\x00", 3))},
        {"stored length beyond the data", with([](auto& f) { f[4] = 0xFF; })},
        {"huge original size", with([](auto& f) { f[3] = 0x7F; })},
        {"corrupt block", with([](auto& f) { f.resize(f.size() - 2); f[4] = static_cast<std::uint8_t>(f.size() - 8); })},
    };
    // In the last case the stored length is rewritten to match the shortened data, leaving out the
    // 8 header bytes. The length check then passes, and the failure has to come from unpacking the
    // block itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture cap;
        EXPECT_EQ(CommonHelper::Decompress(c.text), "");
        // An empty result is also what a valid empty text gives; the warning tells the two apart.
        EXPECT_TRUE(cap.Contains("Decompress", engine::LogLevel::Warn));
    }
}

// ---- random

TEST(RandomHelpers, BoundsAndDeterminism) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        // A new world with the same seed is made for each run, so the second run must repeat the
        // first.
        engine::World world(Options({}, {}, 99));
        std::vector<float> seq;
        bool sawTwo = false, sawZero = false, sawOne = false;
        for (int i = 0; i < 400; ++i) {
            // The whole-number form leaves out its upper bound, so (0, 2) gives 0 or 1, while the
            // float form below is allowed to reach both ends.
            const int v = RandomHelper::Next(0, 2);
            sawTwo |= v == 2;
            sawZero |= v == 0;
            sawOne |= v == 1;
            const float f = RandomHelper::Next(-1.0f, 1.0f);
            EXPECT_GE(f, -1.0f);
            EXPECT_LE(f, 1.0f);
            seq.push_back(f);
        }
        EXPECT_FALSE(sawTwo);
        EXPECT_TRUE(sawZero && sawOne);
        // Equal bounds are valid and give that bound.
        EXPECT_EQ(RandomHelper::Next(3, 3), 3);
        if (run == 0) first = seq;
        else EXPECT_EQ(seq, first);
    }
}

TEST(RandomHelpers, PicksByWeightAndOverEnums) {
    engine::World world;
    std::map<int, int> seen;
    // Zero and negative weights are never picked. The positive ones add up to 150, so about 2000
    // of 3000 picks should be index 0 and about 1000 index 2, far enough apart for the comparison
    // below.
    for (int i = 0; i < 3000; ++i) ++seen[Utils::GetRandomByProbability({100, 0, 50, -3})];
    EXPECT_EQ(seen.count(1), 0u);
    EXPECT_EQ(seen.count(3), 0u);
    EXPECT_GT(seen[0], seen[2]);
    EXPECT_GT(seen[2], 0);
    {
        engine::LogCapture cap;
        // With no weight above zero there is no index to give, so the result is -1 and callers
        // must check it before indexing.
        EXPECT_EQ(Utils::GetRandomByProbability({0, -1}), -1);
        // An empty list gives a default value, here 0, which looks the same as a real element of
        // 0.
        EXPECT_EQ(ListExt::randomElement(std::vector<int>{}), 0);
        EXPECT_TRUE(cap.Contains("no positive weight", engine::LogLevel::Warn));
    }
    std::set<WeaponName> names;
    // With 2000 draws over 23 values, missing one is practically impossible. The expected count
    // has to change whenever the enum gains or loses a member.
    for (int i = 0; i < 2000; ++i) names.insert(Utils::getRandomEnumValue<WeaponName>());
    EXPECT_EQ(names.size(), 23u);  // NONE included
    EXPECT_EQ(ListExt::randomElement(std::vector<std::string>{"only"}), "only");
    for (int i = 0; i < 50; ++i) {
        // With an argument of 4 the point stays within 2 of the centre on each flat axis: x from 8
        // to 12 and z from -12 to -8. Height is copied from the centre.
        const Vector3 p = Utils::FindDestinationWithinRadius(Vector3(10, 5, -10), 4);
        EXPECT_EQ(p.y, 5);
        EXPECT_LE(std::abs(p.x - 10), 2.0f);
        EXPECT_LE(std::abs(p.z + 10), 2.0f);
    }
}

// ---- texts and numbers

TEST(UtilsText, MoraleBands) {
    // The pairs sit on band edges, the last value of one band and the first of the next, such as
    // 299 and 300. Negative values have no text, and everything from 2600 up shares the last band.
    const std::pair<int, const char*> cases[] = {{-1, ""},           {0, "##khithe1#"},    {299, "##khithe1#"},
                                                 {300, "##khithe2#"},  {599, "##khithe2#"},  {600, "##khithe3#"},
                                                 {999, "##khithe4#"},  {1000, "##khithe5#"}, {2599, "##khithe12#"},
                                                 {2600, "##khithe13#"}, {99999, "##khithe13#"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(Utils::getStringNameByKhiThe(v), text) << v;
}

TEST(UtilsText, DurationsUseTheLocalizedFormats) {
    // A stand-alone provider keeps the test independent of any language file. It returns an
    // unknown key unchanged, so a wrong key would show up in the compared text.
    struct Texts : ILocalizedTextProvider {
        std::string Get(std::string_view key) const override {
            static const std::map<std::string, std::string, std::less<>> m = {{"TimeFormat_Ngay", "{0}d"},
                                                                               {"TimeFormat_Gio", "{0}h"},
                                                                               {"TimeFormat_Phut", "{0}m"},
                                                                               {"TimeFormat_Giay", "{0}s"}};
            auto it = m.find(key);
            return it == m.end() ? std::string(key) : it->second;
        }
    } texts;
    LocalizedText::SetProvider(&texts);
    using platform::TimeSpan;
    const auto span = [](std::int64_t d, std::int64_t h, std::int64_t m, double s) {
        return TimeSpan{d * TimeSpan::kTicksPerDay + h * TimeSpan::kTicksPerHour + m * TimeSpan::kTicksPerMinute +
                        static_cast<std::int64_t>(s * TimeSpan::kTicksPerSecond)};
    };
    // Parts equal to zero are left out, so no "0h" appears between the day and the minutes.
    EXPECT_EQ(Utils::GetStringFromTimeSpan(span(1, 0, 5, 3)), "1d 5m 3s");
    // Seconds are cut, not rounded: 59.9 gives 59. By the same rule 0.9 s below has no part left
    // and gives an empty text.
    EXPECT_EQ(Utils::GetStringFromTimeSpan(span(0, 23, 59, 59.9)), "23h 59m 59s");
    EXPECT_EQ(Utils::GetStringFromTimeSpan(span(0, 0, 0, 0.9)), "");
    EXPECT_EQ(Utils::GetStringFromTimeSpan(span(0, 0, 0, -5)), "");
    // The provider is a local object registered by address, so it must be taken back before the
    // test returns and the object dies.
    LocalizedText::SetProvider(nullptr);
}

TEST(UtilsNumbers, RoundsHalvesToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. 0.125 is exact in binary, so
    // at two digits it is a true tie, 12.5 hundredths, and goes to 0.12. Negative digits round
    // left of the point: 150 at -2 is 1.5 hundreds, which becomes 200.
    struct Case {
        float v;
        int digits;
        float r;
    } cases[] = {{2.5f, 0, 2}, {3.5f, 0, 4}, {-2.5f, 0, -2}, {-3.5f, 0, -4}, {0.125f, 2, 0.12f},
                 {1.26f, 1, 1.3f}, {-1.26f, 1, -1.3f}, {7, 0, 7}, {150, -2, 200}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Utils::Round(c.v, c.digits), c.r) << c.v << " " << c.digits;
}

TEST(UtilsNumbers, SmallPureHelpers) {
    const auto labels = Utils::createLabelListData("item", 3);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[2].at("label"), "item2");
    EXPECT_TRUE(Utils::createLabelListData("x", -1).empty());

    // Each channel is divided by 255, so 510 gives 2 and the alpha of 51 gives 0.2.
    const engine::Color c = Utils::MakeColor(255, 0, 510, 51);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.b, 2);  // no clamping
    EXPECT_FLOAT_EQ(c.a, 0.2f);

    EXPECT_EQ(Utils::Combine(platform::Bytes{1, 2}, platform::Bytes{3}), (platform::Bytes{1, 2, 3}));

    // Letter case is ignored, but the whole member name is needed; "AK47" without its prefix finds
    // nothing.
    EXPECT_EQ(Utils::ParseEnum<WeaponName>("ar_ak47"), WeaponName::AR_AK47);
    EXPECT_FALSE(Utils::ParseEnum<WeaponName>("AK47"));

    std::map<std::string, int> m{{"a", 1}};
    // The clone is taken before the two edits, so its single old entry proves that it shares
    // nothing with the source.
    auto copy = Utils::cloneDictionary(m);
    Utils::addOrSetDictionary(m, std::string("a"), 5);
    Utils::addOrSetDictionary(m, std::string("b"), 6);
    EXPECT_EQ(m, (std::map<std::string, int>{{"a", 5}, {"b", 6}}));
    EXPECT_EQ(copy, (std::map<std::string, int>{{"a", 1}}));

    // The angle is in degrees and turns from x towards z in the flat plane: 90 degrees at radius 2
    // adds 2 to the centre's z and leaves x and y at 1.
    const Vector3 p = Utils::PointOnCircle3D(2, 90, Vector3(1, 1, 1));
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_EQ(p.y, 1);
    EXPECT_NEAR(p.z, 3, 1e-5);

    EXPECT_NEAR(Utils::AngleBetween2Vector(Vector3(1, 0, 0), Vector3(0, 0, 1)), -90, 1e-3);  // cross y = -1
    EXPECT_NEAR(Utils::AngleBetween2Vector(Vector3(0, 0, 1), Vector3(1, 0, 0)), 90, 1e-3);
    // Opposite vectors have no turning direction; a cross product with y of 0 counts as positive.
    EXPECT_GE(Utils::AngleBetween2Vector(Vector3(1, 0, 0), Vector3(-1, 0, 0)), 0);  // cross y = 0
}

TEST(UlqDebugFacade, ListFormsJoinItemsAsTheyAre) {
    engine::LogCapture cap;
    // Nothing is put between the items, so the spaces belong to the texts themselves. A bool is
    // written as "True" with a capital.
    UlqDebug::Log({"Wave ", 3, " of ", 5, " took ", 1.5f, "s ", true});
    UlqDebug::LogError("bad");
    UlqDebug::CLog({"x=", 0.25});
    EXPECT_TRUE(cap.Contains("Wave 3 of 5 took 1.5s True", engine::LogLevel::Info));
    EXPECT_TRUE(cap.Contains("bad", engine::LogLevel::Error));
    EXPECT_TRUE(cap.Contains("x=0.25"));
}

// ---- scene helpers

class SceneHelpers : public ::testing::Test {
protected:
    engine::World world;
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(SceneHelpers, HierarchyPathAndSearch) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", a);
    GameObject* c = Make("C", b);
    GameObject* b2 = Make("B", root);
    // The topmost object is left out of the path, unless it is itself the object asked for, as
    // with "Root" below.
    EXPECT_EQ(Utils::GetHierarchyPath(c), "A=>B=>C");
    EXPECT_EQ(Utils::GetHierarchyPath(a), "A");
    EXPECT_EQ(Utils::GetHierarchyPath(root), "Root");
    EXPECT_EQ(Utils::GetHierarchyPath(nullptr), "");
    // The second "B" hangs directly under the root but was added after A, so a breadth-first
    // search would return it instead.
    EXPECT_EQ(Extensions::Search(root->transform(), "B"), b->transform());  // depth first: A's B before root's
    // The search includes the object it starts from, and compares names with their case.
    EXPECT_EQ(Extensions::Search(root->transform(), "Root"), root->transform());
    EXPECT_EQ(Extensions::Search(root->transform(), "c"), nullptr);
    (void)b2;
}

TEST_F(SceneHelpers, LayersByNumberAndName) {
    // Layer names outlive this test's objects, so they are reset at the end. The checks in between
    // use EXPECT, which does not return early, so the reset is always reached.
    engine::LayerMask::SetLayerName(9, "Level Parts");
    GameObject* root = Make("Root");
    GameObject* kid = Make("Kid", root);
    kid->SetActive(false);
    GameObject* grandkid = Make("GrandKid", kid);
    // The recursive form must also pass through the inactive Kid to reach GrandKid.
    EXPECT_EQ(Utils::SetLayer(root->transform(), "Level Parts", true), 9);
    EXPECT_EQ(grandkid->layer(), 9);
    EXPECT_EQ(Utils::SetLayer(root->transform(), 4, false), 4);
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(kid->layer(), 9);
    engine::LogCapture cap;
    // An unknown name gives a negative number and an error, and no object is changed: the root
    // still has layer 4 afterwards.
    EXPECT_LT(Utils::SetLayer(root->transform(), "No Such Layer", true), 0);
    EXPECT_TRUE(cap.Contains("SetLayer: Sai ten layer: No Such Layer", engine::LogLevel::Error));
    EXPECT_EQ(root->layer(), 4);
    Utils::SetLayerRecursively(root, 2);
    EXPECT_EQ(grandkid->layer(), 2);
    engine::LayerMask::ResetNames();
}

TEST_F(SceneHelpers, InstantiatePrefabPlacement) {
    // Position, rotation and scale all differ from their defaults, so each later check shows
    // whether the template's value was kept or replaced.
    engine::Resources::RegisterTemplate(
        "Prefabs/Crate",
        R"({"prefab":{"name":"Crate","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2]}})");
    GameObject* parent = Make("Parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));

    GameObject* loose = Utils::instantiatePrefab("Prefabs/Crate", nullptr, true, true);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_EQ(loose->transform()->position(), Vector3(1, 2, 3));  // flags ignored without a parent
    EXPECT_EQ(loose->transform()->localScale(), Vector3(2, 2, 2));

    // With both flags off the crate stays at (1, 2, 3) in the world, although its parent stands at
    // x = 10. Its scale of 2 is still replaced by 1, which did not happen to the loose crate.
    GameObject* kept = Utils::instantiatePrefab("Prefabs/Crate", parent->transform(), false, false);
    EXPECT_EQ(kept->transform()->parent(), parent->transform());
    EXPECT_EQ(kept->transform()->position(), Vector3(1, 2, 3));  // world placement kept
    EXPECT_EQ(kept->transform()->localScale(), Vector3(1, 1, 1));

    // With both flags on the crate sits exactly on its parent, and the template's quarter turn is
    // gone.
    GameObject* reset = Utils::instantiatePrefab("Prefabs/Crate", parent->transform(), true, true);
    EXPECT_EQ(reset->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(reset->transform()->localRotation() == engine::Quaternion::identity);

    engine::LogCapture cap;
    EXPECT_EQ(Utils::instantiatePrefab("Prefabs/Missing", nullptr, false, false), nullptr);
}

TEST_F(SceneHelpers, AnimatorParametersByExactName) {
    engine::Resources::RegisterText("Anim/Gun", R"({"parameters":[{"name":"Fire","type":"trigger"},
        {"name":"Speed","type":"float"}],"layers":[{"name":"Base","states":[{"name":"Idle"}]}]})");
    auto* animator = Make("Gun")->AddComponent<engine::Animator>();
    // An animator without a controller answers false instead of failing, and so does a null
    // animator in the last check.
    EXPECT_FALSE(Utils::IsAnimatorHasParameter("Fire", animator));  // no controller yet
    ASSERT_TRUE(animator->SetController("Anim/Gun"));
    EXPECT_TRUE(Utils::IsAnimatorHasParameter("Fire", animator));
    EXPECT_TRUE(Utils::IsAnimatorHasParameter("Speed", animator));
    EXPECT_FALSE(Utils::IsAnimatorHasParameter("fire", animator));
    EXPECT_FALSE(Utils::IsAnimatorHasParameter("Fire", nullptr));
}

TEST_F(SceneHelpers, OneShotClipsAndLightMaps) {
    engine::Resources::RegisterText("Sounds/Shot", R"({"audio":{"length":0.5}})");
    auto* source = Make("Speaker")->AddComponent<engine::AudioSource>();
    Utils::PlayAudioClip("Sounds/Shot", source);
    EXPECT_EQ(source->oneShotCount(), 1);
    {
        engine::LogCapture quiet;
        Utils::PlayAudioClip("Sounds/Missing", source);  // nothing
        Utils::PlayAudioClip("Sounds/Shot", nullptr);
    }
    // Neither the missing clip nor the null source raised the count; it still holds only the first
    // shot.
    EXPECT_EQ(source->oneShotCount(), 1);

    // The set is incomplete on purpose: slot 0 has both textures, slot 1 has none and slot 2 has
    // only the far one.
    for (const char* t : {"LM/LightmapFar-0", "LM/LightmapNear-0", "LM/LightmapFar-2", "Lightmap/Gray/Day"})
        engine::Resources::RegisterText(t, R"({"texture":{"width":4,"height":4}})");
    {
        engine::LogCapture quiet;  // the missing textures log
        // The count fixes the number of slots, 0 to 2, even where textures are missing. The far
        // texture becomes the colour map and the near one the direction map.
        Utils::SetLightMaps("LM/", 3);
    }
    auto maps = engine::LightmapSettings::lightmaps();
    ASSERT_EQ(maps.size(), 3u);
    ASSERT_NE(maps[0].lightmapColor.get(), nullptr);
    EXPECT_EQ(maps[0].lightmapColor->name(), "LightmapFar-0");
    EXPECT_NE(maps[0].lightmapDir.get(), nullptr);
    EXPECT_EQ(maps[1].lightmapColor.get(), nullptr);  // missing: the slot stays empty
    EXPECT_NE(maps[2].lightmapColor.get(), nullptr);
    EXPECT_EQ(maps[2].lightmapDir.get(), nullptr);
    // The gray form keeps the three existing slots, points all of them at one texture and drops
    // their direction maps.
    Utils::SetGrayLightMaps("Day");
    maps = engine::LightmapSettings::lightmaps();
    ASSERT_EQ(maps.size(), 3u);
    for (const auto& m : maps) {
        EXPECT_EQ(m.lightmapColor.get(), maps[0].lightmapColor.get());
        EXPECT_NE(m.lightmapColor.get(), nullptr);
        EXPECT_EQ(m.lightmapDir.get(), nullptr);
    }
}

TEST_F(SceneHelpers, HideAndExpandChildren) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* deep = Make("Deep", a);
    Utils::HideChildrenInHierarchy(root);
    EXPECT_EQ(Utils::GetHideFlags(a), HideFlags::HideInHierarchy);
    EXPECT_EQ(Utils::GetHideFlags(deep), HideFlags::None);  // direct children only
    // Expanding undoes the hiding by setting the flag back to None.
    Utils::ExpandChildrenInHierarchy(root);
    EXPECT_EQ(Utils::GetHideFlags(a), HideFlags::None);
}

// Coroutine host for the wait test: done turns true only once the awaited time has passed, so the
// test can see at which frame the routine resumed.
class Waiter : public engine::Behaviour {
public:
    bool done = false;
    engine::Routine Wait(float seconds) {
        co_await Utils::WaitForRealSeconds(seconds);
        done = true;
    }
};

TEST_F(SceneHelpers, RealTimeWaitIgnoresTheTimeScale) {
    auto* w = Make("W")->AddComponent<Waiter>();
    // At scale 0 the game clock stands still, so a wait measured in scaled time would never end.
    engine::Time::SetTimeScale(0);
    w->StartCoroutine(w->Wait(1));
    world.StepFrames(27);  // 0.9 s
    EXPECT_FALSE(w->done);
    // This makes 31 frames in all, a little over 1 s at 30 frames a second, so the wait ends
    // within these steps.
    world.StepFrames(4);
    EXPECT_TRUE(w->done);

    auto* now = Make("Now")->AddComponent<Waiter>();
    now->StartCoroutine(now->Wait(0));
    EXPECT_TRUE(now->done);  // no frame waited
}

TEST_F(SceneHelpers, PolygonPlacesItemsOnCorners) {
    GameObject* host = Make("Poly");
    auto* poly = host->AddComponent<UlqGridPolygon>();
    std::vector<GameObject*> items;
    // Eight items for six corners leave two over. All start at (9, 9, 9), so an item the component
    // skipped would be noticed.
    for (int i = 0; i < 8; ++i) {
        items.push_back(Make("item", host));
        items.back()->transform()->SetLocalPosition(Vector3(9, 9, 9));
        poly->items.emplace_back(items.back());
    }
    poly->distance = 2;
    poly->typeShape = SHAPE_POSTITION{Ulq_TYPE_POLYGON::SAU, 6};
    // One frame is enough for the component to place its items and clear needReposition; the test
    // never calls Reposition on it.
    world.Step(1.0 / 30);
    EXPECT_FALSE(poly->needReposition);
    const Vector3 c0 = items[0]->transform()->localPosition();
    EXPECT_NEAR(c0.x, 2, 1e-5);
    EXPECT_NEAR(c0.y, 0, 1e-5);
    const Vector3 c1 = items[1]->transform()->localPosition();
    // Six corners are 360 / 6 = 60 degrees apart: 2 * cos 60 is 1 and 2 * sin 60 is the square
    // root of 3.
    EXPECT_NEAR(c1.x, 1, 1e-5);  // 60 degrees, counter-clockwise
    EXPECT_NEAR(c1.y, std::sqrt(3.0f), 1e-5);
    // Items beyond the last corner are moved to the parent's origin rather than left where they
    // were.
    EXPECT_EQ(items[6]->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(items[7]->transform()->localPosition(), Vector3(0, 0, 0));

    // Without a shape there is nothing to compute, and Reposition reports false. Once a shape is
    // set it reports true, even with an empty item list.
    UlqGridPolygon idle;
    EXPECT_FALSE(idle.Reposition());  // no shape
    idle.typeShape = SHAPE_POSTITION{Ulq_TYPE_POLYGON::BAY, 7};
    EXPECT_TRUE(idle.Reposition());
}

TEST_F(SceneHelpers, PolygonShapeFromATemplate) {
    // The shape type is given as a number and the corner count separately; the count of 4 is kept
    // as written and not derived from the type.
    engine::Resources::RegisterTemplate("Prefabs/Poly", R"({"prefab":{"name":"Poly","components":[
        {"type":"UlqGridPolygon","fields":{"typeShape":{"type":1,"soLuongDinh":4},"distance":3}}]}})");
    GameObject* go = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Poly"));
    auto* poly = go->GetComponent<UlqGridPolygon>();
    ASSERT_NE(poly, nullptr);
    ASSERT_TRUE(poly->typeShape);
    EXPECT_EQ(poly->typeShape->type, Ulq_TYPE_POLYGON::SAU);
    EXPECT_EQ(poly->typeShape->soLuongDinh, 4);
    EXPECT_EQ(poly->distance, 3);
}

TEST(UtilsFiles, BattleLogReplacesItsFile) {
    // The folder is declared outside the inner block, so the world that writes into it is gone
    // before the folder object is destroyed.
    const tavik::test::TempFolder folder("tavik-battle");
    const std::filesystem::path dir = folder.path();
    {
        engine::World world(Options(TAVIK_TEST_ASSETS, dir));
        EXPECT_TRUE(Utils::LogBattle("first run", "b.txt"));
        // The second text is shorter than the first, so appending to the file or leaving an old
        // tail in it would show in the comparison.
        EXPECT_TRUE(Utils::LogBattle("second", "b.txt"));
        std::ifstream in(dir / "log" / "b.txt");
        // The extra parentheses around the first iterator are needed; without them the line would
        // declare a function instead of a string.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "second");
        engine::LogCapture cap;
        // A name that leads out of the log folder is refused and reported as false.
        EXPECT_FALSE(Utils::LogBattle("x", "../escape.txt"));
        // Reading looks under the asset root while the battle log goes to the data folder, so this
        // world needs both paths. A missing file gives an empty optional.
        EXPECT_TRUE(Utils::readFile("Settings/Digest.json", false).has_value());
        EXPECT_FALSE(Utils::readFile("Settings/None.json", false).has_value());
    }
}

}  // namespace
}  // namespace game
