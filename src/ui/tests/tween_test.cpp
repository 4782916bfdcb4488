// Tweens: timing (scaled and real), delay, shapes, styles, playback controls and the Begin helpers.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenColor.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/UIPlayTween.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

class TweenTest : public uitest::UITest {
protected:
    // The tween moves x from 0 to 100, so x reads directly as the percentage of the way covered.
    // Finished callbacks of all tweens made here go to the one fixture counter, so a test with two
    // tweens sees their sum.
    TweenPosition* MoveTween(float duration, bool ignoreTimeScale) {
        GameObject* go = Object("Mover");
        auto* t = go->AddComponent<TweenPosition>();
        t->from = {0, 0, 0};
        t->to = {100, 0, 0};
        t->duration = duration;
        t->ignoreTimeScale = ignoreTimeScale;
        t->onFinished.Add([this] { ++finished; });
        return t;
    }
    float x(UITweener* t) { return t->transform()->localPosition().x; }
    int finished = 0;
};

struct PauseCase {
    bool ignoreTimeScale;
    bool finishes;
};

class TweenPauseTest : public TweenTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(TweenPauseTest, PausedGameRunsOnlyTweensThatIgnoreTheTimeScale) {
    // With a time scale of 0 the scaled clock stands still, so a tween that follows it never
    // leaves its delay. One that ignores it needs 0.2 + 0.5 = 0.7 s, which fits in the 1.0 s run,
    // and its delay has to be counted in real time as well.
    Time::SetTimeScale(0);
    TweenPosition* t = MoveTween(0.5f, GetParam().ignoreTimeScale);
    t->delay = 0.2f;
    world.RunFor(1.0);
    if (GetParam().finishes) {
        EXPECT_FLOAT_EQ(x(t), 100);
        EXPECT_FALSE(t->enabled());
        EXPECT_EQ(finished, 1);
    } else {
        EXPECT_FLOAT_EQ(x(t), 0);
        EXPECT_TRUE(t->enabled());
        EXPECT_EQ(finished, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenPauseTest,
                         ::testing::Values(PauseCase{true, true}, PauseCase{false, false}));

TEST_F(TweenTest, DelayThenLinearProgressInRealTime) {
    TweenPosition* t = MoveTween(1.0f, true);
    t->delay = 0.5f;
    world.Step(0.1);  // starts: the delay is armed
    // The delay counts from the first step, at 0.1 s, and so ends at 0.6 s. The clock now stands
    // at 0.5, still waiting. The next steps bring it to 0.85 and 1.35, which is 0.25 and 0.75 of
    // the one-second move, and the last one runs past the end and is held at 100.
    world.Step(0.4);
    EXPECT_FLOAT_EQ(x(t), 0);
    world.Step(0.35);  // 0.25 s past the delay
    EXPECT_NEAR(x(t), 25, 1e-3);
    world.Step(0.5);
    EXPECT_NEAR(x(t), 75, 1e-3);
    world.Step(0.5);
    EXPECT_FLOAT_EQ(x(t), 100);
    EXPECT_EQ(finished, 1);
}

struct ShapeCase {
    UITweener::Method method;
    float atQuarter;
};

class TweenShapeTest : public TweenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TweenShapeTest, MethodShapesTheShare) {
    TweenPosition* t = MoveTween(1, true);
    t->method = GetParam().method;
    // Sample sets the position at once for a given share of the duration, so the shapes can be
    // checked without running any frames.
    t->Sample(0.25f, false);
    EXPECT_NEAR(x(t), GetParam().atQuarter, 0.05);
    t->Sample(0, false);
    EXPECT_NEAR(x(t), 0, 1e-3);
    t->Sample(1, true);
    EXPECT_NEAR(x(t), 100, 1e-3);
}

// The expected values are for a share of 0.25. EaseIn is 1 - sin(67.5 degrees) = 0.0761, EaseOut
// is sin(22.5 degrees) = 0.3827, and EaseInOut is 0.25 - sin(90 degrees) / (2 * pi) = 0.0908, each
// times 100.
INSTANTIATE_TEST_SUITE_P(Cases, TweenShapeTest,
                         ::testing::Values(ShapeCase{UITweener::Method::Linear, 25},
                                           ShapeCase{UITweener::Method::EaseIn, 7.61f},
                                           ShapeCase{UITweener::Method::EaseOut, 38.27f},
                                           ShapeCase{UITweener::Method::EaseInOut, 9.08f}));

TEST_F(TweenTest, CurveReshapesAfterTheMethod) {
    TweenPosition* t = MoveTween(1, true);
    t->animationCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});  // up and back
    t->Sample(0.5f, false);
    EXPECT_NEAR(x(t), 100, 1e-3);
    // The curve's value, not the share, is what moves the object: at share 1 this curve is back at
    // 0, so the tween ends where it started.
    t->Sample(1, true);
    EXPECT_NEAR(x(t), 0, 1e-3);
}

