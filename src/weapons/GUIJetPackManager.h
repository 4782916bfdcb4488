#pragma once
// The HUD element that shows the jetpack's two reloads as sliders while it is held: the value is
// the progress, green and bright when ready, red and grey while reloading.
#include "engine/Component.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"
#include "ui/UIProgressBar.h"
#include "ui/UIWidget.h"

namespace game {

class GUIJetPackManager : public engine::Behaviour {
public:
    engine::Ref<ui::UIProgressBar> JumpSlider, DashSlider;
    engine::Ref<ui::UIWidget> JumpText, DashText;
    Handle<ITavikFPSController> _controller;

    void Start() override;
    void Update() override;

    // The colours of a slider and its label for a progress.
    static engine::Color ForegroundColor(float progress);
    static engine::Color BackgroundColor(float progress);

private:
    static void Show(ui::UIProgressBar* slider, ui::UIWidget* label, float progress);
};

}  // namespace game
