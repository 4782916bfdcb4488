// The replay of a short run: what the player samples and appends, and its wire form decoded back
// to the same entries.
#include <gtest/gtest.h>

#include "foundation/MissionReplayData.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

class Replay : public PlayerTest {};

TEST_F(Replay, AShortRunDecodesBackToTheSameEntries) {
    BuildScene(WeaponMode::PISTOL, 5);
    const Vector2 stick = ScreenOf("MoveStick");
    TouchDown(1, stick + Vector2(0, 80));  // walk
    // 40 frames of 1/30 s are about 1.3 s, long enough for several position samples.
    Frames(40);
    // The same finger slides without lifting, so the run changes direction without a stop.
    TouchMove(1, stick + Vector2(80, 0));  // strafe right
    TapControl("JumpButton");
    Frames(30);
    TouchUp(1, stick);
    TapControl("FireButton");  // a shot
    Frames(20);
    player->SetWeaponMode(WeaponMode::ASSAULT_RIFLE, WeaponName::NONE, 30, nullptr);
    // A look turn of more than 15 degrees.
    player->transform()->SetRotation(Quaternion::Euler(0, 40, 0));
    // Keeps the look in step with the rotation set from outside, so that the turn lasts until it
    // is sampled.
    player->m_MouseLook.Init(player->transform(), player->MainCamera()->transform(), false);
    Frames(30);

    const MissionReplayData& run = player->GetReplayData();
    // These are lower bounds, because the exact number of samples depends on timing. They also
    // make sure that the loop over positions has pairs to compare and that ListRot.back() exists.
    ASSERT_GE(run.ListPos.size(), 3u);
    ASSERT_GE(run.ListRot.size(), 2u);
    ASSERT_GE(run.ListTimeScale.size(), 5u);
    // TestGun::Fire appends one entry for each round it spends, so one tap must give exactly one.
    ASSERT_EQ(run.ListFire.size(), 1u);
    int jumps = 0, changes = 0;
    for (const OtherData& d : run.ListOther) {
        // Each comparison adds 1 when the type matches and 0 otherwise.
        jumps += d.GetType() == OtherDataType::JUMP_START;
        changes += d.GetType() == OtherDataType::CHANGE_WEAPON;
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(changes, 2) << "the starting pistol and the rifle";
    for (size_t i = 1; i < run.ListPos.size(); ++i) {
        // Three frames make exactly 0.1 s, which float rounding can put slightly below, hence the
        // bound of 0.09.
        EXPECT_GT(run.ListPos[i].time - run.ListPos[i - 1].time, 0.09f) << "at most every 0.1 s while jumping";
        const Vector3 a(run.ListPos[i - 1].x, run.ListPos[i - 1].y, run.ListPos[i - 1].z);
        const Vector3 b(run.ListPos[i].x, run.ListPos[i].y, run.ListPos[i].z);
        EXPECT_GT(Vector3::Distance(a, b), 0.1f);
    }
    EXPECT_NEAR(run.ListRot.back().y, 40, 0.01f);

    // The run goes through its string form and back. The first four lists must match by their own
    // equality, while the times in ListOther lose their thousandths: 1.234 may come back as 1.23.
    const MissionReplayData back = run.GenerateBinaryString().ConvertToReplayData();
    EXPECT_EQ(back.ListPos, run.ListPos);
    EXPECT_EQ(back.ListRot, run.ListRot);
    EXPECT_EQ(back.ListTimeScale, run.ListTimeScale);
    EXPECT_EQ(back.ListFire, run.ListFire);
    ASSERT_EQ(back.ListOther.size(), run.ListOther.size());
    for (size_t i = 0; i < run.ListOther.size(); ++i) {
        EXPECT_EQ(back.ListOther[i].other, run.ListOther[i].other);
        EXPECT_NEAR(back.ListOther[i].time, run.ListOther[i].time, 0.01f) << "times travel in hundredths";
    }
}

TEST_F(Replay, StandingStillRecordsNoPositionsAndTheFirstTurnNeedsHalfASecond) {
    BuildScene(WeaponMode::PISTOL, 5);
    Frames(30);
    // The count is taken after a second of frames, so that samples from the start of the scene do
    // not matter.
    const size_t positions = player->ReplayData.ListPos.size();
    Frames(30);
    EXPECT_EQ(player->ReplayData.ListPos.size(), positions);
    // A turn of up to 15 degrees is not a change; a little more is.
    const size_t turns = player->ReplayData.ListRot.size();
    // The yaw last recorded, from which the next turn is measured.
    const float yaw = player->PreviousReplayRotY;
    player->transform()->SetRotation(Quaternion::Euler(0, yaw + 14.9f, 0));
    player->m_MouseLook.Init(player->transform(), player->MainCamera()->transform(), false);
    // 20 frames are 0.67 s, more than the half second a turn needs, so a missing entry is due to
    // the angle and not to the wait.
    Frames(20);
    EXPECT_EQ(player->ReplayData.ListRot.size(), turns);
    // The turn of 14.9 degrees was not recorded, so this one still counts from `yaw`. It is a
    // change of 15.5 degrees, not of 0.6.
    player->transform()->SetRotation(Quaternion::Euler(0, yaw + 15.5f, 0));
    player->m_MouseLook.Init(player->transform(), player->MainCamera()->transform(), false);
    Frames(20);
    EXPECT_EQ(player->ReplayData.ListRot.size(), turns + 1);
}

TEST_F(Replay, BaseAttackRunsSampleInScaledTime) {
    BuildScene(WeaponMode::PISTOL, 5);
    gm->missionType = MISSION_TYPE::BSN;
    const size_t positions = player->ReplayData.ListPos.size();
    // Keeps time at normal speed, so that the player moves more than 0.1 in a frame.
    player->SetForceStopSlowMotion(true);
    Input::SetAxis("Vertical", 1);
    Frames(6);
    const auto& list = player->ReplayData.ListPos;
    // Six frames last 0.2 s, in which a gate of 0.1 s would let through only about two samples.
    EXPECT_GE(list.size() - positions, 3u) << "no time gate: a sample every frame that moved 0.1";
    // This also needs the very last frame to have been sampled, since the clock moves on with each
    // frame.
    EXPECT_FLOAT_EQ(list.back().time, gm->scaledTimeSinceLevelLoad);
    EXPECT_FLOAT_EQ(player->ReplayData.ListTimeScale.back().realTimeWhenChangeHappened, gm->realTimeSinceLevelLoad)
        << "time-scale entries keep real time";
}

}  // namespace
}  // namespace game::playertest
