/*
 * Runs a boss fight as a list of phases driven from Update, with coroutines for everything that
 * takes time. Each frame Update first lets the phase act (health bar, missile volleys, end of the
 * paratrooper phase) and then, when no clip plays, starts the next path or waits for a cooldown. A
 * phase ends when Damage empties its pool or the drops run out; both go through SwitchToNextPhase,
 * which waits for the clip and, if asked, for the enemies. m_SwitchingPhase keeps that change from
 * starting twice, and _initSuccessed holds Update back until a path manager exists.
 */
#include "bosses/AiHelicopterBoss.h"

#include <algorithm>

#include "bosses/AIHelicopterPathManager.h"
#include "bosses/BossCommon.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "foundation/LocalizedText.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Transform;
using engine::Vector3;
using Phase = AiHelicopterBoss::HelicopterBossPhase;

TAVIK_REGISTER(AiHelicopterBoss, AIHelicopter) {
    using B = AiHelicopterBoss;
    c.Field("CheckLOSTranform", &B::CheckLOSTranform);
    c.Field("EventHetMauPhaseBanDan", &B::EventHetMauPhaseBanDan);
    c.Field("EventHetMauPhaseBanHomingMissile", &B::EventHetMauPhaseBanHomingMissile);
    c.Field("EventHetMauPhaseBanHomingMissileFlame", &B::EventHetMauPhaseBanHomingMissileFlame);
    c.Field("EventSwitchToPhase2", &B::EventSwitchToPhase2);
    c.Field("EventSwitchToPhase3", &B::EventSwitchToPhase3);
    c.Field("FireHomingMissileRate", &B::FireHomingMissileRate);
    c.Field("FireHomingDelayEachOther", &B::FireHomingDelayEachOther);
    c.Field("GetDamagePhaseBanDantime", &B::GetDamagePhaseBanDantime);
    c.Field("GetDamagePhaseMissileFlame", &B::GetDamagePhaseMissileFlame);
    c.Field("GetDamagePhaseMissileTime", &B::GetDamagePhaseMissileTime);
    c.Field("HomingMissile_Flame_Prefab", &B::HomingMissile_Flame_Prefab);
    c.Field("HomingMissile_Prefab", &B::HomingMissile_Prefab);
    c.Field("HPBar", &B::HPBar);
    c.Field("IsSpawnAlways", &B::IsSpawnAlways);
    c.Field("LinhDu_Prefab", &B::LinhDu_Prefab);
    c.Field("ListHomingMissileSpawn", &B::ListHomingMissileSpawn);
    c.Field("ListPhase", &B::ListPhase);
    c.Field("MaxLinhPerTime", &B::MaxLinhPerTime);
    c.Field("MinLinhPerTime", &B::MinLinhPerTime);
    c.Field("MaxMissilePerVolley", &B::MaxMissilePerVolley);
    c.Field("MinMisslePerVolley", &B::MinMisslePerVolley);
    c.Field("NeedKillAllEnemies", &B::NeedKillAllEnemies);
    c.Field("SpawnLinhRange", &B::SpawnLinhRange);
    c.Field("SpawnTime", &B::SpawnTime);
    c.Field("SpeedUpAnim", &B::SpeedUpAnim);
    c.Field("TestingStartPhase", &B::TestingStartPhase);
    c.Field("TimeBetweenBanDan", &B::TimeBetweenBanDan);
    c.Field("TimeBetweenHomingMissile", &B::TimeBetweenHomingMissile);
    c.Field("TimeBetweenSpawnLinhDu", &B::TimeBetweenSpawnLinhDu);
    c.Method("Damage", &B::Damage);
    c.Method("SpawnLinhNhayDu", &B::SpawnLinhNhayDu);
    c.Method("Spawn", &B::Spawn);
}

namespace {
// Serves the log lines only. The fallback covers a number in the phase list that matches no
// enumerator.
const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::BAN_DAN_THUONG:
            return "BAN_DAN_THUONG";
        case Phase::BAN_HOMING_MISSLE:
            return "BAN_HOMING_MISSLE";
        case Phase::THA_LINH_DU:
            return "THA_LINH_DU";
        case Phase::BAN_HOMING_MISSILE_LUA:
            return "BAN_HOMING_MISSILE_LUA";
    }
    return "?";
}
}  // namespace

