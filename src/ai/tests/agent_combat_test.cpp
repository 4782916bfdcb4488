// An agent in the arena: engaging the player it sees, taking cover, firing, hearing, running from a
// grenade, stunned, a dog's bite, a zombie crawling and a death; all in game time.
#include <gtest/gtest.h>

#include "agent_support.h"
#include "ai/agent/Cover.h"
#include "ai/agent/InvestigateSound.h"
#include "ai/agent/RunAwayFromGrenade.h"
#include "engine/Log.h"
#include "ui/UILabel.h"

namespace game::agenttest {
namespace {

// The vectors are passed by value, so clearing the heights leaves the caller's positions alone.
// Points (0, 0, 0) and (3, 9, 4) are 5 apart here.
float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}

// A threat marker that counts its fade-outs.
class Marker : public Behaviour, public IEnemyWarningIndicator {
public:
    // A count rather than a flag, so that a second fade-out would show.
    int destroyed = 0;
    void DestroyIndicator() override { ++destroyed; }
};

// Counts the AI cycles of its agent (an idle behaviour placed by hand).
class CountingBehaviour : public CustomAIBehaviour {
public:
    int cycles = 0;
    void AICycle() override { ++cycles; }
};

using AgentCombat = AgentArena;

TEST_F(AgentCombat, SeesThePlayerEngagesTakesTheFiringSpotAndFires) {
    Agent a = MakeAgent();
    Run(0.3f);
    EXPECT_FALSE(a.brain->engaging) << "the first look comes after half a second of game time";
    // Brings the total to 5 seconds, enough for the look, the walk to cover and several shots.
    Run(4.7f);
    EXPECT_TRUE(a.brain->engaging);
    // The cast gives null both for another kind of behaviour and for none, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<Cover*>(a.brain->currentBehaviour.get()), nullptr)
        << "the combat behaviour is current";
    EXPECT_EQ(a.brain->targetTransform.get(), playerAim);
    EXPECT_EQ(gm->log.Count("ShouldHighMusic"), 1) << "the target belongs to the player";
    EXPECT_TRUE(a.aim->isEnabled) << "the aim rotation follows the target while engaging";
    EXPECT_GT(a.gun->shots, 3);
    EXPECT_EQ(a.brain->currentCoverNodeScript.get(), coverB) << "the nearer of the two covers";
    EXPECT_TRUE(a.brain->inCover_);
    EXPECT_LT(FlatDistance(a.position(), coverB->GetSightNodePosition()), 0.8f);
    EXPECT_TRUE(coverB->isOccupied());
    // Together with the check above, this shows that the agent claims one cover and leaves the
    // other free.
    EXPECT_FALSE(coverA->isOccupied());
    EXPECT_TRUE(a.animator->GetBool("Engaging"));
}

TEST_F(AgentCombat, NothingHappensWhileTimeStandsStillAndTenTimesSlowerInSlowTime) {
    // The custom idle setting lets the counting behaviour added below drive the idle agent, and an
    // agent that sees nothing stays idle throughout.
    auto counted = [](BaseScript& b) { b.myIdleBehaviour_ = IdleBehaviour::Custom; };
    Agent a = MakeAgent({.sees = false, .configure = counted});
    auto* counter = a.go->AddComponent<CountingBehaviour>();
    counter->behaveLevel = BehaviourLevel::Idle;
    Frames(1);
    // The baseline is taken after one frame, so cycles run during start-up are not counted against
    // the frozen period.
    const int first = counter->cycles;

    Time::SetTimeScale(0);
    const Vector3 before = a.position();
    Run(3);
    EXPECT_EQ(counter->cycles, first);
    EXPECT_EQ(a.position(), before);

    Time::SetTimeScale(0.1f);
    Run(10);  // one second of game time
    // Ten seconds at a scale of 0.1 make one second of game time, the same as the normal run
    // below, so both expect about 5 cycles, or one roughly every 0.2 seconds.
    const int slow = counter->cycles - first;
    Time::SetTimeScale(1);
    const int start = counter->cycles;
    Run(1);
    const int normal = counter->cycles - start;
    EXPECT_NEAR(slow, 5, 1);
    EXPECT_NEAR(normal, 5, 1);
}

TEST_F(AgentCombat, ASoldierEngagesAndFiresTenTimesLaterInSlowTime) {
    Agent a = MakeAgent();
    Time::SetTimeScale(0);
    Run(5);
    EXPECT_FALSE(a.brain->engaging);
    EXPECT_EQ(a.gun->shots, 0);
    // With the clock stopped the agent must still be at its starting spot, give or take a
    // centimetre.
    EXPECT_LT(FlatDistance(a.position(), {5, 0, -2}), 0.01f);

    Time::SetTimeScale(0.1f);
    Run(3);  // 0.3 s of game time: not yet looked
    EXPECT_FALSE(a.brain->engaging);
    // 47 seconds at 0.1 add 4.7 to the 0.3 already passed. That matches the 5 seconds of the
    // normal-speed test, so the same cover and shot count are expected.
    Run(47);  // 5 s of game time in all
    EXPECT_TRUE(a.brain->engaging);
    EXPECT_GT(a.gun->shots, 3);
    EXPECT_EQ(a.brain->currentCoverNodeScript.get(), coverB);
    EXPECT_TRUE(a.brain->inCover_);
}

TEST_F(AgentCombat, HearingAShotTurnsItTowardTheNoise) {
    auto idle = [](BaseScript& b) { b.myIdleBehaviour_ = IdleBehaviour::Search; };
    // Facing +z; the shot is fired 12 m behind it.
    Agent a = MakeAgent({.position = {-8, 0, 6}, .yaw = 0, .sees = false, .configure = idle});
    Frames(2);
    const Vector3 shot(-8, 0, -6);
    // Guards the set-up: the agent faces +z and the noise lies towards -z, so the dot product
    // starts near -1. The later check for more than 0.9 then proves a real turn.
    EXPECT_LT(Vector3::Dot(a.go->transform()->forward(), (shot - a.position()).normalized()), -0.9f);
    a.record->HearSound(shot);
    EXPECT_EQ(a.nav->speed, a.brain->alertSpeed_) << "the alert speed at once";
    Run(0.3f);
    EXPECT_EQ(dynamic_cast<InvestigateSound*>(a.brain->currentBehaviour.get()), nullptr)
        << "0.4 s before it reacts";
    // The two waits of 0.3 seconds lie on either side of the 0.4-second reaction: nothing at 0.3,
    // investigating by 0.6.
    Run(0.3f);
    EXPECT_NE(dynamic_cast<InvestigateSound*>(a.brain->currentBehaviour.get()), nullptr);
    Run(2);
    EXPECT_GT(Vector3::Dot(a.go->transform()->forward(), (shot - a.position()).normalized()), 0.9f);
    // It started at z = 6 and the noise is at z = -6, so being below 5 means it has walked over a
    // metre towards it.
    EXPECT_LT(a.position().z, 5);
    Run(4);
    EXPECT_EQ(dynamic_cast<InvestigateSound*>(a.brain->currentBehaviour.get()), nullptr)
        << "called off once within its radius of the noise";
    EXPECT_LT(FlatDistance(a.position(), shot), a.brain->radiusToCallOffSearch + 0.5f);
}

TEST_F(AgentCombat, AGrenadeMakesItLeaveCoverAndRunThenItTakesCoverAgain) {
    Agent a = MakeAgent();
    Run(5);
    ASSERT_TRUE(a.brain->inCover_);
    ASSERT_EQ(a.brain->currentCoverNodeScript.get(), coverB);
    GameObject* grenade = GameObject::Create("Grenade");
    // Half a unit from the cover, well within the warning distance of 8 used below.
    grenade->transform()->SetPosition(coverB->GetPosition() + Vector3(0.5f, 0, 0));
    const Vector3 inCover = a.position();

    a.record->WarnOfGrenade(grenade->transform(), 8);
    auto* run = dynamic_cast<RunAwayFromGrenade*>(a.brain->currentBehaviour.get());
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(a.brain->canOverrideBehaviour) << "a grenade run is not replaced";
    EXPECT_FALSE(a.brain->inCover_);
    EXPECT_FALSE(coverB->isOccupied()) << "the cover is released";
    // A second warning while the run goes on changes nothing.
    a.brain->WarnOfGrenade(grenade->transform(), 8);
    EXPECT_EQ(a.brain->currentBehaviour.get(), run);
    Run(1.5f);
    EXPECT_GT(FlatDistance(a.position(), inCover), 1.0f) << "it runs";

    // With the grenade gone there is nothing left to run from, so the agent can go back to
    // fighting from cover.
    Destroy(grenade);
    Run(4);
    EXPECT_NE(dynamic_cast<Cover*>(a.brain->currentBehaviour.get()), nullptr)
        << "the combat behaviour is back";
    EXPECT_TRUE(a.brain->canOverrideBehaviour);
}

TEST_F(AgentCombat, AStunStopsItForTheStunsTime) {
    Agent a = MakeAgent();
    Run(1.0f);  // engaged and on its way to cover
    ASSERT_TRUE(a.brain->engaging);
    auto* box = a.go->AddComponent<game::testing::FakeHitBox>();
    // The stun is a routine, started here on a component other than the brain.
    box->StartCoroutine(a.brain->StunAI(2, false));
    EXPECT_TRUE(a.brain->IsStunning());
    EXPECT_EQ(a.brain->AIStatus, "Choáng");
    // Taken right after the stun begins, so a shot fired at any point during it would raise the
    // count.
    const int shots = a.gun->shots;
    Run(0.2f);
    // Taken 0.2 seconds into the stun, so movement in its first moments is not held against the
    // agent.
    const Vector3 stopped = a.position();
    EXPECT_TRUE(a.animator->GetBool("stun"));
    // 0.2 + 1.6 = 1.8 seconds, still inside the 2-second stun; the 0.3 added later makes 2.1, just
    // past its end.
    Run(1.6f);
    EXPECT_TRUE(a.brain->IsStunning());
    EXPECT_LT(FlatDistance(a.position(), stopped), 0.05f) << "no step while stunned";
    EXPECT_EQ(a.gun->shots, shots) << "no shot while stunned";
    Run(0.3f);
    EXPECT_FALSE(a.brain->IsStunning());
    EXPECT_FALSE(a.animator->GetBool("stun"));
    EXPECT_EQ(a.brain->AIStatus, "");
    EXPECT_GE(a.gun->log.Count("SetAware"), 1) << "the gun is aware again";
    a.record->Look();
    Run(2);
    EXPECT_GT(FlatDistance(a.position(), stopped), 1.0f) << "moving again";
}

TEST_F(AgentCombat, ADogLungesOnceAndBitesOnlyThroughItsMouth) {
    Agent a = MakeAgent({.kind = Kind::Dog, .position = {1.2f, 0, 4}, .yaw = -90});
    Frames(1);
    GameObject* mouth = a.dog->MouthObject();
    ASSERT_NE(mouth, nullptr) << "the mouth hazard comes from its template";
    EXPECT_FALSE(mouth->activeSelf());
    EXPECT_FLOAT_EQ(a.nav->stoppingDistance, 0.2f);
    LogCapture log;
    a.record->Notice();
    int mouthFrames = 0;
    for (int i = 0; i < 87; ++i) {  // 2.9 s: within the first bite
        Frames(1);
        // The bool adds 1 for each frame in which the mouth is active, so the sum times the frame
        // length is the time it was live.
        mouthFrames += mouth->activeSelf();
    }
    int lunges = 0;
    for (const auto& line : log.Lines()) lunges += line.text.find("Dog Melee Start") != std::string::npos;
    EXPECT_EQ(lunges, 1);
    // 87 frames make 2.9 seconds, so a frame is a thirtieth of a second. The expected 1.2 seconds
    // are then 36 frames, with 3 either way allowed.
    EXPECT_NEAR(mouthFrames * kFrame, 1.2f, 0.1f) << "the mouth is live for 0.4 of the bite";
    EXPECT_FALSE(mouth->activeSelf());
    EXPECT_TRUE(a.brain->isDogJumpCooldown) << "a lunge leaves the dog unable to jump";
    EXPECT_EQ(playerRecord->log.Count("ApplyDamage"), 0) << "dogs hurt with the mouth hazard only";
    EXPECT_EQ(player->log.Count("UpdateObjectMelee"), 0);

    // Waits at most 30 more frames, one second, and stops as soon as the bite ends; the check
    // after it fails if the bite is still going.
    for (int i = 0; i < 30 && a.brain->isMeleeing; ++i) Frames(1);
    EXPECT_FALSE(a.brain->isMeleeing) << "the bite ends with its animation";
    // Out at jump range it never jumps again.
    player->transform()->SetPosition(a.position() + Vector3(3.5f, 0, 0));
    // Checked on each of 60 frames, since a short jump could begin and end unseen between two
    // spaced checks.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_FALSE(a.brain->m_Jumping);
    }
}

