// Grids, tables and anchors.
#include <gtest/gtest.h>

#include "ui/UIAnchor.h"
#include "ui/UIGrid.h"
#include "ui/UITable.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// Checks the positions and sizes that grids, tables and anchors compute, using local coordinates
// with y pointing up, so later rows have negative y. Most tests build a small hierarchy, call
// Reposition or UpdateAnchors directly and compare exact numbers; the others step a frame to show
// that layout also happens by itself. Changing a setting such as the arrangement moves nothing
// until one of these runs.
class LayoutTest : public uitest::UITest {
protected:
    UIGrid* MakeGrid(int children) {
        GameObject* go = Object("Grid");
        auto* g = go->AddComponent<UIGrid>();
        g->cellWidth = 100;
        g->cellHeight = 50;
        // The children all start at the origin; they reach their cells when the caller repositions
        // the grid or runs a frame.
        for (int i = 0; i < children; ++i) Widget("Item" + std::to_string(i), go, {}, 80, 40);
        return g;
    }
    // The index counts children, hidden ones included, and not occupied cells.
    Vector3 pos(UIGrid* g, int i) { return g->transform()->GetChild(i)->localPosition(); }
};

struct HiddenCase {
    bool hideInactive;
    float thirdX;  // where the child after the hidden one goes
};

class GridHiddenTest : public LayoutTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(GridHiddenTest, HiddenChildrenTakeNoCellUnlessAsked) {
    UIGrid* g = MakeGrid(3);
    g->hideInactive = GetParam().hideInactive;
    g->transform()->GetChild(1)->gameObject()->SetActive(false);
    g->Reposition();
    EXPECT_EQ(pos(g, 0), Vector3(0, 0, 0));
    EXPECT_EQ(pos(g, 2), Vector3(GetParam().thirdX, 0, 0));
}

// With the middle child hidden, the third moves up into cell 1 at x = 100, or stays in cell 2 at x
// = 200 when hidden children keep their cells.
INSTANTIATE_TEST_SUITE_P(Cases, GridHiddenTest,
                         ::testing::Values(HiddenCase{true, 100}, HiddenCase{false, 200}));

TEST_F(LayoutTest, GridWrapsLinesAndVerticalGoesDownFirst) {
    UIGrid* g = MakeGrid(5);
    g->maxPerLine = 2;
    g->Reposition();
    EXPECT_EQ(pos(g, 1), Vector3(100, 0, 0));
    EXPECT_EQ(pos(g, 2), Vector3(0, -50, 0));
    // Child 4 falls in column 4 % 2 = 0 and row 4 / 2 = 2, so y = -2 * 50. In the vertical
    // arrangement maxPerLine limits a column instead, and child 2 starts the second one.
    EXPECT_EQ(pos(g, 4), Vector3(0, -100, 0));
    g->arrangement = UIGrid::Arrangement::Vertical;
    g->Reposition();
    EXPECT_EQ(pos(g, 1), Vector3(0, -50, 0));
    EXPECT_EQ(pos(g, 2), Vector3(100, 0, 0));
}

TEST_F(LayoutTest, GridPivotCentresTheLayout) {
    UIGrid* g = MakeGrid(3);
    g->pivot = Pivot::Center;
    g->Reposition();
    // The cells would lie at 0, 100 and 200; their middle, 100, is moved to the grid's origin.
    EXPECT_EQ(pos(g, 0), Vector3(-100, 0, 0));
    EXPECT_EQ(pos(g, 1), Vector3(0, 0, 0));
    EXPECT_EQ(pos(g, 2), Vector3(100, 0, 0));
}

