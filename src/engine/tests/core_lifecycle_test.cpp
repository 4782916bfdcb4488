// The frame loop: callback order, lifetime, handles, time, fixed steps, routines, calls by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "core_test_support.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;
using coretest::Counter;
using coretest::Journal;
using coretest::Recorder;

namespace {

class Core : public ::testing::Test {
protected:
    // The journal is shared by all tests and outlives the fixture, so entries left by an earlier
    // test have to go first.
    void SetUp() override { Journal().clear(); }
    World world;
};

// Awake and OnEnable run inside AddComponent, before the caller holds the pointer. The label can
// therefore reach those first journal entries only through the object's name. When out is given,
// it receives the object as well.
Recorder* MakeRecorder(const std::string& label, GameObject** out = nullptr) {
    GameObject* go = GameObject::Create(label);
    auto* r = go->AddComponent<Recorder>();
    if (out) *out = go;
    return r;
}

// Turns a braced list of literals into the journal's own type. The parentheses of the call also
// keep the commas from splitting the arguments of the test macros.
std::vector<std::string> J(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

}  // namespace

// Awake and OnEnable are logged without any frame running. Start, the fixed step, Update and
// LateUpdate then follow in that order within one step.
TEST_F(Core, CallbackOrderAcrossAFrame) {
    auto* r = MakeRecorder("a");
    r->logFrames = true;
    EXPECT_EQ(Journal(), J({"a:Awake", "a:OnEnable"}));
    Journal().clear();
    // Equal to the frame step below, so that the frame contains exactly one fixed step.
    Time::SetFixedDeltaTime(1.0f / 30);
    world.Step(1.0 / 30);
    EXPECT_EQ(Journal(), J({"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Core, InstantiatedMidFrameGetsAwakeAtOnceAndStartBeforeItsFirstUpdate) {
    // Creates its child in the middle of Update, and only once. The entry it writes afterwards
    // shows whether the child's Awake had run by the time the creation call returned.
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            MakeRecorder("child")->logFrames = true;
            Journal().push_back("spawner:after-create");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    world.Step(0.02);
    // The child gets no Start in the frame that created it; the next step brings Start first and
    // LateUpdate last.
    EXPECT_EQ(Journal(), J({"child:Awake", "child:OnEnable", "spawner:after-create"}));
    Journal().clear();
    world.Step(0.02);
    ASSERT_GE(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], "child:Start");
    EXPECT_EQ(Journal().back(), "child:LateUpdate");
}

TEST_F(Core, DisabledComponentGetsNoFrameCallbacksAndInactiveObjectWaitsForAwake) {
    auto* r = MakeRecorder("a");
    r->SetEnabled(false);
    world.StepFrames(3);
    EXPECT_EQ(r->updates, 0);
    EXPECT_EQ(r->fixedUpdates, 0);
    EXPECT_EQ(r->lateUpdates, 0);
    r->SetEnabled(true);
    world.Step(1.0 / 30);
    EXPECT_EQ(r->updates, 1);

    // Components added to an inactive object are woken when it first becomes active.
    GameObject* go = GameObject::Create("sleeper");
    // Has to come before AddComponent: on an active object Awake would run at once, leaving no
    // chance to set the label first.
    go->SetActive(false);
    Journal().clear();
    auto* s = go->AddComponent<Recorder>();
    s->label = "s";
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), J({"s:Awake", "s:OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Journal().back(), "s:OnDisable");
}

// Behaviours that wait to start while inactive or disabled (a pool's instances) are not walked
// each frame, yet start in the order they always did: the waiting ones, in the order they were
// found, before what was queued after them; one woken by a Start further down that line starts in
// the same pass, one already passed in the next.
TEST_F(Core, WaitingBehavioursStartInTheirOrderWhenWoken) {
    struct Starter : Behaviour {
        // Objects to activate from within Start, that is, while the pass over the waiting
        // behaviours is still going on.
        std::vector<GameObject*> wake;
        void Start() override {
            Journal().push_back(name());
            for (GameObject* go : wake) go->SetActive(true);
        }
    };
    auto make = [](const char* name) { return GameObject::Create(name)->AddComponent<Starter>(); };
    Starter* p = make("P");
    Starter* q = make("Q");
    Starter* r = make("R");
    Starter* d = make("D");
    // Both ways of waiting are covered: P, Q and R sit on inactive objects, while D is a disabled
    // component on an active one. The hundred pooled objects below are never activated and so must
    // never appear in the journal.
    for (Starter* s : {p, q, r}) s->gameObject()->SetActive(false);
    d->SetEnabled(false);
    for (int i = 0; i < 100; ++i) make("Pooled")->gameObject()->SetActive(false);
    world.StepFrames(3);
    EXPECT_TRUE(Journal().empty());

    // P stands before Q in the line and R after it, so Q's Start wakes one behaviour that was
    // already passed and one still to come.
    q->wake = {p->gameObject(), r->gameObject()};
    q->gameObject()->SetActive(true);
    Starter* n = make("N");
    d->SetEnabled(true);
    Journal().clear();
    world.Step(1.0 / 30);
    // The pass skips P, which is still inactive, and starts Q. That wakes P and R, so R follows,
    // then D and the newly queued N. P comes last, in a further pass that still belongs to the
    // same step.
    EXPECT_EQ(Journal(), J({"Q", "R", "D", "N", "P"}));
    EXPECT_TRUE(p->started() && n->started() && d->started());

    // Inactive again and back: started once only.
    Journal().clear();
    q->gameObject()->SetActive(false);
    q->gameObject()->SetActive(true);
    world.StepFrames(2);
    EXPECT_TRUE(Journal().empty());
}

// Destroy only marks the object. The handles stay valid until the frame ends, when OnDisable and
// OnDestroy run, and then read null. The plain pointers go and r must not be used after that step.
TEST_F(Core, DestroyedObjectReadsNullAtTheEndOfTheFrameNotBefore) {
    GameObject* go = nullptr;
    auto* r = MakeRecorder("a", &go);
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(r);
    world.Step(0.02);
    Journal().clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Step(0.02);
    EXPECT_EQ(Journal(), J({"a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(comp == nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Core, DestroyImmediateAndDelayedDestroyFollowScaledTime) {
    GameObject* a = nullptr;
    MakeRecorder("a", &a);
    Ref<GameObject> ra(a);
    DestroyImmediate(a);
    EXPECT_FALSE(ra);

    GameObject* b = nullptr;
    MakeRecorder("b", &b);
    Ref<GameObject> rb(b);
    Destroy(b, 1.0f);
    // At scale 0 the 3 s of real time below add nothing to game time, so the delay of 1 s has not
    // begun to run down. It ends within the 1.1 s after the scale is back at 1.
    Time::SetTimeScale(0);
    world.RunFor(3.0);
    EXPECT_TRUE(rb) << "a delayed destroy must wait for scaled time";
    Time::SetTimeScale(1);
    world.RunFor(1.1);
    EXPECT_FALSE(rb);
}

// Only the parent is passed to Destroy. The child's handle still goes null and its OnDestroy still
// runs, so code holding handles to children need not follow their parents.
TEST_F(Core, DestroyingAParentTakesTheChildrenAndTheirHandles) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = nullptr;
    MakeRecorder("c", &child);
    child->transform()->SetParent(parent->transform());
    Ref<GameObject> rc(child);
    Destroy(parent);
    world.Step(0.02);
    EXPECT_FALSE(rc);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "c:OnDestroy"), Journal().end());
}

TEST_F(Core, FixedStepsFollowTheTimeScale) {
    Time::SetFixedDeltaTime(0.02f);
    auto* r = MakeRecorder("a");
    world.Step(0.0);  // Start
    struct Case {
        float scale;
        double real;
        int fixed;
    };
    // The expected count is real time * scale / 0.02: 0.2 * 0.5 / 0.02 = 5, and 1.0 * 0.1 / 0.02 =
    // 5.
    for (Case c : {Case{1.0f, 0.2, 10}, Case{0.5f, 0.2, 5}, Case{0.0f, 0.2, 0}, Case{0.1f, 1.0, 5}}) {
        Time::SetTimeScale(c.scale);
        int before = r->fixedUpdates;
        // Ten short frames and not one long one. At scale 0.5 a frame adds just 0.01 s, half a
        // fixed step, so the count is right only if the remainder carries over to the next frame.
        for (int i = 0; i < 10; ++i) world.Step(c.real / 10);
        EXPECT_EQ(r->fixedUpdates - before, c.fixed) << "time scale " << c.scale;
    }
}

TEST_F(Core, OneLongFrameCatchesUpAtMostTheMaximumDeltaTime) {
    Time::SetFixedDeltaTime(0.02f);
    auto* r = MakeRecorder("a");
    world.Step(0.0);
    world.Step(5.0);  // a hitch of five seconds
    // The scaled frame time is capped at a third of a second while the unscaled one reports the
    // full hitch. The cap bounds the catching up: 0.333 / 0.02 = 16.7, so 16 whole fixed steps run
    // instead of 250.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-5);
    EXPECT_EQ(r->fixedUpdates, 16);  // 0.333 s of fixed steps
}

// A step or scale that is no number, infinite or too small to step is refused: the value stays,
// the frame still takes a bounded number of fixed steps and the clocks stay numbers.
TEST_F(Core, TimeSettersRefuseValuesThatWouldStopOrPoisonTheClock) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float step : {1e-30f, 1e-6f, 0.0f, -0.02f, nan, inf, -inf, 1e30f}) {
        // Restores a known value before each attempt, so every refusal is judged on its own and an
        // earlier one cannot affect it.
        Time::SetFixedDeltaTime(0.02f);
        Time::SetFixedDeltaTime(step);
        EXPECT_EQ(Time::fixedDeltaTime(), 0.02f) << "step " << step;
    }
    // The limit itself is accepted; only values below it are too small.
    Time::SetFixedDeltaTime(Time::kMinFixedDeltaTime);
    EXPECT_EQ(Time::fixedDeltaTime(), Time::kMinFixedDeltaTime);

    for (float scale : {nan, inf, -inf}) {
        Time::SetTimeScale(0.5f);
        Time::SetTimeScale(scale);
        EXPECT_EQ(Time::timeScale(), 0.5f) << "scale " << scale;
    }
    // A finite scale that is too large is clamped to 100, unlike NaN and the infinities above,
    // which leave the old value in place.
    Time::SetTimeScale(250);
    EXPECT_EQ(Time::timeScale(), 100.0f);  // clamped, as before

    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    auto* r = MakeRecorder("a");
    world.Step(0.0);
    world.Step(1.0 / 30);
    EXPECT_LE(r->fixedUpdates, 2);
    EXPECT_TRUE(std::isfinite(Time::time()));
}

// Thirty frames of 1/30 s make 1 s of real time and, at scale 0.5, half a second of game time.
// realtimeSinceStartup adds up the stepped time and not the wall clock, which keeps tests exact
// however fast they run.
TEST_F(Core, TimeCounters) {
    Time::SetTimeScale(0.5f);
    world.StepFrames(30, 1.0 / 30);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4);
    EXPECT_EQ(Time::frameCount(), 30);
}

// ---------------------------------------------------------------- routines

namespace {
struct Waiter : Behaviour {
    std::vector<std::string> log;
    bool flag = false;
    // The entry before the wait shows that the first stretch runs inside StartCoroutine; the one
    // after it marks the end of a wait in game time.
    Routine Scaled() {
        log.push_back("begin");
        co_await WaitForSeconds{1.0f};
        log.push_back("scaled");
    }
    Routine Real() {
        co_await WaitForSecondsRealtime{1.0f};
        log.push_back("real");
    }
    Routine Until() {
        // The condition reads the flag through this, so the component must live as long as the
        // routine waits.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await NextFrame{};
        log.push_back("inner-end");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer-end");
    }
    // Ends only when something stops it from outside. Each turn adds one entry, so an unchanged
    // log size means that it has stopped.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
};
}  // namespace

// Both routines wait 1 s, but only the real-time one finishes during the 2 s at scale 0. The
// scaled one needs its full second of game time after the pause.
TEST_F(Core, RoutineFirstStepRunsAtOnceAndScaledWaitsStandStillInAPause) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled());
    w->StartCoroutine(w->Real());
    EXPECT_EQ(w->log, std::vector<std::string>{"begin"});
    Time::SetTimeScale(0);
    world.RunFor(2.0);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "real"})) << "scaled wait ran during a pause";
    Time::SetTimeScale(1);
    world.RunFor(1.05);
    EXPECT_EQ(w->log.back(), "scaled");
}

