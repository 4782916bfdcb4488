// Animator controller JSON as the engine loads it (a text asset read through Resources), then an
// Animator running it: every parameter set and triggered, every state played and crossfaded, over
// a few frames. A controller that reads must run without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;

// Parses the input directly to get a readable copy of the controller, and ends the run early if
// that fails. The same text then goes to an Animator as a registered asset, and the parsed copy
// supplies the parameter hashes and state names that drive it for four frames, each closed by a
// world step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    const auto parsed = AnimatorController::Parse(text, "fuzz");
    if (!parsed) return 0;

    World world;
    Resources::RegisterText("Fuzz/Controller", text);
    GameObject* go = GameObject::Create("Animated");
    auto* animator = go->AddComponent<Animator>();
    // Parse has already accepted this same text, so a refusal here means the two routes disagree.
    if (!animator->SetController("Fuzz/Controller") || !animator->hasController()) std::abort();
    float value = 0.5f;
    for (int frame = 0; frame < 4; ++frame) {
        for (const auto& p : parsed->parameters) {
            switch (p.type) {
                case AnimatorControllerParameterType::Float: animator->SetFloat(p.nameHash, value); break;
                case AnimatorControllerParameterType::Int: animator->SetInteger(p.nameHash, frame - 1); break;
                case AnimatorControllerParameterType::Bool: animator->SetBool(p.nameHash, frame % 2 == 0); break;
                case AnimatorControllerParameterType::Trigger: animator->SetTrigger(p.nameHash); break;
            }
        }
        // Grows and flips sign each frame: 0.5, -1.5, 4.5, -13.5.
        value = -value * 3;
        // The Animator's layer count indexes the parsed copy's layers, so the two must match; the
        // cap of four bounds the work per input.
        for (int layer = 0; layer < animator->layerCount() && layer < 4; ++layer) {
            const auto& states = parsed->layers[static_cast<std::size_t>(layer)].states;
            if (!states.empty()) {
                // The remainder keeps the index in range: with two states, frame 1 plays state 1
                // and frame 2 crossfades to state 0.
                const auto& s = states[static_cast<std::size_t>(frame) % states.size()];
                if (frame == 1) animator->Play(s.name, layer, 0.25f);
                if (frame == 2) animator->CrossFade(s.name, 0.5f, layer);
            }
            (void)animator->GetCurrentAnimatorStateInfo(layer);
            (void)animator->GetNextAnimatorStateInfo(layer);
            (void)animator->GetAnimatorTransitionInfo(layer);
        }
        // The last step is sixty times the others, so one large time jump is run too.
        world.Step(frame == 3 ? 2.0 : 1.0 / 30.0);
    }
    return 0;
}
