/*
 * Runs designer event lists after a time, after a number of calls, or by chance. TimerTrigger and
 * MultiTimerTrigger count down in Update, while the other triggers move only when their methods
 * are called. MultiTimerTrigger and MultilTrigger pass the indices they have drawn in
 * TriggeredEventIndex to a shared draw helper, and clear that list when a fresh round begins. The
 * codecs near the end load and save the phase and count records held in the triggers' lists.
 */
#include "mission/level/Timers.h"

#include <limits>

#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "platform/NumberFormat.h"
#include "ui/Localization.h"

namespace game {

using namespace engine;

namespace {

// May return null, so each caller tests the result; the timers go on working without a HUD.
IGUIManager* Hud(const char* who) {
    IGUIManager* gui = IGUIManager::Instance();
    if (!gui) LogMissingOnce("GUIManager", std::string(who) + ": no HUD, its warning line is not written");
    return gui;
}

}  // namespace

// ---- TimerTrigger

void TimerTrigger::Awake() {
    if (!m_IsPaused) SetUnpause();
}

// Draws a new time on each call, so unpausing restarts the countdown instead of resuming it. With
// RunAfterStart the time is 0 and the next Update fires.
void TimerTrigger::SetUnpause() {
    m_IsPaused = false;
    CurrTime = RunAfterStart ? 0.0f : Random::Range(MinTime, MaxTime);
}

void TimerTrigger::Fire() {
    // Replaces the countdown line with an empty text. The flag set below then keeps Update from
    // writing the line again, even if the timer repeats.
    if (IGUIManager* gui = Hud("TimerTrigger"))
        gui->ShowWarningText("", std::numeric_limits<float>::max(), true, false);
    isShowedHUD = true;
    OnTriggerEvent.Execute();
    // A one-shot timer is parked at a huge time rather than paused. At that size a float moves in
    // steps of 1, so subtracting an ordinary frame time leaves it unchanged. This line runs after
    // the event, so it overwrites a time that a callback sets through SetUnpause.
    CurrTime = RunOnce ? 9999999.0f : Random::Range(MinTime, MaxTime);
}

void TimerTrigger::Update() {
    if (m_IsPaused) return;
    // Tested before the subtraction, so a countdown that reaches zero in one frame fires in the
    // next.
    if (CurrTime <= 0) {
        Fire();
        return;
    }
    float dt = Time::deltaTime();
    if (IsRealTime) {
        IGameManager* gm = IGameManager::Instance();
        // Real time comes from the game manager when there is one, otherwise from the engine's
        // unscaled clock.
        dt = gm ? gm->RealDeltaTime() : Time::unscaledDeltaTime();
    }
    CurrTime -= dt;
    if (ShowHUD && !isShowedHUD && !HUDMessage.empty()) {
        if (IGUIManager* gui = Hud("TimerTrigger")) {
            // Rebuilt every frame with the time left. HUDMessage is a localization key, and its
            // pattern receives the remaining seconds.
            const std::string text = ui::Localization::FormatPattern(
                ui::Localization::Get(HUDMessage), {platform::FloatText(CurrTime)}, HUDMessage);
            gui->ShowWarningText(text, CurrTime, IsRealTime, false);
        }
    }
}

// ---- MultiTimerTrigger

void MultiTimerTrigger::Start() {
    TriggeredEventIndex.clear();
}

void MultiTimerTrigger::UnpauseAndReset() {
    IsPause = false;
    Count = 0;
    TriggeredEventIndex.clear();
}

void MultiTimerTrigger::Update() {
    // Count is the current step; once it passes the last entry the component idles. The range test
    // also guards the index below.
    if (IsPause || Count < 0 || Count >= static_cast<int>(TimeToTrigger.size())) return;
    // A reference, so the entry itself is counted down in place. Each time is measured from the
    // previous step: 5 and 3 fire at about 5 and 8 seconds.
    float& left = TimeToTrigger[static_cast<std::size_t>(Count)];
    left -= Time::deltaTime();
    if (left >= 0) return;
    // IsRandom wins over InOrder. With neither set, the whole event list runs at every step.
    if (IsRandom) {
        if (auto pick = level::DrawWithoutRepetition(OnTriggerEvent.entries.size(), TriggeredEventIndex))
            OnTriggerEvent.ExecuteEntry(*pick);
        else
            UlqDebug::LogWarning("MultiTimerTrigger: OnTriggerEvent is empty, nothing drawn");
    } else if (InOrder) {
        level::RunEntry(OnTriggerEvent, static_cast<std::size_t>(Count), "MultiTimerTrigger",
                        "OnTriggerEvent");
    } else {
        OnTriggerEvent.Execute();
    }
    // The step advances even when no event could be run, so an empty list does not hold up the
    // later times.
    ++Count;
}

// ---- MultilTrigger

const ListTriggerPhase* MultilTrigger::m_CurPhase() const {
    // Null for an index outside the list; NextTrigger takes that as a sign to begin at phase 0.
    if (curPhase_ < 0 || curPhase_ >= static_cast<int>(ListPhase.size())) return nullptr;
    return &ListPhase[static_cast<std::size_t>(curPhase_)];
}

void MultilTrigger::Start() {
    TriggeredEventIndex.clear();
    if (IsRunOnStart) NextTrigger();
}

Routine MultilTrigger::FinishAfterDelay() {
    co_await WaitForSeconds{DelayTimeFinishTrigger};
    if (!OnFinishTrigger.empty()) OnFinishTrigger.Execute();
}

// Runs one drawn event per call and closes a phase only on the call after its quota is used up.
// From a count of 0 and a TriggerTime of 2, the first two calls run events; the third runs
// OnFinishPhase, moves on and runs the next phase's first event. After the last phase, that
// closing call starts the delayed finish instead of drawing.
void MultilTrigger::NextTrigger() {
    if (ListPhase.empty()) return;
    if (!m_CurPhase()) curPhase_ = 0;
    ListTriggerPhase& phase = ListPhase[static_cast<std::size_t>(curPhase_)];
    if (m_CurTime >= phase.TriggerTime) {
        if (!phase.OnFinishPhase.empty()) phase.OnFinishPhase.Execute();
        m_CurTime = 0;
        ++m_PhaseIndex;
        if (m_PhaseIndex >= static_cast<int>(ListPhase.size())) {
            StartCoroutine(FinishAfterDelay());
            return;
        }
        curPhase_ = m_PhaseIndex;
        UlqDebug::Log({"Phase index = ", m_PhaseIndex});
        // The drawn indices refer to the old phase's event list and mean nothing in the new one.
        TriggeredEventIndex.clear();
    }
    // Looked up again because curPhase_ may just have moved; the reference above still points to
    // the finished phase.
    ListTriggerPhase& current = ListPhase[static_cast<std::size_t>(curPhase_)];
    auto pick = level::DrawWithoutRepetition(current.ListEventDelegates.entries.size(), TriggeredEventIndex);
    if (!pick) {
        // Nothing can be drawn from an empty pool: no event ran, so none is counted.
        UlqDebug::LogWarning(
            UlqDebug::Join({"MultilTrigger: phase ", curPhase_, " has no events, nothing run"}));
        return;
    }
    UlqDebug::Log({"Excute Trigger ", current.ListEventDelegates.entries[*pick].method});
    current.ListEventDelegates.ExecuteEntry(*pick);
    // Counts events run in this phase, not seconds, despite the name.
    ++m_CurTime;
}

Routine MultilTrigger::NexTriggerWithDelay() {
    co_await WaitForSeconds{static_cast<float>(DelayNextTrigger)};
    NextTrigger();
}

void MultilTrigger::NextMultilTriggerPerTime() {
    // All the calls happen in one go, so a single batch can finish one phase and begin the next.
    for (int i = 0; i < MultilTriggerPerTime; ++i) NextTrigger();
}

// ---- CounterTrigger

void CounterTrigger::Increase() {
    // Calls made while paused are lost, not saved up for later.
    if (IsPause) return;
    ++Count;
    // Matching entries are copied first and run together after the loop, so a callback that calls
    // Increase again cannot disturb the scan. With thresholds 3, 5 and 3, the third call runs
    // entries 0 and 2.
    CallbackList due;
    for (std::size_t i = 0; i < CountToTrigger.size(); ++i) {
        if (CountToTrigger[i] != Count) continue;
        if (!level::IndexInList(i, OnTriggerEvent.entries.size(), "CounterTrigger", "OnTriggerEvent"))
            continue;
        due.entries.push_back(OnTriggerEvent.entries[i]);
    }
    if (!due.empty()) due.Execute();
}

// ---- EnemyDieCountTrigger

void EnemyDieCountTrigger::OnEnemyDie() {
    ++m_EnemyDieCount;
    // Matches the exact count, so several records with the same Count all fire on that death.
    // Events run inside the loop, so they must not change listTrigger.
    for (CountTrigger& t : listTrigger)
        if (t.Count == m_EnemyDieCount) t.OnTriggerEvent.Execute();
}

// ---- RandomFilterTrigger

void RandomFilterTrigger::RandomFilter() {
    const int r = Random::Range(0, 100);
    // HeSo works as a percentage: 30 lets the draws 0 to 29 through, and 0 or less lets none
    // through because draws start at 0.
    if (static_cast<float>(r) < HeSo) OnTriggerEnterEvent.Execute();
}

}  // namespace game

