// Designer fields: the toolkit's components built from template JSON, and kept through a copy of a
// live object (which writes every field back out and reads it in again).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "ui/TweenPosition.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPopupList.h"
#include "ui/UIScrollView.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

class SerializeTest : public uitest::UITest {};

// Enum fields are stored as plain numbers, and Check pins what they load as: clipping 1 is
// SoftClip, movement 1 is Vertical, overflowMethod 2 is ResizeFreely, updateAnchors 0 is OnEnable,
// style 2 is PingPong and arrangement 1 is Vertical. A ref is a path that starts at the prefab's
// root name, so renaming Box or Frame here means changing the refs too.
constexpr const char* kTemplate = R"({"prefab": {
  "name": "Box",
  "components": [
    {"type": "UIPanel", "fields": {"depth": 4, "sortingOrder": 2, "clipping": 1, "clipRange": [10, 20, 300, 150],
                                   "clipSoftness": [2, 2]}},
    {"type": "UIScrollView", "fields": {"movement": 1, "contentPivot": 0, "momentumAmount": 70}}
  ],
  "children": [
    {"name": "Frame", "components": [
      {"type": "UIWidget", "fields": {"width": 200, "height": 80, "pivot": 0, "depth": 3}}]},
    {"name": "Caption", "components": [
      {"type": "UILabel", "fields": {"text": "[ff0000]Hi[-]", "fontSize": 20, "overflowMethod": 2,
        "leftAnchor": {"target": {"ref": "Box/Frame"}, "relative": 0, "absolute": 4},
        "rightAnchor": {"target": {"ref": "Box/Frame"}, "relative": 1, "absolute": -4},
        "updateAnchors": 0}},
      {"type": "TweenPosition", "enabled": false, "fields": {"from": [0, 0, 0], "to": [5, 0, 0], "duration": 2,
        "style": 2, "animationCurve": {"keys": [[0, 0, 0, 2], [1, 1, 0, 0]]},
        "onFinished": [{"target": {"ref": "Box"}, "component": "UIScrollView", "method": "ResetPosition"}]}}]},
    {"name": "Grid", "components": [
      {"type": "UIGrid", "fields": {"cellWidth": 64, "maxPerLine": 3, "arrangement": 1, "hideInactive": false}},
      {"type": "UIPopupList", "fields": {"items": ["A", "B"], "value": "B"}}]}
  ]}})";

// Runs on both the loaded object and its copy, so references are compared with objects found under
// the box passed in. A copy whose anchor or callback still pointed into the first box would fail
// here.
void Check(GameObject* box) {
    auto* panel = box->GetComponent<UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->depth, 4);
    EXPECT_EQ(panel->sortingOrder, 2);
    EXPECT_EQ(panel->clipping, Clipping::SoftClip);
    EXPECT_EQ(panel->clipRange, Vector4(10, 20, 300, 150));
    auto* view = box->GetComponent<UIScrollView>();
    EXPECT_EQ(view->movement, UIScrollView::Movement::Vertical);
    EXPECT_FLOAT_EQ(view->momentumAmount, 70);
    GameObject* caption = box->transform()->Find("Caption")->gameObject();
    auto* label = caption->GetComponent<UILabel>();
    EXPECT_EQ(label->processedText(), "Hi");
    EXPECT_EQ(label->overflowMethod, Overflow::ResizeFreely);
    EXPECT_EQ(label->leftAnchor.target.get(), box->transform()->Find("Frame"));
    EXPECT_EQ(label->rightAnchor.absolute, -4);
    EXPECT_EQ(label->updateAnchors, AnchorUpdate::OnEnable);
    // Frame is 200 wide. The left anchor sits 4 inside its left edge and the right anchor 4 inside
    // its right edge, which leaves 192. The anchors decide the width even though the overflow
    // method is ResizeFreely.
    EXPECT_EQ(label->width(), 200 - 8);  // anchored when enabled
    auto* tween = caption->GetComponent<TweenPosition>();
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(tween->style, UITweener::Style::PingPong);
    // A key holds time, value, in tangent and out tangent. Halfway between (0, 0), left with slope
    // 2, and (1, 1), reached with slope 0, the cubic gives 0.5 * 1 + 0.125 * 2 = 0.75. Flat
    // tangents would give 0.5, so this shows that they were loaded.
    EXPECT_NEAR(tween->animationCurve.Evaluate(0.5f), 0.75f, 1e-4);
    ASSERT_EQ(tween->onFinished.entries.size(), 1u);
    EXPECT_EQ(tween->onFinished.entries[0].target.get(), box);
    auto* grid = box->transform()->Find("Grid")->gameObject()->GetComponent<UIGrid>();
    EXPECT_FLOAT_EQ(grid->cellWidth, 64);
    EXPECT_EQ(grid->arrangement, UIGrid::Arrangement::Vertical);
    EXPECT_FALSE(grid->hideInactive);
    auto* list = grid->GetComponent<UIPopupList>();
    EXPECT_EQ(list->items, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list->value(), "B");
}

TEST_F(SerializeTest, TemplateFieldsLoadAndSurviveACopy) {
    // Created before the template is registered, so that messages logged during the load and both
    // instantiations are captured for the last check.
    LogCapture cap;
    Resources::RegisterTemplate("GUI/Samples/Box", kTemplate);
    GameObject* proto = Resources::Load<GameObject>("GUI/Samples/Box");
    ASSERT_NE(proto, nullptr);
    GameObject* box = Instantiate(proto, rootGO->transform());
    box->SetName("Box");
    Frames(1);
    Check(box);
    // The source has already run a frame, so the copy is made from the fields of a working label,
    // tween and list, not from the template text.
    GameObject* copy = Instantiate(box, rootGO->transform());
    copy->SetName("Box");
    Frames(1);
    Check(copy);
    EXPECT_EQ(
        copy->transform()->Find("Caption")->gameObject()->GetComponent<UILabel>()->leftAnchor.target.get(),
        copy->transform()->Find("Frame"));
    EXPECT_FALSE(cap.Contains("", LogLevel::Warn));
}

}  // namespace
