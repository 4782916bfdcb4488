#pragma once
// Steps every enabled Animator and Animation of a World after Update and before LateUpdate, with
// the scaled frame time (Animators with updateMode 2 use the unscaled time; with updateMode 1 they
// advance in the fixed step and pose their bones here).
#include <vector>

#include "engine/World.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);

    void FixedStep(float dt) override;
    void AfterUpdate(float dt) override;

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