TEST_F(Core, NestedRoutinesAndConditions) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Outer());
    w->StartCoroutine(w->Until());
    EXPECT_EQ(w->log, std::vector<std::string>{"inner-begin"});
    // A single frame finishes both routines: when Inner ends, Outer goes on at once without
    // waiting for another frame.
    world.Step(0.02);
    EXPECT_EQ(w->log, (std::vector<std::string>{"inner-begin", "inner-end", "outer-end"}));
    w->flag = true;
    world.Step(0.02);
    EXPECT_EQ(w->log.back(), "until");
}

TEST_F(Core, RoutinesStopByHandleByNameAndWhenTheObjectIsDeactivated) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    Coroutine c = w->StartCoroutine(w->Forever());
    world.StepFrames(2);
    EXPECT_TRUE(c.running());
    w->StopCoroutine(c);
    size_t n = w->log.size();
    world.StepFrames(2);
    EXPECT_EQ(w->log.size(), n);
    EXPECT_FALSE(c.running());

    c = w->StartCoroutine(w->Forever());
    // Both changes happen without a frame between them. The routine ends at the deactivation
    // itself and does not resume when the object is active again.
    go->SetActive(false);
    go->SetActive(true);
    n = w->log.size();
    world.StepFrames(2);
    EXPECT_EQ(w->log.size(), n) << "deactivation must stop routines";

    // Started by name through the registry.
    auto* r = MakeRecorder("r");
    Journal().clear();
    // The name leads to a routine whose first stretch writes WaveStart right away. Stopping it by
    // the same name keeps its second entry from appearing in the next frame.
    r->StartCoroutine("Wave");
    EXPECT_EQ(Journal(), J({"r:WaveStart"}));
    r->StopCoroutine("Wave");
    world.Step(0.02);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r:WaveEnd"), 0);
    // A routine cannot start on an inactive object.
    go->SetActive(false);
    LogCapture cap;
    EXPECT_FALSE(w->StartCoroutine(w->Forever()));
    EXPECT_TRUE(cap.Contains("inactive"));
}

