#pragma once
// The weapon of an armed enemy and its drop: the gun builds its held model and takes its fire sound
// from the weapon named here, and at the enemy's death the weapon falls as a pickup with some
// ammunition. At creation it also dresses the enemy in a random body of its model group (or the
// plastic soldier's during the plastic-army event), drawn from the scene's AIVisualManager.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/GameEnums.h"
#include "missionapi/IDamageModel.h"

namespace game {

class GunScript;

class AIDrop : public engine::Behaviour, public IAIDrop {
public:
    // The drop appears this far ahead of the muzzle.
    static constexpr float kDropAhead = 0.5f;

    // ---- designer settings
    WeaponName m_WeaponName_ = WeaponName::NONE;  // NONE: unarmed, no drop
    int ModelGroup = 0;  // 0: keep the model's own body; 2, 3: those lists; else the first
    int DropAmmo_ = 0;   // 0 or less: no drop
    bool DropRedVersion = false;
    float AutoDestroyTimer = 0;  // above 1: the pickup goes after this many seconds
    engine::Ref<engine::Transform> GunRoot_;
    bool m_IsShield_ = false;  // no behaviour attached

    void Awake() override;

    // ---- IAIDrop
    WeaponName m_WeaponName() const override { return m_WeaponName_; }
    WeaponMode m_WeaponMode() const override { return m_WeaponMode_; }
    bool m_IsShield() const override { return m_IsShield_; }
    engine::Transform* GunRoot() const override { return GunRoot_.get(); }
    int DropAmmo() const override { return DropAmmo_; }
    void SetDropAmmo(int ammo) override { DropAmmo_ = ammo; }
    void OnAIDie(engine::Vector3 position) override;

    // The drop at death, ahead of the gun's muzzle and turned as it is.
    void OnAIDie(GunScript* gun);
    // The fire sound of the weapon (the mission's per-weapon clip).
    engine::AudioClip* GetFireAudioClip() const;
    // The pickup template of the weapon (the grenade in the grenade-only event, the red variant when asked).
    engine::GameObject* LoadDropPrefab() const;

private:
    void Drop(engine::Vector3 position, engine::Quaternion rotation);

    WeaponMode m_WeaponMode_ = WeaponMode::HAND;
    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMesh;
};

// The body variants of the scene's model groups, on the scene object named "AIVisualManager".
class AIVisualManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "AIVisualManager";
    static constexpr const char* kPlasticArmyMesh = "Prefabs/SpecialEnemy/PlasticArmyMesh";

    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ModelList1;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ModelList2;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ModelList3;

    // The scene's manager (looked up by its object's name on first use, then kept); null without.
    static AIVisualManager* Instance();

    // A body for an enemy of that group and team: the plastic soldier's during the plastic-army
    // event (not for team 2), else a random one of the group's list; null (logged) when the list is empty.
    engine::SkinnedMeshRenderer* GetMesh(int group, int team_id);
    // The first body of the group's list, or null.
    engine::SkinnedMeshRenderer* GetFirstMesh(int group);

private:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& ListOf(int group);
};

}  // namespace game
