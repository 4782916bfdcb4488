#pragma once
// A scripted noise that agents of chosen teams hear within a radius.
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class CreateSoundScript : public engine::Behaviour {
public:
    float radius = 40;
    std::vector<int> teamsThatShouldHear;
    int delayTime = 1;  // whole seconds
    bool makeSoundOnAwake = true;

    void Start() override;
    engine::Routine MakeSound();
};

}  // namespace game
