#include "foundation/ParticleInPool.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

using namespace engine;

void ParticleInPool::Start() { LifeTime = MaxLifeTime; }

void ParticleInPool::OnEnable() {
    LifeTime = MaxLifeTime;
    if (auto* ps = GetComponent<ParticleSystem>()) {
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play(true);
    }
}

void ParticleInPool::Update() {
    // Frame times are floats: five frames of 0.1 s leave about 1.5e-8 of a 0.5 s life. A remainder
    // below 10 microseconds is rounding, not time left, so the effect ends in the frame in which its
    // life has run out.
    constexpr float kRounding = 1e-5f;
    LifeTime -= Time::deltaTime();
    if (LifeTime <= kRounding) gameObject()->SetActive(false);
}

TAVIK_REGISTER(ParticleInPool, Behaviour) { c.Field("MaxLifeTime", &ParticleInPool::MaxLifeTime); }

}  // namespace game
