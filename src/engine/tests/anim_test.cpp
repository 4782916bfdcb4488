// Animation: controller state machines (parameters, transitions, events, hooks, bones) and the
// legacy clip player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace {

// Records events, state hooks and the bone pose seen in LateUpdate (then overrides it).
struct AnimProbe : Behaviour, AnimatorStateListener {
    // Entries stand in call order: "step1" for an event, "enter:Run@0" and "exit:Idle@0" for state
    // hooks, with the layer after the @. Count() compares whole entries, so changing a format here
    // makes the tests' counts come out as 0.
    std::vector<std::string> log;
    int steps = 0;
    std::string lastText;
    // Written in two ways: by Hit() when a clip event calls it, and directly by the curve on
    // "AnimProbe.lastFloat" in the Sweep clip.
    float lastFloat = 0;
    bool overrideSpine = false;
    // Taken before the override is written, so it holds what the animator left for this frame and
    // not the probe's own rotation.
    Quaternion spineSeenInLate;

    // Reached through an event's "function" name, with the event's "int" arriving as foot. The
    // counter ignores foot; the log keeps it.
    void Step(int foot) {
        ++steps;
        log.push_back("step" + std::to_string(foot));
    }
    void Bang(std::string where) { lastText = std::move(where); }
    void Hit(float v) { lastFloat = v; }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
        log.push_back("enter:" + s.name + "@" + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override {
        log.push_back("exit:" + s.name + "@" + std::to_string(layer));
    }
    // Runs after the animator has written its pose, which is what makes the rotation read here a
    // check of that order. Objects without a "Spine" child, such as the Gun and the Copter, skip
    // it. The yaw of -30 reads back as 330 from localEulerAngles().
    void LateUpdate() override {
        if (Transform* spine = transform()->Find("Spine")) {
            spineSeenInLate = spine->localRotation();
            if (overrideSpine) spine->SetLocalRotation(Quaternion::Euler(0, -30, 0));
        }
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

}  // namespace

// The strings are the names that the JSON below uses: "AnimProbe" as a component type, the methods
// as event functions, and lastFloat as a curve's property. A rename in the struct alone leaves the
// JSON valid, but a changed string here must be changed there too.
TAVIK_REGISTER(AnimProbe, engine::Behaviour) {
    c.Method("Step", &AnimProbe::Step);
    c.Method("Bang", &AnimProbe::Bang);
    c.Method("Hit", &AnimProbe::Hit);
    c.Field("lastFloat", &AnimProbe::lastFloat);
}

namespace {

const char* kSoldier = R"({
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0},
    {"name": "Fire", "type": "trigger"},
    {"name": "Dead", "type": "bool"},
    {"name": "Weapon", "type": "int", "default": 1}
  ],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Step", "int": 1}],
       "pose": {"Spine": {"rotation": [0, 0, 0]}}},
      {"name": "Run", "length": 0.5, "loop": true, "tag": "Moving", "pose": {"Spine": {"rotation": [0, 90, 0]}}},
      {"name": "Shoot", "length": 0.4, "events": [{"time": 0.5, "function": "Bang", "string": "muzzle"}]},
      {"name": "Reload", "length": 1, "loop": true},
      {"name": "Die", "length": 2}
    ],
    "transitions": [
      {"from": "any", "to": "Die", "conditions": [{"parameter": "Dead", "mode": "If"}]},
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}],
       "duration": 0.2},
      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}],
       "duration": 0.2},
      {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Fire", "mode": "If"}]},
      {"from": "Idle", "to": "Reload", "conditions": [{"parameter": "Weapon", "mode": "Equals", "threshold": 0}]},
      {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1},
      {"from": "Reload", "to": "Idle", "hasExitTime": true, "exitTime": 0.75,
       "conditions": [{"parameter": "Weapon", "mode": "NotEqual", "threshold": 0}]}
    ]
  }, {
    "name": "Upper", "weight": 0.5, "states": [{"name": "Aim", "length": 1, "loop": true}]
  }]
})";

