// The figures that play a recorded run back: the ghost opponent of player-versus-player matches
// (the shipped "Prefabs/Illusion/Illusion") on the mission's real clock, and the replay viewer's
// attacker (the shipped "Prefabs/ReplayCharacter") on its scaled clock, against a clocked mission
// manager, the HUD and popup doubles and the player double.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "basemode/replay/ReplayCharacter.h"
#include "basemode/replay/TavikAIIllusion.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/LineRenderer.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "mission_player_fixture.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;
using engine::Vector3;

PositionData P(float x, float y, float z, float t) {
    return {x, y, z, t};
}

// Gives an event with just one of its two jump times set: the take-off time when start is true,
// the landing time otherwise.
OtherData Jump(float t, bool start) {
    OtherData o;
    if (start)
        o.SetJumpStart(t);
    else
        o.SetJumpEnd(t);
    return o;
}

OtherData Weapon(float t, WeaponMode mode, WeaponName name) {
    OtherData o;
    // The event stores the mode and the name as plain integers, so the enum values are cast here.
    o.SetChangeWeapon(t, static_cast<int>(mode), static_cast<int>(name));
    return o;
}

// The run: from the start point to (0,0,10) by 1 s, east to (4,0,10) by 2 s, north to (4,0,14) by 3 s;
// heading 0 at 1 s, 90 at 2 s.
MissionReplayData Recorded(float endTime, std::vector<OtherData> events = {}) {
    MissionReplayData run;
    // The last sample is at 3 s, so a run that is to be accepted from its wire form needs an
    // endTime of at least that; the refusal test passes 1.5 to break this. The headings below stop
    // at 2 s, so 90 has to last for the rest of the run.
    run.ListPos = {P(0, 0, 10, 1), P(4, 0, 10, 2), P(4, 0, 14, 3)};
    run.ListRot = {{0, 1}, {90, 2}};
    run.ListOther = std::move(events);
    run.EndTime = endTime;
    run.PlayerName = "Rival";
    return run;
}

// Where the run puts its figure at `t` (start point `from` at 0): the samples joined by straight lines.
Vector3 Expected(const std::vector<PositionData>& list, Vector3 from, float t, float yOffset = 0) {
    // t0 and p0 hold the end of the segment before the one being tried. The start point counts as
    // a sample at time 0.
    float t0 = 0;
    Vector3 p0 = from;
    for (const PositionData& s : list) {
        const Vector3 p(s.x, s.y - yOffset, s.z);
        // The strict comparison keeps the divisor above zero: t is at least t0 here, so a sample
        // that shares its time with the one before is passed over. From (0,0,-2) at t = 0.5 the
        // first sample gives the fraction 0.5 and z = 4; at t = 1.5 the second gives x = 2.
        if (t < s.time) return Vector3::Lerp(p0, p, (t - t0) / (s.time - t0));
        t0 = s.time;
        p0 = p;
    }
    // Past the last sample the figure stays on it; an empty list gives the start point.
    return p0;
}

