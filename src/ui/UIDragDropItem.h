#pragma once
// A widget that can be dragged and dropped. When a drag starts (UICamera's OnDragStart) the item
// (or, with cloneOnDrag, a copy of it made beside it, which then takes the drag) moves under the
// drag-and-drop root and follows the finger; its touch collider is off meanwhile, so the finger's
// surface shows through. On release over a UIDragDropContainer (or anything below one) it becomes a
// child of that container's reparentTarget where it was let go; released anywhere else it goes back
// to the parent and place it came from. Grids and tables it leaves or joins lay out again.
//
// restriction: Horizontal / Vertical only start a drag that moves mostly that way; PressAndHold
// only after the finger has been down pressAndHoldDelay seconds (real time).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace ui {

class UIDragDropItem : public engine::Behaviour {
public:
    enum class Restriction { None = 0, Horizontal = 1, Vertical = 2, PressAndHold = 3 };

    Restriction restriction = Restriction::None;
    bool cloneOnDrag = false;
    bool interactable = true;
    float pressAndHoldDelay = 1;

    bool isDragging() const { return dragging_; }

    void OnPress(bool pressed);
    void OnDragStart();
    void OnDrag(engine::Vector2 delta);
    void OnDragEnd();

    // Starts dragging this item now (used for the copy of a cloneOnDrag item).
    void StartDragging();
    // Lets go over `surface` (null: over nothing).
    void StopDragging(engine::GameObject* surface);

protected:
    virtual void OnDragDropStart() {}
    virtual void OnDragDropMove(const engine::Vector3& /*worldDelta*/) {}
    virtual void OnDragDropRelease(engine::GameObject* surface);
    virtual void OnDragDropEnd() {}

private:
    void RepositionLayouts(engine::Transform* parent);

    bool dragging_ = false;
    float pressTime_ = 0;
    engine::Ref<engine::Transform> parent_;
    engine::Vector3 startLocal_;
    engine::Ref<engine::Behaviour> collider_;
};

}  // namespace ui
