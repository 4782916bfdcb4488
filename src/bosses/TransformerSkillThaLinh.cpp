/*
 * Opens a time window for the enemy spawner: DoAction sets the countdown, resets and unpauses the
 * spawner and plays the clip, and Update pauses the spawner and calls DeActive when time is up.
 * Without a spawner the window still runs and ends normally.
 */
#include "bosses/TransformerSkillThaLinh.h"

#include "bosses/BossCommon.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "missionapi/MissionApi.h"

namespace game {

TAVIK_REGISTER(TransformerSkillThaLinh, TransformerSkillBase) {
    using S = TransformerSkillThaLinh;
    c.Field("SpawnLinhDuTime", &S::SpawnLinhDuTime);
    c.Field("AudioClip", &S::AudioClip);
}

void TransformerSkillThaLinh::init() {
    TransformerSkillBase::init();
    mZombieSwarmSpawner = GetComponent<IZombieSwarmSpawner>();
    if (!mZombieSwarmSpawner)
        LogMissingOnce("TransformerSkillThaLinh.ZombieSwarmSpawner", "a troop drop without a spawner drops nobody");
    mAudioSource = bosses::AddSource(gameObject());
}

void TransformerSkillThaLinh::DoAction() {
    TransformerSkillBase::DoAction();
    mSpawnTimeRemain = SpawnLinhDuTime;
    if (mZombieSwarmSpawner) {
        // The reset comes before UnPause, so the spawner wakes with its count already cleared.
        mZombieSwarmSpawner->ResetEnemySpawned();
        mZombieSwarmSpawner->UnPause();
    }
    bosses::PlayClip(mAudioSource, AudioClip);
}

void TransformerSkillThaLinh::Update() {
    // Zero or less means no drop is running, which keeps the pause below to once per action.
    if (mSpawnTimeRemain <= 0) return;
    mSpawnTimeRemain -= engine::Time::deltaTime();
    if (mSpawnTimeRemain > 0) return;
    if (mZombieSwarmSpawner) mZombieSwarmSpawner->SetPause();
    DeActive();
}

}  // namespace game
