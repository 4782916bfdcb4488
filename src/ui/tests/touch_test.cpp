// Touch routing: which widget a touch reaches, the events it gets, and the injection API.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UIEventListener.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;
using uitest::TouchRecorder;

namespace {

class TouchTest : public uitest::UITest {};

// A button on a low panel and a blocker over it; only the blocker's setup differs per case.
struct CoverCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    int blockerPanelDepth;
    // Like blockerPanelDepth, this has no effect when samePanel is set, because the blocker then
    // sits on the button's own panel.
    int blockerPanelSorting;
    int blockerWidgetDepth;
    bool samePanel;
    bool colliderOn;
    float blockerAlpha;
    bool clippedAway;  // the blocker's panel clips it out of the touch point
    bool buttonClicked;
};

class CoverTest : public TouchTest, public ::testing::WithParamInterface<CoverCase> {};

// The blocker is 400 x 400 and centred on the 200 x 100 button, so a tap on the button's centre
// lies over both. Which of them gets it depends on panel order, widget depth, collider, alpha and
// clipping alone.
TEST_P(CoverTest, TouchReachesTheTopmostEnabledWidget) {
    const CoverCase& c = GetParam();
    UIPanel* low = Panel("Low", nullptr, 1);
    UIWidget* buttonWidget = Widget("Button", low->gameObject(), {}, 200, 100, 0);
    buttonWidget->gameObject()->AddComponent<UITouchCollider>();
    auto* button = buttonWidget->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    UIPanel* high = c.samePanel ? low : Panel("High", nullptr, c.blockerPanelDepth);
    if (!c.samePanel) high->sortingOrder = c.blockerPanelSorting;
    if (c.clippedAway) {
        high->clipping = Clipping::SoftClip;
        // A clip range is centre and size, so this one spans x 450 to 550, while the tap lands at
        // toolkit x 0.
        high->clipRange = {500, 0, 100, 100};  // far to the right of the touch
    }
    TouchRecorder* blocker = Touchable("Blocker", high->gameObject(), {}, 400, 400, c.blockerWidgetDepth);
    blocker->GetComponent<UITouchCollider>()->SetEnabled(c.colliderOn);
    blocker->GetComponent<UIWidget>()->SetAlpha(c.blockerAlpha);
    Frames(1);

    // The result is available before the events are delivered in the following frames. Comparing
    // both with the same expectation checks that the prediction agrees with the real routing.
    bool predicted = UICamera::Tap(button->gameObject());
    Frames(2);
    EXPECT_EQ(predicted, c.buttonClicked);
    EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
    // One tap gives one click in total: what the button does not get, the blocker must.
    EXPECT_EQ(blocker->count("click"), c.buttonClicked ? 0 : 1);
}

