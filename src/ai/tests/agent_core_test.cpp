// The brain's rules: behaviour choice and replacement, melee, lying, falling, the weekly runner, the
// threat marker, scene objects, patrols, the dog's jump, the boss's skills, and the agent left idle
// (not stuck) when a driver, a navigation agent or a target is missing.
#include <gtest/gtest.h>

#include "agent_support.h"
#include "ai/agent/ChargeTarget.h"
#include "ai/agent/ChargeTargetAndHoldFiring.h"
#include "ai/agent/Cover.h"
#include "ai/agent/Dodge.h"
#include "ai/agent/DynamicObject.h"
#include "ai/agent/DynamicObjectScript.h"
#include "ai/agent/Hold.h"
#include "ai/agent/InvestigateSound.h"
#include "ai/agent/MoveToTransform.h"
#include "ai/agent/Patrol.h"
#include "ai/agent/RandomMoving.h"
#include "ai/agent/RunAwayFromGrenade.h"
#include "ai/agent/RunAwayFromMainPlayer.h"
#include "ai/agent/Search.h"
#include "ai/agent/Wander.h"
#include "ai/agent/Watch.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"

namespace game::agenttest {

// Records what the agent sends to a used scene object.
class UsedObject : public Behaviour {
public:
    int used = 0;
    void UseDynamicObject() { ++used; }
};
// Registration exposes the method under a string name, the same string the tests pass to
// SetDynamicObject, so a use can reach this class without the brain knowing its type.
TAVIK_REGISTER(UsedObject, Behaviour) {
    c.Method("UseDynamicObject", &UsedObject::UseDynamicObject);
}

// Records the boss's hazard switch.
class HazardSwitch : public Behaviour, public ITurnOffDeathBox {
public:
    // The method names recorded here are counted by the boss tests. Counts accumulate for the
    // boss's life, so the call made at its start is part of every later total.
    testing::CallRecorder log;
    void EnableDeathBox() override { log.Record("EnableDeathBox"); }
    void DisableDeathBox() override { log.Record("DisableDeathBox"); }
};

namespace {

// Both vectors are taken by value, so flattening them leaves the caller's positions untouched.
// Dropping the height keeps a node or table standing at another level from counting as farther
// away.
float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}

using AgentCore = AgentArena;

// ---- behaviours

TEST_F(AgentCore, ANewAgentIsTacticalWithCoverAndWanderAndTheDefaultMeleeRange) {
    Agent a = MakeAgent({.sees = false});
    Frames(1);
    EXPECT_NE(dynamic_cast<Cover*>(a.brain->combatBehaviour.get()), nullptr);
    EXPECT_NE(dynamic_cast<Wander*>(a.brain->idleBehaviour.get()), nullptr);
    EXPECT_EQ(a.brain->currentBehaviour.get(), a.brain->idleBehaviour.get());
    EXPECT_FLOAT_EQ(a.brain->cycleTime, 0.2f);
    EXPECT_FLOAT_EQ(a.brain->meleeRange, 5.4756f) << "without configuration: 2.34 squared";
    // The delay runs from the start of an attack to its hit; the melee tests below time their
    // waits around this half second.
    EXPECT_FLOAT_EQ(a.brain->timeUntilMeleeDamageIsDealt, 0.5f);
    EXPECT_FLOAT_EQ(a.nav->stoppingDistance, 0.5f);
    EXPECT_FALSE(a.brain->isMeleeEnemy) << "armed";
    EXPECT_FALSE(a.aim->isEnabled) << "aiming only while engaging";

    Agent dog = MakeAgent({.kind = Kind::Dog, .position = {-6, 0, 0}, .sees = false});
    Frames(1);
    // Ranges are stored squared: 4 here means 2 m, as 5.4756 above means 2.34 m. A plain distance
    // written into meleeRange would be read as a much shorter reach.
    EXPECT_FLOAT_EQ(dog.brain->meleeRange, 4) << "the dog's own range, squared";
    EXPECT_FLOAT_EQ(dog.brain->timeUntilMeleeDamageIsDealt, 0.3f);
    EXPECT_TRUE(dog.brain->isMeleeEnemy);
}

TEST_F(AgentCore, EachBehaviourKindMakesItsClassAndTheOthersNone) {
    Agent a = MakeAgent({.sees = false});
    Frames(1);
    struct Row {
        AIBehaviour kind;
        // A plain function pointer, so that rows testing for different classes can share one
        // array.
        bool (*is)(CustomAIBehaviour*);
    };
    // The null pointer argument carries nothing but its type, from which T is deduced. The unary
    // plus turns the captureless lambda into the function pointer that Row stores.
    auto of = []<class T>(T*) {
        return +[](CustomAIBehaviour* b) { return dynamic_cast<T*>(b) != nullptr; };
    };
    // Two kinds, GoToMoveTarget and Follow, share the ChargeTarget class, while the kind named
    // ChargeTarget makes nothing, as the loop at the end checks.
    const Row rows[] = {
        {AIBehaviour::GoToMoveTarget, of((ChargeTarget*)nullptr)},
        {AIBehaviour::Follow, of((ChargeTarget*)nullptr)},
        {AIBehaviour::Cover, of((Cover*)nullptr)},
        {AIBehaviour::Search, of((Search*)nullptr)},
        {AIBehaviour::Dodging, of((Dodge*)nullptr)},
        {AIBehaviour::Patrolling, of((Patrol*)nullptr)},
        {AIBehaviour::Wander, of((Wander*)nullptr)},
        {AIBehaviour::UseDynamicObject, of((DynamicObject*)nullptr)},
        {AIBehaviour::InvestigateSound, of((InvestigateSound*)nullptr)},
        {AIBehaviour::MoveToTransform, of((MoveToTransform*)nullptr)},
        {AIBehaviour::RunFromGrenade, of((RunAwayFromGrenade*)nullptr)},
        {AIBehaviour::Hold, of((Hold*)nullptr)},
        {AIBehaviour::Watch, of((Watch*)nullptr)},
        {AIBehaviour::RandomMove, of((RandomMoving*)nullptr)},
        {AIBehaviour::ChargeTargetAndHoldFire, of((ChargeTargetAndHoldFiring*)nullptr)},
    };
    for (const Row& r : rows) {
        CustomAIBehaviour* b = a.brain->GetNewBehaviour(r.kind);
        ASSERT_NE(b, nullptr) << EnumName(r.kind);
        EXPECT_TRUE(r.is(b)) << EnumName(r.kind);
        // A new behaviour must already point back to its brain when GetNewBehaviour returns, so
        // the caller can put it in a slot without a further step.
        EXPECT_EQ(b->baseScript.get(), a.brain) << "initiated";
    }
    // Each successful call above left a component on the agent, so the baseline is taken after
    // that loop. The kinds that return null must leave this number as it is.
    const size_t count = a.go->GetComponents<CustomAIBehaviour>().size();
    for (AIBehaviour none : {AIBehaviour::ChargeTarget, AIBehaviour::Custom, static_cast<AIBehaviour>(18)})
        EXPECT_EQ(a.brain->GetNewBehaviour(none), nullptr);
    EXPECT_EQ(a.go->GetComponents<CustomAIBehaviour>().size(), count) << "nothing added";
}

// A slot set to Custom stays null and the brain must run its frames with no current behaviour at
// all. ChangeBehaviour is guarded by isChangedBehaviour, so a brain accepts one switch and ignores
// the rest.
TEST_F(AgentCore, CustomSettingsLeaveTheirSlotEmptyAndTheSwitchActsOnce) {
    auto custom = [](BaseScript& b) {
        b.myAIType = AIType::Custom;
        b.myIdleBehaviour_ = IdleBehaviour::Custom;
    };
    Agent a = MakeAgent({.sees = false, .configure = custom});
    Frames(2);
    EXPECT_EQ(a.brain->combatBehaviour.get(), nullptr);
    EXPECT_EQ(a.brain->idleBehaviour.get(), nullptr);
    EXPECT_EQ(a.brain->currentBehaviour.get(), nullptr);

    // This call names Custom for both slots and so makes no behaviour, yet it still uses up the
    // one permitted switch; the Berserker and Patrol request that follows is ignored.
    a.brain->ChangeBehaviour(AIType::Custom, IdleBehaviour::Custom);
    EXPECT_TRUE(a.brain->isChangedBehaviour);
    a.brain->ChangeBehaviour(AIType::Berserker, IdleBehaviour::Patrol);
    EXPECT_EQ(a.brain->combatBehaviour.get(), nullptr) << "only the first switch counts";

    Agent b = MakeAgent({.position = {-6, 0, 0}, .sees = false});
    Frames(1);
    // Holding a Ref lets the test watch the old component after the swap: the slots change inside
    // ChangeBehaviour, and by the next frame the Ref tests false because its object has been
    // destroyed.
    Ref<CustomAIBehaviour> oldIdle = b.brain->idleBehaviour;
    b.brain->ChangeBehaviour(AIType::Hold, IdleBehaviour::Watch);
    EXPECT_NE(dynamic_cast<Hold*>(b.brain->combatBehaviour.get()), nullptr);
    EXPECT_NE(dynamic_cast<Watch*>(b.brain->idleBehaviour.get()), nullptr);
    EXPECT_EQ(b.brain->currentBehaviour.get(), b.brain->idleBehaviour.get());
    Frames(1);
    EXPECT_FALSE(oldIdle) << "the old idle behaviour is gone";
}

TEST_F(AgentCore, AnOverrideThatMayNotBeReplacedHoldsUntilItEnds) {
    Agent a = MakeAgent({.sees = false});
    Frames(1);
    GameObject* grenade = GameObject::Create("Grenade");
    grenade->transform()->SetPosition(a.position() + Vector3(1, 0, 0));
    // Set before the warning because the record passes a grenade warning on to the brain just
    // while the agent is in cover; without it no override would start.
    a.brain->inCover_ = true;
    a.record->WarnOfGrenade(grenade->transform(), 6);
    auto* run = dynamic_cast<RunAwayFromGrenade*>(a.brain->currentBehaviour.get());
    ASSERT_NE(run, nullptr);
    // A behaviour added by hand needs Initiate before it is handed to the brain. GetNewBehaviour
    // does that step for the ones it makes.
    Patrol* patrol = a.go->AddComponent<Patrol>();
    patrol->Initiate();
    a.brain->SetIdleBehaviour(patrol);
    EXPECT_EQ(a.brain->idleBehaviour.get(), patrol) << "stored";
    EXPECT_EQ(a.brain->currentBehaviour.get(), run) << "not made current";
    // While the override holds, an offer is refused outright, whereas the new idle behaviour above
    // was stored for later. The last argument is false, so lack of engagement is not the reason.
    EXPECT_FALSE(a.brain->SetDynamicObject(grenade->transform(), "DynamicObject", "UseDynamicObject", false));
    // With the grenade gone the run has nothing left to flee from. It ends, canOverrideBehaviour
    // becomes true again, and the stored patrol takes over.
    Destroy(grenade);
    Run(0.5f);
    EXPECT_EQ(a.brain->currentBehaviour.get(), patrol) << "the right behaviour once the override has gone";
    EXPECT_TRUE(a.brain->canOverrideBehaviour);

    // A grenade warning without the setting, or outside cover (the record forwards only then), does nothing.
    a.brain->shouldRunFromGrenades = false;
    // Calling the brain directly bypasses the record's cover check, which leaves
    // shouldRunFromGrenades as the setting under test. The grenade no longer exists, so another
    // live transform is passed as the source.
    a.brain->WarnOfGrenade(patrol->transform(), 6);
    EXPECT_EQ(a.brain->currentBehaviour.get(), patrol);
}

// ---- melee

TEST_F(AgentCore, MeleeRangeTakesThreePointsOfTheTargetAndExcludesTheLimit) {
    Agent a = MakeAgent({.sees = false});
    Frames(1);
    // Squared again: 2.25 stands for a reach of 1.5 m.
    a.brain->meleeRange = 2.25f;
    GameObject* t = GameObject::Create("Target");
    a.brain->targetTransform = t->transform();
    // Offsets are applied from the spine, not from the agent's feet, because the range is measured
    // from there. No frame runs during the loop, so one reading serves all rows.
    const Vector3 p = a.spine->position();
    struct Row {
        Vector3 offset;
        bool inRange;
    };
    // The target's own position, a point 0.8 below it and a point 0.5 above it are tried, and one
    // within reach is enough. First row: 1.249² + 1² is about 2.56, too far, but the lower point
    // gives 1.249² + 0.2², about 1.6, under 2.25. Fourth row: 1.9 down is too far, but the upper
    // point is 1.4 away. At exactly 1.5 the square equals 2.25 and is rejected, so the comparison
    // is strict.
    const Row rows[] = {
        {{1.249f, 1.0f, 0}, true},                         // direct 1.6, but 0.8 below it is within 1.5
        {{1.5f, 0, 0}, false},                             // exactly the range
        {{1.49f, 0, 0}, true},     {{0, -1.9f, 0}, true},  // 0.5 above it
        {{3, 0, 0}, false},
    };
    for (const Row& r : rows) {
        t->transform()->SetPosition(p + r.offset);
        EXPECT_EQ(a.brain->IsInAIMeleeRange(), r.inRange) << r.offset.ToString(2);
    }
}

// An attack has three moments: the start, which stops the agent and plays the sound; the hit, half
// a second later, which measures the range again; and the end, signalled by the animation. The
// test looks at each in turn, then repeats the attack with the target gone before the hit.
TEST_F(AgentCore, AMeleeHitLandsAfterItsDelayOnlyWhileTheTargetIsStillInRange) {
    auto melee = [](BaseScript& b) {
        b.canMelee = true;
        b.myAIType = AIType::Berserker;
    };
    Agent a = MakeAgent({.position = {0.8f, 0, 4}, .yaw = -90, .withGun = false, .configure = melee});
    Frames(1);
    a.record->Notice();
    Frames(7);  // the cycle starts the attack; its hit comes 0.5 s later
    ASSERT_TRUE(a.brain->isMeleeing);
    EXPECT_EQ(a.nav->speed, 0);
    EXPECT_EQ(gm->log.Count("LoadMeleeSound"), 1) << "a soldier's sound at once";
    EXPECT_EQ(playerRecord->log.Count("ApplyDamage"), 0);
    Run(0.5f);
    EXPECT_EQ(playerRecord->log.Last("ApplyDamage"), "ApplyDamage(100)");
    EXPECT_EQ(player->log.Count("UpdateObjectMelee"), 1) << "the attacker is named first";
    int frames = 0;
    // The frame limit makes an attack that never ends fail the check below instead of hanging the
    // run.
    while (a.brain->isMeleeing && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(a.brain->isMeleeing) << "the melee animation ended it";

    // The next attack: the player steps away during the delay.
    for (int i = 0; i < 15 && !a.brain->isMeleeing; ++i) Frames(1);
    ASSERT_TRUE(a.brain->isMeleeing);
    // Moved after the attack has begun but before its hit, to a spot about 8 m from where the
    // agent was placed. The 0.6 s wait outlasts the 0.5 s delay, so a hit that skipped the second
    // range check would raise the damage count to 2.
    player->transform()->SetPosition({0, 0, 12});
    Run(0.6f);
    EXPECT_EQ(playerRecord->log.Count("ApplyDamage"), 1);
}

TEST_F(AgentCore, AZombieDogsMeleeSoundComesLater) {
    auto cho = [](BaseScript& b) {
        b.MyAgentType_ = AgentType::ZOMBIE_CHO;
        b.canMelee = true;
    };
    Agent a = MakeAgent({.kind = Kind::Zombie, .position = {0.8f, 0, 4}, .configure = cho});
    Frames(1);
    a.record->Notice();
    for (int i = 0; i < 10 && !a.brain->isMeleeing; ++i) Frames(1);
    ASSERT_TRUE(a.brain->isMeleeing);
    // For this agent type the attack starts silently, unlike the soldier's in the test above. The
    // sound must follow within the next quarter second, and once.
    EXPECT_EQ(gm->log.Count("LoadMeleeSound"), 0);
    Run(0.25f);
    EXPECT_EQ(gm->log.Count("LoadMeleeSound"), 1);
}

// Normally the animation ends the attack. With no driver nothing would send that signal, so the
// hit itself has to clear isMeleeing, or the agent could never attack again.
TEST_F(AgentCore, WithoutAnAnimationDriverAMeleeAttackEndsWithItsHit) {
    auto melee = [](BaseScript& b) { b.canMelee = true; };
    Agent a =
        MakeAgent({.position = {0.8f, 0, 4}, .withGun = false, .withDriver = false, .configure = melee});
    Frames(1);
    a.record->Notice();
    for (int i = 0; i < 10 && !a.brain->isMeleeing; ++i) Frames(1);
    ASSERT_TRUE(a.brain->isMeleeing);
    for (int i = 0; i < 20 && a.brain->isMeleeing; ++i) Frames(1);
    EXPECT_FALSE(a.brain->isMeleeing) << "not stuck in the attack";
    Run(1);
    // One hit from the attack above and at least one more within the following second show that
    // the cycle really restarts, not merely that the flag was cleared.
    EXPECT_GE(playerRecord->log.Count("ApplyDamage"), 2) << "it attacks again";
}

// ---- lying, falling, the weekly runner, the marker

TEST_F(AgentCore, ALyingZombieStandsUpByItselfALyingSoldierWaits) {
    auto lying = [](BaseScript& b) { b.isLying = true; };
    Agent z = MakeAgent({.kind = Kind::Zombie, .position = {-6, 0, 0}, .sees = false, .configure = lying});
    Agent s = MakeAgent({.position = {6, 0, 0}, .sees = false, .configure = lying});
    Frames(1);
    const int idx = z.animator->GetInteger("ZombieIdx");
    // The index picks one of three variants and may differ between runs, so the test accepts 0, 1
    // or 2.
    EXPECT_TRUE(idx >= 0 && idx <= 2);
    EXPECT_EQ(z.health->log.Count("PlaySpawnSound"), 1);
    // Lying counts as a stun, which keeps the brain from acting while the body is on the ground.
    EXPECT_TRUE(z.brain->IsStunning());
    EXPECT_TRUE(z.animator->GetBool("Lying"));
    Run(1.6f);
    EXPECT_FALSE(z.brain->IsStunning());
    EXPECT_FALSE(z.animator->GetBool("Lying"));
    EXPECT_TRUE(s.brain->IsStunning());
    EXPECT_TRUE(s.animator->GetBool("Lying"));
    // A soldier needs this explicit call. The animator flag drops by the next frame, but the stun
    // lasts until the rise is over, so the two must not be treated as one state.
    s.brain->LyingToStand();
    Frames(1);
    EXPECT_FALSE(s.animator->GetBool("Lying")) << "a soldier gets up at once";
    EXPECT_TRUE(s.brain->IsStunning());
    Run(1.6f);
    EXPECT_FALSE(s.brain->IsStunning());
    EXPECT_TRUE(s.aim->isEnabled);
}

TEST_F(AgentCore, AFallableAgentFallsWhenItsSupportGoesEvenWhileStunned) {
    GameObject* ledge = GameObject::Create("Ledge");
    // The box is 0.2 thick and centred at -0.4, so its top lies at -0.3: a little below the
    // agent's feet, where the downward search has to find it.
    ledge->transform()->SetPosition({-10, -0.4f, -10});
    ledge->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
    auto fallable = [](BaseScript& b) { b.isFallable_ = true; };
    Agent a = MakeAgent({.position = {-10, 0, -10}, .sees = false, .configure = fallable});
    Frames(1);
    EXPECT_EQ(a.brain->FallPreventObj(), ledge) << "found below it";
    // The coroutine is started on another component, so it belongs to that host and not to the
    // brain. Its 5 s outlast the wait below, which puts the loss of support in the middle of the
    // stun.
    a.go->AddComponent<game::testing::FakeHitBox>()->StartCoroutine(a.brain->StunAI(5, false));
    Destroy(ledge);
    Run(0.5f);
    EXPECT_TRUE(a.brain->IsFalling());
    // The permission is cleared once the fall begins, so a falling agent is not sent into a second
    // fall.
    EXPECT_FALSE(a.brain->isFallable());
    EXPECT_TRUE(a.animator->GetBool("Falling"));
}

TEST_F(AgentCore, InTheMeleeOnlyEventAnArmedSoldierRunsFromThePlayerButADogNever) {
    // The mission has to be set before the agents are made: by the end of their first frame they
    // have already derived shouldRunAwayFromPlayer and the runner's speed from it.
    gm->missionType = MISSION_TYPE::WEEKLY_EVENT;
    gm->weeklyEventType = WEEKLY_EVENT::MELEE_ONLY;
    Agent s = MakeAgent({.position = {4, 0, 0}});
    Agent d = MakeAgent({.kind = Kind::Dog, .position = {-4, 0, 0}});
    Frames(1);
    EXPECT_TRUE(s.brain->shouldRunAwayFromPlayer);
    EXPECT_FLOAT_EQ(s.brain->maxSpeed_, 6);
    EXPECT_FALSE(d.brain->shouldRunAwayFromPlayer);
    Run(1);
    ASSERT_TRUE(s.brain->engaging);
    // Running and holding fire come and go during these frames, so each is collected over the
    // whole span instead of being read at one chosen frame.
    bool ran = false, heldFire = false;
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        ran |= dynamic_cast<game::RunAwayFromMainPlayer*>(s.brain->currentBehaviour.get()) != nullptr;
        heldFire |= !s.brain->canFire;
    }
    EXPECT_TRUE(ran) << "within 10 m of its target it runs";
    EXPECT_TRUE(heldFire) << "and holds its fire while running";
    // From the soldier's starting point this is about 17 m away, well past the 10 m that triggers
    // the run, so the run can finish and must give back both canFire and its own flag.
    player->transform()->SetPosition({14, 0, 14});
    Run(3);
    EXPECT_TRUE(s.brain->canFire) << "it fires again once it has stopped";
    EXPECT_FALSE(s.brain->isRunningAwayFromMainPlayer);
}

TEST_F(AgentCore, AThreatMarkerOnlyForAnEngagingMeleeEnemyWithinNineMetres) {
    auto melee = [](BaseScript& b) { b.canMelee = true; };
    Agent far = MakeAgent({.kind = Kind::Zombie, .position = {-12, 0, 4}, .sees = false, .configure = melee});
    Agent near = MakeAgent({.kind = Kind::Zombie, .position = {-5, 0, 6}, .sees = false, .configure = melee});
    Agent boss = MakeAgent({.kind = Kind::Boss, .position = {5, 0, 6}, .sees = false});
    Frames(1);
    Run(0.5f);
    // All three agents have been alive for half a second by now, so distance and kind alone do not
    // raise a marker.
    EXPECT_EQ(gui->log.Count("ShowEnemyWarningIndicator"), 0) << "not engaging";
    far.record->Notice();
    near.record->Notice();
    boss.record->Notice();
    Frames(3);
    // Three frames pass after the notices, yet one call is expected: the far zombie and the boss
    // get no marker, and the near zombie's is not sent again each frame.
    EXPECT_EQ(gui->log.Count("ShowEnemyWarningIndicator"), 1) << "the near zombie only";
}

// ---- scene objects

TEST_F(AgentCore, AnAgentUsesASceneObjectItIsOfferedOnce) {
    auto idle = [](BaseScript& b) { b.myIdleBehaviour_ = IdleBehaviour::Search; };
    Agent a = MakeAgent({.position = {-8, 0, 2}, .sees = false, .configure = idle});
    // An offer looks for takers among the controller's targets of the teams it alerts. Without
    // this entry for team 1 the table would find nobody.
    controller->AddTarget(1, a.go->transform(), a.record);
    GameObject* table = GameObject::Create("Table");
    table->transform()->SetPosition({-8, 0, 6});
    // A yaw of 90 degrees turns the table's forward to +X, which is why the agent's facing is
    // compared with Vector3::right further down.
    table->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* effect = table->AddComponent<UsedObject>();
    auto* offer = table->AddComponent<DynamicObjectScript>();
    offer->dynamicObjectTransform = table->transform();
    offer->teamsToAlert = {1};
    offer->requireEngaging = false;
    // Odds of 1 make every look succeed, which takes chance out of the timing.
    offer->oddsToLookEachCycle = 1;
    Frames(1);
    EXPECT_FALSE(a.brain->SetDynamicObject(table->transform(), "DynamicObject", "UseDynamicObject", true))
        << "an idle agent refuses an offer that needs engaging";
    Run(1.2f);
    EXPECT_FALSE(offer->currentlyEnabled) << "taken";
    EXPECT_NE(dynamic_cast<DynamicObject*>(a.brain->currentBehaviour.get()), nullptr);
    Run(4);
    EXPECT_EQ(effect->used, 1);
    EXPECT_LT(FlatDistance(a.position(), table->transform()->position()), 0.6f);
    EXPECT_GT(Vector3::Dot(a.body->forward(), Vector3::right), 0.9f) << "faced the object's way";
    EXPECT_FALSE(a.brain->UsingDynamicObject());
    EXPECT_EQ(dynamic_cast<DynamicObject*>(a.brain->currentBehaviour.get()), nullptr) << "ended";
    // Using an object borrows the stopping distance and the right to fire. Both must be handed
    // back at the end, or the agent would go on stopping at the wrong distance or stay unable to
    // shoot.
    EXPECT_FLOAT_EQ(a.nav->stoppingDistance, a.brain->origAgentStoppingDist);
    EXPECT_EQ(a.gun->log.Last("SetCanCurrentlyFire"), "SetCanCurrentlyFire(true)");
    Run(3);
    EXPECT_EQ(effect->used, 1) << "one use per object";
}

// ---- patrols

TEST_F(AgentCore, APatrolWalksItsNodesOnceOrPingPongAndPausesWhereTold) {
    struct Case {
        bool pingPong;
        bool stopAtSecond;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "pingPong " << c.pingPong << " stop " << c.stopAtSecond);
        std::vector<Transform*> nodes;
        for (Vector3 p : {Vector3(-8, 0, 8), Vector3(-8, 0, 2), Vector3(-12, 0, 2)}) {
            GameObject* n = GameObject::Create("Node");
            n->transform()->SetPosition(p);
            nodes.push_back(n->transform());
        }
        int finished = 0;
        // The callback and the settings capture locals of this loop pass by reference, so the
        // agent must be destroyed before the pass ends; the cleanup at the bottom does that.
        auto patrol = [&](BaseScript& b) {
            b.myIdleBehaviour_ = IdleBehaviour::Patrol;
            b.closeEnoughToPatrolNodeDist = 1;
            b.shouldPingPong = c.pingPong;
            b.SetPatrolNodes(nodes);
            if (c.stopAtSecond) b.shouldStopAtNode.emplace_back(nodes[1]);
            b.OnFinishPatrolEvent.Add([&finished] { ++finished; });
        };
        Agent a = MakeAgent({.position = {-9, 0, 9}, .sees = false, .configure = patrol});
        std::vector<int> visited;
        for (int i = 0; i < 30 * 14; ++i) {
            Frames(1);
            // The cast is unchecked and relies on the patrol staying current throughout: it is the
            // idle behaviour, and nothing here makes the agent engage.
            auto* p = static_cast<Patrol*>(a.brain->currentBehaviour.get());
            // A node is noted when the agent comes within 0.9 m, and again only after another node
            // has been noted, so lingering adds no entries. The nodes are at least 4 m apart, so
            // two circles never overlap.
            for (int k = 0; k < 3; ++k)
                if (FlatDistance(a.position(), nodes[k]->position()) < 0.9f &&
                    (visited.empty() || visited.back() != k))
                    visited.push_back(k);
            if (c.stopAtSecond && a.brain->IsStoppingPatrol) {
                // The patrol advances its index before it pauses. While the agent stands at node 1
                // the index already names node 2, so resuming needs no further step.
                EXPECT_EQ(p->currentPatrolIndex, 2) << "the index has moved on";
                Run(1);
                EXPECT_LT(FlatDistance(a.position(), nodes[1]->position()), 1.5f) << "paused there";
                a.brain->UnPausePatrol();
                EXPECT_FALSE(a.brain->IsStoppingPatrol);
            }
        }
        // A patrol without ping-pong ends at its last node: the event fires once and the flag
        // stays set, while the finished Patrol remains the current behaviour.
        if (!c.pingPong) {
            EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(finished, 1);
            EXPECT_TRUE(static_cast<Patrol*>(a.brain->currentBehaviour.get())->IsFinishPatrolPath);
        } else {
            ASSERT_GE(visited.size(), 5u);
            // Despite the name, shouldPingPong does not walk the path backwards: after node 2 the
            // agent heads straight for node 0 and starts over. That straight line passes more than
            // 3 m from node 1, so a reversed walk would show up as 0, 1, 2, 1, 0.
            EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5),
                      (std::vector<int>{0, 1, 2, 0, 1}));
            EXPECT_EQ(finished, 0);
        }
        // The agent goes before the nodes it walks between, and the extra frame lets the
        // destruction take effect before the next case builds its own set.
        Destroy(a.go);
        for (Transform* n : nodes) Destroy(n->gameObject());
        Frames(1);
    }
}

