#pragma once
// What a mode's own file adds to what the mission pilot fights: a boss that carries no health of
// its own (the boss mode's transformer, scored by the damage dealt to it) is offered as a target,
// with the point where its body shows. A finder registers itself (TAVIK_PILOT_TARGETS) and is asked
// once per frame.
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace tavik {

struct PilotTarget {
    engine::GameObject* object = nullptr;  // its hit boxes are its children
    engine::Vector3 aim;
};
using PilotTargetFinder = std::vector<PilotTarget> (*)();

bool RegisterPilotTargets(PilotTargetFinder finder);
// What every registered finder offers this frame.
std::vector<PilotTarget> ExtraPilotTargets();

#define TAVIK_PILOT_TARGETS(finder) \
    [[maybe_unused]] static const bool kRegisteredTargets##finder = ::tavik::RegisterPilotTargets(finder)

}  // namespace tavik