// Sorting order is compared first, then panel depth, then widget depth. On panel depth 5 against 1
// the blocker wins even with widget depth -10, and on panel depth 0 it loses even with widget
// depth 50. Sorting order 1 lifts a panel of depth -5 over the button's panel. Widget depth
// decides between the two when they share a panel.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoverTest,
    ::testing::Values(CoverCase{"HigherPanelBlocks", 5, 0, -10, false, true, 1, false, false},
                      CoverCase{"LowerPanelDoesNot", 0, 0, 50, false, true, 1, false, true},
                      CoverCase{"SortingOrderBeatsDepth", -5, 1, 0, false, true, 1, false, false},
                      CoverCase{"HigherWidgetDepthInSamePanel", 0, 0, 1, true, true, 1, false, false},
                      CoverCase{"LowerWidgetDepthInSamePanel", 0, 0, -1, true, true, 1, false, true},
                      CoverCase{"DisabledColliderLetsThrough", 5, 0, 0, false, false, 1, false, true},
                      CoverCase{"InvisibleWidgetLetsThrough", 5, 0, 0, false, true, 0, false, true},
                      CoverCase{"ClippedAwayLetsThrough", 5, 0, 0, false, true, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, ButtonTurnedOffLetsTouchesThroughAndBackOn) {
    TouchRecorder* under = Touchable("Under", nullptr, {}, 300, 300, 0);
    UIWidget* w = Widget("Button", nullptr, {}, 100, 100, 5);
    w->gameObject()->AddComponent<UITouchCollider>();
    auto* button = w->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frames(1);

    // A disabled button must stop catching touches, not merely ignore the click; otherwise the tap
    // would end on it and Under, at the lower depth 0, would record nothing.
    button->SetIsEnabled(false);
    EXPECT_EQ(button->state(), ButtonState::Disabled);
    UICamera::TapScreen(Screen(0, 0));
    Frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(under->count("click"), 1);

    button->SetIsEnabled(true);
    EXPECT_TRUE(UICamera::Tap(button->gameObject()));
    Frames(2);
    EXPECT_EQ(clicks, 1);
    // Still 1 from the first tap, so the button covers Under again once it is enabled.
    EXPECT_EQ(under->count("click"), 1);
}

TEST_F(TouchTest, DragSendsStartMovesEndAndDropsOnWhatIsUnderTheFinger) {
    TouchRecorder* a = Touchable("A", nullptr, {-200, 0, 0}, 100, 100);
    TouchRecorder* b = Touchable("B", nullptr, {200, 0, 0}, 100, 100);
    Frames(1);

    // The finger travels from A's centre to a point over B in 4 steps, as touch id 7. Six frames
    // are enough for the injected sequence to run out, which the pending count of 0 confirms.
    UICamera::Drag(Screen(-200, 0), Screen(200, 10), 4, 7);
    Frames(6);
    EXPECT_EQ(UICamera::pendingInjectionFrames(), 0);
    // The recorder folds consecutive drag events into one entry, so a single "drag" stands for the
    // whole movement. There is no "click": a press that turned into a drag does not count as one,
    // even though it was released.
    std::vector<std::string> expected{"press", "select", "dragstart", "drag", "dragend", "release"};
    EXPECT_EQ(a->events, expected);
    // The first drag event carries the movement before the threshold, so the deltas add up.
    EXPECT_FLOAT_EQ(a->dragSum.x, 400);
    EXPECT_FLOAT_EQ(a->dragSum.y, 10);
    EXPECT_EQ(b->events, std::vector<std::string>{"drop"});
    EXPECT_EQ(b->dropped, a->gameObject());
    // The recorder stores ids on press, release and click, so this covers the two ends of the
    // gesture.
    for (int id : a->touchIds) EXPECT_EQ(id, 7);
    EXPECT_EQ(UICamera::lastTouchPosition(), Screen(200, 10));
    // The hit is in toolkit units: screen point (840, 370) less the centre (640, 360) gives (200,
    // 10), since the root is neither moved nor scaled here.
    EXPECT_NEAR(UICamera::lastHit().x, 200, 1e-3);
    EXPECT_NEAR(UICamera::lastHit().y, 10, 1e-3);
}

TEST_F(TouchTest, ReleaseAwayFromThePressedWidgetIsNoClick) {
    TouchRecorder* a = Touchable("A", nullptr, {}, 100, 100);
    Frames(1);
    // Down on A, up outside it, without moving far enough to drag.
    Input::TouchBegin(0, Screen(45, 0));
    Frames(1);
    // A spans x -50 to 50, so 45 is inside and 75 is outside. The 30 pixels between them stay
    // below the drag threshold, which is why no "dragstart" is expected. The release still goes to
    // A, the widget that took the press.
    Input::TouchEnd(0, Screen(75, 0));
    Frames(2);
    EXPECT_EQ(a->count("press"), 1);
    EXPECT_EQ(a->count("release"), 1);
    EXPECT_EQ(a->count("click"), 0);
    EXPECT_EQ(a->count("dragstart"), 0);
}

TEST_F(TouchTest, RealInputTouchesAreRoutedWithTheirFingerId) {
    TouchRecorder* a = Touchable("A", nullptr, {}, 100, 100);
    Frames(1);
    Input::TouchBegin(3, Screen(0, 0));
    // The touch begins and ends before a frame has run, so a tap shorter than one frame must still
    // give press, release and click. Those are the three events that record an id, hence three
    // entries of 3.
    Input::TouchEnd(3, Screen(0, 0));
    Frames(2);
    EXPECT_EQ(a->count("click"), 1);
    EXPECT_EQ(a->touchIds, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(UICamera::currentTouchID(), 3);
}

TEST_F(TouchTest, MissesGoToFallThroughAndPressesMoveTheSelection) {
    TouchRecorder* a = Touchable("A", nullptr, {}, 100, 100);
    TouchRecorder* fall = Object("FallThrough")->AddComponent<TouchRecorder>();
    auto* cam = Object("Camera")->AddComponent<UICamera>();
    cam->fallThrough = fall->gameObject();
    Frames(1);

    UICamera::Tap(a->gameObject());
    Frames(2);
    EXPECT_EQ(UICamera::selectedObject(), a->gameObject());
    // A reaches 50 units from the centre, so (300, 300) hits no widget and the touch goes to the
    // fallThrough object. That press also takes the selection away from A.
    UICamera::TapScreen(Screen(300, 300));
    Frames(2);
    EXPECT_EQ(fall->count("click"), 1);
    EXPECT_EQ(a->count("deselect"), 1);
    EXPECT_EQ(UICamera::selectedObject(), fall->gameObject());
}

TEST_F(TouchTest, RoutingFollowsTheRootScaleOnAnotherScreen) {
    world.screen().width = 1920;
    world.screen().height = 1080;  // 1.5 screen pixels per virtual pixel
    TouchRecorder* a = Touchable("A", nullptr, {300, -100, 0}, 80, 80);
    Frames(1);
    // The fixture's Screen helper assumes a centre of (640, 360) and a scale of 1, so it does not
    // fit this screen. The expected point is 960 + 450 = 1410 across and 540 - 150 = 390 up.
    Vector2 p = UICamera::ScreenPointOf(a->gameObject());
    EXPECT_NEAR(p.x, 960 + 300 * 1.5f, 1e-3);
    EXPECT_NEAR(p.y, 540 - 100 * 1.5f, 1e-3);
    // The widget's right edge is 40 virtual pixels from its centre, or 60 on the screen, so 59 and
    // 62 fall on either side of it.
    EXPECT_EQ(UICamera::Raycast(p + Vector2(59, 0)), a->gameObject());  // 39 virtual px right
    EXPECT_EQ(UICamera::Raycast(p + Vector2(62, 0)), nullptr);          // 41 virtual px right
    EXPECT_TRUE(UICamera::Tap(a->gameObject()));
    Frames(2);
    EXPECT_EQ(a->count("click"), 1);
}

TEST_F(TouchTest, EventListenerHooksReceiveTheObject) {
    UIWidget* w = Widget("W", nullptr, {}, 100, 100);
    w->gameObject()->AddComponent<UITouchCollider>();
    GameObject* clicked = nullptr;
    std::vector<bool> presses;
    UIEventListener::Get(w->gameObject())->onClick = [&](GameObject* go) { clicked = go; };
    // A second Get on the same object must return the listener that already carries onClick. If it
    // added another component, the count checked at the end would be 2.
    UIEventListener::Get(w->gameObject())->onPress = [&](GameObject*, bool down) { presses.push_back(down); };
    Frames(1);
    UICamera::Tap(w->gameObject());
    Frames(2);
    EXPECT_EQ(clicked, w->gameObject());
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_EQ(w->gameObject()->GetComponents<UIEventListener>().size(), 1u);
}

}  // namespace
