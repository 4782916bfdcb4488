// Widget geometry, alpha through the hierarchy, panel clipping and the root's conversions.
#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "ui/UIFollowTarget.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

class WidgetTest : public uitest::UITest {};

TEST_F(WidgetTest, CornersFollowThePivotAndTheTransform) {
    UIWidget* w = Widget("W", nullptr, {100, 50, 0}, 200, 100);
    w->pivot = Pivot::TopLeft;
    Corners lc = w->localCorners();
    // With a top-left pivot the rectangle hangs right and down from the object's position: x 0 to
    // 200, y -100 to 0. Corner 0 is the bottom left and corner 2 the top right.
    EXPECT_EQ(lc[0], Vector3(0, -100, 0));
    EXPECT_EQ(lc[2], Vector3(200, 0, 0));
    w->transform()->SetLocalScale({2, 2, 1});
    Corners wc = w->worldCorners();
    // Scaled by 2 about (100, 50): the bottom left is (100 + 0, 50 - 200) and the top right (100 +
    // 400, 50 + 0).
    EXPECT_EQ(wc[0], Vector3(100, -150, 0));
    EXPECT_EQ(wc[2], Vector3(500, 50, 0));
    // Changing the pivot keeps the rectangle where it is.
    w->SetPivot(Pivot::Center);
    EXPECT_EQ(w->worldCorners()[0], Vector3(100, -150, 0));
    // SetPivot moves the object to make up for the new pivot, here to the middle of the rectangle:
    // (100 + 500) / 2 = 300 and (-150 + 50) / 2 = -50. Assigning the pivot field, as above, leaves
    // the position alone.
    EXPECT_EQ(w->transform()->localPosition(), Vector3(300, -50, 0));
}

TEST_F(WidgetTest, AlphaMultipliesThroughWidgetsAndPanels) {
    UIPanel* outer = Panel("Outer", nullptr, 0);
    outer->SetAlpha(0.5f);
    UIWidget* group = Widget("Group", outer->gameObject(), {}, 10, 10);
    group->SetAlpha(0.5f);
    UIPanel* inner = Panel("Inner", group->gameObject(), 1);
    UIWidget* leaf = Widget("Leaf", inner->gameObject(), {}, 10, 10);
    leaf->color = Color(1, 0, 0, 0.8f);
    // Leaf 0.8, group 0.5 and outer panel 0.5 give 0.2. The inner panel adds a factor of 1 but
    // does not cut the chain to what lies above it.
    EXPECT_FLOAT_EQ(leaf->finalAlpha(), 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(leaf->finalColor().r, 1);
    EXPECT_EQ(leaf->panel(), inner);
    outer->SetAlpha(0);
    EXPECT_FALSE(leaf->isVisible());
}

TEST_F(WidgetTest, ClippingIsCumulativeThroughNestedPanels) {
    UIPanel* outer = Panel("Outer", nullptr, 0);
    outer->clipping = Clipping::SoftClip;
    // Centre and size, so the outer region is x -100 to 100 and the inner one x 50 to 250. InBoth,
    // at 70 to 80, lies in both; InnerOnly, around 200, is cut by the outer one.
    outer->clipRange = {0, 0, 200, 200};
    UIPanel* inner = Panel("Inner", outer->gameObject(), 1);
    inner->clipping = Clipping::SoftClip;
    inner->clipRange = {150, 0, 200, 200};  // overlaps the outer region on x 50..100
    UIWidget* inBoth = Widget("InBoth", inner->gameObject(), {75, 0, 0}, 10, 10);
    UIWidget* innerOnly = Widget("InnerOnly", inner->gameObject(), {200, 0, 0}, 10, 10);
    EXPECT_TRUE(inner->IsVisible(inBoth));
    EXPECT_FALSE(inner->IsVisible(innerOnly));
    // Moving the clip offset moves the region (as scroll views do).
    outer->clipOffset = {150, 0};
    // The outer region now covers x 50 to 250, the same as the inner one, so InnerOnly shows and
    // the origin is outside both.
    EXPECT_TRUE(inner->IsVisible(innerOnly));
    EXPECT_FALSE(inner->IsVisible(Vector3(0, 0, 0)));
}

TEST_F(WidgetTest, RootMapsTheScreenOntoItsDesignHeight) {
    world.screen().width = 2400;
    world.screen().height = 1080;
    EXPECT_EQ(root->activeHeight(), 720);
    // The height is fixed at 720, so the scale is 720 / 1080 and the width becomes 2400 * 2 / 3 =
    // 1600. Local coordinates start from the centre, hence -800 to 800 and -360 to 360.
    EXPECT_FLOAT_EQ(root->activeWidth(), 1600);
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), 720.0f / 1080.0f);
    EXPECT_EQ(root->ScreenToLocal({0, 0}), Vector3(-800, -360, 0));
    EXPECT_EQ(root->ScreenToLocal({2400, 1080}), Vector3(800, 360, 0));
    // Through a moved and scaled root as well.
    rootGO->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    rootGO->transform()->SetPosition({5, 0, 0});
    // Screen x 1800 is 600 right of the centre, or 400 virtual pixels. The root's scale makes that
    // 4 world units, and its position adds 5. Mapping the result back must return the same pixel.
    Vector3 world1 = root->ScreenToWorld({1800, 540});
    EXPECT_NEAR(world1.x, 5 + 400 * 0.01f, 1e-5);
    Vector2 back = root->WorldToScreen(world1);
    EXPECT_NEAR(back.x, 1800, 1e-2);
    EXPECT_NEAR(back.y, 540, 1e-2);
}

TEST_F(WidgetTest, FollowTargetPlacesAMarkerOverAWorldPoint) {
    GameObject* marker = Object("Marker");
    Object("Icon", marker);
    auto* follow = marker->AddComponent<UIFollowTarget>();
    follow->worldPoint = {1, 2, 3};
    Vector3 screen(960, 180, 10);
    // Captures screen by reference, so the assignments below change what the next frame sees.
    follow->worldToScreen = [&](const Vector3& p) {
        EXPECT_EQ(p, Vector3(1, 2, 3));
        return screen;
    };
    Frames(1);
    // The screen point less the centre (640, 360) gives (320, -180); the depth of 10 is not
    // carried into z.
    EXPECT_EQ(marker->transform()->localPosition(), Vector3(320, -180, 0));
    EXPECT_TRUE(follow->isVisible());
    screen = {960, 180, -5};  // behind the camera
    Frames(1);
    EXPECT_FALSE(follow->isVisible());
    // The child is hidden, not the marker itself, and it has to come back once the point is in
    // front of the camera again.
    EXPECT_FALSE(marker->transform()->GetChild(0)->gameObject()->activeSelf());
    screen = {100, 100, 5};
    Frames(1);
    EXPECT_TRUE(marker->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->localPosition(), Vector3(-540, -260, 0));
}

}  // namespace