// ---- the dog's jump

TEST_F(AgentCore, ADogJumpsAtATargetInJumpRangeAndWaitsItsCooldown) {
    Agent a = MakeAgent({.kind = Kind::Dog, .position = {-4, 0, 4}, .yaw = 90});
    Frames(1);
    // Squared, this is a reach of 0.1 m.
    a.brain->meleeRange = 0.01f;  // no bite: watch the jump alone
    const Vector3 start = a.position();
    a.record->Notice();
    EXPECT_TRUE(a.brain->isInRangeToJump());
    for (int i = 0; i < 10 && !a.brain->m_Jumping; ++i) Frames(1);
    ASSERT_TRUE(a.brain->m_Jumping);
    // A jump has two phases with their own status texts: the preparation checked here, then the
    // flight, which has begun 0.3 s later and is over within another half second.
    EXPECT_EQ(a.brain->AIStatus, "Start Jump");
    EXPECT_TRUE(a.brain->isCastingSkill);
    Run(0.3f);
    EXPECT_EQ(a.brain->AIStatus, "Jumping");
    Run(0.5f);
    EXPECT_FALSE(a.brain->m_Jumping);
    EXPECT_FALSE(a.brain->isCastingSkill);
    EXPECT_GT(FlatDistance(a.position(), start), 2.5f) << "leapt toward the target";
    EXPECT_TRUE(a.brain->isDogJumpCooldown);
    // Puts the target 4 m from the dog again, so that the running cooldown, not a lack of range,
    // is what holds back the next jump.
    player->transform()->SetPosition(a.position() + Vector3(4, 0, 0));
    Run(3);
    EXPECT_FALSE(a.brain->m_Jumping) << "cooling down";
    Run(5);
    EXPECT_FALSE(a.brain->isDogJumpCooldown) << "after JumpCooldown seconds";
}

