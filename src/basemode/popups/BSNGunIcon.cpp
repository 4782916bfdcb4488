/*
 * Shows one gun as an icon that carries its position in the picker's list. Init sets the picture,
 * the lock and that index, and a tap hands the index to PopupBSNGunPicking, which unselects the
 * other icons and selects this one. The selection mark's active state is the sole record of being
 * selected.
 */
#include "basemode/popups/BSNGunIcon.h"

#include "basemode/popups/PopupBSNGunPicking.h"
#include "engine/Serialize.h"
#include "menu/GUIEventButton.h"
#include "menu/MenuHelpers.h"
#include "ui/UISprite.h"

namespace game {

void BSNGunIcon::Init(WeaponName weaponName, int level, int index) {
    if (gunIcon) gunIcon->SetSpriteName(GUIEventButton::WeaponSpriteName(EnumName(weaponName)));
    menu::SetActive(selectedSprite, false);
    DisplayLockedIndicator(level);
    gunIndex = index;
}

void BSNGunIcon::DisplayLockedIndicator(int level) {
    menu::SetActive(lockedIndicator, level <= 0);
}

void BSNGunIcon::OnClickGunIcon() {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->SelectGun(gunIndex);
}

void BSNGunIcon::Select() {
    menu::SetActive(selectedSprite, true);
}

void BSNGunIcon::Unselect() {
    menu::SetActive(selectedSprite, false);
}

// An icon without a mark reports false, since there is nothing else to read the selection from.
bool BSNGunIcon::IsSelected() const {
    return selectedSprite && selectedSprite->activeSelf();
}

}  // namespace game

using engine::Behaviour;
using game::BSNGunIcon;
TAVIK_REGISTER(BSNGunIcon, Behaviour) {
    c.Field("gunIcon", &BSNGunIcon::gunIcon);
    c.Field("selectedSprite", &BSNGunIcon::selectedSprite);
    c.Field("lockedIndicator", &BSNGunIcon::lockedIndicator);
    c.Field("gunIndex", &BSNGunIcon::gunIndex);
    c.Method("OnClickGunIcon", &BSNGunIcon::OnClickGunIcon);
}
