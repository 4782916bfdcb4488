#pragma once
// The transformer's troop drop: wakes the enemy spawner on its own object for SpawnLinhDuTime
// seconds (with a fresh spawn count each action), then puts it to sleep.
#include "bosses/TransformerSkillBase.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/Handle.h"

namespace engine {
class AudioSource;
}

namespace game {

class IZombieSwarmSpawner;

class TransformerSkillThaLinh : public TransformerSkillBase {
public:
    float SpawnLinhDuTime = 10;
    engine::Ref<engine::AudioClip> AudioClip;
    Handle<IZombieSwarmSpawner> mZombieSwarmSpawner;
    engine::Ref<engine::AudioSource> mAudioSource;
    float mSpawnTimeRemain = 0;

    void init() override;
    void DoAction() override;
    void Update() override;
};

}  // namespace game
