// Trigger volumes, delayed event lists, zones, timers, counters and random gates, each in a small
// scene whose callback lists call a probe.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "mission/level/Timers.h"
#include "mission/level/Triggers.h"
#include "mission/tests/level_support.h"

namespace game {
namespace {

using namespace engine;
using leveltest::LevelScene;
using leveltest::Probe;
using leveltest::Wire;

// The volume tests set a position and then step frames of 1/30 s before they check anything, since
// setting the position steps no frame by itself. The player starts at z = -20, well outside
// volumes that reach at most 2 units from the origin.
class Triggers : public LevelScene {};

TEST_F(Triggers, BoxIgnoresAnEnemyAndFiresOnceForThePlayerAfterItsDelayInGameTime) {
    auto* box = MakeVolume<TriggerBox>("Gate", Vector3(0, 0, 0), Vector3(4, 4, 4));
    box->Delay = 2;
    Wire(box->OnTriggerEnterEvent, probe, "A");
    Wire(box->OnTriggerExitEvent, probe, "B");
    // Checked before any frame has run, so the collider and the layer must already be set when
    // AddComponent returns, not on the first frame.
    EXPECT_TRUE(box->mCollider->isTrigger) << "the box sets its collider up itself";
    EXPECT_EQ(box->gameObject()->layer(), LayerMask::NameToLayer(names::kLayerTransparentFX));
    Frames(2);

    game::testing::FakeHitBox* enemy = MakeEnemy("Soldier", Vector3(0, 0, -30));
    // The enemy is created outside and then moved in, the same way the player enters later, so the
    // two differ in what they are and not in how they arrive.
    enemy->transform()->SetPosition(Vector3(0, 0, 0));
    RunFor(3);
    EXPECT_EQ(probe->Total(), 0) << "an enemy's collider runs nothing";

    const double entered = Now();
    MovePlayer(Vector3(0, 0, 0));
    // Three frames are 0.1 s, far less than the delay of 2 s, so the exit and the second entry
    // both happen while the first run is still pending.
    Frames(3);
    MovePlayer(Vector3(0, 0, -20));
    Frames(3);
    MovePlayer(Vector3(0, 0, 0));  // in again within a second: ignored with TriggerOnce
    RunFor(4);
    ASSERT_EQ(probe->Count("A"), 1);
    ASSERT_EQ(probe->Count("B"), 1);
    // times[0] is the earliest call of either list. A value near 2 therefore also shows that the
    // exit list did not run at once when the player left after 0.1 s.
    EXPECT_NEAR(probe->times[0] - entered, 2.0, 0.15) << "2 s of game time after the first entry";
}

TEST_F(Triggers, DelayStretchesWhileTheGameIsSlowed) {
    auto* box = MakeVolume<TriggerBox>("Gate", Vector3(0, 0, 0));
    box->Delay = 1;
    Wire(box->OnTriggerEnterEvent, probe, "A");
    Frames(1);
    Time::SetTimeScale(0.03f);
    MovePlayer(Vector3(0, 0, 0));
    RunFor(30);
    EXPECT_EQ(probe->Total(), 0) << "30 real seconds at 0.03 are 0.9 s of game time";
    // Five more seconds add 0.15 s of game time. The total of 1.05 s just passes the delay of 1 s,
    // so the pending run comes due here.
    RunFor(5);
    EXPECT_EQ(probe->Total(), 1);
}

TEST_F(Triggers, DeactivatingTheBoxDropsItsPendingRun) {
    auto* box = MakeVolume<TriggerBox>("Gate", Vector3(0, 0, 0));
    box->Delay = 1;
    Wire(box->OnTriggerEnterEvent, probe, "A");
    Frames(1);
    MovePlayer(Vector3(0, 0, 0));
    Frames(3);
    // Only 0.1 s of the 1 s delay has passed, so the run is still pending. Each of the two waits
    // that follow is longer than the rest of the delay, so neither the time spent disabled nor the
    // time after enabling lets it through. The player stays inside the box throughout.
    box->SetDisable();
    RunFor(2);
    box->SetEnable();
    RunFor(2);
    EXPECT_EQ(probe->Total(), 0);
    EXPECT_TRUE(box->_triggerEnter) << "its flags stay as they were";
}

TEST_F(Triggers, EventTriggerRunsOnItsFirstFrameUnlessPaused) {
    struct Case {
        bool paused;
        int afterStart;
    };
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        // A listener for each case keeps the counts apart, because the objects of the first case
        // are still in the world during the second.
        Probe* p = GameObject::Create("Listener")->AddComponent<Probe>();
        auto* t = GameObject::Create("Event")->AddComponent<TavikEventTrigger>();
        t->IsPause = c.paused;
        t->DelayTime = 1;
        Wire(t->EventTriggerList, p, "A");
        // Two frames are about 0.07 s, far below the DelayTime of 1, so a call counted here shows
        // that the run at the start does not wait for the delay.
        Frames(2);
        EXPECT_EQ(p->Total(), c.afterStart) << "paused " << c.paused;
        t->Unpause();
        Frames(2);
        EXPECT_EQ(p->Total(), c.afterStart) << "Unpause alone runs nothing";
        t->TriggerEvent();
        t->TriggerEvent();
        // The two waits lie on either side of the delay: nothing new after 0.5 s, both runs after
        // 1.2 s. A second call that replaced or merged with the first would leave only one more.
        RunFor(0.5);
        EXPECT_EQ(p->Total(), c.afterStart);
        RunFor(0.7);
        EXPECT_EQ(p->Total(), c.afterStart + 2) << "every call its own delayed run";
    }
}

TEST_F(Triggers, ZoneShowsItsContentsUntilTheLastPlayerColliderLeaves) {
    auto* zone = MakeVolume<TavikZone>("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->gameObject()->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* prop = GameObject::Create("Prop");
    // The prop counts as the zone's content by being its child; its renderer is what the checks
    // below watch.
    prop->transform()->SetParent(zone->transform(), false);
    auto* mesh = prop->AddComponent<MeshRenderer>();
    // The player's second collider, on an object of its own that also carries the controller.
    auto* second = LevelScene::MakePlayer(Vector3(0, 0, -40));
    Frames(2);
    EXPECT_FALSE(mesh->enabled()) << "hidden until the player comes in";
    EXPECT_FALSE(zone->IsVisible());

    MovePlayer(Vector3(0, 0, 0));
    // Half a unit off centre is still inside, as the zone reaches 2 units each way. The zone now
    // holds two player colliders, so a plain inside/outside flag would hide the contents too early
    // when the first one leaves.
    second->transform()->SetPosition(Vector3(0.5f, 0, 0));
    Frames(3);
    EXPECT_TRUE(mesh->enabled());
    EXPECT_EQ(zone->ColliderCount, 2);
    MovePlayer(Vector3(0, 0, -20));
    Frames(3);
    EXPECT_TRUE(mesh->enabled()) << "one collider is still inside";
    second->transform()->SetPosition(Vector3(0, 0, -40));
    Frames(3);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_EQ(zone->ColliderCount, 0);
}

// ---- timers and counters

class Timers : public LevelScene {};

TEST_F(Timers, TimerFiresOnItsFirstFrameThenEveryThreeToFiveSecondsOfGameTime) {
    auto* timer = GameObject::Create("Timer")->AddComponent<TimerTrigger>();
    timer->SetUnpause();
    Wire(timer->OnTriggerEvent, probe, "A");
    Frames(1);
    EXPECT_EQ(probe->Total(), 1);
    RunFor(30);
    // The longest interval is 5 s, so 30 s have room for about six firings after the one on the
    // first frame, which makes seven.
    ASSERT_GE(probe->Total(), 7);
    for (std::size_t i = 1; i < probe->times.size(); ++i) {
        const double gap = probe->times[i] - probe->times[i - 1];
        // The margins allow for firings that can only land on a frame, and a frame lasts about
        // 0.033 s.
        EXPECT_GE(gap, 3.0 - 0.05);
        EXPECT_LE(gap, 5.0 + 0.1);
    }
    EXPECT_EQ(gui->warningText, "");
    EXPECT_EQ(gui->warningLife, std::numeric_limits<float>::max()) << "each firing clears the warning line";
}

TEST_F(Timers, RealTimeTimerKeepsItsIntervalsWhileTheGameIsFrozen) {
    auto* timer = GameObject::Create("Timer")->AddComponent<TimerTrigger>();
    timer->IsRealTime = true;
    timer->RunAfterStart = false;
    // Equal bounds take the randomness out of the interval, so the number of firings can be
    // checked exactly.
    timer->MinTime = timer->MaxTime = 2;
    timer->SetUnpause();
    Wire(timer->OnTriggerEvent, probe, "A");
    Time::SetTimeScale(0.03f);
    // This has to match the 1/30 s step that RunFor uses, so that two seconds counted by the timer
    // are two seconds of the run.
    gm->realDeltaTime = 1.0f / 30;  // the manager's real frame time
    // Firings fall near 2, 4 and 6 s, and the extra 0.2 s leaves room for late frames. In game
    // time only about 0.19 s pass, so a timer that followed the scaled clock would not fire at
    // all.
    RunFor(6.2);
    EXPECT_EQ(probe->Total(), 3) << "every 2 real seconds";
}

TEST_F(Timers, OneShotTimerShowsItsCountdownUntilItFires) {
    auto* timer = GameObject::Create("Timer")->AddComponent<TimerTrigger>();
    timer->RunAfterStart = false;
    timer->RunOnce = true;
    timer->ShowHUD = true;
    timer->HUDMessage = "Left {0}";
    timer->MinTime = timer->MaxTime = 1;
    timer->SetUnpause();
    Wire(timer->OnTriggerEvent, probe, "A");
    Frames(3);
    // The check for the prefix must stop the test on failure, because the next line cuts off its
    // five characters and parses the rest as a number. Three frames take 0.1 s from the 1 s
    // countdown, leaving 0.9.
    ASSERT_EQ(gui->warningText.rfind("Left ", 0), 0u) << gui->warningText;
    EXPECT_NEAR(std::stof(gui->warningText.substr(5)), 0.9f, 0.01f) << "the time left, after this frame";
    EXPECT_NEAR(gui->warningLife, 0.9f, 0.01f);
    EXPECT_FALSE(gui->warningRealTime);
    RunFor(2);
    EXPECT_EQ(probe->Total(), 1);
    EXPECT_EQ(gui->warningText, "") << "cleared when it fired";
    // Taken after the clearing write, so any later write, even of an empty text, would raise the
    // count.
    const int writes = gui->log.Count("ShowWarningText");
    RunFor(10);
    EXPECT_EQ(probe->Total(), 1) << "a one-shot timer fires once";
    EXPECT_EQ(gui->log.Count("ShowWarningText"), writes) << "and never writes the line again";
}

TEST_F(Timers, MultiTimerRunsItsListAfterEachCountdown) {
    struct Case {
        const char* what;
        bool inOrder;
        bool random;
    };
    for (Case c :
         {Case{"whole list", false, false}, Case{"in order", true, false}, Case{"random", false, true}}) {
        Probe* p = GameObject::Create("Listener")->AddComponent<Probe>();
        auto* t = GameObject::Create("Multi")->AddComponent<MultiTimerTrigger>();
        // The countdowns run one after the other, so they end at 1, 1 + 2 = 3 and 3 + 3 = 6 s, all
        // within the 7 s run.
        t->TimeToTrigger = {1, 2, 3};
        t->InOrder = c.inOrder;
        t->IsRandom = c.random;
        Wire(t->OnTriggerEvent, p, "A");
        Wire(t->OnTriggerEvent, p, "B");
        Wire(t->OnTriggerEvent, p, "C");
        t->UnPause();
        const double start = Now();
        RunFor(7);
        if (c.inOrder) {
            EXPECT_EQ(p->calls, (std::vector<std::string>{"A", "B", "C"})) << c.what;
        } else if (c.random) {
            // Three calls in total with one A and one B leave exactly one C. The order is not
            // checked, since it is random.
            EXPECT_EQ(p->Count("A") + p->Count("B") + p->Count("C"), 3) << c.what;
            EXPECT_EQ(p->Count("A"), 1) << "each entry exactly once";
            EXPECT_EQ(p->Count("B"), 1);
        } else {
            // Three countdowns each run all three entries, which makes nine calls. Indices 0, 3
            // and 6 are the first call of each round, and the margin grows because every countdown
            // can end a little late.
            ASSERT_EQ(p->Total(), 9) << c.what;
            EXPECT_NEAR(p->times[0] - start, 1, 0.05);
            EXPECT_NEAR(p->times[3] - start, 3, 0.1);
            EXPECT_NEAR(p->times[6] - start, 6, 0.15);
        }
    }
}

TEST_F(Timers, InOrderListShorterThanItsCountdownsSkipsTheMissingEntries) {
    auto* t = GameObject::Create("Multi")->AddComponent<MultiTimerTrigger>();
    t->TimeToTrigger = {0.1f, 0.1f, 0.1f};
    t->InOrder = true;
    Wire(t->OnTriggerEvent, probe, "A");
    t->UnPause();
    // One second is ample for the three countdowns of 0.1 s. The first runs A; the second and
    // third find no entry at their index.
    RunFor(1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"A"});
    EXPECT_EQ(t->Count, 3) << "every countdown still counts";
}

TEST_F(Timers, PhasedTriggerDrawsEachPhasesEventsThenFinishes) {
    auto* t = GameObject::Create("Phases")->AddComponent<MultilTrigger>();
    t->ListPhase.resize(2);
    t->ListPhase[0].TriggerTime = 2;
    Wire(t->ListPhase[0].ListEventDelegates, probe, "A");
    Wire(t->ListPhase[0].ListEventDelegates, probe, "B");
    // All three finish lists call the same method, so its running count tells how far the trigger
    // has come: 1 after phase 0, 2 after phase 1, 3 at the very end.
    Wire(t->ListPhase[0].OnFinishPhase, probe, "Value");
    t->ListPhase[1].TriggerTime = 1;
    Wire(t->ListPhase[1].ListEventDelegates, probe, "C");
    Wire(t->ListPhase[1].OnFinishPhase, probe, "Value");
    Wire(t->OnFinishTrigger, probe, "Value");
    Frames(1);
    ASSERT_EQ(probe->Total(), 1) << "the first event on the first frame";
    t->NextTrigger();
    // The first event may be either A or B. Only after the second draw is it certain that each has
    // run once, so nothing is said about their order.
    EXPECT_EQ(probe->Count("A"), 1);
    EXPECT_EQ(probe->Count("B"), 1) << "the other one of phase 0";
    t->NextTrigger();
    EXPECT_EQ(probe->calls.back(), "C");
    // By now the calls are A and B in some order, then Value, then C. Index 2 is thus the finish
    // list of phase 0, which runs in the same NextTrigger call that draws from phase 1.
    EXPECT_EQ(probe->calls[2], "Value") << "phase 0's finish list first";
    t->NextTrigger();
    EXPECT_EQ(probe->Count("Value"), 2) << "phase 1's finish list";
    // The waits of 1.8 s and 0.4 s lie on either side of the 2 s mark.
    RunFor(1.8);
    EXPECT_EQ(probe->Count("Value"), 2);
    RunFor(0.4);
    EXPECT_EQ(probe->Count("Value"), 3) << "OnFinishTrigger 2 s of game time later";
}

TEST_F(Timers, PhaseWithAnEmptyPoolRunsNothingAndCountsNoEvent) {
    auto* t = GameObject::Create("Phases")->AddComponent<MultilTrigger>();
    // Without this the first frame could make a draw of its own; the test makes its draws by
    // explicit calls, one through each method.
    t->IsRunOnStart = false;
    t->ListPhase.resize(1);
    t->ListPhase[0].TriggerTime = 2;
    Wire(t->ListPhase[0].OnFinishPhase, probe, "A");
    Frames(1);
    t->NextMultilTriggerPerTime();
    t->NextTrigger();
    EXPECT_EQ(t->m_CurTime, 0);
    EXPECT_EQ(probe->Total(), 0) << "no event ran, so the phase does not end";
}

TEST_F(Timers, CounterFiresTheEntriesOfItsNthCount) {
    auto* counter = GameObject::Create("Counter")->AddComponent<CounterTrigger>();
    // Values and list entries pair up by index: A and B both belong to 2, C belongs to 5, and 7
    // has no partner.
    counter->CountToTrigger = {2, 2, 5, 7};
    Wire(counter->OnTriggerEvent, probe, "A");
    Wire(counter->OnTriggerEvent, probe, "B");
    Wire(counter->OnTriggerEvent, probe, "C");  // no entry for the value 7
    counter->Increase();
    EXPECT_EQ(counter->Count, 0) << "increases while paused do not count";
    counter->UnPause();
    // Each row holds all calls so far, not just the new ones. Row n is compared after n + 1
    // increases, so A and B appear in the second row and C in the fifth. The seventh increase
    // reaches the value without an entry and must add nothing.
    const std::vector<std::vector<std::string>> expected = {
        {}, {"A", "B"}, {"A", "B"}, {"A", "B"}, {"A", "B", "C"}, {"A", "B", "C"}, {"A", "B", "C"}};
    for (std::size_t n = 0; n < expected.size(); ++n) {
        counter->Increase();
        EXPECT_EQ(probe->calls, expected[n]) << "after increase " << n + 1;
    }
}

TEST_F(Timers, EnemyDeathCounterFiresEachCountOnce) {
    auto* counter = GameObject::Create("Deaths")->AddComponent<EnemyDieCountTrigger>();
    counter->listTrigger.resize(2);
    counter->listTrigger[0].Count = 3;
    Wire(counter->listTrigger[0].OnTriggerEvent, probe, "A");
    counter->listTrigger[1].Count = 5;
    Wire(counter->listTrigger[1].OnTriggerEvent, probe, "B");
    // Eight deaths go past both counts, so an entry that fired at its count and again on every
    // later death would show up as repeated calls.
    for (int i = 0; i < 8; ++i) counter->OnEnemyDie();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Timers, RandomFilterPassesItsShare) {
    struct Case {
        float heSo;
        int lo, hi;
    };
    // HeSo acts as a percentage. At 50 about 500 of 1000 calls pass, with a standard deviation
    // near 16, so the limits of 400 and 600 are some six deviations away and chance will hardly
    // break them. Values below 0 behave like 0 and values above 100 like 100.
    for (Case c :
         {Case{0, 0, 0}, Case{50, 400, 600}, Case{100, 1000, 1000}, Case{-5, 0, 0}, Case{250, 1000, 1000}}) {
        Probe* p = GameObject::Create("Listener")->AddComponent<Probe>();
        auto* f = GameObject::Create("Filter")->AddComponent<RandomFilterTrigger>();
        f->HeSo = c.heSo;
        Wire(f->OnTriggerEnterEvent, p, "A");
        for (int i = 0; i < 1000; ++i) f->RandomFilter();
        EXPECT_GE(p->Total(), c.lo) << c.heSo;
        EXPECT_LE(p->Total(), c.hi) << c.heSo;
    }
}

TEST_F(Timers, ScenesWireTheComponentsThroughTheirListsAndRecords) {
    // The chain runs from Phases through Counter to Listener, linked only by object and method
    // names. The type "LevelProbe" and the method "A" resolve because the support header registers
    // them. "IsPause": false stands in for the UnPause call that the counter test makes in code.
    SceneManager::RegisterScene("LevelWired", R"({"objects": [
      {"name": "Listener", "components": [{"type": "LevelProbe"}]},
      {"name": "Counter", "components": [{"type": "CounterTrigger", "fields": {
        "IsPause": false, "CountToTrigger": [2],
        "OnTriggerEvent": [{"target": {"ref": "Listener"}, "method": "A"}]}}]},
      {"name": "Phases", "components": [{"type": "MultilTrigger", "fields": {
        "IsRunOnStart": false,
        "ListPhase": [{"TriggerTime": 5,
                       "ListEventDelegates": [{"target": {"ref": "Counter"}, "method": "Increase"}]}]}}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene("LevelWired", LoadSceneMode::Additive));
    // IsRunOnStart is false, so this frame draws no event. A draw here would already raise the
    // counter to 1, and the first NextTrigger below would then reach 2 too early.
    Frames(1);
    auto* phases = GameObject::Find("Phases")->GetComponent<MultilTrigger>();
    auto* listener = GameObject::Find("Listener")->GetComponent<Probe>();
    ASSERT_EQ(phases->ListPhase.size(), 1u);
    phases->NextTrigger();
    EXPECT_EQ(listener->Total(), 0);
    // The phase has a single event but a TriggerTime of 5, so the second draw runs that same event
    // again instead of ending the phase. The counter goes from 1 to 2 and calls the listener.
    phases->NextTrigger();
    EXPECT_EQ(listener->calls, std::vector<std::string>{"A"})
        << "the phase's event increased the counter twice";
}

}  // namespace
}  // namespace game
