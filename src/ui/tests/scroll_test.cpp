// Scroll views: dragging, momentum, springing back, spring panels and centring on a child.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "ui/SpringPanel.h"
#include "ui/UICamera.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIGrid.h"
#include "ui/UIScrollView.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// A 400 x 200 clipped view with five 180-wide pages 200 apart in a grid.
class ScrollTest : public uitest::UITest {
protected:
    UIPanel* panel = nullptr;
    UIScrollView* view = nullptr;
    UIGrid* grid = nullptr;
    // In grid order, so the index is the page number and page i starts i * 200 to the right of
    // page 0.
    std::vector<GameObject*> pages;

    // Call it once at the start of a test, since it appends to pages. With centring the view
    // settles on children; without it the plain momentum and spring-back behaviour can be tested.
    void Build(bool centring) {
        panel = Panel("View", nullptr, 1);
        panel->clipping = Clipping::SoftClip;
        panel->clipRange = {0, 0, 400, 200};
        // No soft border, so the full 400 x 200 region counts when content is fitted to it.
        panel->clipSoftness = {0, 0};
        view = panel->gameObject()->AddComponent<UIScrollView>();
        view->movement = UIScrollView::Movement::Horizontal;
        // ResetPosition then lines up the content's left edge with the view's left edge at -200.
        view->contentPivot = Pivot::Left;
        GameObject* g = Object("Grid", panel->gameObject());
        grid = g->AddComponent<UIGrid>();
        grid->cellWidth = 200;
        for (int i = 0; i < 5; ++i) {
            UIWidget* w = Widget("Page" + std::to_string(i), g, {}, 180, 180);
            w->gameObject()->AddComponent<UITouchCollider>();
            w->gameObject()->AddComponent<UIDragScrollView>();
            pages.push_back(w->gameObject());
        }
        if (centring) {
            centre = g->AddComponent<UICenterOnChild>();
            // Both callbacks are attached before the first frame, so the centring at start-up is
            // recorded too.
            centre->onCenter = [this](GameObject* go) { centred.push_back(go); };
            centre->onFinished.Add([this] { ++settled; });
        }
        // Lets the grid spread the pages and, with centring on, picks page 0.
        Frames(1);
    }
    // Distance of a page from the middle of the view, on screen.
    float offCentre(int i) { return pages[static_cast<size_t>(i)]->transform()->position().x - 0.0f; }
    // Measured in world space, so it shows the movement of the panel that carries the grid.
    float contentLeft() { return UIMath::CalculateRelativeWidgetBounds(nullptr, grid->transform())->min().x; }

    UICenterOnChild* centre = nullptr;
    // Every page reported by onCenter, in order; settled counts the onFinished calls.
    std::vector<GameObject*> centred;
    int settled = 0;
};

TEST_F(ScrollTest, SlowDragSettlesExactlyOnTheNearestChild) {
    Build(true);
    EXPECT_EQ(centre->centeredObject(), pages[0]);
    // Page 1 starts 200 right of the middle, so the drag leaves it about 50 off and page 0 about
    // 150 off.
    UICamera::Drag(Screen(0, 0), Screen(-150, 0), 15);  // 10 px a frame
    world.RunFor(3);
    EXPECT_EQ(centre->centeredObject(), pages[1]);
    EXPECT_NEAR(offCentre(1), 0, 0.06);
    EXPECT_EQ(settled, 2);  // the start-up centring, then this one
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.back(), pages[1]);
    // The clip region stayed on screen while the content moved.
    Corners c = panel->worldCorners();
    EXPECT_NEAR(c[0].x, -200, 1e-3);
    EXPECT_NEAR(c[2].x, 200, 1e-3);
}

struct SwipeCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float distance;
    int steps;
    int expectedPage;
};

class SwipeTest : public ScrollTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, FastSwipesMoveOnePageSlowOnesSpringBack) {
    Build(true);
    const SwipeCase& c = GetParam();
    UICamera::Drag(Screen(0, 0), Screen(c.distance, 0), c.steps);
    world.RunFor(3);
    EXPECT_EQ(centre->centeredObject(), pages[static_cast<size_t>(c.expectedPage)]);
    EXPECT_NEAR(offCentre(c.expectedPage), 0, 0.06);
}