TEST_F(AgentCombat, ACrawlerCrawlsAfterLosingItsLegs) {
    Agent z = MakeAgent({.kind = Kind::Zombie, .position = {-6, 0, 0}});
    Agent s = MakeAgent({.position = {6, 0, 0}});
    Frames(1);
    z.brain->ChangeToCrawl();
    // The second agent is the control: the same call must leave its crawling state and its top
    // speed of 5 untouched.
    s.brain->ChangeToCrawl();
    EXPECT_FALSE(s.brain->CrawlingState()) << "only zombies crawl";
    EXPECT_EQ(s.brain->maxSpeed_, 5);
    EXPECT_TRUE(z.brain->CrawlingState());
    EXPECT_TRUE(z.brain->IsStunning()) << "the crawl pose takes over";
    EXPECT_EQ(z.brain->maxSpeed_, 2);
    EXPECT_EQ(z.brain->idleSpeed_, 2);
    ASSERT_NE(z.animator->runtimeAnimatorController(), nullptr);
    EXPECT_GE(z.animator->runtimeAnimatorController()->layers[0].FindState("Crawl"), 0);
    Run(0.7f);
    EXPECT_FALSE(z.brain->IsStunning());
    z.record->Notice();
    const Vector3 from = z.position();
    Run(1);
    const float moved = FlatDistance(z.position(), from);
    // At a top speed of 2 a second's crawl covers at most about 2 metres. The lower bound leaves
    // time to get moving, the upper one a little slack.
    EXPECT_GT(moved, 0.8f);
    EXPECT_LT(moved, 2.2f) << "crawling speed";
    EXPECT_EQ(z.animator->GetCurrentAnimatorStateInfo(0).name, "Crawl");
}