// Sets up the world, the clocked mission manager, the doubles and the player for both figures. The
// pointers are plain and filled by the constructor; the tests read their fields and call logs
// directly.
class ReplayFigures : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    FakeGameManager* gm = nullptr;
    FakeGUIManager* gui = nullptr;
    FakeMissionPopups* popups = nullptr;
    FakeTavikFPSController* player = nullptr;

    ReplayFigures() {
        // gtest builds the fixture anew for each test, so the built-in configs are read before
        // every one of them. SetLoseChance changes its one value after this read.
        ConfigManager::ReadBuiltInConfigs();
        gm = GameObject::Create(names::kGameManager)->AddComponent<ClockedGameManager>();
        gui = FakeGUIManager::Create();
        popups = FakeMissionPopups::Install();
        player = FakeTavikFPSController::Create();
        player->transform()->SetPosition(Vector3(0, 0, 0));
        world.StepFrames(1, 0.1);  // the clocks start
    }

    // The shipped ghost, bound to `run`.
    TavikAIIllusion* Ghost(const MissionReplayData& run) {
        TavikAIIllusion* ghost = Ghost();
        // EXPECT_NE in Ghost() records a failure but does not stop, so the pointer can still be
        // null here.
        if (ghost) ghost->SetReplayData(run);
        return ghost;
    }
    // The same for the run as the start reply brings it, bound as the mission manager binds it.
    TavikAIIllusion* Ghost(const MissionReplayBinaryString& wire) {
        TavikAIIllusion* ghost = Ghost();
        // Takes the wire strings instead of the decoded run, which is the path where a run is
        // checked and can be refused.
        if (ghost) ghost->SetReplayText(wire);
        return ghost;
    }
    TavikAIIllusion* Ghost() {
        GameObject* go = engine::Instantiate(engine::Resources::Load<GameObject>(names::kPrefabIllusion));
        auto* ghost = go ? go->GetComponent<TavikAIIllusion>() : nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a pointer. Callers therefore have to cope with null.
        EXPECT_NE(ghost, nullptr);
        return ghost;
    }
    // Call this before Ghost(): the time of death is already drawn when Ghost() returns, as the
    // tests read mLoseTime without stepping a frame. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void SetLoseChance(int percent) {
        auto text = world.resources().ReadAssetFile("Resources/Config/Other.json");
        ASSERT_TRUE(text);
        nlohmann::json other = nlohmann::json::parse(*text);
        // Only this value is replaced in the shipped file, so the rest of the config stays as
        // shipped.
        other["LosePvPMode"] = percent;
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()));
    }
    // Steps frames of `dt` real seconds until the mission manager's real clock reads `t`.
    void RunTo(float t, float dt = 0.1f) {
        while (gm->realTimeSinceLevelLoad + 1e-4f < t) world.Step(dt);
    }
};

TEST_F(ReplayFigures, TheGhostWalksTheRunOnTheRealClockOneSamplePerFrame) {
    engine::Time::SetTimeScale(0.03f);  // the time freeze does not slow the ghost
    // The player is moved before the ghost is made, because the ghost takes its start point from
    // the player when it is bound.
    player->transform()->SetPosition(Vector3(0, 0, -2));
    TavikAIIllusion* ghost = Ghost(Recorded(20));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->transform()->position(), Vector3(0, 0, -2))
        << "the ghost starts where the player stands";
    // This refers into the ghost's own run, which the ghost drops when the run ends. The end at 20
    // s is far beyond the last reading at 4 s, so the reference holds for the whole loop.
    const auto& samples = ghost->m_ReplayData->ListPos;
    // The times cover the middle of the three segments, the samples themselves and one moment
    // after the last. At 0.5 the ghost should be at (0,0,4), at 1.5 at (2,0,10), at 2.5 at
    // (4,0,12), and at 4 still at (4,0,14).
    for (float t : {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f}) {
        // RunTo stops on the first frame that reaches the time, with a tolerance of 1e-4 s.
        // Without it a clock that reads 0.99999 after its tenths are summed would cost one more
        // frame and shift the expected position.
        RunTo(t);
        SCOPED_TRACE(t);
        EXPECT_LT(Vector3::Distance(ghost->transform()->position(), Expected(samples, Vector3(0, 0, -2), t)),
                  1e-3f);
    }
    EXPECT_NEAR(ghost->transform()->eulerAngles().y, 90, 0.01f) << "the last heading stays";

    // A long frame passes one sample; the next frames catch up.
    TavikAIIllusion* late = Ghost(Recorded(20));
    const float t0 = gm->realTimeSinceLevelLoad;
    // The clock already reads about 4 s, past all the samples of Recorded(), so they are replaced
    // by the same path counted from now. This is done after binding but before the first frame,
    // and the number of samples stays three.
    late->m_ReplayData->ListPos = {P(0, 0, 10, t0 + 1), P(4, 0, 10, t0 + 2), P(4, 0, 14, t0 + 3)};
    // At t0 + 2.5 two samples are already past, and by time alone the ghost would be at (4,0,12).
    // One frame passes only the first, so the ghost is clamped to the end of the second segment.
    world.Step(2.5);
    EXPECT_LT(Vector3::Distance(late->transform()->position(), Vector3(4, 0, 10)), 1e-3f)
        << "held at the second sample, not on the segment after it";
    // This frame passes the second sample. The clock reads t0 + 2.6, so the fraction of the last
    // segment is 0.6 and z is 10 + 0.6 * 4 = 12.4.
    world.Step(0.1);
    EXPECT_LT(Vector3::Distance(late->transform()->position(), Vector3(4, 0, 12.4f)), 1e-3f);
}

