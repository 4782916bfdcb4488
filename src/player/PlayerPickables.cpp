// Pickables: the pick offer (bare hands, or grenade, hook and blink items, which go first), the
// swap offer (the held gun thrown away first), their markers and prompt, and the pick itself.
#include <fmt/core.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/OtherConfig.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"
#include "ui/Localization.h"

namespace game {

using namespace engine;

namespace {

bool IsAbilityItem(WeaponMode m) {
    return m == WeaponMode::GRENADE || m == WeaponMode::HOOKER || m == WeaponMode::BLINK;
}

// The widest view angle at which an item is offered. At 40 degrees a gun is still offered, while a
// grenade, hook or blink item is not.
float OfferLimit(WeaponMode m) { return IsAbilityItem(m) ? 30.0f : 50.0f; }

// The modes that Picking reports to the game manager as a picked gun; the sniper and the crossbow
// are not among them.
bool IsPickGun(WeaponMode m) {
    return m == WeaponMode::PISTOL || m == WeaponMode::SMG || m == WeaponMode::SHOTGUN ||
           m == WeaponMode::ASSAULT_RIFLE;
}

}  // namespace

// Adds without looking for duplicates. RemovePickable clears every entry for the item, so repeated
// adds leave nothing behind.
void TavikFPSController::AddPickable(IPickableItem* item) {
    if (item) ListPickItem.emplace_back(item);
}

void TavikFPSController::RemovePickable(IPickableItem* item) {
    // Also drops handles whose item no longer exists, which keeps the list from filling up with
    // dead entries.
    std::erase_if(ListPickItem, [item](const Handle<IPickableItem>& h) { return !h || h.get() == item; });
}

// Rebuilds isCanPick and PickItem from nothing on each call, choosing the item with the smallest
// angle. The comparison is strict, so of two equal angles the one listed first wins.
void TavikFPSController::ProcessPickable() {
    isCanPick = false;
    PickItem.reset();
    float best = 50;
    for (const Handle<IPickableItem>& h : ListPickItem) {
        IPickableItem* item = h.get();
        if (!item) continue;
        // Ability items can be picked with a weapon in hand because they don't replace it;
        // everything else needs bare hands here.
        if (!IsAbilityItem(item->WeaponMode()) && CurrentWeaponMode_ != WeaponMode::HAND) continue;
        const float angle = item->CanPick();
        // An item straight ahead (angle 0) is offered too; only -1 means "not pickable".
        if (angle < best && angle >= 0 && angle < OfferLimit(item->WeaponMode())) {
            isCanPick = true;
            PickItem = item;
            best = angle;
        }
    }
}

// Works in two passes: the first gathers the items in view and finds the best one for SwapItem,
// the second updates the marker of each listed item. It ignores the bare hands rule of
// ProcessPickable, since a swap is meant for a player who already holds something.
void TavikFPSController::ProcessShowIndicatorPickable() {
    isCanSwap = false;
    SwapItem.reset();
    ListPickItemAvaiable.clear();
    // With the jetpack or while driving, nothing is gathered, so the second pass hides all the
    // markers.
    if (CurrentWeaponMode_ != WeaponMode::JETPACK && !m_IsDriving) {
        float best = 50;
        for (const Handle<IPickableItem>& h : ListPickItem) {
            IPickableItem* item = h.get();
            if (!item) continue;
            if (CurrentWeaponMode_ == WeaponMode::THROWABLE && item->WeaponMode() == WeaponMode::THROWABLE) continue;
            const float angle = item->CanPick();
            if (angle >= 0 && angle < OfferLimit(item->WeaponMode())) {
                ListPickItemAvaiable.emplace_back(item);
                if (angle < best) {
                    best = angle;
                    SwapItem = item;
                }
            }
        }
        if (SwapItem) isCanSwap = true;
    }
    // Goes through the full list, not just the offered items, so that those which left the view
    // lose their marker. With guns at 10, 20 and 60 degrees, the first is marked as the swap
    // choice, the second is marked plainly and the third is hidden.
    for (const Handle<IPickableItem>& h : ListPickItem) {
        IPickableItem* item = h.get();
        if (!item) continue;
        const bool offered = std::any_of(ListPickItemAvaiable.begin(), ListPickItemAvaiable.end(),
                                         [item](const Handle<IPickableItem>& a) { return a.get() == item; });
        if (offered) {
            item->ShowPickableIndicator(SwapItem.get() == item);
        } else {
            item->HidePickableIndicator();
        }
    }
    IGUIManager* gui = IGUIManager::Instance();
    if (!gui) return;
    if (!isCanSwap) {
        gui->SetCrosshairText("", false);
    } else {
        gui->SetCrosshairText(player::L("TAP_TO_SWAP") + player::PickPromptSuffix(SwapItem.get()), false);
    }
}

// Carries out a pick according to the item's mode. Grenades, boomerang, hook and blink are settled
// at once and return from the switch; the rest go on to the timed pick below.
void TavikFPSController::Picking(IPickableItem* item) {
    if (!item) return;
    if (m_AudioSource) item->CreateSound(m_FireSource.get());
    IGUIManager* gui = IGUIManager::Instance();
    switch (item->WeaponMode()) {
    case WeaponMode::GRENADE: {
        // Grenades, hook and blink exclude one another: taking one clears the other two, as the
        // HOOKER and BLINK cases do in turn.
        haveHooker = false;
        haveBlink = false;
        auto warnFull = [&] {
            if (gui)
                // The text is content: its {0} is filled without trusting the rest of it.
                gui->ShowWarningText(ui::Localization::FormatPattern(player::L("CantGetGrenadeMore"),
                                                                     {std::to_string(MAX_GRENADE_AMOUNT_)},
                                                                     "CantGetGrenadeMore"),
                                     2, true, false);
        };
        if (m_CurrentGrenadeAmount_ < MAX_GRENADE_AMOUNT_) {
            // The count is capped and the surplus lost: holding 2 of at most 3 and picking up 2
            // ends at 3, with a warning, and the item is used up. When already full, the item
            // stays in the world.
            m_CurrentGrenadeAmount_ += item->Ammo();
            if (m_CurrentGrenadeAmount_ > MAX_GRENADE_AMOUNT_) {
                m_CurrentGrenadeAmount_ = MAX_GRENADE_AMOUNT_;
                warnFull();
            }
            item->Destroy();
        } else {
            warnFull();
        }
        return;
    }
    case WeaponMode::BOOMERANG:
        SetWeaponMode(WeaponMode::BOOMERANG, WeaponName::NONE, item->Ammo(), item);
        // Removed from the list but not destroyed, because SetWeaponMode has been given the item
        // itself. The same goes for throwable props.
        RemovePickable(item);
        return;
    case WeaponMode::HOOKER:
        haveHooker = true;
        haveBlink = false;
        m_CurrentGrenadeAmount_ = 0;
        item->Destroy();
        return;
    case WeaponMode::BLINK:
        haveBlink = true;
        haveHooker = false;
        m_CurrentGrenadeAmount_ = 0;
        item->Destroy();
        return;
    default: break;
    }

    // Guns, the saber, the jetpack and throwable props.
    const KeptHand keptHand = TakeKeptHand(GetCurrentFirstGun());
    if (pickingItem) return;
    // Set for the whole length of a timed pick, so a second pick cannot start while PickingProcess
    // is waiting.
    pickingItem = true;
    const OtherConfig& o = player::Other();
    const float pickTime = player::CharacterUnlocked(CharacterUnlockEnum::PICK_SPEED2)   ? o.CharacterPickSpeed2
                           : player::CharacterUnlocked(CharacterUnlockEnum::PICK_SPEED1) ? o.CharacterPickSpeed1
                                                                                        : o.CharacterPickSpeed0;
    // Read now because the item may be destroyed before the check at the end of this method needs
    // its mode.
    const WeaponMode mode = item->WeaponMode();
    if (pickTime > 0) {
        StartCoroutine(PickingProcess(pickTime, Handle<IPickableItem>(item), keptHand.obj));
    } else {
        pickingItem = false;
        if (mode == WeaponMode::THROWABLE) {
            SetWeaponMode(WeaponMode::THROWABLE, WeaponName::NONE, item->Ammo(), item);
            item->HidePickableIndicator();
            RemovePickable(item);
        } else {
            SetWeaponMode(mode, item->WeaponName(), item->Ammo(), item);
            item->Destroy();
        }
        HandOverKeptHand(keptHand);
    }
    // For a timed pick this is reported as the pick begins, since StartCoroutine does not wait for
    // it to finish.
    if (IsPickGun(mode))
        if (IGameManager* gm = IGameManager::Instance()) gm->OnPickGun();
}

// Plays the pick for the given delay and then equips the item. Each way out clears pickingItem;
// missing one would make Picking refuse all later guns and props.
Routine TavikFPSController::PickingProcess(float delay, Handle<IPickableItem> item, Ref<GameObject> handObj) {
    if (!item) {
        pickingItem = false;
        co_return;
    }
    item->Pick(delay, gameObject());
    m_StopSlowMotionTimer = delay;
    co_await WaitForSeconds{delay};
    // The handle is tested again after the wait, before the item is used.
    if (!item) {
        // The item went meanwhile (destroyed by the level); nothing to equip.
        pickingItem = false;
        co_return;
    }
    if (item->WeaponMode() == WeaponMode::THROWABLE) {
        SetWeaponMode(WeaponMode::THROWABLE, WeaponName::NONE, item->Ammo(), item.get());
        RemovePickable(item.get());
    } else {
        SetWeaponMode(item->WeaponMode(), item->WeaponName(), item->Ammo(), item.get());
        item->Destroy();
        if (handObj) HandOverKeptHand(handObj.get(), isRoping_, !isRoping_);
    }
    pickingItem = false;
}

// Takes the current offer if there is one, and otherwise the item named by the tutorial. It never
// waits, so the whole pick request is made during the call.
engine::Routine TavikFPSController::PickItemManual() {
    if (isCanPick && PickItem) {
        Picking(PickItem.get());
        co_return;
    }
    IGUIManager* gui = IGUIManager::Instance();
    ITutorialGUIManager* tm = gui ? gui->TutorialGuiManager() : nullptr;
    IPickableItem* item = tm ? tm->PickItemTut() : nullptr;
    if (!item) co_return;
    const float angle = item->CanPick();
    const float limit = (item->WeaponMode() == WeaponMode::GRENADE || item->WeaponMode() == WeaponMode::HOOKER) ? 30.0f : 50.0f;
    // A tutorial item outside the view limit, or reporting a negative angle, first turns the
    // player towards it. The pick then goes ahead either way, so the lesson cannot get stuck on
    // aiming.
    if (!(angle >= 0 && angle < limit)) RotateToTarget(GameObjectOf(item), 5);
    Picking(item);
}

}  // namespace game
