/*
 * Drives a beam that warns by blinking and then chases the player. DoAction starts Opening, which
 * requests the hatches, waits, and then sets both timers and the first aim point. From then on
 * Update moves mCurrentPos towards the player's side, casts the beam and draws it. openRequests_
 * links Opening, Update and OnDisable, so that each open request is matched by a close.
 */
#include "bosses/TransformerSkillSatelliteLazer.h"

#include "bosses/BossCommon.h"
#include "bosses/LaserBeam.h"
#include "bosses/TransformerBossAnimation.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(TransformerSkillSatelliteLazer, TransformerSkillBase) {
    using S = TransformerSkillSatelliteLazer;
    c.Field("BlinkTime", &S::BlinkTime);
    c.Field("BlinkRate", &S::BlinkRate);
    c.Field("speed", &S::speed);
    c.Field("TimeActiveLazer", &S::TimeActiveLazer);
    c.Field("AudioClip", &S::AudioClip);
    c.Field("IsAffectAI", &S::IsAffectAI);
    c.Field("BossAnimation", &S::BossAnimation);
}

void TransformerSkillSatelliteLazer::init() {
    TransformerSkillBase::init();
    mBlinkTimeRemain = BlinkTime;
    mLineRenderer = GetComponent<engine::LineRenderer>();
    if (mLineRenderer) {
        if (mLineRenderer->positionCount() < 2) mLineRenderer->SetPositionCount(2);
        mLineRenderer->SetEnabled(false);
    } else {
        LogMissingOnce("TransformerSkillSatelliteLazer.LineRenderer", "a descending beam without a line shows nothing");
    }
    mTavikFpsController = bosses::MainPlayer();
    mAudioSource = bosses::AddSource(gameObject());
}

void TransformerSkillSatelliteLazer::SetActive() {
    TransformerSkillBase::SetActive();
    if (mLineRenderer) mLineRenderer->SetEnabled(true);
}

void TransformerSkillSatelliteLazer::DeActive() {
    TransformerSkillBase::DeActive();
    if (mLineRenderer) mLineRenderer->SetEnabled(false);
}

void TransformerSkillSatelliteLazer::DoAction() {
    TransformerSkillBase::DoAction();
    StartCoroutine(Opening());
}

bool TransformerSkillSatelliteLazer::TargetPoint(Vector3& out) {
    if (!mTavikFpsController) mTavikFpsController = bosses::MainPlayer();
    engine::Transform* player = TransformOf(mTavikFpsController.get());
    if (!player) return false;
    const Vector3 chest = player->position() + Vector3(0, 0.5f, 0);
    // With the skill at (0, 8.5, 0) and the player at (6, 0, 0), the chest is (6, 0.5, 0), the
    // unit direction (0.6, -0.8, 0) and the result (9, -3.5, 0).
    out = chest + (chest - transform()->position()).normalized() * 5;
    return true;
}

engine::Routine TransformerSkillSatelliteLazer::Opening() {
    if (BossAnimation) {
        BossAnimation->RequestOpen();
        ++openRequests_;
    }
    co_await engine::WaitForSeconds{1};
    // Both timers start together, so blinking uses up part of the active time: with 10 s and 2 s,
    // about 8 s are left for killing.
    mBlinkTimeRemain = BlinkTime;
    mTimeLazerActiveRemain = TimeActiveLazer;
    // Starting from the skill's own position gives the beam a defined end point even when
    // TargetPoint finds no player and leaves it untouched.
    Vector3 target = transform()->position();
    if (!TargetPoint(target)) LogMissingOnce("TransformerSkillSatelliteLazer", "no player to aim the beam at");
    if (mLineRenderer) {
        mLineRenderer->SetPosition(0, transform()->InverseTransformPoint(transform()->position()));
        mLineRenderer->SetPosition(1, transform()->InverseTransformPoint(target));
        mLineRenderer->SetEnabled(false);
    }
    mCurrentPos = target;
    bosses::PlayClip(mAudioSource, AudioClip);
}

void TransformerSkillSatelliteLazer::Update() {
    // A timer at zero means there is no beam, so the line is kept hidden until Opening sets the
    // timer.
    if (mTimeLazerActiveRemain <= 0) {
        DeActive();
        return;
    }
    const float dt = engine::Time::deltaTime();
    mTimeLazerActiveRemain -= dt;
    if (mBlinkTimeRemain > 0) {
        bosses::BlinkStep(mLineRenderer, mBlinkTimeRemain, count, BlinkRate, dt);
    } else if (mLineRenderer) {
        mLineRenderer->SetEnabled(true);
    }
    // Read after BlinkStep, so the frame that ends the blinking can already kill.
    const bool blinkOver = mBlinkTimeRemain <= 0;
    // TargetPoint leaves this value alone when there is no player, so the beam then stays where it
    // is.
    Vector3 target = mCurrentPos;
    TargetPoint(target);
    // The step is capped, which lets a fast player outrun the beam: at speed 5 and a frame of 0.02
    // s it moves at most 0.1 m.
    mCurrentPos = Vector3::MoveTowards(mCurrentPos, target, speed * dt);
    const Vector3 origin = transform()->position();
    const Vector3 dir = mCurrentPos - origin;
    const auto hit = bosses::CastBeam(origin, dir);
    if (hit && blinkOver) bosses::ApplyLaserHit(this, *hit, IsAffectAI);
    if (mLineRenderer) {
        mLineRenderer->SetPosition(0, transform()->InverseTransformPoint(origin));
        mLineRenderer->SetPosition(1, transform()->InverseTransformPoint(bosses::BeamEnd(origin, dir, hit)));
    }
    // Reached once as the timer crosses zero, because the next Update leaves at the top and calls
    // DeActive.
    if (mTimeLazerActiveRemain <= 0) CloseHatches();
}

void TransformerSkillSatelliteLazer::CloseHatches() {
    // The counter falls to zero even if BossAnimation is gone, so no stale request is carried into
    // a later action.
    for (; openRequests_ > 0; --openRequests_)
        if (BossAnimation) BossAnimation->RequestClose();
}

void TransformerSkillSatelliteLazer::OnDisable() {
    // An opening cut short by the object going away still closes what it opened.
    CloseHatches();
    // After the object is enabled again, Update finds no beam running instead of resuming the old
    // one.
    mTimeLazerActiveRemain = 0;
}

}  // namespace game
