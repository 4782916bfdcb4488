/*
 * Starts sounds on the AudioSource of the component's own object. The clip-list component finds or
 * adds its source in Awake and keeps it for later calls, while the delayed player looks its source
 * up at each use. Between frames the latter keeps a countdown, which Play sets and Update runs
 * down.
 */
#include "foundation/AudioHelpers.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"

using namespace engine;

namespace game {

void PlayAudioClip::Awake() {
    mAudioSource = gameObject()->GetComponent<AudioSource>();
    if (!mAudioSource) mAudioSource = gameObject()->AddComponent<AudioSource>();
}

void PlayAudioClip::PlayAudio(int index) {
    // The numbered methods pass fixed indexes 0 to 6 whatever the list's length, so with three
    // clips PlayAudioClip4 and above do nothing.
    if (index < 0 || index >= static_cast<int>(ListAudioClips.size()) || !mAudioSource) return;
    mAudioSource->SetClip(ListAudioClips[static_cast<std::size_t>(index)].get());
    mAudioSource->Play();
}

void PlayAudioClip::PlayAudioClipRandom() {
    if (ListAudioClips.empty()) return;
    // No earlier pick is remembered, so the same clip can come up twice running.
    PlayAudio(Random::Range(0, static_cast<int>(ListAudioClips.size())));
}

void AudioPlayer::Play() {
    AudioSource* src = gameObject()->GetComponent<AudioSource>();
    if (!src) return;
    if (m_fDelay <= 0) src->Play();
    else m_fTimeToPlay = m_fDelay;
}

void AudioPlayer::Pause() {
    if (AudioSource* src = gameObject()->GetComponent<AudioSource>()) src->Pause();
}

void AudioPlayer::Resume() {
    if (AudioSource* src = gameObject()->GetComponent<AudioSource>()) src->UnPause();
}

void AudioPlayer::Update() {
    if (m_fTimeToPlay <= 0) return;
    m_fTimeToPlay -= Time::deltaTime();
    // Reached with a positive countdown only, so each one starts the source once: 0.05 s at 0.02 s
    // frames goes 0.03, 0.01, -0.01 and plays on the third.
    if (m_fTimeToPlay <= 0)
        if (AudioSource* src = gameObject()->GetComponent<AudioSource>()) src->Play();
}

}  // namespace game

using game::AudioPlayer;
using game::PlayAudioClip;
TAVIK_REGISTER(PlayAudioClip, Behaviour) {
    c.Field("ListAudioClips", &PlayAudioClip::ListAudioClips);
    c.Method("PlayAudio", &PlayAudioClip::PlayAudio);
    c.Method("PlayAudioClip1", &PlayAudioClip::PlayAudioClip1);
    c.Method("PlayAudioClip2", &PlayAudioClip::PlayAudioClip2);
    c.Method("PlayAudioClip3", &PlayAudioClip::PlayAudioClip3);
    c.Method("PlayAudioClip4", &PlayAudioClip::PlayAudioClip4);
    c.Method("PlayAudioClip5", &PlayAudioClip::PlayAudioClip5);
    c.Method("PlayAudioClip6", &PlayAudioClip::PlayAudioClip6);
    c.Method("PlayAudioClip7", &PlayAudioClip::PlayAudioClip7);
    c.Method("PlayAudioClipRandom", &PlayAudioClip::PlayAudioClipRandom);
}
TAVIK_REGISTER(AudioPlayer, Behaviour) {
    c.Field("m_fDelay", &AudioPlayer::m_fDelay);
    c.Method("Play", &AudioPlayer::Play);
    c.Method("Pause", &AudioPlayer::Pause);
    c.Method("Resume", &AudioPlayer::Resume);
}