namespace engine {

// Anything but a JSON object is refused and leaves v untouched. The &= does not short-circuit, so
// a member that fails still lets the later ones be read.
bool FieldCodec<game::ListTriggerPhase>::Read(const json& j, game::ListTriggerPhase& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = game::level::ReadRecordMember(j, "TriggerTime", v.TriggerTime, ctx);
    ok &= game::level::ReadRecordMember(j, "ListEventDelegates", v.ListEventDelegates, ctx);
    ok &= game::level::ReadRecordMember(j, "OnFinishPhase", v.OnFinishPhase, ctx);
    return ok;
}

// The member names must match those in Read, or saved phases will not load back.
void FieldCodec<game::ListTriggerPhase>::Write(const game::ListTriggerPhase& v, json& j, SaveContext& ctx) {
    j = json::object();
    game::level::WriteRecordMember(j, "TriggerTime", v.TriggerTime, ctx);
    game::level::WriteRecordMember(j, "ListEventDelegates", v.ListEventDelegates, ctx);
    game::level::WriteRecordMember(j, "OnFinishPhase", v.OnFinishPhase, ctx);
}

bool FieldCodec<game::CountTrigger>::Read(const json& j, game::CountTrigger& v, LoadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = game::level::ReadRecordMember(j, "Count", v.Count, ctx);
    ok &= game::level::ReadRecordMember(j, "OnTriggerEvent", v.OnTriggerEvent, ctx);
    return ok;
}

void FieldCodec<game::CountTrigger>::Write(const game::CountTrigger& v, json& j, SaveContext& ctx) {
    j = json::object();
    game::level::WriteRecordMember(j, "Count", v.Count, ctx);
    game::level::WriteRecordMember(j, "OnTriggerEvent", v.OnTriggerEvent, ctx);
}

}  // namespace engine

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(TimerTrigger, Behaviour) {
    c.Field("IsRealTime", &TimerTrigger::IsRealTime);
    // Registered without the member's m_ prefix, so data must use the name IsPaused.
    c.Field("IsPaused", &TimerTrigger::m_IsPaused);
    c.Field("MinTime", &TimerTrigger::MinTime);
    c.Field("MaxTime", &TimerTrigger::MaxTime);
    c.Field("RunAfterStart", &TimerTrigger::RunAfterStart);
    c.Field("RunOnce", &TimerTrigger::RunOnce);
    c.Field("OnTriggerEvent", &TimerTrigger::OnTriggerEvent);
    c.Field("ShowHUD", &TimerTrigger::ShowHUD);
    c.Field("HUDMessage", &TimerTrigger::HUDMessage);
    c.Method("SetUnpause", &TimerTrigger::SetUnpause);
    c.Method("SetPause", &TimerTrigger::SetPause);
    c.Method("EndTimerImmediate", &TimerTrigger::EndTimerImmediate);
}

