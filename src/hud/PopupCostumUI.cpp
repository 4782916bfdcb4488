/*
 * Edits the control placement on copies, so nothing is stored until the player saves. Create opens
 * the popup, then pauses and tells GUIManager that the editor is open; Start puts the copies at
 * their stored places. Save writes each copy's local position and scale back, reset only moves the
 * copies, and both save and cancel end in DestroyPopup, which undoes what Create did.
 */
#include "hud/PopupCostumUI.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "hud/GUIManager.h"
#include "hud/HudHelpers.h"
#include "hud/TavikCustomUI.h"

using namespace engine;

namespace game {

Ref<PopupCostumUI>& PopupCostumUI::Instance() {
    return World::Current().Singleton<PopupCostumUI>();
}

PopupCostumUI* PopupCostumUI::Create() {
    PopupCostumUI* p = OpenInstance<PopupCostumUI>(Instance(), "PopupCostumUI");
    // Returns before pausing: with no editor open, nothing here would lift the pause again.
    if (!p) return nullptr;
    hud::SetPause(true);
    if (GUIManager* gui = GUIManager::Instance()) gui->OpenCustomHUDPopup();
    return p;
}

void PopupCostumUI::DestroyPopup() {
    if (GUIManager* gui = GUIManager::Instance()) gui->CloseCustomHUDPopup();
    hud::SetPause(false);
    CloseInstance(Instance(), true);
}

GameObject* PopupCostumUI::Copy(CustomUIType type) const {
    return ControlOf(*this, type);
}

void PopupCostumUI::Start() {
    RepositionAndResize();
}

void PopupCostumUI::RepositionAndResize() {
    for (CustomUIType type : TavikCustomUI::kTypes)
        if (auto placement = TavikCustomUI::GetUICustomData(type))
            TavikCustomUI::Apply(Copy(type), *placement);
}

void PopupCostumUI::OnSaveBtnClick() {
    UlqDebug::Log("Save Custom UI Data");
    for (CustomUIType type : TavikCustomUI::kTypes) {
        GameObject* copy = Copy(type);
        // The transform is read directly below, so a missing copy has to be skipped; its stored
        // value stays as it was.
        if (!copy) continue;
        TavikCustomUI::SetUICustomData(type, copy->transform()->localPosition(),
                                       copy->transform()->localScale());
    }
    // Has to follow the loop, as closing brings back the live layout from the stored values.
    DestroyPopup();
}

void PopupCostumUI::OnCancelBtnClock() {
    DestroyPopup();
}

// Applies the presets to the copies without storing them, so a cancel afterwards still keeps the
// saved layout.
void PopupCostumUI::OnResetBtnClick() {
    for (CustomUIType type : TavikCustomUI::kTypes)
        if (auto preset = TavikCustomUI::GetPresetData(type)) TavikCustomUI::Apply(Copy(type), *preset);
}

}  // namespace game

using game::PopupBase;
using game::PopupCostumUI;
TAVIK_REGISTER(PopupCostumUI, PopupBase) {
    c.Field("LockBtn", &PopupCostumUI::LockBtn);
    c.Field("JoyStick", &PopupCostumUI::JoyStick);
    c.Field("JumpBtn", &PopupCostumUI::JumpBtn);
    c.Field("FireBtn", &PopupCostumUI::FireBtn);
    c.Field("GrenadeBtn", &PopupCostumUI::GrenadeBtn);
    c.Field("ShieldBtn", &PopupCostumUI::ShieldBtn);
    c.Method("OnSaveBtnClick", &PopupCostumUI::OnSaveBtnClick);
    c.Method("OnCancelBtnClock", &PopupCostumUI::OnCancelBtnClock);
    c.Method("OnResetBtnClick", &PopupCostumUI::OnResetBtnClick);
    c.Method("OnBackBtnClick", &PopupCostumUI::OnBackBtnClick);
}
