/*
 * Drives a scroll view from touch events and a per-frame update. Press cancels any running motion
 * and clears the drag state; Drag converts pixels to parent units, moves the panel at once and
 * sums the movement in frameDrag_; LateUpdate turns that sum into velocity_. The release scales
 * velocity_ into currentMomentum, which LateUpdate spends frame by frame until it is small or the
 * view leaves its bounds. Moves made here go through MoveRelative, so position and clipOffset
 * change together, and ConstrainOffset measures how far the view is out.
 */
#include "ui/UIScrollView.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/SpringPanel.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace ui {

UIPanel* UIScrollView::panel() const {
    return GetComponent<UIPanel>();
}

std::optional<Bounds> UIScrollView::bounds() const {
    return UIMath::CalculateRelativeWidgetBounds(transform(), transform());
}

bool UIScrollView::canMoveHorizontally() const {
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0);
}

bool UIScrollView::canMoveVertically() const {
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0);
}

// The softness counts on both sides: content 300 wide with softness 10 in a panel 310 wide gives
// 320 - 310 = 10, so it scrolls. Rounding keeps an excess of a fraction such as 0.4 from making
// the view draggable. Without a panel or widgets the answer is false.
bool UIScrollView::shouldMoveHorizontally() const {
    UIPanel* p = panel();
    auto b = bounds();
    if (!p || !b) return false;
    float size = b->size().x;
    if (p->hasClipping()) size += p->clipSoftness.x * 2;
    return Mathf::RoundToInt(size - p->width()) > 0;
}

bool UIScrollView::shouldMoveVertically() const {
    UIPanel* p = panel();
    auto b = bounds();
    if (!p || !b) return false;
    float size = b->size().y;
    if (p->hasClipping()) size += p->clipSoftness.y * 2;
    return Mathf::RoundToInt(size - p->height()) > 0;
}

Vector3 UIScrollView::FilterAxes(Vector3 v) const {
    if (movement == Movement::Custom) {
        v.x *= customMovement.x;
        v.y *= customMovement.y;
    } else {
        if (!canMoveHorizontally()) v.x = 0;
        if (!canMoveVertically()) v.y = 0;
    }
    v.z = 0;
    return v;
}

void UIScrollView::MoveRelative(const Vector3& relative) {
    Transform* t = transform();
    t->SetLocalPosition(t->localPosition() + relative);
    if (UIPanel* p = panel()) {
        // The offset is in the panel's own space.
        Vector3 s = t->localScale();
        // Dividing by the scale turns parent units into panel units: at scale 2 a move of 10
        // shifts the offset by -5. A zero scale is replaced by 1 to avoid dividing by zero.
        p->clipOffset =
            p->clipOffset - Vector2(relative.x / (s.x != 0 ? s.x : 1), relative.y / (s.y != 0 ? s.y : 1));
    }
}

void UIScrollView::MoveAbsolute(const Vector3& absolute) {
    Transform* parent = transform()->parent();
    MoveRelative(parent ? parent->InverseTransformVector(absolute) : absolute);
}

// Gives the parent-space move that would bring the content back, or zero without a panel, widgets
// or a region. Locked axes are cleared, so a correction can't push the view sideways. Callers
// compare the squared length with 0.0001, which ignores errors up to 0.01 units.
Vector3 UIScrollView::ConstrainOffset() const {
    UIPanel* p = panel();
    auto b = bounds();
    if (!p || !b || !p->hasRegion()) return Vector3::zero;
    Vector3 local = p->CalculateConstrainOffset({b->min().x, b->min().y}, {b->max().x, b->max().y});
    // Panel space to parent space.
    Vector3 s = transform()->localScale();
    Vector3 offset(local.x * s.x, local.y * s.y, 0);
    if (!canMoveHorizontally()) offset.x = 0;
    if (!canMoveVertically()) offset.y = 0;
    return offset;
}

bool UIScrollView::SpringRunning() const {
    auto* sp = GetComponent<SpringPanel>();
    return sp && sp->enabled();
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    Vector3 offset = ConstrainOffset();
    if (offset.sqrMagnitude() <= 0.0001f) return false;
    if (instant || dragEffect != DragEffect::MomentumAndSpring) {
        // The momentum and spring must end with the jump, or they would carry the view away from
        // the corrected position.
        MoveRelative(offset);
        currentMomentum = Vector3::zero;
        SpringPanel::Stop(gameObject());
    } else {
        // The target is a position in parent space. The function returns true although the spring
        // has only begun, so the view may still be out of bounds afterwards.
        SpringPanel::Begin(gameObject(), transform()->localPosition() + offset, 13);
    }
    return true;
}

