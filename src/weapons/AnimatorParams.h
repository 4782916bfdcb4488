#pragma once
// Animator parameters as the weapons set them: nothing without an animator, and nothing for a
// parameter the model's controller does not have (weapon models share one set of names, and not
// every model animates every one of them).
#include "engine/anim/Animator.h"

namespace game::anim {

inline void SetFloat(engine::Animator* a, int hash, float v) {
    if (a && a->HasParameter(hash)) a->SetFloat(hash, v);
}
inline void SetInteger(engine::Animator* a, int hash, int v) {
    if (a && a->HasParameter(hash)) a->SetInteger(hash, v);
}
inline void SetBool(engine::Animator* a, int hash, bool v) {
    if (a && a->HasParameter(hash)) a->SetBool(hash, v);
}
inline void SetTrigger(engine::Animator* a, int hash) {
    if (a && a->HasParameter(hash)) a->SetTrigger(hash);
}

}  // namespace game::anim
