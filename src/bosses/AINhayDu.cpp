/*
 * Lowers an enemy under a parachute and hands it over to normal ground behaviour. While isOnAir is
 * set, Update keeps the parachute at its follow target, probes for ground and moves the agent; the
 * first hit runs Land. Land reverses the flags that Start set, wakes navigation, loads the gun's
 * landing settings and lets the parachute go, and clearing isOnAir there makes it a one-time step.
 */
#include "bosses/AINhayDu.h"

#include "bosses/BossCommon.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(AINhayDu, engine::Behaviour) {
    using P = AINhayDu;
    c.Field("ParachuteObj", &P::ParachuteObj);
    c.Field("ParachuteFollowTarget", &P::ParachuteFollowTarget);
    c.Field("LandingGun_MinTimeBetweenVolley", &P::LandingGun_MinTimeBetweenVolley);
    c.Field("LandingGun_MaxExtraTimeBetweenVolley", &P::LandingGun_MaxExtraTimeBetweenVolley);
    c.Field("LandingGun_MinRoundPerVolley", &P::LandingGun_MinRoundPerVolley);
    c.Field("LandingGun_MaxRoundPerVolley", &P::LandingGun_MaxRoundPerVolley);
    c.Field("LandingGun_RateOfFire", &P::LandingGun_RateOfFire);
    c.Field("LandingGun_BurstRateOfFire", &P::LandingGun_BurstRateOfFire);
    c.Field("DropSpeed", &P::DropSpeed);
    c.Field("DropDir", &P::DropDir);
    c.Method("DetachParachute", &P::DetachParachute);
}

void AINhayDu::Start() {
    if (auto* anim = GetComponentInChildren<IAnimationScript>()) anim->SetParachute(true);
    if (auto* health = GetComponentInChildren<IHealthScript>()) health->SetShouldUseRagdollMode(true);
}

void AINhayDu::Update() {
    if (!isOnAir) return;
    if (ParachuteObj && ParachuteFollowTarget)
        ParachuteObj->transform()->SetPosition(ParachuteFollowTarget->transform()->position());
    // Ground up to 0.6 m below the pivot counts. The probe starts above the pivot, so that a
    // paratrooper made on the ground (its drop point found on the navigation mesh) lands at once
    // rather than falling through the floor.
    const Vector3 down = -transform()->up();
    const Vector3 origin = transform()->position() - down * kProbeAbove;
    if (engine::Physics::Raycast(origin, down, kProbeAbove + 0.6f, bosses::LevelPartsMask())) Land();
    // The step comes after the probe, so the landing frame also makes one. DropDir is in the
    // parent's space and its length scales the speed; the defaults at 0.02 s give 1.5 * 0.02 =
    // 0.03 units down.
    transform()->SetLocalPosition(transform()->localPosition() + DropDir * (DropSpeed * engine::Time::deltaTime()));
}

void AINhayDu::Land() {
    if (auto* anim = GetComponentInChildren<IAnimationScript>()) anim->SetParachute(false);
    if (auto* health = GetComponentInChildren<IHealthScript>()) health->SetShouldUseRagdollMode(false);
    isOnAir = false;
    // Order matters: the agent is turned on before the brain sets it up, and the custom behaviour
    // is given it only after that, through the brain.
    if (auto* nav = GetComponent<engine::NavMeshAgent>()) nav->SetEnabled(true);
    IBaseScript* brain = GetComponent<IBaseScript>();
    if (brain) {
        brain->InitNavMeshAgent();
        if (auto* behaviour = GetComponent<ICustomAIBehaviour>()) behaviour->SetAgent(brain->GetAgent());
    }
    // The brain's own gun is preferred; a gun found among the children is used when there is no
    // brain or it holds none.
    IGunScript* gun = brain && brain->gunScript() ? brain->gunScript() : GetComponentInChildren<IGunScript>();
    if (gun) {
        gun->SetMinPauseTime(LandingGun_MinTimeBetweenVolley);
        gun->SetRandomPauseTimeAdd(LandingGun_MaxExtraTimeBetweenVolley);
        gun->SetMinRoundsPerVolley(LandingGun_MinRoundPerVolley);
        gun->SetMaxRoundsPerVolley(LandingGun_MaxRoundPerVolley);
        gun->SetRateOfFire(LandingGun_RateOfFire);
        gun->SetBurstFireRate(LandingGun_BurstRateOfFire);
        gun->InitThongso();
    }
    DetachParachute();
}

void AINhayDu::DetachParachute() {
    engine::GameObject* chute = ParachuteObj.get();
    if (!chute) return;
    // Cleared at once, so a repeated call stops at the null check and Update no longer moves the
    // parachute, even if it is let go while still falling.
    ParachuteObj.reset();
    if (auto* clip = chute->GetComponentInChildren<engine::Animation>(); clip && !clip->clip.empty()) clip->Play();
    chute->transform()->SetParent(nullptr, true);
    if (auto* body = chute->GetComponent<engine::Rigidbody>()) body->isKinematic = false;
    engine::Destroy(chute, 7);
}

}  // namespace game
