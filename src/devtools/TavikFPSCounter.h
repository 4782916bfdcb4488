#pragma once
// A frames-per-second label, the average over each 3 s of real time. Dormant: it deactivates its
// own object when that first becomes active.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/UILabel.h"

namespace game {

class TavikFPSCounter : public engine::Behaviour {
public:
    static constexpr float kPeriod = 3.0f;  // real seconds per report

    float fpsMeasurePeriod = 0.5f;  // designer setting, not read
    int m_FpsAccumulator = 0;       // frames since the last report
    float m_FpsNextPeriod = 0;      // real time of the next report
    int m_CurrentFps = 0;
    std::string display = "{0} FPS";  // designer setting, not read
    engine::Ref<ui::UILabel> m_GuiText;

    void Awake() override;
    void Update() override;
};

}  // namespace game
