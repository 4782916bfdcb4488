#pragma once
// Terrains: the settings the game tunes per quality level (nothing is drawn). The ground itself is
// flat at the terrain object's height.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct TerrainData {
    std::string name;
    Vector3 size{1000, 600, 1000};
    int heightmapResolution = 513;
    int alphamapLayers = 1;  // number of painted texture layers
    int detailResolution = 1024;
    int treeInstanceCount = 0;
};

class Terrain : public Behaviour {
public:
    float detailObjectDensity = 1.0f;   // 0..1
    float detailObjectDistance = 80.0f;
    float heightmapPixelError = 5.0f;   // 1..200
    float basemapDistance = 1000.0f;
    float treeDistance = 5000.0f;
    float treeBillboardDistance = 50.0f;
    int treeMaximumFullLODCount = 50;
    bool drawTreesAndFoliage = true;
    bool castShadows = true;
    TerrainData terrainData;

    // Height of the ground under a world point, relative to the terrain's position: 0 (flat).
    float SampleHeight(const Vector3& worldPosition) const;

    // The first enabled terrain on an active object; null when none.
    static Terrain* activeTerrain();
    static std::vector<Terrain*> activeTerrains();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
