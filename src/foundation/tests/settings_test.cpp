// The settings manager: preference keys and defaults, the mapped values, audio pause and resume,
// the rating check and the language switch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupNetworkLoading.h"
#include "foundation/PopupYes.h"
#include "foundation/SettingManager.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"

using namespace engine;
using namespace game;

namespace {

// Stands in for the game behind the settings manager: every request is written down or counted, so
// a test can check what was asked for and how often. UserChapters keeps two cases apart, a null
// pointer when there is no user data at all and an empty list when there is data without chapters.
class RecordingHost : public ISettingHost {
public:
    std::vector<int> shaderLevels;
    int ratingPopups = 0, loginReloads = 0;
    std::vector<ChapterInfo> chapters;
    bool hasUserData = true;

    void SetShaderLevel(int level) override { shaderLevels.push_back(level); }
    const std::vector<ChapterInfo>* UserChapters() const override { return hasUserData ? &chapters : nullptr; }
    void OpenRatingPopup() override { ++ratingPopups; }
    void LoadSceneLogin() override { ++loginReloads; }
    // Empty until a test fills it, which is how the language tests play the time before a login
    // reply has named a bundle.
    std::optional<ConfigBundleInfo> bundle;
    std::optional<ConfigBundleInfo> ConfigBundle() const override { return bundle; }
};

// A mission-side component as the look pad, the mission manager and the player would be: it
// takes the settings' effects while it is enabled in a loaded scene.
class MissionEffects : public Behaviour, public ISettingListener {
public:
    std::vector<float> sensitivities;
    std::vector<QualityCode> qualities;
    int resolutionChanges = 0;
    std::function<void()> onCall;  // runs inside every call

    // Joining and leaving follow the component's enabled state, so the list of listeners can be
    // checked just by enabling, disabling or destroying components.
    void OnEnable() override { SettingManager::AddListener(this, this); }
    void OnDisable() override { SettingManager::RemoveListener(this); }
    void OnSensitivityChanged(float s) override {
        sensitivities.push_back(s);
        // The value is recorded before the hook runs, so the record is complete even if the hook
        // destroys other objects.
        if (onCall) onCall();
    }
    void OnGraphicQualityChanged(QualityCode q) override {
        qualities.push_back(q);
        if (onCall) onCall();
    }
    void OnResolutionChanged() override {
        ++resolutionChanges;
        if (onCall) onCall();
    }
    // Sums all three kinds of effect, so a result of 0 proves that none of them arrived.
    int calls() const { return static_cast<int>(sensitivities.size() + qualities.size()) + resolutionChanges; }
};
TAVIK_REGISTER(MissionEffects, Behaviour) {}

// The expected numbers below rest on these ranges. A default sensitivity of 1 sits at (1 - 0.5) /
// (2.5 - 0.5) = 0.25 on its slider, 30 frames at (30 - 20) / (60 - 20) = 0.25, and the drawn
// height runs from 50 percent of 720, which is 360, up to 720. Changing one of them moves
// expectations in several tests.
constexpr const char* kOther = R"({
  "VideoQuality": {"MaxHeight": 720, "MinResolutionPercent": 50, "MaxFrameLimit": 60, "MinFrameLimit": 20,
                   "MinSensitivity": 0.5, "MaxSensitivity": 2.5, "iPadSensitivityExtra": 1.5},
  "HighGraphicGPU": ["apple a14 gpu"],
  "ListLanguage": [{"LanguageName": "English", "Prefix": "en-"}, {"LanguageName": "Vietnamese", "Prefix": "vi-"}]
})";

