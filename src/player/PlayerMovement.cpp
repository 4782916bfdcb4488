// Movement, input and contacts: the move axes, the movement step, jumps and landings with their
// sounds, ladders, moving platforms, the interaction sites and what the capsule touches.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/OtherConfig.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "player/PlayerServices.h"
#include "player/TavikFPSController.h"

namespace game {

using namespace engine;

namespace {

// The weapon modes whose gun FinishRoping tells that the ride is over; in other modes the gun is
// not notified.
bool HoldsRopeWeapon(WeaponMode m) {
    return m == WeaponMode::HAND || m == WeaponMode::PISTOL || m == WeaponMode::LIGHTSABER || m == WeaponMode::SMG ||
           m == WeaponMode::ASSAULT_RIFLE;
}

}  // namespace

// Stores the move axes in m_Input and returns walk or run speed through the parameter. On a ladder
// it also sets the vertical speed, so it must run before OldFixedUpdate applies m_MoveDir.
void TavikFPSController::GetInput(float& speed) {
    float h = Input::GetAxisRaw("Horizontal");
    float v = Input::GetAxisRaw("Vertical");
    ITutorialPopup* tutorial = ITutorialPopup::instance();
    if (tutorial && tutorial->isShowing()) {
        IGUIManager* gui = IGUIManager::Instance();
        ITutorialGUIManager* tm = gui ? gui->TutorialGuiManager() : nullptr;
        if (tm && tm->IsShowingDodgeTut()) {
            // The dodge lesson blocks forward and backward movement but keeps sideways steps,
            // while the gun lesson stops the player altogether. Zeroing v here also stops
            // climbing, since the ladder line below reads it.
            v = 0;
        } else if (tm && tm->IsShowingPickGunTut()) {
            h = 0;
            v = 0;
        }
    }
    speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = Vector2(h, v);
    // Shortens the input only when it is longer than 1, so a diagonal (1, 1) becomes about (0.71,
    // 0.71) while a smaller value is left as it is.
    if (m_Input.sqrMagnitude() > 1) m_Input.Normalize();
    if (IsOnLadder) m_MoveDir.y = v > 0 ? m_JumpSpeed * 0.35f : (v < 0 ? -m_JumpSpeed * 0.35f : 0.0f);
}

// One movement step. Special modes take it over in order: the first flag and a hook pull skip it
// entirely, and an active rope ride does its own moving. Otherwise it turns input into a velocity,
// handles jumping and gravity, moves the capsule and advances the footstep cycle.
void TavikFPSController::OldFixedUpdate() {
    if (m_isUsingKinhHongNgoai) return;
    if (ropeController) {
        Behaviour* ride = BehaviourOf(ropeController.get());
        if (ride && ride->isActiveAndEnabled()) {
            ropeController->Move();
            return;
        }
    }
    if (m_IsHooking) return;

    CharacterController* cc = m_CharacterController.get();
    float speed = 0;
    GetInput(speed);
    Vector3 desired = transform()->forward() * m_Input.y + transform()->right() * m_Input.x;
    Vector3 normal = Vector3::zero;
    if (cc) {
        RaycastHit hit;
        // Finds the slope under the player with a sphere as wide as the capsule. Triggers are
        // ignored, so that pickup or site zones are not taken for ground.
        if (Physics::SphereCast(transform()->position(), cc->radius, Vector3::down, hit, cc->height * 0.5f,
                                Physics::AllLayers, QueryTriggerInteraction::Ignore))
            normal = hit.normal;
    }
    // Projecting on the ground plane makes the player follow the slope. Normalizing afterwards
    // discards the input's strength, so direction alone matters. Only x and z are used below:
    // straight up a 45 degree slope, the horizontal speed is about 0.71 of speed.
    desired = Vector3::ProjectOnPlane(desired, normal).normalized();
    // Death stops the horizontal motion alone. The vertical part is still computed below, so a
    // player who dies in the air keeps falling.
    m_MoveDir.x = deadAlready ? 0.0f : desired.x * speed;
    m_MoveDir.z = deadAlready ? 0.0f : desired.z * speed;

    if (!IsOnLadder) {
        const bool jetpack = CurrentWeaponMode_ == WeaponMode::JETPACK;
        // Looked up at the first jump request in jetpack mode and then kept, which avoids
        // searching the children on each step.
        if (jetpack && m_Jump && !m_JetPack_) m_JetPack_ = gameObject()->GetComponentInChildren<IFirstJetPack>();
        if (IsGround()) {
            // A constant downward speed on the ground keeps the capsule in contact on slopes and
            // steps, and stops gravity from building up while standing. A jump overwrites it just
            // below.
            m_MoveDir.y = -m_StickToGroundForce;
            if (m_Jump) {
                if (jetpack) {
                    if (m_JetPack_ && m_JetPack_->CanJump()) {
                        m_MoveDir.y = m_JumpSpeed * m_JetPack_->JumpMultiplier_Jetpack();
                        m_JetPack_->Jump();
                    }
                } else {
                    m_MoveDir.y = m_JumpSpeed;
                }
                PlayJumpSound();
                m_Jump = false;
                m_Jumping = true;
                AddReplayJump(true);
                MaxReplayPosTimeStep = 0.1f;
            }
        } else {
            // The jetpack may jump again in mid-air as long as CanJump agrees. Without a jetpack,
            // a request made in the air is not consumed here and m_Jump stays set.
            if (m_Jump && jetpack && m_JetPack_ && m_JetPack_->CanJump()) {
                m_MoveDir.y = m_JumpSpeed * m_JetPack_->JumpMultiplier_Jetpack();
                m_JetPack_->Jump();
                m_Jump = false;
                m_Jumping = true;
                PlayJumpSound();
            }
            // Gravity accumulates in m_MoveDir.y from step to step, which is why the jump branches
            // set that value instead of adding to it. A dash suspends it, so the flight stays
            // level with its own direction.
            if (!m_Dashing) m_MoveDir = m_MoveDir + Physics::gravity() * m_GravityMultiplier * Time::deltaTime();
        }
    }

    if (!m_IsDriving && cc && cc->isActiveAndEnabled()) {
        const float dt = Time::deltaTime();
        // While a platform drives the player (isDelayMove), the step is stored in delayMove rather
        // than carried out; UpdateSubMove performs it together with the platform's own shift.
        // ShakeAddPos is already an offset, so it isn't multiplied by dt.
        if (isShaking && isDelayMove) {
            delayMove = m_MoveDir * dt + ShakeAddPos;
        } else if (isShaking) {
            m_CollisionFlags = cc->Move(m_MoveDir * dt + ShakeAddPos);
        } else if (isDelayMove) {
            delayMove = m_MoveDir * dt;
        } else {
            m_CollisionFlags = cc->Move(m_MoveDir * dt + subMove);
        }
        // The platform's shift is used up by this step; left in place, it would push the player
        // again on the next one.
        subMove = Vector3::zero;
    }
    ProgressStepCycle(speed);
}

// ---------------------------------------------------------------------------------------------
// Footsteps, jump and landing sounds

void TavikFPSController::ProgressStepCycle(float speed) {
    CharacterController* cc = m_CharacterController.get();
    if (cc && cc->velocity().sqrMagnitude() > 0 && m_Input != Vector2::zero) {
        // The cycle grows with real velocity plus nominal speed, so faster movement brings quicker
        // steps. Walking at 4 with a walk speed of 4 adds 8 per second; an interval of 5 then
        // gives a step about every 0.63 seconds.
        m_StepCycle += (cc->velocity().magnitude() + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) * Time::deltaTime();
    }
    if (!(m_StepCycle > m_NextStep)) return;
    // Counted from the current cycle value, not from the old threshold, so one long frame cannot
    // cause a burst of overdue steps.
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void TavikFPSController::PlayFootStepAudio() {
    if (!IsGround() || m_FootstepSounds.empty() || IsStealth_ || !m_AudioSource) return;
    const int n = static_cast<int>(m_FootstepSounds.size());
    // Slot 0 holds the clip played last, so the pick starts at 1 and the swap below puts the new
    // clip in slot 0. No slot is used twice in a row unless there is just one; with two, they
    // alternate.
    const int i = n > 1 ? Random::Range(1, n) : 0;
    if (AudioClip* clip = m_FootstepSounds[static_cast<size_t>(i)].get()) {
        m_AudioSource->SetClip(clip);
        m_AudioSource->PlayOneShot(clip);
    }
    std::swap(m_FootstepSounds[static_cast<size_t>(i)], m_FootstepSounds[0]);
}

void TavikFPSController::PlayJumpSound() {
    if (!m_AudioSource || !m_JumpClip) return;
    m_AudioSource->SetClip(m_JumpClip.get());
    m_AudioSource->Play();
}

void TavikFPSController::PlayLandingSound() {
    if (m_AudioSource && m_LandClip) {
        m_AudioSource->SetClip(m_LandClip.get());
        m_AudioSource->Play();
    }
    // Delays the next footstep by half a unit of the cycle so that it doesn't sound on top of the
    // landing. This happens even when there is no landing clip.
    m_NextStep = m_StepCycle + 0.5f;
}

// ---------------------------------------------------------------------------------------------
// Platforms and sites

void TavikFPSController::UpdateSubMove(Vector3 _subMove, bool _isDelayMove) {
    subMove = _subMove;
    isDelayMove = _isDelayMove;
    // Without the delay, the shift is just recorded for OldFixedUpdate to add. With it, the move
    // happens here: a stored step of 0.1 and a report of 0.03 move the player 0.13, and a second
    // report of 0.01 moves 0.01 more.
    if (!_isDelayMove || !m_CharacterController || !m_CharacterController->isActiveAndEnabled()) return;
    m_CollisionFlags = m_CharacterController->Move(delayMove + _subMove);
    // The player's own move of the frame goes once, however many reports the platform sends.
    delayMove = Vector3::zero;
}

void TavikFPSController::IntoRopeSite(Ref<GameObject> rope) {
    atRopeSite = true;
    currentRope = HandleOn<IRope>(rope.get());
}

void TavikFPSController::OutRopeSite() {
    atRopeSite = false;
    currentRope.reset();
}

void TavikFPSController::FinishRoping() {
    isRoping_ = false;
    // Finish must come before the reset, which gives up the handle. Once it is empty,
    // OldFixedUpdate stops handing its steps to the ride and normal movement resumes.
    if (ropeController) ropeController->Finish();
    ropeController.reset();
    UlqDebug::Log("End Duday");
    if (HoldsRopeWeapon(CurrentWeaponMode_))
        if (IFirstBaseGun* gun = GunInChildren()) gun->SetDuDay(false);
}

void TavikFPSController::InKinhHongNgoaiSite(Ref<GameObject> post) {
    atKinhHongNgoaiSite = true;
    m_KinhHongNgoai = HandleOn<IKinhHongNgoaiController>(post.get());
}

void TavikFPSController::InDoorSite(Ref<GameObject> door) {
    atDoorSite = true;
    m_AnimationTrigger = HandleOn<IAnimationTrigger>(door.get());
}

// ---------------------------------------------------------------------------------------------
// Contacts

void TavikFPSController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    GameObject* go = hit.gameObject;

    // The hook's pull ends when it runs into something on the way.
    if (m_IsHooking && m_CollisionFlags != CollisionFlags::Below) {
        // Throwable items don't stop a pull. The return leaves the whole handler, so such a
        // contact causes no push or effect either.
        if (go && go->GetComponent<IThrowingItem>()) return;
        UlqDebug::Log("Hooking Collision");
        const Vector3 p = hit.point, b = m_BeginPositionHook;
        bool collided = false;
        const char* label = "";
        // Three cases by height. A contact at or above the target's height ends the pull at once.
        // One no higher than the start counts beyond 3 units from it, so scraping the floor at
        // take-off is ignored. One in between counts beyond 3 units or from 1.5 up: starting at
        // height 0 with the target at 10, a contact at height 2 ends it.
        if (m_HookTargetPosition.y <= p.y) {
            collided = true;
            label = "Hook 1";
        } else if (b.y >= p.y) {
            collided = Vector3::Distance(p, b) > 3;
            label = "Hook 2";
        } else {
            collided = Vector3::Distance(p, b) > 3 || p.y - b.y >= 1.5f;
            label = "Hook 3";
        }
        if (collided) {
            m_HookingCollision = true;
            UlqDebug::Log(label);
        }
    }

    // The jetpack dash rams a hit box.
    if (m_Dashing && !m_DashHit && go && go->CompareTag(names::kTagHitBox)) {
        UlqDebug::Log("Dash Enemy");
        dashTime = 0;
        // Latches the hit, so a single dash damages one hit box even though contacts keep
        // arriving. Setting dashTime to 0 cuts the remaining dash short.
        m_DashHit = true;
        if (IHitBox* box = go->GetComponent<IHitBox>()) {
            DamageInfo info(static_cast<float>(player::Other().FirstJetpackDmg), names::kPlayerTeam, DamageType::JETPACK,
                            gameObject(), false);
            info.UseRagdoll = true;
            box->Damage(info);
        }
        if (hit.transform)
            if (Rigidbody* body = hit.transform->GetComponent<Rigidbody>()) {
                Vector3 fwd = m_Camera ? m_Camera->transform()->forward() : transform()->forward();
                body->AddForceAtPosition(fwd * 10, hit.point, ForceMode::Impulse);
            }
    }

    if (go && go->GetComponent<IBulletScript>()) UlqDebug::LogWarning("Hit Bullet while melee dash");

    // The blocked-path effect.
    IGameManager* gm = IGameManager::Instance();
    if (go && gm && gm->ShowBlockMainEffect() && m_BlockMainLayer >= 0 && go->layer() == m_BlockMainLayer) {
        // A single effect object is created at the first contact and reused afterwards, being
        // moved to wherever the player touches the barrier.
        if (!CollisionBlockMainEff)
            if (GameObject* tmpl = Resources::Load<GameObject>("FX/Prefabs/EFF_BlockMain_01"))
                CollisionBlockMainEff = Instantiate(tmpl);
        if (CollisionBlockMainEff) {
            const float camY = m_Camera ? m_Camera->transform()->position().y : transform()->position().y;
            Transform* t = CollisionBlockMainEff->transform();
            // Placed at camera height so that it appears at eye level, and shifted 0.8 against the
            // surface normal: a contact at x = 5 with normal (-1, 0, 0) puts it at x = 5.8.
            t->SetPosition(Vector3(hit.point.x, camY, hit.point.z) - hit.normal.normalized() * 0.8f);
            // A zero normal gives no direction to look along, so the previous rotation is kept.
            if (hit.normal.sqrMagnitude() > 0) t->SetRotation(Quaternion::LookRotation(hit.normal));
            const float now = player::ScaledLevelTime();
            // The particles restart at most once in 2 seconds, while the position above follows
            // each contact. Without this limit, leaning on the barrier would restart them
            // constantly and they would never play out.
            if (now > LastTimeShowBlockMainEff + 2) {
                LastTimeShowBlockMainEff = now;
                if (auto* ps = CollisionBlockMainEff->GetComponent<ParticleSystem>()) {
                    ps->Clear(true);
                    ps->Play(true);
                }
            }
        }
    }

    // A push for loose bodies.
    if (m_CollisionFlags != CollisionFlags::Below && hit.collider) {
        Rigidbody* body = hit.collider->attachedRigidbody();
        // Kinematic bodies don't respond to forces and are skipped. The impulse is a tenth of the
        // player's velocity, so 5 units per second gives 0.5.
        if (body && !body->isKinematic && m_CharacterController)
            body->AddForceAtPosition(m_CharacterController->velocity() * 0.1f, hit.point, ForceMode::Impulse);
    }
}

}  // namespace game
