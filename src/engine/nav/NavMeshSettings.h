#pragma once
// Scene-level agent settings for building the navigation mesh (one per scene; the first active one
// of the active scene wins). Scene field names as the members.
#include "engine/Component.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshSettings : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;

    NavMeshBuildSettings settings() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
