#pragma once
// Zombie idle and walk variety: entering one of the animator states it is attached to sets the
// animator's integer "ZombieIdx" to 0, 1 or 2. It sits on the animator's object; `states` names the
// states that carry it (how this engine attaches a state behaviour).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/Animator.h"

namespace game {

class ZombieAIStateMachine : public engine::Behaviour, public engine::AnimatorStateListener {
public:
    std::vector<std::string> states;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace game
