#pragma once
// A percent progress widget: a toolkit bar, a label "N%" and a sprite filled in eighths, one
// eighth more at most per update.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UISprite.h"

namespace game {

class TavikProgress : public engine::Behaviour {
public:
    static constexpr float kStep = 0.125f;

    engine::Ref<ui::UIProgressBar> lineProgress;
    engine::Ref<ui::UISprite> loading_frontSp;
    engine::Ref<ui::UILabel> loading_ValueLb;
    engine::Ref<engine::Transform> thumb;  // optional: becomes the bar's thumb
    int currentPoint = 0;                  // eighths filled

    void UpdateProgressValue(float value);

    void Start() override;
};

}  // namespace game
