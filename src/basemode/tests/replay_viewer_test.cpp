// The replay viewer over the shipped base map scene with the real parts (mission manager, HUD,
// agents, the shipped units, replay character and popup templates) beside a menu scene of the
// shipped menu's shape: the additive load, the scene's preparation before its objects start, the
// replay on its clocks, the end and the clean-up, watching again, and closing while it loads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "basemode/BaseAttackOperations.h"
#include "basemode/BaseModeAdapter.h"
#include "basemode/battle/BSNSpawningManager.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/replay/BSNReplayEnemies.h"
#include "basemode/replay/PopupBSNReplay.h"
#include "basemode/replay/ReplayCharacter.h"
#include "basemode/replay/ReplayTopDownCamera.h"
#include "basemode/replay/TavikAIIllusion.h"
#include "basemode/testing/ReplayMenu.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupYes.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "net/HTTP.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;

// Differs from both steps that Attack records (0.0165 and 0.033), so a step left behind by a
// replay cannot pass for the menu's own.
constexpr float kMenuFixedStep = 0.04f;

// An attack on layout 1: the attacker walks north from the start through the top camera volume,
// a slow-motion phase in the middle; two units of wave 1 (gates 1 and 2) appear and die.
MissionReplayData Attack() {
    MissionReplayData run;
    // Seventeen samples, 2 units and 0.5 s apart: z = -17 at 0.5 s, -15 at 1 s, up to 15 at 8.5 s,
    // which is 4 units a second. The first sample lies at the scene player's start, so the walk
    // begins only after 0.5 s.
    for (int i = 0; i <= 16; ++i)
        run.ListPos.push_back(
            {0, 1, -17.0f + 2.0f * static_cast<float>(i), 0.5f + 0.5f * static_cast<float>(i)});
    run.ListRot = {{0, 0.5f}, {20, 4}, {0, 8}};
    // The physics step shrinks with the time scale: 0.0165 at half speed is the same 0.033 per
    // unit of scale as at full speed.
    run.ListTimeScale = {{0.5f, 0.0165f, 3}, {1, 0.033f, 4}};
    // The dead times 3.2 and 5.1 fall between the 0.5 s ticks, so a unit is still seen alive for a
    // moment after its recorded death.
    BsnEnemyData a{1, 1, 1, 1.0f, 3.2f, {-6, -6, -5}, {0, 0, 0}, {10, 9, 8}, {180, 180, 170}};
    BsnEnemyData b{2, 4, 1, 1.0f, 5.1f, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {10, 9, 8, 7, 6, 5, 4},
                   {}};
    run.ListEnemies = {a, b};
    // Later than the last position sample (8.5 s) and both deaths, so the whole track and both
    // units' ends are played before the scene goes.
    run.EndTime = 9.5f;
    run.PlayerName = "Raider";
    return run;
}