TEST_F(ReplayFigures, SamplesWithOneTimeSnapToTheLaterOneWithoutMovement) {
    MissionReplayData run = Recorded(20);
    // The second and third samples share the time 0.95, which makes a segment of zero duration and
    // 3 units of length. Frames of 0.1 s fall at 0.9 and 1.0, so 0.95 is first passed by the frame
    // at 1.0 s, where the test looks.
    run.ListPos = {P(0, 0, 1, 0.5f), P(0, 0, 1, 0.95f), P(3, 0, 1, 0.95f), P(3, 0, 5, 2)};
    TavikAIIllusion* ghost = Ghost(run);
    RunTo(1.0f);
    // Since a frame passes one sample, the frame at 1.0 s moves next from 1 to 2 and leaves the
    // ghost on the zero-length segment. If this did not hold, the checks below would look at an
    // ordinary segment and prove nothing.
    ASSERT_EQ(ghost->positions.next, 2) << "on the segment without length";
    const Vector3 at = ghost->transform()->position();
    ASSERT_FALSE(std::isnan(at.x));
    EXPECT_LT(Vector3::Distance(at, Vector3(3, 0, 1)), 1e-3f) << "at the later sample at once";
    // A division by the segment's duration of 0 could also reach the animator's movement
    // parameters, so they are checked apart from the position.
    EXPECT_FALSE(std::isnan(ghost->animator->GetFloat("Forwards")));
    EXPECT_FALSE(std::isnan(ghost->animator->GetFloat("Horizontal")));
}

// One way for the match to end. ghostDies picks which of the two sets of checks the test runs.
struct MatchEndCase {
    const char* name;
    // The percentage written to LosePvPMode. Only 0 and 100 are used, so the outcome of the draw
    // is certain.
    int loseChance;
    // When true, SetPlayerDieTrack(true) is called before the first frame, and the ghost then has
    // to live to the end of its run although a death was drawn.
    bool playerDiesFirst;
    bool ghostDies;
};

