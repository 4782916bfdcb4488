// Label text: markup, fonts and their replacements, and size estimates.
#include <gtest/gtest.h>

#include "ui/UILabel.h"
#include "ui/UIText.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// Checks how a label turns its source string into drawn text: which brackets count as markup,
// which font and size apply, and how text and box are fitted to each other. The stripping cases
// call a static function on plain strings, while the other tests build a label widget and read
// back its computed values. Those values follow later changes to the label or its fonts, so
// several tests alter one label step by step and depend on the order of the steps.
class LabelTest : public uitest::UITest {};

struct StripCase {
    const char* in;
    const char* out;
};

class StripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripTest, MarkupIsRemovedOtherBracketsStay) {
    EXPECT_EQ(UIText::StripSymbols(GetParam().in), GetParam().out);
}

// Only well-formed tags go. In the fourth case five digits are no colour, zz is no tag and the
// last bracket never closes, so the string comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, StripTest,
                         ::testing::Values(StripCase{"[00ff00]12[-] gold", "12 gold"},
                                           StripCase{"[ff000080]half[-][b]bold[/b]", "halfbold"},
                                           StripCase{"[url=shop]Shop[/url]", "Shop"},
                                           StripCase{"[12345]x[zz]y[", "[12345]x[zz]y["},
                                           StripCase{"[-][-]", ""}));

TEST_F(LabelTest, ColourMarkupMakesRunsOverTheLabelColour) {
    UILabel* l = Widget<UILabel>("L", nullptr, {}, 300, 40);
    l->color = Color(1, 1, 1, 0.5f);
    l->SetText("Lv [00ff00]12[-] [ff0000ff]max[-]!");
    EXPECT_EQ(l->processedText(), "Lv 12 max!");
    auto spans = l->coloredSpans();
    // The five runs are "Lv ", "12", " ", "max" and "!"; plain text between two tags is a run of
    // its own.
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[1].text, "12");
    EXPECT_EQ(spans[1].color, Color(0, 1, 0, 0.5f));  // rrggbb keeps the label's alpha
    EXPECT_EQ(spans[3].color, Color(1, 0, 0, 1));
    EXPECT_EQ(spans[4].color, l->color);
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, which is hex 80.
    EXPECT_EQ(UIText::EncodeColor(Color(1, 0.5f, 0)), "ff8000");
    l->supportEncoding = false;
    EXPECT_EQ(l->processedText(), "Lv [00ff00]12[-] [ff0000ff]max[-]!");
}

TEST_F(LabelTest, ReplacementFontsChainAndScaleTheLabel) {
    UIFont* ref = Object("RefSmallFont")->AddComponent<UIFont>();
    UIFont* bitmap = Object("Bitmap")->AddComponent<UIFont>();
    UIFont* device = Object("Device")->AddComponent<UIFont>();
    device->dynamicFont = "Roboto";
    device->TavikFontScale = 1.5f;
    device->TavikMinSpacingX = 2;
    ref->replacement = bitmap;
    UILabel* l = Widget<UILabel>("L", nullptr, {}, 300, 100);
    l->bitmapFont = ref;
    l->fontSize = 20;
    EXPECT_EQ(l->font(), bitmap);
    EXPECT_EQ(l->finalFontSize(), 20);
    EXPECT_EQ(l->effectiveSpacingX(), 0);
    ref->replacement = device;  // swapping the reference's replacement re-fonts the label
    EXPECT_EQ(l->font(), device);
    // The device font's scale multiplies the label's size: 20 * 1.5 = 30. The label's own fontSize
    // stays 20.
    EXPECT_EQ(l->finalFontSize(), 30);
    EXPECT_EQ(l->effectiveSpacingX(), 2);
    device->replacement = ref;  // a loop stops at the last font before it
    EXPECT_NE(l->font(), nullptr);
}

TEST_F(LabelTest, OverflowModesSizeTheLabelOrTheText) {
    UILabel* l = Widget<UILabel>("L", nullptr, {}, 100, 20);
    l->fontSize = 20;  // 10 per character, 20 per line
    l->overflowMethod = Overflow::ResizeFreely;
    l->SetText("abcdef\nab");
    // The longest line has 6 characters, so 6 * 10 = 60 wide, and two lines of 20 make 40.
    EXPECT_EQ(l->width(), 60);
    EXPECT_EQ(l->height(), 40);

    l->overflowMethod = Overflow::ResizeHeight;
    l->SetWidth(50);
    l->SetText("aaaa bbbb cccc");
    // At width 50 one word takes 40 and two words with their space take 90, so each word gets its
    // own line, 3 * 20 = 60 high.
    EXPECT_EQ(l->printedLines(), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
    EXPECT_EQ(l->height(), 60);

    l->overflowMethod = Overflow::ClampContent;
    l->maxLineCount = 2;
    EXPECT_EQ(l->printedLines().size(), 2u);

    l->overflowMethod = Overflow::ShrinkContent;
    // Lifts the limit of two lines, so that shrinking has to fit all three.
    l->maxLineCount = 0;
    l->SetDimensions(50, 20);  // three lines of 20 do not fit in 20
    EXPECT_LT(l->finalFontSize(), 20);
    EXPECT_LE(l->printedSize().y, 20);
}

}  // namespace
