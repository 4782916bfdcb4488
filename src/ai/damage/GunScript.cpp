/*
 * Runs an agent's weapon from the choice of a target to the bullet. Awake and Start derive the
 * timings, build the held model and find a bullet pool; AssignTarget and EndEngage switch the gun
 * on and off. While it is aware, LateUpdate tests the reach and starts BulletFiringCycle when the
 * sight is clear; the cycle may throw a grenade, runs Fire for one volley, then reloads or pauses.
 * Fire spaces the bursts, and FireOneShot makes the bullets through CreateBullet and InitBullet.
 * The flags isFiring, isWaiting and firingCycleCoroutineRunning are shared between these steps and
 * keep a second cycle from starting.
 */
#include "ai/damage/GunScript.h"

#include <algorithm>
#include <string>

#include "ai/damage/BulletScript.h"
#include "ai/damage/GrenadeScript.h"
#include "ai/damage/TeamRules.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/GameObjectPool.h"
#include "foundation/OtherConfig.h"
#include "foundation/ParticleInPool.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/IWeapons.h"
#include "missionapi/MissionNames.h"

namespace game {

using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Random;
using engine::Transform;
using engine::Vector3;
using engine::WaitForSeconds;

namespace {
// The name of the weapon's enum value is appended to this, so each held model must be stored under
// exactly that name.
constexpr const char* kAIWeaponPrefix = "Prefabs/AIWeapon/";
constexpr int kOwnPoolSize = 10;
// Added to the brain's own indicator height when the warning marker is placed.
constexpr float kMarkerLift = 0.25f;

// The angle has no sign: 5 degrees left and 5 degrees right both give 5. That is why the firing
// cones are kept as half angles.
float AngleTo(Transform* from, Vector3 point) {
    return Vector3::Angle(from->forward(), point - from->position());
}
}  // namespace

void GunScript::Awake() {
    // Without a controller the gun keeps the mask it was set up with.
    if (IControllerScript* controller = IControllerScript::currentController())
        LOSLayermask = controller->GetLayerMask();
    isFiring = isWaiting = false;
    DeriveFromSettings();
    // Drops listeners added before this point, so a subscriber has to register after Awake.
    onFire_.Clear();
}

// Turns full cone angles into half angles for comparison with AngleTo: a cone of 30 becomes 15 to
// each side. A second call would halve them again, so a later refresh goes through InitThongso,
// which leaves the angles alone.
void GunScript::DeriveFromSettings() {
    InitThongso();
    maxFiringAngle *= 0.5f;
    maxSecondaryFireAngle *= 0.5f;
}

// Fills the magazine and turns rates into gaps: a burstFireRate of 10 gives 0.1 s between bullets,
// a rateOfFire of 2 gives 0.5 s between bursts. It can be called again after a setting changes,
// but that also undoes the one-burst limit Start sets for the melee event.
void GunScript::InitThongso() {
    currentBulletsUntilReload = bulletsUntilReload;
    timeBetweenBurstBullets = 1 / burstFireRate;
    timeBetweenBursts = 1 / rateOfFire;
    // Guards the divisions below. With no bursts in a volley the loop in Fire ends at once, so the
    // gun stays silent.
    if (shotsPerBurst < 1) {
        UlqDebug::LogWarning("GunScript: shotsPerBurst below 1 on '" + gameObject()->name() + "': no bursts");
        minBurstsPerVolley = maxBurstsPerVolley = 0;
        return;
    }
    // Rounds become bursts: 12 rounds at 3 shots per burst make 4.
    minBurstsPerVolley = minRoundsPerVolley / shotsPerBurst;
    maxBurstsPerVolley = maxRoundsPerVolley / shotsPerBurst;
}

// The order matters. BuildHeldWeapon needs my_AIDrop, and it may replace muzzleFlashSpawn, so the
// audio source is added only after it and ends up on the new model. Without a bullet template only
// the brain and the enemy teams are set.
void GunScript::Start() {
    if (!myAIBaseScript) myAIBaseScript = GetComponent<IBaseScript>();
    if (IBaseScript* brain = Brain()) enemyTeams = brain->GetEnemyTeamIDs();
    if (!bulletObject) return;
    // Tells CreateBullet whether the template may come from a pool; anything without a
    // BulletScript, such as a rocket of another type, is copied for each shot.
    isNormalBullet = bulletObject->GetComponent<BulletScript>() != nullptr;
    RegisterBulletPool();
    GameObject* agent = GameObjectOf(Brain());
    my_AIDrop = (agent ? agent : gameObject())->GetComponent<IAIDrop>();
    IGameManager* gm = IGameManager::Instance();
    // In the melee event guns stay a minor threat: one burst per volley and doubled pauses. A
    // pause of 1 to 3 seconds (minimum 1, random part 2) becomes 2 to 6.
    if (gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT &&
        gm->WeeklyEventType() == WEEKLY_EVENT::MELEE_ONLY) {
        minBurstsPerVolley = maxBurstsPerVolley = 1;
        minPauseTime *= 2;
        randomPauseTimeAdd *= 2;
    }
    BuildHeldWeapon();
    if (!audioSource && muzzleFlashSpawn) {
        auto* source = muzzleFlashSpawn->gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1;
        source->maxDistance = 70;
        source->minDistance = 1;
        source->rolloffMode = engine::AudioRolloffMode::Linear;
        audioSource = source;
    }
}

// Swaps whatever hangs under the gun root for the model of the weapon the agent drops, then moves
// the muzzle, check and flash points to the new model. An agent with no weapon name keeps what it
// has. A point the new model lacks is not replaced, except for checkBullet, which falls back to
// the muzzle.
void GunScript::BuildHeldWeapon() {
    IAIDrop* drop = my_AIDrop.get();
    if (!drop || drop->m_WeaponName() == WeaponName::NONE) return;
    Transform* root = drop->GunRoot();
    if (!root)
        if (Transform* dropTransform = TransformOf(drop)) root = Extensions::Search(dropTransform, "GunRoot");
    if (!root) {
        UlqDebug::LogWarning("GunScript: no GunRoot for the held weapon of '" + gameObject()->name() + "'");
        return;
    }
    // Collected first, because destroying a child changes the list being walked.
    std::vector<GameObject*> old;
    for (Transform* child : root->children()) old.push_back(child->gameObject());
    for (GameObject* go : old) engine::DestroyImmediate(go);
    const std::string path = kAIWeaponPrefix + std::string(EnumName(drop->m_WeaponName()));
    GameObject* templ = engine::Resources::Load<GameObject>(path);
    if (!templ) {
        UlqDebug::LogWarning("GunScript: no held weapon model at " + path);
        return;
    }
    GameObject* model = engine::Instantiate(templ, root);
    Transform* t = model->transform();
    // Puts the model exactly on the root, whatever offset, scale or turn its template was saved
    // with.
    t->SetLocalPosition(Vector3::zero);
    t->SetLocalScale(Vector3::one);
    t->SetLocalRotation(Quaternion::identity);
    if (Transform* spawn = Extensions::Search(t, "BulletSpawn")) {
        bulletSpawn = spawn;
        // The aiming script has to follow the new muzzle too, or it would go on turning the agent
        // by the old one.
        IBaseScript* brain = Brain();
        IAnimationScript* animation = brain ? brain->animationScript() : nullptr;
        if (IRotateToAimGunScript* aim = animation ? animation->rotateGunScript() : nullptr)
            aim->SetBulletSpawnTransform(spawn);
    }
    Transform* check = Extensions::Search(t, "CheckBullet");
    // Fire tests for a wall from this point to the muzzle. Without a separate point that test
    // starts at the muzzle itself.
    checkBullet = check ? check : bulletSpawn.get();
    if (Transform* flash = Extensions::Search(t, "FlashSpawn")) muzzleFlashSpawn = flash;
}

// Only bullets that ignore the global speed setting get a pool of their own; the others use the
// bullet manager's shared one. The pool hangs under the manager and is found by the template's
// name, so the first gun creates it and later guns with the same bullet share it. Two different
// templates must therefore not have the same name.
void GunScript::RegisterBulletPool() {
    auto* templateScript = bulletObject ? bulletObject->GetComponent<BulletScript>() : nullptr;
    if (!templateScript || !templateScript->IgnoreGlobalSpeedConfig()) return;
    IBulletManager* bm = IBulletManager::Instance();
    GameObject* manager = GameObjectOf(bm);
    if (!manager) return;
    const std::string poolName = bulletObject->name() + "_Pool";
    if (Transform* existing = manager->transform()->Find(poolName)) {
        bulletPool = existing->gameObject()->GetComponent<GameObjectPool>();
        if (bulletPool) return;
    }
    GameObject* poolObject = engine::GameObject::Create(poolName);
    poolObject->transform()->SetParent(manager->transform(), false);
    auto* pool = poolObject->AddComponent<GameObjectPool>();
    pool->Init(bulletObject.get(), kOwnPoolSize, nullptr);
    bulletPool = pool;
}

// Tries the sources in order: a plain copy for anything that is not a normal bullet, then the
// gun's own pool, then the shared pool, then a copy again. Null means no bullet for this shot,
// which InitBullet accepts.
GameObject* GunScript::CreateBullet(Vector3 position, Quaternion rotation) {
    GameObject* templ = bulletObject.get();
    if (!templ) return nullptr;
    if (!isNormalBullet) return engine::Instantiate(templ, position, rotation);
    if (GameObjectPool* pool = bulletPool.get()) {
        GameObject* bullet = pool->GetObj();
        if (!bullet) return nullptr;
        // Placed before it is switched on, so that nothing sees the bullet active where its last
        // flight ended.
        bullet->transform()->SetPositionAndRotation(position, rotation);
        bullet->SetActive(true);
        return bullet;
    }
    if (IBulletManager* bm = IBulletManager::Instance()) return bm->CreateAIBullet(position, rotation);
    // Without the shared pool every shot is a fresh copy of the template.
    return engine::Instantiate(templ, position, rotation);
}

// The delay before the first shot applies only when the gun had no target; a change from one
// target to another keeps firing. The arguments come as target, then sight target, the reverse of
// ChangeTargets.
void GunScript::AssignTarget(Transform* newTarget, Transform* newLOSTarget) {
    if (!targetTransform_) {
        if (DelayFiringTime_ <= 0)
            stillDelaybeforeFiring = false;
        else
            StartCoroutine(SetTimeUntilBeforeFiring());
    }
    targetTransform_ = newTarget;
    LOSTargetTransform = newLOSTarget;
    aware = true;
}

// Takes the sight target first, the other way round from AssignTarget. Both are transforms, so the
// compiler will not notice a swap. It starts no delay and does not make the gun aware.
void GunScript::ChangeTargets(Transform* newl, Transform* newt) {
    LOSTargetTransform = newl;
    targetTransform_ = newt;
}

// A volley under way is not stopped here but ends by itself, as Fire checks LOSTargetTransform
// before each burst and FireOneShot returns without a target.
void GunScript::EndEngage() {
    targetTransform_.reset();
    LOSTargetTransform.reset();
    aware = false;
}

engine::Routine GunScript::SetTimeUntilBeforeFiring() {
    stillDelaybeforeFiring = true;
    co_await WaitForSeconds{DelayFiringTime_};
    stillDelaybeforeFiring = false;
}

// The pause between two grenades. FireOneGrenade starts it once its odds, angle and distance tests
// have passed.
engine::Routine GunScript::SetTimeUntilNextGrenade() {
    canThrowGrenade = false;
    co_await WaitForSeconds{minTimeBetweenSecondaryFire};
    canThrowGrenade = true;
}

// A stopped coroutine never reaches the line that clears its running flag, so the flag is cleared
// here; otherwise StartFiringCycle would refuse every later cycle. isFiring and isWaiting stay as
// they were, and ResetFireStatus clears those.
void GunScript::StopFiringCycle() {
    if (firingCycle) StopCoroutine(firingCycle);
    firingCycle = {};
    firingCycleCoroutineRunning = false;
}

// While isFiring or isWaiting is set LateUpdate starts nothing, so a gun stopped in mid-cycle
// needs this before it can fire again. It also cuts short the delay before the first shot.
void GunScript::ResetFireStatus() {
    isFiring = false;
    isWaiting = false;
    stillDelaybeforeFiring = false;
}

void GunScript::LateUpdate() {
    IBaseScript* brain = Brain();
    if (!aware || (brain && (brain->IsStunning() || !brain->CanFire()))) return;
    if (!bulletObject) {
        UlqDebug::LogWarning("Can't fire because there is no bullet object selected!");
        return;
    }
    Transform* muzzle = bulletSpawn.get();
    Transform* target = targetTransform_.get();
    if (isFiring || isWaiting || !target || !muzzle) return;
    const float angle = AngleTo(muzzle, target->position());
    const float distance = Vector3::Distance(muzzle->position(), target->position());
    // Range is required in each case. The angle may be ignored when the target is closer than the
    // brain's diameterAroundTarget, or when the gun leads a moving target, since FireOneShot then
    // turns the muzzle by itself.
    const bool inReach =
        distance <= maxFiringRange &&
        (angle < maxFiringAngle || (brain && distance < brain->diameterAroundTarget()) || baseOnTargetMoving);
    if (!inReach || stillDelaybeforeFiring) return;
    // The target is a child of the participant's object, so its parent is what gets compared with
    // the player. The music is asked for as soon as the player is in reach, before the sight is
    // tested.
    if (Transform* parent = target->parent()) {
        ITavikFPSController* player = FindMainPlayer();
        if (player && GameObjectOf(player) == parent->gameObject())
            if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
    }
    StartFiringCycle();
}

void GunScript::StartFiringCycle() {
    if (!HasClearSightToTarget()) {
        isFiring = false;
        return;
    }
    // The flag covers the time when a cycle runs but has set neither isFiring nor isWaiting, such
    // as the wait to leave cover.
    if (!firingCycleCoroutineRunning) firingCycle = StartCoroutine(BulletFiringCycle());
}

bool GunScript::HasClearSightToTarget() {
    Transform* muzzle = bulletSpawn.get();
    Transform* los = LOSTargetTransform.get();
    if (!muzzle || !los) return false;
    const Vector3 toTarget = los->position() - muzzle->position();
    // The ray stops short of the target so that low cover right in front of it does not count:
    // with a target 10 away and an allowance of 1 only the first 9 units are tested. The lower
    // limit keeps the length positive when the target is nearer than the allowance.
    const float rayDist = std::max(0.00001f, toTarget.magnitude() - distInFrontOfTargetAllowedForCover);
    return !Physics::Raycast(muzzle->position(), toTarget, rayDist, LOSLayermask);
}

engine::Routine GunScript::BulletFiringCycle() {
    firingCycleCoroutineRunning = true;
    if (IBaseScript* brain = Brain(); brain && brain->inCover()) co_await WaitForSeconds{coverTransitionTime};
    // Fetched again because the wait above can outlast the brain or its engagement, and the
    // conditions that follow have to hold now.
    IBaseScript* brain = Brain();
    if (brain && brain->IsEnaging() && !brain->IsMeleeing() && targetTransform_) {
        Transform* muzzle = bulletSpawn.get();
        if (Transform* los = LOSTargetTransform.get(); los && muzzle) {
            // Tests the whole line, without the allowance for cover. With a clear line the grenade
            // goes to where the target stands; with a blocked one, if the settings allow it, to
            // where it was last seen.
            if (!Physics::Linecast(muzzle->position(), los->position(), LOSLayermask)) {
                lastPosTargetSeen = targetTransform_->position();
                canFireGrenadeAgain = true;
                FireOneGrenade();
                canFireGrenadeAgain = true;
            } else if (!needsLOSForSecondaryFire) {
                if (canFireGrenadeAgain) FireOneGrenade();
                canFireGrenadeAgain = true;
            }
        }
        // One noise per cycle, made before Fire and heard by the enemy teams only, even if Fire
        // then releases no shot.
        if (soundRadius > 0 && bulletSpawn)
            if (IControllerScript* controller = IControllerScript::currentController())
                controller->CreateSound(bulletSpawn->position(), soundRadius, enemyTeams);
        if (IGameManager* gm = IGameManager::Instance()) gm->OnHasBulletFireSound();
        co_await Fire();
    }
    // Holds LateUpdate off through the reload or pause that follows.
    isWaiting = true;
    isFiring = false;
    // A reload time of 0 or less refills the magazine after every cycle, so such a gun never runs
    // dry.
    if (currentBulletsUntilReload < 1 || reloadTime <= 0) {
        if (audioSource && reloadSound) audioSource->PlayOneShot(reloadSound.get(), reloadSoundVolume);
        if (IBaseScript* b = Brain())
            if (IAnimationScript* animation = b->animationScript()) animation->PlayReloadAnimation();
        co_await WaitForSeconds{reloadTime};
        currentBulletsUntilReload = bulletsUntilReload;
        // After a reload the pause is anything from 0 to minPauseTime. Without one it runs from
        // minPauseTime up to minPauseTime + randomPauseTimeAdd.
        co_await WaitForSeconds{minPauseTime * Random::value()};
    } else {
        co_await WaitForSeconds{minPauseTime + Random::value() * randomPauseTimeAdd};
    }
    isWaiting = false;
    firingCycleCoroutineRunning = false;
}

// Fires one volley. Its conditions are checked again after each wait, so losing the target,
// switching the gun off or clearing canCurrentlyFire ends it at the next burst.
engine::Routine GunScript::Fire() {
    // The + 1 lets the random choice reach maxBurstsPerVolley itself.
    currentRoundsPerVolley =
        std::min(Random::Range(minBurstsPerVolley, maxBurstsPerVolley + 1), currentBulletsUntilReload);
    const uint32_t wallMask = engine::LayerMask::GetMask({names::kLayerDefault, names::kLayerLevelParts});
    while (currentRoundsPerVolley >= 1 && enabled() && LOSTargetTransform && canCurrentlyFire) {
        Transform* muzzle = bulletSpawn.get();
        Transform* check = checkBullet.get();
        // The ray runs from the check point to 0.2 beyond the muzzle, so a muzzle pressed against
        // a wall counts as blocked as well.
        if (!muzzle || !check ||
            Physics::Raycast(check->position(), muzzle->position() - check->position(),
                             Vector3::Distance(check->position(), muzzle->position()) + 0.2f, wallMask)) {
            // The muzzle is inside a wall: try again without using up the burst.
            co_await WaitForSeconds{timeBetweenBursts};
            continue;
        }
        // Unlike a blocked muzzle, a hidden target uses up a burst, though no bullets. A volley of
        // 3 bursts thus gives up after 3 blocked tries instead of waiting for the target to come
        // out.
        if (!HasClearSightToTarget()) {
            if (--currentRoundsPerVolley >= 1) co_await WaitForSeconds{timeBetweenBursts};
            continue;
        }
        isFiring = true;
        // Listeners are called once per burst, not per shot.
        onFire_();
        for (int shot = 0; shot < shotsPerBurst; ++shot) {
            if (shot < shotsPerBurst - 1) co_await WaitForSeconds{timeBetweenBurstBullets};
            // The loop does not look at the count, so it can drop below zero: with 1 bullet left a
            // burst of 3 ends at -2. The reload test asks for less than 1 for this reason.
            --currentBulletsUntilReload;
            FireOneShot();
        }
        if (--currentRoundsPerVolley >= 1) co_await WaitForSeconds{timeBetweenBursts};
    }
}

// The brain's record comes first, then one on the gun's own object; with neither the bullets count
// as the enemy team's.
int GunScript::AgentTeam() const {
    IBaseScript* brain = Brain();
    ITargetScript* record = brain ? brain->MyTargetScript() : nullptr;
    if (!record) record = GetComponent<ITargetScript>();
    return record ? record->myTeamID() : names::kEnemyTeam;
}

Transform* GunScript::AgentTransform() const {
    Transform* t = TransformOf(Brain());
    return t ? t : transform();
}

// Releases one shot with all its pellets, then its sound, animation and flash. Fire has already
// taken the bullet from the magazine, so a return at the top still costs one.
void GunScript::FireOneShot() {
    Transform* target = targetTransform_.get();
    Transform* muzzle = bulletSpawn.get();
    if (!target || !muzzle) return;
    IBaseScript* brain = Brain();
    IGameManager* gm = IGameManager::Instance();

    // The marker and the report to the game manager concern only guns that have the player's team
    // among their enemies. The marker is asked for only while the brain holds none.
    if (std::find(enemyTeams.begin(), enemyTeams.end(), names::kPlayerTeam) != enemyTeams.end()) {
        if (brain && !brain->mEnemyWarningIndicator() && brain->ShowEnemyWarningIndicator()) {
            if (IGUIManager* gui = IGUIManager::Instance()) {
                ITargetScript* record = brain->MyTargetScript();
                Transform* follow = record ? record->targetObjectTransform() : nullptr;
                GameObject* obj = follow ? follow->gameObject() : GameObjectOf(brain);
                brain->SetMEnemyWarningIndicator(
                    gui->ShowEnemyWarningIndicator(obj, brain, brain->OffsetHeightIndicator() + kMarkerLift));
            }
        }
        if (gm) gm->OnAIFire(gameObject());
    }

    const float angle = AngleTo(muzzle, target->position());
    const int pellets = std::max(pelletsPerShot, 0);
    if (!baseOnTargetMoving) {
        for (int i = 0; i < pellets; ++i) {
            // Within the cone the shot goes straight at the target even if the muzzle is slightly
            // off; outside it, it follows the muzzle.
            Quaternion fireRotation = angle < maxFiringAngle
                                          ? Quaternion::LookRotation(target->position() - muzzle->position())
                                          : muzzle->rotation();
            // A negative x tilts upward, so a rocket strays above its line but not below it. With
            // an inaccuracy of 2 a bullet's pitch varies from -2 to 2, a rocket's from -2 to 0.
            float x =
                isRocketLauncher ? Random::Range(-inaccuracy, 0.f) : Random::Range(-inaccuracy, inaccuracy);
            float y = Random::Range(-inaccuracy, inaccuracy);
            fireRotation = fireRotation * Quaternion::Euler(x, y, 0);
            GameObject* bullet = CreateBullet(muzzle->position(), fireRotation);
            InitBullet(bullet);
            if (isRocketLauncher && bullet)
                if (auto* b = bullet->GetComponent<BulletScript>()) b->SetAsHoming(target);
        }
    } else {
        const OtherConfig* other = damage::Other();
        const float bulletSpeed = other ? other->AIBulletSpeed : 0;
        ITavikFPSController* player = FindMainPlayer();
        // In this mode the player is the one aimed at whenever there is one, whatever target was
        // assigned.
        Transform* aimAt = player ? TransformOf(player) : target;
        for (int i = 0; i < pellets; ++i) {
            const Vector3 goal = aimAt->position();
            Vector3 lead{};
            // Without a bullet speed there is no flight time to lead by: aim at the player itself.
            if (player && bulletSpeed > 0) {
                const float d = Vector3::Distance(muzzle->position(), goal);
                const Vector3 move = player->GetMoveDir();
                // The movement is multiplied by the flight time: at distance 30 and bullet speed
                // 60 that is 0.5 s, so a player moving at 4 is led by 2 units.
                lead = move * (d / bulletSpeed);
                // On foot the lead stays level, so jumps and falls are not followed. While
                // driving, the aim goes one unit higher.
                lead.y = player->IsDriving() ? move.y + 1 : 0;
            }
            const Vector3 aim =
                goal + lead + Vector3(Random::Range(-0.5f, 0.5f), 0, Random::Range(-0.5f, 0.5f));
            muzzle->LookAt(aim);
            InitBullet(CreateBullet(muzzle->position(), muzzle->rotation()));
        }
    }

    if (audioSource && my_AIDrop && gm) {
        audioSource->volume = 1;
        if (engine::AudioClip* clip = gm->LoadFireSound(my_AIDrop->m_WeaponMode(), my_AIDrop->m_WeaponName()))
            audioSource->PlayOneShot(clip);
    }
    if (brain)
        if (IAnimationScript* animation = brain->animationScript()) animation->PlayFiringAnimation();

    if (muzzleFlash && muzzleFlashSpawn) {
        // The flash is created once and restarted for later shots. It is switched on again in case
        // it was turned off since, and cleared first so that no old particles remain.
        if (!muzzleFlashObj) {
            GameObject* flash = engine::Instantiate(muzzleFlash.get(), muzzleFlashSpawn.get());
            flash->transform()->SetLocalPosition(Vector3::zero);
            flash->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
            auto* pooled = flash->AddComponent<ParticleInPool>();
            pooled->MaxLifeTime = flashDestroyTime;
            muzzleFlashObj = flash;
        } else {
            muzzleFlashObj->SetActive(true);
            if (auto* particles = muzzleFlashObj->GetComponent<engine::ParticleSystem>()) {
                particles->Clear();
                particles->Play();
            }
        }
    }
}

// Hands the bullet its team, damage and speed. A pooled bullet may still hold the values of an
// earlier shot, so each one has to pass through here.
void GunScript::InitBullet(GameObject* bullet) {
    if (!bullet) return;
    if (auto* script = bullet->GetComponent<BulletScript>()) {
        const OtherConfig* other = damage::Other();
        script->InitBulletInfo(AgentTeam(), BulletDamage, other ? other->AIBulletSpeed : 0, 0,
                               other ? other->AIBulletTangTocTime : 0, AgentTransform());
    } else if (auto* rocket = bullet->GetComponent<IRPG7Bullet>()) {
        rocket->UpdateTeamID(AgentTeam());
    }
}

// Throws at lastPosTargetSeen, not at the target's present place, and only if the odds, the
// cooldown, the half angle and the distance all allow it. Both distance limits are exclusive.
void GunScript::FireOneGrenade() {
    if (!(Random::value() < oddsToSecondaryFire) || !canThrowGrenade) return;
    Transform* muzzle = bulletSpawn.get();
    if (!muzzle || !secondaryFireObject) return;
    if (AngleTo(muzzle, lastPosTargetSeen) >= maxSecondaryFireAngle) return;
    const float distance = Vector3::Distance(muzzle->position(), lastPosTargetSeen);
    if (!(distance > minDistForSecondaryFire && distance < maxDistForSecondaryFire)) return;
    canFireGrenadeAgain = false;
    StartCoroutine(SetTimeUntilNextGrenade());
    // Turned toward the point here because GrenadeScript::Go adds only the pitch of the throw.
    GameObject* thrown =
        engine::Instantiate(secondaryFireObject.get(), muzzle->position(),
                            Quaternion::LookRotation(lastPosTargetSeen - muzzle->position()));
    if (!thrown) return;
    // The scatter is a square, not a circle: a radius of 2 moves x and z independently by -2 to 2.
    const Vector3 point = lastPosTargetSeen + Vector3(Random::Range(-1.f, 1.f) * secondaryFireRandomRadius, 0,
                                                      Random::Range(-1.f, 1.f) * secondaryFireRandomRadius);
    if (auto* grenade = thrown->GetComponent<GrenadeScript>()) {
        grenade->target = point;
        grenade->hasTarget = true;
        grenade->Go();
        // May follow Go, which only throws and starts the timers; the team is read when the fuse
        // ends.
        grenade->SetSourceTeamID(AgentTeam());
    } else if (auto* item = thrown->GetComponent<IThrowingItem>()) {
        item->SetAIThrow(true);
        item->SetTarget(point);
    }
}

TAVIK_REGISTER(GunScript, engine::Behaviour) {
    using G = GunScript;
    c.Field("bulletObject", &G::bulletObject);
    c.Field("bulletSpawn", &G::bulletSpawn);
    c.Field("checkBullet", &G::checkBullet);
    c.Field("muzzleFlash", &G::muzzleFlash);
    c.Field("muzzleFlashSpawn", &G::muzzleFlashSpawn);
    c.Field("flashDestroyTime", &G::flashDestroyTime);
    c.Field("audioSource", &G::audioSource);
    c.Field("reloadSound", &G::reloadSound);
    c.Field("reloadSoundVolume", &G::reloadSoundVolume);
    c.Field("canCurrentlyFire", &G::canCurrentlyFire);
    c.Field("pelletsPerShot", &G::pelletsPerShot);
    c.Field("isRocketLauncher", &G::isRocketLauncher);
    c.Field("rateOfFire", &G::rateOfFire);
    c.Field("burstFireRate", &G::burstFireRate);
    c.Field("shotsPerBurst", &G::shotsPerBurst);
    c.Field("minRoundsPerVolley", &G::minRoundsPerVolley);
    c.Field("maxRoundsPerVolley", &G::maxRoundsPerVolley);
    c.Field("minPauseTime", &G::minPauseTime);
    c.Field("randomPauseTimeAdd", &G::randomPauseTimeAdd);
    c.Field("bulletsUntilReload", &G::bulletsUntilReload);
    c.Field("reloadTime", &G::reloadTime);
    c.Field("inaccuracy", &G::inaccuracy);
    // After Awake this and the secondary angle hold half of the value that was set.
    c.Field("maxFiringAngle", &G::maxFiringAngle);
    c.Field("maxSecondaryFireAngle", &G::maxSecondaryFireAngle);
    c.Field("maxFiringRange", &G::maxFiringRange);
    c.Field("baseOnTargetMoving", &G::baseOnTargetMoving);
    c.Field("BulletDamage", &G::BulletDamage);
    c.Field("DelayFiringTime", &G::DelayFiringTime_);
    c.Field("DelayTimeToHideIndicator", &G::DelayTimeToHideIndicator_);
    c.Field("soundRadius", &G::soundRadius);
    c.Field("distInFrontOfTargetAllowedForCover", &G::distInFrontOfTargetAllowedForCover);
    c.Field("coverTransitionTime", &G::coverTransitionTime);
    c.Field("secondaryFireObject", &G::secondaryFireObject);
    c.Field("oddsToSecondaryFire", &G::oddsToSecondaryFire);
    c.Field("minDistForSecondaryFire", &G::minDistForSecondaryFire);
    c.Field("maxDistForSecondaryFire", &G::maxDistForSecondaryFire);
    c.Field("minTimeBetweenSecondaryFire", &G::minTimeBetweenSecondaryFire);
    c.Field("needsLOSForSecondaryFire", &G::needsLOSForSecondaryFire);
    c.Field("secondaryFireRandomRadius", &G::secondaryFireRandomRadius);
    c.Method("EndEngage", &G::EndEngage);
    c.Method("SetAware", &G::SetAware);
    c.Method("SetUnaware", &G::SetUnaware);
    c.Method("SetCanCurrentlyFire", &G::SetCanCurrentlyFire);
    c.Method("SetFireBaseOnTargetMoving", &G::SetFireBaseOnTargetMoving);
    c.Method("FireOneShotManual", &G::FireOneShotManual);
    // Lets a caller that changed a rate, burst or magazine setting by name bring the derived
    // values up to date.
    c.Method("InitThongso", &G::InitThongso);
}

}  // namespace game
