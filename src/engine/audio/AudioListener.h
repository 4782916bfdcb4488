#pragma once
// The listener (the player's ears). Its master volume and pause flag are global to the current
// World and apply to every source (see AudioSource for ignoreListenerVolume / ignoreListenerPause).
#include "engine/Component.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // Master volume, clamped to 0..1 (1 at first).
    static float volume();
    static void SetVolume(float v);
    // While set, sources stand still unless they ignore the listener's pause.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
