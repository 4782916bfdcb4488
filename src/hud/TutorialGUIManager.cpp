/*
 * Connects the level script, the player's input and the TutorialPopup overlay. The step methods
 * ask the overlay for a step by index and raise a flag; Update matches those flags against the
 * input axes and hides the overlay when the player has done what was asked.
 * ShowMoveForwardTutorial creates the overlay, so it comes before the other steps, which do
 * nothing without one. mDodgeTime carries the index of the next dodge step, and the dodge step
 * stops game time until the player moves sideways.
 */
#include "hud/TutorialGUIManager.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "hud/ExplainTutorialPopup.h"
#include "hud/HudHelpers.h"
#include "hud/TutorialPopup.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

using namespace engine;

namespace game {

namespace {
void Show(std::vector<Ref<GameObject>>& list, bool on) {
    for (auto& go : list) hud::SetActive(go.get(), on);
}
}  // namespace

void TutorialGUIManager::Awake() {
    // FirstFrame repeats this, so a change made between Awake and the first Update does not last.
    if (FirstAITutDodge) FirstAITutDodge->SetCanFire(false);
}

// Runs once, from the first Update. With the preference at 0 or unset, the HUD is stripped and
// later calls bring parts of it back. Otherwise the tutorial is skipped: the HUD stays as it is
// and the cut scene is stopped.
void TutorialGUIManager::FirstFrame() {
    inited = true;
    Init();
    if (FirstAITutDodge) FirstAITutDodge->SetCanFire(false);
    if (PlayerPrefs::GetInt(kPrefFpsTutGui, 0) == 0) {
        hud::SetActive(FireButton.get(), false);
        Show(PadJumpGroup, false);
        Show(GunGroup, false);
        hud::SetActive(LockBtn.get(), false);
        hud::SetActive(MenuBtn.get(), false);
        hud::SetActive(ThrowGrenadeBtn.get(), false);
        if (HUDPanel) HUDPanel->SetAlpha(0);
        return;
    }
    isShowTutorialGUI = false;
    // The skip holds for one run only; the next start finds 0 and shows the tutorial again.
    PlayerPrefs::SetInt(kPrefFpsTutGui, 0);
    if (ICutSceneManager* cut = ICutSceneManager::Instance()) {
        cut->StopCutScene();
        if (GameObject* go = GameObjectOf(cut)) go->SetActive(false);
    }
}

void TutorialGUIManager::Update() {
    if (!inited) FirstFrame();
    // A value of -1 means that no dodge step has been shown yet. The clock uses real time because
    // the dodge step sets the time scale to 0, which would hold a game-time clock still.
    if (DodgeTutShowTime >= 0) DodgeTutShowTime += hud::RealDeltaTime();
    if (!isShowTutorialGUI) return;
    TutorialPopup* overlay = TutorialPopup::instance();
    const bool showing = overlay && overlay->isShowing();
    const float vertical = Input::GetAxisRaw("Vertical");
    const float lookX = std::fabs(Input::GetAxisRaw("Mouse X")),
                lookY = std::fabs(Input::GetAxisRaw("Mouse Y"));
    const float horizontal = std::fabs(Input::GetAxisRaw("Horizontal"));
    // At most one step is finished per frame. The sign of the vertical axis does not matter, so
    // moving back also completes the move step.
    if (IsShowingMoveTut && showing && vertical != 0) {
        overlay->Hide();
        IsShowingMoveTut = false;
    } else if (IsShowingSwipeTut && showing && (lookX > 0.5f || lookY > 0.5f)) {
        overlay->Hide();
        IsShowingSwipeTut = false;
        // Runs after the swipe flag is cleared, so the events may start the next step.
        OnFinishLookAroundTrigger.Execute();
    } else if (m_IsShowingDodgeTut && DodgeTutShowTime > 0.5f && horizontal >= 0.8f) {
        if (overlay) overlay->Hide();
        // The flag outlasts the first dodge. After the swipe step mDodgeTime is 2; the first dodge
        // step raises it to 3, which leaves the flag set, and the second raises it to 4, which
        // clears it.
        if (mDodgeTime > 3) m_IsShowingDodgeTut = false;
        isPausing = false;
        hud::SetPause(false);
    }
}

void TutorialGUIManager::ShowMoveForwardTutorial() {
    if (!isShowTutorialGUI) return;
    // Replaces any overlay that is still alive.
    TutorialPopup* overlay = TutorialPopup::Create(kTutorial);
    if (!overlay) return;
    overlay->ShowTutorialAtIndex(0);
    IsShowingMoveTut = true;
}

void TutorialGUIManager::ShowSwipeTutorial() {
    TutorialPopup* overlay = TutorialPopup::instance();
    if (!isShowTutorialGUI || !overlay) return;
    overlay->ShowTutorialAtIndex(1);
    IsShowingSwipeTut = true;
    // The dodge steps start at index 2. Without this the first dodge would show step 0, the move
    // step.
    mDodgeTime = 2;
}

void TutorialGUIManager::ShowDodgeTutorial() {
    TutorialPopup* overlay = TutorialPopup::instance();
    if (!overlay) return;
    // If the swipe flag stayed set, looking around would hide the dodge message through the swipe
    // branch, which does not unpause the game.
    IsShowingSwipeTut = false;
    DodgeTutShowTime = 0;
    Time::SetTimeScale(0);
    isPausing = true;
    overlay->ShowTutorialAtIndex(mDodgeTime);
    m_IsShowingDodgeTut = true;
    ++mDodgeTime;
}

void TutorialGUIManager::ShowPickUpGunTutorial() {
    TutorialPopup* overlay = TutorialPopup::instance();
    if (!isShowTutorialGUI || !overlay) return;
    overlay->ShowTutorialAtIndex(4);
    // TutorialPopup reads this flag when the message is tapped, has the player pick up the item
    // and clears it.
    m_IsShowingPickGunTut = true;
}

void TutorialGUIManager::ShowLockTutorial() {
    if (!isShowTutorialGUI || !TutorialPopup::instance()) return;
    hud::SetActive(LockBtn.get(), true);
    // The button is switched on first, and the step that points at it follows a frame later.
    StartCoroutine(ShowLockStepNextFrame());
}

Routine TutorialGUIManager::ShowLockStepNextFrame() {
    co_await NextFrame{};
    // Looked up again, since the overlay may have closed during the wait.
    if (TutorialPopup* overlay = TutorialPopup::instance()) {
        overlay->ShowTutorialAtIndex(5);
        m_IsShowingLockTut = true;
    }
}

void TutorialGUIManager::ShowGunInfo() {
    Show(GunGroup, true);
    // Together with GunGroup this undoes part of what FirstFrame hid.
    hud::SetActive(FireButton.get(), true);
}

void TutorialGUIManager::ShowMovePadJumpFire() {
    Show(PadJumpGroup, true);
    StartCoroutine(OpaquePanelNextFrame());
}

Routine TutorialGUIManager::OpaquePanelNextFrame() {
    co_await NextFrame{};
    // Undoes the alpha of 0 from FirstFrame, one frame after the pad and jump controls were
    // switched on.
    if (HUDPanel) HUDPanel->SetAlpha(1);
}

void TutorialGUIManager::ShowTutorialPopup() {
    TutorialPopup* overlay = TutorialPopup::instance();
    // Leaving before the pause matters: without an overlay there would be nothing on screen to
    // explain a stopped game.
    if (!overlay) return;
    Time::SetTimeScale(0);
    isPausing = true;
    // Brings back the step the overlay last held; it does not start a new one.
    overlay->Show();
}

void TutorialGUIManager::PauseGame() {
    Time::SetTimeScale(0);
    isPausing = true;
}

void TutorialGUIManager::UnPauseGame() {
    // Goes back to normal speed, not to the scale that was in force before PauseGame.
    Time::SetTimeScale(1);
    isPausing = false;
}

void TutorialGUIManager::Init() {
    // The dodge index and its clock are left as they are.
    IsShowingMoveTut = false;
    IsShowingSwipeTut = false;
    m_IsShowingDodgeTut = false;
    m_IsShowingLockTut = false;
}

void TutorialGUIManager::ShowExplainMessage() {
    ExplainTutorialPopup::Create();
}

void TutorialGUIManager::AIShot() {
    if (!FirstAITutDodge) return;
    if (IGunScript* gun = FirstAITutDodge->gunScript()) gun->FireOneShotManual();
}

void TutorialGUIManager::ThrowCurrentGunToMirror() {
    if (ITavikFPSController* player = hud::Player()) player->RotateToTarget(MirrorToThrowGun.get(), 5);
    // The half second gives the player time to turn before the throw. It is real time, so it also
    // passes while the game is paused.
    StartCoroutine(ThrowAfter(0.5f));
}

Routine TutorialGUIManager::ThrowAfter(float seconds) {
    co_await Utils::WaitForRealSeconds(seconds);
    // Fetched again after the wait, because the player may be gone by then.
    if (ITavikFPSController* player = hud::Player()) player->ThrowCurrentGun(true);
}

void TutorialGUIManager::CheckGuongVo() {
    StartCoroutine(CheckGuong(2));
}

// Makes sure the mirror ends up broken. After the wait it leaves a cracked mirror alone; otherwise
// it turns the player towards it and breaks it directly.
Routine TutorialGUIManager::CheckGuong(float time) {
    co_await Utils::WaitForRealSeconds(time);
    if (!MirrorToThrowGun) co_return;
    Handle<IBreakable> mirror = MirrorToThrowGun->GetComponentInChildren<IBreakable>(true);
    if (!mirror) co_return;
    if (mirror->Cracked()) {
        UlqDebug::Log("Guong Vo roi");
        co_return;
    }
    if (ITavikFPSController* player = hud::Player()) player->RotateToTarget(MirrorToThrowGun.get(), 5);
    co_await WaitForSeconds{0.2f};
    // Tested again because the mirror may have been destroyed during the 0.2 seconds.
    if (mirror) mirror->BreakFunctionWithForce();
}

}  // namespace game