void UIScrollView::ResetPosition() {
    UIPanel* p = panel();
    auto b = bounds();
    DisableSpring();
    if (!p || !b) return;
    Vector4 cr = p->finalClipRegion();
    Vector2 soft = p->hasClipping() ? p->clipSoftness : Vector2::zero;
    Vector2 areaMin(cr.x - cr.z * 0.5f + soft.x, cr.y - cr.w * 0.5f + soft.y);
    Vector2 areaSize(cr.z - soft.x * 2, cr.w - soft.y * 2);
    // The same share po is taken of the area and of the content, and the two points are made to
    // meet. With an area from -100 to 100 and content from -50 to 350, po.x = 0 moves by -50 and
    // po.x = 1 by 100 - 350 = -250.
    Vector2 po = PivotOffset(contentPivot);
    Vector3 bmin = b->min(), bsize = b->size();
    Vector3 local((areaMin.x + po.x * areaSize.x) - (bmin.x + po.x * bsize.x),
                  (areaMin.y + po.y * areaSize.y) - (bmin.y + po.y * bsize.y), 0);
    Vector3 s = transform()->localScale();
    Vector3 offset(local.x * s.x, local.y * s.y, 0);
    if (!canMoveHorizontally()) offset.x = 0;
    if (!canMoveVertically()) offset.y = 0;
    MoveRelative(offset);
}

// An axis along which the content fits the area keeps its place, whatever share is passed. Motion
// is stopped first so that it can't override the new position.
void UIScrollView::SetDragAmount(float x, float y) {
    UIPanel* p = panel();
    auto b = bounds();
    DisableSpring();
    if (!p || !b) return;
    Vector4 cr = p->finalClipRegion();
    Vector2 soft = p->hasClipping() ? p->clipSoftness : Vector2::zero;
    float aMinX = cr.x - cr.z * 0.5f + soft.x, aMaxX = cr.x + cr.z * 0.5f - soft.x;
    float aMinY = cr.y - cr.w * 0.5f + soft.y, aMaxY = cr.y + cr.w * 0.5f - soft.y;
    Vector3 local;
    if (b->size().x > aMaxX - aMinX) {
        // x = 0: content's left at the area's left; x = 1: its right at the area's right.
        float left = Mathf::Lerp(aMinX, aMaxX - b->size().x, x);
        local.x = left - b->min().x;
    }
    if (b->size().y > aMaxY - aMinY) {
        // y = 0: content's top at the area's top; y = 1: its bottom at the area's bottom.
        float top = Mathf::Lerp(aMaxY, aMinY + b->size().y, y);
        local.y = top - b->max().y;
    }
    Vector3 s = transform()->localScale();
    Vector3 offset(local.x * s.x, local.y * s.y, 0);
    if (!canMoveHorizontally()) offset.x = 0;
    if (!canMoveVertically()) offset.y = 0;
    MoveRelative(offset);
}

void UIScrollView::DisableSpring() {
    currentMomentum = Vector3::zero;
    velocity_ = Vector3::zero;
    SpringPanel::Stop(gameObject());
}

