#pragma once
// Level components that turn time, counts and chance into runs of callback lists: the repeating or
// one-shot countdown with its optional HUD text (TimerTrigger), a chain of countdowns
// (MultiTimerTrigger), phased pools of events drawn without repetition (MultilTrigger), counters
// that fire at designer-set counts (CounterTrigger, EnemyDieCountTrigger) and a chance gate
// (RandomFilterTrigger). Countdowns run in game time unless a timer asks for real time.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "missionapi/ILevel.h"

namespace game {

class TimerTrigger : public engine::Behaviour, public ITimerTrigger {
public:
    bool IsRealTime = false;
    bool m_IsPaused = true;  // the designer field "IsPaused"
    float MinTime = 3;
    float MaxTime = 5;
    bool RunAfterStart = true;
    bool RunOnce = false;
    engine::CallbackList OnTriggerEvent;
    float CurrTime = 0;
    bool ShowHUD = false;
    std::string HUDMessage;
    bool isShowedHUD = false;

    // ITimerTrigger
    bool IsPaused() const override { return m_IsPaused; }
    void SetIsPaused(bool value) override { m_IsPaused = value; }
    void SetUnpause() override;

    void SetPause() { m_IsPaused = true; }
    void EndTimerImmediate() { CurrTime = 0; }

    void Awake() override;
    void Update() override;

private:
    void Fire();
};

class MultiTimerTrigger : public engine::Behaviour {
public:
    bool InOrder = false;
    bool IsRandom = false;
    std::vector<float> TimeToTrigger;
    int Count = 0;
    bool IsPause = true;
    engine::CallbackList OnTriggerEvent;
    std::vector<std::size_t> TriggeredEventIndex;  // entries of OnTriggerEvent already drawn

    void Pause() { IsPause = true; }
    void UnPause() { IsPause = false; }
    void UnpauseAndReset();

    void Start() override;
    void Update() override;
};

// One phase of a MultilTrigger: it runs TriggerTime events, each drawn alone from its pool.
struct ListTriggerPhase {
    int TriggerTime = 0;
    engine::CallbackList ListEventDelegates;
    engine::CallbackList OnFinishPhase;
};

class MultilTrigger : public engine::Behaviour {
public:
    bool IsRunOnStart = true;
    std::vector<ListTriggerPhase> ListPhase;
    float DelayTimeFinishTrigger = 2;
    engine::CallbackList OnFinishTrigger;
    int MultilTriggerPerTime = 2;
    int DelayNextTrigger = 0;
    int m_PhaseIndex = 0;
    int m_CurTime = 0;
    std::vector<std::size_t> TriggeredEventIndex;  // entries of the current phase's pool already drawn

    // The current phase (null before the first call).
    const ListTriggerPhase* m_CurPhase() const;

    void NextTrigger();
    engine::Routine NexTriggerWithDelay();
    void NextMultilTriggerPerTime();

    void Start() override;

private:
    engine::Routine FinishAfterDelay();
    int curPhase_ = -1;
};

class CounterTrigger : public engine::Behaviour {
public:
    std::vector<int> CountToTrigger;
    int Count = 0;
    bool IsPause = true;
    engine::CallbackList OnTriggerEvent;

    void Increase();
    void Pause() { IsPause = true; }
    void UnPause() { IsPause = false; }
};

// A count and the list run when an EnemyDieCountTrigger reaches it.
struct CountTrigger {
    int Count = 0;
    engine::CallbackList OnTriggerEvent;
};

class EnemyDieCountTrigger : public engine::Behaviour {
public:
    std::vector<CountTrigger> listTrigger;
    int m_EnemyDieCount = 0;

    void OnEnemyDie();
};

class RandomFilterTrigger : public engine::Behaviour {
public:
    float HeSo = 50;
    engine::CallbackList OnTriggerEnterEvent;

    void RandomFilter();
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::ListTriggerPhase> {
    static bool Read(const json& j, game::ListTriggerPhase& v, LoadContext& ctx);
    static void Write(const game::ListTriggerPhase& v, json& j, SaveContext& ctx);
};
template <>
struct FieldCodec<game::CountTrigger> {
    static bool Read(const json& j, game::CountTrigger& v, LoadContext& ctx);
    static void Write(const game::CountTrigger& v, json& j, SaveContext& ctx);
};
}  // namespace engine