using engine::Behaviour;
using game::TutorialGUIManager;
TAVIK_REGISTER(TutorialGUIManager, Behaviour) {
    c.Field("FireButton", &TutorialGUIManager::FireButton);
    c.Field("PadJumpGroup", &TutorialGUIManager::PadJumpGroup);
    c.Field("GunGroup", &TutorialGUIManager::GunGroup);
    c.Field("LockBtn", &TutorialGUIManager::LockBtn);
    c.Field("MenuBtn", &TutorialGUIManager::MenuBtn);
    c.Field("ThrowGrenadeBtn", &TutorialGUIManager::ThrowGrenadeBtn);
    c.Field("HUDPanel", &TutorialGUIManager::HUDPanel);
    c.Field("FirstAITutDodge", &TutorialGUIManager::FirstAITutDodge);
    // The registered name differs from the member's, so a search for one does not find the other.
    c.Field("PickItemTut", &TutorialGUIManager::m_PickItemTut);
    c.Field("MirrorToThrowGun", &TutorialGUIManager::MirrorToThrowGun);
    c.Field("OnFinishLookAroundTrigger", &TutorialGUIManager::OnFinishLookAroundTrigger);
    c.Field("OnFirstKillAIInCutScene", &TutorialGUIManager::OnFirstKillAIInCutScene);
    c.Field("OnSecondKillAIInCutScene", &TutorialGUIManager::OnSecondKillAIInCutScene);
    c.Method("ShowMoveForwardTutorial", &TutorialGUIManager::ShowMoveForwardTutorial);
    c.Method("ShowSwipeTutorial", &TutorialGUIManager::ShowSwipeTutorial);
    c.Method("ShowDodgeTutorial", &TutorialGUIManager::ShowDodgeTutorial);
    c.Method("ShowPickUpGunTutorial", &TutorialGUIManager::ShowPickUpGunTutorial);
    c.Method("ShowLockTutorial", &TutorialGUIManager::ShowLockTutorial);
    c.Method("ShowGunInfo", &TutorialGUIManager::ShowGunInfo);
    c.Method("ShowMovePadJumpFire", &TutorialGUIManager::ShowMovePadJumpFire);
    c.Method("ShowTutorialPopup", &TutorialGUIManager::ShowTutorialPopup);
    c.Method("PauseGame", &TutorialGUIManager::PauseGame);
    c.Method("UnPauseGame", &TutorialGUIManager::UnPauseGame);
    c.Method("Init", &TutorialGUIManager::Init);
    c.Method("ShowExplainMessage", &TutorialGUIManager::ShowExplainMessage);
    c.Method("AIShot", &TutorialGUIManager::AIShot);
    c.Method("ThrowCurrentGunToMirror", &TutorialGUIManager::ThrowCurrentGunToMirror);
    c.Method("CheckGuongVo", &TutorialGUIManager::CheckGuongVo);
    c.Method("CheckGuong", &TutorialGUIManager::CheckGuong);
}
