/*
 * Handles weapons lying in the level, from their appearance to the moment they are picked up. A
 * PickableItem registers with the player on Start, settles its ammo, may be swapped or hidden by a
 * weekly event, and then makes its HUD marker; CanPick rates it as a target, Pick starts its
 * flight to the owner, and Destroy ends it. PickableSpawner creates such items from the player's
 * drop templates, and InteractItem frees a gun it holds by detaching it and enabling its
 * PickableItem. ItemAutoPickManager counts reported pickups towards a goal.
 */
#include "mission/level/Pickups.h"

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "missionapi/MissionNames.h"
#include "net/HTTP.h"
#include "ui/Localization.h"

namespace game {

using namespace engine;

namespace {

// The result can be null, and the callers here then fall back to no bonus, the basic pick range or
// no secondary ammo.
const GamerInfo* Profile() {
    return HTTP::CurrentProfile();
}

// The unlock bonus fraction of a pickup of that kind (0: no bonus).
float BonusFraction(WeaponMode mode) {
    const auto& other = ConfigManager::instance().OtherCfg();
    const GamerInfo* profile = Profile();
    if (!other || !profile) return 0;
    const bool ammo2 = profile->CheckGunBasicUnlock(GunBasicUnlockEnum::AMMO2);
    const bool ammo1 = profile->CheckGunBasicUnlock(GunBasicUnlockEnum::AMMO1);
    if (!ammo2 && !ammo1) return 0;
    // The second unlock replaces the first and is not added to it: a player who has both gets the
    // AMMO2 fraction alone.
    auto pick = [&](float one, float two) { return ammo2 ? two : one; };
    switch (mode) {
        case WeaponMode::CROSSBOW:
        case WeaponMode::ASSAULT_RIFLE:
        case WeaponMode::SNIPER:
            return pick(other->RIFAmmo1, other->RIFAmmo2);
        case WeaponMode::PISTOL:
            return pick(other->PISAmmo1, other->PISAmmo2);
        case WeaponMode::SMG:
            return pick(other->SMGAmmo1, other->SMGAmmo2);
        case WeaponMode::SHOTGUN:
            return pick(other->ShotgunAmmo1, other->ShotgunAmmo2);
        case WeaponMode::RPG7:
        case WeaponMode::GRENADE:
            return pick(other->AntiTankAmmo1, other->AntiTankAmmo2);
        default:
            return 0;
    }
}

// Differs from IsGadget on purpose of use: GRENADE is a gadget but shows its count, while
// THROWABLE, LIGHTSABER and BOOMERANG show none without being gadgets.
bool HidesAmmoText(WeaponMode mode) {
    switch (mode) {
        case WeaponMode::THROWABLE:
        case WeaponMode::LIGHTSABER:
        case WeaponMode::JETPACK:
        case WeaponMode::BOOMERANG:
        case WeaponMode::HOOKER:
        case WeaponMode::BLINK:
            return true;
        default:
            return false;
    }
}

// Gadgets are treated apart in two places: PickRange ignores the range unlocks for them, and the
// melee-only weekly event leaves them in the level.
bool IsGadget(WeaponMode mode) {
    return mode == WeaponMode::GRENADE || mode == WeaponMode::JETPACK || mode == WeaponMode::HOOKER ||
           mode == WeaponMode::BLINK;
}

}  // namespace

// ---- PickableItem

float PickableItem::PickRange() const {
    const auto& other = ConfigManager::instance().OtherCfg();
    // A range of 0 makes CanPick refuse the item at any distance, because its test is strictly
    // less than.
    if (!other) return 0;
    const GamerInfo* profile = Profile();
    if (IsGadget(m_WeaponMode) || !profile) return other->CharacterPickRange0;
    // Tested from the highest tier down, so a player who holds several unlocks gets the best one.
    if (profile->CheckCharacterUnlock(CharacterUnlockEnum::PICK_RANGE3)) return other->CharacterPickRange3;
    if (profile->CheckCharacterUnlock(CharacterUnlockEnum::PICK_RANGE2)) return other->CharacterPickRange2;
    if (profile->CheckCharacterUnlock(CharacterUnlockEnum::PICK_RANGE1)) return other->CharacterPickRange1;
    return other->CharacterPickRange0;
}

void PickableItem::Start() {
    ITavikFPSController* player = level::MainPlayer();
    if (player) {
        player->AddPickable(this);
        // The item remembers which player took it, so that later removal goes to that same player
        // and not to whoever is the main player by then.
        registeredWith_ = player;
    } else {
        LogMissingOnce("PickableItem.player", "no player: pickables are not offered");
    }

    // The bonus is rounded down but is at least 1: a fraction of 0.25 on 30 rounds gives 7 and a
    // total of 37, and on 2 rounds gives 1 instead of 0. Thrown guns skip this, and an item with
    // m_bsnEquippedGun set gets 0.
    const float f = BonusFraction(m_WeaponMode);
    if (f > 0 && !m_IsGunThrew) {
        bonus_ =
            m_bsnEquippedGun ? 0 : std::max(1, static_cast<int>(std::floor(f * static_cast<float>(m_Ammo))));
        // From here on m_Ammo includes the bonus; bonus_ is kept so that the marker can show the
        // two apart.
        m_Ammo += bonus_;
    }
    if (ListRenderer.empty()) CollectRenderers();

    IGameManager* gm = IGameManager::Instance();
    const bool weekly = gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT;
    // Items that start within the first five seconds of the level have their weapon and its drop
    // form loaded now. Those that appear later skip both this and the grenade swap.
    if (Time::timeSinceLevelLoad() < 5) {
        if (player) {
            player->LoadWeapon(m_WeaponMode, m_WeaponName);
            player->LoadDropWeapon(m_WeaponMode, m_WeaponName);
        }
        if (weekly && gm->WeeklyEventType() == WEEKLY_EVENT::GRENADE_ONLY &&
            m_WeaponMode != WeaponMode::GRENADE) {
            // The grenade takes over the position and rotation of this item. The item goes even if
            // the template is missing, and an item already in GRENADE mode is never swapped.
            if (GameObject* templ = Resources::Load<GameObject>(kDropGrenadePath)) {
                GameObject* grenade = Instantiate(templ, transform()->position(), transform()->rotation());
                grenade->transform()->SetLocalScale(Vector3::one);
                if (auto* item = grenade->GetComponent<PickableItem>()) item->SetAmmo(5);
            } else {
                UlqDebug::LogError(std::string("no pickable template at ") + kDropGrenadePath);
            }
            // This is the member function, so OnPickupEvent runs for a swapped item too and the
            // player drops it from the list. The return keeps the rest of the setup from running
            // on it.
            Destroy();
            return;
        }
    }
    // Unlike the swap above, this applies however late the item starts. It is switched off, not
    // destroyed, so OnPickupEvent does not run.
    if (weekly && gm->WeeklyEventType() == WEEKLY_EVENT::MELEE_ONLY && !IsGadget(m_WeaponMode)) {
        gameObject()->SetActive(false);
        if (player) player->RemovePickable(this);
        registeredWith_.reset();
        return;
    }

    // The value -100 means that no secondary ammo has been set. It becomes 0, or 1 to 3 for an SMG
    // according to the highest unlock held; any other value is kept.
    if (m_SecondaryAmmo == -100) {
        m_SecondaryAmmo = 0;
        const GamerInfo* profile = Profile();
        if (m_WeaponMode == WeaponMode::SMG && profile) {
            if (profile->CheckGunAdvanceUnlock(GunAdvanceUnlockEnum::SMG_SPECIAL3))
                m_SecondaryAmmo = 3;
            else if (profile->CheckGunAdvanceUnlock(GunAdvanceUnlockEnum::SMG_SPECIAL2))
                m_SecondaryAmmo = 2;
            else if (profile->CheckGunAdvanceUnlock(GunAdvanceUnlockEnum::SMG_SPECIAL1))
                m_SecondaryAmmo = 1;
        }
    }
    // Comes last because the marker's text needs the final ammo and bonus, and the items turned
    // away above should not get one.
    CreateIndicator();
    // Continuous collision detection is the physics layer's own (it sweeps fast bodies anyway).
}

void PickableItem::CreateIndicator() {
    IGUIManager* gui = IGUIManager::Instance();
    if (!gui) {
        LogMissingOnce("PickableItem.GUIManager", "no HUD: pickables show no marker");
        return;
    }
    GameObject* templ = Resources::Load<GameObject>(names::kPrefabPickableIndicator);
    if (!templ) {
        LogMissingOnce("PickableItem.marker",
                       std::string("no marker template at ") + names::kPrefabPickableIndicator);
        return;
    }
    GameObject* root = gui->PickableIndicatorRoot();
    GameObject* marker = Instantiate(templ, root ? root->transform() : nullptr);
    marker->SetName(gameObject()->name() + "_Pickableindicator");
    marker->transform()->SetLocalScale(Vector3::one);
    mPickableIndicator = marker->GetComponent<IPickableIndicator>();
    if (!mPickableIndicator) return;
    // The translation key is the name of the exact weapon, or of its mode when no weapon name is
    // set.
    const std::string key(m_WeaponName == game::WeaponName::NONE ? EnumName(m_WeaponMode)
                                                                 : EnumName(m_WeaponName));
    const std::string title = ui::Localization::FormatPattern("{0}", {ui::Localization::Get(key)});
    std::string ammo;
    if (!HidesAmmoText(m_WeaponMode)) {
        // For 30 rounds with a bonus of 7, m_Ammo is 37 and the text reads 30(+7). Without a bonus
        // it is the plain number, and it stays empty for the modes that hide it.
        ammo = bonus_ > 0 ? ui::Localization::FormatPattern(
                                "{0}(+{1})", {std::to_string(m_Ammo - bonus_), std::to_string(bonus_)})
                          : std::to_string(m_Ammo);
    }
    mPickableIndicator->SetData(transform(), title, ammo, 0.25f);
    // The marker starts hidden and waits for ShowPickableIndicator.
    mPickableIndicator->Hide();
}

void PickableItem::CollectRenderers() {
    ListRenderer.clear();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) ListRenderer.emplace_back(r);
}

