#pragma once
// Audio sources: what plays, how loud, and where in the clip it is; nothing is heard.
//
// Timing: sound plays in real time, as on the device. After Update each frame the audio system
// moves every playing source on by the frame's unscaled (real) time times |pitch|: the time scale
// never slows a clip (in slow time at 0.03 a clip of 2 s still ends after 2 s), and pitch 2 ends a
// clip in half the time. A non-looping clip stops at its end (isPlaying turns false and time goes
// back to 0); a looping one wraps. While AudioListener::pause() is set, sources stand still unless
// ignoreListenerPause. PlayOneShot voices play alongside the clip, each for its clip's length.
// Disabling the source (or its object) stops it; enabling it plays the clip when playOnAwake.
//
// Scene files: "clip": "Sounds/Shot" (a resource path) and the settings below by name.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Behaviour {
public:
    float volume = 1.0f;  // 0..1 when played; set freely
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully positional
    int priority = 128;         // 0 highest .. 256 lowest
    bool playOnAwake = true;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float panStereo = 0.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    float reverbZoneMix = 1.0f;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    std::string outputAudioMixerGroup;  // by name

    AudioClip* clip() const { return clip_.get(); }
    // A different clip stops what plays.
    void SetClip(AudioClip* c);

    // From the start (a paused source resumes instead). No clip: nothing plays (log line).
    void Play();
    // Plays after delay seconds (real time); isPlaying is true while it waits.
    void PlayDelayed(float delay);
    // Another voice of clip over whatever plays; volumeScale multiplies the volume.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot voice; time goes back to 0.
    void Stop();

    // The clip (or a one-shot voice) is playing and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip; SetTime clamps into the clip's length.
    float time() const { return time_; }
    void SetTime(float t);
    int timeSamples() const;
    void SetTimeSamples(int samples);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // The clips of the one-shot voices playing, oldest first.
    std::vector<AudioClip*> oneShotClips() const {
        std::vector<AudioClip*> out;
        for (const OneShot& v : oneShots_) out.push_back(v.clip.get());
        return out;
    }
    // The loudness it would play at: 0 when muted, else volume x the listener's volume (unless
    // ignoreListenerVolume).
    float effectiveVolume() const;

    // A temporary object at position that plays clip once, fully positional, and is destroyed
    // when the clip stops: at its end in real time (later while the listener is paused), or at
    // once when the source is stopped or disabled. Returns its source (null without a clip).
    static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f);

    // One frame (the audio system calls it): dt seconds of real time.
    void Step(float dt, bool listenerPaused);

    void OnEnable() override;
    void OnDisable() override;

    // For scene files.
    Ref<AudioClip> clipRef() const { return clip_; }
    void SetClipRef(const Ref<AudioClip>& c) { SetClip(c.get()); }

private:
    friend class AudioSystem;
    int systemSlot_ = -1;  // where the audio system lists it, -1 when it does not
    struct OneShot {
        Ref<AudioClip> clip;
        float remaining = 0;  // seconds of the clip left
        float volumeScale = 1;
    };
    Ref<AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float delay_ = 0;
    std::vector<OneShot> oneShots_;
    bool destroyWhenStopped_ = false;  // the object of PlayClipAtPoint
    void DestroyIfDone();
};

}  // namespace engine