void AiHelicopterBoss::Start() {
    AIHelicopter::Start();
    m_Indicator = GetComponent<IIndicatorCreator>();
    // The drop count and the damage pools are filled once here and not at a phase switch, so two
    // entries of the same kind in ListPhase draw on the same pool.
    m_RemainSpawnTime = SpawnTime;
    m_RemainGetDamagePhaseBanDan = GetDamagePhaseBanDantime;
    m_RemainGetDamagePhaseMissileFlame = GetDamagePhaseMissileFlame;
    m_RemainGetDamagePhaseMissileTime = GetDamagePhaseMissileTime;
    // The routine waits at least one frame, so the first SwitchToPhase, which shows or hides the
    // bar, comes after the bar has been filled and named below.
    StartCoroutine(InitTestingPhase());
    if (HPBar) {
        HPBar->UpdateHPValue(1);
        HPBar->SetName(LocalizedText::Get("HelicopterBossName"));
    }
}

engine::Routine AiHelicopterBoss::InitTestingPhase() {
    _initSuccessed = false;
    // The path manager may appear later than the boss, so this polls once a frame; SwitchToPhase
    // needs it to select the path list.
    do {
        co_await engine::NextFrame{};
        m_PathManager = AIHelicopterPathManager::Instance();
    } while (!m_PathManager);
    // The index has to differ from any real phase, or SwitchToPhase would take a start at entry 0
    // for the current phase and ignore it. TestingStartPhase counts from 1, so 3 starts at index
    // 2. With 0 the request is for -1 and is ignored: CurrentPhase keeps its field value, and the
    // list begins at entry 0 when that phase ends.
    CurrentPhaseIndex = -1;
    SwitchToPhase(TestingStartPhase - 1);
    _initSuccessed = true;
}

bool AiHelicopterBoss::AnyClipPlaying() const {
    engine::Animation* anim = ClipPlayer();
    // Without an animation component nothing counts as playing, so the waits for a clip to end do
    // not hang.
    return anim && anim->isPlaying();
}

bool AiHelicopterBoss::EnemyAlive() {
    IControllerScript* registry = IControllerScript::currentController();
    if (!registry) {
        LogMissingOnce("ControllerScript", "no agent registry: no enemy counts as alive");
        // Answering false lets a phase change that waits for the enemies go on when there is no
        // registry to count them.
        return false;
    }
    return registry->GetTargetCountByTeam(bosses::kBossTeam) > 0;
}

void AiHelicopterBoss::SetMarker(bool show) {
    if (!m_Indicator) return;
    if (show) {
        m_Indicator->ShowIndicator();
    } else {
        m_Indicator->HideIndicator();
    }
}

void AiHelicopterBoss::Update() {
    if (!_initSuccessed || IsDestroyed) return;
    DoActionInPhase();
    // DoActionInPhase may have begun a phase change or destroyed the boss, so both states are
    // tested again before a new path is started.
    if (m_SwitchingPhase || IsDestroyed) return;
    m_PathManager = AIHelicopterPathManager::Instance();
    // Everything below runs only between two paths. The marker is hidden there and comes back when
    // a gun or missile path starts.
    if (AnyClipPlaying()) return;
    SetMarker(false);
    engine::Animation* anim = ClipPlayer();
    auto nextPath = [this] {
        if (m_PathManager) PlayPath(m_PathManager->GetPath());
    };
    switch (CurrentPhase) {
        case Phase::BAN_DAN_THUONG:
            // The cooldown starts together with the path, so it measures from start to start: with
            // 5 seconds and a path of 3 the boss waits 2 more, while a path longer than 5 is
            // followed by the next one at once.
            if (m_CooldownBanDan) {
                if (anim) anim->Stop();
                return;
            }
            StartCoroutine(CooldownBanDan(TimeBetweenBanDan));
            nextPath();
            SetMarker(true);
            break;
        case Phase::BAN_HOMING_MISSLE:
        case Phase::BAN_HOMING_MISSILE_LUA:
            if (m_CooldownMissile) {
                if (anim) anim->Stop();
                return;
            }
            StartCoroutine(CooldownMissile(TimeBetweenHomingMissile));
            nextPath();
            SetMarker(true);
            break;
        case Phase::THA_LINH_DU:
            // With IsSpawnAlways the paths follow each other without a pause. Otherwise the next
            // one waits until no enemy is alive and the cooldown begun by the last drop is over.
            if (!IsSpawnAlways && (EnemyAlive() || m_CooldownSpawn)) {
                if (anim) anim->Stop();
                return;
            }
            nextPath();
            break;
    }
}

