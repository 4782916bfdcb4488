/*
 * Blends between two colours and writes the result straight into the color field of a widget that
 * is looked up on each call.
 */
#include "ui/TweenColor.h"

#include "engine/Serialize.h"
#include "ui/UIWidget.h"

using namespace engine;

namespace ui {

UIWidget* TweenColor::target() const {
    if (auto* w = GetComponent<UIWidget>()) return w;
    return GetComponentInChildren<UIWidget>(true);
}

Color TweenColor::value() const {
    UIWidget* w = target();
    // White stands in when there is no widget, and SetValue then does nothing.
    return w ? w->color : Color::white;
}

void TweenColor::SetValue(const Color& c) {
    if (UIWidget* w = target()) w->color = c;
}

void TweenColor::OnUpdate(float f, bool) {
    // Not clamped, so a factor outside 0 to 1 carries each channel past its end value.
    SetValue(Color::LerpUnclamped(from, to, f));
}

TweenColor* TweenColor::Begin(GameObject* go, float duration, const Color& color) {
    auto* t = UITweener::Begin<TweenColor>(go, duration);
    if (!t) return nullptr;
    t->from = t->value();
    t->to = color;
    t->FinishBegin();
    return t;
}

}  // namespace ui

using ui::TweenColor;
TAVIK_REGISTER(TweenColor, ui::UITweener) {
    c.Field("from", &TweenColor::from);
    c.Field("to", &TweenColor::to);
}
