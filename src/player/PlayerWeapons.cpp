// Weapon modes and loading: the one way the held weapon changes (SetWeaponMode), the resource
// paths of the first-person weapons and their drops, and the start-of-mission choice between the
// designed weapon and the base-attack gun.
#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/ConfigManager.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// Templates go through the mission manager when there is one, since it keeps a cache. Without it
// the load still works, straight from the resources.
GameObject* LoadThroughManager(const std::string& path) {
    if (IGameManager* gm = IGameManager::Instance()) return gm->LoadGameObject(path);
    LogMissingOnce("GameManager.LoadGameObject", "no mission manager: templates load without its cache");
    return Resources::Load<GameObject>(path);
}

// A new instance of a template under the weapon root, at identity, local scale 1.
GameObject* BuildUnder(GameObject* tmpl, Transform* root, const std::string& what) {
    // A missing template is logged and gives null. SetWeaponMode then goes on with an empty
    // WeaponObj_, so code after a build has to test it.
    if (!tmpl) {
        UlqDebug::LogError("SetWeaponMode: no weapon template for " + what);
        return nullptr;
    }
    GameObject* go = Instantiate(tmpl, root);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition(Vector3::zero);
    go->transform()->SetLocalRotation(Quaternion::identity);
    go->transform()->SetLocalScale(Vector3::one);
    return go;
}

void SetActiveIf(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Stops a picked item from acting on its own while it is held: its behaviour is switched off, and
// its body turns kinematic so that physics does not pull it out of the hand. Either part may be
// absent.
void MakePropHeld(IPickableItem* item) {
    if (Behaviour* b = BehaviourOf(item)) b->SetEnabled(false);
    if (GameObject* go = GameObjectOf(item))
        if (auto* body = go->GetComponent<Rigidbody>()) body->isKinematic = true;
}

}  // namespace

// The weapon that stands in when a mode comes without a name. Modes outside this list, such as
// HAND or GRENADE, keep NONE.
WeaponName TavikFPSController::GetDefaultWeaponName(WeaponMode mode) {
    switch (mode) {
    case WeaponMode::LIGHTSABER: return WeaponName::LIGHTSABER;
    case WeaponMode::JETPACK: return WeaponName::JETPACK;
    case WeaponMode::CROSSBOW: return WeaponName::CROSSBOW;
    case WeaponMode::SNIPER: return WeaponName::SR_AWP;
    case WeaponMode::SHOTGUN: return WeaponName::SHOTGUN_MOSSBERG500;
    case WeaponMode::RPG7: return WeaponName::AT_RPG7;
    case WeaponMode::SMG: return WeaponName::SMG_BIZON;
    case WeaponMode::ASSAULT_RIFLE: return WeaponName::AR_AK47;
    case WeaponMode::PISTOL: return WeaponName::PISTOL_GLOCK17;
    default: return WeaponName::NONE;
    }
}

// The path is the first-weapon prefix plus the weapon's enum text, with a suffix for an unlocked
// variant. An SMG with no name and SMG_SPECIAL1 unlocked resolves to SMG_BIZON and then gets
// "_GRE". The suffix applies to whichever SMG or pistol is asked for, so each of them needs an
// asset under the suffixed name too.
std::string TavikFPSController::GetWeaponPrefabPath(WeaponMode mode, WeaponName name) const {
    if (mode == WeaponMode::THROWABLE) return std::string(names::kPrefabFirstWeaponPrefix) + "THROWABLE";
    if (mode == WeaponMode::HAND) return std::string(names::kPrefabFirstWeaponPrefix) + "MLE_FREE";
    if (name == WeaponName::NONE) name = GetDefaultWeaponName(mode);
    std::string text(EnumName(name));
    if (mode == WeaponMode::SMG && player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::SMG_SPECIAL1)) text += "_GRE";
    if (mode == WeaponMode::PISTOL && player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::PIS_SPECIAL1)) text += "_DUAL";
    return std::string(names::kPrefabFirstWeaponPrefix) + text;
}

