// Firing, the secondary action (doors, glasses, ropes, picks, swaps) and the guns that leave the
// hand: thrown empty or on request, or exchanged for a pickup.
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/OtherConfig.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// Fire2 tells the gun about the rope for these modes. With another weapon the swing starts just
// the same, but the gun is not told.
bool HoldsRopeWeapon(WeaponMode m) {
    return m == WeaponMode::HAND || m == WeaponMode::PISTOL || m == WeaponMode::LIGHTSABER || m == WeaponMode::SMG ||
           m == WeaponMode::ASSAULT_RIFLE;
}

// One force for props and thrown guns, so the unlock strengthens both.
float ThrowForce() {
    const OtherConfig& o = player::Other();
    return player::CharacterUnlocked(CharacterUnlockEnum::THROW1) ? o.CharacterThrowForce1 : o.CharacterThrowForce0;
}

// A target without a health script is left alone, so callers may pass whatever the melee check has
// found, including null.
void MeleeDamage(GameObject* target, float amount, DamageType type, GameObject* source) {
    if (!target) return;
    if (IHealthScript* health = target->GetComponent<IHealthScript>())
        health->Damage(DamageInfo(amount, names::kPlayerTeam, type, source, false));
}

}  // namespace

// The weapon mode decides what a press means. A prop, a boomerang or an empty gun leaves the hand,
// the jetpack punches or dashes, and the loaded guns reach the default branch.
void TavikFPSController::Fire() {
    IGameManager* gm = IGameManager::Instance();
    switch (CurrentWeaponMode_) {
    case WeaponMode::HAND:
        if (IFirstBaseGun* gun = GunInChildren()) gun->Fire(true);
        return;
    case WeaponMode::THROWABLE: {
        GameObject* prop = ThrowObj.get();
        if (!prop) return;
        Transform* spawn = ThrowObjectSpawn_ ? ThrowObjectSpawn_.get() : transform();
        // Detached before it is placed, so the prop no longer follows the player's movement in
        // flight.
        prop->transform()->SetParent(nullptr);
        prop->transform()->SetPosition(spawn->position() + spawn->forward() * 0.8f + Vector3(0, 0.15f, 0));
        Utils::SetLayerRecursively(prop, 0);
        AddComponentByName<IThrowingItem>(prop, names::kClassThrowingItem);
        if (auto* body = prop->GetComponent<Rigidbody>()) {
            // A kinematic body ignores forces, so this has to come before AddForce.
            body->isKinematic = false;
            body->AddForce(spawn->forward() * ThrowForce(), ForceMode::Impulse);
            Vector3 spin = spawn->right() * 30;
            // Removing the vertical part keeps the spin axis level, and the prop tumbles end over
            // end.
            spin.y = 0;
            body->SetAngularVelocity(spin);
        }
        // The player lets go of the prop here, so another press finds nothing to throw.
        ThrowObj.reset();
        Utils::PlayAudioClip("Sounds/ThrowItem", m_FireSource.get());
        if (IFirstBaseGun* gun = GetCurrentFirstGun()) gun->Fire(true);
        return;
    }
    case WeaponMode::LIGHTSABER: {
        // The blade hits only with a swing the saber takes (not while its last swing cools down).
        IFirstLightSaber* saber = gameObject()->GetComponentInChildren<IFirstLightSaber>();
        // The saber and the gun are two interfaces of one component, so the cast goes through the
        // component itself. It gives null if the component is not a gun, and then there is neither
        // a swing nor damage.
        auto* gun = saber ? dynamic_cast<IFirstBaseGun*>(ComponentOf(saber)) : nullptr;
        if (gun && gun->Fire(true))
            MeleeDamage(MeleeTarget.get(), static_cast<float>(player::Other().FirstLightSaberDmg),
                        DamageType::LIGHTSABER, gameObject());
        return;
    }
    case WeaponMode::JETPACK:
        // A target in melee range turns the press into a punch and rules out a dash. The damage
        // follows only if OnMelee accepts the punch.
        if (MeleeTarget) {
            if (!m_JetPack_) m_JetPack_ = gameObject()->GetComponentInChildren<IFirstJetPack>();
            if (!m_JetPack_ || !m_JetPack_->OnMelee()) return;  // the last punch still cools down
            MeleeDamage(MeleeTarget.get(), static_cast<float>(player::Other().FirstHandDmg), DamageType::MELEE,
                        gameObject());
            m_StopSlowMotionTimer = 0.3f;
            return;
        }
        if (!m_JetPack_) m_JetPack_ = gameObject()->GetComponentInChildren<IFirstJetPack>();
        // Both conditions are needed: CanDash asks the jetpack, while m_Dashing stops a second
        // dash routine from starting on top of a running one.
        if (m_JetPack_ && m_JetPack_->CanDash() && !m_Dashing) {
            StartCoroutine(Dash());
            if (m_JetPack_) m_JetPack_->Dash();
        }
        return;
    case WeaponMode::BOOMERANG: {
        IFirstBoomerang* boomerang = WeaponObj_ ? WeaponObj_->GetComponentInChildren<IFirstBoomerang>() : nullptr;
        if (!boomerang) return;
        boomerang->SetSource(transform());
        // A refused launch returns here with the boomerang still in hand.
        if (!boomerang->Launch()) return;
        if (WeaponObj_) WeaponObj_->transform()->SetParent(nullptr);
        // Detached and released before the mode changes, so the switch to the bare hand no longer
        // sees the flying boomerang as the held weapon.
        WeaponObj_.reset();
        SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
        m_StopSlowMotionTimer = 0.1f;
        return;
    }
    default: {
        IFirstBaseGun* gun = GunInChildren();
        if (!gun) return;
        // An empty gun is thrown instead of fired, which leaves the player with bare hands. In a
        // vehicle the press does nothing and the gun stays.
        if (gun->GetAmmo() == 0) {
            if (!m_IsDriving) ThrowGun(CurrentWeaponMode_, CurrentWeaponName_, false);
            return;
        }
        // The manager hears of a bullet sound before the shot, whether or not the gun then takes
        // it. The crossbow is left out and raises no such notice.
        if (CurrentWeaponMode_ != WeaponMode::CROSSBOW && gm) gm->OnHasBulletFireSound();
        gun->Fire(true);
        return;
    }
    }
}

