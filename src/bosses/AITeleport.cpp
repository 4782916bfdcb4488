/*
 * Runs the teleports of one enemy agent. A random countdown or enough gathered damage leads to
 * TeleportAIToRandomPosition, which takes the next entry of TeleportData, moves the agent, swaps
 * its gun and starts the coroutine that hides the agent and brings it back. Both triggers reload
 * the countdown and clear the damage, so that a teleport of one kind is not followed at once by
 * the other. teleportTime picks the entry and only grows after Start, so the teleports end when
 * the list is used up.
 */
#include "bosses/AITeleport.h"

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

TAVIK_REGISTER(AITeleport, engine::Behaviour) {
    using T = AITeleport;
    c.Field("AI", &T::AI);
    c.Field("minTime", &T::minTime);
    c.Field("maxTime", &T::maxTime);
    c.Field("maxDamageToTeleport", &T::maxDamageToTeleport);
    c.Field("DisappearTime", &T::DisappearTime);
    c.Field("PositionTeleport", &T::PositionTeleport);
    c.Field("TeleportData", &T::TeleportData);
    c.Method("UpdateDamage", &T::UpdateDamage);
    c.Method("TeleportAIToRandomPosition", &T::TeleportAIToRandomPosition);
}

IHealthScript* AITeleport::AgentHealth() const {
    GameObject* agent = GameObjectOf(AI.get());
    return agent ? agent->GetComponent<IHealthScript>() : nullptr;
}

void AITeleport::Start() {
    teleportTime = 0;
    currTimer = RandomHelper::Next(minTime, maxTime);
    if (IHealthScript* health = AgentHealth()) health->SetTeleportManager(this);
}

void AITeleport::Update() {
    // The countdown goes on while the agent is hidden: with the default 5 to 7 seconds and 3
    // seconds away, about 2 to 4 seconds in view are left before the next teleport.
    if (currTimer < 0) {
        TeleportAIToRandomPosition();
        currTimer = RandomHelper::Next(minTime, maxTime);
        currDamage = 0;
    } else {
        currTimer -= engine::Time::deltaTime();
    }
}

void AITeleport::UpdateDamage(float damage) {
    // With a limit of 300, a hit that finds the agent at 300 health or less is not counted, and
    // from then on the countdown alone moves it.
    if (IHealthScript* health = AgentHealth(); health && health->health() <= maxDamageToTeleport) return;
    currDamage += damage;
    UlqDebug::CLog({"Damage :", currDamage});
    // The surplus is dropped: three hits of 120 against 300 give 360, which teleports the agent,
    // and the next count starts from 0, not 60.
    if (currDamage < maxDamageToTeleport) return;
    currTimer = RandomHelper::Next(minTime, maxTime);
    currDamage = 0;
    TeleportAIToRandomPosition();
}

void AITeleport::TeleportAIToRandomPosition() {
    if (!AI || teleportTime >= static_cast<int>(TeleportData.size())) return;
    // A reference into the list that is read again after the callbacks below, so they must not add
    // or remove entries.
    TeleportStruct& entry = TeleportData[static_cast<size_t>(teleportTime)];
    bosses::RunIfAny(entry.EventTeleport);

    std::vector<Transform*> all, far;
    Transform* player = TransformOf(bosses::MainPlayer());
    for (const auto& p : PositionTeleport) {
        if (!p) continue;
        all.push_back(p);
        // A point at exactly the minimum distance is not far enough. With no player each point
        // counts as far, and when none is far the choice falls back to all of them.
        if (!player || Vector3::Distance(p->position(), player->position()) > kMinDistanceFromPlayer) far.push_back(p);
    }
    const std::vector<Transform*>& candidates = far.empty() ? all : far;
    if (candidates.empty()) {
        UlqDebug::LogWarning("AITeleport '" + name() + "': no destination: the agent stays where it is");
    } else {
        Transform* to = candidates[static_cast<size_t>(RandomHelper::Next(0, static_cast<int>(candidates.size())))];
        AI->TeleportAIToPosition(to->position());
    }

    ChangeGun(entry.WeaponName);
    if (IGunScript* gun = AI->gunScript()) {
        gun->SetMinPauseTime(entry.MinTimeBetweenVolley);
        gun->SetRandomPauseTimeAdd(entry.MaxExtraTimeBetweenVolley);
        gun->SetMinRoundsPerVolley(entry.MinRoundPerVolley);
        gun->SetMaxRoundsPerVolley(entry.MaxRoundPerVolley);
        gun->SetRateOfFire(entry.RateOfFire);
        gun->SetBurstFireRate(entry.BurstRateOfFire);
        gun->SetPelletsPerShot(entry.pelletsPerShot);
        gun->InitThongso();
    }
    // Counted even when there was no destination. With three entries the index goes 0, 1, 2, and
    // the fourth call returns at the top.
    teleportTime += 1;
    StartCoroutine(DisappearRoutine(DisappearTime));
}

