/*
 * Turns the object's local rotation between two sets of angles, which are kept as angles and made
 * into a quaternion at each step.
 */
#include "ui/TweenRotation.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"

using namespace engine;

namespace ui {

Quaternion TweenRotation::value() const {
    return transform()->localRotation();
}

void TweenRotation::SetValue(const Quaternion& q) {
    transform()->SetLocalRotation(q);
}

// From 350 to 10 degrees on one axis, halfway is 180 when the angles are blended, but 0 along the
// arc.
void TweenRotation::OnUpdate(float f, bool) {
    if (quaternionLerp)
        SetValue(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), f));
    else
        SetValue(Quaternion::Euler(Vector3::LerpUnclamped(from, to, f)));
}

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, const Quaternion& rot) {
    auto* t = UITweener::Begin<TweenRotation>(go, duration);
    if (!t) return nullptr;
    // Both ends come from quaternions, so whole extra turns are not kept. quaternionLerp is left
    // as it is.
    t->from = t->value().eulerAngles();
    t->to = rot.eulerAngles();
    t->FinishBegin();
    return t;
}

}  // namespace ui

using ui::TweenRotation;
TAVIK_REGISTER(TweenRotation, ui::UITweener) {
    c.Field("from", &TweenRotation::from);
    c.Field("to", &TweenRotation::to);
    c.Field("quaternionLerp", &TweenRotation::quaternionLerp);
}
