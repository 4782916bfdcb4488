#pragma once
// The bosses and special enemies (src/bosses) as the enemies, the mission, the level scripts, the
// HUD and the developer tools call them.
#include "engine/Routine.h"
#include "missionapi/MissionFwd.h"

namespace game {

// A helicopter or drone (AIHelicopter); it registers with the mission manager when it starts.
class IAIHelicopter {
public:
    virtual ~IAIHelicopter() = default;
    // Once per helicopter: its death effect, off the manager's list when asked, its death callbacks,
    // and the kill reported to the manager (OnHellicopterDestroy).
    virtual void Destroy(bool removeFromList) = 0;
};

// A paratrooper (AINhayDu).
class IAINhayDu {
public:
    virtual ~IAINhayDu() = default;
    // Still falling: it cannot be stunned meanwhile.
    virtual bool IsOnAir() const = 0;
    virtual void DetachParachute() = 0;
};

// A teleporting enemy's damage counter (AITeleport), linked from the agent's health.
class IAITeleport {
public:
    virtual ~IAITeleport() = default;
    // Counts a hit's damage; at the threshold the enemy teleports at once.
    virtual void UpdateDamage(float damage) = 0;
};

// The spider boss (AISpiderBoss); explosions reach it directly, not through hit boxes.
class IAISpiderBoss {
public:
    virtual ~IAISpiderBoss() = default;
    virtual void Damage(ExplosionInfo* info) = 0;
};

// An enemy vehicle's driver (AIVehicle); the player's motorbike dies on contact with one.
class IAIVehicle {
public:
    virtual ~IAIVehicle() = default;
    // The vehicle takes part in exit triggers.
    virtual bool ShouldCheckCarTriggerBoxExit() const = 0;
    // Set by the first exit trigger it fires.
    virtual bool TriggedEventExit() const = 0;
    virtual void SetTriggedEventExit(bool value) = 0;
    // Full handbrake, no throttle, full steer to a random side.
    virtual void Drift() = 0;
    // After `delay` seconds of game time: the explosion effect and the vehicle's object destroyed;
    // runs on whichever component starts it.
    virtual engine::Routine AutoDestroy(float delay) = 0;
    // The driver stops choosing goals and steering; its last controls stay.
    virtual void PauseAIControl() = 0;
};

// The transformer boss (AITransformerBoss); the HUD tests the scene for one (total-damage line).
class IAITransformerBoss {
public:
    virtual ~IAITransformerBoss() = default;
};

}  // namespace game
