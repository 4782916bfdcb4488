// The phone services' stand-ins: scripted outcomes and their timing, what each one keeps, the
// registry and the settings.
#include "engine/tests/TempFolder.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/DeviceFiles.h"

namespace platform {
namespace {

// The form is a kind, in either letter case as "Failure" shows, with an optional "@seconds" behind
// it. "none" takes no delay, because an answer that never comes has no time. For refused rows only
// the text and ok matter; their kind and delay are not compared.
TEST(ServiceOutcome, Parses) {
    struct Case {
        const char* text;
        bool ok;
        Outcome::Kind kind;
        double delay;
    };
    const Case cases[] = {
        {"success", true, Outcome::Kind::Success, 0},
        {"Failure", true, Outcome::Kind::Failure, 0},
        {"cancelled@0.5", true, Outcome::Kind::Cancelled, 0.5},
        {"success@3", true, Outcome::Kind::Success, 3},
        {"none", true, Outcome::Kind::NoAnswer, 0},
        {"none@2", false, Outcome::Kind::NoAnswer, 0},
        {"success@", false, Outcome::Kind::Success, 0},
        {"success@-1", false, Outcome::Kind::Success, 0},
        {"success@1x", false, Outcome::Kind::Success, 0},
        {"maybe", false, Outcome::Kind::Success, 0},
        {"", false, Outcome::Kind::Success, 0},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so an error logged for an earlier text cannot satisfy this
        // one.
        engine::LogCapture cap;
        auto o = ParseOutcome(c.text);
        ASSERT_EQ(o.has_value(), c.ok) << c.text;
        if (!o) {
            EXPECT_TRUE(cap.Contains("service outcome", engine::LogLevel::Error)) << c.text;
            continue;
        }
        EXPECT_EQ(o->kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(o->delaySeconds, c.delay) << c.text;
        // ToString has to produce text that ParseOutcome accepts; this round trip compares the
        // kind alone.
        EXPECT_EQ(ParseOutcome(ToString(*o))->kind, c.kind) << c.text;
    }
}

// Steps 1/10 s frames and tells at which step (0-based, real time = (step + 1) / 10) a flag flipped.
template <class F>
int StepsUntil(engine::World& world, F done, int maxSteps = 100) {
    // The step comes before the check, so a result of 0 means the flag was set by the end of the
    // first frame. A flag that was already set also gives 0.
    for (int i = 0; i < maxSteps; ++i) {
        world.Step(0.1);
        if (done()) return i;
    }
    // No step has this index, so callers can compare with -1 to say that it never happened.
    return -1;
}

// Authenticate only starts the request; the answer comes through the callback during a later World
// step. Each row scripts an outcome and checks the frame of the answer, that it came once, and
// that the signed-in state agrees with it.
TEST(GameServiceStandIn, SignInAnswersAsScripted) {
    struct Case {
        Outcome outcome;
        int answerStep;  // -1: never
        bool success;
    };
    const Case cases[] = {
        {Outcome::Succeed(), 0, true},          {Outcome::Fail("no network"), 0, false},
        {Outcome::Succeed(2.0), 19, true},  // 2 s of real time: the 20th frame of 0.1 s
        {Outcome::Fail("late", 1.0), 9, false}, {Outcome::Never(), -1, false},
    };
    for (const auto& c : cases) {
        // A World for each row brings its own services, so a sign-in from the row before cannot
        // leak into this one. Current() is therefore asked after the World exists.
        engine::World world;
        auto& services = Services::Current();
        auto* game = services.standInGameService();
        ASSERT_TRUE(game);
        game->signIn = c.outcome;
        int calls = 0;
        bool result = false;
        bool inFrame = false;
        services.gameService->Authenticate([&](bool ok) {
            ++calls;
            result = ok;
            // Taken inside the callback, because once Step has returned it is too late to tell
            // whether the answer came within a frame.
            inFrame = world.inFrame();
        });
        EXPECT_EQ(calls, 0) << ToString(c.outcome);  // never inside the call
        // 40 steps are 4 s, twice the longest scripted delay, so the Never row runs through all of
        // them and ends with -1.
        EXPECT_EQ(StepsUntil(
                      world, [&] { return calls > 0; }, 40),
                  c.answerStep)
            << ToString(c.outcome);
        // Without an answer there is no result to compare.
        if (c.answerStep < 0) continue;
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(inFrame);
        EXPECT_EQ(result, c.success);
        EXPECT_EQ(services.gameService->IsSignedIn(), c.success);
        EXPECT_EQ(services.gameService->userId().empty(), !c.success);
        EXPECT_EQ(services.gameService->userName().empty(), !c.success);
    }
}

// Sign-in and picture finish separately: after the first step the user is signed in and the avatar
// URL is known, but the picture is still missing. Code using the avatar has to cope with that gap.
TEST(GameServiceStandIn, TheAvatarArrivesLater) {
    engine::World world;
    auto* game = Services::Current().standInGameService();
    game->avatarDelaySeconds = 1.0;
    // The callback is optional; the test reads the state instead.
    game->Authenticate(nullptr);
    world.Step(0.1);
    ASSERT_TRUE(game->IsSignedIn());
    EXPECT_FALSE(game->avatar().has_value());
    EXPECT_FALSE(game->avatarUrl().empty());
    // The delay runs from the sign-in answer: 1 s is ten more frames of 0.1 s, so the last has
    // index 9.
    EXPECT_EQ(StepsUntil(world, [&] { return game->avatar().has_value(); }), 9);
    EXPECT_EQ(*game->avatar(), game->scriptedAvatar);
    game->SignOut();
    EXPECT_FALSE(game->avatar().has_value());
    EXPECT_TRUE(game->userId().empty());
}

TEST(GameServiceStandIn, AchievementsNeedASignIn) {
    engine::World world;
    auto* game = Services::Current().standInGameService();
    // The total is what turns counted steps into a percentage: 1 + 2 of 4 steps give 75.
    game->totalSteps["steps"] = 4;
    std::vector<std::string> answers;
    // Makes a callback that appends its label with "+" for success or "-" for failure, so one list
    // shows both the results and their order.
    auto note = [&](const char* what) {
        return [&answers, what](bool ok) { answers.push_back(std::string(what) + (ok ? "+" : "-")); };
    };

    // Without a sign-in the report is answered with a failure, and still through the callback in
    // the next step.
    game->ReportProgress("unlock", 100, note("early"));
    world.Step(0.1);
    EXPECT_EQ(answers, std::vector<std::string>{"early-"});

    game->Authenticate(nullptr);
    world.Step(0.1);
    game->ReportProgress("unlock", 100, note("unlock"));
    game->ReportProgress("half", 50, note("half"));
    // The lower report is answered as a success although the stored 50 stays.
    game->ReportProgress("half", 30, note("lower"));  // never goes down
    game->IncrementAchievement("steps", 1, note("step"));
    game->IncrementAchievement("steps", 2, note("step"));
    world.Step(0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"early-", "unlock+", "half+", "lower+", "step+", "step+"}));
    EXPECT_TRUE(game->achievements().at("unlock").completed());
    EXPECT_DOUBLE_EQ(game->achievements().at("half").percent, 50);
    EXPECT_EQ(game->achievements().at("steps").steps, 3);
    EXPECT_DOUBLE_EQ(game->achievements().at("steps").percent, 75);
    // The early report and the five after sign-in: a refused call is recorded too.
    EXPECT_EQ(game->calls().size(), 6u);