TEST_F(AgentCore, ADogWithoutItsDriverOrNavigationAgentIsLeftIdleNotMidJump) {
    Agent a = MakeAgent({.kind = Kind::Dog, .position = {-4, 0, 4}, .withDriver = false});
    Frames(1);
    a.brain->dogAnimationScript = a.go->AddComponent<DogZombieAnimation>();  // present but never started
    // Disabled right after being added, so the pointer is set but the component has never started.
    // A null check alone would not catch this case; the brain also has to notice that the driver
    // is unusable.
    a.brain->dogAnimationScript->SetEnabled(false);
    a.record->Notice();
    Run(0.5f);
    EXPECT_FALSE(a.brain->m_Jumping);
    EXPECT_FALSE(a.brain->isCastingSkill);

    Agent b = MakeAgent({.kind = Kind::Dog, .position = {-4, 0, 0}});
    Frames(1);
    b.nav->SetEnabled(false);
    // The flags are set by hand as if a jump were under way, because with navigation off one might
    // never get that far on its own.
    b.brain->m_Jumping = true;
    b.brain->isCastingSkill = true;
    // No frame runs before the checks, so the coroutine has to clear both flags in its first step,
    // before any wait.
    b.brain->StartCoroutine(b.brain->DogJumping());
    EXPECT_FALSE(b.brain->m_Jumping);
    EXPECT_FALSE(b.brain->isCastingSkill);
}