// Nothing moves between the lines of a test: loading, starting, replaying and unloading go on only
// while the test steps the world through Frame or WatchOnce.
class ReplayViewer : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};

    // The clocks are set after the menu scene is loaded and before a viewer opens, so they are the
    // values the viewer finds and must give back. The two frames let the menu run before a test
    // begins.
    void SetUp() override {
        ASSERT_TRUE(ConfigManager::ReadBuiltInConfigs());
        game::testing::SetPlayerOwningBase();
        game::testing::RegisterMenuShape();
        ASSERT_TRUE(SceneManager::LoadScene("Menu"));
        engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(kMenuFixedStep);
        world.StepFrames(2, 1.0 / 30);
    }

    // The viewer takes a run in its encoded form, so a run built here passes through the encoding
    // and the viewer's decoding as a received one does.
    static MissionReplayBinaryString Wire(const MissionReplayData& run) { return run.GenerateBinaryString(); }
    void Frame() { world.Step(1.0 / 30); }
    // All three objects must be found, so a menu that came back only in part does not count as
    // shown.
    static bool MenuShown() {
        return GameObject::Find("UI Root/Screens") && GameObject::Find("WorldMap3D") &&
               GameObject::Find("WorldCamera");
    }
    // Null until the base is loaded and again once it is unloaded; WatchOnce tells the start and
    // the end of a replay by this.
    static engine::Scene* BaseScene() { return SceneManager::GetSceneByName("BSN_map1"); }

    // What one watching shows: the attacker's track against the recording, when each unit came
    // and went (scaled seconds), and the end.
    struct Watch {
        float worstTrackError = 0;
        int frames = 0;
        // Keyed by the unit's index in spawnedEnemies, which the tests match with the same index
        // in ListEnemies. A unit that never came or never went has no entry.
        std::map<int, float> shown, gone;
        // The maximum starts far below any position on the map, so the first camera reading
        // replaces it.
        float cameraZStart = 0, cameraZMax = -1e9f;
        bool ended = false;
    };
    // Steps the world until the base scene has come and gone again. The limit is 1200 frames of
    // 1/30 s, or 40 s; a replay that does not finish by then returns with ended still false
    // instead of hanging the test.
    Watch WatchOnce() {
        Watch w;
        ReplayCharacter* attacker = nullptr;
        BSNReplayEnemies* defenders = nullptr;
        for (int i = 0; i < 30 * 40 && !w.ended; ++i) {
            Frame();
            // Without a base scene the replay is either still loading or already over. Having seen
            // the replay character before tells the two apart; after the unload its pointer is
            // only compared with null, never followed.
            if (!BaseScene()) {
                w.ended = attacker != nullptr;
                if (w.ended) break;
                continue;
            }
            if (!attacker) attacker = world.FindObjectOfType<ReplayCharacter>();
            if (!defenders) defenders = world.FindObjectOfType<BSNReplayEnemies>(true);
            IGameManager* gm = IGameManager::Instance();
            auto* camera = world.FindObjectOfType<ReplayTopDownCamera>();
            // Frames are counted only once the character, the game manager and the defenders all
            // exist, so the loading time does not enter the count.
            if (!attacker || !gm || !defenders) continue;
            ++w.frames;
            // TrackError reads through replayData, and the character is measured only while it is
            // enabled.
            if (attacker->enabled() && attacker->replayData) {
                const float t = gm->ScaledTimeSinceLevelLoad();
                w.worstTrackError = std::max(w.worstTrackError, TrackError(*attacker, t));
            }
            if (camera) {
                const float z = camera->transform()->position().z;
                // The count was raised above, so this is the second frame with all parts present.
                // The start stays 0 if no camera is found in that frame.
                if (w.frames == 2) w.cameraZStart = z;
                w.cameraZMax = std::max(w.cameraZMax, z);
            }
            for (std::size_t k = 0; k < defenders->spawnedEnemies.size(); ++k) {
                // A destroyed unit leaves its slot behind as null, so k keeps meaning the same
                // unit for the whole replay.
                GameObject* unit = defenders->spawnedEnemies[k].get();
                const int id = static_cast<int>(k);
                // The units exist before the replay starts, so being active, not existing, is what
                // counts as having come. Only the first such moment is kept.
                if (unit && unit->activeSelf() && !w.shown.count(id))
                    w.shown[id] = gm->ScaledTimeSinceLevelLoad();
                IHealthScript* h = unit ? unit->GetComponent<IHealthScript>() : nullptr;
                // A unit is gone when its object is destroyed or its health is used up, whichever
                // is seen first. It must have been shown before, so a slot that is empty from the
                // start is not taken for a death.
                if ((!unit || (h && h->health() <= 0)) && w.shown.count(id) && !w.gone.count(id))
                    w.gone[id] = gm->ScaledTimeSinceLevelLoad();
            }
        }
        return w;
    }
    // The attacker against the recorded samples joined by straight lines (lowered by yOffset),
    // from its start point (the scene player's) at 0.
    static float TrackError(const ReplayCharacter& a, float t) {
        const auto& list = a.replayData->ListPos;
        // The start point is not lowered by yOffset, unlike the samples. Before 0.5 s the expected
        // height therefore slides from 1 to 1 - yOffset while z stays at -17.
        Vector3 p0(0, 1, -17);
        float t0 = 0;
        // Stands when t is at or past the last sample: the character is expected to wait there
        // until the end. The list must not be empty.
        Vector3 expected = Vector3(list.back().x, list.back().y - a.yOffset, list.back().z);
        for (const PositionData& s : list) {
            const Vector3 p(s.x, s.y - a.yOffset, s.z);
            // At t = 1.25 the samples at 0.5 and 1 are passed over, leaving t0 = 1 and z = -15;
            // the next one is z = -13 at 1.5, so the blend is 0.5 and z = -14. The strict
            // comparison also keeps the divisor above zero, since t is at least t0 here.
            if (t < s.time) {
                expected = Vector3::Lerp(p0, p, (t - t0) / (s.time - t0));
                break;
            }
            t0 = s.time;
            p0 = p;
        }
        return Vector3::Distance(a.transform()->position(), expected);
    }
};