// Gives each test a new World with the Range scene loaded: a Soldier with an Animator, a probe and
// an empty Spine child for the poses to turn. The pointers belong to the scene's objects and are
// not deleted here.
class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the scene loads, because the Animator's "controller" field refers to
        // this path and hasController() is checked right after loading.
        Resources::RegisterText("Anim/Soldier", kSoldier);
        SceneManager::RegisterScene("Range", R"({"objects": [
          {"name": "Soldier", "components": [
             {"type": "Animator", "fields": {"controller": "Anim/Soldier", "speed": 1}},
             {"type": "AnimProbe"}],
           "children": [{"name": "Spine"}]}]})");
        // A fatal failure in SetUp keeps googletest from running the test body, so the bodies can
        // use animator and probe without checking them for null.
        ASSERT_TRUE(SceneManager::LoadScene("Range"));
        GameObject* go = GameObject::Find("Soldier");
        ASSERT_TRUE(go);
        animator = go->GetComponent<Animator>();
        probe = go->GetComponent<AnimProbe>();
        ASSERT_TRUE(animator && probe && animator->hasController());
    }
    // During a blend this is still the state being left; the one being entered shows only in
    // GetNextAnimatorStateInfo() until the blend is over.
    std::string Current(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    // Steps frames until the base layer is in `state` (or the time runs out); the seconds taken.
    float StepUntil(const std::string& state, float maxSeconds, float dt = 1.0f / 30) {
        // The state is checked before each step, so the result is 0 when the layer is already
        // there. The last step may pass maxSeconds by up to one dt. Running out of time is not
        // reported, so a caller that depends on the state has to check Current() afterwards.
        float t = 0;
        while (Current() != state && t < maxSeconds) {
            world.Step(dt);
            t += dt;
        }
        return t;
    }

    World world;
    Animator* animator = nullptr;
    AnimProbe* probe = nullptr;
};

TEST_F(AnimFixture, AnimTriggerIsConsumedByOneTransitionOnly) {
    // The default state's enter hook has been called once by the end of the first frame.
    world.Step(1.0 / 30);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(probe->Count("enter:Idle@0"), 1);
    animator->SetTrigger("Fire");
    // Set and reset with no frame between them: the transition must find nothing to take in the
    // next three frames.
    animator->ResetTrigger("Fire");
    world.StepFrames(3);
    EXPECT_EQ(Current(), "Idle") << "a reset trigger still fired";

    animator->SetTrigger(Animator::StringToHash("Fire"));
    world.Step(1.0 / 30);
    EXPECT_EQ(Current(), "Shoot");
    // GetBool also reads a trigger, and taking the transition has put it back to false.
    EXPECT_FALSE(animator->GetBool("Fire"));
    StepUntil("Idle", 2);
    ASSERT_EQ(Current(), "Idle");
    // One second is longer than Shoot's 0.4 s, so the layer could have gone to Shoot again and
    // come back to Idle. The enter and exit counts below are what rule that out.
    world.StepFrames(30);
    EXPECT_EQ(Current(), "Idle") << "the trigger was used twice";
    EXPECT_EQ(probe->Count("enter:Shoot@0"), 1);
    EXPECT_EQ(probe->Count("exit:Shoot@0"), 1);
}

TEST_F(AnimFixture, AnimExitTimeLeavesAtTheEndAndFiresTheEventOnce) {
    animator->SetTrigger("Fire");
    world.Step(1.0 / 30);
    ASSERT_EQ(Current(), "Shoot");
    float t = StepUntil("Idle", 2);
    // Shoot lasts 0.4 s; the exit time 1 is reached in the frame that passes 0.4 s.
    EXPECT_GE(t, 0.4f - 1e-4f);
    // One frame of slack, since the state can only be left on a frame boundary; the 1e-4 on both
    // bounds absorbs the rounding of the summed frame times.
    EXPECT_LE(t, 0.4f + 1.0f / 30 + 1e-4f);
    EXPECT_EQ(probe->lastText, "muzzle");

    // A looping state leaves at its exit time in the first pass after the condition holds.
    animator->SetInteger("Weapon", 0);
    // Idle has a transition for Weapon equal to 0 without a duration, so Reload is current after a
    // single frame.
    world.Step(1.0 / 30);
    ASSERT_EQ(Current(), "Reload");
    world.Step(0.3f);  // 0.3 of the first pass: before 0.75
    // From here the condition holds, yet the exit time has not come: at 0.6 only one of the two is
    // met and Reload stays, at 0.9 both are.
    animator->SetInteger("Weapon", 2);
    world.Step(0.3f);  // 0.6
    EXPECT_EQ(Current(), "Reload");
    world.Step(0.3f);  // 0.9: passed 0.75
    EXPECT_EQ(Current(), "Idle");
}

// The state time covered is dt x frames x speed. Idle lasts 1 s with its event at half way, so the
// event is due at 0.5, 1.5, 2.5 and so on: 90 frames of 1/30 s at speed 2 cover 6 s and give 6
// calls.
struct LoopEventCase {
    float dt;
    int frames;
    float speed;
    int expected;
};

