/*
 * Blends between two alphas and writes the result to a UIRect that is looked up anew on each call,
 * so a rect added later is picked up.
 */
#include "ui/TweenAlpha.h"

#include "engine/Serialize.h"
#include "ui/UIRect.h"

using namespace engine;

namespace ui {

UIRect* TweenAlpha::target() const {
    if (auto* r = GetComponent<UIRect>()) return r;
    return GetComponentInChildren<UIRect>(true);
}

float TweenAlpha::value() const {
    UIRect* r = target();
    // Without a rect this reads as opaque, so Begin would start from 1.
    return r ? r->alpha() : 1.0f;
}

void TweenAlpha::SetValue(float a) {
    if (UIRect* r = target()) r->SetAlpha(a);
}

void TweenAlpha::OnUpdate(float f, bool) {
    // Not clamped: going from 0 to 1, a factor of 1.1 asks for 1.1.
    SetValue(Mathf::LerpUnclamped(from, to, f));
}

TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
    auto* t = UITweener::Begin<TweenAlpha>(go, duration);
    if (!t) return nullptr;
    t->from = t->value();
    t->to = alpha;
    t->FinishBegin();
    return t;
}

}  // namespace ui

using ui::TweenAlpha;
TAVIK_REGISTER(TweenAlpha, ui::UITweener) {
    c.Field("from", &TweenAlpha::from);
    c.Field("to", &TweenAlpha::to);
}
