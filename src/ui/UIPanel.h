#pragma once
// A panel gathers the widgets below it (up to the next panel): it orders them against other panels
// (sortingOrder first, then depth; higher is in front), multiplies their alpha, and may clip them to
// a rectangle. Nested clipping panels clip cumulatively.
//
// Clip region, in the panel's local space: centre (clipRange.x + clipOffset.x, clipRange.y +
// clipOffset.y), size (clipRange.z, clipRange.w). Scroll views move the panel and shift clipOffset
// the other way, so the region stays put on screen while the content moves.
#include <vector>

#include "engine/Math.h"
#include "ui/UIRect.h"

namespace ui {

class UIWidget;

enum class Clipping { None = 0, SoftClip = 1, ConstrainButDontClip = 2 };

class UIPanel : public UIRect {
public:
    int depth = 0;
    int sortingOrder = 0;
    Clipping clipping = Clipping::None;
    engine::Vector4 clipRange{0, 0, 300, 200};  // centre x, y and size x, y ("baseClipRegion")
    engine::Vector2 clipOffset;
    engine::Vector2 clipSoftness{4, 4};

    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = engine::Mathf::Clamp01(a); }

    bool hasClipping() const { return clipping == Clipping::SoftClip; }
    // Clipping or constraining: the panel has a region that content is kept within.
    bool hasRegion() const { return clipping != Clipping::None; }
    // Centre (with the offset) and size of the clip region, in local space.
    engine::Vector4 finalClipRegion() const;
    engine::Vector4 baseClipRegion() const { return clipRange; }
    void SetBaseClipRegion(const engine::Vector4& r) { clipRange = r; }
    // Size of the region (of the screen for panels without one).
    float width() const;
    float height() const;

    // The clip region's corners; for panels without a region, the screen's (through the root).
    Corners localCorners() const override;
    Corners worldCorners() const override;

    // Whether this panel and the clipping panels above it leave some of the widget visible.
    bool IsVisible(const UIWidget* w) const;
    bool IsVisible(const engine::Vector3& worldPos) const;
    // The move (local space) that brings the local box [min, max] within the region (less the
    // softness): larger content is moved to cover the region, smaller content to lie inside it.
    engine::Vector3 CalculateConstrainOffset(const engine::Vector2& min, const engine::Vector2& max) const;
    // Moves `target` so that its widgets stay within the region; true when it had to move.
    bool ConstrainTargetToBounds(engine::Transform* target, bool immediate);

    // The widgets this panel draws: those whose nearest panel is this one.
    std::vector<UIWidget*> widgets() const;
    UIPanel* parentPanel() const;
    // Kept for the game's calls; nothing is cached that would need rebuilding.
    void Refresh() {}
    void SetDirty() {}
    void RebuildAllDrawCalls() {}

    // The nearest panel at or above t (null when none).
    static UIPanel* Find(const engine::Transform* t);

protected:
    engine::Rect rectInParent() const override;
    void ApplyAnchoredRect(const engine::Rect& r, bool horizontal, bool vertical) override;

private:
    float alpha_ = 1;
};

}  // namespace ui
