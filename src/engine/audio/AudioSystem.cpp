/*
 * Lists the enabled sources of a World and steps them once per frame. Each source remembers its
 * slot, so Add and Remove need no search. Removing only empties the slot, which keeps the order,
 * and Compact closes the gaps later.
 */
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
    const auto slot = static_cast<size_t>(s->systemSlot_);
    // The slot number alone is no proof; the list must hold this very source there.
    if (s->systemSlot_ >= 0 && slot < sources_.size() && sources_[slot].get() == s) return;
    // Slots of sources removed or gone are dropped once the list has doubled since the last time.
    if (sources_.size() >= 2 * keptAtCompact_ + 16) Compact();
    s->systemSlot_ = static_cast<int>(sources_.size());
    sources_.emplace_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    const auto slot = static_cast<size_t>(s->systemSlot_);
    if (s->systemSlot_ >= 0 && slot < sources_.size() && sources_[slot].get() == s) sources_[slot] = nullptr;
    s->systemSlot_ = -1;
}

void AudioSystem::Compact() {
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    // Slots have shifted, so each source must learn its new one or Remove would miss it. After 10
    // are kept, the next compaction waits for 36 slots.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->systemSlot_ = static_cast<int>(i);
    keptAtCompact_ = sources_.size();
}

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    for (auto& r : sources_)
        if (AudioSource* s = r.get()) out.push_back(s);
    return out;
}

void AudioSystem::AfterUpdate(float) {
    // The parameter is scaled time and stays unused.
    const float dt = world_.time().unscaledDeltaTime;
    // Copies of the handles: a source whose clip ends may destroy its object (PlayClipAtPoint).
    std::vector<Ref<AudioSource>> list = sources_;
    for (auto& r : list)
        if (AudioSource* s = r.get()) s->Step(dt, listenerPaused);
}

}  // namespace engine
