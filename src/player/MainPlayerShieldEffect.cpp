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

Transform* FindDescendant(Transform* t, std::string_view name) {
    for (Transform* child : t->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void MainPlayerShieldEffect::StartEffect(float dur) {
    if (Timer > 0) return;
    Transform* hand = FindDescendant(transform(), "mesh_hand");
    shieldMat = Resources::Load<Material>("Texture/HandMainShield");
    if (!hand) return;
    Timer = dur;
    targetRenderer = hand->GetComponent<SkinnedMeshRenderer>();
    if (!targetRenderer) return;
    oldMat = targetRenderer->sharedMaterial();
    if (!shieldMat) return;
    targetRenderer->SetMaterial(shieldMat.get());
    if (Material* own = targetRenderer->material()) {
        own->SetFloat("_startTime", Time::timeSinceLevelLoad());
        own->SetFloat("_VanishTime", dur);
    }
}

void MainPlayerShieldEffect::Update() {
    if (Timer <= 0) return;
    Timer -= Time::deltaTime();
    if (Timer > 0) return;
    if (targetRenderer && oldMat) targetRenderer->SetMaterial(oldMat.get());
    Destroy(this);
}

}  // namespace game