GameObject* TavikFPSController::LoadWeapon(WeaponMode mode, WeaponName name) {
    // Modes held without a weapon template of their own (no object, or the picked boomerang
    // itself): there is nothing to load, and no path of theirs names an asset.
    if (mode == WeaponMode::HOOKER || mode == WeaponMode::BLINK || mode == WeaponMode::BOOMERANG)
        return nullptr;
    if (name == WeaponName::NONE) name = GetDefaultWeaponName(mode);
    return LoadThroughManager(GetWeaponPrefabPath(mode, name));
}

// Only these seven gun modes have a drop; the others return null without a load. No unlock suffix
// is added, so an upgraded gun drops the same object as a plain one.
GameObject* TavikFPSController::LoadDropWeapon(WeaponMode mode, WeaponName name) {
    switch (mode) {
    case WeaponMode::PISTOL:
    case WeaponMode::SMG:
    case WeaponMode::SHOTGUN:
    case WeaponMode::RPG7:
    case WeaponMode::CROSSBOW:
    case WeaponMode::ASSAULT_RIFLE:
    case WeaponMode::SNIPER: break;
    default: return nullptr;
    }
    if (name == WeaponName::NONE) name = GetDefaultWeaponName(mode);
    return LoadThroughManager(std::string(names::kPrefabDropPrefix) + std::string(EnumName(name)));
}

// Builds the weapon now held in the two current-weapon fields, with the designed rounds and no
// pickup. EquipBsnGun resets those fields, so the choice between it and DontEquipBsnGun must come
// before this call.
void TavikFPSController::Validate() {
    LoadDropWeapon(CurrentWeaponMode_, CurrentWeaponName_);
    SetWeaponMode(CurrentWeaponMode_, CurrentWeaponName_, StartAmmo, nullptr);
}

bool TavikFPSController::IsEquippedGunIgnored() const {
    Scene* active = SceneManager::GetActiveScene();
    return IsEquippedGunIgnoredFor(player::MissionType(), active ? active->name() : std::string());
}

// True means that the mission keeps its designed weapon. BOSS, ENDLESS and BSN answer false at
// once. FARM and CHALLENGE test the scene name first and, when it is not listed, still fall
// through to the story code test, so a farm scene can be protected by either table.
bool TavikFPSController::IsEquippedGunIgnoredFor(MISSION_TYPE type, const std::string& sceneName) const {
    if (type == MISSION_TYPE::BOSS || type == MISSION_TYPE::ENDLESS || type == MISSION_TYPE::BSN) return false;
    const OtherConfig& o = player::Other();
    if (type == MISSION_TYPE::FARM || type == MISSION_TYPE::CHALLENGE) {
        if (o.IsFarmMissionProtectWeapon(sceneName)) {
            UlqDebug::Log("<color=red>" + sceneName + " ignore equipped gun.</color>");
            return true;
        }
    }
    const std::string code = ConfigManager::instance().GetStoryMissionCodeName(sceneName);
    if (!code.empty() && o.IsStoryMissionProtectWeapon(code)) {
        UlqDebug::Log("<color=red>" + code + " ignore equipped gun.</color>");
        return true;
    }
    UlqDebug::Log("<color=red>Use equipped gun</color>");
    return false;
}

// Components are added only when absent, so a second call does not double them. Mode and name go
// back to bare hands, which is what Validate then builds.
void TavikFPSController::EquipBsnGun() {
    if (!gameObject()->GetComponent(names::kClassBSNAttackInfo))
        AddComponentByName<IBSNAttackInfo>(gameObject(), names::kClassBSNAttackInfo);
    if (!gameObject()->GetComponent(names::kClassBsnSpawnPurchasedGun))
        AddComponentNamed(gameObject(), names::kClassBsnSpawnPurchasedGun);
    CurrentWeaponMode_ = WeaponMode::HAND;
    CurrentWeaponName_ = WeaponName::NONE;
}

