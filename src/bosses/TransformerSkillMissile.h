#pragma once
// The transformer's missile rain: per action, NumberOfMissile missiles 3 s apart, each placed 20 m
// above a random point near the player, with a ground marker; the skill is idle again once the
// barrage has ended.
#include "bosses/TransformerSkillBase.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/Handle.h"

namespace engine {
class AudioSource;
}

namespace game {

class ITavikFPSController;

class TransformerSkillMissile : public TransformerSkillBase {
public:
    float Radius = 5;
    int NumberOfMissile = 8;
    engine::Ref<engine::GameObject> MissilePrefab;  // template
    engine::Ref<engine::GameObject> WarningPrefab;  // template, may be absent
    engine::Ref<engine::AudioClip> AudioClip;
    engine::Ref<engine::AudioSource> mAudioSource;
    Handle<ITavikFPSController> mTavikFpsController;

    void init() override;
    void SetActive() override;
    void DeActive() override;
    void DoAction() override;
    void Update() override {}

private:
    engine::Routine Barrage();
};

}  // namespace game