class AnimLoopEvents : public AnimFixture, public ::testing::WithParamInterface<LoopEventCase> {};

TEST_P(AnimLoopEvents, EventInALoopFiresOncePerPass) {
    const auto& c = GetParam();
    // This is the playback rate and not the controller's "Speed" parameter, which stays 0 here;
    // that is why Idle is still current at the end.
    animator->speed = c.speed;
    for (int i = 0; i < c.frames; ++i) world.Step(c.dt);
    EXPECT_EQ(probe->steps, c.expected);
    EXPECT_EQ(Current(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(Anim, AnimLoopEvents,
                         ::testing::Values(LoopEventCase{1.0f / 30, 90, 1, 3},  // 3 s: at 0.5, 1.5, 2.5
                                           LoopEventCase{0.25f, 12, 1, 3},      // lands exactly on 0.5
                                           LoopEventCase{0.3f, 10, 1, 3},       // skips over 0.5 each pass
                                           LoopEventCase{0.3f, 1, 1, 0},        // not reached yet
                                           LoopEventCase{0.3f, 2, 1, 1},        // skipped over once
                                           LoopEventCase{1.0f / 30, 90, 2, 6}));

TEST_F(AnimFixture, AnimAnyStateTransitionTakesOverWithoutRestarting) {
    animator->SetFloat("Speed", 1);
    // Run becomes current only when the 0.2 s blend out of Idle is done, so this takes several
    // frames.
    StepUntil("Run", 1);
    world.StepFrames(10);
    ASSERT_EQ(Current(), "Run");
    animator->SetBool("Dead", true);
    world.Step(1.0 / 30);
    EXPECT_EQ(Current(), "Die");
    // The transition to Die has no duration, so it starts and ends within the one frame.
    EXPECT_FALSE(animator->IsInTransition(0));
    world.StepFrames(60);  // 2 s: the bool stays true, the state must not restart
    AnimatorStateInfo die = animator->GetCurrentAnimatorStateInfo(0);
    // A state answers to its own name and to the layer's name, a dot and its name; fullPathHash is
    // the hash of the longer form, shortNameHash of the shorter.
    EXPECT_TRUE(die.IsName("Die"));
    EXPECT_TRUE(die.IsName("Base Layer.Die"));
    EXPECT_EQ(die.fullPathHash, Animator::StringToHash("Base Layer.Die"));
    EXPECT_EQ(die.shortNameHash, Animator::StringToHash("Die"));
    // 60 frames of 1/30 s fill Die's 2 s, so the time is close to 1. Had the still true bool
    // restarted the state each frame, it would have stayed near 0.
    EXPECT_GT(die.normalizedTime, 0.95f);
    EXPECT_EQ(probe->Count("enter:Die@0"), 1);
}

TEST_F(AnimFixture, AnimCrossFadeReportsBothStatesAndBlendsTheBone) {
    world.Step(1.0 / 30);
    animator->CrossFade("Run", 0.5f);  // half of Idle's 1 s
    animator->SetFloat("Speed", 1);    // keeps Run from going back to Idle by itself
    // The blend begins inside the CrossFade call, before any frame: Run's enter hook has been
    // called already, while Idle stays current and gets its exit hook only when the blend ends.
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName("Run"));
    EXPECT_TRUE(next.IsTag("Moving"));
    EXPECT_FLOAT_EQ(next.length, 0.5f);
    EXPECT_EQ(probe->Count("enter:Run@0"), 1);
    EXPECT_EQ(probe->Count("exit:Idle@0"), 0);

    world.StepFrames(8);  // 0.25 s, half way
    EXPECT_TRUE(animator->IsInTransition(0));
    // 8 frames of 1/30 s are about 0.267 s, or 0.53 of the 0.5 s blend. That turns the spine to
    // about 48 degrees between Idle's 0 and Run's 90, which the tolerances of 0.05 and 5 allow
    // for.
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 0.05f);
    Transform* spine = animator->transform()->Find("Spine");
    EXPECT_NEAR(spine->localEulerAngles().y, 45, 5);
    EXPECT_GT(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.4f);  // 0.25 s of 0.5 s

    // 16 frames make about 0.53 s, just past the 0.5 s blend, so Run is now alone and the spine
    // has its full 90 degrees.
    world.StepFrames(8);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "");
    EXPECT_EQ(probe->Count("exit:Idle@0"), 1);
    EXPECT_NEAR(spine->localEulerAngles().y, 90, 0.5f);

    // Here the length is in seconds, not a fraction of the current state: 3 frames (0.1 s) are
    // still inside the blend, 7 frames (0.23 s) are past it. Speed is still 1, so Idle may start
    // blending back to Run at once, but Current() stays Idle during that blend.
    animator->CrossFadeInFixedTime("Idle", 0.2f);
    world.StepFrames(3);
    EXPECT_TRUE(animator->IsInTransition(0));
    world.StepFrames(4);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimFixture, AnimBonePoseIsWrittenBeforeLateUpdateWhichMayOverrideIt) {
    // Without this, Run's own transition back to Idle (Speed below 0.1) would blend the pose away
    // from 90 degrees.
    animator->SetFloat("Speed", 1);
    animator->Play("Run");
    probe->overrideSpine = true;
    world.Step(1.0 / 30);
    Transform* spine = animator->transform()->Find("Spine");
    EXPECT_NEAR(probe->spineSeenInLate.eulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(spine->localEulerAngles().y, 330, 0.5f);
    // The second frame is the real check: the spine was left at 330, so the probe sees 90 again
    // only if the animator writes the pose even though the state has not changed.
    world.Step(1.0 / 30);
    EXPECT_NEAR(probe->spineSeenInLate.eulerAngles().y, 90, 0.5f)
        << "the animator did not write the pose again";
}

TEST_F(AnimFixture, AnimSetFloatDampsTowardTheTarget) {
    const float dt = 1.0f / 30;
    float prev = 0;
    for (int i = 0; i < 60; ++i) {
        // The damping happens in the call itself, using the dt passed in, so no world step is
        // needed between calls. The checks fix the shape of the curve rather than exact values: it
        // does not fall, does not pass the target, and starts slowly.
        animator->SetFloat("Speed", 1, 0.2f, dt);
        float v = animator->GetFloat("Speed");
        EXPECT_GE(v, prev) << "frame " << i;
        EXPECT_LE(v, 1.0f) << "overshoot at frame " << i;
        if (i == 0) {
            EXPECT_LT(v, 0.2f);
        }
        // The sixth call brings the total to 6/30 = 0.2 s, which is the damping time.
        if (i == 5) {
            EXPECT_GT(v, 0.3f);  // after the damping time: about half way
            EXPECT_LT(v, 0.8f);
        }
        prev = v;
    }
    EXPECT_GT(prev, 0.98f);
    // The call without a damping time sets the value at once, whatever the damped calls had
    // reached.
    animator->SetFloat("Speed", 0);
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
}

TEST_F(AnimFixture, AnimParametersByNameAndHashAndControllerSwap) {
    EXPECT_TRUE(animator->HasParameter("Weapon"));
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("Weapon")));
    EXPECT_EQ(animator->GetInteger("Weapon"), 1);
    animator->SetInteger(Animator::StringToHash("Weapon"), 3);
    EXPECT_EQ(animator->GetInteger("Weapon"), 3);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    EXPECT_EQ(Current(1), "Aim");

    // Collects the log from here on. A wrong name reads as 0, and writing a float to the int
    // Weapon leaves it at 3; both are logged as warnings and the test carries on.
    LogCapture cap;
    EXPECT_FALSE(animator->HasParameter("Nope"));
    EXPECT_EQ(animator->GetFloat("Nope"), 0);
    animator->SetFloat("Nope", 1);
    animator->SetFloat("Weapon", 1);  // an int
    EXPECT_EQ(animator->GetInteger("Weapon"), 3);
    EXPECT_TRUE(cap.Contains("no such parameter", LogLevel::Warn));
    EXPECT_TRUE(cap.Contains("another type", LogLevel::Warn));

    Resources::RegisterText("Anim/Crate", R"({"parameters": [{"name": "Open", "type": "bool"}],
        "layers": [{"states": [{"name": "Shut"}, {"name": "Opened"}],
                    "transitions": [{"from": "Shut", "to": "Opened",
                                     "conditions": [{"parameter": "Open", "mode": "If"}]}]}]})");
    // A failed swap keeps the old controller with its parameters, as the next check shows.
    EXPECT_FALSE(animator->SetController("Anim/Missing"));
    EXPECT_TRUE(animator->HasParameter("Weapon"));
    // A successful swap replaces parameters and layers together. The new controller stands in its
    // first state before any frame has run, since this one names no default.
    ASSERT_TRUE(animator->SetController("Anim/Crate"));
    EXPECT_FALSE(animator->HasParameter("Weapon"));
    EXPECT_EQ(Current(), "Shut");
    EXPECT_EQ(animator->layerCount(), 1);
    animator->SetBool("Open", true);
    world.Step(1.0 / 30);
    EXPECT_EQ(Current(), "Opened");
    ASSERT_TRUE(animator->SetController("Anim/Soldier"));
    // Weapon was 3 before the swaps, so 1 shows that the values are not carried over when the same
    // controller comes back.
    EXPECT_EQ(animator->GetInteger("Weapon"), 1) << "parameters back to their defaults";
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimFixture, AnimStandsStillAtTimeScaleZeroAndPlayKeepsTime) {
    // 9 frames are 0.3 s, short of Idle's event at 0.5. If time ran during the 30 frames at scale
    // 0, it would pass the event, and steps would no longer be 0.
    world.StepFrames(9);
    float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Time::SetTimeScale(0);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    EXPECT_EQ(probe->steps, 0);
    Time::SetTimeScale(1);
    // No frame runs between the Play calls and the reads after them, so the times can be compared
    // exactly. Naming the state alone keeps its time; the third argument moves it, even when the
    // state is already playing.
    animator->Play("Idle");  // already playing: keeps its time
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    animator->Play("Idle", 0, 0.75f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    LogCapture cap;
    // An unknown state is logged and the layer stays where it was.
    animator->Play("Fly");
    EXPECT_TRUE(cap.Contains("no state"));
    EXPECT_EQ(Current(), "Idle");
}

TEST(AnimController, BadControllersAreRefusedWithAReason) {
    World world;
    // Each reason is a piece of the logged error, so rewording a message in the parser means
    // changing it here. The cases are cut down to one mistake each: the one with the unknown state
    // 'B' has an exit time, so that a lack of conditions cannot be what refuses it.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"layers": []})", "no layers"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "appears twice"},
        {R"({"layers": [{"states": [{"name": "A", "length": -1}]}]})", "positive length"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})",
         "unknown state 'B'"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "X", "mode": "If"}]}]}]})",
         "unknown parameter 'X'"},
        {R"({"parameters": [{"name": "S", "type": "float"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "S", "mode": "If"}]}]}]})",
         "does not fit"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
         "neither a condition nor an exit time"},
        {R"({"layers": [{"states": [{"name": "A", "loop": "yes"}]}]})", "'loop' must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each case, so that a message from an earlier one cannot satisfy this
        // check.
        LogCapture cap;
        EXPECT_EQ(AnimatorController::Parse(c.json, "test"), nullptr);
        EXPECT_TRUE(cap.Contains(c.reason, LogLevel::Error));
    }
}

