/*
 * Anchors are turned into a rectangle in three stages: TargetSides gives the target's edges in the
 * parent's space, UpdateAnchors combines them with the current rectangle, and ApplyAnchoredRect,
 * supplied by the subclass, puts the result in place. OnEnable, Start and Update choose when this
 * happens from updateAnchors and anchorsDirty_. The frame number and the updatingAnchors_ flag
 * keep chains and loops of anchored rectangles from being worked out repeatedly.
 */
#include "ui/UIRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace engine {
template <>
struct FieldCodec<ui::AnchorPoint> {
    // A null resets the anchor, whereas a key absent from an object leaves that member as it was.
    // A value of the wrong type makes the read fail, though members read before it stay changed.
    static bool Read(const json& j, ui::AnchorPoint& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return true;
        }
        if (!j.is_object()) return false;
        if (auto it = j.find("relative"); it != j.end()) {
            if (!it->is_number()) return false;
            v.relative = it->get<float>();
        }
        if (auto it = j.find("absolute"); it != j.end()) {
            if (!it->is_number()) return false;
            v.absolute = static_cast<int>(std::lround(it->get<double>()));
        }
        if (auto it = j.find("target"); it != j.end()) {
            ui::AnchorPoint* p = &v;
            // The callback writes through a pointer to v, so v must still be at the same address
            // whenever it runs.
            return ReadObjectRef(*it, ctx,
                                 [p](GameObject* go) { p->target = go ? go->transform() : nullptr; });
        }
        return true;
    }
    static void Write(const ui::AnchorPoint& v, json& j, SaveContext& ctx) {
        j = json::object();
        j["target"] = WriteObjectRef(v.target ? v.target->gameObject() : nullptr, ctx);
        j["relative"] = v.relative;
        j["absolute"] = v.absolute;
    }
};
}  // namespace engine

namespace ui {

void AnchorPoint::Set(Transform* t, float rel, int abs) {
    target = t;
    relative = rel;
    absolute = abs;
}

// Multiplies up the chain: 0.5 inside a parent of 0.5 gives 0.25. A rectangle with nothing above
// it uses its own alpha.
float UIRect::finalAlpha() const {
    UIRect* p = parentRect();
    return alpha() * (p ? p->finalAlpha() : 1.0f);
}

Sides UIRect::GetSides(const Transform* relativeTo) const {
    Corners c = worldCorners();
    if (relativeTo) c = ToLocal(relativeTo, c);
    return SidesOf(c);
}

UIRect* UIRect::parentRect() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<UIRect>()) return r;
    return nullptr;
}

UIRoot* UIRect::root() const {
    // Starts at this object itself, unlike parentRect, which starts at the parent.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<UIRoot>()) return r;
    return nullptr;
}

// Sides are ordered left, top, right, bottom. A rectangle on the target takes precedence over a
// root, and a plain transform returns its position four times, so `relative` makes no difference
// there.
Sides UIRect::TargetSides(const Transform* target, const Transform* relativeTo) {
    GameObject* go = target->gameObject();
    if (auto* r = go->GetComponent<UIRect>()) return r->GetSides(relativeTo);
    if (auto* root = go->GetComponent<UIRoot>()) {
        Corners c = root->worldCorners();
        if (relativeTo) c = ToLocal(relativeTo, c);
        return SidesOf(c);
    }
    Vector3 p = target->position();
    if (relativeTo) p = relativeTo->InverseTransformPoint(p);
    return {p, p, p, p};
}

void UIRect::SetAnchor(Transform* target) {
    if (!target) {
        ClearAnchors();
        return;
    }
    Sides s = TargetSides(target, transform()->parent());
    Rect r = rectInParent();
    // The offset is the present distance to the target's edge: with the target's left at -100 and
    // this left at -80 it is 20. Offsets are whole numbers, so the rectangle may shift by up to
    // half a unit.
    leftAnchor.Set(target, 0, Mathf::RoundToInt(r.xMin() - s[0].x));
    rightAnchor.Set(target, 1, Mathf::RoundToInt(r.xMax() - s[2].x));
    bottomAnchor.Set(target, 0, Mathf::RoundToInt(r.yMin() - s[3].y));
    topAnchor.Set(target, 1, Mathf::RoundToInt(r.yMax() - s[1].y));
    ResetAnchors();
}

