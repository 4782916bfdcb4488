#pragma once
// A draggable view of the content under a panel (on the same object; the panel should clip). The
// scroll view moves the panel's object and shifts its clipOffset back by the same amount, so the
// clip region stays on screen while the content slides.
//
// Dragging (Press / Drag, sent by UIDragScrollView on the content, or by touches on the scroll
// view's own collider) moves along `movement`; content that fits the region does not move. Past
// the bounds a drag moves half as far (MomentumAndSpring) or is stopped at them (other effects).
// After the release the content glides on with the release velocity, slowing by e^(-dampen x t),
// and a view out of its bounds springs back (restrictWithinPanel). The view's centring component
// (UICenterOnChild), when it has one, takes over at the release.
//
// All of it runs on real time, so scroll views keep working while the game is paused.
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIMath.h"
#include "ui/UIWidget.h"

namespace ui {

class UIPanel;
class UICenterOnChild;

class UIScrollView : public UIWidgetContainer {
public:
    enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };
    enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    engine::Vector2 customMovement{1, 0};
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    float momentumAmount = 35;  // 35 keeps the release velocity as it is
    float dampenStrength = 9;
    Pivot contentPivot = Pivot::TopLeft;
    engine::CallbackList onDragStarted;
    engine::CallbackList onDragFinished;
    engine::CallbackList onStoppedMoving;
    // Set by the centring component below the view (see UICenterOnChild).
    engine::Ref<UICenterOnChild> centerOnChild;

    // Velocity of the content, in the parent's units per second.
    engine::Vector3 currentMomentum;

    UIPanel* panel() const;
    // Bounds of the content in the panel's local space (none when there are no widgets).
    std::optional<engine::Bounds> bounds() const;
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    // The content is larger than the region along a movement axis.
    bool shouldMoveHorizontally() const;
    bool shouldMoveVertically() const;
    bool isDragging() const { return pressed_ && dragStarted_; }
    bool isPressed() const { return pressed_; }
    // Velocity of the finger at the release, and the whole movement of the last drag (parent units).
    engine::Vector3 releaseVelocity() const { return releaseVelocity_; }
    engine::Vector3 lastDragDelta() const { return dragTotal_; }

    // Moves the content by `relative` (parent space) keeping the clip region in place.
    void MoveRelative(const engine::Vector3& relative);
    // Moves by a world-space vector.
    void MoveAbsolute(const engine::Vector3& absolute);
    // Springs back (or, with `instant`, jumps) into the bounds; true when it had to move.
    bool RestrictWithinBounds(bool instant);
    // Puts the content's contentPivot corner on the same corner of the region.
    void ResetPosition();
    // Scroll position as shares of the scrollable range: x 0 left .. 1 right, y 0 top .. 1 bottom.
    void SetDragAmount(float x, float y);
    // Stops the momentum and the spring.
    void DisableSpring();
    void InvalidateBounds() {}
    void UpdatePosition() { RestrictWithinBounds(true); }

    void Press(bool pressed);
    // A finger movement in screen pixels.
    void Drag(const engine::Vector2& screenDelta);

    // Touches on the scroll view's own object.
    void OnPress(bool pressed) { Press(pressed); }
    void OnDrag(engine::Vector2 delta) { Drag(delta); }

    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Vector3 ConstrainOffset() const;
    engine::Vector3 FilterAxes(engine::Vector3 v) const;
    bool SpringRunning() const;

    bool pressed_ = false;
    bool dragStarted_ = false;
    bool moving_ = false;  // moved since the last press, until it stops
    engine::Vector3 frameDrag_;
    engine::Vector3 velocity_;
    engine::Vector3 releaseVelocity_;
    engine::Vector3 dragTotal_;
};

}  // namespace ui