    std::vector<AchievementState> loaded;
    game->LoadAchievements([&](const std::vector<AchievementState>& list) { loaded = list; });
    world.Step(0.1);
    // Three entries, not one for each call, because repeated reports for a name update the same
    // entry: "unlock", "half" and "steps".
    EXPECT_EQ(loaded.size(), 3u);

    game->report = Outcome::Fail();
    game->IncrementAchievement("steps", 1, note("refused"));
    world.Step(0.1);
    EXPECT_EQ(answers.back(), "refused-");
    // A scripted failure leaves the count alone, so the refused increment does not make it 4.
    EXPECT_EQ(game->achievements().at("steps").steps, 3);

    game->ShowAchievementsUI();
    EXPECT_EQ(game->achievementsUiShown(), 1);
}

// Walks through the order a caller has to follow: Init, wait for its answer, log in, then ask for
// the picture. Each row changes only how the login ends, and the later checks follow from that.
TEST(SocialLoginStandIn, LogInAnswers) {
    struct Case {
        Outcome outcome;
        SocialLoginResult::Status status;
    };
    const Case cases[] = {
        {Outcome::Succeed(), SocialLoginResult::Status::LoggedIn},
        {Outcome::Cancel(), SocialLoginResult::Status::Cancelled},
        {Outcome::Fail("denied"), SocialLoginResult::Status::Error},
    };
    for (const auto& c : cases) {
        engine::World world;
        auto* social = Services::Current().standInSocialLogin();
        bool initialized = false;
        social->Init([&](bool ok) { initialized = ok; });
        world.Step(0.1);
        ASSERT_TRUE(initialized);
        social->ActivateApp();
        EXPECT_EQ(social->activations(), 1);

        social->login = c.outcome;
        std::optional<SocialLoginResult> got;
        social->LogInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { got = r; });
        world.Step(0.1);
        ASSERT_TRUE(got) << ToString(c.outcome);
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(social->requestedPermissions(), std::vector<std::string>{"public_profile"});
        // Only a completed login yields a user id and a picture; cancelled and failed ones leave
        // both out.
        const bool in = c.status == SocialLoginResult::Status::LoggedIn;
        EXPECT_EQ(got->userId, in ? social->scriptedUserId : "");
        EXPECT_EQ(social->IsLoggedIn(), in);
        // Cancelling is not an error, so its error text stays empty and only the Error status
        // fills it.
        EXPECT_EQ(got->error.empty(), c.status != SocialLoginResult::Status::Error);

        std::optional<SocialPicture> picture;
        // The request is answered even without a login, with ok false and no bytes, so a caller
        // waiting for it does not hang.
        social->RequestProfilePicture(128, 128, [&](const SocialPicture& p) { picture = p; });
        world.Step(0.1);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->ok, in);
        EXPECT_EQ(picture->bytes.empty(), !in);
    }
}

