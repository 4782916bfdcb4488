/*
 * Builds the small world the toolkit tests run in and turns the touch events a widget receives
 * into a list of strings they can compare. SetUp makes the screen and the root, and objects made
 * later hang under that root unless a parent is given. A touchable widget is an ordinary widget
 * with a collider to be hit and a recorder to note what arrives. The recorder's handlers are
 * registered by name at the end, and a new handler needs an entry there as well.
 */
#include "ui_test_util.h"

#include <algorithm>

#include "engine/Serialize.h"
#include "ui/UICamera.h"

using namespace engine;
using namespace ui;

namespace uitest {

void TouchRecorder::OnPress(bool down) {
    events.push_back(down ? "press" : "release");
    // The id is read inside the handler because it is shared UICamera state that the next touch
    // may change.
    touchIds.push_back(UICamera::currentTouchID());
}
void TouchRecorder::OnClick() {
    events.push_back("click");
    touchIds.push_back(UICamera::currentTouchID());
}
void TouchRecorder::OnSelect(bool on) {
    events.push_back(on ? "select" : "deselect");
}
void TouchRecorder::OnDragStart() {
    events.push_back("dragstart");
}
void TouchRecorder::OnDrag(Vector2 d) {
    // Consecutive drags share one entry, so the event list does not depend on the number of
    // frames; the distance is still summed in full.
    if (events.empty() || events.back() != "drag") events.push_back("drag");
    dragSum = dragSum + d;
}
void TouchRecorder::OnDragEnd() {
    events.push_back("dragend");
}
void TouchRecorder::OnDrop(GameObject* go) {
    events.push_back("drop");
    dropped = go;
}
int TouchRecorder::count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

void UITest::SetUp() {
    world.screen().width = 1280;
    world.screen().height = 720;
    rootGO = GameObject::Create("UI Root");
    root = rootGO->AddComponent<UIRoot>();
    root->manualHeight = 720;
}

GameObject* UITest::Object(const std::string& name, GameObject* parent, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent ? parent->transform() : rootGO->transform(), false);
    // Set after parenting, so that pos is relative to the parent and not to the world.
    go->transform()->SetLocalPosition(pos);
    return go;
}

TouchRecorder* UITest::Touchable(const std::string& name, GameObject* parent, Vector3 pos, int w, int h,
                                 int depth) {
    UIWidget* widget = Widget(name, parent, pos, w, h, depth);
    widget->gameObject()->AddComponent<UITouchCollider>();
    return widget->gameObject()->AddComponent<TouchRecorder>();
}

UIPanel* UITest::Panel(const std::string& name, GameObject* parent, int depth) {
    GameObject* go = Object(name, parent);
    auto* p = go->AddComponent<UIPanel>();
    p->depth = depth;
    return p;
}

}  // namespace uitest

using uitest::TouchRecorder;
TAVIK_REGISTER(TouchRecorder, Behaviour) {
    c.Method("OnPress", &TouchRecorder::OnPress);
    c.Method("OnClick", &TouchRecorder::OnClick);
    c.Method("OnSelect", &TouchRecorder::OnSelect);
    c.Method("OnDragStart", &TouchRecorder::OnDragStart);
    c.Method("OnDrag", &TouchRecorder::OnDrag);
    c.Method("OnDragEnd", &TouchRecorder::OnDragEnd);
    c.Method("OnDrop", &TouchRecorder::OnDrop);
}
