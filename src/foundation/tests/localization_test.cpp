// The localization manager (language choice, the four texts, device fonts) and the sound helpers.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AudioHelpers.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/TavikLocalization.h"
#include "platform/Device.h"
#include "ui/Localization.h"
#include "ui/UIFont.h"

using namespace engine;
using namespace game;

namespace {

// Each test gets a new fixture, and so its own World on the test assets. Expectations follow
// Create directly, with no frame stepped, so the manager has to pick and load its language while
// it is being added.
class LocalizationTest : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }
    World world{Options()};

    // Stored preferences sit behind static calls, outside the fixture. Without this wipe, a
    // language stored by one test would turn the next test's first start into a later one.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    // The system language has to be set before the component is added, because the manager reads
    // it during creation. The object is active, so startup runs inside AddComponent and the
    // returned manager has already chosen.
    TavikLocalization* Create(const std::string& systemLanguage) {
        platform::DeviceInfo::Current().SetSystemLanguage(systemLanguage);
        return GameObject::Create("TavikLocalization")->AddComponent<TavikLocalization>();
    }
};

TEST_F(LocalizationTest, FirstStartTakesTheSystemLanguageWhenItHasTexts) {
    TavikLocalization* loc = Create("Vietnamese");
    EXPECT_EQ(TavikLocalization::Instance().get(), loc);
    EXPECT_EQ(PlayerPrefs::GetString("ChoosingLanguage"), "Vietnamese");
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeChooseLanguage"), 1);
    EXPECT_EQ(ui::Localization::language(), "Vietnamese");
    // All four texts of the language's folder, joined.
    EXPECT_EQ(ui::Localization::Get("yesBtn"), "Đồng ý");
    EXPECT_EQ(ui::Localization::Get("YES"), "Có");
    EXPECT_EQ(ui::Localization::Get("MissionFailed"), "Nhiệm vụ thất bại");
    EXPECT_EQ(LocalizedText::Get("LoadingLabel"), "Đang tải...");
}

// The fallback to English is not recorded as the player's choice. Both keys stay absent, unlike
// the Vietnamese first start, which writes the language and sets the flag to 1.
TEST_F(LocalizationTest, SystemLanguageWithoutTextsSelectsEnglishAndStoresNothing) {
    Create("Japanese");
    EXPECT_EQ(ui::Localization::language(), "English");
    EXPECT_EQ(ui::Localization::Get("yesBtn"), "OK");
    EXPECT_FALSE(PlayerPrefs::HasKey("ChoosingLanguage"));
    EXPECT_FALSE(PlayerPrefs::HasKey("FirstTimeChooseLanguage"));
}

TEST_F(LocalizationTest, StoredChoiceWinsAndASecondManagerStaysInert) {
    PlayerPrefs::SetInt("FirstTimeChooseLanguage", 1);
    PlayerPrefs::SetString("ChoosingLanguage", "English");
    // The device says Vietnamese while the stored choice says English, so an English result can
    // come from the stored choice and not from the device.
    TavikLocalization* first = Create("Vietnamese");
    EXPECT_EQ(ui::Localization::language(), "English");
    Create("Vietnamese");
    EXPECT_EQ(TavikLocalization::Instance().get(), first);
    EXPECT_EQ(ui::Localization::language(), "English");
}

TEST_F(LocalizationTest, SwitchingLanguageReloadsItsTextsAndMissingKeysReadAsThemselves) {
    Create("English");
    EXPECT_EQ(ui::Localization::Get("ChangeLanguageTitle"), "Language");
    PlayerPrefs::SetString("ChoosingLanguage", "Vietnamese");
    EXPECT_TRUE(ui::Localization::SetLanguage("Vietnamese"));
    EXPECT_EQ(ui::Localization::Get("ChangeLanguageTitle"), "Ngôn ngữ");
    EXPECT_FALSE(TavikLocalization::Instance()->LocallizationData.empty());
    EXPECT_FALSE(ui::Localization::Exists("NoSuchKey"));
    // A missing key comes back as its own name, so the result of Get cannot tell a missing text
    // from one that equals its key. Exists makes that distinction.
    EXPECT_EQ(ui::Localization::Get("NoSuchKey"), "NoSuchKey");
}

TEST_F(LocalizationTest, MissingTextsAreLoggedAndSkippedAndLaterTextsWin) {
    TavikLocalization* loc = Create("English");
    // Two of the four texts exist for this language, and both define B. The weapon text is joined
    // before the GUI text, so B reads "gui", while A, defined once, keeps "weapon".
    Resources::RegisterText("Config/Localization/Test/en-Weapon", "A=weapon\nB=weapon\n");
    Resources::RegisterText("Config/Localization/Test/en-GUI", "B=gui\n");
    // Capture begins after the English manager has loaded, so the messages checked below come from
    // the switch to "Test".
    LogCapture cap;
    EXPECT_TRUE(ui::Localization::SetLanguage("Test"));
    EXPECT_TRUE(cap.Contains("Can't Load Other Localization"));
    EXPECT_TRUE(cap.Contains("Can't Load Message In Game Localization"));
    EXPECT_FALSE(cap.Contains("Can't Load GUI Localization"));
    EXPECT_EQ(ui::Localization::Get("A"), "weapon");
    EXPECT_EQ(ui::Localization::Get("B"), "gui");
    // The joined text still holds both B lines. Duplicates are settled when the text is read into
    // keys, where the later line replaces the earlier one.
    EXPECT_EQ(loc->LoadLocalizationFiles(""), "A=weapon\nB=weapon\nB=gui\n");
    Resources::RegisterText("Config/Localization/None/x", "");
    EXPECT_FALSE(ui::Localization::SetLanguage("None"));  // no texts at all
}

