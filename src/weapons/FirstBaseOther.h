#pragma once
// A lighter base for held items that are not guns: ammunition, the player, a class sound, the
// animator's run, firing and throw identifiers, and the pick-up flag. Nothing of its own runs each
// frame.
#include "engine/Component.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "foundation/GameEnums.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"

namespace game {

class FirstBaseOther : public engine::Behaviour {
public:
    int m_Ammo = 10;
    WeaponMode mode = WeaponMode::HAND;
    Handle<ITavikFPSController> controller;
    engine::Ref<engine::AudioClip> m_FireSound;
    float FireSoundDistance = 30;
    engine::Ref<engine::Animator> m_Animator;
    int AnimRunHash = 0, AnimFiringHash = 0, AnimNemLuuHash = 0;
    bool IsGetFromPick = false;

    virtual bool CanAim() { return false; }
    virtual void init();
    void SetGetFromPick() { IsGetFromPick = true; }
    void InitWeapon(ITavikFPSController* player, int ammo) {
        controller = player;
        m_Ammo = ammo;
    }
    void SetAmmo(int ammo) { m_Ammo = ammo; }
    int GetAmmo() const { return m_Ammo; }
    void OnNemLuu();
};

}  // namespace game
