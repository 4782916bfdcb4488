#pragma once
// A rocket (the player's launcher, the submachine gun's grenade launcher, enemy launchers and
// bosses): flies along its facing with a growing drop, bursts once after BurstTimer seconds, may
// home on the enemy nearest the camera's axis for the player, and explodes at its first contact.
// A rocket that meets nothing goes without exploding 5.5 seconds after launch (default timer).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/IWeapons.h"

namespace game {

class RPG7Bullet : public engine::Behaviour, public IRPG7Bullet {
public:
    float StartSpeed = 0;       // along the forward axis; the player's rockets take the ladder's
    float BurstMultiSpeed = 1;  // the burst's speed factor
    float Gravity = 5;          // growth of the drop speed, units per second squared
    float BurstTimer = 0.5f;    // seconds until the burst; keeps counting down afterwards
    float DropSpeed = 0;        // vertical speed in the rocket's own frame (negative: down)
    engine::Ref<engine::Rigidbody> m_Body;
    float m_BlastRadius = 5;
    float m_AngleTurnSpeed = 0;  // degrees per second; 0: no homing
    engine::Ref<engine::Transform> mTargetHomming;
    bool isBursted = false;
    bool isDestroy = false;
    engine::Ref<engine::GameObject> ExplosionObj;  // template with an explosion component
    float Damage = 1000;
    bool useRagdoll = false;
    int TeamID = 0;

    // ---- IRPG7Bullet
    void UpdateTeamID(int teamID) override { TeamID = teamID; }
    void UpdateRPGDamage(float damage, float blastRadius, int teamID, bool ragdoll) override;

    // Chooses the homing target: the object tagged "Enemy" whose direction from the camera makes
    // the smallest angle (below 50 degrees) with the camera's forward axis; only while the player
    // holds the rocket launcher and the turn rate is above 0.
    void GetHomingTarget();
    // The blast at the rocket, configured by team; the rocket's object goes 4 seconds later.
    void Explosion();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game