TEST_F(ReplayFigures, TheMatchEndsByTheDeathDrawOrByTheRunsEnd) {
    const MatchEndCase cases[] = {
        {"chance 100: the ghost always dies", 100, false, true},
        {"chance 0: it never dies; its run ends first", 0, false, false},
        {"the player died before the scheduled death", 100, true, false},
    };
    for (const MatchEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetLoseChance(c.loseChance);
        // The cases share one mission manager, so its log and its result flags are cleared;
        // otherwise the result of one case would show up in the next.
        gm->log = {};
        gm->winAlready = gm->losePvp = gm->isPVPWinByDoiThuDie = false;
        // The clock runs on from case to case, so the end is set 30 s from now and not at a fixed
        // time.
        TavikAIIllusion* ghost = Ghost(Recorded(gm->realTimeSinceLevelLoad + 30));
        // Copied now, because m_ReplayData is gone once the run has ended.
        const float end = ghost->m_ReplayData->EndTime;
        if (c.loseChance == 100) {
            // The death is drawn between 40% and 90% of EndTime. These are shares of the end as
            // the mission clock reads it, not of the time left: with an end at 30 s the bounds are
            // 12 s and 27 s.
            EXPECT_GE(ghost->mLoseTime, end * 0.4f - 1e-3f);
            EXPECT_LE(ghost->mLoseTime, end * 0.9f + 1e-3f);
        } else {
            // A time of 0 means that no death is scheduled.
            EXPECT_EQ(ghost->mLoseTime, 0);
        }
        if (c.playerDiesFirst) ghost->SetPlayerDieTrack(true);
        // The extra 0.1 s is one frame of RunTo, so the frame that brings the event has surely
        // run.
        RunTo(c.ghostDies ? ghost->mLoseTime + 0.1f : end + 0.1f);
        if (c.ghostDies) {
            EXPECT_TRUE(ghost->illusionLose);
            EXPECT_GE(ghost->animator->GetInteger("die_random"), 1);
            EXPECT_LE(ghost->animator->GetInteger("die_random"), 3);
            // The result flags and the message are set at the death itself; only the call to OnWin
            // waits.
            EXPECT_TRUE(gm->winAlready);
            EXPECT_TRUE(gm->isPVPWinByDoiThuDie);
            EXPECT_EQ(gm->pvpWinLoseMessage, LocalizedText::Get("PVPIllusionDead"));
            EXPECT_EQ(gui->warningText, LocalizedText::Get("PVPIllusionDead"));
            EXPECT_TRUE(gui->warningRealTime);
            // The death came about a frame earlier, so 3.8 s more stay just within the four
            // seconds. The next 0.4 s go past them.
            RunTo(gm->realTimeSinceLevelLoad + 3.8f);
            EXPECT_EQ(gm->log.Count("OnWin"), 0) << "four seconds of real time first";
            RunTo(gm->realTimeSinceLevelLoad + 0.4f);
            EXPECT_EQ(gm->log.Count("OnWin"), 1);
            EXPECT_EQ(gm->log.Count("OnMainPlayDie"), 0);
        } else {
            EXPECT_FALSE(ghost->m_ReplayData) << "the run is over";
            EXPECT_TRUE(gm->losePvp);
            // The race is lost as soon as the run ends: revival is disabled then, once, while
            // OnMainPlayDie follows four seconds later.
            EXPECT_EQ(gm->log.Count("DisableRevival"), 1);
            EXPECT_EQ(gm->pvpWinLoseMessage, LocalizedText::Get("PVPLoseReason"));
            RunTo(gm->realTimeSinceLevelLoad + 4.1f);
            EXPECT_EQ(gm->log.Count("OnMainPlayDie"), 1);
            EXPECT_EQ(gm->log.Count("OnWin"), 0);
        }
        // Without this the ghost of a finished case would stay in the world and go on acting on
        // the shared mission manager during the next one.
        engine::Destroy(ghost->gameObject());
    }
}

TEST_F(ReplayFigures, TheNearEndWarningComesOnceTenSecondsBeforeTheEnd) {
    // The run ends 12 s from now, so the warning is due 2 s from now. The checks at 1.5 s and 2.5
    // s lie on either side of that.
    TavikAIIllusion* ghost = Ghost(Recorded(gm->realTimeSinceLevelLoad + 12));
    RunTo(gm->realTimeSinceLevelLoad + 1.5f);
    EXPECT_FALSE(popups->messageOpen);
    RunTo(gm->realTimeSinceLevelLoad + 1.0f);
    ASSERT_TRUE(popups->messageOpen);
    ASSERT_EQ(popups->message.ListMessageData.size(), 1u);
    EXPECT_EQ(popups->message.ListMessageData[0].Name, "PVPNearEndWarning");
    EXPECT_EQ(popups->message.ListMessageData[0].lifeTime, 5);
    EXPECT_EQ(popups->log.Count("MessageInGamePopup_ShowNextMessageInGame"), 1);
    // About 7.5 s of the run are left after this, so the ghost is still inside the warning period
    // and could warn again.
    RunTo(gm->realTimeSinceLevelLoad + 2);
    EXPECT_EQ(popups->log.Count("MessageInGamePopup_Create"), 1) << "shown once";

    // A run shorter than ten seconds warns on its first frame.
    popups->log = {};
    // The first ghost is still playing but has already warned, so the one popup counted after the
    // log was cleared belongs to this run.
    Ghost(Recorded(gm->realTimeSinceLevelLoad + 5));
    world.Step(0.1);
    EXPECT_EQ(popups->log.Count("MessageInGamePopup_Create"), 1);
    (void)ghost;
}

