#pragma once
// A widget: a rectangle of width x height virtual pixels around its transform's position (placed by
// its pivot), with a colour whose alpha multiplies down through the widgets and panels above it,
// and a depth that orders it inside its panel (higher is in front).
#include "engine/Math.h"
#include "ui/UIRect.h"

namespace ui {

class UIPanel;

enum class AspectRatioSource { Free = 0, BasedOnWidth = 1, BasedOnHeight = 2 };

class UIWidget : public UIRect {
public:
    // The widget's colour; its alpha is alpha() (in designer files set one or the other: "color" is
    // applied after "alpha").
    engine::Color color = engine::Color::white;
    Pivot pivot = Pivot::Center;
    int depth = 0;
    // The part of the rectangle that is drawn, as shares: left, bottom, right, top.
    engine::Vector4 drawRegion{0, 0, 1, 1};
    // With BasedOnWidth the height follows the width (height = width / aspectRatio), and the other
    // way round with BasedOnHeight.
    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    float aspectRatio = 1;

    int width() const { return width_; }
    int height() const { return height_; }
    virtual void SetWidth(int w);
    virtual void SetHeight(int h);
    void SetDimensions(int w, int h);
    engine::Vector2 localSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    engine::Vector2 pivotOffset() const { return PivotOffset(pivot); }
    // Changes the pivot; with keepCorners the transform moves so the rectangle stays in place.
    void SetPivot(Pivot p, bool keepCorners = true);

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = engine::Mathf::Clamp01(a); }
    // The colour with the final (inherited) alpha.
    engine::Color finalColor() const;

    Corners localCorners() const override;
    Corners worldCorners() const override;
    engine::Vector3 localCenter() const;
    engine::Vector3 worldCenter() const;
    // The drawn part of the rectangle in local space: x0, y0, x1, y1.
    engine::Vector4 drawingDimensions() const;
    // Insets of the drawn frame (sliced sprites): left, bottom, right, top.
    virtual engine::Vector4 border() const { return {}; }

    // The nearest panel at or above this widget (null when there is none).
    UIPanel* panel() const;
    // Enabled, active, with a final alpha above 0.001, and not clipped away by its panels.
    bool isVisible() const;
    // Rounds position and size to whole virtual pixels (sprites and textures also take their
    // source size where it is known).
    virtual void MakePixelPerfect();
    // Kept for the game's calls; nothing is cached that would need rebuilding.
    void MarkAsChanged() {}

protected:
    engine::Rect rectInParent() const override;
    void ApplyAnchoredRect(const engine::Rect& r, bool horizontal, bool vertical) override;

    int width_ = 100;
    int height_ = 100;
};

// Base of the components that hold widgets without being one (bars, grids, scroll views...).
class UIWidgetContainer : public engine::Behaviour {};

}  // namespace ui
