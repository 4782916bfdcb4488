/*
 * Sweeps a beam across the spot where the player stood when the action began. DoAction fixes the
 * two end directions once, and each Update blends from _left to _right by elapsed time, casts the
 * beam, applies a hit and redraws the line. Because the ends stay fixed, a player who moves is not
 * followed. isRoating gates Update, which clears it and calls DeActive at the end of the sweep.
 */
#include "bosses/TransformerSkillLazer.h"

#include <algorithm>

#include "bosses/BossCommon.h"
#include "bosses/LaserBeam.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

TAVIK_REGISTER(TransformerSkillLazer, TransformerSkillBase) {
    using S = TransformerSkillLazer;
    c.Field("TimeRLazerRotate", &S::TimeRLazerRotate);
    c.Field("AudioClip", &S::AudioClip);
    c.Field("IsAffectAI", &S::IsAffectAI);
}

void TransformerSkillLazer::init() {
    TransformerSkillBase::init();
    mLineRenderer = GetComponent<engine::LineRenderer>();
    if (mLineRenderer) {
        // Update writes point 1, so the line needs at least two points. Point 0 is not written by
        // this class.
        if (mLineRenderer->positionCount() < 2) mLineRenderer->SetPositionCount(2);
        mLineRenderer->SetEnabled(false);
    } else {
        LogMissingOnce("TransformerSkillLazer.LineRenderer", "a sweeping beam without a line shows nothing");
    }
    mTavikFpsController = bosses::MainPlayer();
    mAudioSource = bosses::AddSource(gameObject());
}

void TransformerSkillLazer::SetActive() {
    TransformerSkillBase::SetActive();
    if (mLineRenderer) mLineRenderer->SetEnabled(true);
}

void TransformerSkillLazer::DeActive() {
    TransformerSkillBase::DeActive();
    if (mLineRenderer) mLineRenderer->SetEnabled(false);
}

void TransformerSkillLazer::DoAction() {
    TransformerSkillBase::DoAction();
    if (!mTavikFpsController) mTavikFpsController = bosses::MainPlayer();
    engine::Transform* player = TransformOf(mTavikFpsController.get());
    if (!player) {
        LogMissingOnce("TransformerSkillLazer", "no player to sweep at");
        DeActive();
        return;
    }
    isRoating = true;
    if (mLineRenderer) mLineRenderer->SetEnabled(true);
    const Vector3 p = player->position();
    const Vector3 aim = Vector3(p.x, 0.65f, p.z) - transform()->position();
    // With the skill at (0, 0.65, 0) and the player at (0, 0, 10), aim is (0, 0, 10), _left about
    // (-5, 0, 8.66) and _right about (5, 0, 8.66). Halfway, the blend gives (0, 0, 8.66), so
    // directions passed on are not of unit length.
    _left = Quaternion::AngleAxis(-30, Vector3::up) * aim;
    _right = Quaternion::AngleAxis(30, Vector3::up) * aim;
    mTimeRotateRemain = 0;
    mScale = 0;
    bosses::PlayClip(mAudioSource, AudioClip);
}

void TransformerSkillLazer::Update() {
    if (!isRoating) return;
    mTimeRotateRemain += engine::Time::deltaTime();
    // A duration of zero or less counts as finished, which avoids the division and ends the sweep
    // on its first Update.
    mScale = TimeRLazerRotate > 0 ? mTimeRotateRemain / TimeRLazerRotate : 1.f;
    const Vector3 dir = Vector3::Lerp(_left, _right, std::clamp(mScale, 0.f, 1.f));
    const Vector3 origin = transform()->position();
    const auto hit = bosses::CastBeam(origin, dir);
    if (hit) bosses::ApplyLaserHit(this, *hit, IsAffectAI);
    if (mLineRenderer)
        mLineRenderer->SetPosition(1, transform()->InverseTransformPoint(bosses::BeamEnd(origin, dir, hit)));
    if (mScale >= 1) {
        isRoating = false;
        DeActive();
    }
}

}  // namespace game
