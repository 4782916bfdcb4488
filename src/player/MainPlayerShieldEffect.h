#pragma once
// The shield's look on the held hand: added to the weapon object while a shield or the revive
// protection runs, it swaps the material of the hand's mesh (the weapon's child "Arms", or
// "mesh_hand") for "Texture/HandMainShield" for the protection's length in game time, then gives the
// old material back and removes itself. One at most per weapon: StartOn reuses a running one.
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

    // The names the hand's mesh goes by in the weapon templates.
    static constexpr const char* kHandMeshNames[] = {"Arms", "mesh_hand"};

    // The effect on `weapon` for `dur` seconds: the running one when there is one (then ignored).
    static void StartOn(engine::GameObject* weapon, float dur);
    // Ignored while an effect runs; a weapon without a hand's mesh keeps no effect (it goes).
    void StartEffect(float dur);
    void Update() override;

private:
    bool finished_ = false;  // ended (or had no hand) and removed at the frame's end
    bool laid_ = false;      // the shield's material is on the hand
};

}  // namespace game
