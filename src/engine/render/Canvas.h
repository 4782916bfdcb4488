#pragma once
// The engine's own minimal interface widgets: a text line and a progress slider. They belong to no
// widget root of the 2D toolkit, so they stay up while a scene's toolkit interface is switched off
// (the loading screen uses them). Nothing is drawn; the values are kept for the game to read.
#include <string>

#include "engine/Component.h"

namespace engine {

class CanvasText : public Behaviour {
public:
    std::string text;
};

class CanvasSlider : public Behaviour {
public:
    float value = 0.0f;  // 0..1

    // Clamps into 0..1 (NaN reads as 0).
    void SetValue(float v);
};

}  // namespace engine
