#pragma once
// The boss of a shipped scene as the pilot finds it: by the body parts that take its hits.
#include <vector>

#include "BossTactics.h"
#include "engine/GameObject.h"
#include "missionapi/testing/ShippedScene.h"

namespace tavik::bosstactics {

// Loads `scene`, lets it settle for three frames and gives the first boss found, or null.
inline engine::GameObject* BossOf(const char* scene, game::testing::ShippedScene& shipped) {
    if (!shipped.Load(scene)) return nullptr;
    shipped.Step(3);
    const std::vector<BossTactics::Body> bodies = BossTactics::Bodies();
    return bodies.empty() ? nullptr : bodies.front().boss.get();
}

}  // namespace tavik::bosstactics