class SettingsTest : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }
    // Must stay the first member: the initialiser of effects creates an object, which needs a
    // living world. Members are destroyed in reverse order, so the world also outlives the host.
    World world{Options()};
    RecordingHost host;
    // Exists before any settings manager does, so it is already listening when a test calls
    // Started().
    MissionEffects* effects = GameObject::Create("LookPad")->AddComponent<MissionEffects>();

    // Clears the stored preferences so that a test begins as a fresh install, then sets the
    // config, the host and the device before a manager exists, because the manager takes its
    // defaults from them when it starts. A test that needs other values changes them after this
    // and before Started().
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        // Higher than the 720 the config allows, so even the full resolution setting has to scale
        // the screen down.
        world.screen().width = 2160;
        world.screen().height = 1080;
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(kOther));
        SettingManager::SetHost(&host);
        platform::DeviceInfo::Current().SetModel("Phone 7");
        // One of the names that IsHighGPU accepts, so a first start without a stored quality ends
        // at HIGH.
        platform::DeviceInfo::Current().SetGraphicsDeviceName("Mali-T880 MP12");
    }
    // The manager class keeps a plain pointer to the host, and host is destroyed before world is,
    // so the pointer is cleared while both still exist.
    void TearDown() override { SettingManager::SetHost(nullptr); }

    // Creates the manager and runs one frame so that it starts. The start also changes the
    // resolution, and listeners hear of that only two frames after it, so tests that count
    // resolution changes step further before they take a baseline.
    SettingManager* Started() {
        auto* m = GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        world.StepFrames(1);
        return m;
    }
};

