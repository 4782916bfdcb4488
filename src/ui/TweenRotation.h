#pragma once
// Tweens the local rotation between two sets of Euler angles (degrees): each angle moves on its
// own (so 0 -> 360 turns all the way round), or with quaternionLerp along the shortest arc.
#include "engine/Math.h"
#include "ui/UITweener.h"

namespace ui {

class TweenRotation : public UITweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    bool quaternionLerp = false;

    engine::Quaternion value() const;
    void SetValue(const engine::Quaternion& q);
    void SetStartToCurrentValue() override { from = value().eulerAngles(); }
    void SetEndToCurrentValue() override { to = value().eulerAngles(); }

    static TweenRotation* Begin(engine::GameObject* go, float duration, const engine::Quaternion& rot);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
