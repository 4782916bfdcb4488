/*
 * Keeps two independent reloads, one for the jump and one for the dash, and plays the effects of
 * both. Jump and Dash clear their ready flag and progress; Update then adds up time until the
 * progress reaches 1 and sets the flag again. Neither method tests its own flag, so a caller must
 * ask CanJump or CanDash first. Dash shows the particles and EndDash hides them, while OnMelee is
 * limited by FireCd alone.
 */
#include "weapons/FirstJetPack.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "missionapi/IMission.h"
#include "weapons/AnimatorParams.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstJetPack::init() {
    FirstBaseGun::init();
    mode = WeaponMode::JETPACK;
    mCanJump = mCanDash = true;
    Damage = weapons::Tunables()->FirstJetpackDmg;
    if (m_Animator) {
        AnimJumpHash = Animator::StringToHash("jump");
        AnimDashStartHash = Animator::StringToHash("dash_start");
        AnimDashEndHash = Animator::StringToHash("dash_end");
    }
}

void FirstJetPack::Start() {
    init();
    SetShown(DashParticle.get(), false);
}

void FirstJetPack::Update() {
    ITavikFPSController* player = Player();
    if (Animator* a = m_Animator.get())
        if (player && player->IsGround()) anim::SetBool(a, AnimRunHash, player->IsInputMoving());
    const float dt = Time::deltaTime();
    if (FireCd > 0) FireCd -= dt;
    if (!mCanDash) {
        reloadDashTime += dt;
        // The share of the reload that has passed: 1.5 s of a 3 s cool-down gives 0.5. The last
        // step may overshoot 1, and the value then stays until the next Dash.
        ReloadDashProcess = reloadDashTime / weapons::PositiveOr(DashCooldown, 3.0f, "DashCooldown");
        if (ReloadDashProcess >= 1) {
            mCanDash = true;
            // Reset on completion, so that the next reload counts from zero.
            reloadDashTime = 0;
        }
    }
    if (!mCanJump) {
        // The jump has its own timer, so both reloads can run at the same time.
        reloadJumpTime += dt;
        ReloadJumpProcess = reloadJumpTime / weapons::PositiveOr(JumpCooldown, 3.0f, "JumpCooldown");
        if (ReloadJumpProcess >= 1) {
            mCanJump = true;
            reloadJumpTime = 0;
        }
    }
}

void FirstJetPack::Jump() {
    mCanJump = false;
    ReloadJumpProcess = 0;
    IGameManager* gm = IGameManager::Instance();
    // A missing sound source, game manager or clip only makes the jump silent; the animation and
    // the reload go on.
    if (FireSoundSrc && gm)
        if (AudioClip* clip = gm->LoadJetPackJumpSound()) FireSoundSrc->PlayOneShot(clip);
    anim::SetTrigger(m_Animator.get(), AnimJumpHash);
    StartCoroutine(StopRunAfterJump());
}

Routine FirstJetPack::StopRunAfterJump() {
    // The short wait gives the player time to leave the ground. While the player is still
    // grounded, Update writes the run flag from the input each time and would undo the change.
    co_await WaitForSeconds{0.1f};
    anim::SetBool(m_Animator.get(), AnimRunHash, false);
}

void FirstJetPack::Dash() {
    mCanDash = false;
    ReloadDashProcess = 0;
    IGameManager* gm = IGameManager::Instance();
    if (FireSoundSrc && gm)
        if (AudioClip* clip = gm->LoadJetPackDashSound()) FireSoundSrc->PlayOneShot(clip);
    anim::SetTrigger(m_Animator.get(), AnimDashStartHash);
    SetShown(DashParticle.get(), true);
}

void FirstJetPack::EndDash() {
    anim::SetTrigger(m_Animator.get(), AnimDashEndHash);
    SetShown(DashParticle.get(), false);
}

bool FirstJetPack::OnMelee() {
    // A punch with the jetpack cools down as a swing of the hands does.
    if (FireCd > 0) return false;
    // Only the cool-down and the animation start here; the result tells the caller whether the
    // strike began.
    FireCd = CoolDown();
    anim::SetTrigger(m_Animator.get(), AnimFiringHash);
    return true;
}

}  // namespace game

using game::FirstBaseGun;
using game::FirstJetPack;
TAVIK_REGISTER(FirstJetPack, FirstBaseGun) {
    using J = FirstJetPack;
    c.Field("DashParticle", &J::DashParticle);
    c.Field("JumpMultiplier_Jetpack", &J::mJumpMultiplier);
    c.Field("JumpCooldown", &J::JumpCooldown);
    c.Field("DashCooldown", &J::DashCooldown);
    c.Field("DashSpeed", &J::mDashSpeed);
    c.Field("DashTime", &J::mDashTime);
    c.Method("Jump", &J::Jump);
    c.Method("Dash", &J::Dash);
    c.Method("EndDash", &J::EndDash);
    c.Method("OnMelee", &J::OnMelee);
}
