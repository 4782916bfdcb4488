/*
 * Swaps an intact prop for a randomly chosen pre-broken copy and handles a few simple collision
 * reactions. Collisions, bullets and direct calls all lead to BreakFunction, which either has
 * Break make the copy or, if the prop is already cracked, releases the shards that Break stored in
 * ShardsRigidbodies. IsExplosion and ExplosionPos must be set before BreakFunction runs, because
 * Break reads them to push the shards. Start must have run first, since it fetches the audio
 * source, the body and the accessory material used later. The three smaller behaviours share no
 * state with Breakable, and the registrations at the end name the fields and methods of each type.
 */
#include "mission/level/Destructibles.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "foundation/GameEnums.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

// ---- Breakable

void Breakable::Start() {
    if (auto* source = GetComponent<AudioSource>()) {
        AttachedAudioSource = source;
        source->spatialBlend = 1;
        source->minDistance = 3;
    } else {
        // With no AudioSource on the object, sound is switched off here, whatever the loaded
        // setting was.
        PlaySound = false;
    }
    if (auto* body = GetComponent<Rigidbody>()) {
        ThisRigidbody = body;
        // Remembers whether the body was kinematic from the start, so that RepairFunction does not
        // set loose a prop that was meant to stay fixed.
        IsRigidbodyKinematic = body->isKinematic;
    }
    // The first child is taken to be the accessory part. Its material is kept now because Break
    // needs it for the matching part of the copy.
    if (transform()->childCount() > 0)
        if (auto* r = transform()->GetChild(0)->gameObject()->GetComponent<Renderer>())
            AccessoryMat = r->sharedMaterial();
}

void Breakable::OnCollisionEnter(const Collision& c) {
    if (!BreakOnCollision) return;
    if (c.rigidbody) SpeedOfOther = c.rigidbody->velocity().magnitude();
    if (ThisRigidbody) SpeedOfSelf = ThisRigidbody->velocity().magnitude();
    // The two speeds are added as plain magnitudes, so direction does not count. With a threshold
    // of 5, a body at 3 hitting this one at 2 breaks it, since 5 <= 5; a threshold of 0 lets any
    // collision through.
    if (SpeedRequiredToBreak <= SpeedOfOther + SpeedOfSelf) {
        IsExplosion = true;
        // RelatedExplosionPos is local to the prop, so it must be turned into a world position
        // before the force is applied.
        ExplosionPos = transform()->TransformPoint(RelatedExplosionPos);
        BreakFunction();
    }
}

// Breaks the prop with the push centred on the point of impact. A missing record costs only the
// points, not the break, and only shots from the player's team are paid.
void Breakable::BulletHit(Vector3 position, Vector3 /*direction*/, BulletInfo* info) {
    IsExplosion = true;
    ExplosionPos = position;
    if (!info) {
        UlqDebug::LogWarning("Breakable.BulletHit without a bullet record: no points");
    } else if (info->shooterTeamID == names::kPlayerTeam) {
        if (IGameManager* gm = IGameManager::Instance())
            gm->AddBattlePoint(BattlePointType::BAN_VO_KINH, 1, 0, "");
        else
            LogMissingOnce("Breakable.GameManager", "no mission manager: broken glass pays no points");
    }
    BreakFunction();
}

// Differs from a plain BreakFunction call by marking the break as an explosion, without which
// Break skips ForceWhenBreak.
void Breakable::BreakFunctionWithForce() {
    IsExplosion = true;
    ExplosionPos = transform()->TransformPoint(RelatedExplosionPos);
    BreakFunction();
}

void Breakable::BreakFunction() {
    // This test must come before the one on Broken: a cracked prop has both flags set, and the
    // second hit has to reach the shatter step instead of returning.
    if (m_Cracked) {
        ShatterAfterCrackingFunction(ShardsRigidbodies);
        return;
    }
    if (Broken) return;
    Break();
    OnBreakEvent.Execute();
}

