/*
 * Hands the agent and voxel settings stored on a scene component to the navigation system. The
 * component is registered with the current world's NavigationWorld while enabled, and settings()
 * copies its fields into the plain struct the builder takes.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

TAVIK_REGISTER(NavMeshSettings, Behaviour) {
    c.Field("agentRadius", &NavMeshSettings::agentRadius);
    c.Field("agentHeight", &NavMeshSettings::agentHeight);
    c.Field("agentClimb", &NavMeshSettings::agentClimb);
    c.Field("agentSlope", &NavMeshSettings::agentSlope);
    c.Field("cellSize", &NavMeshSettings::cellSize);
    c.Field("cellHeight", &NavMeshSettings::cellHeight);
    c.Field("minRegionArea", &NavMeshSettings::minRegionArea);
}

NavMeshBuildSettings NavMeshSettings::settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentSlope = agentSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.minRegionArea = minRegionArea;
    return s;
}

void NavMeshSettings::Awake() {
    World::Current().GetSystem<NavigationWorld>();
}

void NavMeshSettings::OnEnable() {
    World::Current().GetSystem<NavigationWorld>().AddSettings(this);
}

// Uses FindSystem and a null check, so disabling without a navigation system does nothing instead
// of needing one.
void NavMeshSettings::OnDisable() {
    if (auto* nav = World::Current().FindSystem<NavigationWorld>()) nav->RemoveSettings(this);
}

}  // namespace engine