// ---------------------------------------------------------------- legacy clips

class AnimLegacyFixture : public ::testing::Test {
protected:
    // Idle loops and starts by itself. Unlike in a controller, the event times of these clips are
    // in seconds: Hit comes at 0.1 s of Fire's 0.2 s.
    void SetUp() override {
        SceneManager::RegisterScene("Gun", R"({"objects": [{"name": "Gun", "components": [
          {"type": "Animation", "fields": {"clip": "Idle", "playAutomatically": true, "clips": [
             {"name": "Idle", "length": 2, "wrapMode": 2},
             {"name": "Fire", "length": 0.2, "wrapMode": 1, "events": [{"time": 0.1, "function": "Hit", "float": 2.5}]},
             {"name": "Reload", "length": 1, "events": [{"time": 0.25, "function": "Step", "int": 7}]}]}},
          {"type": "AnimProbe"}]}]})");
        ASSERT_TRUE(SceneManager::LoadScene("Gun"));
        anim = GameObject::Find("Gun")->GetComponent<Animation>();
        probe = GameObject::Find("Gun")->GetComponent<AnimProbe>();
        ASSERT_TRUE(anim && probe);
        ASSERT_EQ(anim->GetClipCount(), 3);
    }
    World world;
    Animation* anim = nullptr;
    AnimProbe* probe = nullptr;
};

