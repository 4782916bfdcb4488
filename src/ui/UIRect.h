#pragma once
// Base of widgets and panels: alpha inherited through the hierarchy, corners, and anchors.
//
// Anchors: each edge (left, right, bottom, top) may follow an edge of a target: the target's
// left..right (or bottom..top) span at `relative` (0 = its left/bottom, 1 = its right/top), plus
// `absolute` virtual pixels. A target is a widget (its rectangle), a panel (its clip region, or the
// whole screen when it does not clip), a UIRoot (the whole screen), or any other transform (its
// position). Edges are worked out in the parent's space. With both edges of an axis anchored the
// rectangle is moved and resized; with one, it is moved and keeps its size.
//
// Designer form of an anchor: {"target": {"ref": "Path/To/Object"}, "relative": 0, "absolute": 10}.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIMath.h"

namespace engine {
class Transform;
}

namespace ui {

class UIRoot;
class UIPanel;

struct AnchorPoint {
    engine::Ref<engine::Transform> target;
    float relative = 0;
    int absolute = 0;

    bool isSet() const { return target.get() != nullptr; }
    void Set(engine::Transform* t, float rel, int abs);
};

// When anchored rectangles follow their targets.
enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2 };

class UIRect : public engine::Behaviour {
public:
    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
    // This rectangle's alpha times the final alpha of the nearest widget or panel above it.
    virtual float finalAlpha() const;
    virtual Corners localCorners() const = 0;
    virtual Corners worldCorners() const = 0;
    // Edge midpoints in the local space of `relativeTo` (world space when null).
    virtual Sides GetSides(const engine::Transform* relativeTo) const;

    // The nearest widget or panel above this one (not itself), and the root it lives under.
    UIRect* parentRect() const;
    UIRoot* root() const;

    bool isAnchored() const { return isAnchoredHorizontally() || isAnchoredVertically(); }
    bool isAnchoredHorizontally() const { return leftAnchor.isSet() || rightAnchor.isSet(); }
    bool isAnchoredVertically() const { return bottomAnchor.isSet() || topAnchor.isSet(); }
    // Anchors all four edges to `target` so that the current rectangle stays where it is.
    void SetAnchor(engine::Transform* target);
    // Anchors the edges to the target's edges with these offsets (relative 0, 0, 1, 1).
    void SetAnchor(engine::Transform* target, int left, int bottom, int right, int top);
    void ClearAnchors();
    // Targets are read afresh at every update; ResetAnchors only asks for one at the next frame.
    void ResetAnchors() { anchorsDirty_ = true; }
    // Moves and resizes the rectangle to its anchors now.
    void UpdateAnchors();
    void ResetAndUpdateAnchors() {
        ResetAnchors();
        UpdateAnchors();
    }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Edges of a target in the local space of `relativeTo` (see the header comment).
    static Sides TargetSides(const engine::Transform* target, const engine::Transform* relativeTo);

protected:
    // This rectangle in its parent's space (x, y, width, height).
    virtual engine::Rect rectInParent() const = 0;
    // Applies new edges (parent space); the flags tell which edges are anchored.
    virtual void ApplyAnchoredRect(const engine::Rect& r, bool horizontal, bool vertical) = 0;

private:
    bool anchorsDirty_ = true;
    bool updatingAnchors_ = false;
    int64_t anchoredFrame_ = -1;
};

}  // namespace ui