void PickableItem::SetVisual(bool val) {
    // IsVisualOn holds the last state applied, so the renderers are touched on a change and not on
    // each frame that asks for the same state.
    if (val == IsVisualOn) return;
    for (const auto& r : ListRenderer)
        if (r) r->SetEnabled(val);
    IsVisualOn = val;
}

void PickableItem::Update() {
    // Distance hiding is skipped for items marked as visible from far, and the present state is
    // left alone while the player object is inactive or there is no camera.
    if (!IsCanSeeFromFar) {
        ITavikFPSController* player = registeredWith_.get();
        GameObject* playerObject = player ? GameObjectOf(player) : nullptr;
        Camera* cam = Camera::main();
        if (playerObject && playerObject->activeInHierarchy() && cam) {
            const float d2 = (cam->transform()->position() - transform()->position()).sqrMagnitude();
            // The limits are squared distances, 35 and 33 units. The gap stops flicker at the
            // edge: an item at 34 units (1156) keeps the state it had.
            if (d2 > 1225)
                SetVisual(false);
            else if (d2 < 1089)
                SetVisual(true);
        }
    }
    if (isPicking) {
        pickTimer += 2 * Time::deltaTime();
        // If the owner is gone, the item's own position stands in, which makes the offset to it
        // zero.
        const Vector3 owner = pickOwner ? pickOwner->transform()->position() : transform()->position();
        // A delay of zero or less puts the item on its owner at once, and also keeps the division
        // below away from zero.
        if (pickDelay <= 0) {
            transform()->SetPosition(owner);
        } else {
            const Vector3 now = transform()->position();
            transform()->SetPosition(startPos + (owner - now) * (pickTimer / (pickDelay * 1.15f)));
        }
    }
}

