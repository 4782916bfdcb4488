#pragma once
// The registered component classes as a list, for tools that check content against them (the
// asset-name check). The game itself finds classes by name or type (Registry.h).
#include <vector>

#include "engine/Registry.h"

namespace engine {

// Every registered class, in the order of registration.
std::vector<const ClassInfo*> RegisteredClasses();

}  // namespace engine
