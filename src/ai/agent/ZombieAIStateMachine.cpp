/*
 * Draws a new variant number for the animator when it enters one of the listed states, and ignores
 * entry into others.
 */
#include "ai/agent/ZombieAIStateMachine.h"

#include <algorithm>

#include "engine/Serialize.h"
#include "foundation/RandomHelper.h"

namespace game {

using namespace engine;

void ZombieAIStateMachine::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int /*layer*/) {
    if (!std::any_of(states.begin(), states.end(),
                     [&state](const std::string& s) { return state.IsName(s); }))
        return;
    // A controller without the parameter is passed over, so the listener can sit on one that has
    // no variants.
    if (animator.HasParameter("ZombieIdx")) animator.SetInteger("ZombieIdx", RandomHelper::Next(0, 3));
}

TAVIK_REGISTER(ZombieAIStateMachine, Behaviour) {
    c.Field("states", &ZombieAIStateMachine::states);
}

}  // namespace game