void UIScrollView::Press(bool down) {
    if (!isActiveAndEnabled()) return;
    if (down) {
        // A refused press returns before DisableSpring, so a running spring or glide goes on.
        if (disableDragIfFits && !shouldMoveHorizontally() && !shouldMoveVertically()) return;
        pressed_ = true;
        dragStarted_ = false;
        // A press that catches a gliding view clears moving_, so onStoppedMoving does not run for
        // that glide.
        moving_ = false;
        DisableSpring();
        frameDrag_ = dragTotal_ = releaseVelocity_ = Vector3::zero;
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    // Saved before velocity_ is cleared and before momentumAmount scales it, so releaseVelocity()
    // reports the finger's own speed.
    releaseVelocity_ = velocity_;
    bool dragged = dragStarted_;
    dragStarted_ = false;
    currentMomentum = dragEffect == DragEffect::None ? Vector3::zero : velocity_ * (momentumAmount / 35.0f);
    velocity_ = Vector3::zero;
    bool centring = centerOnChild && centerOnChild->isActiveAndEnabled();
    // An out-of-bounds release gives up its momentum, which would otherwise compete with the way
    // back. Only MomentumAndSpring springs here; RestrictWithinBounds jumps for the other effects.
    // With active centring this is skipped, since Recenter chooses the resting place.
    if (restrictWithinPanel && !centring && ConstrainOffset().sqrMagnitude() > 0.0001f) {
        currentMomentum = Vector3::zero;
        RestrictWithinBounds(dragEffect == DragEffect::None);
    }
    if (dragged) onDragFinished.Execute();
    // centring was worked out before the onDragFinished callbacks ran, so the reference is tested
    // again before use.
    if (dragged && centring && centerOnChild) centerOnChild->Recenter();
}

void UIScrollView::Drag(const Vector2& screenDelta) {
    if (!pressed_ || !isActiveAndEnabled()) return;
    UIRoot* root = UIRoot::Find(gameObject());
    // Without a root, one screen pixel counts as one world unit.
    Vector3 world = root ? root->ScreenDeltaToWorld(screenDelta) : Vector3(screenDelta.x, screenDelta.y, 0);
    Transform* parent = transform()->parent();
    Vector3 delta = FilterAxes(parent ? parent->InverseTransformVector(world) : world);
    // Content that fits its region stays put along that axis.
    if (movement != Movement::Custom) {
        if (!shouldMoveHorizontally()) delta.x = 0;
        if (!shouldMoveVertically()) delta.y = 0;
    }
    // Movement that the filters cancel does not start a drag, so a purely vertical swipe on a
    // horizontal view runs neither onDragStarted nor onDragFinished.
    if (delta.sqrMagnitude() <= 0) return;
    if (!dragStarted_) {
        dragStarted_ = true;
        onDragStarted.Execute();
    }
    moving_ = true;
    // Both sums take the finger's delta before it is halved below, so the release velocity follows
    // the finger and not the slowed content. Several drags in one frame add up.
    dragTotal_ = dragTotal_ + delta;
    frameDrag_ = frameDrag_ + delta;
    bool centring = centerOnChild && centerOnChild->isActiveAndEnabled();
    if (restrictWithinPanel && !centring && panel() && panel()->hasRegion()) {
        if (dragEffect == DragEffect::MomentumAndSpring) {
            // The distance is tested before the move, so the step that first crosses the edge
            // still counts in full. Once the view is more than 1 unit out, a delta of 10 moves it
            // by 5.
            if (ConstrainOffset().magnitude() > 1) delta = delta * 0.5f;
            MoveRelative(delta);
        } else {
            MoveRelative(delta);
            RestrictWithinBounds(true);
        }
    } else {
        MoveRelative(delta);
    }
}

// Disabling during a drag forgets the press, so the later release does nothing and onDragFinished
// does not run.
void UIScrollView::OnDisable() {
    pressed_ = dragStarted_ = moving_ = false;
    currentMomentum = velocity_ = Vector3::zero;
}

void UIScrollView::LateUpdate() {
    float dt = RealTime::deltaTime();
    // A frame without elapsed time is skipped, because the velocity below divides by dt.
    if (dt <= 0) return;
    if (pressed_) {
        // The finger's velocity, smoothed over the last frames (zero while it holds still).
        velocity_ = Vector3::Lerp(velocity_, frameDrag_ * (1.0f / dt), 0.6f);
        frameDrag_ = Vector3::zero;
        return;
    }
    if (currentMomentum.sqrMagnitude() > 1.0f && !SpringRunning()) {
        MoveRelative(currentMomentum * dt);
        // The exponential makes the slowing depend on elapsed time and not on the frame count:
        // with strength 9, 0.1 s leaves about 41% of the speed.
        currentMomentum = currentMomentum * std::exp(-dampenStrength * dt);
        if (restrictWithinPanel && ConstrainOffset().sqrMagnitude() > 0.0001f) {
            currentMomentum = Vector3::zero;
            RestrictWithinBounds(dragEffect != DragEffect::MomentumAndSpring);
        }
        return;
    }
    // Reached when the speed is at most 1 unit per second or a spring is running; dropping the
    // rest keeps the glide from resuming after the spring.
    currentMomentum = Vector3::zero;
    if (moving_ && !SpringRunning()) {
        // Cleared before the callbacks, so they run once per movement, and only when no spring is
        // running.
        moving_ = false;
        onStoppedMoving.Execute();
    }
}

}  // namespace ui

using ui::UIScrollView;
TAVIK_REGISTER(UIScrollView, ui::UIWidgetContainer) {
    c.Field("movement", &UIScrollView::movement);
    c.Field("dragEffect", &UIScrollView::dragEffect);
    c.Field("customMovement", &UIScrollView::customMovement);
    c.Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel);
    c.Field("disableDragIfFits", &UIScrollView::disableDragIfFits);
    c.Field("momentumAmount", &UIScrollView::momentumAmount);
    c.Field("dampenStrength", &UIScrollView::dampenStrength);
    c.Field("contentPivot", &UIScrollView::contentPivot);
    c.Field("onDragStarted", &UIScrollView::onDragStarted);
    c.Field("onDragFinished", &UIScrollView::onDragFinished);
    c.Field("onStoppedMoving", &UIScrollView::onStoppedMoving);
    c.Method("OnPress", &UIScrollView::OnPress);
    c.Method("OnDrag", &UIScrollView::OnDrag);
    c.Method("ResetPosition", &UIScrollView::ResetPosition);
    c.Method("UpdatePosition", &UIScrollView::UpdatePosition);
}
