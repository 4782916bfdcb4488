/*
 * Keeps one hit overlay per World: opening goes through the instance slot, then sets how long the
 * alpha tween runs, and both ways of closing end in the same call.
 */
#include "hud/BloodSpatterPopup.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "hud/HudHelpers.h"
#include "ui/TweenAlpha.h"

using namespace engine;

namespace game {

Ref<BloodSpatterPopup>& BloodSpatterPopup::Instance() {
    return World::Current().Singleton<BloodSpatterPopup>();
}

BloodSpatterPopup* BloodSpatterPopup::Create() {
    BloodSpatterPopup* p = OpenInstance<BloodSpatterPopup>(Instance(), "BloodSpatterPopup");
    // The opened popup may be null; the caller then gets that null and no fade is set.
    if (p) p->Init();
    return p;
}

void BloodSpatterPopup::DestroyPopup() {
    CloseInstance(Instance(), true);
}

void BloodSpatterPopup::Init() {
    ui::TweenAlpha* fade = gameObject()->GetComponentInChildren<ui::TweenAlpha>(true);
    // A template with no alpha tween still opens; just the duration is skipped.
    if (!fade) return;
    fade->duration = hud::InFirstStoryChapter() ? kFadeFirstChapter : kFade;
}

void BloodSpatterPopup::OnBackBtnClick() {
    DestroyPopup();
}

}  // namespace game

using game::BloodSpatterPopup;
using game::PopupBase;
TAVIK_REGISTER(BloodSpatterPopup, PopupBase) {
    c.Method("OnBackBtnClick", &BloodSpatterPopup::OnBackBtnClick);
}
