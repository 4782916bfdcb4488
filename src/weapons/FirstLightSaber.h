#pragma once
// The light saber: swings in a cycle of three animations, and every swing turns the enemy bullets
// flying near the front of the view back as the player's own. It takes no rounds and makes no
// noise; its damage to the melee target is the player's.
#include <cstdint>
#include <vector>

#include "weapons/FirstBaseGun.h"

namespace game {

class FirstLightSaber : public FirstBaseGun, public IFirstLightSaber {
public:
    float ReflectAccuracy = 60;  // percent chance of a random spread (else turned back exactly)
    bool isAimable = false;      // aim the first reflected bullet of a swing at a hit box
    uint32_t layerMask = 0xFFFFFFFFu;
    int FireIdx = 0;

    void init() override;
    bool Fire(bool updateCrossHair) override;
    void Start() override { init(); }

    // The scene's bullets within 6.5 units of the camera and less than 80 degrees off its view,
    // each with a bullet component made the player's (damage 100, speed 80).
    std::vector<engine::GameObject*> GetReflectBullet();
    void ReflectBullet();
};

}  // namespace game
