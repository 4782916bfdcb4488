#pragma once
// A box that switches the behaviour of agents walking into it (through their hit boxes), live once
// its delay has run out.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "missionapi/MissionTypes.h"

namespace engine {
class BoxCollider;
}

namespace game {

class ChangeBehaviourBox : public engine::Behaviour {
public:
    AIType CombatBehaviour = AIType::Custom;
    game::IdleBehaviour IdleBehaviour_ = game::IdleBehaviour::Custom;  // "IdleBehaviour"
    bool RemoveKeyTranform = true;
    engine::Ref<engine::Transform> NewKeyTranform;
    bool AffectToEnemies = false;
    engine::Ref<engine::BoxCollider> mCollider;
    float DelayTime = 0;
    std::vector<int> alliedTeamsIDs;  // not used by the box's rules

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void SetEnable() { gameObject()->SetActive(true); }
    void SetDisable() { gameObject()->SetActive(false); }
};

}  // namespace game
