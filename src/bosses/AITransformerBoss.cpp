/*
 * Drives a boss fight as a list of phases measured against one running damage total. Start enters
 * the first phase and launches a coroutine whose ThinkStep either moves to the next phase or lets
 * the current one act: a combo drawn by weight when the action clock runs out, and those marked
 * ShouldAlwaysExcute on cooldowns of their own. Damage adds to the total and reports it; the next
 * ThinkStep compares it with the threshold. Phases and combos are held by pointer into their
 * lists, which must not be resized during the fight.
 */
#include "bosses/AITransformerBoss.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "bosses/TransformerBossAnimation.h"
#include "bosses/TransformerSkillBase.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/MissionApi.h"
#include "net/HTTP.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(AITransformerBoss, engine::Behaviour) {
    using B = AITransformerBoss;
    c.Field("BossCycleThink", &B::BossCycleThink);
    c.Field("PhaseList", &B::PhaseList);
    c.Field("ChangePhase", &B::ChangePhase);
    c.Method("Damage", &B::Damage);
    c.Method("SetUpNewPhase", &B::SetUpNewPhase);
}

// ---- combos

void AITransformerBoss::TransformerBossComboSkill::DoAction() {
    UlqDebug::CLog({"TransformerBossComboSkill ", Name, " DoAction"});
    for (const auto& skill : SkillBases) {
        if (!skill) {
            UlqDebug::LogWarning("TransformerBossComboSkill " + Name + ": a skill of the list is gone");
            continue;
        }
        // A skill still active from an earlier combo is left alone rather than started a second
        // time.
        if (!skill->IsActive()) skill->DoAction();
    }
}

void AITransformerBoss::TransformerBossComboSkill::BossComboSkillOnBossThinkCycle(float time) {
    if (!ShouldAlwaysExcute) return;
    mCooldownRemain -= time;
    // The overshoot is dropped: with a Cooldown of 3 and steps of 2 the remainder goes to 1, then
    // -1, so the combo runs every 4 seconds.
    if (mCooldownRemain > 0) return;
    DoAction();
    mCooldownRemain = Cooldown;
}

// ---- phases

void AITransformerBoss::TransformerBossPhase::InitPhase() {
    SortedComboList.clear();
    int sum = 0;
    for (auto& combo : ComboSkillList) {
        if (combo.ShouldAlwaysExcute) continue;
        // Weights become running sums, a negative one counting as 0: 20, 30 and 50 give 20, 50 and
        // 100, and the last sum is the range of the draw in DoAction.
        sum += std::max(0, combo.PercentExcute);
        combo._P = sum;
        SortedComboList.push_back(&combo);
    }
    _P = sum;
    if (SortedComboList.size() >= 2)
        std::stable_sort(SortedComboList.begin(), SortedComboList.end(),
                         [](const TransformerBossComboSkill* a, const TransformerBossComboSkill* b) { return a->_P < b->_P; });
}

void AITransformerBoss::TransformerBossPhase::DoAction() {
    const int r = RandomHelper::Next(0, _P);
    for (TransformerBossComboSkill* combo : SortedComboList) {
        // The first sum not below r wins: with 20, 50 and 100, a draw of 35 passes the first combo
        // and runs the second.
        if (combo->ShouldAlwaysExcute || combo->_P < r) continue;
        combo->DoAction();
        return;
    }
}

void AITransformerBoss::TransformerBossPhase::PhaseActionOnBossThinkCycle(float time) {
    for (auto& combo : ComboSkillList) combo.BossComboSkillOnBossThinkCycle(time);
}

// ---- the boss

void AITransformerBoss::Start() {
    if (!PhaseList.empty()) {
        SetUpNewPhase(0);
    } else {
        UlqDebug::LogWarning("AITransformerBoss: no phase: the boss never attacks");
    }
    // Replaces the SpawnSkillTime just set by SetUpNewPhase, so the first phase draws a combo
    // without that delay; later phases wait their full time.
    _timeActionRemain = 0;
    StartCoroutine(BossThinkCycle());
    if (IGUIManager* gui = IGUIManager::Instance()) gui->ShowTongDameHUD();
    _transformerBossAnimation = GetComponent<TransformerBossAnimation>();
}

