/*
 * Plays the boss's skill sounds and footsteps through a single audio source, so a new skill clip
 * replaces whatever is playing. Start must find the source first; until then the play calls do
 * nothing. Update measures the distance walked and plays a step clip at each interval, but gives
 * way while the source is busy.
 */
#include "ai/agent/BossSoundManager.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Asset.h"
#include "foundation/UlqDebug.h"

namespace game {

using namespace engine;

void BossSoundManager::Start() {
    mAudioSource = GetComponent<AudioSource>();
    navMeshAgent = GetComponent<NavMeshAgent>();
}

// With loopOff false the source keeps its present loop setting; looping is not switched on. A null
// clip still replaces the old one but is not played.
void BossSoundManager::PlayClip(AudioClip* clip, bool loopOff) {
    AudioSource* source = mAudioSource.get();
    if (!source) return;
    if (loopOff) source->loop = false;
    source->SetClip(clip);
    if (clip) source->Play();
}

void BossSoundManager::PlayPreDashAudio() {
    PlayClip(PreDash.get(), true);
}
void BossSoundManager::PlayDashAudio() {
    PlayClip(Dash.get(), false);
}
void BossSoundManager::StopPlayDashAudio() {
    AudioSource* source = mAudioSource.get();
    // Stops the source only while the dash clip is still set on it, so a stun sound started by the
    // collision is not cut off when Dashing ends.
    if (source && source->clip() && source->clip() == Dash.get()) {
        source->loop = false;
        source->Stop();
    }
}
void BossSoundManager::PlaySpawnDogAudio() {
    PlayClip(SpawnDog.get(), true);
}
void BossSoundManager::PlayMeleeAudio() {
    PlayClip(Melee.get(), true);
}
void BossSoundManager::PlayStunAudio() {
    PlayClip(Stun.get(), true);
}
void BossSoundManager::PlayTheLuoiAudio() {
    PlayClip(TheLuoi.get(), false);
}
void BossSoundManager::PlayDieAudio() {
    PlayClip(Die_.get(), false);
}

void BossSoundManager::Update() {
    NavMeshAgent* nav = navMeshAgent.get();
    if (!nav) return;
    // Distance is estimated from the agent's set speed, not its real velocity. With a speed of 4
    // and a StepInterval of 2, a step falls due about every 0.5 s.
    if (nav->velocity() != Vector3::zero && nav->hasPath() && nav->isOnNavMesh())
        m_StepCycle += nav->speed * Time::deltaTime();
    if (m_StepCycle <= m_NextStep) return;
    m_NextStep = m_StepCycle + StepInterval;
    // Advances even when the step stays silent because the source is busy, so that clip is passed
    // over.
    ++walkSoundIdx;
    AudioSource* source = mAudioSource.get();
    if (!source || source->isPlaying()) return;
    if (Walk.empty()) {
        if (!warnedNoWalk_)
            UlqDebug::LogWarning("BossSoundManager: no walk clips; the boss's steps are silent");
        warnedNoWalk_ = true;
        return;
    }
    // The step clips in turn, however many there are.
    const size_t n = Walk.size();
    // The index was raised before its use, so three clips play in the order 1, 2, 0.
    AudioClip* clip = Walk[static_cast<size_t>(walkSoundIdx) % n].get();
    source->SetClip(clip);
    if (clip) source->Play();
}

TAVIK_REGISTER(BossSoundManager, Behaviour) {
    using B = BossSoundManager;
    c.Field("PreDash", &B::PreDash);
    c.Field("Dash", &B::Dash);
    c.Field("SpawnDog", &B::SpawnDog);
    c.Field("Melee", &B::Melee);
    c.Field("Stun", &B::Stun);
    c.Field("Walk", &B::Walk);
    c.Field("Die", &B::Die_);
    c.Field("TheLuoi", &B::TheLuoi);
    c.Field("StepInterval", &B::StepInterval);
    c.Method("PlayPreDashAudio", &B::PlayPreDashAudio);
    c.Method("PlayDashAudio", &B::PlayDashAudio);
    c.Method("StopPlayDashAudio", &B::StopPlayDashAudio);
    c.Method("PlaySpawnDogAudio", &B::PlaySpawnDogAudio);
    c.Method("PlayMeleeAudio", &B::PlayMeleeAudio);
    c.Method("PlayStunAudio", &B::PlayStunAudio);
    c.Method("PlayTheLuoiAudio", &B::PlayTheLuoiAudio);
    c.Method("PlayDieAudio", &B::PlayDieAudio);
    c.Method("PlayWalkAudio", &B::PlayWalkAudio);
}

}  // namespace game