TEST_F(TweenTest, LoopWrapsAndPingPongComesBack) {
    TweenPosition* loop = MoveTween(1, true);
    loop->style = UITweener::Style::Loop;
    TweenPosition* pp = MoveTween(1, true);
    pp->style = UITweener::Style::PingPong;
    world.Step(0.1);
    // The first step only starts the tweens, so this one takes both to 1.25 durations. Loop drops
    // the whole turn and stands at 0.25. PingPong reflects the excess, 1 - 0.25 = 0.75, and now
    // runs in reverse.
    world.Step(1.25);
    EXPECT_NEAR(x(loop), 25, 1e-3);
    EXPECT_NEAR(x(pp), 75, 1e-3);
    EXPECT_EQ(pp->direction(), UITweener::Direction::Reverse);
    // In reverse, 0.75 - 1.0 = -0.25, which reflects at the start to 0.25 and turns the direction
    // forward again.
    world.Step(1.0);
    EXPECT_NEAR(x(pp), 25, 1e-3);
    EXPECT_EQ(pp->direction(), UITweener::Direction::Forward);
    EXPECT_TRUE(loop->enabled());
    // Neither style reaches an end of its own, so the finished list is not called however many
    // turns pass.
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, PlayReverseToggleResetAndSetToEnd) {
    TweenPosition* t = MoveTween(1, true);
    world.Step(0.1);
    world.Step(0.5);
    EXPECT_NEAR(x(t), 50, 1e-3);
    // Reversing keeps the current position, so a quarter second takes x from 50 to 25 instead of
    // jumping to the end first.
    t->PlayReverse();
    world.Step(0.25);
    EXPECT_NEAR(x(t), 25, 1e-3);
    t->Toggle();  // factor above 0: turns round again, forward
    EXPECT_EQ(t->direction(), UITweener::Direction::Forward);
    world.Step(0.25);
    EXPECT_NEAR(x(t), 50, 1e-3);

    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(x(t), 0);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0);
    t->Sample(1, true);
    EXPECT_FLOAT_EQ(x(t), 100);

    // Finished tweens play again from where they stopped.
    t->Finish();
    EXPECT_FALSE(t->enabled());
    t->PlayReverse();
    EXPECT_TRUE(t->enabled());
    world.RunFor(1.1);
    EXPECT_FLOAT_EQ(x(t), 0);
    // The count covers the whole test: sampling at 1, Finish and the full reverse run add up to a
    // single notification.
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, FinishedListsAddSetAndClearAndCanReplayFromTheCallback) {
    TweenPosition* t = MoveTween(0.2f, true);
    int second = 0;
    t->onFinished.Add([&] { ++second; });
    // Set drops both the fixture's counter and the lambda added just above, so from here on second
    // is raised by this callback alone.
    t->onFinished.Set([&, t] {
        ++second;
        EXPECT_EQ(UITweener::current(), t);
        // The factor test is what ends the replay. After the forward pass the factor is 1 and the
        // tween is sent back; after the reverse pass it is 0 and nothing restarts. The two passes
        // of 0.2 s fit in the 0.5 s run.
        if (t->tweenFactor() >= 1) t->PlayReverse();  // it has stopped: this plays it back
    });
    world.RunFor(0.5);
    EXPECT_EQ(finished, 0);  // Set replaced the earlier entries
    EXPECT_EQ(second, 2);    // forward, then back
    EXPECT_FLOAT_EQ(x(t), 0);
    t->onFinished.Clear();
    t->PlayForward();
    world.RunFor(0.5);
    // With the list cleared the tween plays forward again without calling anything, and current()
    // is null because no callback is running.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(UITweener::current(), nullptr);
}