void AITransformerBoss::SetUpNewPhase(int index) {
    if (index < 0 || index >= static_cast<int>(PhaseList.size())) return;
    _currentPhase = &PhaseList[static_cast<size_t>(index)];
    _timePhaseRemain = _currentPhase->TongTime;
    _damagePhaseRemain = _currentPhase->TongDamage;
    _timeActionRemain = _currentPhase->SpawnSkillTime;
    _currentPhase->InitPhase();
    _currentPhaseIndex = index;
    UlqDebug::CLog("Phase : " + _currentPhase->Name);
    bosses::RunIfAny(_currentPhase->StartPhaseEventDelegates);
    if (index == 0 || !_transformerBossAnimation) return;
    _transformerBossAnimation->ChangePhase();
    if (engine::GameObject* effect = Utils::instantiatePrefab(kPhaseChangeEffect, _transformerBossAnimation->MainBody,
                                                              false, false)) {
        effect->transform()->SetLocalPosition(Vector3(7.8f, 0, 0));
        effect->transform()->SetLocalEulerAngles(Vector3(-4.9f, 0, 90));
        engine::Destroy(effect, 5);
    }
    if (ChangePhase) ChangePhase->Play();
}

engine::Routine AITransformerBoss::BossThinkCycle() {
    // The lambda lives in this coroutine's frame, so its capture outlasts each wait. An interval
    // of 0 or less waits for the next frame, so the endless loop below still gives way.
    auto wait = [this]() -> engine::Routine {
        if (BossCycleThink > 0) {
            co_await engine::WaitForSeconds{BossCycleThink};
        } else {
            co_await engine::NextFrame{};
        }
    };
    co_await wait();
    while (true) {
        ThinkStep();
        co_await wait();
    }
}

void AITransformerBoss::ThinkStep() {
    // Without a phase there is nothing to end, reload or pick.
    if (!_currentPhase) return;
    _timePhaseRemain -= BossCycleThink;
    // TongDamage is compared with the damage of the whole fight, not of the phase: thresholds of
    // 1000 and 2500 leave 1500 for the second phase. A hit that passes several thresholds moves
    // the boss on by one phase per step.
    if (_timePhaseRemain <= 0 || _damagePhaseRemain <= _tongDame) {
        _currentPhaseIndex += 1;
        if (_currentPhaseIndex < static_cast<int>(PhaseList.size())) {
            SetUpNewPhase(_currentPhaseIndex);
        } else {
            // In the last phase a clock that runs out starts over and the fight goes on; only the
            // damage ends it.
            _timePhaseRemain = _currentPhase->TongTime;
            _damagePhaseRemain = _currentPhase->TongDamage;
            // The last threshold reached: the boss attacks no more, and the fight is over (won
            // once; the mission manager sends the end-boss request with the total).
            if (_tongDame >= _damagePhaseRemain && !_fightEnded) {
                _fightEnded = true;
                UlqDebug::CLog("Transformer boss: the last threshold is reached, the fight ends");
                if (IGameManager* gm = IGameManager::Instance()) gm->OnWin();
            }
        }
        return;
    }
    _timeActionRemain -= BossCycleThink;
    if (_timeActionRemain <= 0) {
        _currentPhase->DoAction();
        _timeActionRemain = _currentPhase->SpawnSkillTime;
    }
    _currentPhase->PhaseActionOnBossThinkCycle(BossCycleThink);
}

void AITransformerBoss::Damage(float damage) {
    if (!(damage > 0)) return;  // no healing hits, and nothing for a hit that is not a number
    _tongDame += damage;
    const double total = _tongDame;
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, since converting a double outside the int range is undefined. A
    // total of 1234.9 is written as 1234, and 3000000000 as 2147483647.
    const int written = !(total > 0) ? 0 : total >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int>(total);
    if (HTTP* http = HTTP::Instance()) http->TongDameDanhBoss = written;
    if (IGUIManager* gui = IGUIManager::Instance()) gui->UpdateTongDameBoss(_tongDame);
}

}  // namespace game