TEST_F(AnimLegacyFixture, AnimLegacyPlayStopsTheOthersAndCrossFadeFades) {
    world.Step(1.0 / 30);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    ASSERT_TRUE(anim->Play("Reload"));
    EXPECT_TRUE(anim->IsPlaying("Reload"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    // Being stopped by Play also rewinds a clip, and a Once clip that reaches its end is rewound
    // in the same way further down.
    EXPECT_FLOAT_EQ((*anim)["Idle"]->time, 0);

    (*anim)["Fire"]->speed = 0.5f;  // 0.4 s long now
    ASSERT_TRUE(anim->CrossFade("Fire", 0.1f));
    // Half of the 0.1 s fade, hence the weight of 0.5 with both clips still playing.
    world.Step(0.05);
    EXPECT_TRUE(anim->IsPlaying("Reload"));
    EXPECT_TRUE(anim->IsPlaying("Fire"));
    EXPECT_NEAR((*anim)["Fire"]->weight, 0.5f, 1e-3f);
    world.Step(0.1);
    EXPECT_FALSE(anim->IsPlaying("Reload")) << "faded out clips stop";
    EXPECT_TRUE(anim->IsPlaying("Fire"));
    EXPECT_FLOAT_EQ(probe->lastFloat, 0);  // 0.075 s of clip time: the event at 0.1 s is ahead
    // At half speed this one frame takes Fire from 0.075 s to 0.225 s of clip time, past both the
    // event at 0.1 s and the end at 0.2 s. The event must still be called in the frame that stops
    // the clip.
    world.Step(0.3);
    EXPECT_FLOAT_EQ(probe->lastFloat, 2.5f);
    EXPECT_FALSE(anim->IsPlaying("Fire")) << "a Once clip stops at its end";
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ((*anim)["Fire"]->time, 0);

    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_EQ(anim->GetState("Nope"), nullptr);
    anim->Play("Idle");
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

// The wrap mode as its number, how often the event is called in 2.5 s, and whether the clip still
// counts as playing then. Once (1) stops after its single pass; ClampForever (8) also calls the
// event once but goes on playing at its held end.
struct WrapCase {
    int wrap;
    int fires;
    bool playing;
};

class AnimLegacyWrap : public AnimLegacyFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimLegacyWrap, WrapModeDecidesPassesAndEnd) {
    AnimationState* s = anim->GetState("Reload");
    s->wrapMode = static_cast<WrapMode>(GetParam().wrap);
    anim->Play("Reload");
    // Quarters add up exactly in floating point, so a frame lands right on the event time and
    // rounding cannot change the count.
    for (int i = 0; i < 10; ++i) world.Step(0.25);  // 2.5 s over a 1 s clip, event at 0.25 s
    EXPECT_EQ(probe->steps, GetParam().fires);
    EXPECT_EQ(anim->IsPlaying("Reload"), GetParam().playing);
}

// Loop: 0.25, 1.25, 2.25. PingPong: 0.25 forward, 0.75 of the backward pass (1.75), 2.25.
INSTANTIATE_TEST_SUITE_P(Anim, AnimLegacyWrap,
                         ::testing::Values(WrapCase{1, 1, false}, WrapCase{2, 3, true}, WrapCase{4, 3, true},
                                           WrapCase{8, 1, true}));

}  // namespace

// ---------------------------------------------------------------- keyed curves

namespace {

// Steps `seconds` in frames of a quarter second (a frame's time is capped at a third of a second).
void Advance(World& world, float seconds) {
    // The margin keeps rounding from adding a frame. Times that are not a multiple of 0.25 are
    // rounded up: 0.3 runs two frames, 0.5 s in all. Zero runs none.
    for (float t = 0; t < seconds - 1e-4f; t += 0.25f) world.Step(0.25);
}

TEST(AnimCurves, KeysEvaluateLinearOrByTheirTangentsAndWrapByTheClipsMode) {
    auto clip = AnimationClip::Parse(R"({"length": 2, "curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [1, 2], [2, 0]]},
        {"property": "localPosition.y", "keys": [[0, 0, 0, 3], [1, 1, 0, 0]]}]})",
                                     "test");
    ASSERT_TRUE(clip);
    // The curves keep the order of the file. A key is a time and a value, optionally followed by
    // the tangents coming in and going out: the 3 in the second curve is the slope leaving its
    // first key.
    const KeyCurve& linear = clip->curves[0].curve;
    const KeyCurve& tangent = clip->curves[1].curve;
    struct Case {
        const KeyCurve* curve;
        float t, value;
    } cases[] = {
        {&linear, -1, 0},   {&linear, 0.25f, 0.5f}, {&linear, 1, 2},
        {&linear, 1.5f, 1}, {&linear, 3, 0},        {&tangent, 0.5f, 0.875f},  // Hermite: 3 x 1/8 + 1/2
        {&tangent, 1, 1},   {&tangent, 5, 1},
    };
    // Outside its keys a curve holds the nearest end value: the first gives 0 at -1 and at 3, the
    // second stays at 1 at time 5.
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << "at " << c.t;
    // For a clip of 2 s: Loop (2) turns 2.5 into 0.5, and 4 into 0 rather than 2. PingPong (4)
    // runs back, so 2.5 gives 1.5, and forward again from 4, so 4.5 gives 0.5. Modes 1 and 8 hold
    // the end, and a time before the start gives 0 in mode 0.
    struct Wrap {
        int mode;
        float time, sample;
    } wraps[] = {{1, 2.5f, 2},    {8, 7, 2},       {2, 2.5f, 0.5f}, {2, 4, 0},
                 {4, 2.5f, 1.5f}, {4, 4.5f, 0.5f}, {0, -1, 0}};
    for (const Wrap& w : wraps)
        EXPECT_NEAR(ClipSampleTime(w.time, 2, w.mode), w.sample, 1e-5f)
            << "mode " << w.mode << " at " << w.time;
}

