/*
 * Keeps a participant in the registry and, when it has a brain, turns sight, noises and fresh
 * enemy lists into a target for that brain. Enemies arrive through UpdateEnemyList,
 * CheckForLOSAwareness filters them, NoticeATarget remembers them, and ChooseTarget picks one and
 * hands it to the brain. noticed_ and lastKnown_ are parallel lists and must change together,
 * while targetIDs_ may hold more numbers than noticed_ has entries. Awake has to settle the
 * transforms, the mask and the number before the loops begun in Start use them.
 */
#include "ai/damage/TargetScript.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using engine::Physics;
using engine::Transform;
using engine::Vector3;
using engine::WaitForSeconds;

namespace {
bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

void TargetScript::Awake() {
    if (!healthScriptHolder) healthScriptHolder = gameObject();
    IControllerScript* controller = IControllerScript::currentController();
    // Read before AddTarget, since the lists that registration sends back can lead straight to
    // line tests with this mask.
    if (controller) layerMask_ = controller->GetLayerMask();
    if (!targetObjectTransform_) targetObjectTransform_ = transform();
    if (!myLOSTarget_) myLOSTarget_ = targetObjectTransform_;
    if (controller) {
        // Registering sends every participant its lists at once, this one included.
        myUniqueID = controller->AddTarget(myTeamID_, targetObjectTransform_.get(), this);
        if (myAIBaseScript_)
            gameObject()->SetName(gameObject()->name() + "_UID" + std::to_string(myUniqueID));
    } else {
        UlqDebug::LogWarning("No AI Controller Found!");
    }
    if (!eyeTransform) eyeTransform = targetObjectTransform_;
    // The angle test measures from the forward axis to one side, so the full angle is halved: 130
    // becomes 65 degrees either way.
    effectiveFOV_ = myFieldOfView * 0.5f;
    if (IBaseScript* brain = myAIBaseScript_.get()) brain->SetTargetObj(this);
}

void TargetScript::Start() {
    if (!myAIBaseScript_) return;
    StartCoroutine(LoSLoop());
    StartCoroutine(TargetSelectionLoop());
}

void TargetScript::Update() {
    SendSoundTimer -= engine::Time::deltaTime();
    if (SendSoundTimer >= 0) return;
    // Set afresh rather than added to, so one long frame yields a single noise and not a burst.
    SendSoundTimer = 0.1f;
    if (MakeSoundDistance <= 0) return;
    IControllerScript* controller = IControllerScript::currentController();
    if (!controller) return;
    // The player walks silently while using the infrared goggles.
    if (auto* player = GetComponent<ITavikFPSController>(); player && player->IsUsingKinhHongNgoai()) return;
    controller->CreateSound(transform()->position(), MakeSoundDistance, enemyTeamsIDs);
}

void TargetScript::OnDestroy() {
    // OnApplicationQuit clears isPlaying, so an object destroyed after it skips the controller, as
    // it does when no world is current.
    if (!isPlaying || !engine::World::HasCurrent()) return;
    if (IControllerScript* controller = KeptSceneSingleton<IControllerScript>())
        controller->RemoveTargetFromTargetList(myUniqueID);
}

bool TargetScript::SearchesAsIdle() const {
    IBaseScript* brain = myAIBaseScript_.get();
    return brain && brain->myIdleBehaviour() == IdleBehaviour::Search;
}

// Both transforms must be non-null, which the callers check first. A hit on a layer of the mask
// blocks the line.
bool TargetScript::HasClearLine(Transform* from, Transform* to) const {
    return !Physics::Linecast(from->position(), to->position(), layerMask_);
}

engine::Routine TargetScript::LoSLoop() {
    // A random delay of up to a second spreads out the first looks of agents that start in the
    // same frame.
    co_await WaitForSeconds{engine::Random::Range(0.f, 1.f)};
    while (true) {
        IBaseScript* brain = myAIBaseScript_.get();
        // The brain is fetched again after each wait because it may have gone meanwhile. A
        // missing, inactive or stunned brain ends the routine rather than pausing it.
        if (!brain || !brain->isCurrentlyActive() || brain->IsStunning()) co_return;
        CheckForLOSAwareness(SearchesAsIdle());
        co_await WaitForSeconds{timeBetweenLOSChecks};
    }
}

engine::Routine TargetScript::TargetSelectionLoop() {
    co_await WaitForSeconds{engine::Random::Range(0.f, 1.f)};
    while (true) {
        IBaseScript* brain = myAIBaseScript_.get();
        if (!brain || !brain->isCurrentlyActive() || brain->IsStunning()) co_return;
        // The interval is fixed when the wait begins, so engaging during a 12-second wait does not
        // shorten it. A newly noticed enemy need not wait for this loop, because NoticeATarget
        // calls ChooseTarget itself.
        co_await WaitForSeconds{engaging_ ? timeBetweenTargetChecksIfEngaging
                                          : timeBetweenTargetChecksIfNotEngaging};
        ChooseTarget();
    }
}

// With shouldCheck360Degrees, being in range is enough: the angle and line tests are both skipped,
// so an enemy behind the agent or behind a wall is noticed too.
void TargetScript::CheckForLOSAwareness(bool shouldCheck360Degrees) {
    if (enemyTargets_.empty() || isBlind_) return;
    Transform* eye = eyeTransform.get();
    if (!eye) return;
    // Noticing chooses targets and makes noises: walk a copy.
    std::vector<Target> candidates = enemyTargets_;
    for (const Target& t : candidates) {
        Transform* other = t.transform.get();
        if (!other || !t.targetScript) continue;
        Vector3 toOther = other->position() - eye->position();
        if (toOther.sqrMagnitude() > RangeLOS * RangeLOS) continue;
        if (shouldCheck360Degrees) {
            NoticeATarget(t);
            continue;
        }
        // The edge itself is outside: at a half-angle of 65 degrees, 64 passes and 65 does not. At
        // a half-angle of 0 nothing passes.
        if (Vector3::Angle(eye->forward(), toOther) >= effectiveFOV_) continue;
        if (HasClearLine(eye, other)) NoticeATarget(t);
        if (!eyeTransform) return;  // the eye went while noticing
        eye = eyeTransform.get();
    }
}

void TargetScript::NoticeATarget(const Target& newTarget) {
    if (Contains(targetIDs_, newTarget.uniqueIdentifier)) return;
    // All three lists are filled before ChooseTarget, which reads noticed_ and lastKnown_ at the
    // same index. A target without a transform stores the zero vector to keep the indexes aligned.
    lastKnown_.push_back(newTarget.transform ? newTarget.transform->position() : Vector3::zero);
    noticed_.push_back(newTarget);
    targetIDs_.push_back(newTarget.uniqueIdentifier);
    ChooseTarget();
    if (!engaging_) {
        if (IBaseScript* brain = myAIBaseScript_.get()) brain->StartEngage();
        engaging_ = true;
    }
    // A field of view of 0 never passes the angle test, so such an agent notices through all-round
    // checks or direct calls, and forgets everything a second later.
    if (myFieldOfView == 0) StartCoroutine(SetTimeUntilForgetTarget(1));
}

engine::Routine TargetScript::SetTimeUntilForgetTarget(float time) {
    co_await WaitForSeconds{time};
    ForgetAllTarget();
}

// Sight refreshes the stored position. A hidden enemy is measured from that stored spot, not from
// the agent: with distToLoseAwareness at 35, one that has moved 30 units from it is kept and one
// that has moved 36 is dropped. An entry whose transform is gone matches neither branch and stays.
void TargetScript::CheckIfWeStillHaveAwareness() {
    Transform* eye = eyeTransform.get();
    for (size_t i = 0; i < noticed_.size();) {
        Transform* other = noticed_[i].transform.get();
        if (eye && other && HasClearLine(eye, other)) {
            lastKnown_[i] = other->position();
        } else if (other && Vector3::Distance(other->position(), lastKnown_[i]) > distToLoseAwareness) {
            // Lost: its number stays in targetIDs, so it is not noticed again until the list empties.
            noticed_.erase(noticed_.begin() + static_cast<std::ptrdiff_t>(i));
            lastKnown_.erase(lastKnown_.begin() + static_cast<std::ptrdiff_t>(i));
            // The next entry has just moved into index i, so i must not advance.
            continue;
        }
        ++i;
    }
    if (noticed_.empty()) {
        if (IBaseScript* brain = myAIBaseScript_.get()) brain->EndEngage();
        engaging_ = false;
        noticed_.clear();
        lastKnown_.clear();
        targetIDs_.clear();
    }
}

// Without an eye the earlier choice stands. Otherwise the order of preference is the best-scoring
// visible enemy, then a hidden noticed one, then a random enemy if the agent searches when idle,
// and failing those the brain loses its target.
void TargetScript::ChooseTarget() {
    Transform* eye = eyeTransform.get();
    if (!eye) return;
    currentEnemyTarget_.reset();
    CheckIfWeStillHaveAwareness();

    const Target* pick = nullptr;
    bool pickedVisible = false;
    float bestScore = 0;
    Vector3 self = targetObjectTransform_ ? targetObjectTransform_->position() : transform()->position();
    for (const Target& t : noticed_) {
        Transform* other = t.transform.get();
        if (!other) continue;
        float d2 = (other->position() - self).sqrMagnitude();
        float priority = t.targetScript ? t.targetScript->targetPriority() : 0;
        // A priority of 0 or less is handled like a hidden enemy even in plain view, which also
        // keeps the division below away from zero.
        if (HasClearLine(eye, other) && priority > 0) {
            // The lowest score wins. An enemy 10 units away with priority 1 scores 100, while one
            // 20 units away with priority 5 scores 400 / 5 = 80 and is preferred.
            float score = d2 / priority;
            // The first visible enemy replaces a hidden pick whatever its score, since a hidden
            // one leaves a plain squared distance in bestScore.
            if (!pickedVisible || score < bestScore || bestScore == 0) {
                pick = &t;
                bestScore = score;
                pickedVisible = true;
            }
        } else if (!pickedVisible) {
            pick = &t;  // the last hidden one wins while nothing visible was found
            bestScore = d2;
        }
    }
    std::optional<Target> chosen;
    // Copied because pick points into noticed_, and the shout and the brain calls below should not
    // depend on that list staying unchanged.
    if (pick) chosen = *pick;
    if (!chosen && SearchesAsIdle() && !enemyTargets_.empty()) {
        // A searching agent follows a random enemy (never the last unless it is the only one).
        int k = engine::Random::Range(0, static_cast<int>(enemyTargets_.size()) - 1);
        chosen = enemyTargets_[static_cast<size_t>(k)];
    }

    IBaseScript* brain = myAIBaseScript_.get();
    if (chosen) {
        currentEnemyTarget_ = *chosen;
        AlertAlliesOfEnemy_Shout();
        Transform* los = chosen->targetScript ? chosen->targetScript->myLOSTarget() : nullptr;
        if (brain) brain->SetMyTarget(chosen->transform.get(), los ? los : chosen->transform.get());
    } else if (brain) {
        brain->RemoveMyTarget();
    }
}

void TargetScript::AlertAlliesOfEnemy_Shout() {
    if (!currentEnemyTarget_ || !currentEnemyTarget_->transform) return;
    IControllerScript* controller = IControllerScript::currentController();
    if (!controller) return;
    // The noise is placed where the enemy is, not where the shouter stands.
    controller->CreateSound(currentEnemyTarget_->transform->position(), shoutDist, alliedTeamsIDs_);
}

namespace {
uint64_t g_priorityChanges = 0;
}  // namespace

uint64_t TargetScript::PriorityChanges() {
    return g_priorityChanges;
}

// Each call counts, even one that sets the same value; writing targetPriority_ directly does not.
void TargetScript::SetTargetPriority(float value) {
    targetPriority_ = value;
    ++g_priorityChanges;
}

// Enemies no longer listed are dropped from noticed_, and the rest take the fresh entry but keep
// their last known position. enemyTargets_ is replaced first because the look and the choice at
// the end both read it. Without a brain the list is ignored.
void TargetScript::UpdateEnemyList(const std::vector<Target>& enemies) {
    IBaseScript* brain = myAIBaseScript_.get();
    if (!brain) return;
    enemyTargets_ = enemies;
    if (enemies.empty()) {
        brain->EndEngage();
        engaging_ = false;
    }
    std::vector<Target> keptTargets;
    std::vector<Vector3> keptPositions;
    for (size_t i = 0; i < noticed_.size(); ++i) {
        auto it = std::find_if(enemies.begin(), enemies.end(), [&](const Target& e) {
            return e.uniqueIdentifier == noticed_[i].uniqueIdentifier;
        });
        if (it == enemies.end()) continue;
        keptTargets.push_back(*it);
        keptPositions.push_back(lastKnown_[i]);
    }
    noticed_ = std::move(keptTargets);
    lastKnown_ = std::move(keptPositions);
    // An agent already engaging, or one that searches when idle, looks all round, so a newly
    // listed enemy in range is noticed even out of view.
    CheckForLOSAwareness(engaging_ || SearchesAsIdle());
    ChooseTarget();
}

void TargetScript::ForgetAllTarget() {
    if (IBaseScript* brain = myAIBaseScript_.get()) brain->EndEngage();
    engaging_ = false;
    noticed_.clear();
    lastKnown_.clear();
    targetIDs_.clear();
}

void TargetScript::HearSound(Vector3 soundPos) {
    IBaseScript* brain = myAIBaseScript_.get();
    if (!brain || !shouldReactToNewSound || brain->IsEnaging() || isBlind_) return;
    CheckForLOSAwareness(true);
    // The look can reach the brain through ChooseTarget and StartEngage, so the pointer is fetched
    // again before use.
    brain = myAIBaseScript_.get();
    if (!brain) return;
    if (engine::Behaviour* b = BehaviourOf(brain)) b->StartCoroutine(brain->HearSound(soundPos));
    brain->SetAlertSpeed();
    StartCoroutine(SetTimeUntilNextSound());
}

engine::Routine TargetScript::SetTimeUntilNextSound() {
    shouldReactToNewSound = false;
    co_await WaitForSeconds{timeBetweenReactingToSounds};
    shouldReactToNewSound = true;
}

void TargetScript::ApplyDamage(float h) {
    engine::GameObject* holder = healthScriptHolder.get();
    if (!holder) return;
    // The first match takes the damage: a health script, then a player controller, and otherwise
    // the holder through SendDamage.
    if (IHealthScript* health = holder->GetComponent<IHealthScript>()) {
        health->Damage(DamageInfo(h, myTeamID_, DamageType::MELEE, gameObject(), false));
    } else if (ITavikFPSController* player = holder->GetComponent<ITavikFPSController>()) {
        player->Damage(h);
    } else {
        SendDamage(holder, h);
    }
}

void TargetScript::WarnOfGrenade(Transform* grenade, float distance) {
    IBaseScript* brain = myAIBaseScript_.get();
    if (brain && brain->inCover()) brain->WarnOfGrenade(grenade, distance);
}

bool TargetScript::UseDynamicObject(Transform* movementTarget, const std::string& animationToUse,
                                    const std::string& methodToCall, bool requireEngaging) {
    IBaseScript* brain = myAIBaseScript_.get();
    if (!canAcceptDynamicObjectRequests || !brain) return false;
    return brain->SetDynamicObject(movementTarget, animationToUse, methodToCall, requireEngaging);
}

void TargetScript::SetFieldOfView(float fov) {
    myFieldOfView = fov;
    // Must follow myFieldOfView, because the angle test reads only this halved value.
    effectiveFOV_ = fov * 0.5f;
}

void TargetScript::WakeUp() {
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(names::kTagEnemy))
        if (auto* record = go->GetComponent<TargetScript>()) record->isBlind_ = false;
}