// The checks run in a fixed order and the first match uses up the press: door, glasses, rope,
// pick, swap. The result tells the caller whether that happened. A door that was triggered before
// no longer matches, so the later checks get their turn.
bool TavikFPSController::Fire2() {
    if (atDoorSite && m_AnimationTrigger && !m_AnimationTrigger->IsTriggerAlready()) {
        UlqDebug::Log("Open Door");
        m_AnimationTrigger->StartTrigger();
        return true;
    }
    // A door site without a trigger still uses up the press, so it does not fall through to an
    // item lying nearby.
    if (atDoorSite && !m_AnimationTrigger) {
        UlqDebug::Log("Open Door");
        return true;
    }
    // The same press puts the glasses on and takes them off; m_isUsingKinhHongNgoai holds which of
    // the two is next, and RotateView follows it.
    if (atKinhHongNgoaiSite) {
        if (!m_isUsingKinhHongNgoai) {
            UlqDebug::Log("Start Use Kinh Hong Ngoai");
            m_isUsingKinhHongNgoai = true;
            if (m_KinhHongNgoai) {
                SwitchToSupCamera(m_KinhHongNgoai->SupCamera());
                m_KinhHongNgoai->ExcuteTurnOnKinh();
                m_KinhHongNgoai->Init();
            }
            m_ForceStopSlowMotion = true;
            if (WeaponObj_) WeaponObj_->SetActive(false);
        } else {
            m_ForceStopSlowMotion = false;
            m_isUsingKinhHongNgoai = false;
            // The body goes 0.845 below the other camera, so that the eyes end up where that
            // camera was. This comes before the switch because the look direction is worked out
            // from the new position.
            if (m_SupCamera) transform()->SetPosition(m_SupCamera->transform()->position() + Vector3::down * 0.845f);
            SwitchToOriginalCamera();
            if (m_KinhHongNgoai) m_KinhHongNgoai->ExcuteEventTurnOffKinh();
            // Cleared so that the next press does not put the glasses straight back on; the site
            // has to be set again first.
            atKinhHongNgoaiSite = false;
            if (WeaponObj_) WeaponObj_->SetActive(true);
        }
        return true;
    }
    if (atRopeSite && !isRoping_) {
        UlqDebug::Log("Start Du Day");
        // Set before the controller is added. It blocks a second start and makes TakeKeptHand
        // treat the hand as a rope hand.
        isRoping_ = true;
        ropeController = AddComponentByName<IRopeController>(gameObject(), names::kClassRopeController);
        if (ropeController) ropeController->Init(currentRope.get());
        if (HoldsRopeWeapon(CurrentWeaponMode_))
            if (IFirstBaseGun* gun = GunInChildren()) gun->SetDuDay(true);
        m_StopSlowMotionTimer = 0.3f;
        return true;
    }
    if (isCanPick && PickItem) {
        if (IGameManager* gm = IGameManager::Instance()) gm->SetPickupCount(gm->PickupCount() + 1);
        IPickableItem* item = PickItem.get();
        // The item is copied and the fields are cleared before Picking runs, so that anything
        // Picking sets for a further item is not wiped afterwards.
        isCanPick = false;
        PickItem.reset();
        Picking(item);
        return true;
    }
    if (isCanSwap && SwapItem) {
        IPickableItem* item = SwapItem.get();
        isCanSwap = false;
        SwapItem.reset();
        SwapGun(item);
        return true;
    }
    return false;
}