TEST_F(ReplayViewer, TheBaseLoadsBesideTheMenuAndIsPreparedBeforeItsObjectsStart) {
    // The player's last match left its start reply behind: the replay's scene plays no opponent.
    HTTPStartMissionResponse match;
    // A match against another player with a replay of its own is what would bring an opponent into
    // the scene if the base read this reply; the checks for ai_avatar and TavikAIIllusion below
    // depend on it.
    match.Type = MISSION_TYPE::PVP;
    match.SceneName = "C1L6";
    match.Replay = Wire(Attack());
    HTTP::Instance()->PreviousStartMissionResponse = match;
    PopupBSNReplay* viewer = PopupBSNReplay::Create(Wire(Attack()));
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(MenuShown()) << "the menu's screens and 3D objects are hidden at once";
    // Stops at the first frame in which the base is there. Stepping further would let its objects
    // start, and the checks below are about the state before that.
    for (int i = 0; i < 10 && !BaseScene(); ++i) Frame();
    ASSERT_NE(BaseScene(), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Menu"), nullptr) << "loaded beside the menu";
    EXPECT_EQ(SceneManager::GetActiveScene(), BaseScene());

    IGameManager* gm = IGameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->IsReplaying());
    EXPECT_FALSE(BehaviourOf(gm)->started()) << "in replay mode before its start";
    auto* spawner = world.FindObjectOfType<BSNSpawningManager>(true);
    ASSERT_NE(spawner, nullptr);
    // The ordinary spawner is switched off, and BSNReplayEnemies on the same object supplies the
    // units.
    EXPECT_FALSE(spawner->enabled());
    auto* defenders = spawner->GetComponent<BSNReplayEnemies>();
    ASSERT_NE(defenders, nullptr);
    ASSERT_EQ(defenders->spawnedEnemies.size(), 2u);
    // The units keep the order of the recording: index 1 is the second record, whose gate is 2.
    EXPECT_EQ(defenders->spawnedEnemies[1]->transform()->parent()->gameObject()->name(), "Gate2");
    ReplayCharacter* attacker = world.FindObjectOfType<ReplayCharacter>();
    ASSERT_NE(attacker, nullptr);
    EXPECT_EQ(attacker->transform()->position(), Vector3(0, 1, -17)) << "at the scene player's start";
    EXPECT_EQ(FindMainPlayer(), attacker->GetComponent<ITavikFPSController>())
        << "the scene's player is gone; the disguised attacker stands in";
    GameObject* camera = GameObject::Find("ReplayTopDownCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_EQ(BaseModeRun::Current()->MapDefData()->ID, 5) << "the user's own base map";

    // Now the objects may start; what was prepared has to hold afterwards, too.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(BehaviourOf(gm)->started());
    EXPECT_EQ(gm->ai_avatar(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<TavikAIIllusion>(), nullptr) << "no opponent of its own";
    EXPECT_TRUE(attacker->enabled());
}

TEST_F(ReplayViewer, TheReplayPlaysToItsEndAndTheMenuComesBackAsItWas) {
    const MissionReplayData run = Attack();
    PopupBSNReplay* viewer = PopupBSNReplay::Create(Wire(run));
    ASSERT_NE(viewer, nullptr);
    const Watch first = WatchOnce();
    ASSERT_TRUE(first.ended);
    // At 4 units a second the character covers about 0.13 units in a frame of 1/30 s, so even a
    // lag of one frame would exceed this limit.
    EXPECT_LT(first.worstTrackError, 1e-3f) << "the attacker's track is the recorded one";
    // Units come at the first tick (0.5 s apart) after their spawn time and die at the first after
    // their dead time.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // Both entries are asserted first because at() throws for a missing key.
        ASSERT_TRUE(first.shown.count(k));
        ASSERT_TRUE(first.gone.count(k));
        EXPECT_GT(first.shown.at(k), run.ListEnemies[static_cast<std::size_t>(k)].spawnTime);
        // One tick of 0.5 s plus 0.1 s for the frames around it. Both units must come after 1.0
        // and by 1.6 s; the first must go after 3.2 and by 3.8 s, the second after 5.1 and by 5.7
        // s.
        EXPECT_LE(first.shown.at(k), run.ListEnemies[static_cast<std::size_t>(k)].spawnTime + 0.6f);
        EXPECT_GT(first.gone.at(k), run.ListEnemies[static_cast<std::size_t>(k)].deadTime);
        EXPECT_LE(first.gone.at(k), run.ListEnemies[static_cast<std::size_t>(k)].deadTime + 0.6f);
    }
    EXPECT_GT(first.cameraZMax, first.cameraZStart) << "the camera followed the attacker north";

    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The last recorded phase runs at 0.033, so 0.04 can be here only if the viewer put it back.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), kMenuFixedStep) << "the step the viewer found";
    ASSERT_EQ(PopupBSNReplay::instance().get(), viewer) << "the viewer stays open";
    ASSERT_TRUE(viewer->replayButton);
    EXPECT_TRUE(viewer->replayButton->activeSelf());

    // Watching again plays a freshly loaded scene the same way.
    viewer->OnClickReplayButton();
    EXPECT_FALSE(viewer->replayButton->activeSelf());
    // WatchOnce looks up the scene's parts anew, as those of the first showing went with their
    // scene.
    const Watch second = WatchOnce();
    ASSERT_TRUE(second.ended);
    EXPECT_LT(second.worstTrackError, 1e-3f);
    EXPECT_EQ(second.shown.size(), first.shown.size());
    EXPECT_EQ(second.gone.size(), first.gone.size());
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), kMenuFixedStep);

    viewer->OnBackBtnClick();
    Frame();
    EXPECT_FALSE(PopupBSNReplay::instance());
    EXPECT_TRUE(MenuShown());
}

