#pragma once
// Reports how many painted texture layers the terrain of its object has.
#include "engine/Component.h"

namespace game {

class RemoveTerrainSplatTex : public engine::Behaviour {
public:
    // Logs "Alpha count :" and the count through the engine's log (it removes nothing).
    void RemoveSplat();
};

}  // namespace game