void AiHelicopterBoss::DoActionInPhase() {
    if (HPBar) {
        // Each missile pool is held at 0 before the sum, so surplus damage to one does not shrink
        // what the bar shows for the other.
        m_RemainGetDamagePhaseMissileFlame = std::max(0.f, m_RemainGetDamagePhaseMissileFlame);
        m_RemainGetDamagePhaseMissileTime = std::max(0.f, m_RemainGetDamagePhaseMissileTime);
        const float full = GetDamagePhaseMissileFlame + GetDamagePhaseMissileTime;
        const float left = m_RemainGetDamagePhaseMissileFlame + m_RemainGetDamagePhaseMissileTime;
        // The bar covers the two missile pools together and not the machine gun's pool. With pools
        // of 3 and 3, one of them used up gives 3 / 6 = 0.5. The lower limit keeps the bar from
        // being sent 0, and a total of 0 skips the division.
        HPBar->UpdateHPValue(full > 0 ? std::clamp(left / full, 0.001f, 1.f) : 0.001f);
    }
    // This starts a routine every frame; FireHomingMissile counts down its own interval and
    // returns at once until a volley is due.
    if (IsMissilePhase() && !m_SwitchingPhase) StartCoroutine(FireHomingMissile());
    if (CurrentPhase == Phase::THA_LINH_DU && m_RemainSpawnTime <= 0) {
        if (HPBar && HPBar->IsHPBarVisible()) HPBar->ShowHPBar(false);
        // When drops wait for kills, the phase stays open while enemies live and a path still
        // plays. Once it is released, SwitchToNextPhase may be called again on following frames,
        // and m_SwitchingPhase turns those calls away.
        const bool hold = !IsSpawnAlways && EnemyAlive() && AnyClipPlaying();
        if (!hold) StartCoroutine(SwitchToNextPhase());
    }
}

void AiHelicopterBoss::SwitchToPhase(int index) {
    if (index == CurrentPhaseIndex || index < 0 || index >= static_cast<int>(ListPhase.size())) return;
    if (m_PathManager) {
        // The path list follows the position in ListPhase, not the kind of phase: the second and
        // third entries have their own lists, and the first and any after the third share list 1.
        if (index == 1) {
            m_PathManager->UsePathList2();
        } else if (index == 2) {
            m_PathManager->UsePathList3();
        } else {
            m_PathManager->UsePathList1();
        }
    }
    // The events run before the index and kind change, so a handler that reads them still sees the
    // phase being left.
    if (index == 1) bosses::RunIfAny(EventSwitchToPhase2);
    if (index == 2) bosses::RunIfAny(EventSwitchToPhase3);
    CurrentPhaseIndex = index;
    CurrentPhase = ListPhase[static_cast<size_t>(index)];
    if (HPBar) HPBar->ShowHPBar(CurrentPhase != Phase::THA_LINH_DU);
    UlqDebug::CLog({"Switch Phase", index, " : ", PhaseName(CurrentPhase)});
}

engine::Routine AiHelicopterBoss::SwitchToNextPhase() {
    // After the last entry there is nothing to wait for, so the boss is destroyed at once. With
    // three phases and index 2, 2 + 1 >= 3 holds.
    if (CurrentPhaseIndex + 1 >= static_cast<int>(ListPhase.size())) {
        if (HPBar) HPBar->ShowHPBar(false);
        Destroy(true);
        co_return;
    }
    if (m_SwitchingPhase) co_return;
    UlqDebug::CLog("Switch to next phase until current animation finish");
    // Set before the first wait, so that during the waits Update starts no path or volley and
    // Damage does not end the phase a second time.
    m_SwitchingPhase = true;
    while (AnyClipPlaying()) co_await engine::NextFrame{};
    if (NeedKillAllEnemies) {
        while (EnemyAlive()) co_await engine::NextFrame{};
    }
    // Damage may have raised the clip speeds to finish the path sooner; they go back to 1 here so
    // that the next phase flies at normal speed.
    if (engine::Animation* anim = ClipPlayer()) {
        for (const auto& def : anim->clips)
            if (engine::AnimationState* s = anim->GetState(def.name)) s->speed = 1;
    }
    SwitchToPhase(CurrentPhaseIndex + 1);
    m_SwitchingPhase = false;
}

