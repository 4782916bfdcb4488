/*
 * SetValue stores the raw value, and value() derives the stepped one that is drawn and compared.
 * ForceUpdate carries that value to the foreground and the thumb, while LocalToValue and
 * ScreenToValue go the other way, from a point to a value. Both directions use isHorizontal to
 * choose the axis and isInverted to flip it, so a change to one must be matched in the other.
 */
#include "ui/UIProgressBar.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

using namespace engine;

namespace ui {

namespace {
UIProgressBar* g_current = nullptr;

// Five steps give n = 4, so 0.6 becomes 2.4, rounds to 2 and returns 0.5. Fewer than two steps
// would make n zero or negative, so the value then passes through unchanged.
float Stepped(float v, int steps) {
    if (steps < 2) return v;
    float n = static_cast<float>(steps - 1);
    return Mathf::Round(v * n) / n;
}
}  // namespace

UIProgressBar* UIProgressBar::current() {
    return g_current;
}

float UIProgressBar::value() const {
    return Stepped(value_, numberOfSteps);
}

void UIProgressBar::SetValue(float v) {
    v = Mathf::Clamp01(v);
    if (v == value_) return;
    float before = value();
    value_ = v;
    // The raw value is kept even when the step stays the same: with five steps, going from 0.5 to
    // 0.6 stores 0.6 but neither redraws nor runs onChange.
    if (before == value()) return;
    ForceUpdate();
    if (isActiveAndEnabled() && onChange.HasValidEntry()) {
        UIProgressBar* prev = g_current;
        g_current = this;
        onChange.Execute();
        g_current = prev;
    }
}

bool UIProgressBar::isHorizontal() const {
    return fillDirection == ProgressFillDirection::LeftToRight ||
           fillDirection == ProgressFillDirection::RightToLeft;
}

bool UIProgressBar::isInverted() const {
    return fillDirection == ProgressFillDirection::RightToLeft ||
           fillDirection == ProgressFillDirection::TopToBottom;
}

float UIProgressBar::alpha() const {
    if (foregroundWidget) return foregroundWidget->alpha();
    if (backgroundWidget) return backgroundWidget->alpha();
    return 1;
}

void UIProgressBar::SetAlpha(float a) {
    if (foregroundWidget) foregroundWidget->SetAlpha(a);
    if (backgroundWidget) backgroundWidget->SetAlpha(a);
}

void UIProgressBar::ForceUpdate() {
    float v = value();
    if (UIWidget* fg = foregroundWidget.get()) {
        auto* sprite = dynamic_cast<UISprite*>(fg);
        if (sprite && sprite->type == SpriteType::Filled) {
            // Only straight fills take the bar's direction; a sprite with another fill direction
            // keeps its own and just gets the amount.
            if (sprite->fillDirection == FillDirection::Horizontal ||
                sprite->fillDirection == FillDirection::Vertical) {
                sprite->fillDirection = isHorizontal() ? FillDirection::Horizontal : FillDirection::Vertical;
                sprite->invert = isInverted();
            }
            sprite->SetFillAmount(v);
        } else if (isHorizontal()) {
            // The region is left, bottom, right, top as shares of the widget. A value of 0.25
            // shows 0 to 0.25 from the left, or 0.75 to 1 when inverted.
            fg->drawRegion = isInverted() ? Vector4(1 - v, 0, 1, 1) : Vector4(0, 0, v, 1);
        } else {
            fg->drawRegion = isInverted() ? Vector4(0, 1 - v, 1, 1) : Vector4(0, 0, 1, v);
        }
    }
    UIWidget* along = foregroundWidget ? foregroundWidget.get() : backgroundWidget.get();
    if (thumb && along) {
        Corners c = along->worldCorners();
        Vector3 from, to;
        if (isHorizontal()) {
            // Corners run bottom left, top left, top right, bottom right, so these are the
            // midpoints of the left and right edges. The thumb moves along the centre line between
            // them, in world space.
            from = (c[0] + c[1]) * 0.5f;
            to = (c[2] + c[3]) * 0.5f;
        } else {
            from = (c[0] + c[3]) * 0.5f;
            to = (c[1] + c[2]) * 0.5f;
        }
        thumb->SetPosition(Vector3::LerpUnclamped(from, to, isInverted() ? 1 - v : v));
    }
}

float UIProgressBar::LocalToValue(const Vector2& local) const {
    UIWidget* w = foregroundWidget ? foregroundWidget.get() : backgroundWidget.get();
    if (!w) return value();
    Corners c = w->localCorners();
    float share;
    // For a widget spanning -100 to 100, x = 50 gives a share of 0.75, or 0.25 when inverted. A
    // widget of zero size yields share 0 instead of a division by zero.
    if (isHorizontal()) {
        float width = c[2].x - c[0].x;
        share = width != 0 ? (local.x - c[0].x) / width : 0;
    } else {
        float height = c[1].y - c[0].y;
        share = height != 0 ? (local.y - c[0].y) / height : 0;
    }
    return isInverted() ? 1 - share : share;
}

float UIProgressBar::ScreenToValue(const Vector2& screen) const {
    UIWidget* w = foregroundWidget ? foregroundWidget.get() : backgroundWidget.get();
    if (!w) return value();
    UIRoot* root = UIRoot::Find(w->gameObject());
    // Without a root, world units are taken as screen pixels with the origin at the screen's
    // centre.
    Vector3 world = root ? root->ScreenToWorld(screen)
                         : Vector3(screen.x - static_cast<float>(UIRoot::ScreenWidth()) * 0.5f,
                                   screen.y - static_cast<float>(UIRoot::ScreenHeight()) * 0.5f, 0);
    Vector3 local = w->transform()->InverseTransformPoint(world);
    return LocalToValue({local.x, local.y});
}

void UIProgressBar::Start() {
    // SetValue skips drawing when the value does not change, so a bar left at its initial value
    // would otherwise not be drawn to match it.
    ForceUpdate();
}

}  // namespace ui

using ui::UIProgressBar;
TAVIK_REGISTER(UIProgressBar, ui::UIWidgetContainer) {
    c.Field("foregroundWidget", &UIProgressBar::foregroundWidget);
    c.Field("backgroundWidget", &UIProgressBar::backgroundWidget);
    c.Field("thumb", &UIProgressBar::thumb);
    c.Field("fillDirection", &UIProgressBar::fillDirection);
    c.Field("numberOfSteps", &UIProgressBar::numberOfSteps);
    c.Field("onChange", &UIProgressBar::onChange);
    // Reads the raw value, so the property does not lose what stepping rounds away.
    c.Property("value", &UIProgressBar::rawValue, &UIProgressBar::SetValue);
    c.Method("ForceUpdate", &UIProgressBar::ForceUpdate);
}