// Both left swipes of 60 leave page 0 nearest, 60 off against 140 for page 1. At 30 px a frame the
// speed still moves on one page; at 5 px a frame it does not. A fast swipe right has no page
// before page 0 to go to. The long drag moves at 10 px a frame and brings page 2 to about 400 -
// 390 = 10 from the middle.
INSTANTIATE_TEST_SUITE_P(Cases, SwipeTest,
                         ::testing::Values(SwipeCase{"FastLeft", -60, 2, 1},
                                           SwipeCase{"SlowLeft", -60, 12, 0},
                                           SwipeCase{"FastRightAtTheStart", 60, 2, 0},
                                           SwipeCase{"LongSlowDrag", -390, 39, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, CentreOnAChosenChildWhileTheGameIsPaused) {
    Build(true);
    Time::SetTimeScale(0);
    centre->CenterOn(pages[3]->transform());
    // The choice is reported inside the call, before any frame has moved the content; onFinished
    // follows when the glide ends.
    EXPECT_EQ(centred.back(), pages[3]);
    world.RunFor(3);
    EXPECT_NEAR(offCentre(3), 0, 0.06);
    EXPECT_EQ(settled, 2);
}

TEST_F(ScrollTest, ReleasedPastTheStartSpringsBackToTheBounds) {
    Build(false);
    view->ResetPosition();
    EXPECT_NEAR(contentLeft(), -200, 1e-3);
    Time::SetTimeScale(0);  // scroll views run on real time
    int stopped = 0;
    view->onStoppedMoving.Add([&] { ++stopped; });
    UICamera::Drag(Screen(0, 0), Screen(100, 0), 10);
    Frames(12);
    // A drag of 100 at half rate gives about 50 of overshoot, so 20 is a loose lower bound.
    EXPECT_GT(contentLeft(), -200 + 20);  // dragged past the start (at half rate)
    world.RunFor(2);
    EXPECT_NEAR(contentLeft(), -200, 0.06);
    // Drag and spring-back count as one movement, with a single notice at its end.
    EXPECT_EQ(stopped, 1);
}

TEST_F(ScrollTest, FastDragGlidesOnAndStops) {
    Build(false);
    view->ResetPosition();
    // Starts in the middle to leave room on both sides. The content is 4 * 200 + 180 = 980 wide
    // and can travel 980 - 400 = 580, so its left edge goes to -200 - 290 = -490. After the drag
    // of 100 there is still 190 left to glide before the end.
    view->SetDragAmount(0.5f, 0);
    float before = contentLeft();
    UICamera::Drag(Screen(0, 0), Screen(-100, 0), 2);
    Frames(3);  // the last move; the release comes next frame
    float atRelease = contentLeft();
    EXPECT_NEAR(atRelease, before - 100, 1e-3);
    Frames(4);
    EXPECT_LT(contentLeft(), atRelease - 5);
    world.RunFor(3);
    float rest = contentLeft();
    Frames(5);
    EXPECT_FLOAT_EQ(contentLeft(), rest);
    // Momentum has to reach exactly zero; a small remainder would keep the content creeping.
    EXPECT_EQ(view->currentMomentum, Vector3::zero);
}

TEST_F(ScrollTest, ContentThatFitsDoesNotMove) {
    Build(false);
    // Leaves one page of 180 in a view of 400, so there is nothing to scroll.
    for (size_t i = 1; i < pages.size(); ++i) pages[i]->SetActive(false);
    grid->Reposition();
    view->ResetPosition();
    float left = contentLeft();
    UICamera::Drag(Screen(0, 0), Screen(-150, 0), 5);
    world.RunFor(1);
    EXPECT_FLOAT_EQ(contentLeft(), left);
}

TEST_F(ScrollTest, SpringPanelGlidesThePanelAndKeepsTheRegion) {
    Build(false);
    int done = 0;
    SpringPanel* sp = SpringPanel::Begin(panel->gameObject(), {-300, 0, 0}, 8);
    sp->onFinished.Add([&] { ++done; });
    world.RunFor(0.2);
    float x = panel->transform()->localPosition().x;
    // After 0.2 seconds the panel must be well on its way but not there yet, which rules out a
    // jump to the target.
    EXPECT_LT(x, -100);
    EXPECT_GT(x, -300);
    world.RunFor(3);
    EXPECT_EQ(panel->transform()->localPosition(), Vector3(-300, 0, 0));
    // The clip offset is the opposite of the panel's movement, so the visible region stays in
    // place while the content slides by 300.
    EXPECT_EQ(panel->clipOffset, Vector2(300, 0));
    // The spring ends exactly on its target, switches itself off and reports once.
    EXPECT_FALSE(sp->enabled());
    EXPECT_EQ(done, 1);
}

}  // namespace
