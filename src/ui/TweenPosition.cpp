/*
 * Moves the object along a straight line between two points, reading and writing through one pair
 * of methods that both obey worldSpace.
 */
#include "ui/TweenPosition.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"

using namespace engine;

namespace ui {

Vector3 TweenPosition::value() const {
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void TweenPosition::SetValue(const Vector3& v) {
    if (worldSpace)
        transform()->SetPosition(v);
    else
        transform()->SetLocalPosition(v);
}

void TweenPosition::OnUpdate(float f, bool) {
    // The weights are not clamped: from 10 to 20, a factor of 0.25 gives 12.5 and 1.1 gives 21.
    SetValue(from * (1.0f - f) + to * f);
}

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, const Vector3& pos, bool worldSpace) {
    auto* t = UITweener::Begin<TweenPosition>(go, duration);
    if (!t) return nullptr;
    // Must be set before value() is read, or from would be taken in the wrong space.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = pos;
    t->FinishBegin();
    return t;
}

}  // namespace ui

using ui::TweenPosition;
TAVIK_REGISTER(TweenPosition, ui::UITweener) {
    c.Field("from", &TweenPosition::from);
    c.Field("to", &TweenPosition::to);
    c.Field("worldSpace", &TweenPosition::worldSpace);
}