// Skipping Init does not swallow the callback: the login is answered in the next step with status
// Error.
TEST(SocialLoginStandIn, LogInBeforeInitFails) {
    engine::World world;
    auto* social = Services::Current().standInSocialLogin();
    std::optional<SocialLoginResult> got;
    social->LogInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { got = r; });
    world.Step(0.1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, SocialLoginResult::Status::Error);
}

TEST(VideoAdsStandIn, ReadinessAndShowResults) {
    engine::World world;
    auto* ads = Services::Current().standInVideoAds();
    // Nothing is ready before Initialize, whatever the delay is set to.
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    ads->readyDelaySeconds = 0.5;
    ads->Initialize("1000001", true);
    EXPECT_EQ(ads->gameId(), "1000001");
    EXPECT_TRUE(ads->testMode());
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    // 0.5 s after Initialize is the fifth frame of 0.1 s, index 4.
    EXPECT_EQ(StepsUntil(world, [&] { return ads->IsReady("rewardedVideo"); }), 4);
    // An entry in ready holds back a single placement, even after the general delay has passed.
    ads->ready["video"] = false;
    EXPECT_FALSE(ads->IsReady("video"));

    const std::pair<Outcome, ShowResult> cases[] = {
        {Outcome::Succeed(), ShowResult::Finished},
        {Outcome::Cancel(), ShowResult::Skipped},
        {Outcome::Fail(), ShowResult::Failed},
    };
    for (const auto& [outcome, expected] : cases) {
        ads->show = outcome;
        std::optional<ShowResult> got;
        ads->Show("rewardedVideo", [&](ShowResult r) { got = r; });
        // Show returns before its result is known; the callback waits for the next step.
        EXPECT_FALSE(got);
        world.Step(0.1);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, expected) << ToString(outcome);
    }
    // Showing a placement that is not ready still answers, with Failed, so the caller's flow can
    // go on.
    std::optional<ShowResult> notReady;
    ads->Show("video", [&](ShowResult r) { notReady = r; });
    world.Step(0.1);
    EXPECT_EQ(notReady, ShowResult::Failed);
    EXPECT_EQ(ads->shown().size(), 3u);  // the one that was not ready never showed
}

