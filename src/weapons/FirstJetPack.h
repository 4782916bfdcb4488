#pragma once
// The jetpack (weapon mode JETPACK): it does not shoot; the player uses it for a boosted jump and a
// dash, each with a reload in game time, and for a melee strike. The jetpack keeps the reloads and
// plays the animations, sounds and particles; the player moves with its numbers.
#include "engine/Routine.h"
#include "weapons/FirstBaseGun.h"

namespace game {

class FirstJetPack : public FirstBaseGun, public IFirstJetPack {
public:
    engine::Ref<engine::GameObject> DashParticle;
    float mJumpMultiplier = 3;  // "JumpMultiplier_Jetpack"
    float JumpCooldown = 3;
    float DashCooldown = 3;
    float mDashSpeed = 20;  // "DashSpeed"
    float mDashTime = 2;    // "DashTime"
    bool mCanJump = true;
    bool mCanDash = true;
    float ReloadDashProcess = 1;  // 0 right after a dash, 1 or more when ready
    float ReloadJumpProcess = 1;
    int AnimJumpHash = 0, AnimDashStartHash = 0, AnimDashEndHash = 0;
    float reloadDashTime = 0, reloadJumpTime = 0;

    // ---- IFirstJetPack
    bool CanJump() const override { return mCanJump; }
    float JumpMultiplier_Jetpack() const override { return mJumpMultiplier; }
    void Jump() override;
    bool CanDash() const override { return mCanDash; }
    void Dash() override;
    float DashTime() const override { return mDashTime; }
    float DashSpeed() const override { return mDashSpeed; }
    void EndDash() override;
    bool OnMelee() override;

    void init() override;
    void Start() override;
    // Replaces the base step: the run flag on the ground and the two reloads (no cool-down, no laser).
    void Update() override;

private:
    engine::Routine StopRunAfterJump();
};

}  // namespace game
