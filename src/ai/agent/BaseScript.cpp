// The brain: set-up, the AI cycle, the choice and replacement of behaviours, engagement, lying and
// standing up, falling, the per-frame work and the use of scene objects.
#include "ai/agent/BaseScript.h"

#include <algorithm>

#include "ai/agent/AnimationScript.h"
#include "ai/agent/BossSoundManager.h"
#include "ai/agent/ChargeTarget.h"
#include "ai/agent/ChargeTargetAndHoldFiring.h"
#include "ai/agent/Cover.h"
#include "ai/agent/CoverFinderScript.h"
#include "ai/agent/CoverNodeScript.h"
#include "ai/agent/CustomAIBehaviour.h"
#include "ai/agent/Dodge.h"
#include "ai/agent/DogZombieAnimation.h"
#include "ai/agent/DynamicObject.h"
#include "ai/agent/Hold.h"
#include "ai/agent/InvestigateSound.h"
#include "ai/agent/MoveToTransform.h"
#include "ai/agent/Patrol.h"
#include "ai/agent/RandomMoving.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "ai/agent/RunAwayFromGrenade.h"
#include "ai/agent/RunAwayFromMainPlayer.h"
#include "ai/agent/Search.h"
#include "ai/agent/SoundScript.h"
#include "ai/agent/Wander.h"
#include "ai/agent/Watch.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UISlider.h"