TEST_F(ReplayViewer, TheBackKeyWhileTheBaseLoadsUnloadsItOnceLoaded) {
    ASSERT_NE(PopupBSNReplay::Create(Wire(Attack())), nullptr);
    // No frame has run since Create, so the load is still under way when the viewer closes.
    PopupBSNReplay::instance()->OnBackBtnClick();
    EXPECT_FALSE(PopupBSNReplay::instance());
    // Enough frames for the load to finish and the unload to follow; an idle scene left beside the
    // menu would show in the scene count.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(BaseScene(), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), kMenuFixedStep);
}

// Another player's crafted attack is refused before anything loads: the player is told, the menu's
// clocks are as they were, and the next replay plays as ever.
TEST_F(ReplayViewer, ACraftedReplayIsRefusedAndTheNextOnePlaysNormally) {
    std::string units = "[";
    // The comma goes before each record but the first, which keeps the text a well-formed JSON
    // array: its size is the only thing out of the ordinary.
    for (int i = 0; i < 20000; ++i) units += std::string(i ? "," : "") + R"({"spawnGate":1,"type":1,"level":1})";
    units += "]";
    struct Case {
        const char* name;
        // craftRun changes the run before it is encoded, craftWire the encoded strings afterwards.
        // Each case sets one of them, and the empty one is skipped.
        std::function<void(MissionReplayData&)> craftRun;
        std::function<void(MissionReplayBinaryString&)> craftWire;
    } const cases[] = {
        {"a physics step of 1e-30 s", [](MissionReplayData& r) { r.ListTimeScale[0].fixedDeltaTime = 1e-30f; }, {}},
        {"a physics step of 1e-6 s", [](MissionReplayData& r) { r.ListTimeScale[0].fixedDeltaTime = 1e-6f; }, {}},
        {"a time scale that is no number",
         [](MissionReplayData& r) { r.ListTimeScale[1].timeScale = std::numeric_limits<float>::quiet_NaN(); }, {}},
        {"20,000 unit records", {}, [&](MissionReplayBinaryString& w) { w.ListEnemiesString = units; }},
        {"a 10 MB run", {}, [](MissionReplayBinaryString& w) { w.ListFireString.assign(std::size_t{10} << 20, 'A'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionReplayData run = Attack();
        if (c.craftRun) c.craftRun(run);
        MissionReplayBinaryString wire = Wire(run);
        if (c.craftWire) c.craftWire(wire);
        // Made anew for each case and before Create, so the warning found is the one of this case.
        engine::LogCapture log;
        EXPECT_EQ(PopupBSNReplay::Create(wire), nullptr);
        EXPECT_TRUE(log.Contains("the replay is refused", engine::LogLevel::Warn));
        ASSERT_TRUE(PopupYes::instance());
        EXPECT_EQ(PopupYes::instance()->titleLabel->text(), LocalizedText::Get("PopupBSNReplay_UnplayableTitle"));
        // Otherwise the popup of this case could satisfy the next case's check.
        PopupYes::DestroyPopup();
        // A load that had been started in spite of the refusal would get the time to show up in
        // the scene count.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(SceneManager::sceneCount(), 1) << "nothing was loaded";
        EXPECT_TRUE(MenuShown());
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), kMenuFixedStep);
    }
    ASSERT_NE(PopupBSNReplay::Create(Wire(Attack())), nullptr);
    const Watch watch = WatchOnce();
    EXPECT_TRUE(watch.ended);
    EXPECT_EQ(watch.gone.size(), 2u);
    // A time scale that is no number would spoil the clock for good, since adding to NaN gives NaN
    // again.
    EXPECT_TRUE(std::isfinite(engine::Time::time())) << "the menu's clock stays a number";
}

// A found defender's base that claims more waves than a base can have (a rewritten reply) is not
// offered for a battle: the player is told, and no map is kept for one.
TEST_F(ReplayViewer, ABaseNoDefenderCanHaveIsNotOfferedForABattle) {
    // The largest int is tried as well because adding even one to it overflows.
    for (int waves : {10'000'000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(waves);
        // A copy of the user's own valid map, so the wave count is the only thing wrong with it
        // and the stored record stays as it is.
        BSNMapInfo map = *HTTP::Instance()->UserInfo().GetUserMapInfoByMID(5);
        map.WaveNuber = waves;
        // The run is given the map first, so finding none below shows that the refusal cleared it.
        BaseModeRun::Current()->SetMapDefData(map);
        engine::LogCapture log;
        bsn::ShowRevengeMatch(map, "Raider", 5000);
        EXPECT_TRUE(log.Contains("the defender's base is refused", engine::LogLevel::Warn));
        EXPECT_FALSE(PopupBSNMatchInfo::instance());
        EXPECT_FALSE(BaseModeRun::Current()->MapDefData());
        ASSERT_TRUE(PopupYes::instance());
        EXPECT_EQ(PopupYes::instance()->titleLabel->text(), LocalizedText::Get("PopupBSNMatch_RefusedTitle"));
        PopupYes::DestroyPopup();
        Frame();
    }
}

TEST_F(ReplayViewer, NoViewerOpensWithoutABaseMapOrWithoutARun) {
    // What the player is told instead, and the base scene is never loaded.
    MissionReplayBinaryString undecodable = Wire(Attack());
    // Only these two fields are damaged: one holds characters outside the base64 alphabet, the
    // other is shorter than a full group of four.
    undecodable.ListPosString = "not base64 at all";
    undecodable.ListRotString = "AAA";
    const struct {
        const char* what;
        MissionReplayBinaryString replay;
        bool withBase;
        const char* title;
    } cases[] = {
        {"an empty recording", MissionReplayBinaryString{}, true, "PopupBSNReplay_UnplayableTitle"},
        {"a recording that does not decode", undecodable, true, "PopupBSNReplay_UnplayableTitle"},
        {"no base map record", Wire(Attack()), false, "PopupBSNReplay_NoBaseTitle"},
    };
    // Every case starts from this copy, so taking away the map list in one case does not reach
    // into another.
    const HTTPUserInfo withBase = HTTP::Instance()->UserInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HTTPUserInfo user = withBase;
        if (!c.withBase) user.BSNMapInfoList.reset();
        HTTP::Instance()->SetUserInfo(user);
        EXPECT_EQ(PopupBSNReplay::Create(c.replay), nullptr);
        ASSERT_TRUE(PopupYes::instance());
        ASSERT_TRUE(PopupYes::instance()->titleLabel);
        EXPECT_EQ(PopupYes::instance()->titleLabel->text(), LocalizedText::Get(c.title));
        // Closed as a player would close it; after a few frames the popup must be gone and the
        // menu still in place.
        PopupYes::instance()->OnYesClick();
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_FALSE(PopupYes::instance());
        EXPECT_EQ(SceneManager::sceneCount(), 1);
        EXPECT_TRUE(MenuShown());
    }
}

}  // namespace
}  // namespace game::basemodetest