// Makes the broken copy, dresses and pushes its shards, then hides the original. Broken is set
// only once a template has been found, so a prop with no usable replacement stays whole and
// visible.
void Breakable::Break() {
    if (Replacements.empty()) return;
    // The integer range leaves out its upper end, so 3 replacements give an index of 0, 1 or 2.
    RandomReplacementNumber = Random::Range(0, static_cast<int>(Replacements.size()));
    GameObject* templ = Replacements[static_cast<std::size_t>(RandomReplacementNumber)].get();
    if (!templ) {
        UlqDebug::LogWarning("Breakable on '" + gameObject()->name() + "': a broken version is missing");
        return;
    }
    GameObject* copy = Instantiate(templ, transform()->position(), transform()->rotation());
    BrokenVersion = copy;
    Broken = true;
    // Only position and rotation are passed to Instantiate, so the scale is copied by hand to make
    // the shards fit a resized prop.
    copy->transform()->SetLocalScale(transform()->localScale());

    Renderer* own = GetComponent<Renderer>();
    ShardsMats.clear();
    for (Renderer* r : copy->GetComponentsInChildren<Renderer>()) ShardsMats.emplace_back(r);
    // Shards take either the replacement material or the prop's own. In the second case parts
    // tagged as glass accessory are left out, as they have a material of their own.
    if (replaceMaterialOnBreak) {
        for (const auto& r : ShardsMats)
            if (r) r->SetSharedMaterial(ReplacementMaterial.get());
    } else if (own) {
        OriginalMat = own->sharedMaterial();
        for (const auto& r : ShardsMats)
            if (r && !r->gameObject()->CompareTag(names::kTagGlassAccessory))
                r->SetSharedMaterial(OriginalMat.get());
    }
    // Runs after the general repaint, so an accessory that got the replacement material above is
    // given back the one saved in Start.
    if (copy->transform()->childCount() > 0) {
        GameObject* first = copy->transform()->GetChild(0)->gameObject();
        if (first->CompareTag(names::kTagGlassAccessory))
            if (auto* r = first->GetComponent<Renderer>()) r->SetSharedMaterial(AccessoryMat.get());
    }
    ShardsRigidbodies.clear();
    for (Rigidbody* b : copy->GetComponentsInChildren<Rigidbody>()) ShardsRigidbodies.emplace_back(b);
    if (ShardMassChangesWithScale) {
        const Vector3 s3 = transform()->localScale();
        // Mass is half the average scale, and drag is the same number held between 0.1 and 4. A
        // scale of (1, 1, 1) gives 0.5 for both; (10, 10, 10) gives mass 5 and drag 4; (0.1, 0.1,
        // 0.1) gives mass 0.05 and drag 0.1.
        const float s = (s3.x + s3.y + s3.z) / 3 * 0.5f;
        for (const auto& b : ShardsRigidbodies) {
            if (!b) continue;
            b->mass = s;
            b->drag = Mathf::Clamp(s, 0.1f, 4.0f);
        }
    }
    if (IsExplosion && ForceWhenBreak > 0)
        for (const auto& b : ShardsRigidbodies)
            if (b) b->AddExplosionForce(ForceWhenBreak, ExplosionPos, ExplosionRadius, 0, ForceMode::Impulse);
    if (CleanUpShards) {
        // Each shard gets its own random lifetime, so they vanish one by one. The copy's root goes
        // at MaxShardLife, taking along the parts that have no rigidbody.
        for (const auto& b : ShardsRigidbodies) {
            if (!b) continue;
            ShardLifeTime = Random::Range(MinShardLife, MaxShardLife);
            engine::Destroy(b->gameObject(), ShardLifeTime);
        }
        engine::Destroy(copy, MaxShardLife);
    }
    if (CrackBeforeShattering) {
        CrackFunction(ShardsRigidbodies);
        m_Cracked = true;
    }
    if (own)
        own->SetEnabled(false);
    else
        UlqDebug::LogWarning("Breakable on '" + gameObject()->name() + "' has no renderer to hide");
    // A cracked prop keeps its collider, so it can still be hit and shattered; a prop that
    // shatters at once gives it up here.
    if (!CrackBeforeShattering) {
        PlayShatterSound();
        if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
    }
    // Hides the original's accessory, the child whose material Start saved.
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
    // The AudioSource sits on this object, so the two seconds let the sound play on after the mesh
    // is hidden. The delay is the same for a cracked prop.
    engine::Destroy(gameObject(), 2);
}

