// The class-level accessors of the mission's services.
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"

namespace game {

namespace {
// Keys of slots that are not a scene singleton of the interface itself.
struct MainPlayerKey {};
struct GameManagerKey {};
struct GUIManagerKey {};
struct CutSceneManagerKey {};

template <class Key, class I>
I* Kept() {
    return static_cast<I*>(MissionDirectory::Current().Get(typeid(Key)));
}
// The pointer is erased as an I*, not as the component's address, so that Kept can cast it
// straight back. The component goes in beside it as a separate argument.
template <class Key, class I>
void Keep(I* p) {
    MissionDirectory::Current().Set(typeid(Key), ComponentOf(p), static_cast<void*>(p));
}
}  // namespace

IGameManager* IGameManager::Instance() {
    if (IGameManager* kept = Kept<GameManagerKey, IGameManager>()) return kept;
    IGameManager* found = FindOnObjectNamed<IGameManager>(names::kGameManager);
    // A miss is not kept, so the next call searches the scene again and can find a manager that
    // appears later.
    if (!found) return nullptr;
    // Kept before Init, so that a call of Instance from inside Init finds it and does not recurse.
    Keep<GameManagerKey>(found);
    found->Init();
    return found;
}

ITavikFPSController* FindMainPlayer() {
    if (ITavikFPSController* kept = Kept<MainPlayerKey, ITavikFPSController>()) return kept;
    engine::GameObject* go = engine::GameObject::FindWithTag(names::kTagMainCharacter);
    // Both a missing tagged object and one without the controller component end as null, and
    // neither fills the slot.
    ITavikFPSController* found = go ? go->GetComponent<ITavikFPSController>() : nullptr;
    if (found) Keep<MainPlayerKey>(found);
    return found;
}

IGUIManager* IGUIManager::Instance() {
    if (IGUIManager* kept = Kept<GUIManagerKey, IGUIManager>()) return kept;
    IGUIManager* found = FindOnObjectNamed<IGUIManager>(names::kGUIManager);
    if (found) Keep<GUIManagerKey>(found);
    return found;
}

// Takes the kept manager, else one found in the scene, else builds an object and adds the class by
// its registered name. A found manager and a built one both pass through the same store and Init
// below.
IBulletManager* IBulletManager::Instance() {
    if (IBulletManager* kept = KeptSceneSingleton<IBulletManager>()) return kept;
    IBulletManager* found = FindOnObjectNamed<IBulletManager>(names::kBulletManager);
    if (!found) {
        // Checked before the object is created, so an unregistered class leaves no empty object in
        // the scene.
        if (!engine::Registry::Find(names::kClassBulletManager)) {
            LogMissingOnce(names::kClassBulletManager, "no bullet manager class is registered; no pools");
            return nullptr;
        }
        engine::GameObject* go = engine::GameObject::Create(names::kBulletManager);
        found = AddComponentByName<IBulletManager>(go, names::kClassBulletManager);
        if (!found) {
            // The new object has no manager on it, so it is removed before giving up.
            engine::Destroy(go);
            return nullptr;
        }
    }
    // Stored ahead of Init for the same reason as the game manager: Init may ask for the instance.
    SetSceneSingleton<IBulletManager>(found);
    found->Init();
    return found;
}

IControllerScript* IControllerScript::currentController() { return SceneSingleton<IControllerScript>(); }

ICutSceneManager* ICutSceneManager::Instance() {
    if (ICutSceneManager* kept = Kept<CutSceneManagerKey, ICutSceneManager>()) return kept;
    ICutSceneManager* found = FindOnObjectNamed<ICutSceneManager>(names::kCutSceneManager);
    if (found) Keep<CutSceneManagerKey>(found);
    return found;
}

ITutorialPopup* ITutorialPopup::instance() { return KeptSceneSingleton<ITutorialPopup>(); }

IBSNSpawningManager* IBSNSpawningManager::Instance() { return SceneSingleton<IBSNSpawningManager>(); }

IMissionPopups* IMissionPopups::Get() { return Service<IMissionPopups>(); }

ISideModePopups* ISideModePopups::Get() { return Service<ISideModePopups>(); }

IMissionOperations* IMissionOperations::Get() { return Service<IMissionOperations>(); }

void IMissionOperations::Win(int battlePoint, bool isUseMultiBP) {
    if (IMissionOperations* ops = Get())
        ops->WinMission(battlePoint, isUseMultiBP);
    else
        LogMissingOnce("MissionOperations", "no mission operations: the win is not sent");
}

// Looked up in the current World at each call, so a reference held across a change of World would
// still point at the earlier record.
MissionRun& MissionRun::Current() { return engine::World::Current().GetSystem<MissionRun>(); }

WeaponMode IAIDrop::GetWeaponModeFromName(WeaponName name) {
    switch (name) {
        case WeaponName::PISTOL_GLOCK17:
        case WeaponName::PISTOL_MAKAROV:
        case WeaponName::PISTOL_P228:
            return WeaponMode::PISTOL;
        case WeaponName::SMG_BIZON:
        case WeaponName::SMG_VITYAZ:
        case WeaponName::SMG_UMP45:
            return WeaponMode::SMG;
        case WeaponName::AR_AK47:
        case WeaponName::AR_AK12:
        case WeaponName::AR_M4A1:
            return WeaponMode::ASSAULT_RIFLE;
        case WeaponName::SHOTGUN_KS23:
        case WeaponName::SHOTGUN_SAIGA12:
        case WeaponName::SHOTGUN_MOSSBERG500:
            return WeaponMode::SHOTGUN;
        // Both launchers share one mode: AT_SMAW gives RPG7 just as AT_RPG7 does.
        case WeaponName::AT_RPG7:
        case WeaponName::AT_SMAW:
            return WeaponMode::RPG7;
        case WeaponName::SR_AWP:
        case WeaponName::SR_G3:
            return WeaponMode::SNIPER;
        // A gun newly added to WeaponName also lands here and counts as HAND until it gets a case
        // above.
        default:
            return WeaponMode::HAND;  // GRENADE_M67 and every name outside the guns
    }
}

}  // namespace game