// The guarded way to throw. ThrowGun does not make these checks itself, so new callers should come
// through here unless they have made their own.
void TavikFPSController::ThrowCurrentGun(bool canPickBack) {
    IGameManager* gm = IGameManager::Instance();
    if (deadAlready || m_IsDriving || (gm && gm->WinAlready())) return;
    ThrowGun(CurrentWeaponMode_, CurrentWeaponName_, canPickBack);
}

// The conditions are tested after the wait, not before. A player who dies in the meantime throws
// nothing, and the weapon thrown is the one held at that time.
Routine TavikFPSController::ThrowGunAfter(float time) {
    co_await WaitForSecondsRealtime{time};
    ThrowCurrentGun(false);
}

// Looks for the template in up to three places: the red variant for a stealth player, the usual
// drop prefab, and a built-in path for the mode. Null means the mode has nothing to drop, as with
// the bare hand. The throw sound plays even then.
GameObject* TavikFPSController::ThrowDropTemplate(WeaponMode mode, WeaponName name, bool stealthVariant) {
    GameObject* tmpl = LoadDropWeapon(mode, name);
    if (stealthVariant && IsStealth_) {
        // The red prefab's path is built from the weapon's name, so NONE is first replaced by the
        // default weapon of the mode. If no red prefab loads, the usual one stays.
        if (name == WeaponName::NONE) name = GetDefaultWeaponName(mode);
        const std::string red = std::string(names::kPrefabDropPrefix) + std::string(EnumName(name)) + "Red";
        IGameManager* gm = IGameManager::Instance();
        if (GameObject* redTmpl = gm ? gm->LoadGameObject(red) : Resources::Load<GameObject>(red)) tmpl = redTmpl;
    }
    Utils::PlayAudioClip("Sounds/ThrowItem", m_FireSource.get());
    if (tmpl) return tmpl;
    const char* builtIn = nullptr;
    switch (mode) {
    case WeaponMode::PISTOL: builtIn = "Prefabs/Pickable/DropPistolGun"; break;
    case WeaponMode::LIGHTSABER:
        builtIn = "Prefabs/Pickable/DropLightSaber";
        if (IGUIManager* gui = IGUIManager::Instance()) {
            if (GameObject* jet = gui->JetPackGUI()) jet->SetActive(false);
            if (GameObject* cross = gui->GunCrossHairRoot()) cross->SetActive(true);
        }
        break;
    case WeaponMode::SMG: builtIn = "Prefabs/Pickable/SMG"; break;
    case WeaponMode::SHOTGUN: builtIn = "Prefabs/Pickable/DropShotGun"; break;
    case WeaponMode::RPG7: builtIn = "Prefabs/Pickable/DropRPG7"; break;
    case WeaponMode::CROSSBOW: builtIn = "Prefabs/Pickable/DropCrossBow"; break;
    case WeaponMode::ASSAULT_RIFLE: builtIn = "Prefabs/Pickable/DropRifle"; break;
    case WeaponMode::SNIPER: builtIn = "Prefabs/Pickable/DropSniper"; break;
    default: return nullptr;
    }
    return Resources::Load<GameObject>(builtIn);
}

// Shared by throws and swaps. An object without a rigid body is just detached and placed in front
// of the spawn point.
void TavikFPSController::LaunchThrown(GameObject* obj, float forwardOffset, float impulse, float spin) {
    Transform* spawn = ThrowObjectSpawn_ ? ThrowObjectSpawn_.get() : transform();
    obj->transform()->SetParent(nullptr);
    obj->transform()->SetPosition(spawn->position() + spawn->forward() * forwardOffset);
    if (auto* body = obj->GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->AddForce(spawn->forward() * impulse, ForceMode::Impulse);
        Vector3 w = spawn->right() * spin;
        w.y = 0;
        body->SetAngularVelocity(w);
    }
}

// Reads the rope or hook hand from the old gun, so it must be called before the weapon changes.
// The rope comes first: while roping, a hook is not looked at.
TavikFPSController::KeptHand TavikFPSController::TakeKeptHand(IFirstBaseGun* gun) const {
    KeptHand kept;
    if (!gun) return kept;
    if (isRoping_) {
        kept.obj = gun->GetHandRopeObj();
        kept.isRope = true;
    } else if (gun->IsHooking()) {
        kept.obj = gun->GetHandHookObj();
        kept.wasHooking = true;
    }
    return kept;
}