// The Coroutine handle outlives the component and can still be asked: running() gives false once
// the owner is gone.
TEST_F(Core, DestroyingTheOwnerEndsItsRoutines) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    Coroutine c = w->StartCoroutine(w->Forever());
    Destroy(go);
    world.StepFrames(2);
    EXPECT_FALSE(c.running());
}

// ---------------------------------------------------------------- calls by name

TEST_F(Core, InvokeAndInvokeRepeatingInScaledTime) {
    auto* r = MakeRecorder("r");
    r->Invoke("Poke", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Poke"));
    world.RunFor(0.4);
    EXPECT_EQ(r->pokes, 0);
    world.RunFor(0.2);
    EXPECT_EQ(r->pokes, 1);
    EXPECT_FALSE(r->IsInvoking());

    // Calls fall due at about 0, 0.25, 0.5 and 0.75 s, perhaps also at 1.0. With the one poke from
    // before, that makes at least 5; the check leaves room for how the last frame falls.
    r->InvokeRepeating("Poke", 0.0f, 0.25f);
    world.RunFor(1.0);
    EXPECT_GE(r->pokes, 5);
    r->CancelInvoke("Poke");
    int p = r->pokes;
    world.RunFor(1.0);
    EXPECT_EQ(r->pokes, p);

    LogCapture cap;
    // The unknown name is logged by Invoke itself, as no frame runs before the check.
    r->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(cap.Contains("NoSuchMethod"));
}

// A message goes to each component on the object that has the method. The argument must fit the
// parameter: an int is widened to float, but a string is logged and leaves the old value
// untouched. A missing method is also logged, unless the sender says that no receiver is required.
TEST_F(Core, SendMessageMatchesTheArgumentType) {
    GameObject* go = nullptr;
    auto* r = MakeRecorder("r", &go);
    auto* second = go->AddComponent<Recorder>();
    go->SendMessage("TakeFloat", 2.5f);
    EXPECT_FLOAT_EQ(r->lastValue, 2.5f);
    EXPECT_FLOAT_EQ(second->lastValue, 2.5f) << "every component with the method receives it";
    go->SendMessage("TakeFloat", 3);  // an int widens to the float parameter
    EXPECT_FLOAT_EQ(r->lastValue, 3.0f);
    go->SendMessage("TakeText", std::string("hi"));
    EXPECT_EQ(r->lastText, "hi");

    LogCapture cap;
    go->SendMessage("TakeFloat", std::string("not a number"));
    EXPECT_TRUE(cap.Contains("does not fit"));
    EXPECT_FLOAT_EQ(r->lastValue, 3.0f);
    cap.Clear();
    go->SendMessage("Missing", SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(cap.Contains("no receiver"));
    go->SendMessage("Missing");
    EXPECT_TRUE(cap.Contains("no receiver"));
}

// The tree is root with children a and off, and b below a. The broadcast includes root itself and
// passes over the inactive off. The message sent upwards from b gets as far as root.
TEST_F(Core, BroadcastReachesActiveDescendantsOnly) {
    GameObject* root = nullptr;
    auto* r = MakeRecorder("root", &root);
    GameObject* a = nullptr;
    auto* ra = MakeRecorder("a", &a);
    GameObject* b = nullptr;
    auto* rb = MakeRecorder("b", &b);
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    GameObject* off = nullptr;
    auto* roff = MakeRecorder("off", &off);
    off->transform()->SetParent(root->transform());
    off->SetActive(false);
    root->BroadcastMessage("Poke");
    EXPECT_EQ(r->pokes + ra->pokes + rb->pokes, 3);
    EXPECT_EQ(roff->pokes, 0);
    b->SendMessageUpwards("TakeFloat", 7.0f);
    EXPECT_FLOAT_EQ(r->lastValue, 7.0f);
}

TEST_F(Core, ApplicationPauseReachesEveryBehaviour) {
    MakeRecorder("a");
    Journal().clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Journal(), J({"a:Pause", "a:Resume"}));
}

TEST_F(Core, MainThreadQueueRunsPostedWorkDuringAFrame) {
    auto q = world.mainThreadShared();
    std::thread::id ranOn;
    bool ran = false;
    // The thread holds its own share of the queue. The posted work writes to locals of this test
    // by reference, which is sound because it runs in the step below, while they still exist.
    // Joining first makes sure the work is queued before that step.
    std::thread t([q, &ranOn, &ran] { q->Post([&] { ranOn = std::this_thread::get_id(); ran = true; }); });
    t.join();
    EXPECT_FALSE(ran);
    world.Step(0.02);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Core, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    LogCapture cap;
    world.StepFrames(2);
    EXPECT_TRUE(cap.Contains("boom", LogLevel::Error));
    // Reaches 2 only if the exception in each frame stops neither the Counter's update nor the
    // frame after it.
    EXPECT_EQ(c->n, 2);
}

// The slot works as a handle and not as an owner: it reads null after the object is destroyed,
// without anyone clearing it.
TEST_F(Core, SingletonSlotsBelongToTheirWorld) {
    auto* r = MakeRecorder("r");
    world.Singleton<Recorder>() = r;
    EXPECT_EQ(world.Singleton<Recorder>().get(), r);
    Destroy(r->gameObject());
    world.Step(0.02);
    EXPECT_EQ(world.Singleton<Recorder>().get(), nullptr);
}