TEST(AnalyticsStandIn, RecordsAndWritesJsonLines) {
    engine::World world;
    auto* analytics = Services::Current().standInAnalytics();
    const tavik::test::TempFolder folder("tavik-analytics");
    const std::filesystem::path dir = folder.path() / "log";
    analytics->SetLogFile(dir / "live.jsonl");
    Services::Current().analytics->LogEvent("StartBattle",
                                            {{"Mode", std::string("STORY")}, {"Level", std::int64_t{3}}});
    Services::Current().analytics->LogEvent("TheLucOpen");
    Services::Current().analytics->LogEvent("Quote", {{"text", std::string("say \"hi\"\n")}});
    ASSERT_EQ(analytics->events().size(), 3u);
    EXPECT_EQ(analytics->events()[0].name, "StartBattle");
    // Parameters keep the order they were given in, Mode before Level, which sorting would swap.
    // Integers stand without quotes, an event without parameters still gets an empty object, and
    // quotes and line breaks are escaped so that each event stays on one line.
    const std::string expected =
        "{\"event\":\"StartBattle\",\"params\":{\"Mode\":\"STORY\",\"Level\":3}}\n"
        "{\"event\":\"TheLucOpen\",\"params\":{}}\n"
        "{\"event\":\"Quote\",\"params\":{\"text\":\"say \\\"hi\\\"\\n\"}}\n";
    EXPECT_EQ(ReadWholeFile(dir / "live.jsonl").value_or(""), expected);
    ASSERT_TRUE(analytics->WriteJsonLines(dir / "all.jsonl"));
    EXPECT_EQ(ReadWholeFile(dir / "all.jsonl").value_or(""), expected);
}

TEST(NotificationsStandIn, KeepsTheSchedule) {
    engine::World world;
    // Moves the clock off zero, so that fireAt, 5 + 3600 = 3605, can be told from the bare delay.
    world.Step(5);  // realtimeSinceStartup 5
    auto* notes = Services::Current().standInNotifications();
    LocalNotification n;
    n.title = "Energy";
    n.message = "Your energy is full";
    n.delaySeconds = 3600;
    n.color = engine::Color32(255, 68, 68, 255);
    n.actions = {"open"};
    // No id is set, so Schedule picks one and returns it; that id is the handle for Find, Cancel
    // and replacing.
    const int a = Services::Current().notifications->Schedule(n);
    n.title = "Come back";
    n.delaySeconds = 86400;
    const int b = notes->Schedule(n);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    ASSERT_EQ(notes->scheduled().size(), 2u);
    EXPECT_DOUBLE_EQ(notes->Find(a)->fireAt, 3605);
    EXPECT_EQ(notes->Find(a)->notification.color.g, 68);
    EXPECT_EQ(notes->Find(a)->notification.channel, "default");

    // Scheduling under an existing id overwrites that entry, so the list stays at two.
    n.id = a;  // the same id replaces
    n.title = "Energy again";
    EXPECT_EQ(notes->Schedule(n), a);
    EXPECT_EQ(notes->scheduled().size(), 2u);
    EXPECT_EQ(notes->Find(a)->notification.title, "Energy again");

    notes->Cancel(b);
    EXPECT_EQ(notes->Find(b), nullptr);
    notes->Cancel(999);  // unknown: nothing
    // Clears the reused id, so the refusal with -1 comes from the negative delay and not from a
    // clash with the entry above.
    n.id = 0;
    n.delaySeconds = -1;
    EXPECT_EQ(notes->Schedule(n), -1);
    notes->ClearAll();
    EXPECT_TRUE(notes->scheduled().empty());
    EXPECT_EQ(notes->clearCount(), 1);
}

