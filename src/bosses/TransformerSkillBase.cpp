/*
 * Holds the running flag and ties it to the callbacks. DoAction goes through the virtual SetActive
 * before the start callbacks, so an override's own activation is done by the time they run.
 */
#include "bosses/TransformerSkillBase.h"

#include "bosses/BossCommon.h"
#include "engine/Serialize.h"

namespace game {

TAVIK_REGISTER(TransformerSkillBase, engine::Behaviour) {
    using S = TransformerSkillBase;
    c.Field("StartSkillEventDelegates", &S::StartSkillEventDelegates);
    c.Field("StopSkillEventDelegates", &S::StopSkillEventDelegates);
    c.Method("DoAction", &S::DoAction);
    c.Method("DeActive", &S::DeActive);
}

void TransformerSkillBase::init() { Active = false; }

void TransformerSkillBase::SetActive() { Active = true; }

void TransformerSkillBase::DeActive() {
    // Cleared first, so a stop callback already sees the skill as not running.
    Active = false;
    bosses::RunIfAny(StopSkillEventDelegates);
}

void TransformerSkillBase::DoAction() {
    SetActive();
    bosses::RunIfAny(StartSkillEventDelegates);
}

}  // namespace game
