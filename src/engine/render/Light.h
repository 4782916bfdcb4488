/*
 * Defines a light as plain public settings with defaults, with no setters and no range checks, so
 * whoever writes a value must keep it sensible.
 */
#pragma once
// Lights: their settings only (nothing is lit).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    float intensity = 1.0f;
    Color color = Color::white;
    float range = 10.0f;
    float spotAngle = 30.0f;  // degrees, spot lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float bounceIntensity = 1.0f;
    // All 32 bits are set, so the default mask excludes no bit.
    uint32_t cullingMask = 0xFFFFFFFFu;
    LightRenderMode renderMode = LightRenderMode::Auto;
};

}  // namespace engine
