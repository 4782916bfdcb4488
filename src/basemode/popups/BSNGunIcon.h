#pragma once
// One gun of the gun picker's list: the gun's picture, the selection mark and the lock shown while
// the gun is not bought. A tap selects the gun in the open picker.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"

namespace ui {
class UISprite;
}

namespace game {

class BSNGunIcon : public engine::Behaviour {
public:
    engine::Ref<ui::UISprite> gunIcon;
    engine::Ref<engine::GameObject> selectedSprite, lockedIndicator;
    int gunIndex = 0;

    void Init(WeaponName weaponName, int level, int index);
    // The lock shows exactly when the gun is not bought (level 0 or below).
    void DisplayLockedIndicator(int level);
    void OnClickGunIcon();
    void Select();
    void Unselect();
    bool IsSelected() const;
};

}  // namespace game
