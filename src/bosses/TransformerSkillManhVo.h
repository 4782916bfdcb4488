#pragma once
// The transformer's debris skill: shows its force field and wakes its timed spawners for
// SpawingTime seconds, then pauses them and hides the field.
#include <vector>

#include "bosses/TransformerSkillBase.h"
#include "engine/Object.h"
#include "missionapi/Handle.h"

namespace game {

class ForceField;
class ITimerTrigger;

class TransformerSkillManhVo : public TransformerSkillBase {
public:
    engine::Ref<ForceField> MForceField;
    float SpawingTime = 10;
    std::vector<Handle<ITimerTrigger>> spawnerTimerTriggers;
    bool isSpawing = false;
    float mSpawningTimeRemain = 0;

    void init() override;
    void SetActive() override;
    void DeActive() override;
    void DoAction() override;
    void Update() override;

private:
    void ShowField(bool on);
};

}  // namespace game
