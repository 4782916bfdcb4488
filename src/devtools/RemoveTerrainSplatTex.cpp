#include "devtools/RemoveTerrainSplatTex.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/render/Terrain.h"

namespace game {

using namespace engine;

void RemoveTerrainSplatTex::RemoveSplat() {
    // The engine layer has no terrain collider: a terrain carries its data itself (the data a
    // collider of it would share).
    Terrain* terrain = GetComponent<Terrain>();
    if (!terrain) {
        Log::Warn("RemoveSplat: no terrain on '{}'", gameObject()->name());
        return;
    }
    Log::Info("Alpha count :{}", terrain->terrainData.alphamapLayers);
}

}  // namespace game

using engine::Behaviour;
using game::RemoveTerrainSplatTex;
TAVIK_REGISTER(RemoveTerrainSplatTex, Behaviour) {
    c.Method("RemoveSplat", &RemoveTerrainSplatTex::RemoveSplat);
}
