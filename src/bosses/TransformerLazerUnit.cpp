/*
 * Draws one beam between two world points and, once its warning blink has run out, casts a ray
 * along it every frame. Init starts the blink and places the line, while UpdateLazer only moves
 * it. Both store the points that Update later casts along, so the drawn line and the deadly ray
 * share one start and direction.
 */
#include "bosses/TransformerLazerUnit.h"

#include "bosses/BossCommon.h"
#include "bosses/LaserBeam.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/render/LineRenderer.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(TransformerLazerUnit, engine::Behaviour) {
    using U = TransformerLazerUnit;
    c.Field("mLineRender", &U::mLineRender);
    c.Field("BlinkTime", &U::BlinkTime);
    c.Field("BlinkRate", &U::BlinkRate);
}

void TransformerLazerUnit::Awake() {
    // Init comes right after the beam is made, before its first frame: the line is needed by then.
    if (!mLineRender) mLineRender = GetComponent<engine::LineRenderer>();
}

void TransformerLazerUnit::Start() {
    if (!mLineRender) mLineRender = GetComponent<engine::LineRenderer>();
    mTavikFpsController = bosses::MainPlayer();
}

void TransformerLazerUnit::Init(Vector3 start, Vector3 end) {
    mBlinkTimeRemain = BlinkTime;
    UpdateLazer(start, end);
}

void TransformerLazerUnit::UpdateLazer(Vector3 start, Vector3 end) {
    StartPoint = start;
    EndPoint = end;
    Place();
}

void TransformerLazerUnit::Place() {
    if (!mLineRender) return;
    // Both end points need a slot in the line before they are set.
    if (mLineRender->positionCount() < 2) mLineRender->SetPositionCount(2);
    engine::Transform* t = mLineRender->transform();
    // The points are stored in world space but handed to the line in its own local space, so they
    // are converted at each placement.
    mLineRender->SetPosition(0, t->InverseTransformPoint(StartPoint));
    mLineRender->SetPosition(1, t->InverseTransformPoint(EndPoint));
}

void TransformerLazerUnit::Update() {
    const float dt = engine::Time::deltaTime();
    if (mBlinkTimeRemain > 0) {
        bosses::BlinkStep(mLineRender, mBlinkTimeRemain, count, BlinkRate, dt);
        // Returning here keeps the beam harmless while it blinks.
        return;
    }
    // The blink can end while the line is switched off, so it is switched on before the beam
    // starts to kill.
    if (mLineRender) mLineRender->SetEnabled(true);
    if (const auto hit = bosses::CastBeam(StartPoint, EndPoint - StartPoint)) bosses::ApplyLaserHit(this, *hit, true);
}

}  // namespace game
