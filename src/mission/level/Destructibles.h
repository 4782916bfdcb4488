/*
 * Declares four independent behaviours that the engine drives through Start, Update and the
 * collision callbacks. Breakable is the only one with an outside interface, IBreakable, and its
 * state is carried by Broken and m_Cracked together with the shard lists of the last break. The
 * other three react to contacts directly and hold at most a timer and component references.
 */
#pragma once
// Destructibles: props and glass swapped for a pre-broken copy when shot, thrown at, caught in a
// blast or struck hard enough, optionally cracking first (Breakable); obstacles the player's
// motorbike knocks away (BreakOnMotorCollision); falling rocks that thud (RockCollisionSound); and
// surfaces that fling the pickables landing on them (AddForceOnCollide).
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "missionapi/ILevel.h"

namespace game {

// Goes from whole to broken in one step, or through a cracked stage when CrackBeforeShattering is
// set. Broken is already true in the cracked stage, so IsBroken alone does not tell the two apart.
class Breakable : public engine::Behaviour, public IBreakable {
public:
    // One entry is drawn at random for each break; with an empty list Break does nothing.
    std::vector<engine::Ref<engine::GameObject>> Replacements;
    bool BreakOnCollision = true;
    // Compared with the sum of both bodies' speeds; 0 means any collision is enough.
    float SpeedRequiredToBreak = 0;
    bool CleanUpShards = true;
    float MinShardLife = 3;
    // Upper limit for a single shard and also the lifetime of the whole copy.
    float MaxShardLife = 6;
    bool replaceMaterialOnBreak = false;
    engine::Ref<engine::Material> ReplacementMaterial;
    bool ShardMassChangesWithScale = true;
    bool CrackBeforeShattering = false;
    bool PlaySound = true;
    std::vector<engine::Ref<engine::AudioClip>> ShatterSoundClips;
    std::vector<engine::Ref<engine::AudioClip>> CrackSoundClips;
    // In the prop's local space; not used for bullets, which push from the point of impact.
    engine::Vector3 RelatedExplosionPos;
    float ExplosionRadius = 1.5f;
    engine::CallbackList OnBreakEvent;
    // Applied as an impulse, and only when IsExplosion is set; 0 leaves the shards unpushed.
    float ForceWhenBreak = 0;

    bool m_Cracked = false;  // "Cracked"
    bool Broken = false;
    engine::Ref<engine::AudioSource> AttachedAudioSource;
    engine::Ref<engine::Material> OriginalMat;
    engine::Ref<engine::Material> AccessoryMat;
    std::vector<engine::Ref<engine::Renderer>> ShardsMats;
    // Kept after the break because the second hit on a cracked prop needs the same bodies to
    // release them.
    std::vector<engine::Ref<engine::Rigidbody>> ShardsRigidbodies;
    engine::Ref<engine::Rigidbody> ThisRigidbody;
    bool IsRigidbodyKinematic = false;
    float SpeedOfOther = 0;
    float SpeedOfSelf = 0;
    int RandomReplacementNumber = 0;
    int SoundNumber = 0;
    float ShardLifeTime = 0;
    // Set by the callers of BreakFunction that know an impact point, and read in Break.
    bool IsExplosion = false;
    engine::Vector3 ExplosionPos;
    engine::Ref<engine::GameObject> BrokenVersion;  // the copy made by the last break

    // IBreakable
    void BulletHit(engine::Vector3 position, engine::Vector3 direction, BulletInfo* info) override;
    void BreakFunction() override;
    void BreakFunctionWithForce() override;
    bool IsBroken() const override { return Broken; }
    bool Cracked() const override { return m_Cracked; }

    // Destroys the given copy, if any, and shows the prop again; the caller passes the copy, as
    // BrokenVersion is not used here.
    void RepairFunction(engine::GameObject* brokenVersion);
    void Break();
    void CrackFunction(const std::vector<engine::Ref<engine::Rigidbody>>& shards);
    void ShatterAfterCrackingFunction(const std::vector<engine::Ref<engine::Rigidbody>>& shards);
    void PlayShatterSound();
    void PlayCrackingSound();

    void Start() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    void PlayFrom(const std::vector<engine::Ref<engine::AudioClip>>& clips);
};

class BreakOnMotorCollision : public engine::Behaviour {
public:
    // Compared with the whole object name, so renaming the bike's box in a scene stops these
    // obstacles from reacting.
    static constexpr const char* kBikeBoxName = "box1";
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;
};

class RockCollisionSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> RockSoundWhenCollide;
    // Seconds the body must have been non-kinematic before its contacts make a sound.
    float DelayAfterTurnOffKinematic = 0.5f;
    engine::Ref<engine::AudioSource> mAudioSource;
    engine::Ref<engine::Rigidbody> mRigidbody;
    bool activeCheck = false;
    float timer = 0;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
};

class AddForceOnCollide : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game
