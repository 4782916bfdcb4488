/*
 * Ties the panels of the main screen together and passes calls on to them. Awake takes the
 * instance slot and shows the panels, Start prepares them and may begin a tutorial, and Update
 * waits for a reward flag on the server client. A chosen mission enters through
 * SetCurrentMissionData and goes from there to the right, bottom, chapter and left panels. A
 * missing panel is passed over. The registration of TavikOnOffButton is kept here too.
 */
#include "menu/ScreenMain.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/PopupNetworkLoading.h"
#include "foundation/SettingManager.h"
#include "foundation/UlqDebug.h"
#include "menu/BottomGadgetPanel.h"
#include "menu/ChapterScrollView.h"
#include "menu/LeftGadgetPanel.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/RightGadgetPanel.h"
#include "menu/TopGadgetPanel.h"
#include "menu/UserSkillProcress.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/startup/MainGameManager.h"
#include "ui/TweenColor.h"
#include "ui/TweenPosition.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

// Null as long as no screen has entered itself in the current World, which happens in Awake.
ScreenMain* ScreenMain::Instance() {
    return World::Current().Singleton<ScreenMain>().get();
}

void ScreenMain::SetInstance(ScreenMain* s) {
    World::Current().Singleton<ScreenMain>() = s;
}

void ScreenMain::Awake() {
    PopupNetworkLoading::DestroyPopup();
    SetInstance(this);
    if (!LoadingGUIManager::Instance()) {
        // Loading the login scene does not end this method, and Start may still run on this
        // screen. The flag makes Start return at once, so no panel is set up and no tutorial
        // begins on a screen that is being left.
        leaving_ = true;
        SceneManager::LoadScene(LoadingGUIManager::kSceneLogin);
    }
    // The bottom panel is not among these; Setup activates it from Start.
    menu::SetActive(m_ChapterScrollView, true);
    menu::SetActive(m_LeftGadgetPanel, true);
    menu::SetActive(m_RightGadgetPanel, true);
    menu::SetActive(m_TopGadgetPanel, true);
    if (m_TopGadgetPanel) menu::SetActive(m_TopGadgetPanel->m_UserSkillProcess, false);
    // Puts the screen at its parent's origin, unrotated and at full size, whatever placement it
    // was loaded with.
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalRotation(Quaternion::identity);
    transform()->SetLocalScale({1, 1, 1});
}

void ScreenMain::Setup() {
    menu::SetActive(m_TopGadgetPanel, true);
    menu::SetActive(m_RightGadgetPanel, true);
    menu::SetActive(m_LeftGadgetPanel, true);
    menu::SetActive(m_ChapterScrollView, true);
    menu::SetActive(m_BottomGadgetPanel, true);
    if (m_TopGadgetPanel) m_TopGadgetPanel->DeactiveUserSkillProcess();
}

void ScreenMain::Start() {
    if (leaving_) return;
    Setup();
    if (m_ChapterScrollView) m_ChapterScrollView->Init();
    // These settings are global, so values left by an earlier scene would otherwise stay in force.
    // A fixed step of 0.04 seconds gives 25 steps per second of game time.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.04f);
    // Without a record of the first chapter there is no progress to judge a tutorial by.
    if (!menu::ChapterRecord(0)) return;
    // Mission indices start at 0. With only mission 0 cleared, "C1L2" starts; with mission 2
    // cleared and 3 not, "C1L4" does. A flag already set for the player prevents the start, and
    // the key tested here is the one handed to the tutorial.
    if (menu::IsMissionClear(0, 0) && !menu::IsMissionClear(0, 1) && !menu::PlayerFlagSet("C1L2_"))
        Tutorial::Start("C1L2", menu::PlayerFlagKey("C1L2_"));
    else if (menu::IsMissionClear(0, 2) && !menu::IsMissionClear(0, 3) && !menu::PlayerFlagSet("C1L4_"))
        Tutorial::Start("C1L4", menu::PlayerFlagKey("C1L4_"));
}