// ---- the boss

struct BossArena : AgentArena {
    Agent boss;
    HazardSwitch* hazard = nullptr;
    // A long cooldown by default: the boss's own cycle then chooses no skill during a test.
    void MakeBoss(Vector3 at, std::function<void(BaseScript&)> more = nullptr, float cooldown = 30) {
        // The hazard component is attached during configuration, before the boss's first frame,
        // because the boss looks for it and switches it off at the start. The extra settings run
        // last and can therefore override the cooldown.
        boss = MakeAgent({.kind = Kind::Boss,
                          .position = at,
                          .sees = false,
                          .configure = [&, more, cooldown](BaseScript& b) {
                              hazard = b.gameObject()->AddComponent<HazardSwitch>();
                              b.CooldownSkills = cooldown;
                              if (more) more(b);
                          }});
        Frames(1);
    }
};

TEST_F(BossArena, SkillsWaitTheirCooldownAndTheHurtBossAloneSummons) {
    // Registered before the boss is made, since its configuration loads the template. The unusual
    // scale shows later that a summoned copy keeps the prefab's size.
    Resources::RegisterTemplate("Test/Zombie", R"({"prefab": {"name": "Minion", "scale": [1.5, 1.5, 1.5]}})");
    MakeBoss(
        {-6, 0, 0},
        [](BaseScript& b) {
            // At 100 the draw always favours summoning, so the boss's health, its team and the
            // cooldown are what decide.
            b.CastSkillSpawnZombiePercent = 100;
            b.ZombinePrefab = Resources::Load<GameObject>("Test/Zombie");
        },
        0.5f);
    EXPECT_EQ(hazard->log.Count("DisableDeathBox"), 1) << "its hazards paused at start";
    EXPECT_TRUE(boss.brain->isCooldownSkill);
    boss.brain->HPValue_ = 0.5f;  // exactly ActivePercent: hurt
    // The boss is entered as the sole member of team 1. The next test shows that a second member
    // stops the summoning.
    controller->AddTarget(1, boss.go->transform(), boss.record);
    boss.record->Notice();
    Run(0.3f);
    EXPECT_FALSE(boss.brain->isCastingSkill) << "cooling down";
    // With the wait above this makes 0.7 s, past the 0.5 s cooldown, so the boss's own cycle has
    // picked a skill without being told to.
    Run(0.4f);
    EXPECT_TRUE(boss.brain->isSpawningZombie);
    EXPECT_EQ(boss.brain->AIStatus, "Chuẩn bị Spawn Zombie");
    Run(1);
    EXPECT_FALSE(boss.brain->isCastingSkill);
    EXPECT_TRUE(boss.brain->_CooldownSpawnZombie);
    int minions = 0;
    // Names are matched by prefix, which still works if a copy's name carries a suffix.
    for (GameObject* go : world->Objects(false))
        if (go->name().rfind("Minion", 0) == 0) {
            ++minions;
            EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
        }
    EXPECT_EQ(minions, 2);
}

