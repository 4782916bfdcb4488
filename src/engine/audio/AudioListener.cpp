/*
 * Passes the listener's volume and pause through to the current World's AudioSystem, so the
 * listener object keeps no copy of either.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume; }
// NaN and infinities become 0 here, before the clamp.
void AudioListener::SetVolume(float v) { AudioSystem::Current().listenerVolume = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }
bool AudioListener::pause() { return AudioSystem::Current().listenerPaused; }
void AudioListener::SetPause(bool paused) { AudioSystem::Current().listenerPaused = paused; }

TAVIK_REGISTER(AudioListener, Behaviour) {}

}  // namespace engine
