#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

std::vector<AudioSource*> AudioSystem::AllSources() {
    std::vector<AudioSource*> out;
    if (AudioSystem* sys = Find())
        for (AudioSource* s : sys->sources())
            if (s->isActiveAndEnabled() && !s->gameObject()->isPrototype()) out.push_back(s);
    return out;
}

void AudioSystem::Add(AudioSource* s) {
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (auto& r : sources_)
        if (r.get() == s) return;
    sources_.emplace_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    std::erase_if(sources_, [s](const Ref<AudioSource>& r) { return !r || r.get() == s; });
}

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    for (auto& r : sources_)
        if (AudioSource* s = r.get()) out.push_back(s);
    return out;
}

void AudioSystem::AfterUpdate(float) {
    const float dt = world_.time().unscaledDeltaTime;
    // Copies of the handles: a source whose clip ends may destroy its object (PlayClipAtPoint).
    std::vector<Ref<AudioSource>> list = sources_;
    for (auto& r : list)
        if (AudioSource* s = r.get()) s->Step(dt, listenerPaused);
}

}  // namespace engine
