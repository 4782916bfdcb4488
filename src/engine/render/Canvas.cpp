/*
 * Registers the canvas text and slider for scene data and limits slider values.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Serialize.h"

namespace engine {

void CanvasSlider::SetValue(float v) {
    // std::clamp would pass NaN through, so it becomes 0.
    value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

TAVIK_REGISTER(CanvasText, Behaviour) {
    c.Field("text", &CanvasText::text);
}

TAVIK_REGISTER(CanvasSlider, Behaviour) {
    c.Field("value", &CanvasSlider::value);
    c.Method("SetValue", &CanvasSlider::SetValue);
}

}  // namespace engine
