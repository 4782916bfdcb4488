/*
 * Places new children under a parent and records sound requests. The sound state is a World
 * system, so count, last clip and player belong to the current World. Without a World, requests
 * and a newly set player are dropped, and reads return 0 or an empty string.
 */
#include "ui/UITools.h"

#include "engine/Transform.h"
#include "engine/World.h"

using namespace engine;

namespace ui {

namespace {
struct SoundState : EngineSystem {
    explicit SoundState(World&) {}
    UITools::SoundPlayer player;
    int played = 0;
    std::string last;
};
SoundState* Sounds() {
    return World::HasCurrent() ? &World::Current().GetSystem<SoundState>() : nullptr;
}
}  // namespace

GameObject* UITools::AddChild(GameObject* parent, GameObject* prefab) {
    GameObject* go =
        prefab ? Instantiate(prefab, parent ? parent->transform() : nullptr) : GameObject::Create();
    if (!go) return nullptr;
    if (parent) {
        // A prefab copy already got its parent from Instantiate.
        if (!prefab) go->transform()->SetParent(parent->transform(), false);
        go->SetLayer(parent->layer());
    }
    // Overwrites whatever placement a prefab brought along.
    go->transform()->SetLocalPosition(Vector3::zero);
    go->transform()->SetLocalRotation(Quaternion::identity);
    go->transform()->SetLocalScale(Vector3::one);
    return go;
}

void UITools::SetSoundPlayer(SoundPlayer player) {
    if (auto* s = Sounds()) s->player = std::move(player);
}

void UITools::PlaySound(const std::string& clip, float volume, float pitch) {
    SoundState* s = Sounds();
    if (!s || clip.empty()) return;
    // Counted before the player runs, and also when none is installed.
    ++s->played;
    s->last = clip;
    if (s->player) s->player(clip, volume, pitch);
}

int UITools::soundsPlayed() {
    auto* s = Sounds();
    return s ? s->played : 0;
}

std::string UITools::lastSound() {
    auto* s = Sounds();
    return s ? s->last : std::string();
}

}  // namespace ui