// Returns the angle in degrees between the view direction and the item, or -1 when it cannot be
// picked, so a negative result must be tested before angles are compared. An item straight ahead
// gives 0 and one directly to the side gives 90; the angle itself rules nothing out.
float PickableItem::CanPick() {
    if (isPicking) return -1;
    Camera* cam = Camera::main();
    if (!cam) {
        LogMissingOnce("PickableItem.camera", "no main camera: nothing can be picked");
        return -1;
    }
    const Vector3 toItem = transform()->position() - cam->transform()->position();
    // Written as a negated less-than, so an item exactly at the range is refused as well.
    if (!(toItem.magnitude() < PickRange())) return -1;
    return Vector3::Angle(cam->transform()->forward(), toItem);
}

void PickableItem::Pick(float delay, GameObject* owner) {
    // The physics must let go before Update moves the item by hand. A THROWABLE keeps its body,
    // made kinematic, and its collider; other items lose both.
    if (auto* body = GetComponent<Rigidbody>()) {
        if (m_WeaponMode == WeaponMode::THROWABLE) {
            body->isKinematic = true;
        } else {
            engine::Destroy(body);
            if (auto* c = GetComponent<Collider>()) engine::Destroy(c);
        }
    }
    // The flight in Update is measured from this point, so it has to be stored before isPicking
    // lets Update move the item.
    startPos = transform()->position();
    isPicking = true;
    pickOwner = owner;
    pickDelay = delay;
}

