#pragma once
// The transformer's laser net: the hatches open, then beams toward distinct random ground points
// are made 3 s apart, each living BomXangTime seconds and killing after its warning blink; the net
// closes and ends BomXangTime after the loop of beams.
#include <vector>

#include "bosses/TransformerSkillBase.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class LineRenderer;
}

namespace game {

class TransformerBossAnimation;
class TransformerLazerUnit;

class TransformerSkillBomXang : public TransformerSkillBase {
public:
    std::vector<engine::Ref<engine::Transform>> RandomPositionList;
    int NumberBomXangEachTurn = 3;
    engine::Ref<engine::GameObject> LazerUnitPrefab;  // template with a TransformerLazerUnit
    engine::Ref<engine::LineRenderer> mLineRenderer;
    float BomXangTime = 10;
    engine::Ref<engine::AudioClip> AudioClip;
    engine::Ref<TransformerBossAnimation> BossAnimation;

    engine::Ref<engine::AudioSource> mAudioSource;
    std::vector<engine::Ref<TransformerLazerUnit>> ListLaser;

    void init() override;
    void SetActive() override;
    void DeActive() override;
    void DoAction() override;
    void Update() override {}
    void OnDisable() override;

    // Drops destroyed beams, then moves the rest to start at the skill's current position.
    void UpdateLaserUnit();
    // Up to NumberBomXangEachTurn distinct live entries of RandomPositionList, in random order.
    std::vector<engine::Ref<engine::Transform>> ChooseGroundPoints() const;

private:
    engine::Routine Net(std::vector<engine::Ref<engine::Transform>> points);
    void CloseHatches();
    int openRequests_ = 0;
};

}  // namespace game
