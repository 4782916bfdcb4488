/*
 * Keeps the play state of one clip and any number of one-shot voices as plain counters of seconds.
 * The play calls only set that state; Step moves it on and detects the end. Both Step and Stop
 * finish in DestroyIfDone, which removes the temporary objects made by PlayClipAtPoint. Enabling
 * lists the source with the AudioSystem, which then steps it; disabling stops it and takes it off
 * the list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// A clip has ended when less than this is left (absorbs rounding of many small frame steps).
constexpr float kEndSlack = 1e-5f;
}  // namespace

void AudioSource::SetClip(AudioClip* c) {
    // Setting the clip it already has must not interrupt playback or move the time.
    if (c == clip_.get()) return;
    clip_ = c;
    playing_ = false;
    time_ = 0;
    delay_ = 0;
}

void AudioSource::Play() {
    // Resuming keeps the time and whatever is left of a PlayDelayed wait; only a source that was
    // playing when paused takes this way.
    if (paused_ && playing_) {
        paused_ = false;
        return;
    }
    paused_ = false;
    if (!clip_) {
        Log::Debug("AudioSource '{}': Play without a clip", name());
        playing_ = false;
        return;
    }
    playing_ = true;
    time_ = 0;
    delay_ = 0;
}

// Unlike Play, this starts over even when the source is paused.
void AudioSource::PlayDelayed(float delay) {
    paused_ = false;
    if (!clip_) {
        Log::Debug("AudioSource '{}': PlayDelayed without a clip", name());
        playing_ = false;
        return;
    }
    playing_ = true;
    time_ = 0;
    // With 0 as the first argument, a NaN delay also gives 0, as does a negative one.
    delay_ = std::max(0.0f, delay);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::Warn("AudioSource '{}': PlayOneShot without a clip", name());
        return;
    }
    // Voices count down by themselves and do not need playing_; on a paused source a new voice
    // waits for UnPause.
    oneShots_.push_back({c, c->length(), volumeScale});
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
    DestroyIfDone();
}

// Acts only for objects of PlayClipAtPoint, once neither the clip nor a voice is left. The flag is
// cleared before Destroy so that a Stop coming from OnDisable does not ask for it again.
void AudioSource::DestroyIfDone() {
    if (destroyWhenStopped_ && !playing_ && oneShots_.empty() && gameObject() && !gameObject()->destroyPending()) {
        destroyWhenStopped_ = false;
        Destroy(gameObject());
    }
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float t) {
    // Without a clip the length is 0, so any time becomes 0.
    float len = clip_ ? clip_->length() : 0.0f;
    time_ = std::isfinite(t) ? Mathf::Clamp(t, 0.0f, len) : 0.0f;
}

int AudioSource::timeSamples() const {
    // Multiplied in double, since a float product loses single samples in long clips. At 44100 Hz,
    // 1.5 s gives sample 66150.
    return clip_ ? static_cast<int>(std::floor(static_cast<double>(time_) * clip_->frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (clip_) SetTime(static_cast<float>(static_cast<double>(samples) / clip_->frequency()));
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    return volume * (ignoreListenerVolume ? 1.0f : AudioListener::volume());
}

void AudioSource::Step(float dt, bool listenerPaused) {
    // Written as a negated test so that a NaN dt is turned away along with 0 and negative steps.
    if (paused_ || !(dt > 0.0f)) return;
    if (listenerPaused && !ignoreListenerPause) return;
    const float rate = std::abs(pitch);
    if (playing_) {
        AudioClip* c = clip_.get();
        float left = dt;
        // The wait uses up real time, not scaled by pitch, and the clip gets the rest of the
        // frame. With 0.01 s of delay left and a dt of 0.03, the clip moves on by 0.02 times the
        // rate.
        if (delay_ > 0.0f) {
            float d = std::min(delay_, left);
            delay_ -= d;
            left -= d;
        }
        if (!c) {
            playing_ = false;
            time_ = 0;
        } else if (left > 0.0f) {
            const float len = c->length();
            time_ += left * rate;
            if (len <= 0.0f) {
                playing_ = false;
                time_ = 0;
            } else if (loop) {
                // Wraps any number of rounds: with a 2 s clip, 4.5 becomes 0.5. A result within
                // the slack of the end counts as the start.
                time_ = std::fmod(time_, len);
                if (len - time_ < kEndSlack) time_ = 0;
            } else if (time_ >= len - kEndSlack) {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    // Voices take the whole dt, since the clip's delay does not hold them back.
    for (auto& s : oneShots_) s.remaining -= dt * rate;
    std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip || s.remaining <= kEndSlack; });
    // Last, because the object may be given up for destruction here.
    DestroyIfDone();
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume) {
    if (!clip) {
        Log::Warn("AudioSource::PlayClipAtPoint without a clip");
        return nullptr;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->spatialBlend = 1.0f;
    s->volume = volume;
    s->Play();
    // From here on the next Stop, or the Step that ends the clip, destroys the object. While the
    // caller keeps it looping or at pitch 0, the clip does not end.
    s->destroyWhenStopped_ = true;
    return s;
}

void AudioSource::OnEnable() {
    AudioSystem::Current().Add(this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Find instead of Current: a source may be disabled when there is no current World or no audio
    // system.
    Stop();
    if (AudioSystem* sys = AudioSystem::Find()) sys->Remove(this);
}

TAVIK_REGISTER(AudioSource, Behaviour) {
    // Goes through SetClip, so assigning a different clip by property also stops playback.
    c.Property("clip", &AudioSource::clipRef, &AudioSource::SetClipRef);
    c.Field("volume", &AudioSource::volume);
    c.Field("pitch", &AudioSource::pitch);
    c.Field("loop", &AudioSource::loop);
    c.Field("mute", &AudioSource::mute);
    c.Field("spatialBlend", &AudioSource::spatialBlend);
    c.Field("priority", &AudioSource::priority);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("minDistance", &AudioSource::minDistance);
    c.Field("maxDistance", &AudioSource::maxDistance);
    c.Field("rolloffMode", &AudioSource::rolloffMode);
    c.Field("panStereo", &AudioSource::panStereo);
    c.Field("dopplerLevel", &AudioSource::dopplerLevel);
    c.Field("spread", &AudioSource::spread);
    c.Field("reverbZoneMix", &AudioSource::reverbZoneMix);
    c.Field("bypassEffects", &AudioSource::bypassEffects);
    c.Field("bypassListenerEffects", &AudioSource::bypassListenerEffects);
    c.Field("bypassReverbZones", &AudioSource::bypassReverbZones);
    c.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    c.Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
    c.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    c.Method("Play", &AudioSource::Play);
    c.Method("Stop", &AudioSource::Stop);
    c.Method("Pause", &AudioSource::Pause);
    c.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
