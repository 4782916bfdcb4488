/*
 * Steps through a list of phases on real time, one at a time. Start hides the phase objects and
 * opens the first phase; Update runs the clock, closes a phase once its duration has passed and
 * opens the next; after the last one Finish runs the end actions and switches the object off.
 * IsPaused gates Update, so Pause holds both the clock and the phase on screen. The codec at the
 * end reads and writes one phase of the list.
 */
#include "hud/TavikIntroEditor.h"

#include "engine/Log.h"
#include "foundation/UlqDebug.h"
#include "hud/HudHelpers.h"
#include "hud/IntroPopup.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"

using namespace engine;

namespace game {

void TavikIntroEditor::Start() {
    for (IntroPhase& p : IntroPhases) hud::SetActive(p.Item.get(), false);
    // With no phases Finish does not run from here. A later UnPause would meet the default phase,
    // whose duration is 0, and so finish as soon as some time is counted.
    if (IntroPhases.empty()) {
        IsPaused = true;
        return;
    }
    currentPhaseIndex = 0;
    // This is a copy: later edits to IntroPhases do not reach the phase that is running.
    currentIntroPhase = IntroPhases.front();
    IsPaused = false;
    hud::SetActive(currentIntroPhase.Item.get(), true);
    hud::SetText(SubtitleLabel.get(), hud::Text(currentIntroPhase.SubtitleText));
}

void TavikIntroEditor::Update() {
    if (IsPaused) return;
    countTime += hud::RealDeltaTime();
    // The comparison is strict and the clock restarts at 0, so the overshoot is dropped: a phase
    // of 2 seconds ending at 2.03 does not shorten the next one.
    if (countTime <= currentIntroPhase.Duration) return;
    hud::SetActive(currentIntroPhase.Item.get(), false);
    countTime = 0;
    ++currentPhaseIndex;
    if (currentPhaseIndex < static_cast<int>(IntroPhases.size())) {
        currentIntroPhase = IntroPhases[static_cast<size_t>(currentPhaseIndex)];
        // A phase without an object still takes its time, but the subtitle before it stays.
        if (currentIntroPhase.Item) {
            currentIntroPhase.Item->SetActive(true);
            hud::SetText(SubtitleLabel.get(), hud::Text(currentIntroPhase.SubtitleText));
        }
        return;
    }
    Finish();
}

void TavikIntroEditor::Finish() {
    UlqDebug::Log("Finish Intro");
    IsPaused = true;
    // The events run before the win is declared and before this object goes inactive.
    if (!FinishIntroEventDelegates.empty()) FinishIntroEventDelegates.Execute();
    if (CallOnWinWhenFinish) {
        if (IGameManager* gm = hud::Manager())
            gm->OnWin();
        else
            LogMissingOnce("GameManager (intro sequence)",
                           "no mission manager: the intro's win is not declared");
    }
    gameObject()->SetActive(false);
    if (IntroPopup::Instance()) IntroPopup::DestroyPopup();
}

}  // namespace game

namespace engine {

bool FieldCodec<game::TavikIntroEditor::IntroPhase>::Read(const json& j,
                                                          game::TavikIntroEditor::IntroPhase& v,
                                                          LoadContext& ctx) {
    if (!j.is_object()) return false;
    // Starts from defaults, so members that are absent or of the wrong type do not keep old
    // values.
    v = {};
    if (auto it = j.find("Name"); it != j.end() && it->is_string()) v.Name = it->get<std::string>();
    if (auto it = j.find("Duration"); it != j.end() && it->is_number()) v.Duration = it->get<float>();
    if (auto it = j.find("SubtitleText"); it != j.end() && it->is_string())
        v.SubtitleText = it->get<std::string>();
    // The callback holds v by reference, so v must stay at its address until ReadObjectRef has
    // called it.
    if (auto it = j.find("Item"); it != j.end() && !it->is_null())
        return ReadObjectRef(*it, ctx, [&v](GameObject* go) { v.Item = go; });
    return true;
}

void FieldCodec<game::TavikIntroEditor::IntroPhase>::Write(const game::TavikIntroEditor::IntroPhase& v,
                                                           json& j, SaveContext& ctx) {
    j = {{"Name", v.Name}, {"Duration", v.Duration}, {"SubtitleText", v.SubtitleText}};
    j["Item"] = WriteObjectRef(v.Item.get(), ctx);
}

}  // namespace engine

using engine::Behaviour;
using game::TavikIntroEditor;
TAVIK_REGISTER(TavikIntroEditor, Behaviour) {
    c.Field("IntroPhases", &TavikIntroEditor::IntroPhases);
    c.Field("SubtitleLabel", &TavikIntroEditor::SubtitleLabel);
    c.Field("FinishIntroEventDelegates", &TavikIntroEditor::FinishIntroEventDelegates);
    c.Field("CallOnWinWhenFinish", &TavikIntroEditor::CallOnWinWhenFinish);
    c.Method("Pause", &TavikIntroEditor::Pause);
    c.Method("UnPause", &TavikIntroEditor::UnPause);
}