// The strings are the names the members are registered under, and some differ from the C++ names
// by a trailing underscore. Running state such as the noticed lists and engaging_ is not
// registered, and effectiveFOV_ is derived in Awake.
TAVIK_REGISTER(TargetScript, engine::Behaviour) {
    c.Field("targetObjectTransform", &TargetScript::targetObjectTransform_);
    c.Field("myLOSTarget", &TargetScript::myLOSTarget_);
    c.Field("eyeTransform", &TargetScript::eyeTransform);
    c.Field("targetPriority", &TargetScript::targetPriority_);
    c.Field("myAIBaseScript", &TargetScript::myAIBaseScript_);
    c.Field("healthScriptHolder", &TargetScript::healthScriptHolder);
    c.Field("myTeamID", &TargetScript::myTeamID_);
    c.Field("alliedTeamsIDs", &TargetScript::alliedTeamsIDs_);
    c.Field("enemyTeamsIDs", &TargetScript::enemyTeamsIDs);
    c.Field("myFieldOfView", &TargetScript::myFieldOfView);
    c.Field("RangeLOS", &TargetScript::RangeLOS);
    c.Field("timeBetweenLOSChecks", &TargetScript::timeBetweenLOSChecks);
    c.Field("timeBetweenTargetChecksIfEngaging", &TargetScript::timeBetweenTargetChecksIfEngaging);
    c.Field("timeBetweenTargetChecksIfNotEngaging", &TargetScript::timeBetweenTargetChecksIfNotEngaging);
    c.Field("distToLoseAwareness", &TargetScript::distToLoseAwareness);
    c.Field("shoutDist", &TargetScript::shoutDist);
    c.Field("timeBetweenReactingToSounds", &TargetScript::timeBetweenReactingToSounds);
    c.Field("shouldReactToNewSound", &TargetScript::shouldReactToNewSound);
    c.Field("SendSoundTimer", &TargetScript::SendSoundTimer);
    c.Field("MakeSoundDistance", &TargetScript::MakeSoundDistance);
    c.Field("isBlind", &TargetScript::isBlind_);
    c.Field("canAcceptDynamicObjectRequests", &TargetScript::canAcceptDynamicObjectRequests);
    c.Method("setBlind", &TargetScript::setBlind);
    c.Method("SetAIWakeUp", &TargetScript::SetAIWakeUp);
    c.Method("WakeUp", &TargetScript::WakeUp);
    c.Method("SetFieldOfView", &TargetScript::SetFieldOfView);
    c.Method("SetMakeSoundGlobal", &TargetScript::SetMakeSoundGlobal);
    c.Method("SetMakeSound3m", &TargetScript::SetMakeSound3m);
    c.Method("ForgetAllTarget", &TargetScript::ForgetAllTarget);
    c.Method("SetTimeUntilForgetTarget", &TargetScript::SetTimeUntilForgetTarget);
    c.Method("ApplyDamage", &TargetScript::ApplyDamage);
}

}  // namespace game
