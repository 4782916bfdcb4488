/*
 * Supplies the steps of a live beam as free functions without state: cast the ray, apply the hit,
 * find the end of the drawn line. An empty result from the cast means nothing was struck; BeamEnd
 * accepts that, while ApplyLaserHit needs a real hit. The blink keeps its timers with the caller.
 */
#include "bosses/LaserBeam.h"

#include "bosses/BossCommon.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "missionapi/MissionApi.h"

namespace game::bosses {

using engine::GameObject;
using engine::Vector3;

std::optional<engine::RaycastHit> CastBeam(const Vector3& origin, const Vector3& direction) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, engine::Mathf::Infinity)) return std::nullopt;
    return hit;
}

namespace {
// The tag may sit on the collider's own object or on that of the hit's transform, so both are
// tried in that order.
GameObject* HitPlayerObject(const engine::RaycastHit& hit) {
    GameObject* own = hit.collider ? hit.collider->gameObject() : nullptr;
    if (own && own->CompareTag(names::kTagMainCharacter)) return own;
    GameObject* body = hit.transform ? hit.transform->gameObject() : nullptr;
    if (body && body->CompareTag(names::kTagMainCharacter)) return body;
    return nullptr;
}
}  // namespace

void ApplyLaserHit(engine::Behaviour* starter, const engine::RaycastHit& hit, bool affectAI) {
    if (GameObject* playerObject = HitPlayerObject(hit)) {
        ITavikFPSController* player = playerObject->GetComponent<ITavikFPSController>();
        // The tagged object need not carry the controller itself.
        if (!player) player = MainPlayer();
        if (player && starter)
            starter->StartCoroutine(player->MainPlayerDieByDeathBox(kLaserDeathReason, nullptr, false, false));
        // Leaves even when no death routine could be started, so a tagged object never takes agent
        // damage.
        return;
    }
    if (!affectAI || !hit.collider) return;
    GameObject* go = hit.collider->gameObject();
    IHitBox* box = go->GetComponent<IHitBox>();
    // The hit box and the base script must sit on the same object, or no damage is dealt.
    if (box && go->GetComponent<IBaseScript>()) box->Damage(kLaserAgentDamage);
}

Vector3 BeamEnd(const Vector3& origin, const Vector3& direction, const std::optional<engine::RaycastHit>& hit) {
    return hit ? hit->point : origin + direction.normalized() * kLaserMissLength;
}

bool BlinkStep(engine::Renderer* line, float& remain, float& count, float rate, float dt) {
    // The line keeps whatever visibility the last flip gave it; the caller sets the final one.
    if (remain <= 0) return false;
    remain -= dt;
    count += dt;
    const float period = rate > 0 ? 1.0f / rate : 0.2f;
    if (count > period) {
        if (line) line->SetEnabled(!line->enabled());
        count = 0;
    }
    return true;
}

}  // namespace game::bosses
