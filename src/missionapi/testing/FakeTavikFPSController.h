/*
 * Plays the player for mission code: state sits in public fields that a test sets and the getters
 * return, and operations are logged, some of them also writing a field back. The damage overloads,
 * DamageWithReason and MainPlayerDieByDeathBox all log and then go through Die, which asks
 * Protected and, if the hit counts, marks the player dead and starts the game manager's death
 * routine. HoiSinh undoes the death mark. At the end the class is registered with the engine so
 * that messages can reach its methods by name.
 */
#pragma once
// For tests only: a recording player. `Create()` makes an object tagged "MainCharacter" in the
// active scene (so FindMainPlayer and IGameManager::MainPlayer find it) with this controller on it.
// Getters return the public fields, setters write them, operations are logged in `log`.
//
// Its damage entry points follow the player's one rule: a hit is ignored while `shieldTimer` is
// above 0, while already dead, or when the scene's mission manager reports a win or a lost match;
// otherwise the player is dead (`deadAlready`) and, like the real player, it starts the mission
// manager's MainPlayDieDelay(0.03, reborn point, reload) on itself. The class is registered as
// "FakeTavikFPSController" so that the engine messages "Damage", "UpdateObjectMelee" and
// "UpdateCurrentBikeSpeed" reach it by name.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "foundation/MissionReplayData.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "missionapi/MissionTypes.h"
#include "missionapi/testing/CallRecorder.h"

namespace game::testing {

class FakeTavikFPSController : public engine::Behaviour, public ITavikFPSController {
public:
    CallRecorder log;

    // ---- settable values
    bool deadAlready = false;
    bool isDriving = false;
    bool isInputMoving = false;
    bool isGround = true;
    bool isInMaSatBox = false;
    bool isStealth = false;
    bool roping = false;
    bool touchingOnScreen = false;
    bool usingKinhHongNgoai = false;
    float meleeDashSpeed = 0;
    // Nothing in this class counts it down: once set, it blocks hits until a test or
    // SetGodTimerWithoutVisualEffect writes it again.
    float shieldTimer = 0;  // the shield or revive protection; hits are ignored while above 0
    engine::Vector3 moveDir{};
    WeaponMode weaponMode = WeaponMode::HAND;
    WeaponName weaponName = WeaponName::NONE;
    engine::GameObject* weaponObj = nullptr;
    IFirstBaseGun* currentGun = nullptr;
    engine::Camera* camera = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::AudioSource* fireSource = nullptr;
    engine::Transform* throwObjectSpawn = nullptr;
    IFirstJetPack* jetPack = nullptr;
    engine::GameObject* meleeTarget = nullptr;
    ITargetScript* targetScript = nullptr;
    MissionReplayData replay;
    // Blocks hits just as a running shield does, and with no time limit.
    bool godModeCheat = false;
    int maxGrenadeAmount = 5;
    int grenadeAmount = 0;
    bool equippedGunIgnored = false;
    // What LoadWeapon and LoadDropWeapon hand back, whatever mode and name they are asked for.
    // While these are null the caller sees a null result.
    engine::GameObject* loadWeaponResult = nullptr;
    engine::GameObject* loadDropWeaponResult = nullptr;
    // Plain pointers that this class never deletes; the items belong to whoever made them.
    std::vector<IPickableItem*> pickables;  // AddPickable / RemovePickable
    // Meaningful while hasLockTarget is true; UnlockTarget lowers the flag and leaves the old
    // record here.
    LockTargetEnemy lockTarget;
    bool hasLockTarget = false;
    engine::Vector3 bikeSpeed{};
    engine::Vector3 subMove{};
    bool goBomb = false;
    bool characterControllerOn = true;
    IBaseScript* lastMeleeAttacker = nullptr;
    engine::Vector3 recoil{};

    // A new object tagged "MainCharacter" in the active scene with this controller on it.
    static FakeTavikFPSController* Create(const char* objectName = "Player") {
        engine::GameObject* go = engine::GameObject::Create(objectName);
        // The tag is set before the controller is added, so the object can already be found by tag
        // when the component arrives.
        go->SetTag(names::kTagMainCharacter);
        return go->AddComponent<FakeTavikFPSController>();
    }