// The second half of the exchange, called after the weapon has changed so that the current gun is
// the new one. An empty hand or a missing gun ends it quietly.
void TavikFPSController::HandOverKeptHand(GameObject* hand, bool handIsRope, bool wasHooking) {
    if (!hand) return;
    IFirstBaseGun* now = GetCurrentFirstGun();
    if (!now) return;
    if (handIsRope) {
        now->SetHandRopeObj(hand);
    } else if (wasHooking) {
        now->SetHandHookObj(hand);
    }
}

// The order matters: the hand and the rounds are read while the old gun is still held, then the
// weapon changes, and then the new gun receives the hand.
void TavikFPSController::ThrowGun(WeaponMode weaponMode, WeaponName weaponName, bool canPickBack) {
    IGUIManager* gui = IGUIManager::Instance();
    if (gui) gui->ResetFireBtnCooldownVisual();
    IFirstBaseGun* gun = GetCurrentFirstGun();
    const KeptHand keptHand = TakeKeptHand(gun);
    GameObject* tmpl = ThrowDropTemplate(weaponMode, weaponName, true);
    // Returning here leaves the weapon in the player's hand, so a mode without a drop cannot be
    // thrown away.
    if (!tmpl) return;
    GameObject* obj = Instantiate(tmpl);
    if (!obj) return;
    IPickableItem* pick = obj->GetComponent<IPickableItem>();
    IThrowingItem* flight = AddComponentByName<IThrowingItem>(obj, names::kClassThrowingItem);
    if (!gun || gun->GetAmmo() <= 0 || canPickBack) {
        if (pick) {
            pick->ClearGreen();
            if (Behaviour* b = BehaviourOf(pick)) b->SetEnabled(false);
        }
        if (flight) flight->SetIsImmotal(false);
    } else {
        if (pick) {
            pick->SetIsGunThrew(true);
            // The rounds travel with the thrown gun. A pistol with the special unlock hands over
            // half of them, rounded down: 15 become 7.
            int rounds = gun->GetAmmo();
            if (weaponMode == WeaponMode::PISTOL && player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::PIS_SPECIAL2)) rounds /= 2;
            pick->SetAmmo(rounds);
            pick->SetSecondaryAmmo(gun->m_SecondaryAmmo());
        }
        if (flight) flight->SetIsImmotal(true);
    }
    const bool strong = player::CharacterUnlocked(CharacterUnlockEnum::THROW1);
    LaunchThrown(obj, 0.4f, ThrowForce(), strong ? 60.0f : 30.0f);
    SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
    HandOverKeptHand(keptHand);
    m_StopSlowMotionTimer = 0.05f;
}

void TavikFPSController::SwapGun(IPickableItem* swapGun) {
    // Held through a handle because the drop and the weapon change run before the pickup, and the
    // item may be gone by then.
    Handle<IPickableItem> swap(swapGun);
    IGUIManager* gui = IGUIManager::Instance();
    if (gui) gui->ResetFireBtnCooldownVisual();
    IFirstBaseGun* gun = GetCurrentFirstGun();
    const KeptHand keptHand = TakeKeptHand(gun);
    // A swap asks for the ordinary drop without the red variant. If there is no template, nothing
    // is dropped and the pickup below still goes ahead.
    if (GameObject* tmpl = ThrowDropTemplate(CurrentWeaponMode_, CurrentWeaponName_, false)) {
        if (GameObject* obj = Instantiate(tmpl)) {
            IPickableItem* pick = obj->GetComponent<IPickableItem>();
            if (!gun || gun->GetAmmo() <= 0) {
                if (pick) {
                    pick->ClearGreen();
                    if (Behaviour* b = BehaviourOf(pick)) b->SetEnabled(false);
                }
                // An emptied gun cannot be picked up again, so it removes itself after four
                // seconds. A gun with rounds gets no timer here.
                obj->AddComponent<DestroySelfTimer>()->Timer = 4;
            } else if (pick) {
                pick->SetIsGunThrew(true);
                int rounds = gun->GetAmmo();
                if (CurrentWeaponMode_ == WeaponMode::PISTOL &&
                    player::GunAdvanceUnlocked(GunAdvanceUnlockEnum::PIS_SPECIAL2))
                    rounds /= 2;
                pick->SetAmmo(rounds);
                pick->SetSecondaryAmmo(gun->m_SecondaryAmmo());
            }
            // A swapped gun is tossed with a fixed, unlock-independent impulse and starts twice as
            // far out as a thrown one, at 0.8 instead of 0.4.
            LaunchThrown(obj, 0.8f, 5, 30);
            SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
            HandOverKeptHand(keptHand);
            m_StopSlowMotionTimer = 0.05f;
        }
    }
    if (IGameManager* gm = IGameManager::Instance()) gm->SetPickupCount(gm->PickupCount() + 1);
    if (swap) Picking(swap.get());
}

}  // namespace game