engine::Routine AITeleport::DisappearRoutine(float duration) {
    // Looked up afresh on each use, as the agent can be destroyed during a wait; for the same
    // reason the coroutine tests AI or the agent again after each one.
    auto model = [this]() -> GameObject* {
        IAnimationScript* anim = AI ? AI->animationScript() : nullptr;
        engine::Animator* animator = anim ? anim->animator() : nullptr;
        return animator ? animator->gameObject() : nullptr;
    };
    co_await engine::NextFrame{};
    if (!AI) co_return;
    if (GameObject* m = model()) m->SetActive(false);
    if (IEnemyWarningIndicator* marker = AI->mEnemyWarningIndicator()) {
        // The agent lets go of the marker before it is destroyed, so that it keeps no pointer to a
        // dead object.
        AI->SetMEnemyWarningIndicator(nullptr);
        if (GameObject* markerObject = GameObjectOf(marker)) engine::Destroy(markerObject);
    }
    if (IGunScript* gun = AI->gunScript()) gun->StopFiringCycle();
    co_await engine::NextFrame{};
    if (!AI) co_return;
    engine::Ref<GameObject> agent = GameObjectOf(AI.get());
    agent->SetActive(false);
    co_await engine::WaitForSeconds{duration};
    if (!agent) co_return;
    agent->SetActive(true);
    co_await engine::NextFrame{};
    if (!AI) co_return;
    // State and fire status are reset a frame after the agent is switched on, and the model is
    // shown after that, so that it does not appear in its old state.
    AI->ResetStateAfterTeleport();
    if (IGunScript* gun = AI->gunScript()) gun->ResetFireStatus();
    if (GameObject* m = model()) m->SetActive(true);
    if (engine::Behaviour* brain = BehaviourOf(AI.get()))
        engine::World::Current().StartRoutine(brain, AI->AICycle(), "AICycle");
    AI->SetMainPlayerIsTarget();
}

std::string AITeleport::ControllerFor(game::WeaponName weapon, AgentType kind) {
    const bool evelyn = kind == AgentType::EVELYN;
    switch (IAIDrop::GetWeaponModeFromName(weapon)) {
        case WeaponMode::PISTOL:
            return "PIS_Controller";
        case WeaponMode::SMG:
            return "SMG_Controller";
        case WeaponMode::ASSAULT_RIFLE:
        case WeaponMode::SHOTGUN:
            return evelyn ? "Evelyn_Controller" : "RIF_Controller";
        case WeaponMode::RPG7:
            return "RPG_Controller";
        case WeaponMode::SNIPER:
            // An empty name makes ChangeGun keep the present controller, so for other agent kinds
            // a sniper rifle changes the model but not the animator controller.
            return evelyn ? "Evelyn_Controller" : "";
        default:
            if (kind == AgentType::ZOMBIE) return "Zombie_Controller";
            if (kind == AgentType::SOLIDER) return "HANDFREE_Controller";
            return "";
    }
}

std::string AITeleport::MuzzleFlashFor(game::WeaponName weapon) {
    switch (IAIDrop::GetWeaponModeFromName(weapon)) {
        case WeaponMode::PISTOL:
            return "MzFlash_Pistol_01";
        case WeaponMode::SMG:
            return "MzFlash_SMG_01";
        case WeaponMode::ASSAULT_RIFLE:
            return "MzFlash_Rifle_01";
        case WeaponMode::SHOTGUN:
            return "MzFlash_Shotgun_01";
        case WeaponMode::RPG7:
            return "MzFlash_RPG_01";
        case WeaponMode::SNIPER:
            // Empty and "-" differ for ChangeGun: empty clears the gun's flash, while "-" leaves
            // the one it has.
            return "";
        default:
            return "-";
    }
}

void AITeleport::ChangeGun(game::WeaponName weaponName) {
    if (!AI) return;
    GameObject* agent = GameObjectOf(AI.get());
    IGunScript* gun = AI->gunScript();
    IAnimationScript* anim = AI->animationScript();
    const std::string gunName(EnumName(weaponName));
    // The enumerator's name is part of the resource path, so renaming a weapon means renaming its
    // prefab. Without a prefab the old model stays, but the controller and flash below are still
    // set.
    GameObject* templ = engine::Resources::Load<GameObject>(kWeaponPrefix + gunName);
    if (templ) {
        IAIDrop* drop = agent->GetComponent<IAIDrop>();
        Transform* root = drop ? drop->GunRoot() : nullptr;
        if (!root) root = Extensions::Search(agent->transform(), "GunRoot");
        // The old model goes with DestroyImmediate because the loop ends on the child count: a
        // delayed destroy would leave the count unchanged and the loop endless.
        if (root) {
            while (root->childCount() > 0) engine::DestroyImmediate(root->GetChild(0)->gameObject());
            GameObject* model = engine::Instantiate(templ, root);
            model->transform()->SetLocalPosition(Vector3::zero);
            model->transform()->SetLocalScale(Vector3::one);
            model->transform()->SetLocalEulerAngles(Vector3::zero);
            Transform* bullet = Extensions::Search(model->transform(), "BulletSpawn");
            Transform* flash = Extensions::Search(model->transform(), "FlashSpawn");
            Transform* check = Extensions::Search(model->transform(), "CheckBullet");
            if (anim && anim->rotateGunScript()) anim->rotateGunScript()->SetBulletSpawnTransform(bullet);
            if (gun) {
                gun->SetBulletSpawn(bullet);
                gun->SetMuzzleFlashSpawn(flash);
                gun->SetCheckBullet(check ? check : bullet);
                if (flash) gun->SetAudioSource(bosses::AddPositionalSource(flash->gameObject(), 1, 70));
            }
        } else {
            UlqDebug::LogWarning("AITeleport '" + name() + "': the agent has no gun root; its gun model stays");
        }
    }
    const std::string controller = ControllerFor(weaponName, AI->MyAgentType());
    if (!controller.empty() && anim && anim->animator()) anim->animator()->SetController(kControllerPrefix + controller);
    const std::string flash = MuzzleFlashFor(weaponName);
    if (gun && flash != "-")
        gun->SetMuzzleFlash(flash.empty() ? nullptr : engine::Resources::Load<GameObject>(kMuzzleFlashPrefix + flash));
}

}  // namespace game