    bool DeadAlready() const override { return deadAlready; }
    // Writes the flag directly, with no log entry, no protection check and no death routine. Use a
    // damage call to exercise the whole death path.
    void SetDeadAlready(bool value) override { deadAlready = value; }
    bool IsDriving() const override { return isDriving; }
    bool IsInputMoving() const override { return isInputMoving; }
    bool IsGround() const override { return isGround; }
    bool IsInMaSatBox() const override { return isInMaSatBox; }
    bool IsStealth() const override { return isStealth; }
    bool isRoping() const override { return roping; }
    bool isTouchingOnScreen() const override { return touchingOnScreen; }
    bool IsUsingKinhHongNgoai() const override { return usingKinhHongNgoai; }
    float MeleeDashSpeed() const override { return meleeDashSpeed; }
    float GetShieldTimer() const override { return shieldTimer; }
    engine::Vector3 GetMoveDir() const override { return moveDir; }
    WeaponMode CurrentWeaponMode() const override { return weaponMode; }
    // Unlike SetWeaponMode, this and SetCurrentWeaponName leave no log entry.
    void SetCurrentWeaponMode(WeaponMode mode) override { weaponMode = mode; }
    WeaponName CurrentWeaponName() const override { return weaponName; }
    void SetCurrentWeaponName(WeaponName name) override { weaponName = name; }
    engine::GameObject* WeaponObj() const override { return weaponObj; }
    IFirstBaseGun* GetCurrentFirstGun() const override { return currentGun; }
    engine::Camera* MainCamera() const override { return camera; }
    engine::AudioSource* GetAudioSource() const override { return audioSource; }
    engine::AudioSource* GetFireSource() const override { return fireSource; }
    engine::Transform* ThrowObjectSpawn() const override { return throwObjectSpawn; }
    IFirstJetPack* m_JetPack() const override { return jetPack; }
    engine::GameObject* GetMeleeTarget() const override { return meleeTarget; }
    ITargetScript* GetTargetScript() const override { return targetScript; }
    void SetTargetScriptManually(ITargetScript* target) override { targetScript = target; }
    // Hands out a reference, so what the caller changes lands in the replay field and can be
    // checked there.
    MissionReplayData& GetReplayData() override { return replay; }
    bool GodModeCheat() const override { return godModeCheat; }
    void SetGodModeCheat(bool value) override { godModeCheat = value; }
    int MAX_GRENADE_AMOUNT() const override { return maxGrenadeAmount; }
    int m_CurrentGrenadeAmount() const override { return grenadeAmount; }
    void SetCurrentGrenadeAmount(int amount) override { grenadeAmount = amount; }

    void SetStopSlowMotion(float seconds) override { log.Record("SetStopSlowMotion", seconds); }
    void SetForceStopSlowMotion(bool value) override { log.Record("SetForceStopSlowMotion", value); }

