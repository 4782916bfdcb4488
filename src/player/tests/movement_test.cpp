// Moving with the touch controls: a walk on the stick, a jump on the jump button, a ladder climb,
// and a platform carrying the player.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "foundation/MissionReplayData.h"
#include "player/MainPlayerLadder.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

// A moving-platform box as the mission's are: after the player's frame it reports its carry,
// here twice a frame (after the frame and as a trigger would), while the player stands in it.
class TestPlatform : public Behaviour {
public:
    Vector3 carry;
    bool inside = true;
    void LateUpdate() override {
        ITavikFPSController* p = FindMainPlayer();
        if (!p) return;
        p->UpdateSubMove(carry * Time::deltaTime(), inside);
        p->UpdateSubMove(Vector3::zero, inside);
    }
};

class Movement : public PlayerTest {
protected:
    void SetUp() override { BuildScene(); }
    Vector3 Pos() const { return player->transform()->position(); }
    int CountOther(OtherDataType type) const {
        int n = 0;
        for (const OtherData& d : player->ReplayData.ListOther)
            if (d.GetType() == type) ++n;
        return n;
    }
};

TEST_F(Movement, TheStickWalksThePlayerForwardAtTheGunsSpeed) {
    const Vector3 start = Pos();
    const Vector2 stick = ScreenOf("MoveStick");
    TouchDown(1, stick + Vector2(0, 80));
    Frames(4);  // the climb to normal time
    const Vector3 afterClimb = Pos();
    Frames(30);  // one real second of normal time
    const Vector3 walked = Pos() - afterClimb;
    EXPECT_NEAR(walked.z, 6.0f, 0.3f) << "a pistol's move speed is 6 m/s";
    EXPECT_NEAR(walked.x, 0.0f, 0.05f);
    EXPECT_NEAR(Pos().y, start.y, 0.1f) << "on the floor";
    EXPECT_TRUE(player->IsGround());
    EXPECT_TRUE(player->IsInputMoving());

    // A diagonal at the stick's rim is still full speed, not 1.41 times it.
    TouchMove(1, stick + Vector2(80, 80));
    Frames(2);
    const Vector3 before = Pos();
    Frames(30);
    EXPECT_NEAR((Pos() - before).magnitude(), 6.0f, 0.3f);

    TouchUp(1, stick + Vector2(80, 80));
    Frames(2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(player->IsInputMoving());
    EXPECT_FALSE(player->ReplayData.ListPos.empty()) << "the walk was sampled";
}

TEST_F(Movement, TheJumpButtonJumpsAndTheLandingIsRecorded) {
    player->SetForceStopSlowMotion(true);  // normal time, as a level's trigger would give
    Frames(4);
    const float ground = Pos().y;
    const int startsBefore = CountOther(OtherDataType::JUMP_START), endsBefore = CountOther(OtherDataType::JUMP_END);
    TapControl("JumpButton");
    float top = ground;
    bool left = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        top = std::max(top, Pos().y);
        left = left || !player->IsGround();
    }
    EXPECT_TRUE(left);
    EXPECT_GT(top - ground, 1.2f) << "8 m/s under twice the gravity rises about 1.6 m";
    EXPECT_TRUE(player->IsGround());
    EXPECT_FALSE(player->m_Jumping);
    EXPECT_NEAR(Pos().y, ground, 0.1f);
    EXPECT_EQ(CountOther(OtherDataType::JUMP_START) - startsBefore, 1);
    EXPECT_EQ(CountOther(OtherDataType::JUMP_END) - endsBefore, 1);
    EXPECT_FLOAT_EQ(player->MaxReplayPosTimeStep, 0.5f);
}

TEST_F(Movement, ALadderIsClimbedWithTheStick) {
    GameObject* ladder = GameObject::Create("Ladder");
    ladder->transform()->SetPosition(Vector3(0, 3, 1.5f));
    auto* volume = ladder->AddComponent<BoxCollider>();
    volume->size = Vector3(2, 6, 1.5f);
    volume->isTrigger = true;
    ladder->AddComponent<MainPlayerLadder>();
    GameObject* rungs = GameObject::Create("Rungs");
    rungs->transform()->SetPosition(Vector3(0, 3, 2.4f));
    rungs->AddComponent<BoxCollider>()->size = Vector3(2, 6, 0.2f);

    const float ground = Pos().y;
    TouchDown(1, ScreenOf("MoveStick") + Vector2(0, 80));
    Frames(45);
    EXPECT_TRUE(player->IsOnLadder);
    EXPECT_GT(Pos().y - ground, 2.0f) << "climbing at 0.35 x the jump speed";
    EXPECT_LT(Pos().z, 2.4f) << "against the rungs";

    // Pulling the stick back climbs down.
    const float high = Pos().y;
    TouchMove(1, ScreenOf("MoveStick") + Vector2(0, -80));
    Frames(15);
    EXPECT_LT(Pos().y, high - 0.5f);
    TouchUp(1, ScreenOf("MoveStick"));
}

TEST_F(Movement, APlatformCarriesThePlayerAndItsOwnMoveGoesOnce) {
    GameObject* box = GameObject::Create("Platform");
    auto* platform = box->AddComponent<TestPlatform>();
    platform->carry = Vector3(2, 0, 0);  // metres per second of game time
    player->SetForceStopSlowMotion(true);
    Frames(4);

    // Standing still: the platform's carry alone.
    Vector3 before = Pos();
    Frames(30);
    EXPECT_NEAR(Pos().x - before.x, 2.0f, 0.15f);
    EXPECT_NEAR(Pos().z - before.z, 0.0f, 0.05f);
    EXPECT_TRUE(player->IsInMaSatBox());

    // Walking on it: the carry plus the player's own 6 m/s, the walk applied once per frame.
    TouchDown(1, ScreenOf("MoveStick") + Vector2(0, 80));
    Frames(2);
    before = Pos();
    Frames(30);
    EXPECT_NEAR(Pos().x - before.x, 2.0f, 0.15f);
    EXPECT_NEAR(Pos().z - before.z, 6.0f, 0.3f);

    // Off the platform the carry passed with false goes into the next move.
    platform->inside = false;
    platform->carry = Vector3::zero;
    TouchUp(1, ScreenOf("MoveStick"));
    Frames(2);
    EXPECT_FALSE(player->IsInMaSatBox());
    before = Pos();
    player->UpdateSubMove(Vector3(0.5f, 0, 0), false);
    Frames(1);
    EXPECT_NEAR(Pos().x - before.x, 0.5f, 0.05f);
}

}  // namespace
}  // namespace game::playertest
