#pragma once
// Pickups: the one component every pickable object carries (PickableItem: it registers with the
// player, adds the unlock bonus, shows its marker and model, tells whether and at what angle it can
// be taken, flies to the player and goes), the spawner of a weapon pickable (PickableSpawner), the
// counter of items collected toward a goal (ItemAutoPickManager) and the gun rack of a boss arena
// (InteractItem).
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/AudioHelpers.h"
#include "foundation/GameEnums.h"
#include "missionapi/Handle.h"
#include "missionapi/IHud.h"
#include "missionapi/ILevel.h"
#include "missionapi/IPlayer.h"

namespace game {

class PickableItem : public engine::Behaviour, public IPickableItem {
public:
    static constexpr const char* kDropGrenadePath = "Prefabs/Pickable/DropGrenade";
    static constexpr const char* kPickSoundPath = "Sounds/PickItem";

    std::string Name;
    game::WeaponName m_WeaponName = game::WeaponName::NONE;  // designer field "WeaponName"
    game::WeaponMode m_WeaponMode = game::WeaponMode::HAND;  // designer field "WeaponMode"
    int m_Ammo = 3;                                          // designer field "Ammo"
    int m_ThrowDamage = 1;                                   // designer field "ThrowDamage"
    float StunDuration = 3;
    int m_SecondaryAmmo = -100;
    bool isPicking = false;
    engine::Ref<engine::GameObject> pickOwner;
    float pickDelay = 0;
    engine::Vector3 startPos;
    float pickTimer = 0;
    std::vector<engine::Ref<engine::MeshRenderer>> ListRenderer;
    bool IsVisualOn = true;
    bool IsCanSeeFromFar = false;
    engine::Vector3 m_ThrowableLocalPos;  // designer field "ThrowableLocalPos"
    engine::Vector3 m_THrowableLocalEul;  // designer field "THrowableLocalEul"
    Handle<IPickableIndicator> mPickableIndicator;
    engine::CallbackList OnPickupEvent;
    bool m_bsnEquippedGun = false;  // designer field "bsnEquippedGun"
    bool m_IsGunThrew = false;      // designer field "IsGunThrew"

    // The unlock bonus added to Ammo when the item started (0 without one).
    int AmmoBonus() const { return bonus_; }
    // The pick range from the camera, by the item's kind and the player's unlocks.
    float PickRange() const;
    void SetVisual(bool val);

    // IPickableItem
    game::WeaponMode WeaponMode() const override { return m_WeaponMode; }
    game::WeaponName WeaponName() const override { return m_WeaponName; }
    int Ammo() const override { return m_Ammo; }
    void SetAmmo(int ammo) override { m_Ammo = ammo; }
    int GetSecondaryAmmo() const override { return m_SecondaryAmmo; }
    void SetSecondaryAmmo(int ammo) override { m_SecondaryAmmo = ammo; }
    bool IsGunThrew() const override { return m_IsGunThrew; }
    void SetIsGunThrew(bool value) override { m_IsGunThrew = value; }
    bool bsnEquippedGun() const override { return m_bsnEquippedGun; }
    void SetBsnEquippedGun(bool value) override { m_bsnEquippedGun = value; }
    engine::Vector3 ThrowableLocalPos() const override { return m_ThrowableLocalPos; }
    engine::Vector3 THrowableLocalEul() const override { return m_THrowableLocalEul; }
    int ThrowDamage() const override { return m_ThrowDamage; }
    float CanPick() override;
    void Pick(float delay, engine::GameObject* owner) override;
    void Destroy() override;
    void ShowPickableIndicator(bool highlight) override;
    void HidePickableIndicator() override;
    void ClearGreen() override;
    void CreateSound(engine::AudioSource* source) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CollectRenderers();
    void CreateIndicator();
    int bonus_ = 0;
    Handle<ITavikFPSController> registeredWith_;
};

class PickableSpawner : public engine::Behaviour {
public:
    game::WeaponName m_WeaponName = game::WeaponName::NONE;  // designer field "WeaponName"
    std::vector<game::WeaponName> ListWeaponNamesExcept;
    int DropAmmo = 0;

    // A weapon pickable at the spawner; a name is drawn from those the exclusions allow when none
    // is set or exclusions are given, and nothing spawns when they allow none.
    void Spawn();
};

class ItemAutoPickManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "ItemAutoPickManager";
    int alreadyPicked = 0;
    int MaxItemToPick = 4;
    engine::CallbackList OnFinishPickItems;

    // The kept manager while it lives, else the one on the scene object "ItemAutoPickManager".
    static ItemAutoPickManager* Instance();
    void PickedItem();
};

class InteractItem : public engine::Behaviour, public IInteractItem {
public:
    static constexpr const char* kEffectPath = "FX/Prefabs/EFF_DustBreak_02";
    engine::Ref<engine::GameObject> GunObject;
    engine::Ref<engine::GameObject> GiaDoObject;
    std::vector<engine::Ref<engine::GameObject>> DestroyObjects;
    engine::CallbackList OnDestroyEvent;
    engine::Ref<PlayAudioClip> mPlayAudioClip;
    bool IsAlreadyDrop = false;

    void DropGuns() override;
    void Destroy() override;
    // The gun and its holder fall (only the first time).
    void DropAGun();
    void CreateEff();

    void Start() override;

private:
    void PlayFirstClip();
};

}  // namespace game
