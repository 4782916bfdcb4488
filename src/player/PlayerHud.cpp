// The HUD feed: each frame the player pushes its weapon and interaction state to the HUD root.
#include <fmt/core.h>

#include "foundation/GameEnums.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;
using player::L;

namespace {

// Unlike IsGunMode in the camera code, this includes the crossbow, since it has rounds to count
// although it takes no look movement.
bool ShowsAmmo(WeaponMode m) {
    return m == WeaponMode::PISTOL || m == WeaponMode::SMG || m == WeaponMode::SHOTGUN || m == WeaponMode::RPG7 ||
           m == WeaponMode::CROSSBOW || m == WeaponMode::ASSAULT_RIFLE || m == WeaponMode::SNIPER;
}

}  // namespace

// The item must not be null. The result starts with a space because it is joined to the prompt: a
// named gun with 12 rounds gives its name followed by (12). A nameless item or one without rounds
// leaves that part out.
std::string player::PickPromptSuffix(IPickableItem* item) {
    std::string s;
    const WeaponName name = item->WeaponName();
    const std::string_view nameText = EnumName(name);
    if (name != WeaponName::NONE && !nameText.empty()) s += " " + L(nameText);
    if (ShowsAmmo(item->WeaponMode()) && item->Ammo() > 0) s += fmt::format(" ({})", item->Ammo());
    return s;
}

// Pushes the current state without comparing it with the last frame. A branch that pushes nothing
// therefore leaves the HUD as it was, and later calls replace earlier ones.
void TavikFPSController::ProcessHUD() {
    IGUIManager* gui = IGUIManager::Instance();
    if (!gui) {
        LogMissingOnce("GUIManager", "no HUD: the player's HUD feed is skipped");
        return;
    }
    const WeaponMode mode = CurrentWeaponMode_;

    // 1. Button labels.
    gui->SetThrowBtnText(mode);
    // The jetpack's icon depends on whether there is a melee target, so it is chosen in the last
    // step instead.
    if (mode != WeaponMode::JETPACK) gui->SetFireSprite(mode);

    // 2. Prompts under the crosshair; a later one wins.
    if (atDoorSite && m_AnimationTrigger && !m_AnimationTrigger->IsTriggerAlready())
        gui->SetCrosshairText(L("TAP_TO_OPEN"), false);
    // The text follows the press in Fire2: with the glasses on, the same button takes them off.
    if (atKinhHongNgoaiSite && m_KinhHongNgoai)
        gui->SetCrosshairText(L(m_isUsingKinhHongNgoai ? "TAP_TO_BREAK_DOOR" : "TAP_TO_USE_GLASS"), false);
    if (atRopeSite && !isRoping_) gui->SetCrosshairText(L("TAP_TO_SWING"), false);
    // The prompt is held back while an item is already being picked.
    if (isCanPick && PickItem && !pickingItem) gui->SetCrosshairText(L("TAP_TO_PICK") + player::PickPromptSuffix(PickItem.get()), false);

    // 3. The ability button.
    IFirstBaseGun* gun = GetCurrentFirstGun();
    // The first match wins: blink, hook, the SMG's own grenades, then hand grenades. Driving,
    // roping or holding the RPG7 hides the button, but with blink available nothing is pushed and
    // it keeps its last state.
    if (m_IsDriving || isRoping_ || mode == WeaponMode::RPG7) {
        if (!haveBlink) gui->SetActiveThrowGrenadeButton(false, "", GrenadeButtonMode::GRENADE);
    } else if (haveBlink) {
        gui->SetActiveThrowGrenadeButton(true, L("BLINK"), GrenadeButtonMode::BLINK);
        gui->SetGrenadeText("");
    } else if (haveHooker) {
        gui->SetActiveThrowGrenadeButton(true, L("SHOT_HOOKER"), GrenadeButtonMode::HOOKER);
        gui->SetGrenadeText("");
    } else if (mode == WeaponMode::SMG && gun && gun->m_SecondaryAmmo() > 0) {
        // The SMG's secondary rounds go before hand grenades, so the hand grenades return to the
        // button once those rounds are used up.
        gui->SetActiveThrowGrenadeButton(true, L("SMG_GRE"), GrenadeButtonMode::SMG_GRE);
        gui->SetGrenadeText(fmt::format("{}", gun->m_SecondaryAmmo()));
    } else if (m_CurrentGrenadeAmount_ < 1) {
        gui->SetActiveThrowGrenadeButton(false, "", GrenadeButtonMode::GRENADE);
    } else {
        gui->SetActiveThrowGrenadeButton(true, L("THROW_GRENADE"), GrenadeButtonMode::GRENADE);
        // Up to 99 the number itself is shown; from 100 on, the infinity sign takes its place.
        gui->SetGrenadeText(m_CurrentGrenadeAmount_ > 99 ? "\u221E" : fmt::format("{}", m_CurrentGrenadeAmount_));
    }

    // 4. Crosshair and weapon text.
    const std::string nameText(EnumName(CurrentWeaponName_));
    const std::string modeText(EnumName(mode));
    // A null gun is passed for the modes that have no round count to show.
    auto weaponText = [&](IFirstBaseGun* g) { gui->SetWeaponText(nameText, modeText, g); };
    switch (mode) {
    case WeaponMode::HAND:
        gui->SetCrossHair(CrossHairMode::LightSaber, MeleeTarget ? L("TAP_TO_PUNCH") : "", false);
        weaponText(nullptr);
        break;
    case WeaponMode::THROWABLE:
    case WeaponMode::BOOMERANG:
        weaponText(nullptr);
        gui->SetCrossHair(CrossHairMode::Pistol, "", false);
        break;
    case WeaponMode::PISTOL:
    case WeaponMode::SMG:
    case WeaponMode::SHOTGUN:
    case WeaponMode::RPG7:
    case WeaponMode::CROSSBOW:
    case WeaponMode::ASSAULT_RIFLE:
        // The mode may be set while no gun is found; skipping the update then keeps the last text
        // instead of passing null.
        if (!gun) break;
        weaponText(gun);
        gui->SetCrossHair(CrossHairMode::Pistol, "", false);
        break;
    case WeaponMode::LIGHTSABER:
        gui->SetCrossHair(CrossHairMode::LightSaber, MeleeTarget ? L("TAP_TO_ATTACK") : "", false);
        weaponText(nullptr);
        break;
    case WeaponMode::GRENADE: gui->SetCrossHair(CrossHairMode::ShotGun, "", false); break;
    case WeaponMode::JETPACK:
        // The same test as in Fire: with a target the press punches, so the hand icon is shown,
        // and without one it dashes.
        if (MeleeTarget) {
            gui->SetCrossHair(CrossHairMode::Jetpack, L("TAP_TO_PUNCH"), false);
            gui->SetFireSprite(WeaponMode::HAND);
        } else {
            gui->SetCrossHair(CrossHairMode::Jetpack, "", false);
            gui->SetFireSprite(WeaponMode::JETPACK);
        }
        weaponText(nullptr);
        break;
    case WeaponMode::SNIPER:
        if (!gun) break;
        weaponText(gun);
        // The sniper has the ordinary crosshair until IsLocking is set.
        gui->SetCrossHair(IsLocking ? CrossHairMode::Sniper : CrossHairMode::Pistol, "", false);
        break;
    case WeaponMode::HOOKER:
    // These modes push no crosshair or weapon text, so what the previous mode showed stays on
    // screen.
    case WeaponMode::BLINK: break;
    }
}

}  // namespace game