TEST_F(TweenTest, BeginAddsTheTweenAtRunTimeFromTheCurrentValue) {
    GameObject* go = Object("Thing", nullptr, {10, 0, 0});
    auto* w = go->AddComponent<UIWidget>();
    TweenPosition* tp = TweenPosition::Begin(go, 0.5f, {20, 0, 0});
    TweenScale* ts = TweenScale::Begin(go, 0.5f, {2, 2, 2});
    TweenAlpha* ta = TweenAlpha::Begin(go, 0.5f, 0);
    // The alpha and colour tweens both write the widget's alpha over the same half second. Both
    // end at 0, so the final check does not depend on which of them writes last.
    TweenColor* tc = TweenColor::Begin(go, 0.5f, Color(1, 0, 0, 0));
    TweenRotation* tr = TweenRotation::Begin(go, 0.5f, Quaternion::Euler(0, 0, 90));
    ASSERT_TRUE(tp && ts && ta && tc && tr);
    EXPECT_EQ(tp->from, Vector3(10, 0, 0));
    world.RunFor(1.0);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(20, 0, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(w->color.r, 1);
    EXPECT_FLOAT_EQ(w->color.g, 0);
    EXPECT_NEAR(w->alpha(), 0, 1e-6);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-3);

    // A second Begin reuses the component; zero duration jumps at once.
    EXPECT_EQ(TweenPosition::Begin(go, 0, {-5, 0, 0}), tp);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-5, 0, 0));
    EXPECT_FALSE(tp->enabled());
    EXPECT_EQ(go->GetComponents<TweenPosition>().size(), 1u);
}

TEST_F(TweenTest, TweensUnderAnObjectIncludeInactiveOnes) {
    GameObject* top = Object("Popup");
    top->AddComponent<TweenScale>();
    GameObject* hidden = Object("Hidden", top);
    hidden->AddComponent<TweenAlpha>()->SetEnabled(false);
    hidden->SetActive(false);
    Object("Deep", hidden)->AddComponent<TweenPosition>();
    // The search takes in a disabled tween on an inactive object and one on a child beneath it.
    // With false, just the TweenScale on the active top object is left.
    EXPECT_EQ(UITweener::GetTweensInChildren(top).size(), 3u);
    EXPECT_EQ(UITweener::GetTweensInChildren(top, false).size(), 1u);
}

TEST_F(TweenTest, AlphaOnAPanelReachesItsWidgets) {
    UIPanel* p = Panel("P", nullptr, 0);
    UIWidget* inner = Widget("Inner", Widget("Outer", p->gameObject(), {}, 10, 10)->gameObject(), {}, 10, 10);
    inner->GetComponentInParent<UIWidget>();
    inner->transform()->parent()->gameObject()->GetComponent<UIWidget>()->SetAlpha(0.5f);
    TweenAlpha::Begin(p->gameObject(), 0.2f, 0.5f);
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(p->alpha(), 0.5f);
    // The panel's tweened 0.5 times the outer widget's 0.5 gives 0.25; the inner widget keeps its
    // own alpha of 1.
    EXPECT_FLOAT_EQ(inner->finalAlpha(), 0.25f);
}

TEST_F(TweenTest, PlayTweenPlaysItsGroupAndDisablesAfterReverse) {
    GameObject* target = Object("Window");
    auto* open = target->AddComponent<TweenScale>();
    open->from = {0, 0, 0};
    open->duration = 0.2f;
    auto* other = target->AddComponent<TweenAlpha>();
    // Puts this tween outside the group that UIPlayTween plays, so Play must leave it disabled
    // although it sits on the same target.
    other->tweenGroup = 1;
    other->SetEnabled(false);
    auto* play = Object("Closer")->AddComponent<UIPlayTween>();
    play->tweenTarget = target;
    play->disableWhenFinished = UIPlayTween::DisableCondition::DisableAfterReverse;
    int done = 0;
    play->onFinished.Add([&] { ++done; });
    // The scale tween runs by itself here and reaches full size, which gives the reverse play
    // below something to undo. This run does not count towards done, since it was not started
    // through Play.
    world.RunFor(0.5);
    EXPECT_EQ(target->transform()->localScale(), Vector3(1, 1, 1));

    play->Play(false);
    EXPECT_FALSE(other->enabled());
    world.RunFor(0.5);
    EXPECT_EQ(target->transform()->localScale(), Vector3(0, 0, 0));
    // The target is switched off because the play ran in reverse; DisableAfterReverse leaves it
    // active after a forward one.
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(done, 1);
}

}  // namespace