TEST_F(SettingsTest, FreshInstallDefaultsAndTheKeysTheyAreStoredUnder) {
    SettingManager* m = Started();
    EXPECT_EQ(SettingManager::Instance().get(), m);
    EXPECT_FLOAT_EQ(m->SoundVolume(), 0.75f);
    EXPECT_FLOAT_EQ(m->MusicVolume(), 0.75f);
    EXPECT_TRUE(m->IsCanShowRating());
    EXPECT_FLOAT_EQ(m->SensitivitySliderValue(), 0.25f);  // sensitivity 1 on 0.5..2.5
    EXPECT_FLOAT_EQ(m->SensitivityFinalValue(), 1.0f);
    EXPECT_FLOAT_EQ(m->FrameRateLimitSliderValue(), 0.25f);  // 30 fps on 20..60
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(m->ResolutionSliderValue(), 1);
    // The first start picks the quality from the graphics device and stores everything.
    EXPECT_EQ(m->GraphicQuality(), QualityCode::HIGH);
    // HIGH is passed to the host as shader level 600, LOW as 200, as the next test shows. The
    // single entry also proves that the start applies the quality once.
    EXPECT_EQ(host.shaderLevels, std::vector<int>{600});
    // The quality is stored as a number: 2 reads back as HIGH and 1 as LOW, so these numbers have
    // to stay put for settings that players have already saved.
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicQuality"), 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SensitivitySliderValue"), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FrameRateLimitSliderValue"), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ResolutionSliderValue"), 1);
    // A start writes neither key here: the rating mark waits for SetRated, and the device type is
    // stored for the iPad model in the next test but not for this phone.
    EXPECT_FALSE(PlayerPrefs::HasKey("Rated"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DeviceUIType"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.75f);
}

// The keys are written before the manager starts, since that is when it reads them. The graphics
// device still counts as high, so ending at LOW proves that the stored quality wins and the device
// is not asked again.
TEST_F(SettingsTest, StoredSettingsAreReadBackAndTheGpuCheckRunsOnce) {
    PlayerPrefs::SetInt("GraphicQuality", 1);
    PlayerPrefs::SetFloat("SoundVolume", 0.2f);
    // The same value that SetRated stores, so the rating offer is already closed.
    PlayerPrefs::SetInt("Rated", 100);
    platform::DeviceInfo::Current().SetModel("iPad8,1");
    SettingManager* m = Started();
    EXPECT_EQ(m->GraphicQuality(), QualityCode::LOW);
    EXPECT_EQ(host.shaderLevels, std::vector<int>{200});
    EXPECT_FLOAT_EQ(m->SoundVolume(), 0.2f);
    EXPECT_FALSE(m->IsCanShowRating());
    EXPECT_EQ(PlayerPrefs::GetString("DeviceUIType"), "iPad");
    m->SetSensitivity(1);
    // The slider's end gives 2.5, and on an iPad the config's extra factor of 1.5 is applied on
    // top, which makes 3.75. The listener gets this final value, not the slider position.
    EXPECT_FLOAT_EQ(m->SensitivityFinalValue(), 2.5f * 1.5f);
    EXPECT_FLOAT_EQ(effects->sensitivities.back(), 3.75f);
}

// With equal bounds the slider position would be (1 - 1) / (1 - 1), a division of zero by zero.
// The defaults have to come out as 0 instead, or a NaN would spread into the sensitivity. The
// config is replaced before Started() so that the start itself runs on the empty ranges.
TEST_F(SettingsTest, EmptySliderRangesPutTheDefaultsAtTheLowerBound) {
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(
        R"({"VideoQuality": {"MinFrameLimit": 30, "MaxFrameLimit": 30, "MinSensitivity": 1, "MaxSensitivity": 1}})"));
    EXPECT_EQ(SettingManager::DefaultSensitivitySlider(), 0);
    EXPECT_EQ(SettingManager::DefaultFrameRateSlider(), 0);
    SettingManager* m = Started();
    EXPECT_FALSE(std::isnan(m->SensitivityFinalValue()));
    EXPECT_FLOAT_EQ(m->SensitivityFinalValue(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(SettingsTest, MappedSliderValues) {
    SettingManager* m = Started();
    m->SetFrameRateLimit(0.51f);
    EXPECT_EQ(Application::targetFrameRate(), 40);  // 40.4 cut toward zero
    m->SetSensitivity(1);
    EXPECT_FLOAT_EQ(m->SensitivityFinalValue(), 2.5f);
    m->SetSensitivity(3);  // stored as given, mapped inside the range
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SensitivitySliderValue"), 3);
    EXPECT_FLOAT_EQ(m->SensitivityFinalValue(), 2.5f);
}

// A native screen size and a slider position, followed by the screen size they should lead to.
struct ResolutionCase {
    int nativeW, nativeH;
    float slider;
    int w, h;
};
class SettingsResolution : public SettingsTest, public ::testing::WithParamInterface<ResolutionCase> {};

// The height is the native one, capped at 720, times a share that runs from 50 percent at slider 0
// to 100 percent at slider 1. The width keeps the native shape: 2160 by 1080 is 2 to 1, so 720
// goes with 1440 and 360 with 720. A native height of 600 is under the cap and stays 600.
TEST_P(SettingsResolution, HeightIsAShareOfTheCappedNativeHeight) {
    const ResolutionCase c = GetParam();
    world.screen().width = c.nativeW;
    world.screen().height = c.nativeH;
    SettingManager* m = Started();
    world.StepFrames(3);  // the start's own resolution change settles
    // The start has already reported a change of its own, so the test compares with this count and
    // not with zero.
    const int before = effects->resolutionChanges;
    m->SetResolution(c.slider);
    EXPECT_EQ(Screen::width(), c.w);
    EXPECT_EQ(Screen::height(), c.h);
    // Stays at the device's height after the screen has been made smaller. Otherwise a second move
    // of the slider would take its share of an already reduced height.
    EXPECT_EQ(m->NativeHeight(), c.nativeH);
    world.StepFrames(1);
    EXPECT_EQ(effects->resolutionChanges, before);  // the player is told two frames later
    world.StepFrames(1);
    EXPECT_EQ(effects->resolutionChanges, before + 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, SettingsResolution,
                         ::testing::Values(ResolutionCase{2160, 1080, 1, 1440, 720},
                                           ResolutionCase{2160, 1080, 0, 720, 360},
                                           ResolutionCase{1200, 600, 1, 1200, 600}));

TEST_F(SettingsTest, VolumesClampAndTheMusicFlagIsSetOncePerChange) {
    SettingManager* m = Started();
    // Reading the flag also clears it, so this call throws away whatever the start left behind.
    m->IsMusicVolumeChanged();
    // The default volume again: setting an equal value is no change and must not raise the flag.
    m->SetMusicVolume(0.75f);
    EXPECT_FALSE(m->IsMusicVolumeChanged());
    // Values outside 0..1 are clamped before they are stored, so 1.3 becomes 1. That still differs
    // from 0.75, so the flag goes up once, and the second read finds it cleared.
    m->SetMusicVolume(1.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 1);
    EXPECT_TRUE(m->IsMusicVolumeChanged());
    EXPECT_FALSE(m->IsMusicVolumeChanged());
    m->SetSoundVolume(-2);
    EXPECT_EQ(m->SoundVolume(), 0);
    EXPECT_EQ(AudioListener::volume(), 0);
}

// A change made during a mission reaches the mission's components while their scene is loaded,
// and never a component that is destroyed, even in the frame of its Destroy or from inside
// another listener's call.
TEST_F(SettingsTest, MissionComponentsTakeTheEffectsWhileTheirSceneIsLoaded) {
    SettingManager* m = Started();  // kept alive across scene loads
    world.StepFrames(3);            // its start's own resolution change settles
    MissionEffects* pad = nullptr;
    MissionEffects* manager = nullptr;
    // The lambda captures both pointers by reference and fills them when the scene is built, so
    // they are null until the mission has loaded. The ASSERT further down catches a scene that was
    // not built.
    SceneManager::RegisterScene("Mission", [&](Scene&) {
        pad = GameObject::Create("LookPad")->AddComponent<MissionEffects>();
        manager = GameObject::Create("GameManager")->AddComponent<MissionEffects>();
    });
    SceneManager::RegisterScene("Menu", [](Scene&) { GameObject::Create("Hub"); });
    ASSERT_TRUE(SceneManager::LoadScene("Mission"));
    world.StepFrames(1);
    ASSERT_TRUE(pad && manager);
    // Listeners stand in the order they joined. The fixture's own LookPad is missing because it
    // went away with the scene that the mission replaced.
    EXPECT_EQ(SettingManager::Listeners(), (std::vector<ISettingListener*>{pad, manager}));

    m->SetSensitivity(1);
    m->SetGraphicQuality(QualityCode::LOW);
    m->SetResolution(0.5f);
    world.StepFrames(2);
    for (MissionEffects* e : {pad, manager}) {
        // A vector with exactly one entry checks the value and also that the listener was told
        // once.
        EXPECT_EQ(e->sensitivities, std::vector<float>{2.5f});
        EXPECT_EQ(e->qualities, std::vector<QualityCode>{QualityCode::LOW});
        EXPECT_EQ(e->resolutionChanges, 1);
    }

    // Destroyed while the resolution routine waits: not told two frames later. Destroyed in this
    // frame: not told now.
    m->SetResolution(1);
    // The pointer is still read below, before another frame is stepped. After the steps only pad
    // is used, as the manager object may then be gone.
    Destroy(manager->gameObject());
    m->SetSensitivity(0);
    EXPECT_EQ(manager->sensitivities.size(), 1u);
    // Slider 0 maps to the lower bound, 0.5, which shows that the living listener was told
    // although its neighbour was skipped.
    EXPECT_EQ(pad->sensitivities.back(), 0.5f);
    world.StepFrames(2);
    EXPECT_EQ(pad->resolutionChanges, 2);
    EXPECT_EQ(SettingManager::Listeners(), std::vector<ISettingListener*>{pad});

    // A disabled component has left; enabled again, it is back.
    pad->SetEnabled(false);
    m->SetSensitivity(1);
    // Still the two entries 2.5 and 0.5 from before, so the call made while it was disabled added
    // nothing.
    EXPECT_EQ(pad->sensitivities.size(), 2u);
    pad->SetEnabled(true);
    m->SetSensitivity(1);
    EXPECT_EQ(pad->sensitivities.size(), 3u);

    // One listener destroys the next from inside its call: the next is skipped.
    MissionEffects* late = GameObject::Create("Player")->AddComponent<MissionEffects>();
    // late joined after pad, so pad is called first and its hook runs while the manager is still
    // going through the listeners.
    pad->onCall = [late] { Destroy(late->gameObject()); };
    m->SetGraphicQuality(QualityCode::HIGH);
    EXPECT_EQ(late->calls(), 0);
    // Cleared before the next calls, since the hook holds a plain pointer to an object that is now
    // destroyed.
    pad->onCall = nullptr;
    world.StepFrames(1);

    // The menu replaces the mission: its components are gone with it, the manager stays.
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    world.StepFrames(1);
    EXPECT_TRUE(SettingManager::Listeners().empty());
    EXPECT_EQ(SettingManager::Instance().get(), m);
    // No listener is left, so nothing is compared here. The calls and the waiting resolution
    // routine just have to run to their end with an empty list.
    m->SetSensitivity(0.5f);
    m->SetGraphicQuality(QualityCode::LOW);
    m->SetResolution(0.5f);
    world.StepFrames(3);
}

TEST(SettingsGpu, DeviceNamesThatCountAsHigh) {
    // Written in lower case while the device reports "Apple A14 GPU", so the match has to ignore
    // case.
    const std::vector<std::string> list{"apple a14 gpu"};
    for (const char* high : {"Mali-T880 MP12", "Mali-G72 MP3", "Adreno (TM) 430", "Adreno (TM) 530",
                             "PowerVR Rogue GE8320", "Apple A14 GPU"})
        EXPECT_TRUE(SettingManager::IsHighGPU(high, list)) << high;
    // Each family has its limit: Mali-T860 and Adreno 420 fall below it, while T880 and 430 pass.
    // An empty or unknown name counts as low.
    for (const char* low : {"Mali-T860 MP2", "Mali-400 MP", "Adreno (TM) 420", "", "Intel HD"})
        EXPECT_FALSE(SettingManager::IsHighGPU(low, list)) << low;
}

class SettingsAudio : public SettingsTest {
protected:
    AudioSource* Source(const char* name, float volume) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->volume = volume;
        return s;
    }
};

// After the first pause the volume is 0. If the second pause saved that value, the resume would
// restore silence, so the volumes remembered first have to survive until a resume.
TEST_F(SettingsAudio, PausingTwiceKeepsTheFirstVolumesAndResumeRestoresThem) {
    SettingManager* m = Started();
    AudioSource* a = Source("A", 0.8f);
    AudioSource* b = Source("B", 0.4f);
    AudioSource* off = Source("Off", 0.6f);
    off->gameObject()->SetActive(false);
    m->PauseAllAudioSource(false, 0);
    EXPECT_EQ(a->volume, 0);
    EXPECT_EQ(off->volume, 0.6f);  // inactive objects are left alone
    m->PauseAllAudioSource(false, 0);
    m->ResumeAllAudioSource();
    EXPECT_FLOAT_EQ(a->volume, 0.8f);
    EXPECT_FLOAT_EQ(b->volume, 0.4f);
    // A source destroyed between pause and resume is skipped.
    m->PauseAllAudioSource(false, 0);
    // Destroyed at once instead of at the end of the frame, so the resume finds an entry whose
    // source is already gone.
    DestroyImmediate(b->gameObject());
    m->ResumeAllAudioSource();
    EXPECT_FLOAT_EQ(a->volume, 0.8f);
}

TEST_F(SettingsAudio, FadesRunOnGameTimeAndAResumeStopsThem) {
    SettingManager* m = Started();
    AudioSource* a = Source("A", 1);
    m->PauseAllAudioSource(true, 1);
    world.RunFor(0.5);
    // Halfway through a fade of one second the volume is near 0.5. The bounds are wide because the
    // exact value depends on the frame steps.
    EXPECT_GT(a->volume, 0.3f);
    EXPECT_LT(a->volume, 0.7f);
    Time::SetTimeScale(0);
    const float held = a->volume;
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(a->volume, held);
    Time::SetTimeScale(1);
    // Resumed in the middle of the fade. If the fade went on, the following second would bring the
    // volume down to 0 again.
    m->ResumeAllAudioSource();
    world.RunFor(1);
    EXPECT_FLOAT_EQ(a->volume, 1);
    // A fading pause on top of a finished one remembers the first volumes.
    m->PauseAllAudioSource(false, 0);
    m->PauseAllAudioSource(true, 0.2f);
    world.RunFor(0.5);
    m->ResumeAllAudioSource();
    EXPECT_FLOAT_EQ(a->volume, 1);
}

TEST_F(SettingsTest, RatingIsOfferedOnlyAfterChapterZeroMissionFourAndNeverOnceRated) {
    SettingManager* m = Started();
    // A fixed seed makes the random draws, and so the counts below, the same on every run.
    Random::InitState(7);
    host.chapters.clear();  // user data without chapters: nothing read, nothing shown
    // The offer is drawn at random, so one quiet call would prove little. At 30 in 100, fifty
    // calls without a popup would happen by luck about twice in a hundred million runs.
    for (int i = 0; i < 50; ++i) m->ProcessRating();
    EXPECT_EQ(host.ratingPopups, 0);
    host.hasUserData = false;
    m->ProcessRating();
    EXPECT_EQ(host.ratingPopups, 0);
    host.hasUserData = true;
    ChapterInfo first;
    // One bit for each mission, counted from bit 0. These four bits leave out bit 4, the one that
    // opens the offer.
    first.MissionStatus = 0b01111;  // missions 0..3
    host.chapters = {first};
    for (int i = 0; i < 50; ++i) m->ProcessRating();
    EXPECT_EQ(host.ratingPopups, 0);
    host.chapters[0].MissionStatus |= 1 << 4;
    for (int i = 0; i < 200; ++i) m->ProcessRating();
    // About 60 popups are expected from 200 calls, and the bounds leave plenty of room on both
    // sides.
    EXPECT_GT(host.ratingPopups, 20);  // about 30 in 100
    EXPECT_LT(host.ratingPopups, 110);
    m->SetRated();
    EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 100);
    const int shown = host.ratingPopups;
    // The chapters still qualify, so only the rated mark can be holding the popup back.
    for (int i = 0; i < 50; ++i) m->ProcessRating();
    EXPECT_EQ(host.ratingPopups, shown);
}

class SettingsLanguage : public SettingsTest {
protected:
    // Adds what a popup needs in order to open: a UI root, a popup manager under it with the
    // expected object name, and the texts for the title, message and button. The base version runs
    // first because it sets the host and the config.
    void SetUp() override {
        SettingsTest::SetUp();
        world.screen().width = 1280;
        world.screen().height = 720;
        GameObject* root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>()->manualHeight = 720;
        GameObject* pm = GameObject::Create(PopupManager::kObjectName);
        pm->transform()->SetParent(root->transform(), false);
        pm->AddComponent<PopupManager>();
        ui::Localization::Load("English", "ChangeLanguageTitle=Language\nChangeLanguageMessage=Restart\nYES=Yes\n");
        ui::Localization::SetLanguage("English");
    }
};

TEST_F(SettingsLanguage, ChoosingALanguageStoresItAndAsksToReload) {
    SettingManager* m = Started();
    m->SetLanguage("English");  // already stored (by default): nothing
    EXPECT_FALSE(PopupYes::instance());
    m->SetLanguage("Klingon");  // unknown: English is stored, the reload is still asked for
    EXPECT_EQ(PlayerPrefs::GetString("ChoosingLanguage"), "English");
    ASSERT_TRUE(PopupYes::instance());
    // Closed without an answer, so this first question causes no reload and the count at the end
    // can be exactly 1.
    PopupYes::DestroyPopup();
    m->SetLanguage("Vietnamese");
    EXPECT_EQ(PlayerPrefs::GetString("ChoosingLanguage"), "Vietnamese");
    PopupYes* p = PopupYes::instance().get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->titleLabel->text(), "Language");
    EXPECT_EQ(p->yesLabel->text(), "Yes");
    world.StepFrames(1);
    // Taps the real button instead of calling the manager, so the reload count covers the whole
    // way from the button to the host.
    ASSERT_TRUE(ui::UICamera::Tap(p->transform()->Find("ButtonYes")->gameObject()));
    world.StepFrames(2);
    EXPECT_EQ(host.loginReloads, 1);
    EXPECT_FALSE(PopupYes::instance());
}

TEST_F(SettingsLanguage, ReloadingFromTheBuiltInTextsSetsTheStoredLanguagesTable) {
    SettingManager* m = Started();
    // Written straight into the preferences, past SetLanguage, so no reload popup gets in the way.
    PlayerPrefs::SetString("ChoosingLanguage", "Vietnamese");
    m->LoadLanguageFromLocalConfig();
    ASSERT_TRUE(ui::Localization::SetLanguage("Vietnamese"));
    EXPECT_EQ(ui::Localization::Get("yesBtn"), "Đồng ý");
    LogCapture cap;
    // The second and fourth texts are missing, and each leaves its own log line without stopping
    // the rest. Both given texts define K, and the later one wins, so the order in which they are
    // merged matters.
    m->LoadAndSetLanguage(std::string("K=w\n"), std::nullopt, std::string("K=g\n"), std::nullopt);
    EXPECT_TRUE(cap.Contains("Can't Load Other Localization"));
    EXPECT_TRUE(cap.Contains("Can't Load Message In Game Localization"));
    ui::Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(ui::Localization::Get("K"), "g");
}

TEST_F(SettingsLanguage, BundleReloadFallsBackToTheBuiltInTexts) {
    SettingManager* m = Started();
    PlayerPrefs::SetString("ChoosingLanguage", "Vietnamese");
    // No frame is stepped before the check: without a bundle the routine loads the built-in texts
    // within this call.
    m->StartCoroutine(m->DownloadLanguageAndLoad());  // no login reply yet
    ASSERT_TRUE(ui::Localization::SetLanguage("Vietnamese"));
    EXPECT_EQ(ui::Localization::Get("YES"), "Có");

    // Spoils the entry on purpose. Otherwise the text from the first half of the test would still
    // be there, and the last check would pass without any reload.
    ui::Localization::Load("Vietnamese", "YES=stale\n");
    host.bundle = ConfigBundleInfo{"http://127.0.0.1:1/config.tvkb", 3, 0};  // nothing listens there
    LogCapture cap;
    m->StartCoroutine(m->DownloadLanguageAndLoad());
    // The wait popup is already open when StartCoroutine returns, and it has to be gone once the
    // failure has been delivered.
    EXPECT_TRUE(PopupNetworkLoading::instance());
    // The download fails on its own thread in real time: wait for it to end, then the frames that
    // deliver its end (the wait popup's 30 s of game time are far off).
    ASSERT_TRUE(platform::HttpClient::WaitIdle(60));
    world.StepFrames(3, 0.02);
    EXPECT_FALSE(PopupNetworkLoading::instance());
    EXPECT_TRUE(cap.Contains("url:http://127.0.0.1:1/config.tvkb - crc :0"));
    EXPECT_TRUE(cap.Contains("Download bundle config failed"));
    ui::Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(ui::Localization::Get("YES"), "Có");
}

}  // namespace
