#pragma once
// A timed sequence of intro phases in a scene, each showing one object and one subtitle for a set
// time (real time, so a paused game does not stop it); at the end it runs its designer events, may
// declare the mission won and closes a live intro popup.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Serialize.h"
#include "ui/UILabel.h"

namespace game {

class TavikIntroEditor : public engine::Behaviour {
public:
    struct IntroPhase {
        std::string Name;  // for the designer only
        float Duration = 0;
        engine::Ref<engine::GameObject> Item;
        std::string SubtitleText;  // localization key
    };

    std::vector<IntroPhase> IntroPhases;
    engine::Ref<ui::UILabel> SubtitleLabel;
    engine::CallbackList FinishIntroEventDelegates;
    bool CallOnWinWhenFinish = false;
    bool IsPaused = false;
    int currentPhaseIndex = 0;
    IntroPhase currentIntroPhase;
    float countTime = 0;

    void Pause() { IsPaused = true; }
    void UnPause() { IsPaused = false; }

    void Start() override;
    void Update() override;

private:
    void Finish();
};

}  // namespace game

namespace engine {

// A phase in a scene file: {"Name": "", "Duration": 2, "Item": {"ref": "Path"}, "SubtitleText": "KEY"}.
template <>
struct FieldCodec<game::TavikIntroEditor::IntroPhase> {
    static bool Read(const json& j, game::TavikIntroEditor::IntroPhase& v, LoadContext& ctx);
    static void Write(const game::TavikIntroEditor::IntroPhase& v, json& j, SaveContext& ctx);
};

}  // namespace engine
