/*
 * Declares a tween whose end points and current value share one coordinate space.
 */
#pragma once
// Tweens the local position (or, with worldSpace, the world position).
#include "engine/Math.h"
#include "ui/UITweener.h"

namespace ui {

class TweenPosition : public UITweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    // Decides how from and to are read. Changing it does not convert them, so set it before
    // capturing either end with the SetStart or SetEnd methods.
    bool worldSpace = false;

    engine::Vector3 value() const;
    void SetValue(const engine::Vector3& v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenPosition* Begin(engine::GameObject* go, float duration, const engine::Vector3& pos,
                                bool worldSpace = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
