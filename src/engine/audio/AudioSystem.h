#pragma once
// The per-World audio state: the enabled sources (stepped after Update with the frame's unscaled,
// real time, whatever the time scale), the listener's volume and pause.
#include <vector>

#include "engine/World.h"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}
    static AudioSystem& Current() { return World::Current().GetSystem<AudioSystem>(); }
    static AudioSystem* Find() {
        return World::HasCurrent() ? World::Current().FindSystem<AudioSystem>() : nullptr;
    }

    // Every enabled source on an active object of the loaded scenes (and kept-alive objects), in
    // the order they were enabled.
    static std::vector<AudioSource*> AllSources();

    // Steps the sources by the frame's unscaled time (the scaled dt is not used).
    void AfterUpdate(float scaledDt) override;
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    std::vector<AudioSource*> sources() const;

    float listenerVolume = 1.0f;
    bool listenerPaused = false;

private:
    // Drops the emptied slots and renumbers the rest.
    void Compact();

    World& world_;
    // In the order enabled; a source removed leaves an empty slot until the list is compacted
    // (adding and removing take constant time).
    std::vector<Ref<AudioSource>> sources_;
    size_t keptAtCompact_ = 0;
};

}  // namespace engine