// Freezes the shards in place with their colliders off, leaving the prop's own collider to take
// the next hit.
void Breakable::CrackFunction(const std::vector<Ref<Rigidbody>>& shards) {
    m_Cracked = true;
    PlayCrackingSound();
    for (const auto& b : shards) {
        if (!b) continue;
        b->isKinematic = true;
        if (auto* c = b->gameObject()->GetComponent<Collider>()) c->SetEnabled(false);
    }
}

// Undoes CrackFunction shard by shard. The prop's own collider is switched off first, so that the
// freed shards do not collide with the shape they fill.
void Breakable::ShatterAfterCrackingFunction(const std::vector<Ref<Rigidbody>>& shards) {
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
    PlayShatterSound();
    for (const auto& b : shards) {
        if (!b) continue;
        b->isKinematic = false;
        if (auto* c = b->gameObject()->GetComponent<Collider>()) c->SetEnabled(true);
    }
}

void Breakable::RepairFunction(GameObject* brokenVersion) {
    if (brokenVersion) engine::Destroy(brokenVersion);
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(true);
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(true);
    m_Cracked = false;
    Broken = false;
    // Only a body that was not kinematic in Start is made to move freely again.
    if (ThisRigidbody && !IsRigidbodyKinematic) ThisRigidbody->isKinematic = false;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

// Plays one random clip from the list, replacing the clip set on the source before. An empty list,
// a missing source or sound switched off makes it do nothing.
void Breakable::PlayFrom(const std::vector<Ref<AudioClip>>& clips) {
    if (!PlaySound || clips.empty() || !AttachedAudioSource) return;
    SoundNumber = Random::Range(0, static_cast<int>(clips.size()));
    AttachedAudioSource->SetClip(clips[static_cast<std::size_t>(SoundNumber)].get());
    AttachedAudioSource->Play();
}

void Breakable::PlayShatterSound() {
    PlayFrom(ShatterSoundClips);
}
void Breakable::PlayCrackingSound() {
    PlayFrom(CrackSoundClips);
}

// ---- BreakOnMotorCollision

void BreakOnMotorCollision::OnCollisionEnter(const Collision& c) {
    // Only the exact object name counts, and it is the name of the collider's own object, not of
    // its parent or rigidbody.
    GameObject* other = c.collider ? c.collider->gameObject() : nullptr;
    if (other && other->name() == kBikeBoxName) engine::Destroy(gameObject());
}

// Same test for trigger colliders, so the obstacle reacts whether the contact is solid or not.
void BreakOnMotorCollision::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject() && other->gameObject()->name() == kBikeBoxName)
        engine::Destroy(gameObject());
}

// ---- RockCollisionSound

void RockCollisionSound::Start() {
    mAudioSource = GetComponent<AudioSource>();
    if (mAudioSource) mAudioSource->spatialBlend = 1;
    mRigidbody = GetComponent<Rigidbody>();
    activeCheck = false;
}

void RockCollisionSound::Update() {
    if (!mRigidbody) return;
    // While the rock is held kinematic the timer stays at zero, so the delay is counted from its
    // release, and a rock that is frozen again starts over.
    if (mRigidbody->isKinematic) {
        timer = 0;
        activeCheck = false;
        return;
    }
    timer += Time::deltaTime();
    // With a delay of 0.5 and frames of 0.2 s, the timer reads 0.2, 0.4, 0.6 and the sound is
    // enabled on the third frame. Contacts at the moment of release therefore stay silent.
    if (timer > DelayAfterTurnOffKinematic) activeCheck = true;
}

