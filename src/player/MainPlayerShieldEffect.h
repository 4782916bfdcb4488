#pragma once
// The shield's look on the held hand: added to the weapon object while a shield or the revive
// protection runs, it swaps the material of the child "mesh_hand" for "Texture/HandMainShield" for
// the protection's length in game time, then gives the old material back and removes itself.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class MainPlayerShieldEffect : public engine::Behaviour {
public:
    float Timer = -1;  // seconds of game time left; -1 idle
    engine::Ref<engine::Material> shieldMat;
    engine::Ref<engine::Material> oldMat;
    engine::Ref<engine::SkinnedMeshRenderer> targetRenderer;

    // Ignored while an effect runs.
    void StartEffect(float dur);
    void Update() override;
};

}  // namespace game
