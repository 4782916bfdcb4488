/*
 * Plays two messages from a coroutine on the popup while the game is paused. Create prepares the
 * popup, pauses and starts Play. The end of Play and the back key both go through DestroyPopup, so
 * either way out also lifts the pause.
 */
#include "hud/ExplainTutorialPopup.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "hud/HudHelpers.h"

using namespace engine;

namespace game {

Ref<ExplainTutorialPopup>& ExplainTutorialPopup::Instance() {
    return World::Current().Singleton<ExplainTutorialPopup>();
}

ExplainTutorialPopup* ExplainTutorialPopup::Create() {
    return OpenInstance<ExplainTutorialPopup>(Instance(), "ExplainTutorialPopup",
                                              [](ExplainTutorialPopup& p) {
                                                  // Both start hidden, whatever the template holds, so
                                                  // that Play alone decides when each appears.
                                                  hud::SetActive(p.Message1.get(), false);
                                                  hud::SetActive(p.Message2.get(), false);
                                                  hud::SetPause(true);
                                                  p.StartCoroutine(p.Play());
                                              });
}

void ExplainTutorialPopup::DestroyPopup() {
    // The pause is lifted before the popup closes and without checking that one is open.
    hud::SetPause(false);
    CloseInstance(Instance(), true);
}

Routine ExplainTutorialPopup::Play() {
    hud::SetActive(Message1.get(), true);
    // A wait in game time would not end during the pause. With the default delays the second
    // message joins the first at 2.5 s and the popup closes at 5 s.
    co_await Utils::WaitForRealSeconds(DelayShowMessage2);
    hud::SetActive(Message2.get(), true);
    co_await Utils::WaitForRealSeconds(DelayHideMesage2);
    DestroyPopup();
}

}  // namespace game

using game::ExplainTutorialPopup;
using game::PopupBase;
TAVIK_REGISTER(ExplainTutorialPopup, PopupBase) {
    c.Field("Message1", &ExplainTutorialPopup::Message1);
    c.Field("Message2", &ExplainTutorialPopup::Message2);
    c.Field("DelayShowMessage2", &ExplainTutorialPopup::DelayShowMessage2);
    c.Field("DelayHideMesage2", &ExplainTutorialPopup::DelayHideMesage2);
    c.Method("OnBackBtnClick", &ExplainTutorialPopup::OnBackBtnClick);
}
