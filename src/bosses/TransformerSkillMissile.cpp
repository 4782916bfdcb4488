/*
 * Drops missiles one after another around the player's current position. DoAction starts the
 * Barrage coroutine, which does all the timing, so Update stays empty. Each round looks the player
 * up afresh and aims at where he stands then, and the skill becomes inactive only when the
 * coroutine reaches its end.
 */
#include "bosses/TransformerSkillMissile.h"

#include "bosses/BossCommon.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(TransformerSkillMissile, TransformerSkillBase) {
    using S = TransformerSkillMissile;
    c.Field("Radius", &S::Radius);
    c.Field("NumberOfMissile", &S::NumberOfMissile);
    c.Field("MissilePrefab", &S::MissilePrefab);
    c.Field("WarningPrefab", &S::WarningPrefab);
    c.Field("AudioClip", &S::AudioClip);
}

void TransformerSkillMissile::init() {
    TransformerSkillBase::init();
    mAudioSource = bosses::AddSource(gameObject());
    mTavikFpsController = bosses::MainPlayer();
}

void TransformerSkillMissile::SetActive() { TransformerSkillBase::SetActive(); }
void TransformerSkillMissile::DeActive() { TransformerSkillBase::DeActive(); }

void TransformerSkillMissile::DoAction() {
    TransformerSkillBase::DoAction();
    if (Active) StartCoroutine(Barrage());
}

engine::Routine TransformerSkillMissile::Barrage() {
    for (int i = 0; i < NumberOfMissile; ++i) {
        // The clip plays before the player check, so a round without a player still sounds, waits
        // and counts towards NumberOfMissile.
        bosses::PlayClip(mAudioSource, AudioClip);
        if (!mTavikFpsController) mTavikFpsController = bosses::MainPlayer();
        engine::Transform* player = TransformOf(mTavikFpsController.get());
        if (MissilePrefab && player) {
            engine::GameObject* missile = engine::Instantiate(MissilePrefab, transform());
            // The offset is taken in a sphere, so height varies as well. With Radius 5 the target
            // lies up to 5 m above or below the player's position, and the missile starts 15 to 25
            // m above it.
            const Vector3 target = player->position() + engine::Random::insideUnitSphere() * Radius;
            if (missile) {
                missile->transform()->SetLocalScale(Vector3::one);
                missile->transform()->SetPosition(target + Vector3(0, 20, 0));
            }
            if (WarningPrefab) {
                if (engine::GameObject* marker = engine::Instantiate(WarningPrefab, transform())) {
                    marker->transform()->SetLocalScale(Vector3::one);
                    // If no navigation mesh point is found for the target, the marker goes to the
                    // target itself.
                    marker->transform()->SetPosition(bosses::SampleNavMesh(target, 5).value_or(target));
                }
            }
        } else if (!player) {
            LogMissingOnce("TransformerSkillMissile", "no player to rain missiles on");
        }
        // The wait also follows the last missile, so 8 missiles keep the skill busy for about 24
        // s.
        co_await engine::WaitForSeconds{3};
    }
    // The barrage is over: the skill can be started again.
    DeActive();
}

}  // namespace game
