// The ad, analytics and mail wrappers, and the kept-alive duplicates of every wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "foundation/ConfigManager.h"
#include "net/services/AdManager.h"
#include "net/services/FacebookLoginManager.h"
#include "net/services/PushNotificationManager.h"
#include "net/services/SendMailManager.h"
#include "net/services/TavikAnalytics.h"
#include "net/services/TavikGPGS.h"
#include "net/services/UnityAdManager.h"
#include "net/tests/services_support.h"
#include "platform/Device.h"

namespace game {
namespace {

using testing::ServicesFixture;

class ServicesAds : public ServicesFixture {
protected:
    ServicesAds() {
        ads = Make<AdManager>("Prefabs/Services/AdManager");
        world_.Step(1.0 / 30);  // the stand-in's placements become ready
    }
    void SwitchAds(int value) {
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(
            ConfigManager::instance().ReadOtherConfig("{\"isOnUnityAds\":" + std::to_string(value) + "}"));
    }
    platform::StandInVideoAds& videoAds() { return *services().standInVideoAds(); }
    AdManager* ads = nullptr;
};

// Availability follows the placements' readiness alone, while showing also needs the switch to be
// exactly 1.
TEST_F(ServicesAds, TheSwitchGatesShowingButNotAvailability) {
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->unityVideoManager);  // wired in the template
    EXPECT_EQ(videoAds().gameId(), services().settings.adsGameId);
    EXPECT_FALSE(videoAds().testMode());
    // The value 2 shows that not just any non-zero value turns ads on. 1 comes last so that the
    // switch is still on for the readiness checks after the loop.
    for (int value : {0, 2, 1}) {
        SCOPED_TRACE(value);
        SwitchAds(value);
        // The list of shown ads grows over the whole test, so each round compares with its own
        // starting size.
        const std::size_t before = videoAds().shown().size();
        EXPECT_TRUE(ads->IsVideoRewardAvailable());
        EXPECT_TRUE(ads->IsInterstitialVideoAvailable());
        ads->ShowRewardedAdVideo();
        const bool interstitial = ads->ShowInterstitialAdVideo();
        EXPECT_EQ(interstitial, value == 1);
        const auto& shown = videoAds().shown();
        if (value == 1) {
            ASSERT_EQ(shown.size(), before + 2);
            EXPECT_EQ(shown[before], "rewardedVideo");
            EXPECT_EQ(shown[before + 1], "video");
        } else {
            EXPECT_EQ(shown.size(), before);
        }
    }
    // With the switch left on, only the missing readiness can explain both refusals.
    videoAds().ready["video"] = false;
    EXPECT_FALSE(ads->IsInterstitialVideoAvailable());
    EXPECT_FALSE(ads->ShowInterstitialAdVideo());
}

// The reward callback runs for a rewarded video that succeeded; a skipped or failed one only logs
// its message.
TEST_F(ServicesAds, OnlyAFinishedRewardedVideoRunsTheCompletion) {
    SwitchAds(1);
    int rewards = 0;
    ads->Init([&] { ++rewards; });
    const struct {
        platform::Outcome outcome;
        int rewards;
        const char* log;
    } cases[] = {
        {platform::Outcome::Succeed(), 1, "The ad was successfully shown."},
        {platform::Outcome::Cancel(), 0, "The ad was skipped before reaching the end."},
        {platform::Outcome::Fail(), 0, "The ad failed to be shown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        rewards = 0;
        videoAds().show = c.outcome;
        // A fresh capture for each row keeps a message logged by an earlier row from satisfying
        // this one.
        engine::LogCapture log;
        ads->ShowRewardedAdVideo();
        // The result is handled as frames run, so the checks wait for two of them.
        world_.StepFrames(2);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_TRUE(log.Contains(c.log));
    }
    rewards = 0;
    // The last row left the outcome at failure. Without success set again, the zero counts below
    // would prove nothing about interstitials or a cleared reward.
    videoAds().show = platform::Outcome::Succeed();
    ASSERT_TRUE(ads->ShowInterstitialAdVideo());
    world_.StepFrames(2);
    EXPECT_EQ(rewards, 0);  // an interstitial has no result handling
    ads->Init(nullptr);     // a mission end clears the reward
    // The outcome is still success, so the count stays at zero only because the callback was
    // cleared. This also covers finishing a video with no callback set.
    ads->ShowRewardedAdVideo();
    world_.StepFrames(2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(ServicesAds, F9SpoilsTheAccessToken) {
    http->UserInfo().AccessToken = "real-token";
    // A frame without the key must leave the token alone, so the change further down can be put
    // down to F9.
    world_.Step(1.0 / 30);
    EXPECT_EQ(http->UserInfo().AccessToken, "real-token");
    engine::Input::PressKey(engine::KeyCode::F9);
    world_.Step(1.0 / 30);
    const std::string spoiled = http->UserInfo().AccessToken;
    // The replacement is eight letters from A to Z, so it can never equal the ten-character
    // lower-case token set above.
    EXPECT_EQ(spoiled.size(), 8u);
    EXPECT_NE(spoiled, "real-token");
    for (char ch : spoiled) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << spoiled;
}

using ServicesAnalytics = ServicesFixture;

TEST_F(ServicesAnalytics, EventsGoOutWhileAvailableFromTheTemplateInstance) {
    TavikAnalytics* a = TavikAnalytics::Instance();  // no scene object: built from its template
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TavikAnalytics::Instance(), a);
    auto& events = *services().standInAnalytics();
    a->TavikTrackingEvent("TheLucOpen");
    a->TavikTrackingEvent("LevelUp", {{"Level", std::int64_t{4}}});
    a->available = false;
    // An event sent while unavailable is dropped, not queued: after the resume the third recorded
    // event is BossOpen, and FarmOpen never appears.
    a->TavikTrackingEvent("FarmOpen");
    world_.SetApplicationPaused(true);
    world_.SetApplicationPaused(false);  // resuming makes it available again
    a->TavikTrackingEvent("BossOpen", {});
    const auto& got = events.events();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "TheLucOpen");
    EXPECT_TRUE(got[0].params.empty());
    EXPECT_EQ(got[1].name, "LevelUp");
    ASSERT_EQ(got[1].params.size(), 1u);
    EXPECT_EQ(got[1].params[0].first, "Level");
    EXPECT_EQ(got[2].name, "BossOpen");
    EXPECT_TRUE(got[2].params.empty());
}

using ServicesMail = ServicesFixture;

TEST_F(ServicesMail, BlanksTravelAsPercentTwentyNeverPlus) {
    // A literal plus becomes %2b, so a plus left in the output could only stand for a blank. Hex
    // digits come out in lower case, and a line break becomes %0a.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Bug report", "Bug%20report"},
        {"a+b c", "a%2bb%20c"},
        {"  ", "%20%20"},
        {"OS: x\ny", "OS%3a%20x%0ay"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SendMailManager::MyEscapeURL(c.text), c.escaped) << c.text;

    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(R"({"ReportBugEmail":"bugs@example.invalid"})"));
    // Model and system are fixed because both go into the mail body compared below.
    platform::DeviceInfo::Current().SetModel("Phone X");
    platform::DeviceInfo::Current().SetOperatingSystem("Android 9");
    SendMailManager::Send("");
    const auto& opened = services().standInUrlOpener()->opened();
    ASSERT_EQ(opened.size(), 1u);
    const std::string& url = opened[0];
    EXPECT_EQ(url.find("+"), std::string::npos) << url;
    // Unescaped, the body has three lines, "Device Model: Phone X ", "OS: Android 9 " and "Bugs:
    // ", each ending in a blank. The address itself goes in unescaped.
    EXPECT_EQ(
        url,
        "mailto:bugs@example.invalid?subject=ReportBugSubject&body=Device%20Model%3a%20Phone%20X%20%0aOS"
        "%3a%20Android%209%20%0aBugs%3a%20");
}

// Each wrapper's template, loaded again beside the first (a reload of the login scene).
using ServicesKeptAlive = ServicesFixture;

// A fatal check returns from this function only, so one failing wrapper does not keep the caller
// from trying the next.
template <class T>
void ExpectFirstStays(ServicesFixture& f, const std::string& path) {
    SCOPED_TRACE(path);
    engine::GameObject* first = f.FromTemplate(path);
    ASSERT_NE(first, nullptr);
    T* wrapper = first->GetComponent<T>();
    ASSERT_NE(wrapper, nullptr);
    // The template must be named after the last part of its path, so "Prefabs/Services/AdManager"
    // gives "AdManager".
    EXPECT_EQ(engine::Resources::Load<engine::GameObject>(path)->name(), path.substr(path.rfind('/') + 1));
    EXPECT_EQ(T::Instance(), wrapper);
    // Objects in this scene outlive scene changes, which is why a reload of the login scene can
    // meet an older copy.
    EXPECT_EQ(first->scene(), engine::World::Current().dontDestroyScene());
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    // The copy is still there before the step and must be gone after it.
    engine::Ref<engine::GameObject> second(f.FromTemplate(path));
    ASSERT_TRUE(second);
    f.world_.Step(1.0 / 30);
    EXPECT_FALSE(second);  // the newcomer removed itself
    EXPECT_EQ(T::Instance(), wrapper);
}

TEST_F(ServicesKeptAlive, ASecondCopyDestroysItselfAndTheFirstAnswers) {
    ExpectFirstStays<TavikGPGS>(*this, "Prefabs/Services/TavikGPGS");
    ExpectFirstStays<FacebookLoginManager>(*this, "Prefabs/Services/FacebookLoginManager");
    ExpectFirstStays<AdManager>(*this, "Prefabs/Services/AdManager");
    // UnityAdManager has no template loaded by name here. It is checked after AdManager, whose
    // surviving copy must still link to the live instance once the duplicate is gone.
    EXPECT_NE(UnityAdManager::Instance(), nullptr);
    EXPECT_EQ(AdManager::Instance()->unityVideoManager.get(), UnityAdManager::Instance());
    ExpectFirstStays<PushNotificationManager>(*this, "Prefabs/Services/PushNotificationManager");
    ExpectFirstStays<TavikAnalytics>(*this, "Prefabs/TavikAnalytics");
}

}  // namespace
}  // namespace game