void UIRect::SetAnchor(Transform* target, int left, int bottom, int right, int top) {
    leftAnchor.Set(target, 0, left);
    bottomAnchor.Set(target, 0, bottom);
    rightAnchor.Set(target, 1, right);
    topAnchor.Set(target, 1, top);
    ResetAnchors();
}

void UIRect::ClearAnchors() {
    leftAnchor = rightAnchor = bottomAnchor = topAnchor = AnchorPoint{};
}

void UIRect::UpdateAnchors() {
    // The flag stops the recursion when two rectangles are anchored to each other.
    if (!isAnchored() || updatingAnchors_) return;
    updatingAnchors_ = true;
    anchorsDirty_ = false;
    // Set before visiting the targets, so that one leading back here sees this rectangle as
    // already handled in this frame.
    anchoredFrame_ = Time::frameCount();
    // Anchored targets go first, so a chain of anchors settles in one frame.
    for (AnchorPoint* a : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor}) {
        if (!a->isSet()) continue;
        if (auto* r = a->target->gameObject()->GetComponent<UIRect>())
            if (r != this && r->isAnchored() && r->anchoredFrame_ != anchoredFrame_) r->UpdateAnchors();
    }
    Transform* parent = transform()->parent();
    // Supplies the edges that have no anchor, and the size to keep when just one edge of an axis
    // is anchored.
    Rect cur = rectInParent();
    float l = cur.xMin(), r = cur.xMax(), b = cur.yMin(), t = cur.yMax();
    auto edge = [&](const AnchorPoint& a, bool horizontal) {
        Sides s = TargetSides(a.target.get(), parent);
        float lo = horizontal ? s[0].x : s[3].y;
        float hi = horizontal ? s[2].x : s[1].y;
        // For a span of -100 to 100, relative 0.5 and absolute 10 give 0 + 10 = 10.
        return Mathf::LerpUnclamped(lo, hi, a.relative) + static_cast<float>(a.absolute);
    };
    if (leftAnchor.isSet() && rightAnchor.isSet()) {
        l = edge(leftAnchor, true);
        r = edge(rightAnchor, true);
    } else if (leftAnchor.isSet()) {
        // The width is taken before l is overwritten: edges 0 and 100 with a new left of 20 become
        // 20 and 120.
        float w = r - l;
        l = edge(leftAnchor, true);
        r = l + w;
    } else if (rightAnchor.isSet()) {
        float w = r - l;
        r = edge(rightAnchor, true);
        l = r - w;
    }
    if (bottomAnchor.isSet() && topAnchor.isSet()) {
        b = edge(bottomAnchor, false);
        t = edge(topAnchor, false);
    } else if (bottomAnchor.isSet()) {
        float h = t - b;
        b = edge(bottomAnchor, false);
        t = b + h;
    } else if (topAnchor.isSet()) {
        float h = t - b;
        t = edge(topAnchor, false);
        b = t - h;
    }
    // If the anchors cross, the size becomes zero at the left or bottom edge instead of negative.
    ApplyAnchoredRect(Rect::MinMaxRect(l, b, std::max(l, r), std::max(b, t)), isAnchoredHorizontally(),
                      isAnchoredVertically());
    updatingAnchors_ = false;
}

void UIRect::OnEnable() {
    if (updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void UIRect::Start() {
    // OnUpdate is included so the rectangle is placed at Start, without waiting for the first
    // Update.
    if (updateAnchors == AnchorUpdate::OnStart || updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
}

void UIRect::Update() {
    if (!isAnchored()) return;
    // anchorsDirty_ starts out true and is cleared by UpdateAnchors, so in the other modes this
    // runs only if no update has happened yet or ResetAnchors asked for one.
    if (updateAnchors == AnchorUpdate::OnUpdate || anchorsDirty_) UpdateAnchors();
}

}  // namespace ui

using ui::UIRect;
TAVIK_REGISTER(UIRect, Behaviour) {
    c.Field("leftAnchor", &UIRect::leftAnchor);
    c.Field("rightAnchor", &UIRect::rightAnchor);
    c.Field("bottomAnchor", &UIRect::bottomAnchor);
    c.Field("topAnchor", &UIRect::topAnchor);
    c.Field("updateAnchors", &UIRect::updateAnchors);
    c.Method("UpdateAnchors", &UIRect::UpdateAnchors);
    c.Method("ResetAnchors", &UIRect::ResetAnchors);
}
