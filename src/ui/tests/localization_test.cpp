// The localization table: text format, lookups, formats and language selection.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UILocalize.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// Checks the path from localization text to what a label shows: parsing key=value lines, looking
// keys up, filling in placeholders and switching languages. The table is reached through static
// functions, so tests load texts first and then query the same shared state. Selecting a language
// uses a table already loaded, the load function or a text asset, and then tells subscribers and
// localized labels. Failures show up as return values, unchanged text or log lines.
class LocalizationTest : public uitest::UITest {};

TEST_F(LocalizationTest, ReadsKeyValueLinesLaterLinesWinAndEscapes) {
    LogCapture cap;
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "yesBtn = Yes\r\n"
        "// another comment\n"
        "\n"
        "Multi=first\\nsecond\\\\n\\t!\n"
        "Equation=a=b\n"
        "no separator here\n"
        "yesBtn=OK\n";
    // Three counts distinct keys: yesBtn, Multi and Equation. The spaces around "yesBtn = " are
    // dropped, so the last line replaces that entry instead of adding a fourth.
    EXPECT_EQ(Localization::Load("English", text), 3);
    EXPECT_EQ(Localization::language(), "English");  // the first table selects its language
    EXPECT_EQ(Localization::Get("yesBtn"), "OK");
    // An escaped backslash is consumed first, so the n after it stays a letter and does not become
    // a line break.
    EXPECT_EQ(Localization::Get("Multi"), "first\nsecond\\n\t!");
    // Only the first '=' separates key from value.
    EXPECT_EQ(Localization::Get("Equation"), "a=b");
    EXPECT_EQ(Localization::Get("Missing_Key"), "Missing_Key");
    EXPECT_FALSE(Localization::Exists("Missing_Key"));
    // Line numbers include comments and blank lines, which helps to find the line in the source
    // text.
    EXPECT_TRUE(cap.Contains("line 7 has no '='", LogLevel::Warn));
}

struct FormatCase {
    const char* pattern;
    std::vector<std::string> args;
    const char* out;
    bool warns;
};

class FormatTest : public LocalizationTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, PlaceholdersTakeTheirArgumentsOrStay) {
    const FormatCase& c = GetParam();
    Localization::Load("English", std::string("K=") + c.pattern + "\n");
    // Starts after Load, so only messages logged while formatting are captured.
    LogCapture cap;
    EXPECT_EQ(Localization::FormatList("K", c.args), c.out);
    EXPECT_EQ(cap.Contains("no argument", LogLevel::Warn), c.warns);
}

// A numbered placeholder without an argument stays in the text and logs a warning. Braces that
// hold no number or never close are plain text, so the last case is silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    ::testing::Values(FormatCase{"Chapter_{0}_Mission_{1}", {"2", "5"}, "Chapter_2_Mission_5", false},
                      FormatCase{"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again", false},
                      FormatCase{"Gold {0} of {1}", {"7"}, "Gold 7 of {1}", true},
                      FormatCase{"no args {0}", {}, "no args {0}", true},
                      FormatCase{"{x} {} {0", {"a"}, "{x} {} {0", false}));

TEST_F(LocalizationTest, FormatConvertsArgumentsAndUsesTheKeyWhenMissing) {
    Localization::Load("English", "C=C{0}L{1} {2}\n");
    EXPECT_EQ(Localization::Format("C", 1, 2, 0.5f), "C1L2 0.5");
    // An unknown key serves as its own pattern, and its placeholders are still filled.
    EXPECT_EQ(Localization::Format("Raw {0}", "x"), "Raw x");
}

TEST_F(LocalizationTest, SelectingALanguageAsksTheLoadFunctionAndRelocalizes) {
    Localization::Load("English", "Title=Hello\n");
    UILabel* l = Widget<UILabel>("Title", nullptr, {}, 200, 40);
    auto* loc = l->gameObject()->AddComponent<UILocalize>();
    loc->SetKey("Title");
    EXPECT_EQ(l->text(), "Hello");
    int told = 0;
    Localization::onLocalize().Subscribe([&] { ++told; });

    std::vector<std::string> asked;
    Localization::SetLoadFunction([&](const std::string& lang) -> std::optional<std::string> {
        // Records both names to show the order: the language is already switched when the load
        // function is called, so a failed load has to switch it back.
        asked.push_back(lang + "/" + Localization::language());  // the language being selected is current
        if (lang == "Vietnamese") return std::string("Title=Xin chao\n");
        return std::nullopt;
    });
    EXPECT_TRUE(Localization::SetLanguage("Vietnamese"));
    // Compared before the later selections, which can call the load function again and add to the
    // list.
    EXPECT_EQ(asked, std::vector<std::string>{"Vietnamese/Vietnamese"});
    EXPECT_EQ(l->text(), "Xin chao");
    EXPECT_EQ(told, 1);

    // Nothing for Klingon: the selection stays as it was.
    LogCapture cap;
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::language(), "Vietnamese");
    EXPECT_TRUE(cap.Contains("no texts for the language 'Klingon'"));

    // A table already set is kept when the load function gives nothing.
    EXPECT_TRUE(Localization::SetLanguage("English"));
    EXPECT_EQ(l->text(), "Hello");
}

TEST_F(LocalizationTest, WithoutALoadFunctionTheTextAssetIsRead) {
    // Without a load function the asset path is "Localization/" followed by the language name.
    Resources::RegisterText("Localization/French", "Title=Bonjour\n");
    EXPECT_TRUE(Localization::SetLanguage("French"));
    EXPECT_EQ(Localization::Get("Title"), "Bonjour");
    EXPECT_EQ(Localization::knownLanguages(), std::vector<std::string>{"French"});
}

}  // namespace
