/*
 * Runs a drag as a small state machine around dragging_. OnDragStart applies the restriction and
 * either starts this item or hands the drag to a copy; StartDragging records the parent, local
 * position and collider; OnDrag moves the item; StopDragging restores the collider and settles the
 * new parent. A refused start leaves dragging_ false, so the OnDrag and OnDragEnd calls that
 * follow do nothing.
 */
#include "ui/UIDragDropItem.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/UICamera.h"
#include "ui/UIDragDropContainer.h"
#include "ui/UIDragDropRoot.h"
#include "ui/UIGrid.h"
#include "ui/UIRoot.h"
#include "ui/UITable.h"
#include "ui/UITouchCollider.h"

using namespace engine;

namespace ui {

void UIDragDropItem::OnPress(bool pressed) {
    if (pressed) pressTime_ = RealTime::time();
}

void UIDragDropItem::OnDragStart() {
    if (!interactable || !isActiveAndEnabled() || dragging_) return;
    // With a delay of 1, a press at 10.0 and a drag start at 10.6 is refused, since only 0.6
    // seconds have passed.
    if (restriction == Restriction::PressAndHold && RealTime::time() - pressTime_ < pressAndHoldDelay) return;
    if (restriction == Restriction::Horizontal || restriction == Restriction::Vertical) {
        const UITouch* t = UICamera::currentTouch();
        Vector2 d = t ? t->totalDelta : Vector2::zero;
        // A total of (30, -10) counts as horizontal. A tie such as (5, 5), or no current touch,
        // counts as vertical.
        bool horizontal = Mathf::Abs(d.x) > Mathf::Abs(d.y);
        if (horizontal != (restriction == Restriction::Horizontal)) return;
    }
    if (!cloneOnDrag) {
        StartDragging();
        return;
    }
    GameObject* copy = Instantiate(gameObject(), transform()->parent());
    if (!copy) return;
    copy->transform()->SetLocalPosition(transform()->localPosition());
    copy->transform()->SetLocalRotation(transform()->localRotation());
    copy->transform()->SetLocalScale(transform()->localScale());
    auto* item = copy->GetComponent<UIDragDropItem>();
    if (!item) return;
    // Cleared so that dragging the copy later moves it instead of making another copy.
    item->cloneOnDrag = false;
    UICamera::SetDraggedObject(copy);
    item->StartDragging();
}

void UIDragDropItem::StartDragging() {
    if (dragging_) return;
    dragging_ = true;
    // Parent and local position must be saved before SetParent below changes them; a release over
    // no container needs both.
    parent_ = transform()->parent();
    startLocal_ = transform()->localPosition();
    // collider_ is set only for a collider switched off here, so one that was already disabled
    // stays disabled after the drop.
    if (auto* c = GetComponent<UITouchCollider>(); c && c->enabled()) {
        c->SetEnabled(false);
        collider_ = c;
    }
    if (Transform* root = UIDragDropRoot::root()) {
        transform()->SetParent(root, true);
        // The item has left by now, so its old grid or table can close the gap. Without a root it
        // stays under its parent and no layout is asked for.
        RepositionLayouts(parent_.get());
    }
    OnDragDropStart();
}

void UIDragDropItem::OnDrag(Vector2 delta) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    if (restriction == Restriction::Horizontal) delta.y = 0;
    if (restriction == Restriction::Vertical) delta.x = 0;
    UIRoot* root = UIRoot::Find(gameObject());
    // Without a UIRoot above, the screen delta is used as world units unchanged.
    Vector3 world = root ? root->ScreenDeltaToWorld(delta) : Vector3(delta.x, delta.y, 0);
    transform()->SetPosition(transform()->position() + world);
    OnDragDropMove(world);
}

void UIDragDropItem::OnDragEnd() {
    if (!dragging_) return;
    // The hovered object is read before StopDragging turns the collider back on, so the item does
    // not hide the surface below it.
    StopDragging(UICamera::hoveredObject());
}

void UIDragDropItem::StopDragging(GameObject* surface) {
    if (!dragging_) return;
    // Cleared before the hooks run, so a hook that calls StopDragging again returns at once.
    dragging_ = false;
    if (collider_) collider_->SetEnabled(true);
    collider_.reset();
    OnDragDropRelease(surface);
    OnDragDropEnd();
}

// Takes the nearest container, starting at the surface itself and going up. An override replaces
// the reparenting and the layout requests too, unless it calls this version.
void UIDragDropItem::OnDragDropRelease(GameObject* surface) {
    UIDragDropContainer* container = nullptr;
    for (Transform* t = surface ? surface->transform() : nullptr; t && !container; t = t->parent())
        container = t->gameObject()->GetComponent<UIDragDropContainer>();
    Transform* from = parent_.get();
    if (container) {
        Transform* to = container->reparentTarget ? container->reparentTarget.get() : container->transform();
        transform()->SetParent(to, true);
        Vector3 p = transform()->localPosition();
        // Flattens the item onto its new parent's plane; x and y keep the place of the drop.
        p.z = 0;
        transform()->SetLocalPosition(p);
    } else {
        transform()->SetParent(from, true);
        // startLocal_ is relative to the old parent, so it is applied after the item is back under
        // it.
        transform()->SetLocalPosition(startLocal_);
    }
    RepositionLayouts(transform()->parent());
    // Skipped when the parent is unchanged, as its layout was just requested.
    if (from != transform()->parent()) RepositionLayouts(from);
}

// Flags the nearest grid or table at or above the parent and stops there, so outer layouts are not
// flagged. The flag only requests a layout; UIGrid carries it out in its Update.
void UIDragDropItem::RepositionLayouts(Transform* parent) {
    for (Transform* t = parent; t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<UIGrid>()) {
            g->repositionNow = true;
            return;
        }
        if (auto* tb = t->gameObject()->GetComponent<UITable>()) {
            tb->repositionNow = true;
            return;
        }
    }
}

}  // namespace ui

using ui::UIDragDropItem;
TAVIK_REGISTER(UIDragDropItem, Behaviour) {
    c.Field("restriction", &UIDragDropItem::restriction);
    c.Field("cloneOnDrag", &UIDragDropItem::cloneOnDrag);
    c.Field("interactable", &UIDragDropItem::interactable);
    c.Field("pressAndHoldDelay", &UIDragDropItem::pressAndHoldDelay);
    c.Method("OnPress", &UIDragDropItem::OnPress);
    c.Method("OnDragStart", &UIDragDropItem::OnDragStart);
    c.Method("OnDrag", &UIDragDropItem::OnDrag);
    c.Method("OnDragEnd", &UIDragDropItem::OnDragEnd);
}