TEST_F(BossArena, TwoOnTeamOneOrAHealthyBossNeverSummon) {
    // Each pass breaks a different condition: at 0.6 the boss is alone but healthy, at 0.4 it is
    // hurt but the player is entered as a second member of team 1. The chance is 100 in both, so
    // it cannot be the cause.
    for (float hp : {0.6f, 0.4f}) {
        MakeBoss({-6, 0, 0}, [](BaseScript& b) { b.CastSkillSpawnZombiePercent = 100; });
        boss.brain->HPValue_ = hp;
        controller->targets.clear();
        controller->AddTarget(1, boss.go->transform(), boss.record);
        if (hp < 0.5f) controller->AddTarget(1, player->transform(), playerRecord);
        boss.brain->targetTransform = playerAim;
        // Called directly, this picks a skill at once. The 30 s cooldown set by MakeBoss is
        // checked by the caller and does not block it.
        boss.brain->AttackSkills();
        EXPECT_FALSE(boss.brain->isSpawningZombie) << hp;
        EXPECT_TRUE(boss.brain->isCastingSkill) << "it dashes instead";
        EXPECT_EQ(boss.brain->AIStatus, "Chuẩn bị Dash");
        Destroy(boss.go);
        Frames(1);
    }
}

TEST_F(BossArena, ADashWindsUpRunsThroughTheTargetHitsAndEndsOnce) {
    int dashes = 0;
    MakeBoss({-8, 0, 4}, [&dashes](BaseScript& b) {
        b.DashSpeed = 2;
        b.onBossDashTrigger.Add([&dashes] { ++dashes; });
    });
    boss.brain->targetTransform = playerAim;
    boss.brain->engaging = true;
    boss.record->Notice();
    boss.brain->AttackDash();
    // The checks fall at 1 s, in the wind-up, at 2.4 s, during the run, and at 4.4 s, when all
    // must be over.
    Run(1);
    EXPECT_EQ(boss.brain->AIStatus, "Chuẩn bị Dash");
    EXPECT_LT(FlatDistance(boss.position(), {-8, 0, 4}), 0.3f) << "standing during the wind-up";
    Run(1.4f);
    EXPECT_TRUE(boss.brain->isDashing);
    EXPECT_EQ(boss.brain->AIStatus, "Lao đến");
    Run(2);
    EXPECT_FALSE(boss.brain->isDashing);
    EXPECT_FALSE(boss.brain->isCastingSkill);
    EXPECT_GT(boss.position().x, 0) << "through the target";
    EXPECT_GE(playerRecord->log.Count("ApplyDamage"), 1) << "hit on the way";
    // The dash moves the boss without its navigation agent, which has to be working again
    // afterwards or the boss could not walk.
    EXPECT_TRUE(boss.nav->enabled());
    EXPECT_EQ(dashes, 1);
    // Raising the flag again gives StopDash a dash to end, so the unchanged count comes from the
    // once-only guard and not from an early exit.
    boss.brain->isDashing = true;
    boss.brain->StartCoroutine(boss.brain->StopDash());
    EXPECT_EQ(dashes, 1) << "the list runs once in the boss's life";
}