// Scripted with videoAds.readyAfter, a video is ready that long after start-up and again that long
// after each one shown, so a player can meet a video that is not ready yet.
TEST(VideoAdsStandIn, ScriptedReadinessReloadsAfterEachShow) {
    engine::World world;
    auto& services = Services::Current();
    auto* ads = services.standInVideoAds();
    {
        engine::LogCapture cap;
        // An empty value, a negative one and one with a unit behind it: the whole text after the
        // equals sign has to be a number of zero or more.
        for (const char* bad : {"videoAds.readyAfter=", "videoAds.readyAfter=-1", "videoAds.readyAfter=2s"})
            EXPECT_FALSE(services.Script(bad)) << bad;
        EXPECT_TRUE(cap.Contains("not a number of seconds", engine::LogLevel::Error));
    }
    ASSERT_TRUE(services.Script("videoAds.readyAfter = 2"));
    ads->Initialize("1000001", false);
    // 2 s at 0.1 s a frame is the 20th step, index 19.
    EXPECT_EQ(StepsUntil(world, [&] { return ads->IsReady("rewardedVideo"); }), 19);
    std::optional<ShowResult> got;
    ads->Show("rewardedVideo", [&](ShowResult r) { got = r; });
    EXPECT_FALSE(ads->IsReady("rewardedVideo")) << "the shown video used the placement up";
    EXPECT_TRUE(ads->IsReady("video")) << "other placements stay ready";
    // The wait starts over at Show, not at the first readiness, so it takes 20 steps again. The
    // result of the shown video arrives during these steps.
    EXPECT_EQ(StepsUntil(world, [&] { return ads->IsReady("rewardedVideo"); }), 19);
    EXPECT_EQ(got, ShowResult::Finished);
}

