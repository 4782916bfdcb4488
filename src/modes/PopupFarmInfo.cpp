/*
 * Opens the farm popup and carries a farm start from the energy check to the scene load. Go starts
 * the picture animation and sends the request; the answer reaches the animation through
 * mShouldStopRolling and mSceneNameMission, which StopRollingAnimAtMission fills and the
 * RollingImage coroutine checks after each flip. Update runs beside them and writes the finding or
 * found text, choosing by mRolling. Go and the close button are hidden from the moment the request
 * is sent.
 */
#include "modes/PopupFarmInfo.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "foundation/ConfigManager.h"
#include "foundation/RandomHelper.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "modes/SideModeHelpers.h"
#include "modes/SideModeOperations.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/screens/MainGUIManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupFarmInfo>& PopupFarmInfo::instance() {
    return World::Current().Singleton<PopupFarmInfo>();
}

PopupFarmInfo* PopupFarmInfo::Create(int chapterIndex) {
    if (instance()) DestroyPopup();
    Track("FarmOpen");
    return OpenInstance<PopupFarmInfo>(instance(), "PopupFarmInfo",
                                       [&](PopupFarmInfo& p) { p.SetInfo(chapterIndex); });
}

void PopupFarmInfo::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupFarmInfo::SetInfo(int chapter) {
    sidemodes::SetText(lb_Title, Text("PopupFarmInfo_Title"));
    SetTypedText(lb_Description, Text("PopupFarmInfo_Description"));
    sidemodes::SetText(lb_btn_go, Text("PopupFarmInfo_BtnGo"));
    const OtherConfig* other = Other();
    sidemodes::SetText(lb_btn_staminaNeed, std::to_string(other ? other->FarmMissionTheLuc : 0));
    chapterIndex = chapter;
    menu::SetActive(_groupTest, false);
    menu::SetActive(GoBtnObj, true);
    menu::SetActive(CloseBtnObj, true);
    menu::SetActive(RollingListObj, false);
}

// Leaves the scene name for the running animation, which ends at the first flip where this flag is
// set and the minimum time has passed. An empty name is ignored, so the pictures roll on instead
// of settling on a scene that has no name.
void PopupFarmInfo::StopRollingAnimAtMission(const std::string& missionName) {
    if (missionName.empty()) return;
    mShouldStopRolling = true;
    mSceneNameMission = missionName;
}

void PopupFarmInfo::OnGoClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) Tutorial::Next();
    const OtherConfig* other = Other();
    // With too little energy the popup stays open with its buttons untouched, and neither the
    // animation nor the request starts. Without the table the cost counts as 0.
    if (EnergyShort(other ? other->FarmMissionTheLuc : 0)) {
        OpenEnergyPopup();
        return;
    }
    menu::SetActive(GoBtnObj, false);
    menu::SetActive(CloseBtnObj, false);
    menu::SetActive(RollingListObj, true);
    // Started before the request because the coroutine begins by clearing the stop flag and the
    // scene name; clearing them after an answer had arrived would lose it.
    StartCoroutine(RollingImage());
    sidemodes::StartMission(MISSION_TYPE::FARM);
}

Routine PopupFarmInfo::RollingImage() {
    mShouldStopRolling = false;
    mSceneNameMission.clear();
    mRolling = true;
    const float flip = mNormalTime;
    float rolled = 0;
    const auto& table = ConfigManager::instance().FarmMissionCfgList();
    // An empty table costs only the pictures: the loop still waits for the answer and the mission
    // still loads.
    const bool pictures = table && !table->empty();
    if (!pictures)
        Log::Warn("PopupFarmInfo: the farm table is empty: the finding animation shows no picture");
    while (true) {
        if (pictures) SetSprite(RollingSprite, ListExt::randomElement(*table).SceneName);
        co_await WaitForSeconds{flip};
        // Adds up the nominal waits, not measured time. With flips of 0.1 and a minimum of 1,
        // about ten pictures pass even if the answer came at once; a later answer ends the loop at
        // the next check.
        rolled += flip;
        if (mShouldStopRolling && rolled >= TimeMinRolling) break;
    }
    mRolling = false;
    SetSprite(RollingSprite, mSceneNameMission);
    sidemodes::SetText(FindingMissionLb, Text("FoundFarmMission"));
    co_await WaitForSeconds{TimeDelayAfterFoundMission};
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance())
        loading->LoadScene(mSceneNameMission);
    else
        SceneManager::LoadScene(mSceneNameMission);
    MainGUIManager::setScreen(GAME_SCREEN::ScreeenInGame);
}

void PopupFarmInfo::Update() {
    // showTut lets this step advance the tutorial once per popup, not on each frame.
    if (!showTut && Tutorial::IsShowing("Tut_Farm")) {
        Tutorial::Next();
        showTut = true;
    }
    if (mRolling) {
        mFindingLabelUpdateTime += Time::deltaTime();
        if (mFindingLabelUpdateTime >= 0.4f) {
            mFindingLabelUpdateTime = 0;
            // Cycles 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1; the label gains a dot every 0.4
            // seconds, then starts over.
            mFindingLbDot = mFindingLbDot % 3 + 1;
        }
        const char* dots = mFindingLbDot == 3 ? " ..." : mFindingLbDot == 2 ? " .." : " .";
        sidemodes::SetText(FindingMissionLb, Text("FindingFarmMission") + dots);
    } else if (mShouldStopRolling) {
        sidemodes::SetText(FindingMissionLb, Text("FoundFarmMission"));
    }
}

void PopupFarmInfo::OnCloseClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupFarmInfo;
TAVIK_REGISTER(PopupFarmInfo, PopupBase) {
    c.Field("lb_Title", &PopupFarmInfo::lb_Title);
    c.Field("lb_Description", &PopupFarmInfo::lb_Description);
    c.Field("lb_btn_go", &PopupFarmInfo::lb_btn_go);
    c.Field("lb_btn_staminaNeed", &PopupFarmInfo::lb_btn_staminaNeed);
    c.Field("RollingListObj", &PopupFarmInfo::RollingListObj);
    c.Field("GoBtnObj", &PopupFarmInfo::GoBtnObj);
    c.Field("CloseBtnObj", &PopupFarmInfo::CloseBtnObj);
    c.Field("RollingSprite", &PopupFarmInfo::RollingSprite);
    c.Field("FindingMissionLb", &PopupFarmInfo::FindingMissionLb);
    c.Field("TimeDelayAfterFoundMission", &PopupFarmInfo::TimeDelayAfterFoundMission);
    c.Field("TimeMinRolling", &PopupFarmInfo::TimeMinRolling);
    c.Field("mNormalTime", &PopupFarmInfo::mNormalTime);
    c.Field("_groupTest", &PopupFarmInfo::_groupTest);
    c.Method("OnGoClick", &PopupFarmInfo::OnGoClick);
    c.Method("OnCloseClick", &PopupFarmInfo::OnCloseClick);
    c.Method("OnBackBtnClick", &PopupFarmInfo::OnBackBtnClick);
}
