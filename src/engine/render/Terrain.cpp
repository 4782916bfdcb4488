/*
 * Lists enabled terrains through the World's RenderSystem and moves terrain data to and from JSON.
 * A terrain joins in OnEnable and leaves in OnDisable; the static look-ups read that list, so they
 * find nothing until one is enabled.
 */
#include "engine/render/Terrain.h"

#include "engine/Serialize.h"
#include "engine/render/RenderSystem.h"

namespace engine {

float Terrain::SampleHeight(const Vector3& /*worldPosition*/) const { return 0.0f; }

// Follows the order of enabling, and activeTerrain takes the front: with A enabled before B it
// gives A, but once A is turned off and on again it gives B.
std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    if (RenderSystem* rs = RenderSystem::Find())
        for (Terrain* t : rs->terrains())
            if (t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

Terrain* Terrain::activeTerrain() {
    auto all = activeTerrains();
    return all.empty() ? nullptr : all.front();
}

void Terrain::OnEnable() { RenderSystem::Current().Add(this); }
void Terrain::OnDisable() {
    // Find may give null where there is no World or render system; then there is no list to leave.
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

void to_json(nlohmann::json& j, const TerrainData& d) {
    j = {{"name", d.name},
         {"size", {d.size.x, d.size.y, d.size.z}},
         {"heightmapResolution", d.heightmapResolution},
         {"alphamapLayers", d.alphamapLayers},
         {"detailResolution", d.detailResolution},
         {"treeInstanceCount", d.treeInstanceCount}};
}

// Fills a fresh value first, so absent keys take the defaults rather than what d held, and a value
// of the wrong type throws before d is changed.
void from_json(const nlohmann::json& j, TerrainData& d) {
    TerrainData out;
    out.name = j.value("name", out.name);
    if (auto it = j.find("size"); it != j.end()) {
        auto v = it->get<std::vector<float>>();
        // Another count of numbers keeps the default: [500, 100] leaves 1000 x 600 x 1000.
        if (v.size() == 3) out.size = {v[0], v[1], v[2]};
    }
    out.heightmapResolution = j.value("heightmapResolution", out.heightmapResolution);
    out.alphamapLayers = j.value("alphamapLayers", out.alphamapLayers);
    out.detailResolution = j.value("detailResolution", out.detailResolution);
    out.treeInstanceCount = j.value("treeInstanceCount", out.treeInstanceCount);
    d = std::move(out);
}

TAVIK_REGISTER(Terrain, Behaviour) {
    c.Field("detailObjectDensity", &Terrain::detailObjectDensity);
    c.Field("detailObjectDistance", &Terrain::detailObjectDistance);
    c.Field("heightmapPixelError", &Terrain::heightmapPixelError);
    c.Field("basemapDistance", &Terrain::basemapDistance);
    c.Field("treeDistance", &Terrain::treeDistance);
    c.Field("treeBillboardDistance", &Terrain::treeBillboardDistance);
    c.Field("treeMaximumFullLODCount", &Terrain::treeMaximumFullLODCount);
    c.Field("drawTreesAndFoliage", &Terrain::drawTreesAndFoliage);
    c.Field("castShadows", &Terrain::castShadows);
    c.Field("terrainData", &Terrain::terrainData);
}

}  // namespace engine