TEST_F(AgentCombat, ADeathPlaysItsStateAndRunsItsCallbacksOnce) {
    auto* marker = GameObject::Create("Marker")->AddComponent<Marker>();
    gui->enemyWarningIndicator = marker;
    Agent a = MakeAgent();
    int paid = 0;
    a.brain->onAIDieTrigger_.Add([&paid] { ++paid; });
    Run(1);
    // Two lethal hits in one frame: the health plays the death pose and stops the brain each time.
    for (int hit = 0; hit < 2; ++hit) {
        a.driver->PlayDie();
        a.brain->KillAI();
    }
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(a.brain->isCurrentlyActive());
    EXPECT_EQ(gui->log.Count("ShowEnemyWarningIndicator"), 1) << "a marker made at death, once";
    EXPECT_EQ(marker->destroyed, 1);
    // A Ref reads as false once its object is destroyed, which the raw pointer in a.go cannot
    // tell.
    Ref<GameObject> agent(a.go);
    Frames(1);
    EXPECT_FALSE(agent) << "the agent's object goes";
    Run(0.5f);
    // The animator is read after the agent's object has gone, so the test relies on the death pose
    // playing on something that outlasts it.
    const std::string state = a.animator->GetCurrentAnimatorStateInfo(0).name;
    // Any of the three death states will do, and the actual name is printed if none matches.
    EXPECT_TRUE(state == "Die1" || state == "Die2" || state == "Die3") << state;
}

}  // namespace
}  // namespace game::agenttest
