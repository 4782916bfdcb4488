#pragma once
// Small helpers the screens use: adding children, finding components above, and the toolkit's
// sound playback. Nothing is heard: PlaySound hands the request to the installed player (the
// audio layer or a test) and counts it.
#include <functional>
#include <string>

#include "engine/GameObject.h"

namespace ui {

class UITools {
public:
    // A new child of `parent` (a copy of `prefab` when given) at the parent's origin with scale 1,
    // on the parent's layer.
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* prefab = nullptr);
    static bool GetActive(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    static void SetActive(engine::GameObject* go, bool on) {
        if (go) go->SetActive(on);
    }
    // The first T on `go` or above it (inactive objects included).
    template <class T>
    static T* FindInParents(const engine::GameObject* go) {
        for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    using SoundPlayer = std::function<void(const std::string& clip, float volume, float pitch)>;
    static void SetSoundPlayer(SoundPlayer player);
    static void PlaySound(const std::string& clip, float volume = 1, float pitch = 1);
    // Sounds requested in this World, and the last one.
    static int soundsPlayed();
    static std::string lastSound();
};

}  // namespace ui
