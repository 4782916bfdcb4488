/*
 * Keeps the registered animators and animations and steps them, in the fixed step or after Update
 * according to updateMode. Stepping runs game code that can enable, disable or destroy others, so
 * the loops walk a copy of the list and test each entry just before its turn.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

namespace {
template <class T>
bool Runs(const Ref<T>& r) {
    T* a = r.get();
    return a && a->isActiveAndEnabled() && !a->destroyPending();
}
}  // namespace

void AnimationSystem::Add(Animator* a) {
    AddUnique(animators_, a);
}
void AnimationSystem::Remove(Animator* a) {
    RemoveOne(animators_, a);
}
void AnimationSystem::Add(Animation* a) {
    AddUnique(animations_, a);
}
void AnimationSystem::Remove(Animation* a) {
    RemoveOne(animations_, a);
}

void AnimationSystem::FixedStep(float dt) {
    auto list = animators_;
    for (auto& r : list)
        if (Runs(r) && r->updateMode == 1) r->Step(dt);
}

void AnimationSystem::AfterUpdate(float dt) {
    auto list = animators_;
    for (auto& r : list) {
        if (!Runs(r)) continue;
        if (r->updateMode == 1) {
            // The fixed step has advanced it already; a Step here would run its clock twice.
            r->ApplyPose();
        } else {
            r->Step(r->updateMode == 2 ? world_.time().unscaledDeltaTime : dt);
        }
    }
    auto clips = animations_;
    for (auto& r : clips)
        if (Runs(r)) r->Step(dt);
}

}  // namespace engine
