/*
 * Runs a timed debris phase: DoAction shows the force field, starts the countdown and unpauses the
 * child timers, and Update pauses them and calls DeActive when the countdown runs out. DeActive
 * hides the field, so ending the skill by any route hides it too.
 */
#include "bosses/TransformerSkillManhVo.h"

#include "bosses/ForceField.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "missionapi/MissionApi.h"

namespace game {

TAVIK_REGISTER(TransformerSkillManhVo, TransformerSkillBase) {
    using S = TransformerSkillManhVo;
    c.Field("MForceField", &S::MForceField);
    c.Field("SpawingTime", &S::SpawingTime);
}

void TransformerSkillManhVo::init() {
    TransformerSkillBase::init();
    spawnerTimerTriggers.clear();
    // The list is cleared first, so a repeated init does not hold the same timers twice.
    for (ITimerTrigger* t : GetComponentsInChildren<ITimerTrigger>()) spawnerTimerTriggers.emplace_back(t);
    if (!MForceField) MForceField = GetComponentInChildren<ForceField>();
    ShowField(false);
}

void TransformerSkillManhVo::ShowField(bool on) {
    if (MForceField) MForceField->gameObject()->SetActive(on);
}

void TransformerSkillManhVo::SetActive() { TransformerSkillBase::SetActive(); }

void TransformerSkillManhVo::DeActive() {
    TransformerSkillBase::DeActive();
    ShowField(false);
}

void TransformerSkillManhVo::DoAction() {
    TransformerSkillBase::DoAction();
    ShowField(true);
    isSpawing = true;
    mSpawningTimeRemain = SpawingTime;
    for (auto& t : spawnerTimerTriggers)
        if (t) t->SetUnpause();
}

void TransformerSkillManhVo::Update() {
    if (mSpawningTimeRemain <= 0) return;
    mSpawningTimeRemain -= engine::Time::deltaTime();
    // The ending below runs once per action, since later Updates return at the first check. With
    // 10 s and frames of 0.25 s, that is the 40th Update.
    if (mSpawningTimeRemain > 0) return;
    isSpawing = false;
    for (auto& t : spawnerTimerTriggers)
        if (t) t->SetIsPaused(true);
    DeActive();
}

}  // namespace game
