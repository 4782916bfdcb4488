/*
 * Picks a child by its distance from the middle of the clip region, or by the last swipe, and
 * springs the panel until that child sits there. Recenter chooses and CenterOn moves, so CenterOn
 * also works alone with a given target. centered_ links one call to the next: CenterOn stores its
 * child, and the next Recenter compares against it to tell whether a swipe still has to advance.
 */
#include "ui/UICenterOnChild.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/SpringPanel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

using namespace engine;

namespace ui {

UIScrollView* UICenterOnChild::scrollView() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* sv = t->gameObject()->GetComponent<UIScrollView>()) return sv;
    return nullptr;
}

void UICenterOnChild::OnEnable() {
    // started_ is false until Start has run, so the first centring is left to Start and later
    // enables do their own.
    if (UIScrollView* sv = scrollView()) sv->centerOnChild = this;
    if (started_) Recenter();
}

void UICenterOnChild::OnDisable() {
    // Clears the link only if it still points here; another component may have taken it over
    // since.
    if (UIScrollView* sv = scrollView(); sv && sv->centerOnChild.get() == this) sv->centerOnChild = nullptr;
}

void UICenterOnChild::Start() {
    started_ = true;
    Recenter();
}

void UICenterOnChild::Recenter() {
    UIScrollView* sv = scrollView();
    UIPanel* panel = sv ? sv->panel() : nullptr;
    if (!panel) {
        Log::Warn("UICenterOnChild on '{}' has no scroll view with a panel above it", gameObject()->name());
        return;
    }
    std::vector<Transform*> kids;
    for (Transform* t : transform()->children())
        if (t->gameObject()->activeInHierarchy()) kids.push_back(t);
    // With no active child, centered_ and the view stay as they are.
    if (kids.empty()) return;

    Corners wc = panel->worldCorners();
    Vector3 centre = (wc[0] + wc[2]) * 0.5f;
    Transform* nearest = nullptr;
    float best = Mathf::Infinity;
    for (Transform* t : kids) {
        float d = (t->position() - centre).sqrMagnitude();
        // Strict comparison: of two equally near children the earlier one in child order wins.
        if (d < best) {
            best = d;
            nearest = t;
        }
    }

    // A swipe moves one child on from the one it started on.
    bool horizontal = sv->canMoveHorizontally() && !sv->canMoveVertically();
    // A view that moves both ways, or neither, has no single paging axis, so swipes are ignored
    // there.
    bool vertical = sv->canMoveVertically() && !sv->canMoveHorizontally();
    Transform* start = centered_ ? centered_->transform() : nullptr;
    // If the nearest child already differs from the start, the drag itself has moved on, and a
    // further step would skip one.
    if ((horizontal || vertical) && start && nearest == start) {
        float speed = horizontal ? sv->releaseVelocity().x : sv->releaseVelocity().y;
        float drag = horizontal ? sv->lastDragDelta().x : sv->lastDragDelta().y;
        bool fast = (swipeVelocity > 0 && Mathf::Abs(speed) >= swipeVelocity) ||
                    (nextPageThreshold > 0 && Mathf::Abs(drag) > nextPageThreshold);
        if (fast && drag != 0) {
            auto axis = [&](Transform* t) {
                Vector3 p = panel->transform()->InverseTransformPoint(t->position());
                return horizontal ? p.x : p.y;
            };
            std::vector<Transform*> order = kids;
            std::stable_sort(order.begin(), order.end(),
                             [&](Transform* a, Transform* b) { return axis(a) < axis(b); });
            // Always found: start equals nearest, which came from kids.
            auto it = std::find(order.begin(), order.end(), start);
            int i = static_cast<int>(it - order.begin());
            // Content dragged towards negative moves the view on to the child further along.
            int next = drag < 0 ? i + 1 : i - 1;
            // With children at 0, 200 and 400 and the start at 200 (index 1), a drag of -80 gives
            // index 2, the child at 400. Past either end nearest stays, so the view springs back.
            if (next >= 0 && next < static_cast<int>(order.size()))
                nearest = order[static_cast<size_t>(next)];
        }
    }
    CenterOn(nearest);
}

void UICenterOnChild::CenterOn(Transform* target) {
    UIScrollView* sv = scrollView();
    UIPanel* panel = sv ? sv->panel() : nullptr;
    if (!panel || !target) return;
    Transform* pt = panel->transform();
    Corners wc = panel->worldCorners();
    Vector3 centre = (wc[0] + wc[2]) * 0.5f;
    // Offset from the view's middle to the child, in the panel's parent space.
    Vector3 worldOffset = target->position() - centre;
    Transform* parent = pt->parent();
    // The spring works on localPosition, so the offset must be in the same space. Converting it as
    // a vector leaves out the parent's position.
    Vector3 offset = parent ? parent->InverseTransformVector(worldOffset) : worldOffset;
    if (!sv->canMoveHorizontally()) offset.x = 0;
    if (!sv->canMoveVertically()) offset.y = 0;
    offset.z = 0;

    // Leftover momentum would go on moving the view against the spring.
    sv->currentMomentum = Vector3::zero;
    centered_ = target->gameObject();
    // The panel moves opposite to the offset: a child 150 right of the middle with the panel at x
    // = -100 gives a spring target of x = -250.
    SpringPanel* sp = SpringPanel::Begin(panel->gameObject(), pt->localPosition() - offset, springStrength);
    // The spring finishes later, when this component may be gone, so the callback tests a Ref
    // instead of using a bare this.
    Ref<UICenterOnChild> self(this);
    sp->onFinished.Set([self] {
        if (self) self->onFinished.Execute();
    });
    // Runs as the glide begins, with centeredObject() already giving the new child.
    if (auto f = onCenter) f(target->gameObject());
}

}  // namespace ui

using ui::UICenterOnChild;
TAVIK_REGISTER(UICenterOnChild, Behaviour) {
    c.Field("springStrength", &UICenterOnChild::springStrength);
    c.Field("nextPageThreshold", &UICenterOnChild::nextPageThreshold);
    c.Field("swipeVelocity", &UICenterOnChild::swipeVelocity);
    c.Field("onFinished", &UICenterOnChild::onFinished);
    c.Method("Recenter", &UICenterOnChild::Recenter);
}
