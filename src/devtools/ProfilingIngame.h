#pragma once
// The in-game profiling panel: an artificial delay per frame, shader and terrain detail, the
// screen resolution, the frame cap and the HUD, each on a button of its template. Dormant: it
// deactivates its own object when that first becomes active (remembering the screen size then).
#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/UILabel.h"

namespace game {

class ProfilingIngame : public engine::Behaviour {
public:
    static constexpr int kLowShaderLod = 200;
    static constexpr int kHighShaderLod = 600;
    static constexpr float kLowTerrainDetail = 0.2f;  // of the level's art density
    static constexpr int kCappedFrameRate = 30;

    int sleepMs = 0;  // blocks each frame that long; never below 0 through the buttons
    int nativeScreenWith = 0;
    int nativeScreenHeight = 0;
    engine::Ref<ui::UILabel> SleepMsCountLabel;

    void IncrSleepMs() { ++sleepMs; }
    void DecrSleepMs() {
        if (sleepMs > 0) --sleepMs;
    }
    void SetShaderLowQuanlity();
    void SetShaderHighQuanlity();
    void HideGUI();
    // 30 frames a second when uncapped (0), uncapped otherwise.
    void FrameCap();
    void ReduceResolution();
    void FullResolution();
    void SetAA() {}

    void Awake() override;
    void Update() override;

private:
    void SetShaderQuality(int lod, float densityFactor);
};

}  // namespace game
