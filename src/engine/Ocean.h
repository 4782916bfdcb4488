#pragma once
// An ocean wave model: the sea's surface as a sum of travelling (Gerstner) waves that can be
// sampled at any horizontal point. Nothing is drawn; floating objects read the water height and
// the sideways "choppy" displacement where they are.
//
// For each wave (amplitude A, wavelength L, direction d: the unit horizontal vector at `direction`
// degrees from the world's +z toward +x, speed c, or the speed of deep water sqrt(g L / 2 pi)
// when 0), with k = 2 pi / L and t the game time since the ocean started:
//   phase(x, z) = k (d . (x, z)) - k c t + phase0
//   height(x, z) = the ocean object's world y + sum A cos(phase)
//   choppy(x, z) = -choppyScale * sum A d.x sin(phase)
// The water that rests over (x, z) stands at height(x, z), moved sideways along x by choppy(x, z)
// (the crests sharpen, the troughs widen), so the surface over a point x is close to
// height(x - choppy(x, z), z): what a floating object reads. Heights stay within the object's y
// plus or minus the sum of the amplitudes; the waves follow game time, so they slow with it.
//
// instance() is the ocean of the current World (the first one made that is still alive).
// canSample() tells whether heights may be read now: while the ocean is enabled on an active object
// and has started; floating objects keep still otherwise.
//
// Scene files: "choppyScale", "waves": [{"amplitude": 0.5, "wavelength": 40, "direction": 0,
// "speed": 0, "phase": 0}, ...] (angles in degrees, lengths in m, speeds in m/s).
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct OceanWave {
    float amplitude = 0.5f;
    float wavelength = 40.0f;
    float direction = 0.0f;
    float speed = 0.0f;
    float phase = 0.0f;
};
void to_json(nlohmann::json& j, const OceanWave& w);
void from_json(const nlohmann::json& j, OceanWave& w);

class Ocean : public Behaviour {
public:
    float choppyScale = 1.0f;
    // A long swell with two shorter waves across it.
    std::vector<OceanWave> waves = {{0.5f, 40.0f, 0.0f, 0.0f, 0.0f},
                                    {0.25f, 17.0f, 40.0f, 0.0f, 1.0f},
                                    {0.12f, 8.0f, -60.0f, 0.0f, 2.0f}};

    static Ocean* instance();
    bool canSample() const;
    float GetWaterHeightAtLocation(float x, float z) const;
    float GetChoppyAtLocation(float x, float z) const;
    // Seconds of game time the waves have run.
    double waveTime() const;
    // The largest distance of the surface from the object's height (the sum of the amplitudes).
    float maxWaveHeight() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    double startTime_ = 0;
};

}  // namespace engine
