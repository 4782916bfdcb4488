/*
 * Looks up the animator of a held item and hashes its parameter names once in init, which must run
 * before OnNemLuu because the throw trigger is set through that stored hash.
 */
#include "weapons/FirstBaseOther.h"

#include "engine/Serialize.h"
#include "weapons/AnimatorParams.h"

using namespace engine;

namespace game {

void FirstBaseOther::init() {
    m_Animator = GetComponent<Animator>();
    // Without an animator the three identifiers keep their initial 0.
    if (!m_Animator) return;
    AnimRunHash = Animator::StringToHash("IsRun");
    AnimFiringHash = Animator::StringToHash("firing");
    AnimNemLuuHash = Animator::StringToHash("nemluu");
}

void FirstBaseOther::OnNemLuu() {
    anim::SetTrigger(m_Animator.get(), AnimNemLuuHash);
}

}  // namespace game

using game::FirstBaseOther;
TAVIK_REGISTER(FirstBaseOther, Behaviour) {
    c.Field("m_Ammo", &FirstBaseOther::m_Ammo);
    c.Field("mode", &FirstBaseOther::mode);
    c.Field("FireSoundDistance", &FirstBaseOther::FireSoundDistance);
    c.Method("OnNemLuu", &FirstBaseOther::OnNemLuu);
}
