/*
 * Holds the clips, the step counters and the references that the boss's sound component shares
 * between its play calls and its frame update. Other code starts the sounds by direct call, while
 * the interface gives access to the death clip alone.
 */
#pragma once
// The zombie boss's voice and footstep clips, played on its audio source.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "missionapi/IAgent.h"

namespace engine {
class AudioClip;
class AudioSource;
class NavMeshAgent;
}  // namespace engine

namespace game {

class BossSoundManager : public engine::Behaviour, public IBossSoundManager {
public:
    engine::Ref<engine::AudioClip> PreDash, Dash, SpawnDog, Melee, Stun;
    std::vector<engine::Ref<engine::AudioClip>> Walk;  // steps go through them in turn
    engine::Ref<engine::AudioClip> Die_;               // "Die"
    engine::Ref<engine::AudioClip> TheLuoi;
    // A distance, not a time: it is compared with speed multiplied by seconds.
    float StepInterval = 0;
    float m_StepCycle = 0;
    // The value m_StepCycle must exceed for the next step; it starts at 0, so the first movement
    // gives a step at once.
    float m_NextStep = 0;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::AudioSource> mAudioSource;
    int walkSoundIdx = 0;

    void Start() override;
    void Update() override;

    void PlayPreDashAudio();
    void PlayDashAudio();
    void StopPlayDashAudio();
    void PlaySpawnDogAudio();
    void PlayMeleeAudio();
    void PlayStunAudio();
    void PlayTheLuoiAudio();
    void PlayDieAudio();
    // Does nothing, as Update plays the steps, but it is registered by name like the other play
    // methods.
    void PlayWalkAudio() {}

    // IBossSoundManager
    engine::AudioClip* Die() const override { return Die_.get(); }

private:
    void PlayClip(engine::AudioClip* clip, bool loopOff);
    bool warnedNoWalk_ = false;
};

}  // namespace game