TEST_F(LocalizationTest, DeviceFontsAndTheirRestore) {
    PlayerPrefs::SetInt("FirstTimeChooseLanguage", 1);
    PlayerPrefs::SetString("ChoosingLanguage", "Vietnamese");
    platform::DeviceInfo::Current().SetInstalledFontNames({"Roboto"});  // the small font only
    platform::DeviceInfo::Current().SetSystemLanguage("English");
    GameObject* go = GameObject::Create("TavikLocalization");
    // The object is switched off before the component is added, which holds back its startup until
    // the font references are filled in. SetActive(true) below then runs the language choice with
    // everything in place.
    go->SetActive(false);
    auto* loc = go->AddComponent<TavikLocalization>();
    auto font = [&](const char* n) { return GameObject::Create(n)->AddComponent<ui::UIFont>(); };
    ui::UIFont* bitmap = font("Bitmap");
    loc->RefSmallFont = font("RefSmall");
    loc->RefPopupFont = font("RefPopup");
    loc->RefBigFont = font("RefBig");
    loc->RefBigGlowFont = font("RefBigGlow");
    // All four reference fonts start on the same bitmap font, so a single pointer comparison per
    // font shows later whether it was restored.
    for (auto* r : {loc->RefSmallFont.get(), loc->RefPopupFont.get(), loc->RefBigFont.get(), loc->RefBigGlowFont.get()})
        r->replacement = bitmap;
    loc->OtherSmallFont = font("OtherSmall");
    loc->OtherBigFont = font("OtherBig");
    go->SetActive(true);

    EXPECT_EQ(loc->RefSmallFont->replacement.get(), loc->OtherSmallFont.get());
    // The popup font has no device font of its own here. It shares the small one, so both
    // references point at the same object.
    EXPECT_EQ(loc->RefPopupFont->replacement.get(), loc->OtherSmallFont.get());
    EXPECT_EQ(loc->OtherSmallFont->dynamicFont, "Roboto");
    EXPECT_EQ(loc->OtherSmallFont->dynamicFontSize, 22);
    EXPECT_EQ(loc->RefSmallFont->TavikMinSpacingX, -1);
    EXPECT_EQ(loc->RefBigFont->replacement.get(), bitmap);  // "Roboto-Bold" is not installed

    PlayerPrefs::SetString("ChoosingLanguage", "English");
    // Calling it again picks up the newly stored choice. The two fonts that had moved to "Roboto"
    // must return to the bitmap font, and the minimum spacing set to -1 for the device font must
    // go back to -100.
    loc->ChooseLanguage();  // English keeps the bitmap fonts
    for (auto* r : {loc->RefSmallFont.get(), loc->RefPopupFont.get(), loc->RefBigFont.get(), loc->RefBigGlowFont.get()}) {
        EXPECT_EQ(r->replacement.get(), bitmap);
        EXPECT_EQ(r->TavikFontScale, 1);
        EXPECT_EQ(r->TavikMinSpacingX, -100);
        EXPECT_EQ(r->TavikMinSpacingY, -100);
    }
}

class AudioHelperTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(AudioHelperTest, PlayAudioClipPlaysOnlyIndicesOnItsList) {
    GameObject* go = GameObject::Create("Items");
    auto* p = go->AddComponent<PlayAudioClip>();
    ASSERT_TRUE(p->mAudioSource);  // added at creation
    p->PlayAudioClipRandom();      // empty list: nothing
    EXPECT_FALSE(p->mAudioSource->isPlaying());
    // Seven clips, c0 to c6, make 0 to 6 the valid indices. The calls below try 7, one past the
    // end, and -1, and neither may start the source.
    for (int i = 0; i < 7; ++i) p->ListAudioClips.emplace_back(AudioClip::CreateWithLength("c" + std::to_string(i), 5));
    p->PlayAudio(7);
    EXPECT_FALSE(p->mAudioSource->isPlaying());
    p->PlayAudio(-1);
    EXPECT_FALSE(p->mAudioSource->isPlaying());
    // The numbered methods count from one while the list counts from zero, so number 7 plays index
    // 6, the clip "c6".
    p->PlayAudioClip7();
    EXPECT_TRUE(p->mAudioSource->isPlaying());
    EXPECT_EQ(p->mAudioSource->clip()->name(), "c6");
    p->PlayAudioClipRandom();
    EXPECT_TRUE(p->mAudioSource->isPlaying());
}

TEST_F(AudioHelperTest, AudioPlayerWaitsItsDelayInGameTimeAndRestartsOnASecondPlay) {
    GameObject* go = GameObject::Create("Speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(AudioClip::CreateWithLength("bang", 5));
    auto* player = go->AddComponent<AudioPlayer>();
    player->m_fDelay = 0.5f;
    player->Play();
    world.RunFor(0.3);
    EXPECT_FALSE(src->isPlaying());
    // The first countdown would end at 0.5 s. Restarted at 0.3 s, it now ends at 0.8 s, so the
    // source is still silent at 0.6 s and playing at 0.9 s.
    player->Play();  // restarts the countdown
    world.RunFor(0.3);
    EXPECT_FALSE(src->isPlaying());
    world.RunFor(0.3);
    EXPECT_TRUE(src->isPlaying());
    player->Pause();
    EXPECT_TRUE(src->isPaused());
    player->Resume();
    EXPECT_FALSE(src->isPaused());
    player->m_fDelay = 0;
    // The source is stopped first so that the last check can succeed only through the new Play.
    // With a delay of 0 the clip starts inside the call, without a frame being stepped.
    src->Stop();
    player->Play();
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace
