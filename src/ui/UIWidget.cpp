/*
 * Turns width, height and pivot into corner points and moves the transform when the pivot or the
 * anchors require it. World corners, centres and the drawn part all build on localCorners.
 * rectInParent and ApplyAnchoredRect are a pair: one reads the rectangle in the parent's space,
 * scale included, and the other writes it back. The panel and the final alpha are asked for on
 * each call.
 */
#include "ui/UIWidget.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIPanel.h"

using namespace engine;

namespace ui {

void UIWidget::SetWidth(int w) {
    width_ = std::max(0, w);
    // Without a positive ratio the height stays as it was, which also avoids dividing by zero.
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth && aspectRatio > 0)
        height_ = Mathf::RoundToInt(static_cast<float>(width_) / aspectRatio);
}

void UIWidget::SetHeight(int h) {
    height_ = std::max(0, h);
    if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        width_ = Mathf::RoundToInt(static_cast<float>(height_) * aspectRatio);
}

void UIWidget::SetDimensions(int w, int h) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    // The driving side wins over the other argument: 200 by 70 with a ratio of 2 based on width
    // becomes 200 by 100.
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth && aspectRatio > 0)
        height_ = Mathf::RoundToInt(static_cast<float>(width_) / aspectRatio);
    else if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        width_ = Mathf::RoundToInt(static_cast<float>(height_) * aspectRatio);
}

void UIWidget::SetPivot(Pivot p, bool keepCorners) {
    if (p == pivot) return;
    if (!keepCorners) {
        pivot = p;
        return;
    }
    // Corner 0 is measured under both pivots and the transform moved by the difference, in world
    // space because SetPosition takes a world position.
    Vector3 before = worldCorners()[0];
    pivot = p;
    Vector3 after = worldCorners()[0];
    transform()->SetPosition(transform()->position() + (before - after));
}

Color UIWidget::finalColor() const {
    Color c = color;
    c.a = finalAlpha();
    return c;
}

Corners UIWidget::localCorners() const {
    return RectCorners(Vector2::zero, static_cast<float>(width_), static_cast<float>(height_), pivot);
}

Corners UIWidget::worldCorners() const {
    return ToWorld(transform(), localCorners());
}

Vector3 UIWidget::localCenter() const {
    Corners c = localCorners();
    return (c[0] + c[2]) * 0.5f;
}

Vector3 UIWidget::worldCenter() const {
    return transform()->TransformPoint(localCenter());
}

Vector4 UIWidget::drawingDimensions() const {
    Corners c = localCorners();
    float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    // With a width of 200 centred on the pivot and a right share of 0.5, x runs from -100 to 0.
    return {c[0].x + drawRegion.x * w, c[0].y + drawRegion.y * h, c[0].x + drawRegion.z * w,
            c[0].y + drawRegion.w * h};
}

UIPanel* UIWidget::panel() const {
    return UIPanel::Find(transform());
}

bool UIWidget::isVisible() const {
    if (!isActiveAndEnabled() || finalAlpha() <= 0.001f) return false;
    UIPanel* p = panel();
    // A widget under no panel has nothing to clip it.
    return !p || p->IsVisible(this);
}

void UIWidget::MakePixelPerfect() {
    Vector3 pos = transform()->localPosition();
    pos.x = Mathf::Round(pos.x);
    pos.y = Mathf::Round(pos.y);
    transform()->SetLocalPosition(pos);
}

Rect UIWidget::rectInParent() const {
    Vector3 pos = transform()->localPosition();
    Vector3 s = transform()->localScale();
    float w = static_cast<float>(width_) * s.x, h = static_cast<float>(height_) * s.y;
    Vector2 po = pivotOffset();
    return Rect(pos.x - po.x * w, pos.y - po.y * h, w, h);
}

void UIWidget::ApplyAnchoredRect(const Rect& r, bool horizontal, bool vertical) {
    Vector3 pos = transform()->localPosition();
    Vector3 s = transform()->localScale();
    Vector2 po = pivotOffset();
    int w = width_, h = height_;
    if (horizontal) {
        // A zero scale divides by 1 instead.
        w = Mathf::RoundToInt(r.width / (s.x != 0 ? s.x : 1));
        // Uses the rounded width, so the pivot matches the size really stored: a rectangle 300
        // wide from 10, at scale 2 and pivot offset 0.5, gives width 150 and x 160.
        pos.x = r.xMin() + po.x * static_cast<float>(w) * s.x;
    }
    if (vertical) {
        h = Mathf::RoundToInt(r.height / (s.y != 0 ? s.y : 1));
        pos.y = r.yMin() + po.y * static_cast<float>(h) * s.y;
    }
    // Written directly, past SetWidth and SetHeight, so keepAspectRatio does not alter an anchored
    // size.
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    transform()->SetLocalPosition(pos);
}

}  // namespace ui

using ui::UIWidget;
using ui::UIWidgetContainer;
TAVIK_REGISTER(UIWidget, ui::UIRect) {
    c.Field("color", &UIWidget::color);
    c.Property("alpha", &UIWidget::alpha, &UIWidget::SetAlpha);
    c.Field("pivot", &UIWidget::pivot);
    c.Field("depth", &UIWidget::depth);
    c.Property("width", &UIWidget::width, &UIWidget::SetWidth);
    c.Property("height", &UIWidget::height, &UIWidget::SetHeight);
    c.Field("drawRegion", &UIWidget::drawRegion);
    c.Field("keepAspectRatio", &UIWidget::keepAspectRatio);
    c.Field("aspectRatio", &UIWidget::aspectRatio);
    c.Method("MakePixelPerfect", &UIWidget::MakePixelPerfect);
}
TAVIK_REGISTER(UIWidgetContainer, Behaviour) {}
