/*
 * Two doubles for weapon code that log their calls and answer from public fields. The gun takes
 * its state from InitGun, SetAmmo and a few switches such as SetHook, and its getters read the
 * same fields, so a test can set them directly or let the code under test do it. No shot is
 * simulated: firing changes neither the ammo nor the cooldown. The bullet manager likewise makes
 * no bullets or effects and hands back one object chosen by the test.
 */
#pragma once
// For tests only: a recording gun (IFirstBaseGun) and a recording bullet manager. The gun keeps
// what InitGun and SetAmmo give it and answers from that; Fire and FireSecondary return the
// settable `fireResult` and `fireSecondaryResult`.
//
//   auto* gun = weaponObject->AddComponent<FakeFirstBaseGun>();
//   player->currentGun = gun;
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "missionapi/Directory.h"
#include "missionapi/IWeapons.h"
#include "missionapi/MissionNames.h"
#include "missionapi/testing/CallRecorder.h"

namespace game::testing {

class FakeFirstBaseGun : public engine::Behaviour, public IFirstBaseGun {
public:
    CallRecorder log;

    // Whoever called InitGun last; null until then, since adding the component does not set it.
    ITavikFPSController* controller = nullptr;
    // Changes through InitGun, SetAmmo or the test. After SetAmmo(30, 2), three calls to Fire
    // still leave 30 here, so a test of an empty magazine has to write 0 itself.
    int ammo = 10;
    int secondaryAmmo = 0;
    std::string customSkinName;
    // Both cooldown getters return this one field, so they cannot disagree, and nothing here
    // counts it down.
    float secondaryFireCd = 0;
    bool fireResult = true;
    bool fireSecondaryResult = true;
    bool canAim = true;
    bool locking = false;
    bool isGetFromPick = false;
    bool hooking = false;
    bool driving = false;
    engine::GameObject* handHookObj = nullptr;
    // Also decides IsHandOnRope, which is true exactly while this is not null.
    engine::GameObject* handRopeObj = nullptr;

    void InitGun(ITavikFPSController* c, int a, int secondary, const std::string& gunSkin) override {
        log.Record("InitGun", c, a, secondary, gunSkin);
        controller = c;
        ammo = a;
        secondaryAmmo = secondary;
        customSkinName = gunSkin;
    }
    void SetAmmo(int a, int secondary) override {
        log.Record("SetAmmo", a, secondary);
        ammo = a;
        secondaryAmmo = secondary;
    }
    int GetAmmo() const override { return ammo; }
    int m_SecondaryAmmo() const override { return secondaryAmmo; }
    float SecondaryFireCd() const override { return secondaryFireCd; }
    float GetSecondaryFireCd() const override { return secondaryFireCd; }
    bool Fire(bool updateCrossHair) override {
        log.Record("Fire", updateCrossHair);
        // The answer does not depend on ammo: with 0 rounds it is still true unless the test sets
        // fireResult to false.
        return fireResult;
    }
    bool FireSecondary() override {
        log.Record("FireSecondary");
        return fireSecondaryResult;
    }
    bool CanAim() override { return canAim; }
    void LockTarget() override {
        log.Record("LockTarget");
        locking = true;
    }
    void UnLockTarget() override {
        log.Record("UnLockTarget");
        locking = false;
    }
    void OnMouseLook(float x, float y) override { log.Record("OnMouseLook", x, y); }
    void OnNemLuu() override { log.Record("OnNemLuu"); }
    void OnDie() override { log.Record("OnDie"); }
    void SetGetFromPick() override {
        log.Record("SetGetFromPick");
        // One-way: no method of this class sets it back, so reuse of the same gun needs the test
        // to clear it.
        isGetFromPick = true;
    }
    void SetHook(bool on) override {
        log.Record("SetHook", on);
        // Leaves handHookObj alone, so IsHooking can be true while GetHandHookObj still returns
        // null.
        hooking = on;
    }
    bool IsHooking() const override { return hooking; }
    engine::GameObject* GetHandHookObj() const override { return handHookObj; }
    void SetHandHookObj(engine::GameObject* hand) override { handHookObj = hand; }
    // Log entry only. IsHandOnRope does not follow this switch; it changes when SetHandRopeObj is
    // called.
    void SetDuDay(bool on) override { log.Record("SetDuDay", on); }
    bool IsHandOnRope() const override { return handRopeObj != nullptr; }
    engine::GameObject* GetHandRopeObj() const override { return handRopeObj; }
    void SetHandRopeObj(engine::GameObject* hand) override { handRopeObj = hand; }
    void SetDriving(bool on) override {
        log.Record("SetDriving", on);
        driving = on;
    }
};

// A recording bullet manager on an object named "BulletManager" (`Create()`), which
// IBulletManager::Instance() then finds and initialises once. The creators return `placed`.
class FakeBulletManager : public engine::Behaviour, public IBulletManager {
public:
    CallRecorder log;
    // Shared by every creator that returns an object, so two effects in a row give the same
    // pointer. While it is null, callers get null back.
    engine::GameObject* placed = nullptr;

    // The default name matters, because the instance lookup goes by it; pass another to have an
    // object which that lookup should not take for the manager.
    static FakeBulletManager* Create(const char* objectName = names::kBulletManager) {
        return engine::GameObject::Create(objectName)->AddComponent<FakeBulletManager>();
    }

    // Just logged, so a test can count how often the manager was initialised.
    void Init() override { log.Record("Init"); }
    engine::GameObject* CreateBulletHitEff(engine::Vector3 pos, engine::Quaternion rot, bool playSound) override {
        log.Record("CreateBulletHitEff", pos, rot, playSound);
        return placed;
    }
    engine::GameObject* CreateBulletMissEff(engine::Vector3 pos, engine::Quaternion rot) override {
        log.Record("CreateBulletMissEff", pos, rot);
        return placed;
    }
    engine::GameObject* CreateBulletHitSpecialEff(engine::Vector3 pos, engine::Quaternion rot) override {
        log.Record("CreateBulletHitSpecialEff", pos, rot);
        return placed;
    }
    engine::GameObject* CreateBulletShieldEff(engine::Vector3 pos, engine::Quaternion rot) override {
        log.Record("CreateBulletShieldEff", pos, rot);
        return placed;
    }
    void PlayBulletHitSound(engine::Vector3 hitPoint) override { log.Record("PlayBulletHitSound", hitPoint); }
    engine::GameObject* CreateAIBullet(engine::Vector3 pos, engine::Quaternion rot) override {
        log.Record("CreateAIBullet", pos, rot);
        return placed;
    }
    engine::GameObject* CreatePistolBullet(engine::Vector3 pos, engine::Vector3 rotEuler, float damage,
                                           float bulletSpeed, float throughPercent) override {
        log.Record("CreatePistolBullet", pos, rotEuler, damage, bulletSpeed, throughPercent);
        return placed;
    }
    void CreateShotGunBullets(engine::Vector3 pos, engine::Vector3 rotEuler, int number, float damage, float speed,
                              float colLength) override {
        // One entry for the whole blast: a call with number 8 logs once with 8 among its values,
        // not eight times.
        log.Record("CreateShotGunBullets", pos, rotEuler, number, damage, speed, colLength);
    }
};

}  // namespace game::testing