// Leaves the mode and name as designed, so that Validate builds that weapon, and removes the
// spawner of the purchased gun if one is attached.
void TavikFPSController::DontEquipBsnGun() {
    if (!gameObject()->GetComponent(names::kClassBSNAttackInfo))
        AddComponentByName<IBSNAttackInfo>(gameObject(), names::kClassBSNAttackInfo);
    if (Component* spawn = gameObject()->GetComponent(names::kClassBsnSpawnPurchasedGun)) Destroy(spawn);
}

// Runs in a fixed order: event rules may rewrite the request, then come speed, crosshairs, removal
// of the old weapon, the build for the mode, and last the stored mode and name with a replay
// entry. Later steps read the rewritten mode and name, so a new rule belongs at the top.
void TavikFPSController::SetWeaponMode(WeaponMode mode, WeaponName name, int ammo, IPickableItem* pickItem) {
    IGameManager* gm = IGameManager::Instance();
    IGUIManager* gui = IGUIManager::Instance();
    const OtherConfig& o = player::Other();
    // Stealth costs one unit of speed, so a default of 5 would give 4. The gun classes below
    // replace this value with their own from the table, so the reduction reaches only the modes
    // without a gun class.
    const float baseSpeed = o.CharacterDefaultSpeed - (IsStealth_ ? 1.0f : 0.0f);

    // Weekly-event rules.
    if (gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT && mode != WeaponMode::JETPACK) {
        if (gm->WeeklyEventType() == WEEKLY_EVENT::GRENADE_ONLY) {
            // Set at every weapon change, so each change during this event brings the count back
            // to 5.
            m_CurrentGrenadeAmount_ = 5;
            mode = WeaponMode::HAND;
            name = WeaponName::NONE;
        } else if (gm->WeeklyEventType() == WEEKLY_EVENT::MELEE_ONLY) {
            mode = WeaponMode::HAND;
            name = WeaponName::NONE;
            // The hand case passes its own round count, so this zero does not reach the hands'
            // InitGun.
            ammo = 0;
        }
    }

    // Move speed by weapon class.
    const int level = player::CharacterUnlocked(CharacterUnlockEnum::MOVE_SPEED2)   ? 2
                      : player::CharacterUnlocked(CharacterUnlockEnum::MOVE_SPEED1) ? 1
                                                                                    : 0;
    // Level 2 is tested before level 1 above, so the higher unlock wins when both are held. Modes
    // without a case below keep the base speed.
    float speed = baseSpeed;
    switch (mode) {
    case WeaponMode::ASSAULT_RIFLE:
    case WeaponMode::SNIPER: speed = o.MoveSpeed(CombatGunClass::RIF, level); break;
    case WeaponMode::SMG: speed = o.MoveSpeed(CombatGunClass::SMG, level); break;
    case WeaponMode::PISTOL: speed = o.MoveSpeed(CombatGunClass::PIS, level); break;
    case WeaponMode::RPG7: speed = o.MoveSpeed(CombatGunClass::AntiTank, level); break;
    case WeaponMode::SHOTGUN: speed = o.MoveSpeed(CombatGunClass::Shotgun, level); break;
    default: break;
    }
    // Walking and running get the same speed, and a value set earlier through SetSpeed is lost.
    m_WalkSpeed = m_RunSpeed = speed;

    GameObject* plainCross = gui ? gui->CrossHair() : nullptr;
    GameObject* gunCross = gui ? gui->GunCrossHairRoot() : nullptr;
    // Starting state for the cases below: plain crosshair on, gun crosshair off. Hands and guns
    // swap the two, the jetpack hides both, and the remaining modes keep it as set here.
    SetActiveIf(plainCross, true);
    SetActiveIf(gunCross, false);

    // Done after the event rules, which may have cleared the name, so that the path, the error
    // text and the stored name agree on one weapon.
    if (name == WeaponName::NONE) name = GetDefaultWeaponName(mode);

    // The old weapon goes (taken off the player first, so that nothing finds it meanwhile).
    if (GameObject* old = WeaponObj_.get()) {
        old->transform()->SetParent(nullptr);
        old->SetActive(false);
        Destroy(old);
    }
    // Some modes build nothing, and without this the reference would still lead to the destroyed
    // weapon.
    WeaponObj_.reset();

    // The parent for the new weapon: the designed root, else the camera, else the player itself,
    // so it is never null.
    Transform* root = WeaponRoot ? WeaponRoot.get() : (m_Camera ? m_Camera->transform() : transform());
    const std::string what(EnumName(mode));
    // A null object is passed over quietly, as BuildUnder has already logged a missing template.
    // An object without a gun component is logged here but stays in place as the current weapon.
    auto init = [this](GameObject* go, int rounds, int secondary, const std::string& skin) {
        if (!go) return;
        if (IFirstBaseGun* gun = go->GetComponent<IFirstBaseGun>()) {
            gun->InitGun(this, rounds, secondary, skin);
        } else {
            UlqDebug::LogError("SetWeaponMode: the weapon " + go->name() + " carries no gun");
        }
    };

    switch (mode) {
    case WeaponMode::HAND:
        SetActiveIf(plainCross, false);
        SetActiveIf(gunCross, true);
        WeaponObj_ = BuildUnder(Resources::Load<GameObject>(GetWeaponPrefabPath(WeaponMode::HAND, name)), root, what);
        // Hands ignore the ammo argument and get a fixed count.
        init(WeaponObj_.get(), 100000, 0, "");
        break;
    case WeaponMode::THROWABLE: {
        WeaponObj_ = BuildUnder(Resources::Load<GameObject>(GetWeaponPrefabPath(WeaponMode::THROWABLE, name)), root, what);
        GameObject* prop = GameObjectOf(pickItem);
        // Assigned before the test, so switching to this mode without a pickup also clears the
        // previous prop.
        ThrowObj = prop;
        if (prop) {
            pickItem->ClearGreen();
            IFirstThrowable* throwable = WeaponObj_ ? WeaponObj_->GetComponent<IFirstThrowable>() : nullptr;
            // The prop hangs on the weapon's own hand point when it offers one, and on the weapon
            // root otherwise, so it is still placed when the hand template failed to load.
            Transform* hand = throwable && throwable->ThrowItemRoot() ? throwable->ThrowItemRoot() : root;
            // Parent first: the position, scale and angles set next are local and only mean
            // something relative to the hand.
            prop->transform()->SetParent(hand, false);
            prop->transform()->SetLocalPosition(pickItem->ThrowableLocalPos());
            prop->transform()->SetLocalScale(Vector3::one);
            prop->transform()->SetLocalEulerAngles(pickItem->THrowableLocalEul());
            Utils::SetLayerRecursively(prop, gameObject()->layer());
            MakePropHeld(pickItem);
        }
        break;
    }
    case WeaponMode::LIGHTSABER:
        WeaponObj_ = BuildUnder(Resources::Load<GameObject>(std::string(names::kPrefabFirstWeaponPrefix) + "LIGHTSABER"),
                                root, what);
        if (WeaponObj_)
            if (IFirstBaseGun* gun = WeaponObj_->GetComponent<IFirstBaseGun>()) gun->SetGetFromPick();
        init(WeaponObj_.get(), ammo, 0, "");
        break;
    case WeaponMode::PISTOL:
    case WeaponMode::SMG:
    case WeaponMode::SHOTGUN:
    case WeaponMode::JETPACK:
    case WeaponMode::RPG7:
    case WeaponMode::CROSSBOW:
    case WeaponMode::ASSAULT_RIFLE:
    case WeaponMode::SNIPER: {
        SetActiveIf(plainCross, false);
        SetActiveIf(gunCross, true);
        WeaponObj_ = BuildUnder(LoadWeapon(mode, name), root, what + " " + std::string(EnumName(name)));
        if (mode == WeaponMode::JETPACK) {
            // Null when the build failed or the object carries no jetpack component; readers of
            // this field must test it.
            m_JetPack_ = WeaponObj_ ? WeaponObj_->GetComponent<IFirstJetPack>() : nullptr;
            SetActiveIf(gui ? gui->JetPackGUI() : nullptr, true);
            // Takes back the gun crosshair switched on at the top of this shared case.
            SetActiveIf(gunCross, false);
            SetActiveIf(plainCross, false);
        }
        // Leaves only the switch. The mode and name are still stored and recorded below, so the
        // player can be in a gun mode with no weapon object.
        if (!WeaponObj_) break;
        IFirstBaseGun* gun = WeaponObj_->GetComponent<IFirstBaseGun>();
        if (gun) gun->SetGetFromPick();
        // A picked gun brings its own secondary rounds. An SMG given without a pickup gets them
        // from the unlocks instead, highest first: SMG_SPECIAL3 gives 3 even when the lower two
        // are held as well.
        int secondary = pickItem ? pickItem->GetSecondaryAmmo() : 0;
        if (mode == WeaponMode::SMG && !pickItem) {
            secondary = player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::SMG_SPECIAL3)   ? 3
                        : player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::SMG_SPECIAL2) ? 2
                        : player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::SMG_SPECIAL1) ? 1
                                                                                         : 0;
        }
        // Applies with or without a pickup: 15 rounds become 30. A caller that passes on a count
        // which was already doubled would double it again.
        if (mode == WeaponMode::PISTOL && player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::PIS_SPECIAL2)) ammo *= 2;
        // The lowest rank that shows the golden skin. Rank 3 gilds pistol, SMG and shotgun, while
        // the assault rifle still needs 4. Jetpack and crossbow keep 99, which turns the skin off
        // for any lower rank.
        int goldenRank = 99;
        switch (mode) {
        case WeaponMode::PISTOL: goldenRank = 1; break;
        case WeaponMode::SMG: goldenRank = 2; break;
        case WeaponMode::SHOTGUN: goldenRank = 3; break;
        case WeaponMode::ASSAULT_RIFLE: goldenRank = 4; break;
        case WeaponMode::RPG7:
        case WeaponMode::SNIPER: goldenRank = 5; break;
        default: break;
        }
        init(WeaponObj_.get(), ammo, secondary, player::PvpRank() >= goldenRank ? "Golden" : "");
        break;
    }
    // These modes hold no object, so WeaponObj_ stays empty and GetCurrentFirstGun returns null.
    case WeaponMode::GRENADE:
    case WeaponMode::HOOKER:
    case WeaponMode::BLINK: break;
    case WeaponMode::BOOMERANG:
        if (GameObject* held = GameObjectOf(pickItem)) {
            // The pickup itself becomes the weapon instead of a built copy, so the next weapon
            // change destroys it like any other. It gets no InitGun call.
            WeaponObj_ = held;
            held->transform()->SetParent(root, false);
            held->transform()->SetLocalPosition(Vector3(0.4f, -0.5f, 1.1f));
            held->transform()->SetLocalScale(Vector3::one);
            held->transform()->SetLocalRotation(Quaternion::Euler(16, -1.3f, 13));
            MakePropHeld(pickItem);
        }
        break;
    }

    // Stored only now, after the event rules and the default name, so that the fields describe
    // what was really asked of the build. Start copies them as the origin weapon.
    CurrentWeaponMode_ = mode;
    CurrentWeaponName_ = name;

    OtherData change;
    // The same clock choice as ReplayTime, so weapon changes line up with jumps and poses. An
    // entry is added at every call, even when the weapon stays the same.
    change.SetChangeWeapon(gm && gm->MissionType() == MISSION_TYPE::BSN ? player::ScaledLevelTime() : player::RealLevelTime(),
                           static_cast<int>(CurrentWeaponMode_), static_cast<int>(CurrentWeaponName_));
    ReplayData.ListOther.push_back(change);
}

}  // namespace game