TEST_F(BossArena, TheTongueSwitchesItsHazardOnAndOffAndEnds) {
    int lashes = 0;
    MakeBoss({-6, 0, 0}, [&lashes](BaseScript& b) { b.onBossTheLuoiTrigger.Add([&lashes] { ++lashes; }); });
    boss.brain->targetTransform = playerAim;
    boss.brain->AttackTheLuoi();
    EXPECT_TRUE(boss.nav->isStopped());
    // The attack lasts 5 s and counts down. The checks sit around its marks: at 0.9 s the hazard
    // is still off, at 1.2 s it has come on, at 4.2 s it is off again, and at 5.2 s the attack has
    // ended.
    Run(0.9f);
    EXPECT_EQ(hazard->log.Count("EnableDeathBox"), 0);
    Run(0.3f);
    EXPECT_EQ(hazard->log.Count("EnableDeathBox"), 1) << "when 4 s remain";
    EXPECT_EQ(lashes, 1);
    Run(3.0f);
    EXPECT_EQ(hazard->log.Count("DisableDeathBox"), 2) << "when 1 s remains (after the one at start)";
    Run(1.0f);
    EXPECT_FALSE(boss.brain->isTheLuoing);
    EXPECT_FALSE(boss.brain->isCastingSkill);
    // Navigation was halted when the attack began; leaving it halted would root the boss to the
    // spot after the skill.
    EXPECT_FALSE(boss.nav->isStopped());
    EXPECT_EQ(boss.brain->AIStatus, "");
}

