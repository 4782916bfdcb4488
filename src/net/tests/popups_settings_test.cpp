// The settings popup: what it offers (languages, link state), what moves at once (sound, music)
// and what waits for the close (resolution and the others), the display-name request, the tabs,
// and the mission's pause, which the popup takes while open and gives back as it found it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "foundation/PopupYes.h"
#include "foundation/SettingManager.h"
#include "net/popups/PopupSetting.h"
#include "net/popups/PopupTermsOfService.h"
#include "net/services/FacebookLoginManager.h"
#include "net/services/TavikGPGS.h"
#include "net/startup/StartupHooks.h"
#include "net/tests/popups_support.h"
#include "net/tests/screens_support.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Services.h"
#include "platform/SocialLogin.h"
#include "platform/UrlEscape.h"
#include "platform/UrlOpener.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using testing::FakeMissionHooks;
using testing::LocalServer;

class PopupsSettingsTest : public testing::PopupsTest {
protected:
    void SetUp() override {
        PopupsTest::SetUp();
        // The index is static and outlives the popup and the test, so a test that left it at 1
        // would make the next one open on the account tab.
        PopupSetting::CurrentTabIndex = 0;
        // ReadOther replaces a top-level member whole. A limit left out of this table would be
        // missing, not filled in from the shipped one.
        ReadOther({{"VideoQuality",
                    {{"MaxHeight", 1080},
                     {"MinResolutionPercent", 50},
                     {"MaxFrameLimit", 60},
                     {"MinFrameLimit", 20},
                     {"MinSensitivity", 0.5},
                     {"MaxSensitivity", 3.0},
                     {"iPadSensitivityExtra", 0.5}}}});
    }
    // Kept out of SetUp so that a test can write PlayerPrefs before the manager exists. The step
    // gives the new component its first frame.
    void AddSettingManager() {
        settings = engine::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        world_.Step(1.0 / 30);
    }
    PopupSetting* Open() {
        PopupSetting* p = nullptr;
        EXPECT_TRUE(WarningsOf([&] { p = PopupSetting::Create(); }).empty());
        // An EXPECT does not stop the test, so the callers assert on the returned pointer again
        // before they use it.
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Builds a fresh user each time, so members not set here are at their defaults and nothing
    // carries over from an earlier call.
    void SetProfile(const std::string& displayName, const std::string& googleID, int gid) {
        HTTPUserInfo user;
        user.GID = gid;
        user.AccessToken = "token-1";
        GamerInfo gamer;
        gamer.DisplayName = displayName;
        gamer.GoogleID = googleID;
        user.Gamer = gamer;
        http->SetUserInfo(user);
    }
    SettingManager* settings = nullptr;
};

TEST_F(PopupsSettingsTest, LanguageListFollowsTheTwoLanguageSwitch) {
    struct Case {
        bool onlyTwo;
        const char* system;
        std::vector<std::string> items;
    };
    // With the switch on, the French device is offered English alone and the Vietnamese one gets
    // both languages. With it off, the French device gets both as well.
    const Case cases[] = {
        {true, "French", {"English"}},
        {true, "Vietnamese", {"English", "Tiếng Việt"}},
        {false, "French", {"English", "Tiếng Việt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.onlyTwo ? " only two" : " all"));
        // This starts again from the shipped table, so the video limits of SetUp are not in the
        // text loaded here. That does no harm, as this test reads just the language list.
        ReadOther({{"OnlyShow2Languages", c.onlyTwo}});
        platform::DeviceInfo::Current().SetSystemLanguage(c.system);
        PopupSetting* p = Open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ListLanguage->items, c.items);
        EXPECT_EQ(p->ListLanguage->value(), "English");  // nothing stored yet
        PopupSetting::DestroyPopup();
    }
}

TEST_F(PopupsSettingsTest, StoredLanguageIsSelectedWithoutAskingForAReload) {
    AddSettingManager();
    // The preference holds the English name of the language while the list shows its own name, so
    // the popup has to translate between the two in both directions.
    PlayerPrefs::SetString(SettingManager::kChoosingLanguage, "Vietnamese");
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ListLanguage->value(), "Tiếng Việt");
    // Selecting the stored entry while the list is being filled must not pass for a choice by the
    // player, which would bring up this popup.
    EXPECT_EQ(PopupYes::instance().get(), nullptr);

    p->ListLanguage->SetValue("English");  // the player's choice goes to the manager at once
    EXPECT_EQ(PlayerPrefs::GetString(SettingManager::kChoosingLanguage), "English");
    EXPECT_NE(PopupYes::instance().get(), nullptr);
}

TEST_F(PopupsSettingsTest, SlidersRelabelAndOnlySoundAndMusicApplyAtOnce) {
    AddSettingManager();
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    // The three values that must wait for the close are noted first, to be compared once all the
    // sliders have moved.
    const float resolutionBefore = settings->ResolutionSliderValue();
    const float sensitivityBefore = settings->SensitivitySliderValue();
    const float frameBefore = settings->FrameRateLimitSliderValue();

    // The first two members are references to the popup's own fields, so the table is good for as
    // long as p is. The texts are cut, not rounded: 0.555 gives 55.5 and shows 55%. Resolution
    // runs from 50 to 100, so 0.5 gives 50 + 0.5 * 50 = 75%. The frame limit runs from 20 to 60,
    // so 0.5 gives 20 + 0.5 * 40 = 40.
    const struct {
        engine::Ref<ui::UISlider>& slider;
        engine::Ref<ui::UILabel>& label;
        float value;
        const char* text;
    } cases[] = {
        {p->SoundSlider, p->SoundValueLb, 0.555f, "55%"},
        {p->MusicSlider, p->MusicValueLb, 0.2f, "20%"},
        {p->SensitivitySlider, p->SensitivityValueLB, 0.2f, "100%"},  // 0.5 + 2.5 * 0.2 = 1
        {p->ResolutionSlider, p->ResolutionScaleLB, 0.5f, "75%"},
        {p->FrameLimitSlider, p->FrameLimitLB, 0.5f, "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.slider->SetValue(c.value);
        EXPECT_EQ(c.label->text(), c.text);
    }
    EXPECT_FLOAT_EQ(settings->SoundVolume(), 0.555f);
    EXPECT_FLOAT_EQ(settings->MusicVolume(), 0.2f);
    // Compared exactly, since a value that nobody wrote must be the very same float. The values
    // applied after the close get the tolerant comparison.
    EXPECT_EQ(settings->ResolutionSliderValue(), resolutionBefore);
    EXPECT_EQ(settings->SensitivitySliderValue(), sensitivityBefore);
    EXPECT_EQ(settings->FrameRateLimitSliderValue(), frameBefore);

    Click(p, "ButtonClose");
    EXPECT_EQ(PopupSetting::Instance().get(), nullptr);
    EXPECT_FLOAT_EQ(settings->ResolutionSliderValue(), 0.5f);
    EXPECT_FLOAT_EQ(settings->SensitivitySliderValue(), 0.2f);
    EXPECT_FLOAT_EQ(settings->FrameRateLimitSliderValue(), 0.5f);
}

// The look pad and the mission manager of a mission scene, as far as the settings reach them.
class MissionSettingsListener : public engine::Behaviour, public ISettingListener {
public:
    // Calls are collected rather than the last value kept, so that a test can tell a single notice
    // from a repeated one.
    std::vector<float> sensitivities;
    std::vector<QualityCode> qualities;
    int resolutionChanges = 0;
    // Adding the component is enough to register it: the tests never call AddListener themselves.
    void OnEnable() override { SettingManager::AddListener(this, this); }
    void OnSensitivityChanged(float s) override { sensitivities.push_back(s); }
    void OnGraphicQualityChanged(QualityCode q) override { qualities.push_back(q); }
    void OnResolutionChanged() override { ++resolutionChanges; }
};

// A change made in the popup during a mission reaches the mission's components when it closes.
TEST_F(PopupsSettingsTest, ClosingDuringAMissionHandsTheChangesToTheMissionsComponents) {
    // Stored as HIGH so that choosing entry 0, LOW, is a real change for the manager to announce.
    PlayerPrefs::SetInt(SettingManager::kGraphicQuality, static_cast<int>(QualityCode::HIGH));
    AddSettingManager();
    world_.StepFrames(3);  // the manager's own start settles
    // Created after the frames above, so that anything the manager announces while it starts is
    // not counted.
    auto* pad = engine::GameObject::Create("LookPad")->AddComponent<MissionSettingsListener>();
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    p->SensitivitySlider->SetValue(0.6f);
    p->ResolutionSlider->SetValue(0.5f);
    p->ListGraphic->Select(0);
    EXPECT_TRUE(pad->sensitivities.empty());  // not before the close
    manager->CallBackOnBackButtonClick();
    // Quality and sensitivity are expected as soon as the close returns, with no frame in between.
    EXPECT_EQ(pad->qualities, std::vector<QualityCode>{QualityCode::LOW});
    ASSERT_EQ(pad->sensitivities.size(), 1u);
    EXPECT_FLOAT_EQ(pad->sensitivities[0], 2.0f);  // 0.5 + 2.5 * 0.6
    // The resolution notice is looked for two frames later than the others. The count must then be
    // 1: one notice for the change, not one per frame.
    world_.StepFrames(2);
    EXPECT_EQ(pad->resolutionChanges, 1);
}

TEST_F(PopupsSettingsTest, OpeningShowsTheStoredValuesAndClosingAppliesTheGraphicsChoice) {
    PlayerPrefs::SetFloat(SettingManager::kResolution, 0.25f);
    PlayerPrefs::SetInt(SettingManager::kGraphicQuality, static_cast<int>(QualityCode::HIGH));
    AddSettingManager();
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ResolutionScaleLB->text(), "62%");  // 50 + 0.25 * 50, cut
    EXPECT_EQ(p->ListGraphic->items, (std::vector<std::string>{"LOW", "HIGH"}));
    // Index 1 is HIGH, because the list runs LOW, HIGH.
    EXPECT_EQ(p->ListGraphic->selectedIndex(), 1);

    p->ListGraphic->Select(0);
    EXPECT_EQ(settings->GraphicQuality(), QualityCode::HIGH);  // not before the close
    manager->CallBackOnBackButtonClick();
    EXPECT_EQ(settings->GraphicQuality(), QualityCode::LOW);
    // The choice has to reach PlayerPrefs as well as the manager, or it would be lost at the next
    // start.
    EXPECT_EQ(PlayerPrefs::GetInt(SettingManager::kGraphicQuality), static_cast<int>(QualityCode::LOW));
}

TEST_F(PopupsSettingsTest, CloseFromOutsideAppliesNothing) {
    AddSettingManager();
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    const float before = settings->ResolutionSliderValue();
    // Picks the end of the range away from the present value, at least 0.4 off: 0.8 would move to
    // 0.1, and 0.5 to 0.9. A change applied by mistake cannot hide behind an equal value.
    p->ResolutionSlider->SetValue(before > 0.5f ? 0.1f : 0.9f);
    PopupSetting::DestroyPopup();  // as after an account link
    EXPECT_EQ(settings->ResolutionSliderValue(), before);
}

TEST_F(PopupsSettingsTest, LinkStateButtons) {
    engine::GameObject::Create("TavikGPGS")->AddComponent<TavikGPGS>();
    auto* service = platform::Services::Current().standInGameService();
    ASSERT_NE(service, nullptr);
    struct Case {
        const char* name;
        const char* googleID;
        bool signedIn;
        const char* title;
        bool loginEnabled, achievementsEnabled;
    };
    // The title follows the link alone, and an id of two characters does not count as one. The
    // login button goes off with the sign-in, linked or not. The achievements button needs both,
    // so the last row, signed in but not linked, has both buttons off.
    const Case cases[] = {
        {"linked and signed in", "g-12345", true, "Linked with Google: g-12345", false, true},
        {"not linked, signed out", "", false, "LINK WITH GOOGLE", true, false},
        {"short id does not count", "ab", false, "LINK WITH GOOGLE", true, false},
        {"not linked, signed in", "", true, "LINK WITH GOOGLE", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfile("Ann", c.googleID, 7);
        // The sign-in state carries over from row to row, so each row moves the service to the
        // state it needs before the popup opens.
        if (c.signedIn && !service->IsSignedIn()) {
            // Signing in does not finish within the call. No callback is passed; Pump waits until
            // the service itself reports it.
            service->Authenticate(nullptr);
            ASSERT_TRUE(Pump([&] { return service->IsSignedIn(); }));
        }
        if (!c.signedIn) service->SignOut();
        PopupSetting* p = Open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->lblLoginTitle->text(), c.title);
        EXPECT_EQ(p->btnLogin->isEnabled(), c.loginEnabled);
        EXPECT_EQ(p->btnShowAchievement->isEnabled(), c.achievementsEnabled);
        PopupSetting::DestroyPopup();
        world_.Step(1.0 / 30);
    }
}

TEST_F(PopupsSettingsTest, DisplayNameSendsOnlyARealChange) {
    // Each request gets the same reply whatever its path, because the test is about what was sent.
    LocalServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status": 1, "ErrorMsg": ""})", "application/json");
    });
    http->SetServerURL(server.Url());
    SetProfile("Ann", "", 7);
    PopupSetting::CurrentTabIndex = 1;  // the account tab, where the input is
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    // With the input inactive, the checks that nothing was sent could pass for the wrong reason.
    ASSERT_TRUE(p->DisplayNameInput->isActiveAndEnabled());
    EXPECT_EQ(p->DisplayNameInput->value(), "Ann");

    // The name is trimmed before it is compared: "  Ann \t" becomes "Ann", which is the name
    // already held.
    for (const char* unchanged : {"", "   ", "Ann", "  Ann \t"}) {
        SCOPED_TRACE(std::string("'") + unchanged + "'");
        p->DisplayNameInput->SetValue(unchanged);
        p->DisplayNameInput->Submit();
        EXPECT_TRUE(popups->waitLabels.empty());
    }
    // Gives a request that should not exist a frame to go out before the server is asked what it
    // received.
    world_.Step(1.0 / 30);
    EXPECT_TRUE(server.Bodies().empty());

    p->DisplayNameInput->SetValue("  Bob  ");
    p->DisplayNameInput->Submit();
    ASSERT_TRUE(PumpReply());
    const auto bodies = server.Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    // Compares just the last path segment, so whatever base the server URL carries does not
    // matter.
    EXPECT_EQ(server.Paths()[0].substr(server.Paths()[0].rfind('/')), "/ChangeDisplayName");
    const auto form = platform::FormDecode(bodies[0]);
    ASSERT_EQ(form.size(), 1u);
    // Undoes the client's packing in reverse order: the value of the single form field is
    // unescaped, decrypted with the client's own cipher and then parsed as the request record.
    const auto sent = platform::FromJsonText<HTTPChangeDisplayNameRequest>(
        *http->GetAes().Decrypt(platform::UrlUnescape(form[0].second)));
    ASSERT_TRUE(sent.has_value());
    // The trimmed name travels, not the typed one. The two members below come from the profile set
    // before opening.
    EXPECT_EQ(sent->DisplayName, "Bob");
    EXPECT_EQ(sent->GID, 7);
    EXPECT_EQ(sent->AccessToken, "token-1");
}

