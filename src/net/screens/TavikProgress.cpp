/*
 * Shows a loading value from 0 to 1 on whichever of its widgets are set: Start puts them at zero,
 * then each UpdateProgressValue moves the bar and the label at once and the sprite in steps.
 */
#include "net/screens/TavikProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Serialize.h"

namespace game {

void TavikProgress::Start() {
    if (lineProgress) {
        lineProgress->SetValue(0);
        if (thumb) lineProgress->thumb = thumb;
    }
    if (loading_ValueLb) loading_ValueLb->SetText("0%");
    if (loading_frontSp) loading_frontSp->SetFillAmount(0);
}

void TavikProgress::UpdateProgressValue(float value) {
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (lineProgress) lineProgress->SetValue(value);
    if (!loading_frontSp || !loading_ValueLb) return;
    // One step per call: with 0.3 from currentPoint 0, the first call fills 0.125, the second
    // 0.25, and a third stays there, as 0.3 is below 0.375.
    if (value >= static_cast<float>(currentPoint + 1) * kStep) ++currentPoint;
    loading_ValueLb->SetText(std::to_string(static_cast<int>(value * 100.0f)) + "%");
    loading_frontSp->SetFillAmount(static_cast<float>(currentPoint) * kStep);
}

}  // namespace game

using engine::Behaviour;
using game::TavikProgress;
TAVIK_REGISTER(TavikProgress, Behaviour) {
    c.Field("lineProgress", &TavikProgress::lineProgress);
    c.Field("loading_frontSp", &TavikProgress::loading_frontSp);
    c.Field("loading_ValueLb", &TavikProgress::loading_ValueLb);
    c.Field("thumb", &TavikProgress::thumb);
    c.Method("UpdateProgressValue", &TavikProgress::UpdateProgressValue);
}