TEST_F(ReplayFigures, AJumpHoldsItsAnimationUntilHalfASecondBeforeTheLanding) {
    // Events 0 to 3 are the take-offs at 1 and 1.5 s and the landings at 3 and 4 s; event 4 is the
    // take-off at 10 s. The first jump holds the animation from 1.5 to 2.5 s. The last one holds
    // it from 10.5 to 13 s, as its landing comes 16 s after the take-off.
    const float t0 = gm->realTimeSinceLevelLoad;
    // A take-off landing 2 s later, a stray landing and a second take-off during a jump; then a
    // take-off whose landing is beyond 10 s behind another event.
    TavikAIIllusion* ghost =
        Ghost(Recorded(t0 + 60, {Jump(t0 + 1, true), Jump(t0 + 1.5f, true), Jump(t0 + 3, false),
                                 Jump(t0 + 4, false), Jump(t0 + 10, true),
                                 Weapon(t0 + 25, WeaponMode::HAND, WeaponName::NONE), Jump(t0 + 26, false)}));
    engine::Animator* a = ghost->animator.get();
    ASSERT_NE(a, nullptr);
    RunTo(t0 + 1.0f);
    EXPECT_TRUE(ghost->isJumping);
    RunTo(t0 + 1.4f);
    EXPECT_EQ(a->speed, 1);
    // This also shows that the stray take-off at 1.5 s does not restart the jump: the hold would
    // then begin at 2.0 s and the speed would still be 1 here.
    RunTo(t0 + 1.6f);
    EXPECT_EQ(a->speed, 0) << "held from 0.5 s after the take-off";
    RunTo(t0 + 2.4f);
    EXPECT_EQ(a->speed, 0);
    RunTo(t0 + 2.6f);
    EXPECT_EQ(a->speed, 1) << "released 0.5 s before the landing";
    RunTo(t0 + 4.2f);
    EXPECT_FALSE(ghost->isJumping);
    // The index points at the next event to come, the take-off at 10 s. Left unconsumed, a stray
    // event would block those behind it.
    EXPECT_EQ(ghost->m_NextOther_Index, 4) << "the stray take-off and landing are consumed";
    // 12.9 and 13.1 s lie on either side of the release, 3 s after the take-off at 10 s.
    RunTo(t0 + 12.9f);
    EXPECT_EQ(a->speed, 0);
    RunTo(t0 + 13.1f);
    EXPECT_EQ(a->speed, 1) << "no landing within 10 s: released after 3 s";
}

struct WeaponCase {
    WeaponMode mode;
    WeaponName name;
    const char* model;       // the model under GunRoot, or "" for none
    const char* controller;  // the ghost's controller afterwards
};

// One ghost goes through the cases in their order, and the order matters: the sniper case expects
// the controller that the launcher case left. The last two cases show that an empty hand or a
// blink brings the rifle controller back.
TEST_F(ReplayFigures, AWeaponChangeShowsTheGunModelAndItsController) {
    const WeaponCase cases[] = {
        {WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, "AR_AK47(Clone)", "AIAnimController/RIF_Controller"},
        {WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17, "PISTOL_GLOCK17(Clone)",
         "AIAnimController/PIS_Controller"},
        {WeaponMode::RPG7, WeaponName::AT_RPG7, "AT_RPG7(Clone)", "AIAnimController/RPG_Controller"},
        // A sniper has no controller of its own: the launcher's stays.
        {WeaponMode::SNIPER, WeaponName::SR_AWP, "SR_AWP(Clone)", "AIAnimController/RPG_Controller"},
        {WeaponMode::HAND, WeaponName::NONE, "", "AIAnimController/RIF_Controller"},
        {WeaponMode::BLINK, WeaponName::BLINK, "", "AIAnimController/RIF_Controller"},
    };
    TavikAIIllusion* ghost = Ghost(Recorded(60));
    for (const WeaponCase& c : cases) {
        SCOPED_TRACE(EnumName(c.name));
        // The event is called directly, so no frame passes between the change and the checks.
        ghost->ChangeWeaponEvent(c.mode, c.name);
        engine::Transform* root = ghost->GunRoot.get();
        ASSERT_NE(root, nullptr);
        // An empty model string starts with the terminating zero, which makes this false.
        if (*c.model) {
            // Exactly one child right after the call means that the former gun has already left
            // the root and does not linger until the end of the frame.
            ASSERT_EQ(root->childCount(), 1);
            EXPECT_EQ(root->GetChild(0)->gameObject()->name(), c.model);
        } else {
            EXPECT_EQ(root->childCount(), 0);
        }
        ASSERT_TRUE(ghost->animator->runtimeAnimatorController());
        EXPECT_EQ(ghost->animator->controller, c.controller);
    }
}

