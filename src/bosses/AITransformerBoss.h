#pragma once
// The transformer boss's brain. It cannot be killed: the player's score is the total damage dealt
// to it, kept here, shown on the HUD and handed to the server client for the boss fight's report.
// It attacks in phases (a time limit, a damage threshold on the total, an interval between attacks
// and a set of combos of skills); a think cycle ends phases, picks weighted combos at the phase's
// interval and runs the combos that repeat on their own cooldown.
#include <string>
#include <vector>

#include "bosses/BossCommon.h"
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/IBosses.h"

namespace engine {
class AudioSource;
}

namespace game {

class TransformerBossAnimation;
class TransformerSkillBase;

class AITransformerBoss : public engine::Behaviour, public IAITransformerBoss {
public:
    // A set of skills started together.
    struct TransformerBossComboSkill {
        std::string Name;
        std::vector<engine::Ref<TransformerSkillBase>> SkillBases;
        int PercentExcute = 30;           // weight in weighted picks
        bool ShouldAlwaysExcute = false;  // never picked by weight: runs on its own cooldown
        float Cooldown = 10;
        float mCooldownRemain = 0;
        int _P = 0;  // cumulative weight over the phase's weighted combos up to this one

        // Starts every skill of the combo that is not running.
        void DoAction();
        void SetP(int p) { _P = p; }
        int GetP() const { return _P; }
        bool IsExcute(int p) const { return _P >= p; }
        void InitAlwaysSkill() { mCooldownRemain = Cooldown; }
        void BossComboSkillOnBossThinkCycle(float time);
    };

    struct TransformerBossPhase {
        std::string Name;
        float TongTime = 20;
        float TongDamage = 1000;  // compared with the boss's total damage since the fight began
        float SpawnSkillTime = 4;
        std::vector<TransformerBossComboSkill> ComboSkillList;
        engine::CallbackList StartPhaseEventDelegates;
        std::vector<TransformerBossComboSkill*> SortedComboList;  // the weighted combos, by _P
        int _P = 0;

        void InitPhase();
        // One weighted pick; the chosen combo runs.
        void DoAction();
        // The "always" combos' cooldowns advance by `time`; those due run.
        void PhaseActionOnBossThinkCycle(float time);
    };

    float BossCycleThink = 0.1f;
    std::vector<TransformerBossPhase> PhaseList;
    engine::Ref<engine::AudioSource> ChangePhase;

    TransformerBossPhase* _currentPhase = nullptr;
    int _currentPhaseIndex = 0;
    bool _fightEnded = false;  // the total reached the last phase's threshold: the fight was won
    float _timePhaseRemain = 0;
    float _damagePhaseRemain = 0;
    float _timeActionRemain = 0;
    float _tongDame = 0;
    engine::Ref<TransformerBossAnimation> _transformerBossAnimation;

    static constexpr const char* kPhaseChangeEffect = "Prefabs/Effect/PhaseChangeGroup";

    // A hit's damage (0 or less is ignored): the total, the HUD's line and the server client's
    // counter (the total truncated and held within 0 … INT32_MAX).
    void Damage(float damage);
    void SetUpNewPhase(int index);
    engine::Routine BossThinkCycle();

    void Start() override;

private:
    void ThinkStep();
};

}  // namespace game

namespace game::bosses {
template <>
struct RecordLayout<AITransformerBoss::TransformerBossComboSkill> {
    using R = AITransformerBoss::TransformerBossComboSkill;
    static auto members() {
        return std::make_tuple(Member("Name", &R::Name), Member("SkillBases", &R::SkillBases),
                               Member("PercentExcute", &R::PercentExcute),
                               Member("ShouldAlwaysExcute", &R::ShouldAlwaysExcute), Member("Cooldown", &R::Cooldown));
    }
};
template <>
struct RecordLayout<AITransformerBoss::TransformerBossPhase> {
    using R = AITransformerBoss::TransformerBossPhase;
    static auto members() {
        return std::make_tuple(Member("Name", &R::Name), Member("TongTime", &R::TongTime),
                               Member("TongDamage", &R::TongDamage), Member("SpawnSkillTime", &R::SpawnSkillTime),
                               Member("ComboSkillList", &R::ComboSkillList),
                               Member("StartPhaseEventDelegates", &R::StartPhaseEventDelegates));
    }
};
}  // namespace game::bosses

TAVIK_BOSS_RECORD_FIELD(game::AITransformerBoss::TransformerBossComboSkill)
TAVIK_BOSS_RECORD_FIELD(game::AITransformerBoss::TransformerBossPhase)