// The flag is held by reference across frames, so it has to be a member of the boss and not a
// caller's local variable. A time of 0 or less clears it again without waiting a frame.
engine::Routine AiHelicopterBoss::Cooldown(bool& flag, float time) {
    flag = true;
    float remain = time;
    while (remain > 0) {
        co_await engine::NextFrame{};
        IGameManager* gm = IGameManager::Instance();
        // Without a game manager unscaled time is used, so the time scale does not stretch the
        // cooldown.
        remain -= gm ? gm->RealDeltaTime() : engine::Time::unscaledDeltaTime();
    }
    flag = false;
}

engine::Routine AiHelicopterBoss::CooldownBanDan(float time) { return Cooldown(m_CooldownBanDan, time); }
engine::Routine AiHelicopterBoss::CooldownMissile(float time) { return Cooldown(m_CooldownMissile, time); }
engine::Routine AiHelicopterBoss::CooldownSpawnLinh(float time) { return Cooldown(m_CooldownSpawn, time); }

engine::Routine AiHelicopterBoss::FireHomingMissile() {
    // Each frame's routine takes its share off this common counter, and only the one that brings
    // it to 0 or below goes on to fire.
    m_FireHomingMissileCd -= engine::Time::deltaTime();
    if (m_FireHomingMissileCd > 0) co_return;
    // The rate is in volleys per second: 4 gives an interval of 0.25. It counts from the start of
    // a volley, and a rate of 0 or less leaves no interval at all.
    m_FireHomingMissileCd = FireHomingMissileRate > 0 ? 1.0f / FireHomingMissileRate : 0.f;
    std::vector<engine::Ref<Transform>> points;
    for (const auto& p : ListHomingMissileSpawn)
        if (p) points.push_back(p);
    // The upper bound of the integer draw is exclusive, hence the + 1: limits of 1 and 2 draw from
    // 1 or 2. The result is capped by the number of usable spawn points.
    const int r = std::min(RandomHelper::Next(MinMisslePerVolley, MaxMissilePerVolley + 1),
                           static_cast<int>(points.size()));
    UlqDebug::Log({"Try to shoot ", r, " Homing Missile"});
    for (int i = 0; i < r && !points.empty(); ++i) {
        const int k = RandomHelper::Next(0, static_cast<int>(points.size()));
        engine::Ref<Transform> point = points[static_cast<size_t>(k)];
        // A used point leaves the local list, so no point fires twice in one volley.
        points.erase(points.begin() + k);
        // The point may have been destroyed during the delay between two launches, so it is tested
        // again.
        if (point) FireAHomingMissile(point);
        co_await engine::WaitForSeconds{FireHomingDelayEachOther};
    }
}

void AiHelicopterBoss::FireAHomingMissile(Transform* spawner) {
    UlqDebug::Log("Fire A Homing Missile");
    Transform* target = bosses::PlayerAimPoint();
    // The spawn point itself is turned, because the missile takes over its rotation. Without a
    // target it keeps the rotation it has, and Init receives null.
    if (target) spawner->LookAt(target->position());
    engine::GameObject* templ =
        CurrentPhase == Phase::BAN_HOMING_MISSLE ? HomingMissile_Prefab.get() : HomingMissile_Flame_Prefab.get();
    if (!templ) return;
    engine::GameObject* missile = engine::Instantiate(templ, spawner->position(), spawner->rotation());
    if (!missile) return;
    if (IHomingMissile* homing = missile->GetComponent<IHomingMissile>()) homing->Init(target);
}