void PickableItem::Destroy() {
    // The event runs first, while the item still exists and is still registered with the player.
    if (!OnPickupEvent.empty()) OnPickupEvent.Execute();
    if (ITavikFPSController* player = registeredWith_.get()) player->RemovePickable(this);
    // Clearing the handle leaves OnDestroy nothing to unregister when the engine gets to it.
    registeredWith_.reset();
    engine::Destroy(gameObject());
}

void PickableItem::OnDestroy() {
    // The player never keeps an item that is gone, however it went (an enemy's drop timing out).
    if (ITavikFPSController* player = registeredWith_.get()) player->RemovePickable(this);
    registeredWith_.reset();
    // The marker was created under the HUD's root and not under this item, so it would outlive the
    // item if it were not destroyed here.
    if (GameObject* marker = GameObjectOf(mPickableIndicator.get())) engine::Destroy(marker);
}

void PickableItem::ShowPickableIndicator(bool highlight) {
    if (mPickableIndicator) mPickableIndicator->Show(highlight);
}

void PickableItem::HidePickableIndicator() {
    if (mPickableIndicator) mPickableIndicator->Hide();
}

void PickableItem::ClearGreen() {
    // The list may still be empty if this is called before Start has filled it.
    if (ListRenderer.empty()) CollectRenderers();
    for (const auto& r : ListRenderer) {
        if (!r) continue;
        for (Material* m : r->materials())
            if (m) m->SetColor("_RimColor", Color(0, 0, 0, 0));
    }
}

void PickableItem::CreateSound(AudioSource* source) {
    if (source) Utils::PlayAudioClip(kPickSoundPath, source);
}

// ---- PickableSpawner

void PickableSpawner::Spawn() {
    // A list of exclusions forces a draw even when a weapon name is set.
    if (m_WeaponName == game::WeaponName::NONE || !ListWeaponNamesExcept.empty()) {
        std::vector<game::WeaponName> allowed;
        // Counting from 1 leaves out the enum's zero value.
        for (int v = 1; v < static_cast<int>(EnumCount<game::WeaponName>()); ++v) {
            const auto name = static_cast<game::WeaponName>(v);
            if (std::find(ListWeaponNamesExcept.begin(), ListWeaponNamesExcept.end(), name) ==
                ListWeaponNamesExcept.end())
                allowed.push_back(name);
        }
        auto i = level::DrawIndex(allowed.size(), "PickableSpawner", "the weapons its exclusions allow");
        if (!i) return;
        // The draw is stored in the field. With no exclusions a later Spawn therefore repeats the
        // same weapon, while with exclusions each call draws again.
        m_WeaponName = allowed[*i];
    }
    ITavikFPSController* player = level::MainPlayer();
    if (!player) {
        LogMissingOnce("PickableSpawner.player", "no player to load the pickable templates");
        return;
    }
    GameObject* templ = player->LoadDropWeapon(IAIDrop::GetWeaponModeFromName(m_WeaponName), m_WeaponName);
    // The template is loaded before the ammo is checked, so a DropAmmo of 0 still loads the weapon
    // but drops nothing.
    if (!templ || DropAmmo <= 0) return;
    GameObject* drop = Instantiate(templ, transform()->position(), transform()->rotation());
    if (auto* item = drop->GetComponent<IPickableItem>()) item->SetAmmo(DropAmmo);
}

