#pragma once
// Tweens the colour of the widget on its object (else the first one below it).
#include "engine/Math.h"
#include "ui/UITweener.h"

namespace ui {

class UIWidget;

class TweenColor : public UITweener {
public:
    engine::Color from = engine::Color::white;
    engine::Color to = engine::Color::white;

    engine::Color value() const;
    void SetValue(const engine::Color& c);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenColor* Begin(engine::GameObject* go, float duration, const engine::Color& color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UIWidget* target() const;
};

}  // namespace ui