void ScreenMain::Update() {
    if (HTTP* http = menu::Client(); http && http->isShowPvPReward) {
        // Cleared before the popup opens, so that one raised flag opens it once and not again in
        // each frame.
        http->isShowPvPReward = false;
        MenuServices::Modes("the player-versus-player reward popup").OpenPVPShowReward();
    }
}

void ScreenMain::OnActive() {
    ScreenBase::OnActive();
    MainGameManager* m = MainGameManager::Instance();
    if (!m) return;
    // While the mark is unset, an activation only sets it; rating is processed from the next
    // activation on. The mark lives in MainGameManager, not in this screen.
    if (m->IsShowedMainScreen)
        if (SettingManager* settings = SettingManager::Instance().get()) settings->ProcessRating();
    m->IsShowedMainScreen = true;
}

void ScreenMain::Init(int totalList, int currentChapter) {
    if (m_BottomGadgetPanel) {
        m_BottomGadgetPanel->InitMiniIconChapter(totalList);
        m_BottomGadgetPanel->SetChapterData(currentChapter);
    }
    if (m_TopGadgetPanel) m_TopGadgetPanel->Init(nullptr);
    if (m_LeftGadgetPanel) m_LeftGadgetPanel->Init();
}

// The right panel judges for itself whether the chapter is playable and may show nothing; the
// other panels move to the chapter in either case.
void ScreenMain::SetCurrentMissionData(int chapterIndex, int missionIndex) {
    if (m_RightGadgetPanel) m_RightGadgetPanel->SetMissionData(chapterIndex, missionIndex);
    if (m_BottomGadgetPanel) m_BottomGadgetPanel->SetChapterData(chapterIndex);
    // Pages and chapters share one numbering, so the chapter index serves as the page index.
    ScrollToPage(chapterIndex);
    if (m_LeftGadgetPanel) m_LeftGadgetPanel->SetChapter(chapterIndex);
}

void ScreenMain::ScrollToPage(int pageIndex) {
    if (m_ChapterScrollView) m_ChapterScrollView->MoveToPage(pageIndex);
}

void ScreenMain::ScrollNextPage() {
    if (m_ChapterScrollView) m_ChapterScrollView->GoNextPage();
}

void ScreenMain::Quit() {
    UlqDebug::Log("QUIT");
    Application::Quit();
}

}  // namespace game

using engine::Behaviour;
using game::ScreenBase;
using game::ScreenMain;
using game::TavikOnOffButton;
TAVIK_REGISTER(ScreenMain, ScreenBase) {
    c.Field("m_TopGadgetPanel", &ScreenMain::m_TopGadgetPanel);
    c.Field("m_BottomGadgetPanel", &ScreenMain::m_BottomGadgetPanel);
    c.Field("m_RightGadgetPanel", &ScreenMain::m_RightGadgetPanel);
    c.Field("m_ChapterScrollView", &ScreenMain::m_ChapterScrollView);
    c.Field("m_LeftGadgetPanel", &ScreenMain::m_LeftGadgetPanel);
    c.Method("ScrollToPage", &ScreenMain::ScrollToPage);
    c.Method("ScrollNextPage", &ScreenMain::ScrollNextPage);
    c.Method("Quit", &ScreenMain::Quit);
    c.Method("DefaultLayout", &ScreenMain::DefaultLayout);
    c.Method("OnPlayLastRecording", &ScreenMain::OnPlayLastRecording);
}
TAVIK_REGISTER(TavikOnOffButton, Behaviour) {
    c.Field("TurnOnLb", &TavikOnOffButton::TurnOnLb);
    c.Field("TurnOffLb", &TavikOnOffButton::TurnOffLb);
    c.Field("SliderTweenPosition", &TavikOnOffButton::SliderTweenPosition);
    c.Field("SliderTweenColor", &TavikOnOffButton::SliderTweenColor);
    // Registered as a property, so that a write goes through SetIsOn instead of straight to a
    // field.
    c.Property("isOn", &TavikOnOffButton::isOn, &TavikOnOffButton::SetIsOn);
    c.Method("SetStatus", &TavikOnOffButton::SetStatus);
    c.Method("OnButtonClick", &TavikOnOffButton::OnButtonClick);
}
