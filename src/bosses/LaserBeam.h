#pragma once
// What every laser beam of the transformer boss does each frame it is live: a ray from its origin
// along its direction, no length limit, where only the first thing hit counts (walls shield). The
// player it touches dies ("TransformerLazerDeathMessage"); an agent's hit box it touches takes
// 100 damage when the beam hurts agents. Also the warning blink of the beams that have one.
#include <optional>

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Behaviour;
class Renderer;
}

namespace game::bosses {

inline constexpr const char* kLaserDeathReason = "TransformerLazerDeathMessage";
inline constexpr float kLaserAgentDamage = 100;
inline constexpr float kLaserMissLength = 50;  // how far the line is drawn when the ray hits nothing

// The first hit of the ray (the engine's default layers), or none.
std::optional<engine::RaycastHit> CastBeam(const engine::Vector3& origin, const engine::Vector3& direction);
// The kill rule on a hit; `starter` runs the player's death routine.
void ApplyLaserHit(engine::Behaviour* starter, const engine::RaycastHit& hit, bool affectAI);
// The point the beam's line ends at: the hit point, or kLaserMissLength along the direction.
engine::Vector3 BeamEnd(const engine::Vector3& origin, const engine::Vector3& direction,
                        const std::optional<engine::RaycastHit>& hit);

// One frame of a warning blink: while time is left, the line's visibility flips every 1 / rate
// seconds (0.2 s for a rate of 0). False once the blink is over.
bool BlinkStep(engine::Renderer* line, float& remain, float& count, float rate, float dt);

}  // namespace game::bosses