TAVIK_REGISTER(MultiTimerTrigger, Behaviour) {
    c.Field("InOrder", &MultiTimerTrigger::InOrder);
    c.Field("IsRandom", &MultiTimerTrigger::IsRandom);
    c.Field("TimeToTrigger", &MultiTimerTrigger::TimeToTrigger);
    c.Field("Count", &MultiTimerTrigger::Count);
    c.Field("IsPause", &MultiTimerTrigger::IsPause);
    c.Field("OnTriggerEvent", &MultiTimerTrigger::OnTriggerEvent);
    c.Method("Pause", &MultiTimerTrigger::Pause);
    c.Method("UnPause", &MultiTimerTrigger::UnPause);
    c.Method("UnpauseAndReset", &MultiTimerTrigger::UnpauseAndReset);
}

TAVIK_REGISTER(MultilTrigger, Behaviour) {
    c.Field("IsRunOnStart", &MultilTrigger::IsRunOnStart);
    c.Field("ListPhase", &MultilTrigger::ListPhase);
    c.Field("DelayTimeFinishTrigger", &MultilTrigger::DelayTimeFinishTrigger);
    c.Field("OnFinishTrigger", &MultilTrigger::OnFinishTrigger);
    c.Field("MultilTriggerPerTime", &MultilTrigger::MultilTriggerPerTime);
    c.Field("DelayNextTrigger", &MultilTrigger::DelayNextTrigger);
    c.Method("NextTrigger", &MultilTrigger::NextTrigger);
    // The registered name keeps the method's odd spelling; callers that look it up by name must
    // use the same one.
    c.Method("NexTriggerWithDelay", &MultilTrigger::NexTriggerWithDelay);
    c.Method("NextMultilTriggerPerTime", &MultilTrigger::NextMultilTriggerPerTime);
}

TAVIK_REGISTER(CounterTrigger, Behaviour) {
    c.Field("CountToTrigger", &CounterTrigger::CountToTrigger);
    c.Field("Count", &CounterTrigger::Count);
    c.Field("IsPause", &CounterTrigger::IsPause);
    c.Field("OnTriggerEvent", &CounterTrigger::OnTriggerEvent);
    c.Method("Increase", &CounterTrigger::Increase);
    c.Method("Pause", &CounterTrigger::Pause);
    c.Method("UnPause", &CounterTrigger::UnPause);
}

TAVIK_REGISTER(EnemyDieCountTrigger, Behaviour) {
    c.Field("listTrigger", &EnemyDieCountTrigger::listTrigger);
    c.Method("OnEnemyDie", &EnemyDieCountTrigger::OnEnemyDie);
}

TAVIK_REGISTER(RandomFilterTrigger, Behaviour) {
    c.Field("HeSo", &RandomFilterTrigger::HeSo);
    c.Field("OnTriggerEnterEvent", &RandomFilterTrigger::OnTriggerEnterEvent);
    c.Method("RandomFilter", &RandomFilterTrigger::RandomFilter);
}
