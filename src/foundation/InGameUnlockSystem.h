#pragma once
// Unlock masks set in a mission scene for runs started without a logged-in profile: the mission
// manager copies them into the empty profile it creates (from an InGameUnlockSystem on its own object
// or below it). Its callbacks do nothing.
#include <cstdint>

#include "engine/Component.h"

namespace game {

class InGameUnlockSystem : public engine::Behaviour {
public:
    std::int64_t GunBasicUnlock = 0;
    std::int64_t GunAdvanceUnlock = 0;
    std::int64_t CharacterUnlock = 0;
};

}  // namespace game
