#pragma once
// The first story mission's tutorial driver ("C1L1"), on the HUD root's object. It strips the HUD
// at the start and shows the steps move, look around, dodge, pick up a gun and lock on when the
// level script calls it; it decides from the virtual input axes when the move, look and dodge
// steps are done, and offers the level script a few staged actions.
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IHud.h"
#include "missionapi/ILevel.h"
#include "ui/UIPanel.h"

namespace game {

class TutorialGUIManager : public engine::Behaviour, public ITutorialGUIManager {
public:
    static constexpr const char* kPrefFpsTutGui = "FPS_TUT_GUI";
    static constexpr const char* kTutorial = "C1L1";

    engine::Ref<engine::GameObject> FireButton;
    std::vector<engine::Ref<engine::GameObject>> PadJumpGroup;
    std::vector<engine::Ref<engine::GameObject>> GunGroup;
    engine::Ref<engine::GameObject> LockBtn, MenuBtn, ThrowGrenadeBtn;
    engine::Ref<ui::UIPanel> HUDPanel;
    Handle<IBaseScript> FirstAITutDodge;
    Handle<IPickableItem> m_PickItemTut;  // "PickItemTut"
    engine::Ref<engine::GameObject> MirrorToThrowGun;
    engine::CallbackList OnFinishLookAroundTrigger;
    engine::CallbackList OnFirstKillAIInCutScene, OnSecondKillAIInCutScene;  // held for the scene

    bool IsShowingMoveTut = false;
    bool IsShowingSwipeTut = false;
    bool m_IsShowingDodgeTut = false;
    bool m_IsShowingPickGunTut = false;
    bool m_IsShowingLockTut = false;
    bool isShowTutorialGUI = true;
    bool inited = false;
    float DodgeTutShowTime = -1;
    int mDodgeTime = 0;
    bool isPausing = false;

    // ---- ITutorialGUIManager
    bool IsShowingLockTut() const override { return m_IsShowingLockTut; }
    void SetIsShowingLockTut(bool value) override { m_IsShowingLockTut = value; }
    bool IsShowingDodgeTut() const override { return m_IsShowingDodgeTut; }
    bool IsShowingPickGunTut() const override { return m_IsShowingPickGunTut; }
    void SetIsShowingPickGunTut(bool value) override { m_IsShowingPickGunTut = value; }
    IPickableItem* PickItemTut() const override { return m_PickItemTut.get(); }

    // ---- for the level script
    void ShowMoveForwardTutorial();
    void ShowSwipeTutorial();
    void ShowDodgeTutorial();
    void ShowPickUpGunTutorial();
    void ShowLockTutorial();
    void ShowGunInfo();
    void ShowMovePadJumpFire();
    void ShowTutorialPopup();
    void PauseGame();
    void UnPauseGame();
    void Init();
    void ShowExplainMessage();
    void AIShot();
    void ThrowCurrentGunToMirror();
    void CheckGuongVo();
    engine::Routine CheckGuong(float time);

    void Awake() override;
    void Update() override;

private:
    void FirstFrame();
    engine::Routine ShowLockStepNextFrame();
    engine::Routine OpaquePanelNextFrame();
    engine::Routine ThrowAfter(float seconds);
};

}  // namespace game