void AiHelicopterBoss::Damage(float damage) {
    if (IsDestroyed) return;
    UlqDebug::CLog({"Helicopter get Damage ", damage});
    float left = 0;
    engine::CallbackList* used = nullptr;
    switch (CurrentPhase) {
        case Phase::BAN_HOMING_MISSILE_LUA:
            m_RemainGetDamagePhaseMissileFlame -= damage;
            left = m_RemainGetDamagePhaseMissileFlame;
            used = &EventHetMauPhaseBanHomingMissileFlame;
            UlqDebug::CLog({"Trung dan - Phase ", PhaseName(CurrentPhase), " .Remain = ", left});
            break;
        case Phase::BAN_HOMING_MISSLE:
            m_RemainGetDamagePhaseMissileTime -= damage;
            left = m_RemainGetDamagePhaseMissileTime;
            used = &EventHetMauPhaseBanHomingMissile;
            UlqDebug::CLog({"Trung dan - Phase ", PhaseName(CurrentPhase), " .Remain = ", left});
            break;
        case Phase::BAN_DAN_THUONG:
            m_RemainGetDamagePhaseBanDan -= damage;
            left = m_RemainGetDamagePhaseBanDan;
            used = &EventHetMauPhaseBanDan;
            UlqDebug::CLog({"Trung dan - Phase Ban Dan .Remain = ", left});
            break;
        case Phase::THA_LINH_DU:
            return;  // it cannot be hurt while it drops paratroopers
    }
    // Hits during a phase change still lower the pool but trigger nothing. With a pool of 3, two
    // hits of 2 leave 1 and then -1, and the second ends the phase; the surplus is not carried
    // into the next.
    if (left > 0 || m_SwitchingPhase) return;
    // The next phase waits for the current clip, so playing it faster shortens the time in which
    // the boss takes hits without effect.
    SpeedUpAnimToFinish();
    bosses::RunIfAny(*used);
    StartCoroutine(SwitchToNextPhase());
}

bool AiHelicopterBoss::CheckLOSTarget() const {
    Transform* player = TransformOf(bosses::MainPlayer());
    if (!CheckLOSTranform || !player) return false;
    // Linecast reports an obstacle, so the result is inverted. If either end of the line is
    // missing, the answer is that the player is not seen.
    return !engine::Physics::Linecast(CheckLOSTranform->position(), player->position() + Vector3(0, 1, 0), layerMask);
}

void AiHelicopterBoss::SpawnLinhNhayDu() {
    UlqDebug::Log("Spawn Linh Nhay Du");
    // One is taken per drop, not per trooper; DoActionInPhase ends the paratrooper phase when this
    // reaches 0.
    m_RemainSpawnTime -= 1;
    const int n = RandomHelper::Next(MinLinhPerTime, MaxLinhPerTime);
    const Vector3 at = transform()->position();
    for (int i = 0; i < n; ++i) {
        // The two draws are independent, so the troopers land in a square around the boss: a range
        // of 25 gives up to 25 units along each axis.
        const float u = RandomHelper::Next(-SpawnLinhRange, SpawnLinhRange);
        const float v = RandomHelper::Next(-SpawnLinhRange, SpawnLinhRange);
        Spawn(Vector3(at.x + u, at.y, at.z + v));
    }
    StartCoroutine(CooldownSpawnLinh(TimeBetweenSpawnLinhDu));
}

void AiHelicopterBoss::Spawn(Vector3 position) {
    if (!LinhDu_Prefab) {
        LogMissingOnce("AiHelicopterBoss.LinhDu_Prefab", "no paratrooper template: the drop makes nobody");
        return;
    }
    // The point snaps to the navigation mesh if some lies within the search distance of 5;
    // otherwise the trooper appears at the requested position.
    const Vector3 point = bosses::SampleNavMesh(position, 5).value_or(position);
    engine::GameObject* trooper = engine::Instantiate(LinhDu_Prefab, point, transform()->rotation());
    if (!trooper) return;
    // Warp places the agent itself at the point, so that its own position agrees with the
    // object's. A template without an agent is left where it was created.
    if (auto* agent = trooper->GetComponent<engine::NavMeshAgent>()) agent->Warp(point);
}

}  // namespace game
