// The layer table: the game's layers from the settings asset (built in for Worlds without one),
// a table per World, and masks that report names no layer has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// An asset root of its own holding Settings/Layers.json with the given text.
class LayerAssets {
public:
    // The process id keeps test processes running side by side apart, and the counter keeps
    // instances within one process apart, so two tables do not end up in the same folder.
    explicit LayerAssets(const std::string& text) {
        root = fs::temp_directory_path() /
               ("tavik-layers-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        fs::create_directories(root / "Settings");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a World built from Options() looks for it.
        std::ofstream(root / "Settings" / "Layers.json") << text;
    }
    // Each test declares its LayerAssets before the World that uses it. Locals are destroyed in
    // reverse order, so the folder is still there while that World shuts down.
    ~LayerAssets() { fs::remove_all(root); }
    WorldOptions Options() const {
        WorldOptions o;
        o.assetRoot = root;
        return o;
    }
    fs::path root;

private:
    static inline int count_ = 0;
};

TEST(LayerTable, TheGamesLayersAreKnownWithoutAnyAssets) {
    World world;
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"Default", 0},           {"TransparentFX", 1},     {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},                {"Level Parts", 8},       {"BlockMainPlayer", 9}, {"MainPlayerShield", 10},
        {"InteractItems", 11},    {"ExceptPlayerBullet", 12}, {"GUIPopup", 13},    {"MainPlayerModel", 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.number) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.number), c.name);
    }
    // The two lookups fail in different ways: an unknown name gives -1, while a number gives an
    // empty string, both for an unnamed layer (3) and for one past the table (32).
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Layer n is bit n of the mask: Default gives 1 and Level Parts gives 256, so the sum is 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Level Parts"}), 1u | (1u << 8));
}

TEST(LayerTable, TheSourceTreesAssetIsTheBuiltInTable) {
    WorldOptions o;
    o.assetRoot = TAVIK_TEST_ASSETS;
    World fromAssets(o);
    // The names are copied out first because the static LayerMask calls answer from the newest
    // living World; once bare exists, the table read from the asset is out of reach.
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) names.push_back(LayerMask::LayerToName(i));
    {
        World bare;
        for (int i = 0; i < 32; ++i) EXPECT_EQ(LayerMask::LayerToName(i), names[static_cast<size_t>(i)]) << i;
    }
}

TEST(LayerTable, EachWorldHasItsOwnTable) {
    LayerAssets assets(R"({"layers": {"Default": 0, "Ground": 3, "Level Parts": 20}})");
    World world(assets.Options());
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Level Parts"), 20);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1) << "only what the asset names";

    // One name belongs to one layer, so giving it to 21 takes it from 3, which is left unnamed.
    LayerMask::SetLayerName(21, "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 21) << "the name moved";
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    {
        World other;
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1) << "another World, another table";
        EXPECT_EQ(LayerMask::NameToLayer("Level Parts"), 8);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 21);
    // The reset returns to the table this World was loaded with, not to the built-in one, which
    // has no "Ground".
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 3);

    LogCapture log;
    LayerMask::SetLayerName(32, "Nope");
    EXPECT_TRUE(log.Contains("outside 0..31", LogLevel::Error));
}

TEST(LayerTable, UnknownNamesInAMaskAreLoggedOncePerWorld) {
    World world;
    LogCapture log;
    // The misspelt name adds no bit, and the rest of the mask still stands.
    EXPECT_EQ(LayerMask::GetMask({"Level Parts", "Level Part"}), 1u << 8);
    EXPECT_TRUE(log.Contains("no layer is named 'Level Part'", LogLevel::Warn));
    // Without the clear, the first warning would still be in the capture and the check for silence
    // below would fail.
    log.Clear();
    const std::vector<std::string> again = {"Level Part", "Water"};
    EXPECT_EQ(LayerMask::GetMask(again), 1u << 4);
    EXPECT_FALSE(log.Contains("Level Part", LogLevel::Warn)) << "warned once";
    EXPECT_EQ(LayerMask::GetMask({"Enemy"}), 0u);
    EXPECT_TRUE(log.Contains("no layer is named 'Enemy'", LogLevel::Warn));
    {
        World other;
        log.Clear();
        LayerMask::GetMask({"Level Part"});
        EXPECT_TRUE(log.Contains("no layer is named 'Level Part'", LogLevel::Warn)) << "a new World warns again";
    }
}

TEST(LayerTable, BadTablesKeepTheirGoodEntriesOrFallBack) {
    {
        // One entry for each way to be refused: 32 is one past the last layer, -1 is below the
        // first, "3" is text, and Twin claims the number Default holds.
        LayerAssets assets(R"({"layers": {"Default": 0, "Far": 32, "Neg": -1, "Text": "3", "Twin": 0, "Ok": 7}})");
        LogCapture log;
        World world(assets.Options());
        EXPECT_EQ(LayerMask::NameToLayer("Ok"), 7);
        EXPECT_EQ(LayerMask::LayerToName(0), "Default");
        for (const char* bad : {"Far", "Neg", "Text", "Twin"}) EXPECT_EQ(LayerMask::NameToLayer(bad), -1) << bad;
        EXPECT_TRUE(log.Contains("layer 'Far' needs a number from 0 to 31", LogLevel::Error));
        EXPECT_TRUE(log.Contains("layer 0 is named twice", LogLevel::Error));
    }
    // Text that does not parse, a "layers" value that is a list, and a root that is a list: none
    // leaves an entry worth keeping, so the whole built-in table is used.
    for (const char* text : {"not json", R"({"layers": [1, 2]})", R"([])"}) {
        LayerAssets assets(text);
        LogCapture log;
        World world(assets.Options());
        EXPECT_EQ(LayerMask::NameToLayer("Level Parts"), 8) << text << ": the built-in table";
        EXPECT_TRUE(log.Contains("not a layer table", LogLevel::Error)) << text;
    }
}

}  // namespace