TEST_F(PopupsSettingsTest, SelectedTabIsKeptBetweenOpenings) {
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->ListTabContents.size(), 2u);
    EXPECT_TRUE(p->ListTabContents[0]->activeSelf());
    EXPECT_FALSE(p->ListTabContents[1]->activeSelf());
    Click(p, "Tabs/Account");
    EXPECT_EQ(PopupSetting::CurrentTabIndex, 1);
    EXPECT_FALSE(p->ListTabContents[0]->activeSelf());
    EXPECT_TRUE(p->ListTabContents[1]->activeSelf());
    Click(p, "ButtonClose");
    world_.Step(1.0 / 30);

    // Nothing is passed to the second opening; the static index alone carries the choice over.
    p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->ListTabContents[0]->activeSelf());
    EXPECT_TRUE(p->ListTabContents[1]->activeSelf());
}

TEST_F(PopupsSettingsTest, AccountButtonsReachTheServices) {
    engine::GameObject::Create("TavikGPGS")->AddComponent<TavikGPGS>();
    engine::GameObject::Create("FacebookLoginManager")->AddComponent<FacebookLoginManager>();
    platform::Services& services = platform::Services::Current();
    auto* game = services.standInGameService();
    auto* social = services.standInSocialLogin();
    auto* urls = services.standInUrlOpener();
    ASSERT_TRUE(game && social && urls);
    // Signed in and linked before opening, the state in which the achievements button is on.
    game->Authenticate(nullptr);
    ASSERT_TRUE(Pump([&] { return game->IsSignedIn(); }));
    SetProfile("Ann", "g-12345", 7);
    PopupSetting::CurrentTabIndex = 1;
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);

    // The test has already signed in once itself, so the click is measured against the count at
    // this point.
    const int authenticated = game->authenticateCalls();
    // Click runs the button's click list without looking at isEnabled. The call is therefore
    // counted, although LinkStateButtons expects the login button off in this state.
    Click(p, "Contents/Account/BtnLogin");
    EXPECT_EQ(game->authenticateCalls(), authenticated + 1);
    Click(p, "Contents/Account/BtnAchievement");
    EXPECT_EQ(game->achievementsUiShown(), 1);
    // No effect is read for this one; Click still fails if the button is missing or has no valid
    // entry in its click list.
    Click(p, "Contents/Account/BtnResetAchievement");
    Click(p, "Contents/Account/BtnFacebook");
    EXPECT_EQ(social->requestedPermissions(), (std::vector<std::string>{"public_profile"}));
    Click(p, "Contents/Account/BtnReportBug");
    ASSERT_FALSE(urls->opened().empty());
    // Searching backwards from position 0 can match nowhere but at the start, so this is a
    // starts-with test.
    EXPECT_EQ(urls->opened().back().rfind("mailto:", 0), 0u);
}