namespace game {

using namespace engine;

namespace {
// A behaviour that KillBehaviour or Destroy marked is gone for the brain, though its component stays
// until the end of the frame.
CustomAIBehaviour* Live(const Ref<CustomAIBehaviour>& b) {
    // Pending destruction counts the same as null here, so callers test the result once and need
    // no separate check. Using `get()` directly on a behaviour link would still hand back a killed
    // behaviour for the rest of that frame.
    CustomAIBehaviour* p = b.get();
    return p && !p->destroyPending() ? p : nullptr;
}

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

// ---- links

IAnimationScript* BaseScript::animationScript() const {
    return animationScript_.get();
}

IBossSoundManager* BaseScript::BossSoundManager() const {
    return mBossSoundManager.get();
}

// Differs from `animationScript()`, which returns the driver even while it is disabled.
// RunCycleStep uses this one, so a disabled driver cannot report crouching and hold the agent
// back.
AnimationScript* BaseScript::ActiveAnimationScript() const {
    AnimationScript* a = animationScript_.get();
    return a && a->enabled() ? a : nullptr;
}

DogZombieAnimation* BaseScript::ActiveDogAnimation() const {
    DogZombieAnimation* d = dogAnimationScript.get();
    return d && d->enabled() ? d : nullptr;
}

// With a mission manager present its player is taken as it is; the scene search runs only when
// there is no manager. Callers test the result for null before using it.
Transform* BaseScript::MainPlayerTransform() {
    IGameManager* gm = IGameManager::Instance();
    ITavikFPSController* player = gm ? gm->MainPlayer() : FindMainPlayer();
    return TransformOf(player);
}

// One flag covers all messages, so after the first warning of an agent a later one with a
// different reason stays silent too.
void BaseScript::LogStuckOnce(const char* what) {
    if (warnedStuck_) return;
    warnedStuck_ = true;
    UlqDebug::LogWarning(std::string("BaseScript '") + gameObject()->name() + "': " + what +
                         "; the agent goes back to its behaviour");
}

// ---- set-up

void BaseScript::Awake() {
    myTransform = transform();
    dodgeClearHeightCheckPos = Vector3(0, dodgingClearHeight, 0);
    InitNavMeshAgent();
    // Keeps idle speed at or below top speed. With a top speed of 3 and an idle speed of 5, the
    // agent idles at 3.
    if (maxSpeed_ < idleSpeed_) idleSpeed_ = maxSpeed_;
    // Aiming starts switched off; StartEngage and the end of LyingToStandCoroutine switch it on.
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Deactivate();
    // A panel linked by the designer wins; the child lookup by name is the fallback. An agent with
    // neither keeps null panel, label and bar links, which is why each later use tests them.
    if (!GUIPanel) {
        if (Transform* child = transform()->Find("GUIPanel"))
            GUIPanel = child->gameObject()->GetComponent<ui::UIPanel>();
    }
    if (ui::UIPanel* panel = GUIPanel.get()) {
        if (Transform* label = panel->transform()->Find("NameLabel"))
            NameLbl = label->gameObject()->GetComponent<ui::UILabel>();
        if (NameLbl) NameLbl->SetText(AgentName_);
        HPBar = panel->gameObject()->GetComponentInChildren<ui::UISlider>(true);
        if (HPBar) HPBar->SetValue(1);
    }
    // Health is held as a fraction, 1 being a full bar. AICycle copies this value to the slider
    // once per cycle, so a change shows up with a delay of up to one cycle.
    HPValue_ = 1;
    if (!dogAnimationScript) dogAnimationScript = GetComponent<DogZombieAnimation>();
    // Finds what the agent stands on when the designer named no support. If the ray finds nothing
    // usable, the link stays null and the first CheckFall makes the agent fall.
    if (isFallable_ && !FallPreventObj_) {
        RaycastHit hit;
        // The ray starts 0.2 below the agent's position and is 0.4 long, so it finds colliders
        // from 0.2 to 0.6 below that position.
        if (Physics::Raycast(transform()->position() - Vector3(0, 0.2f, 0), Vector3::down, hit, 0.4f,
                             Physics::AllLayers) &&
            hit.collider) {
            GameObject* below = hit.collider->gameObject();
            if (below->layer() != LayerMask::NameToLayer(names::kLayerTransparentFX)) FallPreventObj_ = below;
        }
    }
}

void BaseScript::Start() {
    if (isEnableSkills_) {
        // Raised before the routine starts, so the boss begins on cooldown: RunCycleStep casts no
        // skill until the flag is cleared.
        isCooldownSkill = true;
        StartCoroutine(StartCooldownSkills());
        mBossSoundManager = GetComponent<game::BossSoundManager>();
        if (ITurnOffDeathBox* hazard = GetComponent<ITurnOffDeathBox>()) hazard->DisableDeathBox();
    }
    // An agent with no gun, or with a disabled one, counts as a melee enemy. This has to be
    // settled before the weekly event test just below, which reads the flag, and Update later uses
    // it to decide on the threat marker.
    Behaviour* gun = BehaviourOf(gunScript_.get());
    if (!gun || !gun->enabled()) isMeleeEnemy = true;
    OriginalPosition = transform()->position();
    IGameManager* gm = IGameManager::Instance();
    if (gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT &&
        gm->WeeklyEventType() == WEEKLY_EVENT::MELEE_ONLY && !dogAnimationScript && !isMeleeEnemy) {
        // In the melee-only event, agents that carry a gun and are not dogs keep away from the
        // player. These values replace the designer's settings. They are written after Awake
        // limited the idle speed, and 4 against 6 still respects that limit.
        shouldRunAwayFromPlayer = true;
        distToRunAwayFromPlayer = 5;
        angleToRunAwayFromMainPlayerMoveDirection = 45;
        minDistToStartRunAway = 10;
        if (AnimationScript* driver = animationScript_.get()) driver->turnSpeed = 8;
        maxSpeed_ = 6;
        alertSpeed_ = 6;
        idleSpeed_ = 4;
        if (NavMeshAgent* a = agent.get()) a->speed = 4;
    }
    // Comes after the event settings, because GetNewBehaviour calls `Initiate` at once and a
    // behaviour that reads speeds or distances there must find the final ones.
    GetDefaultBehaviours();
    m_AudioSource = GetComponent<AudioSource>();
    if (AudioSource* source = m_AudioSource.get()) {
        source->spatialBlend = 1;
        source->minDistance = 2;
        if (isEnableSkills_) {
            source->maxDistance = 40;
            source->rolloffMode = AudioRolloffMode::Linear;
        } else {
            source->maxDistance = 500;
        }
    }
    // Without the registry there is no layer mask for the line checks, so the component switches
    // itself off. The rest of Start still runs, but AICycle sees `enabled()` false on its first
    // pass and ends.
    if (IControllerScript* controller = IControllerScript::currentController()) {
        layerMask = controller->GetLayerMask();
    } else {
        LogMissingOnce("ControllerScript", "no agent registry in the scene: the agents stay still");
        SetEnabled(false);
    }
    // A lying agent starts stunned, which holds back both RunCycleStep and the behaviour work in
    // LateUpdate. The two zombie types begin to get up right away; other types stay down until
    // something calls LyingToStand, which is registered by name for that purpose.
    if (isLying) {
        if (AnimationScript* driver = animationScript_.get()) driver->SetLying(true);
        isStunning = true;
        if (NavMeshAgent* a = ActiveAgent()) a->ResetPath();
        EndEngage();
        IHealthScript* health = GetComponent<IHealthScript>();
        if (MyAgentType_ == AgentType::ZOMBIE_NO) {
            LyingToStand();
            if (health) health->PlaySpawnSound();
        } else if (MyAgentType_ == AgentType::ZOMBIE) {
            // The index is given to the animator before LyingToStand. The routine releases the
            // lying pose 1.5 seconds later, so the variant is already in place when the agent gets
            // up.
            const int idx = RandomHelper::Next(0, 3);
            if (Animator* anim = animationScript_ ? animationScript_->animator() : nullptr)
                anim->SetInteger("ZombieIdx", idx);
            LyingToStand();
            if (health) health->PlaySpawnSound();
        }
    }
    // Started by the name registered at the end of the file, so a rename has to change both
    // strings together.
    StartCoroutine("AICycle");
    if (AgentName_.empty()) {
        UlqDebug::LogWarning("AgentName = null");
    } else {
        MakeAlliedIndicator();
    }
    CrawlingState_ = false;
    // From here on `meleeRange` holds a squared distance and must be compared with squared
    // distances. A dog with a designer value of 2 ends up with 4; other agents take the configured
    // range squared, or 5.4756, which is 2.34 squared. Start must therefore not run twice on a
    // dog, or the value would be squared again.
    if (dogAnimationScript) {
        meleeRange = meleeRange * meleeRange;
        timeUntilMeleeDamageIsDealt = 0.3f;
    } else if (const auto& other = ConfigManager::instance().OtherCfg()) {
        meleeRange = other->MeleeRange * other->MeleeRange;
        timeUntilMeleeDamageIsDealt = other->MeleeDelayTime;
    } else {
        meleeRange = 5.4756f;
        timeUntilMeleeDamageIsDealt = 0.5f;
    }
}

void BaseScript::MakeAlliedIndicator() {
    ITavikFPSController* player = nullptr;
    if (IGameManager* gm = IGameManager::Instance()) player = gm->MainPlayer();
    ITargetScript* playerRecord = player ? player->GetTargetScript() : nullptr;
    ITargetScript* record = myTargetScript.get();
    if (!playerRecord || !record) return;
    const int team = record->myTeamID();
    // Agents of the player's own team and of teams in the player's allied list get a marker. With
    // the player in team 1 and allies {2}, agents of teams 1 and 2 are marked and those of team 3
    // are not.
    if (team != playerRecord->myTeamID() && !Contains(playerRecord->alliedTeamsIDs(), team)) return;
    IGUIManager* gui = IGUIManager::Instance();
    GameObject* root = gui ? gui->PickableIndicatorRoot() : nullptr;
    if (!root) {
        LogMissingOnce("GUIManager.PickableIndicatorRoot", "no HUD root for allied markers");
        return;
    }
    GameObject* templ = Resources::Load<GameObject>(names::kPrefabAlliedIndicator);
    if (!templ) {
        LogMissingOnce(names::kPrefabAlliedIndicator, "no allied marker template");
        return;
    }
    GameObject* marker = Instantiate(templ, root->transform());
    marker->SetName(gameObject()->name() + "_AlliedIndicator");
    // Sets the scale explicitly, so the marker's size under the HUD root does not depend on the
    // scale stored in the template.
    marker->transform()->SetLocalScale(Vector3::one);
    if (IOpponentIndicator* indicator = marker->GetComponentInChildren<IOpponentIndicator>(true))
        indicator->SetData(transform(), LocalizedText::Get(AgentName_), 2.5f);
}

// ---- the AI cycle

Routine BaseScript::AICycle() {
    for (;;) {
        // Leaves the routine for good instead of pausing it: enabling the component again does not
        // by itself bring the cycle back.
        if (!enabled()) co_return;
        // Stun and skill casting suspend decisions only. The fall check and the health bar below
        // still run, so a stunned agent can lose its support and still shows its current health.
        if (!isStunning && !isCastingSkill) RunCycleStep();
        CheckFall();
        if (ui::UISlider* bar = HPBar.get()) bar->SetValue(HPValue_);
        // The wait is read anew each round, so a changed `cycleTime` takes effect from the next
        // wait.
        co_await WaitForSeconds{cycleTime};
    }
}

// One decision step. The current behaviour runs first, then at most one action is chosen, in this
// order: dog jump, boss skill, melee, plain movement. The flags tested in each branch stop an
// action from starting again while it is running or cooling down.
void BaseScript::RunCycleStep() {
    if (CustomAIBehaviour* current = Live(currentBehaviour)) current->AICycle();
    Transform* target = targetTransform.get();
    // Distances are compared squared to avoid a root: a start distance of 10 means running away at
    // a squared distance of 100 or less. The running-away flag keeps the step from starting a
    // second retreat on top of the first.
    if (target && shouldRunAwayFromPlayer && engaging && !isRunningAwayFromMainPlayer &&
        (target->position() - transform()->position()).sqrMagnitude() <=
            minDistToStartRunAway * minDistToStartRunAway)
        RunAwayFromMainPlayer();
    AnimationScript* driver = ActiveAnimationScript();
    // A crouching or dodging agent ends its step here, so it neither attacks through this step nor
    // gets a MoveAI call that would pull it out of cover or across its dodge.
    if ((driver && driver->IsCrouching()) || isDodging) return;
    // Read again because the code above can change the target after it was first fetched.
    target = targetTransform.get();
    if (dogAnimationScript && target && !m_Jumping && !isDogJumpCooldown && isInRangeToJump()) {
        DogJump();
    } else if (isEnableSkills_ && !isCooldownSkill && !isCastingSkill && target) {
        AttackSkills();
    } else if (canMelee && !isMeleeing && !isCastingSkill && target && IsInAIMeleeRange()) {
        // The strike line starts at the spine bone if there is one, else at the agent's own target
        // point, else at its root transform.
        Transform* from = headLookScript && headLookScript->spineBone ? headLookScript->spineBone.get()
                          : myTargetScript ? myTargetScript->targetObjectTransform()
                                           : transform();
        // A hit on `layerMask` means something stands between agent and target. The agent then
        // keeps moving instead of striking through the obstacle.
        if (Physics::Linecast(from->position(), target->position(), layerMask)) {
            MoveAI();
        } else {
            StartCoroutine(AttackInMelee());
        }
    } else {
        MoveAI();
    }
}

// The support counts as lost when it is null, marked for destruction or broken. Clearing
// `isFallable_` at the end makes the fall start once; from then on `isFalling` lets LateUpdate
// move the agent down each frame.
void BaseScript::CheckFall() {
    if (!isFallable_) return;
    GameObject* support = FallPreventObj_.get();
    IBreakable* breakable = support ? support->GetComponent<IBreakable>() : nullptr;
    if (support && !support->destroyPending() && !(breakable && breakable->IsBroken())) return;
    isFalling = true;
    AnimationScript* driver = animationScript_.get();
    Transform* body = driver ? driver->myAIBodyTransform.get() : nullptr;
    // The falling pose is requested only if the visible body holds an animator, inactive children
    // included. The fall itself goes on without one.
    if (body && body->gameObject()->GetComponentInChildren<Animator>(true)) driver->SetFall(true);
    isFallable_ = false;
}

// ---- behaviours

void BaseScript::GetDefaultBehaviours() {
    // On a fresh agent outside combat the first SetBehaviour finds no idle behaviour yet and
    // selects nothing; the second call, after the idle one exists, makes it current.
    combatBehaviour = GetCombatBehaviour();
    if (canOverrideBehaviour) SetBehaviour();
    idleBehaviour = GetIdleBehaviour();
    if (canOverrideBehaviour) SetBehaviour();
}

// Returns null for types with no class, such as Custom. SetBehaviour then falls back to the idle
// behaviour even while the agent is engaging.
CustomAIBehaviour* BaseScript::GetCombatBehaviour() {
    switch (myAIType) {
        case AIType::Berserker:
            return GetNewBehaviour(AIBehaviour::GoToMoveTarget);
        case AIType::Tactical:
            return GetNewBehaviour(AIBehaviour::Cover);
        case AIType::Hold:
            return GetNewBehaviour(AIBehaviour::Hold);
        case AIType::RandomMove:
            return GetNewBehaviour(AIBehaviour::RandomMove);
        case AIType::BerserkerHoldFire:
            return GetNewBehaviour(AIBehaviour::ChargeTargetAndHoldFire);
        default:
            return nullptr;
    }
}

CustomAIBehaviour* BaseScript::GetIdleBehaviour() {
    switch (myIdleBehaviour_) {
        case IdleBehaviour::Search:
            return GetNewBehaviour(AIBehaviour::Search);
        case IdleBehaviour::Patrol:
            return GetNewBehaviour(AIBehaviour::Patrolling);
        case IdleBehaviour::Wander:
            return GetNewBehaviour(AIBehaviour::Wander);
        case IdleBehaviour::MoveToTransform:
            return GetNewBehaviour(AIBehaviour::MoveToTransform);
        case IdleBehaviour::Watch:
            return GetNewBehaviour(AIBehaviour::Watch);
        case IdleBehaviour::Follow:
            return GetNewBehaviour(AIBehaviour::Follow);
        default:
            return nullptr;
    }
}

CustomAIBehaviour* BaseScript::GetNewBehaviour(AIBehaviour t) {
    GameObject* go = gameObject();
    CustomAIBehaviour* b = nullptr;
    switch (t) {
        // Following and charging share one class, so a change to ChargeTarget affects a Berserker
        // in combat and a following agent alike.
        case AIBehaviour::GoToMoveTarget:
        case AIBehaviour::Follow:
            b = go->AddComponent<ChargeTarget>();
            break;
        case AIBehaviour::Cover:
            b = go->AddComponent<Cover>();
            break;
        case AIBehaviour::Search:
            b = go->AddComponent<Search>();
            break;
        case AIBehaviour::Dodging:
            b = go->AddComponent<Dodge>();
            break;
        case AIBehaviour::Patrolling:
            b = go->AddComponent<Patrol>();
            break;
        case AIBehaviour::Wander:
            b = go->AddComponent<Wander>();
            break;
        case AIBehaviour::UseDynamicObject:
            b = go->AddComponent<DynamicObject>();
            break;
        case AIBehaviour::InvestigateSound:
            b = go->AddComponent<InvestigateSound>();
            break;
        case AIBehaviour::MoveToTransform:
            b = go->AddComponent<MoveToTransform>();
            break;
        case AIBehaviour::RunFromGrenade:
            b = go->AddComponent<RunAwayFromGrenade>();
            break;
        case AIBehaviour::Hold:
            b = go->AddComponent<Hold>();
            break;
        case AIBehaviour::Watch:
            b = go->AddComponent<Watch>();
            break;
        case AIBehaviour::RandomMove:
            b = go->AddComponent<RandomMoving>();
            break;
        case AIBehaviour::ChargeTargetAndHoldFire:
            b = go->AddComponent<ChargeTargetAndHoldFiring>();
            break;
        case AIBehaviour::RunAwayFromMainPlayer:
            b = go->AddComponent<game::RunAwayFromMainPlayer>();
            break;
        default:  // Custom, ChargeTarget and values outside the enumeration have no class
            return nullptr;
    }
    // The caller receives a behaviour that is already initiated but not yet current. Each call
    // adds another component to the agent, so whoever replaces a behaviour has to kill the old
    // one, as ChangeBehaviour does.
    b->Initiate();
    return b;
}

// Chooses between the two standing behaviours: combat while `engaging`, otherwise idle. If the
// wanted one is gone, the idle one is taken, and if that is gone too, `currentBehaviour` stays as
// it was. Most callers test `canOverrideBehaviour` first, since this function does not look at the
// lock itself.
void BaseScript::SetBehaviour() {
    SetProperSpeed();
    if (CustomAIBehaviour* current = Live(currentBehaviour)) current->OnEndBehaviour();
    if (engaging && Live(combatBehaviour)) {
        SetCurrentBehaviour(combatBehaviour.get());
    } else if (Live(idleBehaviour)) {
        SetCurrentBehaviour(idleBehaviour.get());
    }
}

void BaseScript::SetCurrentBehaviour(CustomAIBehaviour* b) {
    // The outgoing behaviour is ended but not killed, so the idle and combat components survive
    // and can be swapped back in when engagement changes.
    if (CustomAIBehaviour* current = Live(currentBehaviour); current && canOverrideBehaviour)
        current->OnEndBehaviour();
    currentBehaviour = b;
}

void BaseScript::SetIdleBehaviour(CustomAIBehaviour* c) {
    idleBehaviour = c;
    if (canOverrideBehaviour) SetBehaviour();
}

void BaseScript::SetCombatBehaviour(CustomAIBehaviour* c) {
    combatBehaviour = c;
    if (canOverrideBehaviour) SetBehaviour();
}

// Puts a temporary behaviour in front of the idle and combat ones. With `b` true it also locks the
// choice: later guarded SetBehaviour calls are skipped, and further overrides are refused, until
// LateUpdate finds the behaviour gone and lifts the lock.
void BaseScript::SetOverrideBehaviour(CustomAIBehaviour* c, bool b) {
    if (!canOverrideBehaviour) return;
    usingOverrideBehaviour = true;
    if (CustomAIBehaviour* current = Live(currentBehaviour)) current->OnEndBehaviour();
    canOverrideBehaviour = !b;
    currentBehaviour = c;
}

void BaseScript::KillOverrideBehaviour() {
    if (!usingOverrideBehaviour) return;
    // Only kills; the replacement is picked in LateUpdate, where Live no longer accepts the killed
    // behaviour.
    if (CustomAIBehaviour* current = Live(currentBehaviour)) current->KillBehaviour();
}

void BaseScript::ChangeBehaviour(AIType newCombat, IdleBehaviour newIdle) {
    // Takes effect once per agent: while the flag is set, later calls are ignored, whatever types
    // they ask for.
    if (isChangedBehaviour) return;
    isChangedBehaviour = true;
    // Custom means "leave this side alone". For the other values the old behaviour is killed
    // first, so SetBehaviour does not pick it again, and the type is stored before
    // GetIdleBehaviour, which switches on it.
    if (newIdle != IdleBehaviour::Custom) {
        if (CustomAIBehaviour* old = Live(idleBehaviour)) old->KillBehaviour();
        myIdleBehaviour_ = newIdle;
        idleBehaviour = GetIdleBehaviour();
        if (canOverrideBehaviour) SetBehaviour();
    }
    if (newCombat != AIType::Custom) {
        if (CustomAIBehaviour* old = Live(combatBehaviour)) old->KillBehaviour();
        myAIType = newCombat;
        combatBehaviour = GetCombatBehaviour();
        if (canOverrideBehaviour) SetBehaviour();
    }
}

void BaseScript::ForgetAllTargetAndPatrolPath() {
    if (ITargetScript* record = myTargetScript.get()) {
        record->ForgetAllTarget();
        record->setBlind(true);
    }
    ChangeBehaviour(AIType::Hold, IdleBehaviour::Patrol);
    idleBehaviour = GetIdleBehaviour();
    if (canOverrideBehaviour) SetBehaviour();
}

void BaseScript::PausePatrol() {
    // The flag changes only while a patrol is the current behaviour. An agent that is fighting or
    // investigating at that moment ignores the request, and the same holds for resuming.
    if (dynamic_cast<Patrol*>(Live(currentBehaviour))) IsStoppingPatrol = true;
}

void BaseScript::UnPausePatrol() {
    if (dynamic_cast<Patrol*>(Live(currentBehaviour))) IsStoppingPatrol = false;
}

void BaseScript::DidSomethingEvent() {
    if (IGameManager* gm = IGameManager::Instance()) {
        gm->AIDidSomethingEvent(1);
    } else {
        LogMissingOnce("GameManager", "no mission manager: a scripted enemy action is not counted");
    }
}

void BaseScript::SetPatrolNodes(const std::vector<Transform*>& nodes) {
    patrolNodes.clear();
    for (Transform* t : nodes) patrolNodes.emplace_back(t);
}

// ---- engagement

bool BaseScript::HaveCover() const {
    return static_cast<bool>(currentCoverNodeScript) || foundDynamicCover;
}

std::vector<int> BaseScript::GetEnemyTeamIDs() const {
    if (ITargetScript* record = myTargetScript.get()) return record->GetEnemyTeamIDs();
    return {};
}

// Wider than `engaging`: an agent that watches and may fire while watching counts as engaged here,
// while SetBehaviour, which reads the plain flag, keeps it on its idle behaviour.
bool BaseScript::IsEnaging() const {
    return engaging || (myIdleBehaviour_ == IdleBehaviour::Watch && FireWhileWatching);
}

// Keeps the brain, the aiming and the gun on the same target. Setting `targetTransform` alone
// would leave the other two on the old one. It does not start combat; that is StartEngage's part.
void BaseScript::SetMyTarget(Transform* currentEnemyTransform, Transform* losTargetTransform) {
    targetTransform = currentEnemyTransform;
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->SetTargetTransform(currentEnemyTransform);
    if (IGunScript* gun = gunScript_.get()) gun->AssignTarget(currentEnemyTransform, losTargetTransform);
}

void BaseScript::SetMainPlayerIsTarget() {
    Transform* player = MainPlayerTransform();
    SetMyTarget(player, player);
}

// Clears the brain's own state only. Behaviour, gun and aiming are reset by EndEngage.
void BaseScript::RemoveMyTarget() {
    targetTransform = nullptr;
    engaging = false;
}

void BaseScript::StartEngage() {
    Transform* target = targetTransform.get();
    Transform* player = MainPlayerTransform();
    // The target is usually a point on a character, so the direct parent is compared with the
    // player's object. The combat music is asked for only when that parent is the player.
    if (target && player && target->parent() && target->parent()->gameObject() == player->gameObject()) {
        if (IGameManager* gm = IGameManager::Instance()) gm->ShouldHighMusic();
    }
    if (AnimationScript* driver = animationScript_.get()) driver->SetEngaging();
    if (SoundScript* voice = audioScript.get()) voice->PlaySpottedAudio();
    // Must be set before SetBehaviour, which reads it to choose the combat behaviour.
    engaging = true;
    if (canOverrideBehaviour) SetBehaviour();
    // Placed after SetBehaviour because that call runs SetProperSpeed; this way the top speed has
    // the last word.
    if (NavMeshAgent* a = ActiveAgent()) a->speed = maxSpeed_;
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Activate();
}

// `engaging` is not touched here, so SetBehaviour returns to the idle behaviour only if the flag
// has been cleared beforehand, as RemoveMyTarget does.
void BaseScript::EndEngage() {
    if (canOverrideBehaviour) SetBehaviour();
    if (IGunScript* gun = gunScript_.get()) gun->SetUnaware();
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Deactivate();
}

// ---- per frame

void BaseScript::Update() {
    if (mEnemyWarningIndicator_ || warningIndicatorAsked_ || isEnableSkills_ || !ShowEnemyWarningIndicator_ ||
        !isMeleeEnemy || !engaging)
        return;
    Transform* player = MainPlayerTransform();
    // 81 is 9 squared: the marker is requested when the player comes closer than 9 units. Bosses,
    // agents with a working gun and agents not in combat have already been turned away above.
    if (player && (player->position() - transform()->position()).sqrMagnitude() < 81) {
        // Asked once: a HUD that makes no marker is not asked again every frame.
        warningIndicatorAsked_ = true;
        MakeWarningIndicator();
    }
}

void BaseScript::MakeWarningIndicator() {
    IGUIManager* gui = IGUIManager::Instance();
    if (!gui) {
        LogMissingOnce("GUIManager", "no HUD: enemies show no threat markers");
        return;
    }
    ITargetScript* record = myTargetScript.get();
    Transform* point = record ? record->targetObjectTransform() : transform();
    mEnemyWarningIndicator_ =
        gui->ShowEnemyWarningIndicator(point->gameObject(), this, OffsetHeightIndicator_ + 0.25f);
}

void BaseScript::LateUpdate() {
    // Stands before the stun test so that a stunned agent keeps falling.
    if (isFalling) FallAI();
    if (isStunning) return;
    if (CustomAIBehaviour* current = Live(currentBehaviour)) {
        current->EachFrame();
    } else {
        // The current behaviour has ended or was killed. Lifting the lock here is what hands
        // control back after a locked override; without it the guarded SetBehaviour calls would
        // stay blocked.
        canOverrideBehaviour = true;
        SetBehaviour();
    }
    if (ui::UIPanel* panel = GUIPanel.get()) {
        // Uses the camera's viewing direction, not the direction to the camera, so the panels of
        // all agents stay parallel to the screen. It is redone every frame because agent and
        // camera both turn.
        if (Camera* cam = Camera::main())
            panel->transform()->SetRotation(Quaternion::LookRotation(cam->transform()->forward()));
        panel->transform()->SetLocalPosition(Vector3(0, 2, 0));
    }
    // The status is appended only when there is one: the name "Guard" with the status "Cover"
    // shows as "Guard-Cover".
    if (ui::UILabel* label = NameLbl.get())
        label->SetText(AIStatus.empty() ? AgentName_ : AgentName_ + "-" + AIStatus);
}

// ---- lying, falling, scene objects

void BaseScript::LyingToStand() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Deactivate();
    // The object can be active itself while a parent is not, and a routine needs it active in the
    // hierarchy. In that case nothing is started and the agent stays down and stunned.
    if (gameObject()->activeInHierarchy()) StartCoroutine("LyingToStandCoroutine");
}

Routine BaseScript::LyingToStandCoroutine() {
    // Zombies stay down for 1.5 seconds and then rise; others rise at once and the 1.5 seconds
    // cover their movement. Either way the stun ends after the same wait, but a zombie's AI
    // resumes just as its lying pose is released.
    const bool zombie = MyAgentType_ == AgentType::ZOMBIE || MyAgentType_ == AgentType::ZOMBIE_NO;
    if (zombie) {
        co_await WaitForSeconds{1.5f};
        if (AnimationScript* driver = animationScript_.get()) driver->SetLying(false);
    } else {
        if (AnimationScript* driver = animationScript_.get()) driver->SetLying(false);
        co_await WaitForSeconds{1.5f};
    }
    isStunning = false;
    if (RotateToAimGunScript* aim = headLookScript.get()) aim->Activate();
}

void BaseScript::FallAI() {
    const float dt = Time::deltaTime();
    // Speed grows by 5 units per second each second. From rest, a frame of 0.02 seconds gives a
    // speed of 0.1 and a drop of 0.002; after one second the agent has sunk about 2.5 units.
    fallSpeed += dt * 5;
    transform()->SetPosition(transform()->position() - Vector3::up * (dt * fallSpeed));
}

bool BaseScript::SetDynamicObject(Transform* movementTarget, const std::string& anim,
                                  const std::string& methodToCall, bool requireEngaging) {
    // All refusals come before the component is created, so a false result leaves nothing behind
    // on the agent. The lock has to be tested here because SetOverrideBehaviour would return
    // silently and the new behaviour would never become current.
    if (isDodging || (requireEngaging && !engaging) || !canOverrideBehaviour || !canUseDynamicObject)
        return false;
    // The cast holds because GetNewBehaviour adds a DynamicObject for exactly this value; the two
    // must be changed together.
    auto* behaviour = static_cast<DynamicObject*>(GetNewBehaviour(AIBehaviour::UseDynamicObject));
    SetOverrideBehaviour(behaviour, true);
    behaviour->StartDynamicObject(movementTarget, anim, methodToCall, false);
    return true;
}

bool BaseScript::IsVisibleLastFrame() {
    // The search runs once and its result is kept even when nothing is found, so agents without
    // this component do not search their children on every call. They report false.
    if (!dismemberSearched_) {
        dismemberSearched_ = true;
        m_Dismember = GetComponentInChildren<DismembermentScript>(true);
    }
    DismembermentScript* d = m_Dismember.get();
    return d && d->IsVisibleLastFrame();
}

// ---- registration

TAVIK_REGISTER(BaseScript, Behaviour) {
    using B = BaseScript;
    // Links.
    c.Field("gunScript", &B::gunScript_);
    c.Field("audioScript", &B::audioScript);
    c.Field("headLookScript", &B::headLookScript);
    c.Field("animationScript", &B::animationScript_);
    c.Field("coverFinderScript", &B::coverFinderScript);
    c.Field("dogAnimationScript", &B::dogAnimationScript);
    c.Field("mBossSoundManager", &B::mBossSoundManager);
    c.Field("agent", &B::agent);
    // Identity and display.
    c.Field("MyAgentType", &B::MyAgentType_);
    c.Field("IsFemale", &B::IsFemale_);
    c.Field("AgentName", &B::AgentName_);
    c.Field("GUIPanel", &B::GUIPanel);
    c.Field("ShowEnemyWarningIndicator", &B::ShowEnemyWarningIndicator_);
    c.Field("OffsetHeightIndicator", &B::OffsetHeightIndicator_);
    c.Field("onAIDieTrigger", &B::onAIDieTrigger_);
    c.Field("bpMultiply", &B::bpMultiply);
    // Behaviour selection.
    c.Field("myAIType", &B::myAIType);
    c.Field("myIdleBehaviour", &B::myIdleBehaviour_);
    c.Field("cycleTime", &B::cycleTime);
    // State set by designers.
    c.Field("isLying", &B::isLying);
    c.Field("isFallable", &B::isFallable_);
    // Left empty on a fallable agent, this is filled by Awake with the object under its feet.
    c.Field("FallPreventObj", &B::FallPreventObj_);
    c.Field("canFire", &B::canFire);
    // Movement.
    c.Field("maxSpeed", &B::maxSpeed_);
    c.Field("alertSpeed", &B::alertSpeed_);
    c.Field("idleSpeed", &B::idleSpeed_);
    // This setting and the three after it are overwritten by Start for gun-carrying agents in the
    // melee-only weekly event.
    c.Field("shouldRunAwayFromPlayer", &B::shouldRunAwayFromPlayer);
    c.Field("distToRunAwayFromPlayer", &B::distToRunAwayFromPlayer);
    c.Field("angleToRunAwayFromMainPlayerMoveDirection", &B::angleToRunAwayFromMainPlayerMoveDirection);
    c.Field("minDistToStartRunAway", &B::minDistToStartRunAway);
    c.Field("distToRunFromGrenades", &B::distToRunFromGrenades);
    c.Field("shouldRunFromGrenades", &B::shouldRunFromGrenades);
    // Melee and stun.
    c.Field("canMelee", &B::canMelee);
    c.Field("meleeDamage", &B::meleeDamage);
    // Entered as a plain distance. Start squares it for dogs and replaces it for other agents.
    c.Field("meleeRange", &B::meleeRange);
    c.Field("timeUntilMeleeDamageIsDealt", &B::timeUntilMeleeDamageIsDealt);
    c.Field("timeBetweenMelees", &B::timeBetweenMelees);
    c.Field("StunDuration", &B::StunDuration_);
    // Boss skills.
    c.Field("isEnableSkills", &B::isEnableSkills_);
    c.Field("CooldownSkills", &B::CooldownSkills);
    // The registered strings, odd spellings included, are the names under which values are looked
    // up. Correcting a spelling here alone would cut the field off from data stored under the old
    // name.
    c.Field("CooldownSkillSpawmZombie", &B::CooldownSkillSpawmZombie);
    c.Field("DashSpeed", &B::DashSpeed);
    c.Field("minDistanceToDash", &B::minDistanceToDash);
    c.Field("minDistanceToTheLuoi", &B::minDistanceToTheLuoi);
    c.Field("TheLuoiSize", &B::TheLuoiSize);
    c.Field("TheLuoiRoot", &B::TheLuoiRoot);
    c.Field("cellSize", &B::cellSize);
    c.Field("numberOfCell", &B::numberOfCell);
    c.Field("RockPrefab", &B::RockPrefab);
    c.Field("RockIndicatorPrefab", &B::RockIndicatorPrefab);
    c.Field("CastSkillSpawnZombiePercent", &B::CastSkillSpawnZombiePercent);
    c.Field("ActivePercent", &B::ActivePercent);
    c.Field("NumberOfZombie", &B::NumberOfZombie);
    c.Field("ZombinePrefab", &B::ZombinePrefab);
    c.Field("onBossDashTrigger", &B::onBossDashTrigger);
    c.Field("onBossTheLuoiTrigger", &B::onBossTheLuoiTrigger);
    c.Field("onBossSpawnDogTrigger", &B::onBossSpawnDogTrigger);
    // Behaviour settings.
    c.Field("keyTransform", &B::keyTransform);
    c.Field("radiusToCallOffSearch", &B::radiusToCallOffSearch);
    c.Field("patrolNodes", &B::patrolNodes);
    c.Field("closeEnoughToPatrolNodeDist", &B::closeEnoughToPatrolNodeDist);
    c.Field("shouldPingPong", &B::shouldPingPong);
    c.Field("shouldStopAtEveryNode", &B::shouldStopAtEveryNode);
    c.Field("shouldStopAtNode", &B::shouldStopAtNode);
    c.Field("OnFinishPatrolEvent", &B::OnFinishPatrolEvent);
    c.Field("wanderDiameter", &B::wanderDiameter);
    c.Field("distToChooseNewWanderPoint", &B::distToChooseNewWanderPoint);
    c.Field("shouldCrouch", &B::shouldCrouch);
    c.Field("alwaysCrouch", &B::alwaysCrouch);
    c.Field("diameterAroundTarget", &B::diameterAroundTarget_);
    c.Field("diameterAroundPosition", &B::diameterAroundPosition);
    c.Field("distToChooseNewPosition", &B::distToChooseNewPosition);
    c.Field("MoveWithXAxis", &B::MoveWithXAxis);
    c.Field("MoveWithZAxis", &B::MoveWithZAxis);
    c.Field("IsRandomLocal", &B::IsRandomLocal);
    c.Field("FireWhileWatching", &B::FireWhileWatching);
    c.Field("RotateAroundWhileWatching", &B::RotateAroundWhileWatching);
    c.Field("AngelRotation", &B::AngelRotation);
    c.Field("RotationSpeed", &B::RotationSpeed);
    c.Field("dodgingSpeed", &B::dodgingSpeed);
    c.Field("dodgingTime", &B::dodgingTime);
    // Awake copies this into `dodgeClearHeightCheckPos`, so a change made later does not reach
    // that vector.
    c.Field("dodgingClearHeight", &B::dodgingClearHeight);
    // Cover.
    c.Field("timeBetweenSafetyChecks", &B::timeBetweenSafetyChecks);
    c.Field("maxTimeInCover", &B::maxTimeInCover);
    c.Field("minTimeInCover", &B::minTimeInCover);
    c.Field("shouldFireFromCover", &B::shouldFireFromCover);
    c.Field("canUseDynamicObject", &B::canUseDynamicObject);
    // Called by name: routines, level scripting, animation events.
    c.Method("AICycle", &B::AICycle);
    c.Method("HearSound", &B::HearSound);
    c.Method("LyingToStandCoroutine", &B::LyingToStandCoroutine);
    c.Method("LyingToStand", &B::LyingToStand);
    c.Method("ForgetAllTargetAndPatrolPath", &B::ForgetAllTargetAndPatrolPath);
    c.Method("PausePatrol", &B::PausePatrol);
    c.Method("UnPausePatrol", &B::UnPausePatrol);
    c.Method("DidSomethingEvent", &B::DidSomethingEvent);
    c.Method("AttackRockFall", &B::AttackRockFall);
    c.Method("StopMelee", &B::StopMelee);
    c.Method("KillAI", &B::KillAI);
    c.Method("ChangeToCrawl", &B::ChangeToCrawl);
    c.Method("StopDash", &B::StopDash);
    c.Method("StopTheLuoi", &B::StopTheLuoi);
    c.Method("StopSpawnZombie", &B::StopSpawnZombie);
    c.Method("StopRockFall", &B::StopRockFall);
    c.Method("RockFalling", &B::RockFalling);
    c.Method("DogJumping", &B::DogJumping);
    c.Method("DogMelee", &B::DogMelee);
    c.Method("StopDogJump", &B::StopDogJump);
    c.Method("StopDogMelee", &B::StopDogMelee);
    c.Method("StartCooldownSkills", &B::StartCooldownSkills);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    c.Method("SetAlertSpeed", static_cast<void (B::*)()>(&B::SetAlertSpeed));
}

}  // namespace game