TEST(AnimCurves, BadClipFilesAreRefusedWithAReason) {
    // Two limits are easy to miss: keys must strictly rise in time, so two keys at 1 are refused,
    // and a key with three numbers is refused because tangents come as a pair.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})", "no axis"},
        {R"({"curves": [{"property": "intensity", "keys": [[0, 1]]}]})", "not Owner.field"},
        {R"({"curves": [{"property": "Light.intensity", "keys": []}]})", "has no keys"},
        {R"({"curves": [{"property": "Light.intensity", "keys": [[1, 0], [1, 2]]}]})", "rising time"},
        {R"({"curves": [{"property": "Light.intensity", "keys": [[0, 1, 2]]}]})", "[time, value]"},
        {R"({"length": "long"})", "length"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        EXPECT_FALSE(AnimationClip::Parse(c.text, "bad")) << c.text;
        EXPECT_TRUE(cap.Contains(c.reason, LogLevel::Error)) << c.text;
    }
}

// A clip file read by the clip player and by an animator state: a path of the object and of a
// child, a float field, and a second clip over the same property to blend with.
const char* kSweep = R"({"length": 2, "wrapMode": 8, "events": [{"time": 1, "function": "Step", "int": 3}],
  "curves": [
    {"property": "localPosition.x", "keys": [[0, 0], [2, 10]]},
    {"property": "localEulerAngles.y", "keys": [[0, 0], [2, 90]]},
    {"path": "Rotor", "property": "localPosition.y", "keys": [[0, 1], [2, 3]]},
    {"property": "AnimProbe.lastFloat", "keys": [[0, 0], [2, 4]]}]})";
