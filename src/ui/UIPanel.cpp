/*
 * Describes a panel's rectangle and answers questions about it: whether points or widgets fall
 * inside the clipping, how far content must move to suit it, and which panel owns what.
 * localCorners is the base of most of this, giving the clip region when there is one and otherwise
 * the root's or the screen's area. Visibility walks up through parentPanel, so a nested panel is
 * also cut by the clipping panels above it.
 */
#include "ui/UIPanel.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIRoot.h"
#include "ui/UIWidget.h"

using namespace engine;

namespace ui {

// x and y are the region's centre, z and w its size. clipOffset moves the centre only: a range of
// (10, 0, 200, 100) with offset (5, 0) spans x from -85 to 115.
Vector4 UIPanel::finalClipRegion() const {
    return {clipRange.x + clipOffset.x, clipRange.y + clipOffset.y, clipRange.z, clipRange.w};
}

float UIPanel::width() const {
    if (hasRegion()) return clipRange.z;
    Rect r = BoundsOf(localCorners());
    return r.width;
}

float UIPanel::height() const {
    if (hasRegion()) return clipRange.w;
    Rect r = BoundsOf(localCorners());
    return r.height;
}

Corners UIPanel::localCorners() const {
    if (hasRegion()) {
        Vector4 cr = finalClipRegion();
        return RectCorners(Rect(cr.x - cr.z * 0.5f, cr.y - cr.w * 0.5f, cr.z, cr.w));
    }
    if (UIRoot* r = root()) return ToLocal(transform(), r->worldCorners());
    // Without a root: the screen in pixels, centred on the world origin.
    float w = static_cast<float>(UIRoot::ScreenWidth()), h = static_cast<float>(UIRoot::ScreenHeight());
    return ToLocal(transform(), RectCorners(Rect(-w * 0.5f, -h * 0.5f, w, h)));
}

Corners UIPanel::worldCorners() const {
    return ToWorld(transform(), localCorners());
}

bool UIPanel::IsVisible(const Vector3& worldPos) const {
    for (const UIPanel* p = this; p; p = p->parentPanel()) {
        if (!p->hasClipping()) continue;
        // The point is taken into each panel's own space, so a panel's rotation and scale are
        // respected. Points exactly on the edge count as visible.
        Vector3 local = p->transform()->InverseTransformPoint(worldPos);
        Rect r = BoundsOf(p->localCorners());
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
            return false;
    }
    return true;
}

bool UIPanel::IsVisible(const UIWidget* w) const {
    if (!w) return false;
    Corners wc = w->worldCorners();
    for (const UIPanel* p = this; p; p = p->parentPanel()) {
        if (!p->hasClipping()) continue;
        Rect region = BoundsOf(p->localCorners());
        // The widget's corners are boxed in the panel's space, so any overlap of that box with the
        // region is enough; the widget need not lie fully inside.
        Rect box = BoundsOf(ToLocal(p->transform(), wc));
        if (!region.Overlaps(box)) return false;
    }
    return true;
}

Vector3 UIPanel::CalculateConstrainOffset(const Vector2& min, const Vector2& max) const {
    Vector4 cr = finalClipRegion();
    Vector2 areaMin(cr.x - cr.z * 0.5f, cr.y - cr.w * 0.5f), areaMax(cr.x + cr.z * 0.5f, cr.y + cr.w * 0.5f);
    if (hasClipping()) {
        // Soft edges shrink the area on both ends, so constrained content comes to rest inside the
        // faded border rather than under it.
        areaMin = areaMin + clipSoftness;
        areaMax = areaMax - clipSoftness;
    }
    Vector2 o = UIMath::ConstrainRect(min, max, areaMin, areaMax);
    return {o.x, o.y, 0};
}

// Returns true only when the target was moved. No target, no region, no active widgets, or an
// offset of at most 0.01 units (0.0001 squared) leaves it in place and gives false.
bool UIPanel::ConstrainTargetToBounds(Transform* target, bool /*immediate*/) {
    if (!target || !hasRegion()) return false;
    auto b = UIMath::CalculateRelativeWidgetBounds(transform(), target);
    if (!b) return false;
    Vector3 offset = CalculateConstrainOffset({b->min().x, b->min().y}, {b->max().x, b->max().y});
    if (offset.sqrMagnitude() <= 0.0001f) return false;
    // The offset is in this panel's space; move the target by it in world space.
    Vector3 worldOffset = transform()->TransformVector(offset);
    target->SetPosition(target->position() + worldOffset);
    return true;
}

std::vector<UIWidget*> UIPanel::widgets() const {
    std::vector<UIWidget*> out;
    // The search also goes down into nested panels, so widgets that report another panel are
    // filtered out. Inactive widgets are included.
    for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>(true))
        if (w->panel() == this) out.push_back(w);
    return out;
}

// Starts at the parent because Find also looks at the transform it is given and would return this
// panel itself.
UIPanel* UIPanel::parentPanel() const {
    Transform* p = transform()->parent();
    return p ? Find(p) : nullptr;
}

UIPanel* UIPanel::Find(const Transform* t) {
    for (; t; t = t->parent())
        if (auto* p = t->gameObject()->GetComponent<UIPanel>()) return p;
    return nullptr;
}

Rect UIPanel::rectInParent() const {
    Corners c = localCorners();
    Vector3 pos = transform()->localPosition();
    Rect r = BoundsOf(c);
    return Rect(r.x + pos.x, r.y + pos.y, r.width, r.height);
}

// Reverses rectInParent for the chosen axes. With the rectangle's centre at x 100, the panel at 30
// and clipOffset 20, clipRange.x becomes 50, and rectInParent adds 20 and 30 back to reach 100.
// The transform stays where it is.
void UIPanel::ApplyAnchoredRect(const Rect& r, bool horizontal, bool vertical) {
    // Only a panel with a region can be resized; its region follows the anchors.
    if (!hasRegion()) return;
    Vector3 pos = transform()->localPosition();
    if (horizontal) {
        clipRange.x = r.center().x - pos.x - clipOffset.x;
        clipRange.z = r.width;
    }
    if (vertical) {
        clipRange.y = r.center().y - pos.y - clipOffset.y;
        clipRange.w = r.height;
    }
}

}  // namespace ui

using ui::UIPanel;
TAVIK_REGISTER(UIPanel, ui::UIRect) {
    c.Field("depth", &UIPanel::depth);
    c.Field("sortingOrder", &UIPanel::sortingOrder);
    c.Property("alpha", &UIPanel::alpha, &UIPanel::SetAlpha);
    c.Field("clipping", &UIPanel::clipping);
    c.Field("clipRange", &UIPanel::clipRange);
    c.Field("baseClipRegion", &UIPanel::clipRange);
    c.Field("clipOffset", &UIPanel::clipOffset);
    c.Field("clipSoftness", &UIPanel::clipSoftness);
    c.Method("Refresh", &UIPanel::Refresh);
}
