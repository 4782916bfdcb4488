#pragma once
// The second story mission's tutorial driver ("C1L2_INGAME"): a lock-on step shown a second after
// the level script asks, and a dodge step that any sideway swipe ends. Nothing here stops time.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class C1L2TutorialManager : public engine::Behaviour {
public:
    static constexpr const char* kTutorial = "C1L2_INGAME";

    bool IsShowingDodgeTut = false;
    bool IsFinishDodgeTut = false;
    float DodgeTutShowTime = -1;

    void ShowLockTutorial();
    void ShowDodgeTutorial();
    void ShowNextTutorialDelay(float time);
    void ShowNextTutorial();

    void Start() override;
    void Update() override;

private:
    static bool InStoryMission();
    engine::Routine ShowLockStep();
    engine::Routine DodgeStart(float wait);
};

}  // namespace game
