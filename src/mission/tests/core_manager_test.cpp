// The mission manager's set-up: the mode from the start reply of each mission type, indices that
// miss the tables, the profile of a scene played without a login, the intro, the clocks in slow
// time and paused, the application pause, and the terrain detail by graphics quality.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "foundation/SettingManager.h"
#include "mission/tests/core_support.h"

namespace game::testing {
namespace {

using engine::Time;

// Asks for the manager from its own creation, before the manager (built after it) wakes.
class EarlyAsker : public engine::Behaviour {
public:
    // Starts at a value other than the WEEKLY_EVENT its test expects, so a match proves that the
    // mode was really read.
    MISSION_TYPE seen = MISSION_TYPE::STORY;
    bool found = false;
    void Awake() override {
        IGameManager* gm = IGameManager::Instance();
        found = gm != nullptr;
        if (gm) {
            // Asks for the mode to be taken over before reading it. At this point the manager's
            // own Awake has not run, so Instance has to return a manager that is already usable.
            gm->SyncMissionMode();
            seen = gm->MissionType();
        }
    }
};
// The component has no fields or methods to expose, so there is no builder function; the type name
// is all the scene needs.
const bool kEarlyAskerRegistered =
    engine::RegisterClass<EarlyAsker, engine::Behaviour>("EarlyAsker", nullptr);

// Lives in this file's unnamed namespace, so it does not clash with the differently shaped
// ModeCase of the boxes' tests.
struct ModeCase {
    const char* name;
    MISSION_TYPE type;
    int chapter, mission;
    WEEKLY_EVENT weekly;  // expected; the scene sets PLASTIC_ARMY
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ManagerMode : public ::testing::TestWithParam<ModeCase>, public MissionFixture {};

TEST_P(ManagerMode, TakesTheModeOfTheStartReply) {
    const ModeCase& c = GetParam();
    Reply(c.type, c.chapter, c.mission);
    // The scene is given a mode of its own, so a value that differs from it can have come from the
    // reply alone. In the Challenge case both agree on the type, and IsSyncMissionMode is what
    // shows that the reply was used.
    Load("Mission", MissionScene({{"MissionType", static_cast<int>(MISSION_TYPE::CHALLENGE)},
                                  {"WeeklyEventType", static_cast<int>(WEEKLY_EVENT::PLASTIC_ARMY)}}));
    ASSERT_NE(gm(), nullptr);
    EXPECT_TRUE(gm()->IsSyncMissionMode);
    EXPECT_EQ(gm()->MissionType(), c.type);
    EXPECT_EQ(gm()->WeeklyEventType(), c.weekly);
}

// For weekly missions the reply's chapter selects the event: 1 gives MELEE_ONLY and 3 gives
// SWARMED. The other types say nothing about an event, so the scene's PLASTIC_ARMY survives.
INSTANTIATE_TEST_SUITE_P(
    EachType, ManagerMode,
    ::testing::Values(ModeCase{"Story", MISSION_TYPE::STORY, 0, 1, WEEKLY_EVENT::PLASTIC_ARMY},
                      ModeCase{"Farm", MISSION_TYPE::FARM, 0, 3, WEEKLY_EVENT::PLASTIC_ARMY},
                      ModeCase{"WeeklyMelee", MISSION_TYPE::WEEKLY_EVENT, 1, 0, WEEKLY_EVENT::MELEE_ONLY},
                      ModeCase{"WeeklySwarmed", MISSION_TYPE::WEEKLY_EVENT, 3, 0, WEEKLY_EVENT::SWARMED},
                      ModeCase{"Pvp", MISSION_TYPE::PVP, 0, 0, WEEKLY_EVENT::PLASTIC_ARMY},
                      ModeCase{"Boss", MISSION_TYPE::BOSS, 0, 0, WEEKLY_EVENT::PLASTIC_ARMY},
                      ModeCase{"Challenge", MISSION_TYPE::CHALLENGE, 0, 2, WEEKLY_EVENT::PLASTIC_ARMY},
                      ModeCase{"Endless", MISSION_TYPE::ENDLESS, 0, 0, WEEKLY_EVENT::PLASTIC_ARMY},
                      ModeCase{"BaseAttack", MISSION_TYPE::BSN, 0, 0, WEEKLY_EVENT::PLASTIC_ARMY}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds a reply whose type is valid but whose chapter or mission points outside that type's table.
struct MissCase {
    const char* name;
    MISSION_TYPE type;
    int chapter, mission;
};
void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.name;
}

class ManagerIndexMiss : public ::testing::TestWithParam<MissCase>, public MissionFixture {};

// Indices the tables do not hold keep the scene's mode, and the win pays no bonus.
TEST_P(ManagerIndexMiss, KeepsTheScenesModeAndPaysNoBonus) {
    const MissCase& c = GetParam();
    // Has to exist before Load, because the error is written while the scene starts.
    engine::LogCapture log;
    Reply(c.type, c.chapter, c.mission);
    Load("Mission", MissionScene({{"MissionType", static_cast<int>(MISSION_TYPE::CHALLENGE)}}));
    EXPECT_EQ(gm()->MissionType(), MISSION_TYPE::CHALLENGE);
    EXPECT_TRUE(log.Contains("are not in the tables", engine::LogLevel::Error));

    // With no bonus the 120 points come through unchanged and the popup's third argument is 0. The
    // popup still names the reply's type, although the manager itself stayed at CHALLENGE.
    gm()->SetBattlePoint(120);
    gm()->OnWin();
    // OnWin leads to the victory popup first; the completion popup checked next is created once
    // its OK is pressed.
    ASSERT_TRUE(popups->PressVictoryOk());
    EXPECT_EQ(popups->log.Last("PopupHoanThanh_Create"),
              fmt::format("PopupHoanThanh_Create({}, 120, 0, 120, 120)", EnumName(c.type)));
}

// Covers a chapter past the end, a mission past the end of a valid chapter, a negative index, and
// the tables of farm and weekly missions. An upper bound check alone would let StoryNegative
// through.
INSTANTIATE_TEST_SUITE_P(Tables, ManagerIndexMiss,
                         ::testing::Values(MissCase{"StoryChapter", MISSION_TYPE::STORY, 9, 0},
                                           MissCase{"StoryMission", MISSION_TYPE::STORY, 0, 99},
                                           MissCase{"StoryNegative", MISSION_TYPE::STORY, -1, 0},
                                           MissCase{"FarmRow", MISSION_TYPE::FARM, 0, 8},
                                           MissCase{"WeeklyRow", MISSION_TYPE::WEEKLY_EVENT, 42, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Playing a scene directly, with no reply waiting, is a supported case: the manager marks the mode
// as not synchronised, opens no intro and has no avatar object.
TEST_F(MissionTest, WithoutAStartReplyTheScenesModeStays) {
    Load("Mission", MissionScene({{"MissionType", static_cast<int>(MISSION_TYPE::FARM)}}));
    EXPECT_FALSE(gm()->IsSyncMissionMode);
    EXPECT_EQ(gm()->MissionType(), MISSION_TYPE::FARM);
    EXPECT_EQ(popups->log.Count("IntroPopup_Create"), 0);
    EXPECT_EQ(gm()->ai_avatar(), nullptr);
}

TEST_F(MissionTest, AComponentAskingFirstGetsAnInitialisedSynchronisedManager) {
    Reply(MISSION_TYPE::WEEKLY_EVENT, 3, 0);
    // The helper returns the scene as text, so it is parsed, changed and written out again with
    // dump.
    json scene = json::parse(MissionScene());
    // Its component comes before the manager on the manager's object, so it wakes first.
    auto& components = scene["objects"][0]["components"];
    // components is a reference into scene, so the insertion changes the scene that is loaded
    // below. Appending instead would let the manager wake first, and the test would no longer
    // cover the early request.
    components.insert(components.begin(), json{{"type", "EarlyAsker"}});
    Load("Mission", scene.dump());
    auto* asker = engine::GameObject::Find("GameManager")->GetComponent<EarlyAsker>();
    ASSERT_TRUE(asker->found);
    EXPECT_EQ(asker->seen, MISSION_TYPE::WEEKLY_EVENT) << "the tables were read before the mode was taken";
    EXPECT_EQ(gm()->WeeklyEventType(), WEEKLY_EVENT::SWARMED);
}

TEST_F(MissionTest, ASceneWithoutALoginGetsAnEmptyProfileWithTheScenesUnlocks) {
    json scene = json::parse(MissionScene());
    const json unlocks = {
        {"name", "Unlocks"},
        {"components",
         json::array(
             {{{"type", "InGameUnlockSystem"},
               {"fields", {{"GunBasicUnlock", 5}, {"GunAdvanceUnlock", 6}, {"CharacterUnlock", 7}}}}})}};
    // Hung below the first object, which carries the manager, so the unlock values are found on a
    // child and not on the manager's own object.
    scene["objects"][0]["children"] = json::array({unlocks});
    // Checks the starting point: the profile seen after Load must have been made by the scene and
    // not left by the fixture.
    ASSERT_FALSE(http->UserInfo().Gamer.has_value());
    Load("Mission", scene.dump());
    ASSERT_TRUE(http->UserInfo().Gamer.has_value());
    EXPECT_EQ(http->UserInfo().Gamer->GID, 0);
    EXPECT_EQ(http->UserInfo().Gamer->GunBasicUnlock, 5);
    EXPECT_EQ(http->UserInfo().Gamer->GunAdvanceUnlock, 6);
    EXPECT_EQ(http->UserInfo().Gamer->CharacterUnlock, 7);

    // A profile that exists is left alone.
    http->UserInfo().Gamer->GunBasicUnlock = 1;
    // The second scene carries the same unlock of 5, so the 1 that remains shows that an existing
    // profile is not filled in again.
    Load("Mission2", scene.dump());
    EXPECT_EQ(http->UserInfo().Gamer->GunBasicUnlock, 1);
}

// The expected page is the chapter index minus one: chapter 1 opens page 0 and chapter 3 opens
// page 2.
struct IntroCase {
    const char* name;
    int chapter, mission;
    bool restart;
    int page;  // -1: none
};
void PrintTo(const IntroCase& c, std::ostream* os) {
    *os << c.name;
}

class ManagerIntro : public ::testing::TestWithParam<IntroCase>, public MissionFixture {};

TEST_P(ManagerIntro, OpensOnTheFirstMissionOfChaptersOneToThreeUnlessRestarted) {
    const IntroCase& c = GetParam();
    Reply(MISSION_TYPE::STORY, c.chapter, c.mission);
    // Must be set before Load, since the manager reads the flag during the scene's first frame and
    // then clears it.
    http->IsRestartLevel = c.restart;
    Load("Mission", MissionScene());
    EXPECT_EQ(popups->log.Count("IntroPopup_Create"), c.page < 0 ? 0 : 1);
    // The page is compared just for the cases that open the popup; without one the fake's value
    // says nothing about this scene.
    if (c.page >= 0) {
        EXPECT_EQ(popups->introPage, c.page);
    }
    EXPECT_FALSE(http->IsRestartLevel) << "the first frame clears the restart flag";
}

// Chapter3Restarted differs from Chapter3 in the flag alone, so it isolates the restart rule. The
// last two cases each break one condition: a later mission, and chapter index 0, which has no
// intro here.
INSTANTIATE_TEST_SUITE_P(Chapters, ManagerIntro,
                         ::testing::Values(IntroCase{"Chapter1", 1, 0, false, 0},
                                           IntroCase{"Chapter3", 3, 0, false, 2},
                                           IntroCase{"Chapter3Restarted", 3, 0, true, -1},
                                           IntroCase{"SecondMission", 1, 1, false, -1},
                                           IntroCase{"FirstChapter", 0, 0, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// 4 and 0 lie just outside each end of the range. The call for chapter 1 at the end shows that the
// popup would have opened, so the zero count is not due to missing popups.
TEST_F(MissionTest, IntroOfChapterOutsideOneToThreeDoesNothing) {
    Load("Mission", MissionScene());
    gm()->ShowIntroOfChapter(4);
    gm()->ShowIntroOfChapter(0);
    EXPECT_EQ(popups->log.Count("IntroPopup_Create"), 0);
    gm()->ShowIntroChapter1();
    EXPECT_EQ(popups->introPage, 0);
}

// Real time adds up every frame in full: 0.1 + 0.1 + 0.5 = 0.7. Scaled time multiplies each frame
// by the time scale: 0.1 + 0.1 * 0.03 + 0 = 0.103.
TEST_F(MissionTest, ClocksRunInRealTimeWhileSlowedAndPaused) {
    Load("Mission", MissionScene());
    // Load has already run the scene's first frame, so the clocks start from zero here and the
    // sums below count just the frames of this test.
    EXPECT_FLOAT_EQ(gm()->RealDeltaTime(), 0) << "the first frame has no real delta";
    Frame(0.1);
    EXPECT_NEAR(gm()->RealDeltaTime(), 0.1f, 1e-4);
    EXPECT_NEAR(gm()->ScaledDeltaTime(), 0.1f, 1e-4);

    Time::SetTimeScale(0.03f);
    Frame(0.1);
    EXPECT_NEAR(gm()->RealDeltaTime(), 0.1f, 1e-4);
    EXPECT_NEAR(gm()->ScaledDeltaTime(), 0.003f, 1e-4);
    EXPECT_NEAR(gm()->RealTimeSinceLevelLoad(), 0.2f, 1e-4);
    EXPECT_NEAR(gm()->ScaledTimeSinceLevelLoad(), 0.103f, 1e-4);

    // Pausing works by setting the time scale to 0, so anything that must go on under a popup has
    // to use the real clocks.
    gm()->SetPause(true);
    EXPECT_TRUE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 0);
    Frame(0.5);
    EXPECT_NEAR(gm()->RealDeltaTime(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(gm()->ScaledDeltaTime(), 0);
    EXPECT_NEAR(gm()->RealTimeSinceLevelLoad(), 0.7f, 1e-4);
    EXPECT_NEAR(gm()->ScaledTimeSinceLevelLoad(), 0.103f, 1e-4);

    // Resuming sets the scale to 1 and does not return to the 0.03 from before the pause; slow
    // motion has to be started again by whoever wants it.
    gm()->SetPause(false);
    EXPECT_FALSE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MissionTest, GoingToTheBackgroundOpensThePausePopup) {
    Load("Mission", MissionScene());
    // The popup is expected at once, without a frame in between: the application may get no
    // further frames after it goes to the background.
    world_.SetApplicationPaused(true);
    EXPECT_EQ(popups->log.Count("PopupPause_Create"), 1);
    world_.SetApplicationPaused(false);
    EXPECT_EQ(popups->log.Count("PopupPause_Create"), 1) << "coming back does nothing";

    // Without the HUD's popups the game still pauses.
    withPopups = false;
    // The popups are switched off before Load so that the new scene starts without them. The pause
    // must then come from the manager itself, as no popup is there to stop the time.
    Load("Mission2", MissionScene());
    world_.SetApplicationPaused(true);
    EXPECT_TRUE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(MissionTest, WeeklyAndPvpMissionsOpenWithTheirSpeakerMessageAfterTwoSeconds) {
    Reply(MISSION_TYPE::WEEKLY_EVENT, 3, 0);
    Load("Mission", MissionScene());
    // Stops just short of the two seconds; the next 0.2 s bring the total to 2.1 and past them.
    // Checking both sides pins the delay down instead of merely showing that the message comes.
    RunReal(1.9);
    EXPECT_EQ(popups->log.Count("MessageInGamePopup_Create"), 0);
    RunReal(0.2);
    EXPECT_EQ(popups->log.Last("MessageInGamePopup_Create"),
              "MessageInGamePopup_Create(WEEKLY_EVENT_SWARMED_START_MESSAGE, true)");
    EXPECT_EQ(popups->log.Last("MessageInGamePopup_ShowNextMessageInGame"),
              "MessageInGamePopup_ShowNextMessageInGame(true)");
    ASSERT_EQ(popups->message.ListMessageData.size(), 1u);
    EXPECT_FLOAT_EQ(popups->message.ListMessageData[0].lifeTime, 5);
    EXPECT_TRUE(popups->message.NhanVat_CodeName.empty());

    // The PVP message has one fixed key, while the weekly one contains the name of the event.
    Reply(MISSION_TYPE::PVP);
    Load("Mission2", MissionScene());
    RunReal(2.1);
    EXPECT_EQ(popups->log.Last("MessageInGamePopup_Create"),
              "MessageInGamePopup_Create(PVP_START_MESSAGE, true)");

    Reply(MISSION_TYPE::STORY, 0, 1);
    Load("Mission3", MissionScene());
    RunReal(2.1);
    // The count begins anew with each Load, otherwise the messages of the two earlier scenes would
    // still be in it. Zero after 2.1 s therefore speaks for the story mission alone.
    EXPECT_EQ(popups->log.Count("MessageInGamePopup_Create"), 0);
}

TEST_F(MissionTest, TheWeatherTextureAndLightProbeStrengthAreShared) {
    Load("Mission",
         MissionScene({{"m_Weather", static_cast<int>(Weather::SNOW)}, {"LightProbeStrength", 2.5}}));
    // The strength is in place right after Load, whereas the texture is looked for after a short
    // run.
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("LightProbeStrength"), 2.5f);
    RunReal(0.2);
    engine::Texture* shared = engine::Shader::GetGlobalTexture("_WeatherShareTex");
    // Without this check two null pointers would compare equal below, and a missing texture would
    // pass as a shared one. The comparison itself relies on Resources::Load returning the same
    // object for the same path.
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, engine::Resources::Load<engine::Texture>("Texture/WeatherSnow"));
}

TEST_F(MissionTest, LowQualityThinsTheTerrainDetailAndKeepsTheLevelsDensity) {
    // The quality is stored before the SettingManager exists and the manager is created before the
    // scene, so LOW is already in force when the mission sets up its terrain.
    engine::PlayerPrefs::SetInt(SettingManager::kGraphicQuality, static_cast<int>(QualityCode::LOW));
    engine::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    Load("Mission",
         MissionScene(
             {}, json::array({{{"name", "Terrain"},
                               {"components",
                                {{{"type", "Terrain"}, {"fields", {{"detailObjectDensity", 0.8}}}}}}}})));
    auto* terrain = engine::Terrain::activeTerrain();
    ASSERT_NE(terrain, nullptr);
    // LOW keeps a fifth of the detail: 0.8 * 0.2 = 0.16. The mission manager remembers the level's
    // 0.8 separately, because the terrain's own field has been overwritten by then.
    EXPECT_NEAR(terrain->detailObjectDensity, 0.16f, 1e-6);
    EXPECT_FLOAT_EQ(gm()->GetArtTerrainDentailDensity(), 0.8f);

    // Going back to HIGH needs that remembered value. Had the thinned 0.16 been stored as the
    // level's density, the terrain would stay sparse after the switch.
    SettingManager::Instance()->SetGraphicQuality(QualityCode::HIGH);
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.8f) << "the settings restore the level's density";
}

}  // namespace
}  // namespace game::testing