// ---- ItemAutoPickManager

ItemAutoPickManager* ItemAutoPickManager::Instance() {
    // A reference to the slot kept by the current world, so the assignment below is remembered for
    // later calls. A failed search is not stored: the next call looks again, and callers must
    // expect null.
    Ref<ItemAutoPickManager>& kept = World::Current().Singleton<ItemAutoPickManager>();
    if (kept) return kept.get();
    GameObject* go = GameObject::Find(kObjectName);
    auto* found = go ? go->GetComponent<ItemAutoPickManager>() : nullptr;
    if (found) kept = found;
    return found;
}

void ItemAutoPickManager::PickedItem() {
    // Counted before the text and the test, so with MaxItemToPick at 3 the third call shows 3 and
    // runs the finish list.
    ++alreadyPicked;
    if (IGUIManager* gui = IGUIManager::Instance()) {
        const std::string text = ui::Localization::FormatPattern(
            ui::Localization::Get("AUTO_PICK_ITEM"),
            {std::to_string(alreadyPicked), std::to_string(MaxItemToPick)}, "AUTO_PICK_ITEM");
        gui->ShowWarningText(text, 2, true, false);
    } else {
        LogMissingOnce("ItemAutoPickManager.GUIManager", "no HUD: the pick count is not shown");
    }
    if (alreadyPicked >= MaxItemToPick && !OnFinishPickItems.empty()) OnFinishPickItems.Execute();
}

// ---- InteractItem

void InteractItem::Start() {
    mPlayAudioClip = GetComponent<PlayAudioClip>();
}

void InteractItem::PlayFirstClip() {
    // The check for an empty list guards the index 0.
    if (mPlayAudioClip && !mPlayAudioClip->ListAudioClips.empty()) mPlayAudioClip->PlayAudio(0);
}

void InteractItem::DropGuns() {
    PlayFirstClip();
    CreateEff();
    // Works in two stages: the first call shakes the camera lightly and lets the gun go, and the
    // next one finds the flag set and breaks the object itself.
    if (IsAlreadyDrop) {
        Destroy();
        return;
    }
    if (ITavikFPSController* player = level::MainPlayer()) player->StartCameraShake(0.1f, 0.3f);
    DropAGun();
}

void InteractItem::Destroy() {
    PlayFirstClip();
    if (ITavikFPSController* player = level::MainPlayer()) player->StartCameraShake(0.2f, 0.5f);
    // Lets the gun go if Destroy is called without an earlier DropGuns; after one it does nothing.
    DropAGun();
    CreateEff();
    for (const auto& part : DestroyObjects) {
        if (!part) continue;
        // Loose parts keep their place in the world, fall under physics where they have a body,
        // and are removed after 6 seconds.
        part->transform()->SetParent(nullptr, true);
        if (auto* body = part->GetComponent<Rigidbody>()) body->isKinematic = false;
        engine::Destroy(part.get(), 6);
    }
    // The object itself stays in the scene: its box stops colliding and this component is
    // disabled, and then the event is run last, with the parts already loose.
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    SetEnabled(false);
    OnDestroyEvent.Execute();
}

