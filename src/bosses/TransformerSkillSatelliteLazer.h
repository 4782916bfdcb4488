#pragma once
// The transformer's descending beam: the hatches open, a second later a beam appears that blinks
// for BlinkTime without killing, then follows a point 5 m beyond the player at up to `speed` m/s
// and kills, until TimeActiveLazer is over; every open request it made is closed then.
#include "bosses/TransformerSkillBase.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/Handle.h"

namespace engine {
class AudioSource;
class LineRenderer;
}

namespace game {

class ITavikFPSController;
class TransformerBossAnimation;

class TransformerSkillSatelliteLazer : public TransformerSkillBase {
public:
    float BlinkTime = 2;
    float BlinkRate = 5;
    float speed = 5;
    float TimeActiveLazer = 10;
    engine::Ref<engine::AudioClip> AudioClip;
    bool IsAffectAI = true;
    engine::Ref<TransformerBossAnimation> BossAnimation;

    engine::Ref<engine::LineRenderer> mLineRenderer;
    Handle<ITavikFPSController> mTavikFpsController;
    engine::Ref<engine::AudioSource> mAudioSource;
    float count = 0;
    float mBlinkTimeRemain = 0;
    float mTimeLazerActiveRemain = 0;
    engine::Vector3 mCurrentPos;

    void init() override;
    void SetActive() override;
    void DeActive() override;
    void DoAction() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Opening();
    // The point 5 m beyond the player's chest on the line from the skill through it.
    bool TargetPoint(engine::Vector3& out);
    void CloseHatches();
    int openRequests_ = 0;  // open requests of this skill not closed yet
};

}  // namespace game