TEST_F(ReplayFigures, ARunWithoutSamplesIsNotPlayedAndTheGhostStands) {
    // With a chance of 100 a playable run would surely get a death time, so the 0 checked below
    // shows that the missing run, and not the luck of the draw, prevented it.
    SetLoseChance(100);
    player->transform()->SetPosition(Vector3(2, 0, 3));
    MissionReplayBinaryString broken;
    // No other string is set, so the conversion has no position samples to give.
    broken.ListPosString = "not base64!";
    TavikAIIllusion* ghost = Ghost(broken.ConvertToReplayData());
    EXPECT_FALSE(ghost->m_ReplayData);
    EXPECT_EQ(ghost->mLoseTime, 0) << "no death is drawn";
    RunTo(gm->realTimeSinceLevelLoad + 15);
    EXPECT_EQ(ghost->transform()->position(), Vector3(2, 0, 3));
    EXPECT_FALSE(gm->losePvp);
    EXPECT_EQ(gm->log.Count("OnMainPlayDie") + gm->log.Count("OnWin"), 0)
        << "the match ends by its other rules";
}


// A stored run with an EndTime of 0 would make every player matched against it lose at once, and a
// run of megabytes would be read whole before any check: each is refused (the large ones unread,
// with one log line), the player is told on the HUD, and the match is the mission's race alone. The
// next match's ghost plays as ever.
TEST_F(ReplayFigures, ARunThatNoMatchCanHaveRecordedIsRefusedAndTheGhostStands) {
    // With no death drawn, only the race could end the match here.
    SetLoseChance(0);
    std::string emptyUnits = "[{}";
    // The count starts at 1 because the first record is already in the string, which gives 300,000
    // in all.
    for (int i = 1; i < 300000; ++i) emptyUnits += ",{}";
    emptyUnits += "]";
    struct Case {
        const char* name;
        float endTime;
        // Points at the wire string that the case replaces with text. Null leaves the strings as
        // the run encoded them, and only endTime makes the run bad.
        std::string MissionReplayBinaryString::*list;
        std::string text;
    } const cases[] = {
        {"an EndTime of 0", 0, nullptr, {}},
        {"an EndTime that is no number", std::numeric_limits<float>::quiet_NaN(), nullptr, {}},
        {"an EndTime before its samples", 1.5f, nullptr, {}},
        {"a 10 MB run", 60, &MissionReplayBinaryString::ListFireString, std::string(std::size_t{10} << 20, 'A')},
        {"300,000 empty unit records", 60, &MissionReplayBinaryString::ListEnemiesString, emptyUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->log = {};
        // The text of the case before would otherwise satisfy the check below.
        gui->warningText.clear();
        MissionReplayBinaryString wire = Recorded(c.endTime).GenerateBinaryString();
        if (c.list) wire.*c.list = c.text;
        // Starts after the wire form is built, so it catches only what binding the run logs.
        engine::LogCapture log;
        TavikAIIllusion* ghost = Ghost(wire);
        EXPECT_FALSE(ghost->m_ReplayData);
        EXPECT_EQ(gui->warningText, LocalizedText::Get("PVPOpponentRefused"));
        EXPECT_TRUE(log.Contains("the opponent's run is refused", engine::LogLevel::Warn));
        const auto warnings = std::count_if(log.Lines().begin(), log.Lines().end(),
                                            [](const auto& l) { return l.level >= engine::LogLevel::Warn; });
        EXPECT_EQ(warnings, 1) << "one refusal, not a line a record";
        RunTo(gm->realTimeSinceLevelLoad + 15);
        EXPECT_FALSE(gm->losePvp);
        EXPECT_EQ(gm->log.Count("OnMainPlayDie"), 0) << "no loss at once";
        engine::Destroy(ghost->gameObject());
    }
    // Five cases of 15 s have gone by, so the end is counted from the present clock. The run
    // passes its checks, since this end lies far behind its last sample at 3 s.
    TavikAIIllusion* next = Ghost(Recorded(gm->realTimeSinceLevelLoad + 6).GenerateBinaryString());
    ASSERT_TRUE(next->m_ReplayData);
    // The run ends after 6 s, and the remaining 5 s also cover the four-second delay of the
    // match's end.
    RunTo(gm->realTimeSinceLevelLoad + 11);
    EXPECT_TRUE(gm->losePvp) << "a sound run races as ever";
}

// ---- the replay viewer's attacker

class ReplayAttacker : public ReplayFigures {
protected:
    // Binds the run right after the attacker is created, before a frame can step. The place given
    // is where its track starts, the zero vector by default. Null comes back, with a failure
    // recorded, if the template or its component is not there.
    ReplayCharacter* Attacker(const MissionReplayData& run, Vector3 at = Vector3::zero) {
        GameObject* tmpl = engine::Resources::Load<GameObject>(ReplayCharacter::kTemplate);
        GameObject* go = tmpl ? engine::Instantiate(tmpl, at, engine::Quaternion::identity) : nullptr;
        auto* attacker = go ? go->GetComponent<ReplayCharacter>() : nullptr;
        EXPECT_NE(attacker, nullptr);
        if (attacker) attacker->SetReplayData(run);
        return attacker;
    }
    // Scaled clock readings relative to now.
    float Scaled() const { return gm->scaledTimeSinceLevelLoad; }
};

TEST_F(ReplayAttacker, TheAttackerFollowsTheScaledClockAndReplaysTheTimeScale) {
    // Two clocks are in play: positions and headings are timed on the scaled clock, changes of the
    // time scale on the real one. Each needs its own starting value.
    const float r0 = gm->realTimeSinceLevelLoad, s0 = Scaled();
    MissionReplayData run;
    run.ListPos = {P(0, 1, 2, s0 + 0.5f), P(2, 1, 2, s0 + 1.0f), P(2, 1, 4, s0 + 1.5f)};
    run.ListRot = {{0, s0 + 0.5f}};
    // Slow time from 0.4 s of real time on, normal again from 0.6 s (a second change in the same
    // frame waits for the next).
    run.ListTimeScale = {{0.5f, 0.01f, r0 + 0.4f}, {1, 0.033f, r0 + 0.4f}};
    ReplayCharacter* attacker = Attacker(run);
    ASSERT_NE(attacker, nullptr);
    EXPECT_FALSE(attacker->GetComponent<ITavikFPSController>() &&
                 BehaviourOf(attacker->GetComponent<ITavikFPSController>())->enabled())
        << "the player controller on it is disguised and does nothing";

    RunTo(r0 + 0.4f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
    // Both changes are due at r0 + 0.4, but a frame takes one, so the slow phase lasts for exactly
    // this frame.
    world.Step(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the next change in the next frame";
    // Twenty frames at normal speed add 2 s to the scaled clock, which carries it through the
    // remaining segments and beyond the last sample at s0 + 1.5.
    for (int i = 0; i < 20; ++i) {
        world.Step(0.1);
        const float t = Scaled();
        EXPECT_LT(Vector3::Distance(attacker->transform()->position(),
                                    Expected(run.ListPos, Vector3::zero, t, attacker->yOffset)),
                  1e-3f)
            << "at " << t;
    }
    EXPECT_LT(Vector3::Distance(attacker->transform()->position(), Vector3(2, 1 - attacker->yOffset, 4)),
              1e-3f);

    // Dying switches the component off, so the attacker no longer follows its run.
    attacker->PlayDieAnimation();
    EXPECT_FALSE(attacker->enabled());
    EXPECT_GE(attacker->animator->GetInteger("die_random"), 1);
}

TEST_F(ReplayAttacker, ATimeRecordedOnAFrameIsReachedOnThatFrameDespiteTheClocksRounding) {
    // The recording's clock read its frames a hair off this one's (float rounding): a change at a
    // frame's time is taken on that frame, not by chance on the next; a time past it waits.
    const float r0 = gm->realTimeSinceLevelLoad, s0 = Scaled();
    MissionReplayData run;
    // The only position and heading lie 5 s ahead, far beyond the three frames stepped here, so
    // that the time scale is all there is to watch.
    run.ListPos = {P(0, 1, 2, s0 + 5.0f)};
    run.ListRot = {{0, s0 + 5.0f}};
    // At the first frame the clock is 5e-5 s short of the first change, which counts as reached.
    // At the second it is 0.01 s short of the other, which does not, so that change waits for the
    // frame at 0.3 s.
    run.ListTimeScale = {{0.5f, 0.01f, r0 + 0.1f + 5e-5f}, {1, 0.02f, r0 + 0.2f + 1e-2f}};
    ASSERT_NE(Attacker(run), nullptr);
    world.Step(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    world.Step(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "0.21 s is not reached at 0.2 s";
    world.Step(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ReplayAttacker, EachShotShowsALineForItsLifeTimeAndAPiercingShotStopsAtAShield) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0, 1.3f, 20));
    // The box is 1 deep and centred on z = 20, so its near face is at 19.5, where the line has to
    // end.
    wall->AddComponent<engine::BoxCollider>()->size = Vector3(40, 10, 1);
    const float s0 = Scaled();
    MissionReplayData run;
    // The only sample is 10 s ahead and has x and z of 0, so the attacker stays at z = 0 and the
    // end of the line depends on the targets alone.
    run.ListPos = {P(0, 1, 0, s0 + 10)};
    run.ListRot = {{0, s0 + 10}};
    run.ListFire = {{s0 + 0.2f, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {s0 + 0.25f, 0, 0, 0, 0, 0, 1, 1, 1, 1}};
    ReplayCharacter* attacker = Attacker(run);
    engine::LineRenderer* line = attacker->lineRenderer.get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->enabled());
    while (Scaled() < s0 + 0.2f) world.Step(1.0 / 30);
    ASSERT_TRUE(line->enabled());
    EXPECT_NEAR(line->GetPosition(1).z, 19.5f, 0.01f) << "to the wall ahead";
    // The second shot is due 0.05 s after the first. One frame of 1/30 s is too short for that,
    // two are enough.
    world.Step(1.0 / 30);
    world.Step(1.0 / 30);
    EXPECT_EQ(attacker->nextFireIndex, 2) << "the second shot came while the line showed";
    while (line->enabled() && gm->realTimeSinceLevelLoad < 5) world.Step(1.0 / 30);
    EXPECT_FALSE(line->enabled()) << "hidden after its life time";

    // A sniper shot through two hit boxes, a shield and a hit box behind it (hits come nearest
    // first): the line ends at the farther hit box before the shield.
    attacker->currentMode = WeaponMode::SNIPER;
    auto unit = [](const char* name, float z) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(0, 0, z));
        // The box is 1 deep, so its near face lies half a unit before the given z: 4.5 for Near,
        // 7.5 for Far and 14.5 for Behind.
        go->AddComponent<engine::BoxCollider>()->size = Vector3(1, 4, 1);
        go->AddComponent<FakeHitBox>();
    };
    unit("Near", 5);
    unit("Far", 8);
    unit("Behind", 15);
    engine::Mesh* quad = engine::Mesh::Create("quad");
    quad->SetVertices({Vector3(-2, -2, 0), Vector3(2, -2, 0), Vector3(2, 2, 0), Vector3(-2, 2, 0)});
    // The two triangles are listed in both windings, so the flat shield faces the shot whichever
    // side a ray may hit.
    quad->SetTriangles({0, 1, 2, 0, 2, 3, 2, 1, 0, 3, 2, 0});
    GameObject* shield = GameObject::Create("boss_shield_mesh");
    shield->transform()->SetPosition(Vector3(0, 0, 10));
    shield->AddComponent<engine::MeshCollider>()->SetMesh(quad);
    world.Step(1.0 / 30);
    // Fired directly and not from the run's list, whose two shots are already spent.
    attacker->GenerateBullet(FireData{0, 0, 0, 0, 0, 0, 1, 1, 1, -1});
    // The surfaces ahead lie at 4.5, 7.5, 10 (the shield), 14.5 and 19.5 (the wall). An end at 7.5
    // means that the shot went through Near and counted nothing from the shield on.
    EXPECT_NEAR(line->GetPosition(1).z, 7.5f, 0.01f);
}

}  // namespace
}  // namespace game::basemodetest
