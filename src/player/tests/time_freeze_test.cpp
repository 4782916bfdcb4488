// Time runs only while the player acts: the drop into slow time, the climb back, the physics step
// that follows, and the replay's time-scale entries.
#include <gtest/gtest.h>

#include "player_test_support.h"

namespace game::playertest {
namespace {

using engine::Input;
using engine::Time;

class TimeFreeze : public PlayerTest {
protected:
    void SetUp() override { BuildScene(); }
    // Idle until the physics step has come all the way down.
    void SettleSlow() { Frames(12); }
    struct Sample {
        float scale, step;
    };
    Sample Step() {
        Frames(1);
        return {Time::timeScale(), Time::fixedDeltaTime()};
    }
};

TEST_F(TimeFreeze, DropsAtOnceAndClimbsWhileTheStickIsHeld) {
    SettleSlow();
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.03f);
    ASSERT_FLOAT_EQ(Time::fixedDeltaTime(), 0.003f);
    const size_t entriesBefore = player->ReplayData.ListTimeScale.size();

    // A finger on the stick, above its centre: full speed forward.
    const engine::Vector2 stick = ScreenOf("MoveStick");
    TouchDown(1, stick + engine::Vector2(0, 80));
    const float climb = (1 - 0.03f) * 10 / 30.0f;  // per frame of 1/30 s real time
    float expectScale = 0.03f;
    float expectStep = 0.003f;
    for (int frame = 0; frame < 12; ++frame) {
        Sample s = Step();
        expectScale = std::min(expectScale + climb, 1.0f);
        expectStep = std::min(expectStep + 0.09f / 30, 0.033f);
        EXPECT_NEAR(s.scale, expectScale, 1e-5) << "frame " << frame;
        EXPECT_NEAR(s.step, expectStep, 1e-5) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "0.1 s of real time brings normal time back";
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-6);

    // The finger lifts: slow time in that frame, the step comes down at the same rate.
    TouchUp(1, stick + engine::Vector2(0, 80));
    Sample s = Step();
    EXPECT_FLOAT_EQ(s.scale, 0.03f);
    EXPECT_NEAR(s.step, 0.033f - 0.09f / 30, 1e-5);
    s = Step();
    EXPECT_NEAR(s.step, 0.033f - 2 * 0.09f / 30, 1e-5);

    // One replay entry per changed frame, each with the frame's scale, step and real level time.
    const auto& list = player->ReplayData.ListTimeScale;
    ASSERT_EQ(list.size() - entriesBefore, 10u + 2u) << "the step climbs for 10 frames; the last two held still";
    for (size_t i = entriesBefore + 1; i < list.size(); ++i)
        EXPECT_GT(list[i].realTimeWhenChangeHappened, list[i - 1].realTimeWhenChangeHappened);
    EXPECT_FLOAT_EQ(list.back().timeScale, 0.03f);
    EXPECT_FLOAT_EQ(list.back().fixedDeltaTime, Time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(list.back().realTimeWhenChangeHappened, gm->realTimeSinceLevelLoad);

    // Nothing changes while it stays slow: no more entries.
    Frames(15);
    const size_t settled = list.size();
    Frames(5);
    EXPECT_EQ(list.size(), settled);
}

TEST_F(TimeFreeze, WhatCountsAsActing) {
    struct Case {
        const char* what;
        float vertical;
        float stopSlow;
        bool forced, dead, deepFreeze, driving;
        float expectScale;  // after one frame from normal time
    };
    const Case cases[] = {
        {"idle", 0, 0, false, false, false, false, 0.03f},
        {"input exactly at the dead zone", 0.1f, 0, false, false, false, false, 0.03f},
        {"input just above the dead zone", 0.1001f, 0, false, false, false, false, 1},
        {"stop-slow timer running", 0, 0.5f, false, false, false, false, 1},
        {"normal time forced", 0, 0, true, false, false, false, 1},
        {"dead, though moving with the timer on", 1, 0.5f, true, true, false, false, 0.03f},
        {"deep freeze while moving", 1, 0, false, false, true, false, 0.03f},
        {"idle on a vehicle", 0, 0, false, false, false, true, 0.09f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->deadAlready = c.dead;
        player->DeepFreeze = c.deepFreeze;
        player->m_IsDriving = c.driving;
        player->SLOW_TIME_SCALE = 0.03f;
        player->SetForceStopSlowMotion(c.forced);
        player->SetStopSlowMotion(c.stopSlow);
        Input::SetAxis("Vertical", c.vertical);
        Time::SetTimeScale(1);
        Frames(1);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.expectScale);
        if (c.dead || c.deepFreeze) {
            EXPECT_FLOAT_EQ(player->m_StopSlowMotionTimer, c.stopSlow) << "kept while slow";
        }
        EXPECT_EQ(player->GetSlowRatio(), c.driving ? 11 : 33);
    }
}

TEST_F(TimeFreeze, AShotGivesNormalTimeForItsStopSlowTime) {
    SettleSlow();
    player->SetStopSlowMotion(0.05f);
    // The timer drains by each frame's scaled time while the scale climbs: 0.001, 0.0118, 0.0226,
    // 0.0333 s, so four frames of normal time, slow again in the fifth.
    int normalFrames = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        if (player->TargetTimeScale != 1) break;
        ++normalFrames;
    }
    EXPECT_EQ(normalFrames, 4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.03f);
    EXPECT_LE(player->m_StopSlowMotionTimer, 0);
}

TEST_F(TimeFreeze, APauseOfTheFreezeLeavesScaleStepAndReplayAlone) {
    SettleSlow();
    player->ForcePauseGame = true;
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    const size_t entries = player->ReplayData.ListTimeScale.size();
    Input::SetAxis("Vertical", 1);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(player->ReplayData.ListTimeScale.size(), entries);

    // A paused mission skips the whole frame too.
    player->ForcePauseGame = false;
    gm->pause = true;
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
}  // namespace game::playertest