TEST(UrlAndQuit, AreRecordedNotLaunched) {
    engine::World world;
    auto& services = Services::Current();
    services.urlOpener->OpenURL("market://details?id=com.tavik.game");
    services.urlOpener->OpenURL("mailto:bugs@example.org?subject=Bug&body=Device%20Model");
    EXPECT_EQ(services.standInUrlOpener()->opened().size(), 2u);
    // rfind with position 0 matches only at the start, so this checks the prefix and also the
    // order of the list.
    EXPECT_EQ(services.standInUrlOpener()->opened()[1].rfind("mailto:", 0), 0u);
    EXPECT_FALSE(engine::Application::quitRequested());
    // Quitting only raises a flag that the application reads, which lets the test process run on.
    services.QuitApplication();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// A fake that replaces the stand-in.
class AlwaysSignedIn : public StandInGameService {
public:
    bool IsSignedIn() const override { return true; }
};

// Changes the services of one World by script and by replacement, then builds another World to
// show that none of it carries over. The inner block ends the first World before the second
// begins.
TEST(ServicesRegistry, PerWorldReplaceableAndScriptable) {
    {
        engine::World world;
        auto& services = Services::Current();
        // The form is "service.member = outcome", with or without spaces around the equals sign.
        EXPECT_TRUE(services.Script("gameService.signIn = failure@1.5"));
        EXPECT_EQ(services.standInGameService()->signIn.kind, Outcome::Kind::Failure);
        EXPECT_DOUBLE_EQ(services.standInGameService()->signIn.delaySeconds, 1.5);
        EXPECT_TRUE(services.Script("videoAds.show=cancelled"));
        EXPECT_EQ(services.standInVideoAds()->show.kind, Outcome::Kind::Cancelled);
        engine::LogCapture cap;
        // Three ways to be refused: an unknown member, an outcome that does not parse, and text
        // without an equals sign.
        EXPECT_FALSE(services.Script("gameService.nothing=success"));
        EXPECT_FALSE(services.Script("socialLogin.login=perhaps"));
        EXPECT_FALSE(services.Script("no equals sign"));
        EXPECT_TRUE(cap.Contains("unknown name", engine::LogLevel::Error));

        services.videoAds = std::make_shared<StandInVideoAds>();
        services.socialLogin.reset();
        EXPECT_FALSE(services.Script("socialLogin.login=success"));
        EXPECT_TRUE(cap.Contains("not the stand-in"));
        services.gameService = std::make_shared<AlwaysSignedIn>();
        EXPECT_TRUE(Services::Current().gameService->IsSignedIn());
    }
    engine::World fresh;
    EXPECT_FALSE(Services::Current().gameService->IsSignedIn());
    EXPECT_EQ(Services::Current().standInVideoAds()->show.kind, Outcome::Kind::Success);
}

// The answer belongs to the service that was asked: once that object is replaced, its pending
// callback must be dropped, or it would run on behalf of a service that no longer exists.
TEST(ServicesRegistry, AReplacedStandInNeverAnswersLate) {
    engine::World world;
    auto& services = Services::Current();
    services.standInGameService()->signIn = Outcome::Succeed(1);
    int calls = 0;
    services.gameService->Authenticate([&](bool) { ++calls; });
    services.gameService = std::make_shared<StandInGameService>();  // the old one goes away
    // 2 s runs well past the scripted 1 s, so a callback that was still pending would have come by
    // now.
    world.RunFor(2, 0.1);
    EXPECT_EQ(calls, 0);
}

TEST(PlatformSettingsFile, LoadsFromTheAssetsWithDefaults) {
    engine::WorldOptions options;
    options.assetRoot = TAVIK_TEST_ASSETS;
    engine::World world(options);
    const auto& s = Services::Current().settings;
    EXPECT_FALSE(s.adsGameId.empty());
    EXPECT_FALSE(s.socialAppId.empty());
    EXPECT_FALSE(s.AchievementId("New_Recruit").empty());
    EXPECT_EQ(s.AchievementId("CommonMastery"), "");
    // A name without an id gives an empty string and not an error, so callers have to check for
    // empty before reporting.
    EXPECT_EQ(s.AchievementId("NoSuchThing"), "");
    EXPECT_EQ(s.adPlacements, (std::vector<std::string>{"rewardedVideo", "video"}));
}

TEST(PlatformSettingsFile, MissingOrWrongMembersKeepTheirDefaults) {
    const PlatformSettings defaults;
    {
        engine::World world;  // no asset root: no file
        EXPECT_EQ(Services::Current().settings.adsGameId, defaults.adsGameId);
    }
    engine::LogCapture cap;
    // adsGameId is a number where text is expected. Only that member falls back to its default and
    // logs an error; the members after it are still read.
    auto s = PlatformSettings::FromJson(R"({"adsGameId": 42, "socialAppId": "abc", "adsTestMode": false,
                                            "achievementIds": {"Visitor": "v"}})",
                                        "test");
    EXPECT_EQ(s.adsGameId, defaults.adsGameId);
    EXPECT_TRUE(cap.Contains("adsGameId", engine::LogLevel::Error));
    EXPECT_EQ(s.socialAppId, "abc");
    EXPECT_FALSE(s.adsTestMode);
    EXPECT_EQ(s.AchievementId("Visitor"), "v");
    // Text that is not JSON at all gives a full set of defaults and a logged error, so the caller
    // gets usable settings in any case.
    EXPECT_EQ(PlatformSettings::FromJson("not json", "test").socialAppId, defaults.socialAppId);
    EXPECT_TRUE(cap.Contains("not a JSON object"));
}

}  // namespace
}  // namespace platform
