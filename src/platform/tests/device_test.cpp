// Device information: the identifier kept per installation, the language name, overrides.
#include "engine/tests/TempFolder.h"
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/DeviceFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Exercises DeviceInfo through the current World: an identifier stored in the data folder, a
// language name derived from locale text, and values that setters can replace. The fixture hands
// the same temporary folder to every World built from Options(), so a later World finds the
// identifier file an earlier one left. Tests without that folder see an identifier that lasts only
// as long as its World. Language tests that change environment variables go through EnvGuard,
// which restores them.
class DeviceIdTest : public ::testing::Test {
protected:
    engine::WorldOptions Options() const {
        engine::WorldOptions o;
        o.dataDir = dataDir;
        return o;
    }
    fs::path IdFile() const { return dataDir / std::string(DeviceInfo::kIdFileName); }
    tavik::test::TempFolder folder{"tavik-device"};
    // Initialized from folder, so it has to stay declared after it.
    fs::path dataDir = folder.path();
};

TEST_F(DeviceIdTest, IsMadeOnceAndKeptPerInstallation) {
    std::string id;
    {
        // This World ends with the block, so the one made below can know the identifier only from
        // the file.
        engine::World world(Options());
        id = DeviceInfo::Current().deviceUniqueIdentifier();
        EXPECT_TRUE(DeviceInfo::IsValidIdentifier(id)) << id;
        EXPECT_EQ(DeviceInfo::Current().deviceUniqueIdentifier(), id);
    }
    // The file holds the identifier and one newline. A file that cannot be read becomes "" and
    // fails the comparison.
    EXPECT_EQ(ReadWholeFile(IdFile()).value_or(""), id + "\n");
    engine::World world(Options());
    EXPECT_EQ(DeviceInfo::Current().deviceUniqueIdentifier(), id);
}

TEST_F(DeviceIdTest, ABrokenFileGetsANewIdentifierWithALogLine) {
    // Blank content is reported as "empty", anything else unusable as "corrupt". Two cases have
    // the right length of 36 characters but lack hyphens or have an underscore in place of one;
    // another is a good identifier with extra text after it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {" \n\t", "empty"},
        {"not an identifier", "corrupt"},
        {"0123456789ABCDEF0123456789ABCDEF0123", "corrupt"},
        {"01234567-89ab-4def-8123-456789abcdef-extra", "corrupt"},
        {"01234567-89ab-4def-8123_456789abcdef", "corrupt"},
    };
    for (const auto& [content, word] : cases) {
        {
            // The inner block closes the stream, so the content is on disk before the World looks
            // for it.
            std::ofstream out(IdFile(), std::ios::binary | std::ios::trunc);
            out << content;
        }
        engine::World world(Options());
        // The capture starts after the World is built, so the warning has to come from the first
        // request for the identifier.
        engine::LogCapture cap;
        const std::string id = DeviceInfo::Current().deviceUniqueIdentifier();
        EXPECT_TRUE(DeviceInfo::IsValidIdentifier(id)) << content;
        EXPECT_TRUE(cap.Contains(word, engine::LogLevel::Warn)) << content;
        EXPECT_EQ(ReadWholeFile(IdFile()).value_or(""), id + "\n") << content;
    }
    // A good file with surrounding blanks is read as it is.
    {
        // Binary mode keeps the "\r\n" exactly as written on every platform.
        std::ofstream out(IdFile(), std::ios::binary | std::ios::trunc);
        out << "  01234567-89ab-4def-8123-456789abcdef\r\n";
    }
    engine::World world(Options());
    EXPECT_EQ(DeviceInfo::Current().deviceUniqueIdentifier(), "01234567-89ab-4def-8123-456789abcdef");
}

TEST(DeviceId, WithoutADataFolderEachWorldHasItsOwn) {
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        engine::World world;
        const std::string id = DeviceInfo::Current().deviceUniqueIdentifier();
        EXPECT_EQ(DeviceInfo::Current().deviceUniqueIdentifier(), id);
        // In the 8-4-4-4-12 layout, index 14 is the first digit of the third group (8 + 1 + 4 +
        // 1), which holds the UUID version.
        EXPECT_EQ(id[14], '4');
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(DeviceLanguage, FromTheLocale) {
    // Either separator works, letter case is ignored, and a charset or '@' modifier does not
    // matter. Chinese also depends on region or script: TW and Hant give Traditional, CN
    // Simplified, and a bare "zh" neither. "C", "POSIX" and empty text count as English; an
    // unlisted language gives "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"de_DE.UTF-8", "German"},
        {"fr", "French"},
        {"pt-BR", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh-Hant-HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"nb_NO", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"iw_IL", "Hebrew"},
        {"VI_vn", "Vietnamese"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"", "English"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value. LC_ALL is set three times in one test,
        // and saving again would record the test's own value.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string, because a later setenv may invalidate the pointer from getenv.
            // nullopt records that the variable was not set.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset is removed again rather than left empty.
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceLanguage, FromTheEnvironmentOrASetting) {
    EnvGuard env;
    engine::World world;
    auto& device = DeviceInfo::Current();
    // Both are cleared first, since a value from the machine running the test could win over LANG.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(device.systemLanguage(), "Russian");
    // LC_ALL wins over LANG, and the change shows at once, so the language is worked out again on
    // each call until one is set explicitly.
    env.Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(device.systemLanguage(), "Japanese");
    env.Set("LC_ALL", "");  // set but empty: the next one counts
    EXPECT_EQ(device.systemLanguage(), "Russian");
    device.SetSystemLanguage("Spanish");
    EXPECT_EQ(device.systemLanguage(), "Spanish");
}

TEST(DeviceInfoValues, DefaultsOverridesAndScreen) {
    engine::World world;
    auto& device = DeviceInfo::Current();
    // The defaults may differ between machines, so only their presence is checked.
    EXPECT_FALSE(device.deviceModel().empty());
    EXPECT_FALSE(device.operatingSystem().empty());
    EXPECT_FALSE(device.graphicsDeviceName().empty());
    EXPECT_FALSE(device.installedFontNames().empty());

    device.SetModel("Pixel Test");
    device.SetOperatingSystem("Android OS 13 / API-33");
    device.SetGraphicsDeviceName("Adreno (TM) 650");
    device.SetInstalledFontNames({"Roboto"});
    // Returned as given, although it lacks the form required of an identifier read from the file.
    device.SetUniqueIdentifier("fixed-id");
    EXPECT_EQ(device.deviceModel(), "Pixel Test");
    EXPECT_EQ(device.operatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(device.graphicsDeviceName(), "Adreno (TM) 650");
    EXPECT_EQ(device.installedFontNames(), std::vector<std::string>{"Roboto"});
    EXPECT_EQ(device.deviceUniqueIdentifier(), "fixed-id");
    // An empty model removes the override and brings back the default name.
    device.SetModel("");
    EXPECT_EQ(device.deviceModel(), "Tavik Headless Device");

    engine::Screen::SetResolution(1920, 1080, true);
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_EQ(device.screenHeight(), 1080);
}

}  // namespace
}  // namespace platform
