#pragma once
// Switches an agent's idle and combat behaviour (and its key transform) from a scene event
// (ChangeToNewBehaviour, bound in callback lists). The agent's switch is one-time.
#include "engine/Component.h"
#include "engine/Object.h"
#include "missionapi/MissionTypes.h"

namespace game {

class BaseScript;

class ChangeBehaviour : public engine::Behaviour {
public:
    AIType CombatBehaviour = AIType::Custom;
    game::IdleBehaviour IdleBehaviour_ = game::IdleBehaviour::Custom;  // "IdleBehaviour"
    bool RemoveKeyTranform = true;
    engine::Ref<engine::Transform> NewKeyTranform;
    bool AffectToEnemies = false;
    engine::Ref<BaseScript> myBaseScript;

    void Start() override;
    void ChangeToNewBehaviour();

    // Whether a switch applies to the agent: agents of the player's team or its allies always; the
    // others only with AffectToEnemies; nobody without a player.
    static bool CheckAffect(const BaseScript& agent, bool affectToEnemies);
    // The key-transform changes and the behaviour switch.
    static void Apply(BaseScript& agent, AIType combat, game::IdleBehaviour idle, bool removeKey,
                      engine::Transform* newKey);
};

}  // namespace game
