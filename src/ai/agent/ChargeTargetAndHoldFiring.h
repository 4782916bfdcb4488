#pragma once
// Charges like ChargeTarget, but stands while the gun fires, and stops for the gun's DelayFiringTime after
// every shot.
#include "ai/agent/CustomAIBehaviour.h"

namespace game {

class ChargeTargetAndHoldFiring : public CustomAIBehaviour {
public:
    void Initiate() override;
    void AICycle() override;
    void OnDestroy() override;

    // Starts StopFor with the gun's DelayFiringTime (subscribed to the gun's onFire).
    void StopWhenFiring();
    engine::Routine StopFor(float duration);

private:
    Handle<IGunScript> subscribedGun_;
    int subscription_ = 0;
};

}  // namespace game
