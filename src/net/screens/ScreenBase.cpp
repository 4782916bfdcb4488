/*
 * Runs a screen's firstTimeInit on its first OnActive only; the flag is set after it returns, and
 * later activations do nothing here.
 */
#include "net/screens/ScreenBase.h"

#include "engine/Serialize.h"

namespace game {

void ScreenBase::OnActive() {
    if (isFirstTimeInitialized) return;
    firstTimeInit();
    isFirstTimeInitialized = true;
}

}  // namespace game

using game::ScreenBase;
using engine::Behaviour;
TAVIK_REGISTER(ScreenBase, Behaviour) {
    c.Field("screenId", &ScreenBase::screenId);
    c.Method("OnActive", &ScreenBase::OnActive);
}
