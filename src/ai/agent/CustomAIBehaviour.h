#pragma once
// The base of an agent's pluggable behaviours. The agent (BaseScript) keeps an idle, a combat and a
// current behaviour; the current one is asked once per AI cycle (AICycle) and once per frame
// (EachFrame) where the agent should go, and leaves its answer in `targetVector`, which the agent's
// movement sends to the navigation agent. A behaviour ends itself with KillBehaviour.
//
// Behaviours made by the agent at run time are initiated by the agent; one placed by hand in a scene
// or template registers itself on its first frame by its `behaveLevel` (ApplyBehaviour).
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class AnimationScript;
class BaseScript;
class CoverFinderScript;
class RotateToAimGunScript;
class SoundScript;

enum class BehaviourLevel : int { None = 0, Idle = 1, Combat = 2 };

class CustomAIBehaviour : public engine::Behaviour, public ICustomAIBehaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent_;  // "agent"
    engine::Ref<AnimationScript> animationScript;
    engine::Ref<BaseScript> baseScript;
    BehaviourLevel behaveLevel = BehaviourLevel::None;
    std::string behaviourName;
    engine::Ref<CoverFinderScript> coverFinderScript;
    Handle<IGunScript> gunScript;
    uint32_t layerMask = 0;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<RotateToAimGunScript> rotateToAimGunScript;
    engine::Ref<SoundScript> soundScript;
    engine::Vector3 targetVector;

    // Links the behaviour to the agent on its object (every link stays empty without one).
    virtual void Initiate();
    virtual void AICycle() {}
    virtual void EachFrame() {}
    // Must tolerate being called more than once (a switch may end the old behaviour twice).
    virtual void OnEndBehaviour() {}

    // OnEndBehaviour, then destroys this component; the agent re-picks its behaviour.
    void KillBehaviour();
    // A hand-placed behaviour registers with its agent by `behaveLevel`.
    void ApplyBehaviour();

    void Start() override;

    // ICustomAIBehaviour
    engine::NavMeshAgent* agent() const override { return agent_.get(); }
    void SetAgent(engine::NavMeshAgent* navAgent) override;

protected:
    // The navigation agent when it exists and is enabled.
    engine::NavMeshAgent* ActiveAgent() const;
    // The agent's target position, or none.
    bool TargetPosition(engine::Vector3& out) const;
    bool killed_ = false;
};

}  // namespace game