TEST_F(BossArena, TheRockFallDropsOneRockPerTurnOnItsGrid) {
    Resources::RegisterTemplate("Test/Rock", R"({"prefab": {"name": "Rock"}})");
    Resources::RegisterTemplate("Test/RockMark", R"({"prefab": {"name": "RockMark"}})");
    MakeBoss({-6, 0, 0}, [](BaseScript& b) {
        // Three cells per side give 3 × 3 = 9 rocks, each with its own mark. With a cell size of 5
        // the offsets from the target are -5, 0 or 5 on both axes.
        b.numberOfCell = 3;
        b.cellSize = 5;
        b.RockPrefab = Resources::Load<GameObject>("Test/Rock");
        b.RockIndicatorPrefab = Resources::Load<GameObject>("Test/RockMark");
    });
    boss.brain->targetTransform = playerAim;
    boss.brain->AttackRockFall();
    Run(12);
    std::vector<Vector3> rocks, marks;
    for (GameObject* go : world->Objects(false)) {
        // The longer prefix is tested first, because a name starting with RockMark also starts
        // with Rock and would otherwise be counted as a rock.
        if (go->name().rfind("RockMark", 0) == 0) {
            marks.push_back(go->transform()->position());
        } else if (go->name().rfind("Rock", 0) == 0) {
            rocks.push_back(go->transform()->position());
        }
    }
    ASSERT_EQ(rocks.size(), 9u);
    ASSERT_EQ(marks.size(), 9u);
    const Vector3 t = playerAim->position();
    for (const Vector3& r : rocks) {
        const float dx = r.x - t.x, dz = r.z - t.z;
        EXPECT_TRUE(std::abs(std::abs(dx) - 5) < 0.01f || std::abs(dx) < 0.01f) << dx;
        EXPECT_TRUE(std::abs(std::abs(dz) - 5) < 0.01f || std::abs(dz) < 0.01f) << dz;
        // Rocks appear 15 above the target's height, whereas the marks checked below lie at a
        // fixed world height that does not follow the target.
        EXPECT_FLOAT_EQ(r.y, t.y + 15);
    }
    for (const Vector3& m : marks) EXPECT_FLOAT_EQ(m.y, -5.5f);
    EXPECT_FALSE(boss.brain->isRockFalling);
    EXPECT_FALSE(boss.brain->isCastingSkill);
}

