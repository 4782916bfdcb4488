#pragma once
// Tweens the alpha of the widget or panel on its object (else the first one below it).
#include "ui/UITweener.h"

namespace ui {

class UIRect;

class TweenAlpha : public UITweener {
public:
    float from = 1;
    float to = 1;

    float value() const;
    void SetValue(float a);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenAlpha* Begin(engine::GameObject* go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UIRect* target() const;
};

}  // namespace ui
