/*
 * Reads and writes weighted sound clips as JSON and picks one from a list to play. The codec is
 * what lets whole clip lists be registered as fields below. PlayAClip passes a chain of conditions
 * first, then draws a number below the sum of the weights and walks the list until the draw is
 * used up.
 */
#include "ai/agent/SoundScript.h"

#include "engine/Random.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Asset.h"

namespace engine {

// A missing key leaves its member as it was, so a fresh clip without oddsToPlay keeps the weight
// 1. A key that is present but unreadable fails the whole clip.
bool FieldCodec<game::SoundClip>::Read(const json& j, game::SoundClip& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    if (auto it = j.find("audioClip");
        it != j.end() && !FieldCodec<Ref<AudioClip>>::Read(*it, v.audioClip, ctx))
        return false;
    if (auto it = j.find("oddsToPlay"); it != j.end() && !FieldCodec<int>::Read(*it, v.oddsToPlay, ctx))
        return false;
    return true;
}

void FieldCodec<game::SoundClip>::Write(const game::SoundClip& v, json& j, SaveContext& ctx) {
    j = json::object();
    FieldCodec<Ref<AudioClip>>::Write(v.audioClip, j["audioClip"], ctx);
    j["oddsToPlay"] = v.oddsToPlay;
}

}  // namespace engine

namespace game {

using namespace engine;

AudioClip* SoundScript::PlayAClip(const std::vector<SoundClip>& audios, float odds) {
    AudioSource* source = GetComponent<AudioSource>();
    // The random draw comes last, so no random number is used up while sound is off or the source
    // is busy.
    if (!audioEnabled || !source || source->isPlaying() || !(Random::value() < odds)) return nullptr;
    int total = 0;
    for (const SoundClip& s : audios) total += s.oddsToPlay;
    // The upper bound is excluded. Weights 2, 1 and 1 give a draw of 0 to 3: 0 and 1 pick the
    // first clip, 2 the second (2 - 2 = 0, then -1) and 3 the third.
    int r = Random::Range(0, total);
    for (const SoundClip& s : audios) {
        r -= s.oddsToPlay;
        // Below zero: each clip is picked by its share of the weights (at zero the first clip
        // would also take the draw that belongs to the next).
        if (r < 0) {
            AudioClip* clip = s.audioClip.get();
            if (source->enabled() && clip) source->PlayOneShot(clip);
            return clip;
        }
    }
    // An empty list ends here, as there is no weight to take the draw below zero.
    return nullptr;
}

TAVIK_REGISTER(SoundScript, Behaviour) {
    using S = SoundScript;
    c.Field("audioEnabled", &S::audioEnabled);
    c.Field("oddsToPlayDamagedAudio", &S::oddsToPlayDamagedAudio);
    c.Field("damagedAudio", &S::damagedAudio);
    c.Field("oddsToPlaySpottedTargetAudio", &S::oddsToPlaySpottedTargetAudio);
    c.Field("spottedTargetAudio", &S::spottedTargetAudio);
    c.Field("oddsToPlaySuppressedAudio", &S::oddsToPlaySuppressedAudio);
    c.Field("suppressedAudio", &S::suppressedAudio);
    c.Field("oddsToPlayCoverAudio", &S::oddsToPlayCoverAudio);
    c.Field("coverAudio", &S::coverAudio);
    c.Method("PlayDamagedAudio", &S::PlayDamagedAudio);
    c.Method("PlaySpottedAudio", &S::PlaySpottedAudio);
    c.Method("PlaySuppressedAudio", &S::PlaySuppressedAudio);
    c.Method("PlayCoverAudio", &S::PlayCoverAudio);
}

}  // namespace game
