#pragma once
// The transformer's sweeping beam: per action one sweep of TimeRLazerRotate seconds from 30° left
// to 30° right of the player (aimed at height 0.65), killing from its first frame.
#include "bosses/TransformerSkillBase.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/Handle.h"

namespace engine {
class AudioSource;
class LineRenderer;
}

namespace game {

class ITavikFPSController;

class TransformerSkillLazer : public TransformerSkillBase {
public:
    float TimeRLazerRotate = 3;
    engine::Ref<engine::AudioClip> AudioClip;
    bool IsAffectAI = true;

    engine::Ref<engine::LineRenderer> mLineRenderer;
    Handle<ITavikFPSController> mTavikFpsController;
    engine::Ref<engine::AudioSource> mAudioSource;
    bool isRoating = false;
    engine::Vector3 _left, _right;
    float mTimeRotateRemain = 0;  // seconds elapsed in the sweep
    float mScale = 0;             // the sweep's progress, 0 to 1

    void init() override;
    void SetActive() override;
    void DeActive() override;
    void DoAction() override;
    void Update() override;
};

}  // namespace game
