#pragma once
// An agent's voice lines: four weighted clip lists with the odds of playing one (damaged, spotted a
// target, suppressed, taking cover). The four hooks are silent in this game; PlayAClip is the
// weighted picker behind them.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Serialize.h"
#include "missionapi/IAgent.h"

namespace engine {
class AudioClip;
}

namespace game {

struct SoundClip {
    engine::Ref<engine::AudioClip> audioClip;
    int oddsToPlay = 1;  // a weight
};

class SoundScript : public engine::Behaviour, public ISoundScript {
public:
    bool audioEnabled = true;
    float oddsToPlayDamagedAudio = 0.5f;
    std::vector<SoundClip> damagedAudio;
    float oddsToPlaySpottedTargetAudio = 0.5f;
    std::vector<SoundClip> spottedTargetAudio;
    float oddsToPlaySuppressedAudio = 0.5f;
    std::vector<SoundClip> suppressedAudio;
    float oddsToPlayCoverAudio = 0.5f;
    std::vector<SoundClip> coverAudio;

    // Plays one clip of the list, picked by weight, when a fresh random value is below `odds` and the
    // object's audio source exists and is not playing. Returns the clip played, or null.
    engine::AudioClip* PlayAClip(const std::vector<SoundClip>& audios, float odds);

    // ISoundScript: silent in this game.
    void PlayDamagedAudio() override {}
    void PlaySpottedAudio() override {}
    void PlaySuppressedAudio() override {}
    void PlayCoverAudio() override {}
};

}  // namespace game

namespace engine {

// {"audioClip": "Sounds/Voice/Hit1", "oddsToPlay": 2}
template <>
struct FieldCodec<game::SoundClip> {
    static bool Read(const json& j, game::SoundClip& v, LoadContext& ctx);
    static void Write(const game::SoundClip& v, json& j, SaveContext& ctx);
};

}  // namespace engine
