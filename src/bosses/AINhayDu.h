#pragma once
// A paratrooper: an enemy agent that falls straight down under a parachute at a fixed speed. While
// it falls it cannot be stunned and dies as a ragdoll; when its ground probe touches the level it
// becomes an ordinary agent with the gun settings of its landing and lets the parachute go.
// Its template keeps its navigation agent off (its brain then steers nothing while it falls); the
// landing turns the agent on and hands it to the brain.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "missionapi/IBosses.h"

namespace game {

class AINhayDu : public engine::Behaviour, public IAINhayDu {
public:
    engine::Ref<engine::GameObject> ParachuteObj;
    engine::Ref<engine::GameObject> ParachuteFollowTarget;
    float LandingGun_MinTimeBetweenVolley = 0.3f;
    float LandingGun_MaxExtraTimeBetweenVolley = 0.3f;
    int LandingGun_MinRoundPerVolley = 2;
    int LandingGun_MaxRoundPerVolley = 3;
    float LandingGun_RateOfFire = 10;
    float LandingGun_BurstRateOfFire = 10;
    float DropSpeed = 1.5f;
    engine::Vector3 DropDir{0, -1, 0};
    bool isOnAir = true;

    static constexpr float kProbeAbove = 0.5f;  // the ground probe starts this far above the pivot

    bool IsOnAir() const override { return isOnAir; }
    // The parachute plays its clip, leaves its parent where it is, falls as a body and is removed
    // 7 s later; a second call does nothing.
    void DetachParachute() override;

    void Start() override;
    void Update() override;

private:
    void Land();
};

}  // namespace game
