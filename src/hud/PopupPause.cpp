/*
 * Stops the game's time while a single pause popup is open and offers the ways out of it. Create
 * pauses and DestroyPopup undoes that. Each button handler calls DestroyPopup first and only then
 * opens another popup or leaves the mission, so whatever comes next starts with time running.
 */
#include "hud/PopupPause.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/SettingManager.h"
#include "hud/HudHelpers.h"
#include "hud/PopupCostumUI.h"
#include "missionapi/IMission.h"
#include "net/popups/PopupSetting.h"

using namespace engine;

namespace game {

Ref<PopupPause>& PopupPause::Instance() {
    return World::Current().Singleton<PopupPause>();
}

PopupPause* PopupPause::Create() {
    PopupPause* p = OpenInstance<PopupPause>(Instance(), "PopupPause");
    // Time stops only when a popup was really obtained; otherwise the player would face a frozen
    // game with no button to resume it.
    if (p) hud::SetPause(true);
    return p;
}

void PopupPause::DestroyPopup() {
    hud::SetPause(false);
    // May be null: time and audio are still restored, and only the object's teardown is skipped.
    PopupPause* p = Instance().get();
    PopupBase::DestroyPopup(p);
    if (SettingManager* settings = SettingManager::Instance().get()) settings->ResumeAllAudioSource();
    if (p) {
        p->gameObject()->SetActive(false);
        Destroy(p->gameObject());
    }
    Instance() = nullptr;
}

void PopupPause::OnResumeClick() {
    DestroyPopup();
}

void PopupPause::OnSettingClick() {
    DestroyPopup();
    PopupSetting::Create();
}

void PopupPause::OnCustomHUDClick() {
    DestroyPopup();
    PopupCostumUI::Create();
}

void PopupPause::OnBackToMenuClick() {
    DestroyPopup();
    // Leaving a boss-mode fight ends it: the end-boss request carries the damage dealt, and the
    // result popup of its reply leads back to the menu.
    if (IGameManager* gm = hud::Manager(); gm && gm->FinishBossFight()) return;
    // Reached when there is no game manager or FinishBossFight returned false.
    hud::LoadSceneMain();
}

}  // namespace game

using game::PopupBase;
using game::PopupPause;
TAVIK_REGISTER(PopupPause, PopupBase) {
    c.Method("OnResumeClick", &PopupPause::OnResumeClick);
    c.Method("OnSettingClick", &PopupPause::OnSettingClick);
    c.Method("OnCustomHUDClick", &PopupPause::OnCustomHUDClick);
    c.Method("OnBackToMenuClick", &PopupPause::OnBackToMenuClick);
    c.Method("OnBackBtnClick", &PopupPause::OnBackBtnClick);
}
