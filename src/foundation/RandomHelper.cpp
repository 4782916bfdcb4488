/*
 * Passes both overloads on to the engine's shared generator with their bounds unchanged.
 */
#include "foundation/RandomHelper.h"

namespace game {

int RandomHelper::Next(int min, int max) { return engine::Random::Range(min, max); }

float RandomHelper::Next(float min, float max) { return engine::Random::Range(min, max); }

}  // namespace game
