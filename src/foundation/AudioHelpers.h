#pragma once
// Two small sound components bound to scene events:
//   PlayAudioClip plays one of a list of clips on its object's audio source (added when missing);
//   AudioPlayer plays its object's audio source now or after a delay in game time.
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

class PlayAudioClip : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::AudioClip>> ListAudioClips;
    engine::Ref<engine::AudioSource> mAudioSource;

    void PlayAudio(int index);
    void PlayAudioClip1() { PlayAudio(0); }
    void PlayAudioClip2() { PlayAudio(1); }
    void PlayAudioClip3() { PlayAudio(2); }
    void PlayAudioClip4() { PlayAudio(3); }
    void PlayAudioClip5() { PlayAudio(4); }
    void PlayAudioClip6() { PlayAudio(5); }
    void PlayAudioClip7() { PlayAudio(6); }
    void PlayAudioClipRandom();

    void Awake() override;
};

class AudioPlayer : public engine::Behaviour {
public:
    float m_fDelay = 0;
    float m_fTimeToPlay = -1;  // countdown to a delayed play

    void Play();
    void Pause();
    void Resume();
    void Update() override;
};

}  // namespace game
