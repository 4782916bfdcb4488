/*
 * Runs a turret on one countdown: Update lowers nextFireTime and calls Fire in every frame in
 * which it is spent. Fire either shoots, which restarts the countdown and then turns the barrel
 * through QuayNong, or, with the magazine empty, works off one frame of the reload. Awake stores
 * the barrel's start angles first, because each jitter is measured from them and so never adds up.
 */
#include "devtools/TestMachine.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using namespace engine;

void TestMachine::Awake() {
    if (nextFireTime == 0) nextFireTime = static_cast<float>(RandomHelper::Next(0, 2));
    CurrentBullet = Bullet1BangDan;
    if (NongObj) startLocalAngle = NongObj->transform()->localEulerAngles();
}

void TestMachine::Update() {
    nextFireTime -= Time::deltaTime();
    if (nextFireTime <= 0) Fire();
}

void TestMachine::Fire() {
    if (CurrentBullet <= 0) {
        // nextFireTime stays at or below 0 here, so Update comes back each frame; the frame that
        // refills the magazine does not shoot, the next one does.
        CurrentReloadTime -= Time::deltaTime();
        if (CurrentReloadTime <= 0) CurrentBullet = Bullet1BangDan;
        return;
    }
    UlqDebug::Log("TestMachine Fire!");
    nextFireTime = RandomHelper::Next(minFireTime, maxFireTime);
    if (!NongObj) {
        LogMissingOnce("TestMachine.NongObj", "a turret without a barrel fires nothing");
    } else if (IBulletManager* bullets = IBulletManager::Instance()) {
        Transform* barrel = NongObj->transform();
        bullets->CreatePistolBullet(barrel->position(), barrel->eulerAngles(), kBulletDamage, kBulletSpeed,
                                    0);
    }
    --CurrentBullet;
    if (CurrentBullet <= 0) CurrentReloadTime = static_cast<float>(ReloadTime);
    QuayNong();
}

void TestMachine::QuayNong() {
    if (!NongObj) return;
    // The integer range leaves out its upper end, so each factor is -1 or 0: a start of (0, 90, 0)
    // gives a Y of 85 or 90.
    const float a = static_cast<float>(RandomHelper::Next(-1, 1));
    const float b = static_cast<float>(RandomHelper::Next(-1, 1));
    NongObj->transform()->SetLocalEulerAngles(startLocalAngle +
                                              Vector3(0, RandomHorizonAngle * a, randomVerticalAngle * b));
}

}  // namespace game

using engine::Behaviour;
using game::TestMachine;
TAVIK_REGISTER(TestMachine, Behaviour) {
    c.Field("NongObj", &TestMachine::NongObj);
    c.Field("minFireTime", &TestMachine::minFireTime);
    c.Field("maxFireTime", &TestMachine::maxFireTime);
    c.Field("Bullet1BangDan", &TestMachine::Bullet1BangDan);
    c.Field("ReloadTime", &TestMachine::ReloadTime);
    c.Field("randomVerticalAngle", &TestMachine::randomVerticalAngle);
    c.Field("RandomHorizonAngle", &TestMachine::RandomHorizonAngle);
    c.Method("Fire", &TestMachine::Fire);
    c.Method("QuayNong", &TestMachine::QuayNong);
}
