/*
 * Runs two steps of one tutorial overlay: index 0 for the lock-on and index 1 for the dodge. Each
 * step is shown by a coroutine that looks the overlay up again after its wait, because it may have
 * been released meanwhile. DodgeStart also sets the flag and the timer that Update reads to decide
 * when sideways input may end the dodge step.
 */
#include "hud/C1L2TutorialManager.h"

#include "engine/Input.h"
#include "engine/Serialize.h"
#include "hud/HudHelpers.h"
#include "hud/TutorialPopup.h"
#include "missionapi/IMission.h"

using namespace engine;

namespace game {

bool C1L2TutorialManager::InStoryMission() {
    IGameManager* gm = hud::Manager();
    return gm && gm->MissionType() == MISSION_TYPE::STORY;
}

void C1L2TutorialManager::Start() {
    IsShowingDodgeTut = false;
    IsFinishDodgeTut = false;
}

void C1L2TutorialManager::ShowLockTutorial() {
    if (!InStoryMission()) return;
    TutorialPopup* overlay = TutorialPopup::Create(kTutorial);
    if (!overlay) return;
    // Hidden at once so that nothing shows during the second before step 0.
    overlay->Hide();
    StartCoroutine(ShowLockStep());
}

Routine C1L2TutorialManager::ShowLockStep() {
    co_await WaitForSeconds{1};
    if (TutorialPopup* overlay = TutorialPopup::instance()) overlay->ShowTutorialAtIndex(0);
}

void C1L2TutorialManager::ShowDodgeTutorial() {
    if (!InStoryMission()) return;
    TutorialPopup* live = TutorialPopup::instance();
    // Replaces an overlay that runs another tutorial. With no overlay alive none is made here, and
    // DodgeStart then ends without arming Update.
    if (live && live->CurrentTut() != kTutorial) {
        TutorialPopup::Release();
        if (TutorialPopup* overlay = TutorialPopup::Create(kTutorial)) overlay->Hide();
    }
    StartCoroutine(DodgeStart(0.25f));
}

// Takes no mission check and makes no overlay, so one must be alive when the delay ends.
void C1L2TutorialManager::ShowNextTutorialDelay(float time) {
    StartCoroutine(DodgeStart(time));
}

void C1L2TutorialManager::ShowNextTutorial() {
    if (TutorialPopup* overlay = TutorialPopup::instance()) overlay->ShowNextTutorial();
}

Routine C1L2TutorialManager::DodgeStart(float wait) {
    co_await WaitForSeconds{wait};
    TutorialPopup* overlay = TutorialPopup::instance();
    if (!overlay) co_return;
    overlay->ShowTutorialAtIndex(1);
    IsShowingDodgeTut = true;
    // Zero starts the timer: Update leaves the initial -1 alone.
    DodgeTutShowTime = 0;
}

void C1L2TutorialManager::Update() {
    if (DodgeTutShowTime >= 0) DodgeTutShowTime += hud::RealDeltaTime();
    // Input in the first 0.5 s is ignored, so a move already under way does not close the step as
    // it appears.
    if (!IsShowingDodgeTut || IsFinishDodgeTut || DodgeTutShowTime <= 0.5f) return;
    if (Input::GetAxisRaw("Horizontal") == 0) return;
    if (TutorialPopup* overlay = TutorialPopup::instance()) overlay->Hide();
    IsFinishDodgeTut = true;
    IsShowingDodgeTut = false;
}

}  // namespace game

using engine::Behaviour;
using game::C1L2TutorialManager;
TAVIK_REGISTER(C1L2TutorialManager, Behaviour) {
    c.Method("ShowLockTutorial", &C1L2TutorialManager::ShowLockTutorial);
    c.Method("ShowDodgeTutorial", &C1L2TutorialManager::ShowDodgeTutorial);
    c.Method("ShowNextTutorialDelay", &C1L2TutorialManager::ShowNextTutorialDelay);
    c.Method("ShowNextTutorial", &C1L2TutorialManager::ShowNextTutorial);
}