void InteractItem::DropAGun() {
    // The flag makes the drop happen once, whether DropGuns, Destroy or a script asks first. It is
    // set at the end even if neither object was assigned.
    if (IsAlreadyDrop) return;
    if (GunObject) {
        GunObject->transform()->SetParent(nullptr, true);
        if (auto* body = GunObject->GetComponent<Rigidbody>()) body->isKinematic = false;
        // Enabling the component is what turns the freed gun into an item the player can pick.
        if (auto* item = GunObject->GetComponent<PickableItem>()) item->SetEnabled(true);
    }
    if (GiaDoObject) {
        GiaDoObject->transform()->SetParent(nullptr, true);
        if (auto* body = GiaDoObject->GetComponent<Rigidbody>()) body->isKinematic = false;
    }
    IsAlreadyDrop = true;
}

void InteractItem::CreateEff() {
    GameObject* templ = Resources::Load<GameObject>(kEffectPath);
    if (!templ) {
        LogMissingOnce("InteractItem.effect", std::string("no effect template at ") + kEffectPath);
        return;
    }
    GameObject* fx = Instantiate(templ, transform());
    fx->transform()->SetLocalPosition(Vector3::zero);
    fx->transform()->SetLocalRotation(Quaternion::identity);
    // The copy sits at this object's origin with the scale of its template, and the timer removes
    // it after 5 seconds.
    fx->transform()->SetLocalScale(templ->transform()->localScale());
    fx->AddComponent<DestroySelfTimer>()->Timer = 5;
}

}  // namespace game

using engine::Behaviour;
using namespace game;

// The strings are names of their own and do not follow the members exactly: m_Ammo is listed as
// Ammo, while m_SecondaryAmmo keeps its prefix. Renaming a member does not require changing its
// string.
TAVIK_REGISTER(PickableItem, Behaviour) {
    c.Field("Name", &PickableItem::Name);
    c.Field("WeaponName", &PickableItem::m_WeaponName);
    c.Field("WeaponMode", &PickableItem::m_WeaponMode);
    c.Field("Ammo", &PickableItem::m_Ammo);
    c.Field("ThrowDamage", &PickableItem::m_ThrowDamage);
    c.Field("StunDuration", &PickableItem::StunDuration);
    c.Field("m_SecondaryAmmo", &PickableItem::m_SecondaryAmmo);
    c.Field("IsCanSeeFromFar", &PickableItem::IsCanSeeFromFar);
    c.Field("ThrowableLocalPos", &PickableItem::m_ThrowableLocalPos);
    c.Field("THrowableLocalEul", &PickableItem::m_THrowableLocalEul);
    c.Field("OnPickupEvent", &PickableItem::OnPickupEvent);
    c.Field("bsnEquippedGun", &PickableItem::m_bsnEquippedGun);
    c.Field("IsGunThrew", &PickableItem::m_IsGunThrew);
    c.Method("ClearGreen", &PickableItem::ClearGreen);
    c.Method("SetVisual", &PickableItem::SetVisual);
}

TAVIK_REGISTER(PickableSpawner, Behaviour) {
    c.Field("WeaponName", &PickableSpawner::m_WeaponName);
    c.Field("ListWeaponNamesExcept", &PickableSpawner::ListWeaponNamesExcept);
    c.Field("DropAmmo", &PickableSpawner::DropAmmo);
    c.Method("Spawn", &PickableSpawner::Spawn);
}

TAVIK_REGISTER(ItemAutoPickManager, Behaviour) {
    c.Field("MaxItemToPick", &ItemAutoPickManager::MaxItemToPick);
    c.Field("OnFinishPickItems", &ItemAutoPickManager::OnFinishPickItems);
    c.Method("PickedItem", &ItemAutoPickManager::PickedItem);
}

// IsAlreadyDrop is not listed, as it is progress made at run time and not a setting.
TAVIK_REGISTER(InteractItem, Behaviour) {
    c.Field("GunObject", &InteractItem::GunObject);
    c.Field("GiaDoObject", &InteractItem::GiaDoObject);
    c.Field("DestroyObjects", &InteractItem::DestroyObjects);
    c.Field("OnDestroyEvent", &InteractItem::OnDestroyEvent);
    c.Method("DropGuns", &InteractItem::DropGuns);
    c.Method("Destroy", &InteractItem::Destroy);
    c.Method("DropAGun", &InteractItem::DropAGun);
    c.Method("CreateEff", &InteractItem::CreateEff);
}