void RockCollisionSound::OnCollisionEnter(const Collision& c) {
    if (!mRigidbody || mRigidbody->isKinematic || !activeCheck) return;
    GameObject* other = c.collider ? c.collider->gameObject() : c.gameObject;
    if (!other) return;
    const int layer = other->layer();
    // Only level parts and the default layer make the rock sound; contacts with other layers are
    // ignored.
    if (layer != LayerMask::NameToLayer(names::kLayerLevelParts) &&
        layer != LayerMask::NameToLayer(names::kLayerDefault))
        return;
    // A clip still playing is left to finish, so a rolling rock with many contacts does not
    // restart it each time.
    if (!RockSoundWhenCollide || !mAudioSource || mAudioSource->isPlaying()) return;
    mAudioSource->SetClip(RockSoundWhenCollide.get());
    mAudioSource->Play();
}

// ---- AddForceOnCollide

void AddForceOnCollide::OnCollisionEnter(const Collision& c) {
    // Sets the velocity outright to 10 along this surface's up axis, so the item's mass and
    // incoming speed do not matter. The item component must be on the same object as the
    // rigidbody.
    if (c.rigidbody && c.rigidbody->gameObject()->GetComponent<IPickableItem>())
        c.rigidbody->SetVelocity(transform()->up() * 10);
}

}  // namespace game

using engine::Behaviour;
using namespace game;

// Settings and the three callable methods are registered; running state such as Broken, m_Cracked
// and the shard lists is not.
TAVIK_REGISTER(Breakable, Behaviour) {
    c.Field("Replacements", &Breakable::Replacements);
    c.Field("BreakOnCollision", &Breakable::BreakOnCollision);
    c.Field("SpeedRequiredToBreak", &Breakable::SpeedRequiredToBreak);
    c.Field("CleanUpShards", &Breakable::CleanUpShards);
    c.Field("MinShardLife", &Breakable::MinShardLife);
    c.Field("MaxShardLife", &Breakable::MaxShardLife);
    c.Field("replaceMaterialOnBreak", &Breakable::replaceMaterialOnBreak);
    c.Field("ReplacementMaterial", &Breakable::ReplacementMaterial);
    c.Field("ShardMassChangesWithScale", &Breakable::ShardMassChangesWithScale);
    c.Field("CrackBeforeShattering", &Breakable::CrackBeforeShattering);
    c.Field("PlaySound", &Breakable::PlaySound);
    c.Field("ShatterSoundClips", &Breakable::ShatterSoundClips);
    c.Field("CrackSoundClips", &Breakable::CrackSoundClips);
    c.Field("RelatedExplosionPos", &Breakable::RelatedExplosionPos);
    c.Field("ExplosionRadius", &Breakable::ExplosionRadius);
    c.Field("OnBreakEvent", &Breakable::OnBreakEvent);
    c.Field("ForceWhenBreak", &Breakable::ForceWhenBreak);
    c.Method("BreakFunction", &Breakable::BreakFunction);
    c.Method("BreakFunctionWithForce", &Breakable::BreakFunctionWithForce);
    c.Method("RepairFunction", &Breakable::RepairFunction);
}

TAVIK_REGISTER(BreakOnMotorCollision, Behaviour) {}

TAVIK_REGISTER(RockCollisionSound, Behaviour) {
    c.Field("RockSoundWhenCollide", &RockCollisionSound::RockSoundWhenCollide);
    c.Field("DelayAfterTurnOffKinematic", &RockCollisionSound::DelayAfterTurnOffKinematic);
}

TAVIK_REGISTER(AddForceOnCollide, Behaviour) {}