TEST_F(BossArena, ABossWithoutItsDriverOrTargetEndsItsSkillInsteadOfFreezing) {
    Agent b = MakeAgent({.kind = Kind::Boss,
                         .position = {6, 0, 0},
                         .withDriver = false,
                         .sees = false,
                         .configure = [](BaseScript& s) { s.CooldownSkills = 0.2f; }});
    Frames(1);
    b.brain->targetTransform = playerAim;
    // Each skill is started in turn on a boss with no driver and must have given up two frames
    // later. A casting flag left set would keep every later skill from starting.
    for (auto start : {&BaseScript::AttackDash, &BaseScript::AttackTheLuoi, &BaseScript::AttackSpawnZombie,
                       &BaseScript::AttackRockFall}) {
        (b.brain->*start)();
        Frames(2);
        EXPECT_FALSE(b.brain->isCastingSkill);
    }
    MakeBoss({-6, 0, 0});
    // The coroutine is started by hand with the casting flag already up, the state in which a lost
    // target would leave it. It has to clear the flag in its first step, since no frame follows.
    boss.brain->targetTransform = nullptr;
    boss.brain->isCastingSkill = true;
    boss.brain->StartCoroutine(boss.brain->Dashing(Vector3(1, 0, 0), Vector3::zero));
    EXPECT_FALSE(boss.brain->isCastingSkill) << "a dash without a target ends";
    boss.brain->targetTransform = playerAim;
    boss.brain->isCastingSkill = true;
    // A zero vector cannot be turned into a direction, so there is no path to run. This case may
    // take a few frames to end, but must leave navigation on.
    boss.brain->StartCoroutine(boss.brain->Dashing(Vector3::zero, boss.position()));
    Frames(3);
    EXPECT_FALSE(boss.brain->isDashing) << "a dash without a direction ends";
    EXPECT_FALSE(boss.brain->isCastingSkill);
    EXPECT_TRUE(boss.nav->enabled());
    // MakeBoss was given no rock prefabs here, so the coroutine finds nothing to drop and must
    // clear the casting flag before its first wait.
    boss.brain->isCastingSkill = true;
    boss.brain->isRockFalling = true;
    boss.brain->StartCoroutine(boss.brain->RockFalling());
    EXPECT_FALSE(boss.brain->isCastingSkill) << "a rock fall without rocks ends";
}

// ---- display

TEST_F(AgentCore, TheNameLabelShowsTheStatusAfterTheName) {
    // The panel and label are built during configuration so that they already hang under the agent
    // when the brain looks them up at its start.
    Agent a = MakeAgent({.sees = false, .configure = [](BaseScript& b) {
                             GameObject* panel = GameObject::Create("GUIPanel");
                             panel->transform()->SetParent(b.transform(), false);
                             panel->AddComponent<ui::UIPanel>();
                             GameObject* label = GameObject::Create("NameLabel");
                             label->transform()->SetParent(panel->transform(), false);
                             label->AddComponent<ui::UILabel>();
                         }});
    Frames(1);
    ASSERT_TRUE(a.brain->NameLbl);
    EXPECT_EQ(a.brain->NameLbl->text(), "Test Agent");
    a.go->AddComponent<game::testing::FakeHitBox>()->StartCoroutine(a.brain->StunAI(1, false));
    // Written after the stun has started, so this text is the one the label shows. When the stun
    // ends after 1 s it clears the status, and the label falls back to the bare name without the
    // dash.
    a.brain->AIStatus = "Choáng";
    a.brain->isStunning = false;  // the label is written by the per-frame work, which a stun skips
    Frames(1);
    EXPECT_EQ(a.brain->NameLbl->text(), "Test Agent-Choáng");
    Run(1.1f);
    EXPECT_EQ(a.brain->NameLbl->text(), "Test Agent");
    EXPECT_FLOAT_EQ(a.brain->GUIPanel->transform()->localPosition().y, 2);
}

}  // namespace
}  // namespace game::agenttest