    void SetWeaponMode(WeaponMode mode, WeaponName name, int ammo, IPickableItem* pickItem) override {
        // Ammo and the pick item go to the log alone. currentGun and weaponObj are not changed
        // either, so a test that needs them to match the new weapon sets them itself.
        log.Record("SetWeaponMode", mode, name, ammo, pickItem);
        weaponMode = mode;
        weaponName = name;
    }
    engine::GameObject* LoadWeapon(WeaponMode mode, WeaponName name) override {
        log.Record("LoadWeapon", mode, name);
        return loadWeaponResult;
    }
    engine::GameObject* LoadDropWeapon(WeaponMode mode, WeaponName name) override {
        log.Record("LoadDropWeapon", mode, name);
        return loadDropWeaponResult;
    }
    void Recoil(float x, float y) override {
        log.Record("Recoil", x, y);
        recoil = engine::Vector3(x, y, 0);
    }
    void SetLockTarget(const LockTargetEnemy& record) override {
        // The enemy may be null; the text "null" is logged then, in place of a name read through a
        // null pointer.
        log.Record("SetLockTarget", record.enemy ? record.enemy->name() : std::string("null"));
        lockTarget = record;
        hasLockTarget = true;
    }
    void UnlockTarget() override {
        log.Record("UnlockTarget");
        hasLockTarget = false;
    }
    void StartMeleeDash(engine::GameObject* target, float time, float speed) override {
        log.Record("StartMeleeDash", target ? target->name() : std::string("null"), time, speed);
    }
    void ProcessHUD() override { log.Record("ProcessHUD"); }
    void ThrowCurrentGun(bool canPickBack) override { log.Record("ThrowCurrentGun", canPickBack); }
    void ActiveShield() override { log.Record("ActiveShield"); }
    engine::Routine PickItemManual() override {
        log.Record("PickItemManual");
        // Makes this a coroutine that finishes without waiting, so a caller that runs it to the
        // end gets past it with no pickup done.
        co_return;
    }
    void AddPickable(IPickableItem* item) override {
        log.Record("AddPickable", item);
        // Duplicates are kept: adding one item twice leaves two entries.
        pickables.push_back(item);
    }
    void RemovePickable(IPickableItem* item) override {
        log.Record("RemovePickable", item);
        // Removes every entry equal to the item, so one call undoes two adds of it. An item that
        // is not in the list changes nothing.
        std::erase(pickables, item);
    }
    bool IsEquippedGunIgnored() const override { return equippedGunIgnored; }

    void Damage(BulletInfo* info) override {
        // A null record is accepted and logged as 0, 0 and false, and it still counts as a hit.
        // The amount plays no part in the outcome: damage 1 kills as surely as damage 100.
        log.Record("Damage(BulletInfo)", info ? info->damage : 0.f, info ? info->shooterTeamID : 0,
                   info ? info->isBullet : false);
        Die(nullptr, false, false);
    }
    void Damage(ExplosionInfo* info) override {
        log.Record("Damage(ExplosionInfo)", info ? info->damage : 0.f, info ? info->shooterTeamID : 0);
        Die(nullptr, false, false);
    }
    void Damage(float d) override {
        log.Record("Damage(float)", d);
        Die(nullptr, false, false);
    }
    void UpdateObjectMelee(IBaseScript* attacker) override {
        log.Record("UpdateObjectMelee", attacker);
        // Remembers the attacker but does not call Die, so a melee message alone leaves the player
        // alive.
        lastMeleeAttacker = attacker;
    }
    void DamageWithReason(float d, const std::string& reasonKey) override {
        // The reason is kept in the log and nowhere else; the death itself runs as for a plain
        // Damage call.
        log.Record("DamageWithReason", d, reasonKey);
        Die(nullptr, false, false);
    }
    engine::Routine MainPlayerDieByDeathBox(const std::string& nguyennhan, engine::Transform* rebornTransform,
                                            bool reloadScene, bool isXuyenBatTu) override {
        log.Record("MainPlayerDieByDeathBox", nguyennhan, rebornTransform, reloadScene, isXuyenBatTu);
        // The one path that passes its own reborn point, reload flag and piercing flag; the other
        // hits pass null, false and false.
        Die(rebornTransform, reloadScene, isXuyenBatTu);
        co_return;
    }
    void HoiSinh(engine::Transform* rebornTransform) override {
        log.Record("HoiSinh", rebornTransform);
        // Lifts the death mark and nothing else: shieldTimer stays as it was, so with it at 0 the
        // next hit kills again. The reborn point is logged, and the object is not moved.
        deadAlready = false;
    }
    void RebornWithPosition(engine::Vector3 position, engine::Quaternion rotation, int BP) override {
        // Log entry only: deadAlready is not cleared and the transform is not moved.
        log.Record("RebornWithPosition", position, rotation, BP);
    }
    void SetGodTimerWithoutVisualEffect(float seconds) override {
        log.Record("SetGodTimerWithoutVisualEffect", seconds);
        // Has a real effect on later hits: after a call with 3, Protected() is true until the
        // field is written back to 0 or below.
        shieldTimer = seconds;
    }
    void BloodSpatterEffect() override { log.Record("BloodSpatterEffect"); }
    void ReInit() override { log.Record("ReInit"); }