TEST_F(PopupsSettingsTest, TermsOpenReadOnly) {
    PopupSetting::CurrentTabIndex = 1;
    PopupSetting* p = Open();
    ASSERT_NE(p, nullptr);
    Click(p, "Contents/Account/BtnTerms");
    ASSERT_NE(PopupTermsOfService::instance().get(), nullptr);
    EXPECT_FALSE(PopupTermsOfService::instance()->firstTimeInit);
}

TEST_F(PopupsSettingsTest, MissionPauseIsGivenBackAsFound) {
    auto mission = std::make_shared<FakeMissionHooks>();
    // The popup finds the mission through the current hooks. The test keeps its own shared pointer
    // so that it can set and read the flag.
    StartupHooks::Current().mission = mission;
    struct Case {
        const char* name;
        bool pausedBefore;
        bool closeByBackKey;
    };
    // Both earlier states are crossed with both ways of closing. The rows that start paused catch
    // a popup that simply resumes the mission on close instead of restoring what it found.
    const Case cases[] = {
        {"running mission, back key", false, true},
        {"running mission, closed from outside", false, false},
        {"paused from the pause menu, back key", true, true},
        {"paused from the pause menu, closed from outside", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mission->paused = c.pausedBefore;
        ASSERT_NE(Open(), nullptr);
        EXPECT_TRUE(mission->paused);
        if (c.closeByBackKey)
            manager->CallBackOnBackButtonClick();
        else
            PopupSetting::DestroyPopup();
        EXPECT_EQ(mission->paused, c.pausedBefore);
        world_.Step(1.0 / 30);
    }
}

TEST_F(PopupsSettingsTest, ReopeningWhileOpenKeepsTheMissionPausedAndStillRestoresIt) {
    auto mission = std::make_shared<FakeMissionHooks>();
    StartupHooks::Current().mission = mission;
    ASSERT_NE(Open(), nullptr);
    // By now the first popup has paused the mission itself. If the second took that for the state
    // it found, the last close would leave the mission paused for good; the running state from
    // before the first opening has to survive the replacement.
    ASSERT_NE(Open(), nullptr);  // replaces the first
    EXPECT_TRUE(mission->paused);
    PopupSetting::DestroyPopup();
    EXPECT_FALSE(mission->paused);
    PopupSetting::DestroyPopup();  // nothing open: the pause is left alone
    EXPECT_FALSE(mission->paused);
    // The close above could not show a stray write, as the flag was false either way. With the
    // flag set by hand, a DestroyPopup that restored the old false without an open popup would be
    // caught.
    mission->paused = true;
    PopupSetting::DestroyPopup();
    EXPECT_TRUE(mission->paused);
}

}  // namespace
}  // namespace game