TEST_F(LayoutTest, RepositionNowWaitsForTheNextUpdateAndSorts) {
    UIGrid* g = MakeGrid(0);
    Widget("B", g->gameObject(), {}, 10, 10);
    Widget("A", g->gameObject(), {}, 10, 10);
    g->sorting = UISorting::Alphabetic;
    int calls = 0;
    g->onReposition.Add([&] { ++calls; });
    Frames(1);  // Start lays out once
    EXPECT_EQ(calls, 1);
    Widget("C", g->gameObject(), {500, 500, 0}, 10, 10);
    g->repositionNow = true;
    // Setting the flag moves nothing yet; C keeps its old place until the next frame, which also
    // clears the flag.
    EXPECT_EQ(g->transform()->Find("C")->localPosition(), Vector3(500, 500, 0));
    Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(g->repositionNow);
    EXPECT_EQ(g->transform()->Find("A")->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(g->transform()->Find("B")->localPosition(), Vector3(100, 0, 0));
    EXPECT_EQ(g->transform()->Find("C")->localPosition(), Vector3(200, 0, 0));
}

TEST_F(LayoutTest, TableSizesCellsByTheirWidgets) {
    GameObject* go = Object("Table");
    auto* t = go->AddComponent<UITable>();
    t->columns = 2;
    t->padding = {5, 5};
    UIWidget* a = Widget("A", go, {}, 100, 20);
    UIWidget* b = Widget("B", go, {}, 40, 60);
    UIWidget* c = Widget("C", go, {}, 30, 30);
    // With a top-left pivot A's position is its corner, so it shows the bare padding. B and C are
    // placed by their centres, which adds half their size.
    a->pivot = Pivot::TopLeft;
    t->Reposition();
    // Column 0 is 100 wide, row 0 is 60 high (B); each cell has 5 of padding on every side.
    EXPECT_EQ(a->transform()->localPosition(), Vector3(5, -5, 0));
    // x: column 0 takes 100 + 2 * 5 = 110, then 5 of padding and half of B's 40 give 135.
    EXPECT_EQ(b->transform()->localPosition(), Vector3(100 + 10 + 5 + 20, -5 - 30, 0));
    // C starts the second row below 60 + 10 = 70, so y = -70 - 5 - 15 = -90.
    EXPECT_EQ(c->transform()->localPosition(), Vector3(5 + 15, -(60 + 10) - 5 - 15, 0));
}

TEST_F(LayoutTest, AnchoredEdgesFollowTheirTarget) {
    UIWidget* frame = Widget("Frame", nullptr, {}, 400, 200);
    UIWidget* bar = Widget("Bar", frame->gameObject(), {}, 10, 10);
    // Each anchor is a fraction of the target's side plus an offset. The frame spans -200 to 200,
    // so the bar's edges land on -190 and 190, which makes it 380 wide.
    bar->leftAnchor.Set(frame->transform(), 0, 10);
    bar->rightAnchor.Set(frame->transform(), 1, -10);
    bar->topAnchor.Set(frame->transform(), 1, 0);
    bar->bottomAnchor.Set(frame->transform(), 1, -30);
    bar->UpdateAnchors();
    EXPECT_EQ(bar->width(), 380);
    EXPECT_EQ(bar->height(), 30);
    // The top edge is at 100 and the bottom edge at 100 - 30 = 70, so the centre is at 85.
    EXPECT_EQ(bar->transform()->localPosition(), Vector3(0, 85, 0));

    // A one-sided anchor moves the widget and keeps its size.
    UIWidget* badge = Widget("Badge", frame->gameObject(), {}, 20, 20);
    badge->rightAnchor.Set(frame->transform(), 1, -5);
    badge->updateAnchors = AnchorUpdate::OnUpdate;
    frame->SetWidth(600);
    Frames(1);  // OnUpdate anchors follow by themselves
    EXPECT_EQ(badge->width(), 20);
    EXPECT_EQ(badge->transform()->localPosition().x, 300 - 5 - 10);
    // The bar follows as well, though its updateAnchors was not set here: 600 - 10 - 10 = 580.
    EXPECT_EQ(bar->width(), 580);
}

TEST_F(LayoutTest, AnchorsToTheRootFollowTheScreenAndSetAnchorKeepsTheRect) {
    UIWidget* w = Widget("Corner", nullptr, {-600, 320, 0}, 40, 40);
    w->SetAnchor(rootGO->transform());
    w->UpdateAnchors();
    EXPECT_EQ(w->transform()->localPosition(), Vector3(-600, 320, 0));
    // SetAnchor takes its offsets from the current rectangle: the left edge is at -620, 20 inside
    // the root's edge at -640.
    EXPECT_EQ(w->leftAnchor.absolute, 640 - 600 - 20);
    world.screen().width = 1440;  // 2:1, so the root is 1440 x 720
    w->UpdateAnchors();
    EXPECT_EQ(w->width(), 40 + 160);  // both edges move out with the screen's edges
    // Corner 0 gives the left edge and corner 2 the top edge. Both keep their distance of 20 from
    // the screen's edges.
    EXPECT_NEAR(w->worldCorners()[0].x, -720 + 20, 1e-3);
    EXPECT_NEAR(w->worldCorners()[2].y, 360 - 20, 1e-3);
}

TEST_F(LayoutTest, AnchorComponentPinsToASideWithOffsets) {
    auto* a = Object("Pinned")->AddComponent<UIAnchor>();
    a->side = UIAnchor::Side::TopRight;
    a->pixelOffset = {-50, -20};
    Frames(1);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(640 - 50, 360 - 20, 0));
    // The component turns itself off once it has placed the object.
    EXPECT_FALSE(a->enabled());
}

}  // namespace