// Two equal keys hold x at -10 through the whole clip. The file gives no wrap mode; the scene
// makes it loop with "wrapMode": 2.
const char* kHold =
    R"({"length": 2, "curves": [{"property": "localPosition.x", "keys": [[0, -10], [2, -10]]}]})";

// The Copter hangs under an Anchor at x = 100, so a clip that wrote world positions instead of
// local ones would show. Nothing plays until a test asks for it.
class AnimCurveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::RegisterText("Animations/Test/Sweep", kSweep);
        Resources::RegisterText("Animations/Test/Hold", kHold);
        SceneManager::RegisterScene("Sky", R"({"objects": [
          {"name": "Anchor", "position": [100, 0, 0], "children": [
            {"name": "Copter", "components": [
              {"type": "Animation", "fields": {"playAutomatically": false, "clips": [
                {"name": "Sweep", "file": "Animations/Test/Sweep"},
                {"name": "Hold", "file": "Animations/Test/Hold", "wrapMode": 2}]}},
              {"type": "AnimProbe"}],
             "children": [{"name": "Rotor"}]}]}]})");
        ASSERT_TRUE(SceneManager::LoadScene("Sky"));
        copter = GameObject::Find("Copter");
        ASSERT_TRUE(copter);
        anim = copter->GetComponent<Animation>();
        probe = copter->GetComponent<AnimProbe>();
    }
    World world;
    GameObject* copter = nullptr;
    Animation* anim = nullptr;
    AnimProbe* probe = nullptr;
};

