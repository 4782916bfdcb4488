/*
 * Turns touch events on a control copy into selection and movement. Picking and releasing go to
 * the helper, which is optional, while dragging moves the object directly.
 */
#include "hud/TavikCustomDragObject.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "hud/TavikCustomObjectHelper.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace game {

void TavikCustomDragObject::OnSelect(bool selected) {
    if (!helper) return;
    if (selected)
        helper->SelectObject(gameObject());
    else
        helper->DeselectObject(gameObject());
}

void TavikCustomDragObject::OnDrag(Vector2 delta) {
    ui::UIRoot* root = ui::UIRoot::Find(gameObject());
    // The UI root converts the screen delta into world units; without one the drag is ignored.
    if (!root) return;
    transform()->SetPosition(transform()->position() + root->ScreenDeltaToWorld(delta));
}

}  // namespace game

using engine::Behaviour;
using game::TavikCustomDragObject;
TAVIK_REGISTER(TavikCustomDragObject, Behaviour) {
    c.Field("helper", &TavikCustomDragObject::helper);
    c.Method("OnSelect", &TavikCustomDragObject::OnSelect);
    c.Method("OnDrag", &TavikCustomDragObject::OnDrag);
}
