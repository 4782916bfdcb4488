/*
 * Watches the ground under one foot with short downward rays and plays the landing effect once per
 * step. Two different distances for lifting and landing keep a foot near the limit from flickering
 * between the states.
 */
#include "bosses/TransformerLeg.h"

#include "bosses/BossCommon.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(TransformerLeg, engine::Behaviour) {
    c.Field("audioSrc", &TransformerLeg::audioSrc);
    c.Field("Eff", &TransformerLeg::Eff);
    c.Method("PlayHaChanEff", &TransformerLeg::PlayHaChanEff);
}

void TransformerLeg::Update() {
    const uint32_t mask = bosses::LevelPartsMask();
    const Vector3 at = transform()->position();
    if (isDangNhacChan) {
        if (engine::Physics::Raycast(at, Vector3::down, 0.15f, mask)) {
            isDangNhacChan = false;
            PlayHaChanEff();
        }
    } else if (!engine::Physics::Raycast(at + Vector3(0, 0.3f, 0), Vector3::down, 0.6f, mask)) {
        // The ray starts 0.3 above the foot, so a foot sunk slightly into the ground still finds
        // it. At 0.2 above the ground neither state changes.
        isDangNhacChan = true;
    }
}

void TransformerLeg::PlayHaChanEff() {
    if (audioSrc) audioSrc->Play();
    if (!Eff) return;
    engine::GameObject* eff = engine::Instantiate(Eff, transform());
    if (!eff) return;
    eff->transform()->SetLocalPosition(Vector3::zero);
    eff->transform()->SetLocalScale(Vector3::one);
    // Removes the effect after 4 seconds, so steps do not pile up objects under the leg.
    engine::Destroy(eff, 4);
}

}  // namespace game