TEST_F(AnimCurveFixture, AClipFileMovesItsPathsAtTheClipsTimeWithinItsAnchor) {
    AnimationState* sweep = anim->GetState("Sweep");
    ASSERT_TRUE(sweep);
    EXPECT_FLOAT_EQ(sweep->length, 2) << "length, wrap mode and events come from the file";
    EXPECT_EQ(sweep->wrapMode, WrapMode::ClampForever);
    ASSERT_TRUE(anim->Play("Sweep"));
    // A quarter of the 2 s clip, so each curve is a quarter of the way: x 2.5 of 10, yaw 22.5 of
    // 90, the Rotor from 1 to 1.5 of 3, lastFloat 1 of 4.
    Advance(world, 0.5f);
    EXPECT_NEAR(copter->transform()->localPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(copter->transform()->position().x, 102.5f, 1e-4f) << "the clip moves within its anchor";
    EXPECT_NEAR(copter->transform()->localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(copter->transform()->Find("Rotor")->localPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(probe->lastFloat, 1, 1e-4f);
    Advance(world, 0.75f);
    EXPECT_EQ(probe->steps, 1) << "the file's event at 1 s";
    Advance(world, 5);
    EXPECT_NEAR(copter->transform()->localPosition().x, 10, 1e-4f) << "ClampForever holds the end";
    anim->Stop();
    Advance(world, 0.5f);
    EXPECT_NEAR(copter->transform()->localPosition().x, 10, 1e-4f)
        << "a stopped clip leaves things where they are";
}

TEST_F(AnimCurveFixture, PlayingClipsBlendByTheirWeights) {
    ASSERT_TRUE(anim->Play("Hold"));
    world.Step(0.1);
    EXPECT_NEAR(copter->transform()->localPosition().x, -10, 1e-4f);
    // Sweep fades in over half a second while Hold fades out: halfway, the mean of the two.
    ASSERT_TRUE(anim->CrossFade("Sweep", 0.5f));
    // One single frame. Sweep is at 0.25 s, where x is 1.25, so the blend gives 0.625 - 5 =
    // -4.375. The Rotor curve is at 1.25 there too, and the Rotor itself stood at 0, which leaves
    // 0.625.
    Advance(world, 0.25f);
    EXPECT_NEAR((*anim)["Sweep"]->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(copter->transform()->localPosition().x, 0.5f * 1.25f + 0.5f * -10, 1e-3f);
    // Sweep alone over a property Hold leaves alone: half its value, half what the property held.
    EXPECT_NEAR(copter->transform()->Find("Rotor")->localPosition().y, 0.5f * 1.25f, 1e-3f);
    // The fade is complete, so Hold has stopped and x is Sweep's own value at 0.5 s.
    Advance(world, 0.25f);
    EXPECT_FALSE(anim->IsPlaying("Hold"));
    EXPECT_NEAR(copter->transform()->localPosition().x, 2.5f, 1e-3f);
}

TEST(AnimCurves, AnAnimatorStatesMotionMovesItsObjectAndBlendsOverTheTransition) {
    World world;
    Resources::RegisterText("Animations/Test/Step", R"({"length": 2, "curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [2, -6]]}]})");
    Resources::RegisterText("Animations/Test/Stand", R"({"length": 1, "curves": [
        {"property": "localPosition.x", "keys": [[0, -6]]}]})");
    // Idle has no motion, Step slides x from 0 to -6 in 2 s, and Stand holds -6 with a single key.
    // Step's end and Stand agree, so the blend between them should not move the object.
    Resources::RegisterText("Anim/Walker", R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "loop": true}, {"name": "Step", "length": 2, "motion": "Animations/Test/Step"},
        {"name": "Stand", "loop": true, "motion": "Animations/Test/Stand"}],
      "transitions": [
        {"from": "Idle", "to": "Step", "conditions": [{"parameter": "Go", "mode": "If"}]},
        {"from": "Step", "to": "Stand", "hasExitTime": true, "exitTime": 1, "duration": 0.5}]}]})");
    // The Anchor is turned half round about y, so a local x of -3 must come out as +3 in the
    // world.
    SceneManager::RegisterScene("Yard", R"({"objects": [{"name": "Anchor", "position": [0, 0, 18],
      "rotation": [0, 180, 0], "children": [
        {"name": "Walker", "components": [{"type": "Animator", "fields": {"controller": "Anim/Walker"}}]}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Yard"));
    GameObject* walker = GameObject::Find("Walker");
    auto* animator = walker->GetComponent<Animator>();
    Advance(world, 0.5f);
    EXPECT_FLOAT_EQ(walker->transform()->localPosition().x, 0) << "a state without a motion moves nothing";
    animator->SetTrigger("Go");
    Advance(world, 0.25f);  // the trigger is taken in this step: Step starts at 0
    Advance(world, 1);
    EXPECT_NEAR(walker->transform()->localPosition().x, -3, 1e-4f);
    EXPECT_NEAR(walker->transform()->position().x, 3, 1e-4f) << "within the turned anchor";
    Advance(world, 1);  // Step's end: the transition to Stand starts
    Advance(world, 0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    // With both at -6, a result nearer 0 would mean that the weights do not add up to one or that
    // Step had jumped back to its start.
    EXPECT_NEAR(walker->transform()->localPosition().x, -6, 1e-4f) << "both ends of the blend stand at -6";
}

}  // namespace
