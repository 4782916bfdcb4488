// Drag and drop of widgets: moving items, copies left by cloneOnDrag, and drops on nothing.
#include <gtest/gtest.h>

#include "ui/UICamera.h"
#include "ui/UIDragDropContainer.h"
#include "ui/UIDragDropItem.h"
#include "ui/UIDragDropRoot.h"
#include "ui/UIGrid.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// Checks where a dragged widget ends up, by replaying pointer drags against a grid of items at x =
// -300 and a 120 x 120 drop slot at x = 300. SetUp builds that scene, Item adds draggable children
// to the grid, and each test queues a drag and then steps frames to see its effect. A frame has to
// run before the drag, so that the grid has placed its items under the starting point.
class DragDropTest : public uitest::UITest {
protected:
    GameObject* inventory = nullptr;
    GameObject* slot = nullptr;
    GameObject* dragRoot = nullptr;

    void SetUp() override {
        UITest::SetUp();
        inventory = Object("Inventory", nullptr, {-300, 0, 0});
        inventory->AddComponent<UIGrid>()->cellWidth = 100;
        UIWidget* s = Widget("Slot", nullptr, {300, 0, 0}, 120, 120, 0);
        s->gameObject()->AddComponent<UITouchCollider>();
        s->gameObject()->AddComponent<UIDragDropContainer>();
        slot = s->gameObject();
        dragRoot = Object("DragRoot");
        dragRoot->AddComponent<UIDragDropRoot>();
    }
    UIDragDropItem* Item(const std::string& name, bool clone) {
        UIWidget* w = Widget(name, inventory, {}, 80, 80, 5);
        w->gameObject()->AddComponent<UITouchCollider>();
        auto* item = w->gameObject()->AddComponent<UIDragDropItem>();
        item->cloneOnDrag = clone;
        return item;
    }
};

TEST_F(DragDropTest, ItemDroppedOnAContainerBecomesItsChild) {
    UIDragDropItem* item = Item("Icon", false);
    Frames(1);
    UICamera::Drag(Screen(-300, 0), Screen(310, 5), 6);
    // Four frames stop in the middle of the six-step drag. By then the item hangs under the drag
    // root and its own collider is off; both are undone on release.
    Frames(4);
    EXPECT_TRUE(item->isDragging());
    EXPECT_EQ(item->transform()->parent(), dragRoot->transform());
    EXPECT_FALSE(item->GetComponent<UITouchCollider>()->enabled());
    Frames(4);
    EXPECT_FALSE(item->isDragging());
    EXPECT_EQ(item->transform()->parent(), slot->transform());
    // The item keeps the place where it was let go instead of snapping to the slot's centre: 310 -
    // 300 = 10.
    EXPECT_NEAR(item->transform()->localPosition().x, 10, 1e-3);
    EXPECT_TRUE(item->GetComponent<UITouchCollider>()->enabled());
}

TEST_F(DragDropTest, CloneOnDragLeavesTheOriginalAndDragsACopy) {
    UIDragDropItem* item = Item("7", true);
    Frames(1);
    UICamera::Drag(Screen(-300, 0), Screen(300, 0), 6);
    Frames(10);
    EXPECT_EQ(item->transform()->parent(), inventory->transform());
    ASSERT_EQ(slot->transform()->childCount(), 1);
    GameObject* copy = slot->transform()->GetChild(0)->gameObject();
    EXPECT_NE(copy->name().find("(Clone)"), std::string::npos);
    // The copy must not clone again, or dragging it out of the slot would leave another one
    // behind.
    EXPECT_FALSE(copy->GetComponent<UIDragDropItem>()->cloneOnDrag);
}

TEST_F(DragDropTest, ReleasedOverNothingGoesBackWhereItCameFrom) {
    Item("A", false);
    UIDragDropItem* b = Item("B", false);
    Frames(1);  // the grid puts B at x = 100
    EXPECT_EQ(b->transform()->localPosition(), Vector3(100, 0, 0));
    // B's cell is at -300 + 100 = -200 on screen. The release point (0, 250) lies outside the
    // slot, which covers x 240 to 360 and y -60 to 60.
    UICamera::Drag(Screen(-200, 0), Screen(0, 250), 6);
    Frames(10);
    EXPECT_EQ(b->transform()->parent(), inventory->transform());
    EXPECT_EQ(b->transform()->localPosition(), Vector3(100, 0, 0));
}

}  // namespace
