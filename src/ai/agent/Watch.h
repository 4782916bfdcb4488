#pragma once
// Holds its position; with FireWhileWatching the gun aims at a fixed point ahead.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class Watch : public CustomAIBehaviour {
public:
    engine::Ref<engine::GameObject> _dumpGameObject;

    void Initiate() override;
    void AICycle() override;
};

}  // namespace game
