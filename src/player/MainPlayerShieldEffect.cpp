/*
 * Puts a temporary material on the hand mesh below a weapon and takes it off when a game-time
 * countdown ends. StartOn picks or adds the component, StartEffect finds the mesh, remembers its
 * material and swaps it, and Update counts down, restores and removes. The finished_ flag marks a
 * component that is ending but may still be attached.
 */
#include "player/MainPlayerShieldEffect.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(MainPlayerShieldEffect, Behaviour) {
    c.Field("Timer", &MainPlayerShieldEffect::Timer);
    c.Method("StartEffect", &MainPlayerShieldEffect::StartEffect);
}

namespace {

// Depth-first search: a child's whole subtree is tried before its next sibling. The starting
// transform itself is not tested.
Transform* FindDescendant(Transform* t, std::string_view name) {
    for (Transform* child : t->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void MainPlayerShieldEffect::StartOn(GameObject* weapon, float dur) {
    if (!weapon) return;
    // One that ended this frame is on its way out: a new one takes over.
    MainPlayerShieldEffect* effect = nullptr;
    for (auto* e : weapon->GetComponents<MainPlayerShieldEffect>())
        if (!e->finished_) effect = e;
    if (!effect) effect = weapon->AddComponent<MainPlayerShieldEffect>();
    effect->StartEffect(dur);
}

void MainPlayerShieldEffect::StartEffect(float dur) {
    if (Timer > 0) return;
    Transform* hand = nullptr;
    // The names are tried in order, so "mesh_hand" counts only when no "Arms" exists.
    for (const char* name : kHandMeshNames)
        if (!hand) hand = FindDescendant(transform(), name);
    shieldMat = Resources::Load<Material>("Texture/HandMainShield");
    if (!hand) {
        finished_ = true;
        Destroy(this);
        return;
    }
    // Set before the renderer is looked up, so an effect that has nothing to draw on still runs
    // out and removes itself.
    Timer = dur;
    targetRenderer = hand->GetComponent<SkinnedMeshRenderer>();
    if (!targetRenderer) return;
    oldMat = targetRenderer->sharedMaterial();
    if (!shieldMat) return;
    targetRenderer->SetMaterial(shieldMat.get());
    laid_ = true;
    if (Material* own = targetRenderer->material()) {
        own->SetFloat("_startTime", Time::timeSinceLevelLoad());
        own->SetFloat("_VanishTime", dur);
    }
}

void MainPlayerShieldEffect::Update() {
    if (Timer <= 0) return;
    Timer -= Time::deltaTime();
    if (Timer > 0) return;
    // The hand's own material back, also when it had none.
    if (targetRenderer && laid_) targetRenderer->SetMaterial(oldMat.get());
    finished_ = true;
    Destroy(this);
}

}  // namespace game
