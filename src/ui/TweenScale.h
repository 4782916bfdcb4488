#pragma once
// Tweens the local scale. With updateTable the table above is laid out again as it changes.
#include "engine/Math.h"
#include "ui/UITweener.h"

namespace ui {

class TweenScale : public UITweener {
public:
    engine::Vector3 from{1, 1, 1};
    engine::Vector3 to{1, 1, 1};
    bool updateTable = false;

    engine::Vector3 value() const;
    void SetValue(const engine::Vector3& v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenScale* Begin(engine::GameObject* go, float duration, const engine::Vector3& scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