    void RotateToTarget(engine::GameObject* target, float speed) override {
        log.Record("RotateToTarget", target ? target->name() : std::string("null"), speed);
    }
    void StartCameraShake(float intensity, float timer) override { log.Record("StartCameraShake", intensity, timer); }
    void SetCharacterController(bool on) override {
        log.Record("SetCharacterController", on);
        characterControllerOn = on;
    }

    void UpdateCurrentBikeSpeed(engine::Vector3 velocity) override {
        log.Record("UpdateCurrentBikeSpeed", velocity);
        bikeSpeed = velocity;
    }
    void UpdateSubMove(engine::Vector3 move, bool isDelayMove) override {
        log.Record("UpdateSubMove", move, isDelayMove);
        subMove = move;
        // The delay flag is what IsInMaSatBox answers from, so a later call with isDelayMove false
        // also ends that state.
        isInMaSatBox = isDelayMove;
    }
    void SetGoBomb(bool value) override {
        log.Record("SetGoBomb", value);
        goBomb = value;
    }

    // Whether a hit would be ignored now (protection or god mode, already dead, mission won or
    // match lost).
    bool Protected(bool pierceProtection = false) const {
        // Comes before the piercing test, so a piercing hit cannot kill a player who is already
        // dead or start a second death routine.
        if (deadAlready) return true;
        // Piercing skips the shield and god mode and nothing more. With shieldTimer 2, a normal
        // hit returns true here, while a piercing one goes on to the manager check below.
        if ((shieldTimer > 0 || godModeCheat) && !pierceProtection) return true;
        IGameManager* gm = IGameManager::Instance();
        // With no manager in the scene the match counts as still running, so the result is false
        // and the hit lands.
        return gm && (gm->WinAlready() || gm->LosePvp());
    }

private:
    void Die(engine::Transform* reborn, bool reload, bool pierceProtection) {
        // An ignored hit has already been logged by its caller, so the log counts attempts; look
        // at deadAlready to see whether one landed.
        if (Protected(pierceProtection)) return;
        // Set before the routine starts, so code run by it already sees a dead player and a
        // further hit in the same frame stops at Protected.
        deadAlready = true;
        // The routine belongs to the manager but runs on this component. Without a manager the
        // player is still marked dead and no routine starts.
        if (IGameManager* gm = IGameManager::Instance()) StartCoroutine(gm->MainPlayDieDelay(0.03f, reborn, reload));
    }
};

namespace detail {
// Names the methods that engine messages may call. The casts are needed because &F::Damage alone
// does not say which of the three overloads is meant.
inline void DescribeFakeTavikFPSController(engine::ClassBuilder<FakeTavikFPSController>& c) {
    using F = FakeTavikFPSController;
    // The record overloads first: the engine's message dispatch picks the first of a name that takes
    // one argument when it cannot tell the overloads apart by the argument's type.
    c.Method("Damage", static_cast<void (F::*)(BulletInfo*)>(&F::Damage));
    c.Method("Damage", static_cast<void (F::*)(ExplosionInfo*)>(&F::Damage));
    c.Method("Damage", static_cast<void (F::*)(float)>(&F::Damage));
    // Not overloaded, so the plain member pointer is enough. A method missing from this list can
    // still be called directly from C++, but it is not registered under a name here.
    c.Method("UpdateObjectMelee", &FakeTavikFPSController::UpdateObjectMelee);
    c.Method("UpdateCurrentBikeSpeed", &FakeTavikFPSController::UpdateCurrentBikeSpeed);
}
// Registration happens as a side effect of initialising this constant. Being inline, it is one
// variable for the whole program however many sources include this header, so the class is
// registered once.
inline const bool kFakeTavikFPSControllerRegistered = engine::RegisterClass<FakeTavikFPSController, engine::Behaviour>(
    "FakeTavikFPSController", &DescribeFakeTavikFPSController);
}  // namespace detail

}  // namespace game::testing
