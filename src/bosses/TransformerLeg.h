#pragma once
// One foot of the transformer boss: a stomp effect and sound whenever the foot comes down on the
// level (it counts as lifted once the ground is more than 0.3 m below it, as landed once the
// ground is within 0.15 m).
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
}

namespace game {

class TransformerLeg : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSrc;
    engine::Ref<engine::GameObject> Eff;  // template
    bool isDangNhacChan = false;          // the foot is lifted

    void PlayHaChanEff();
    void Update() override;
};

}  // namespace game
