/*
 * Builds a strip of farm missions and lets the player page through it and start one. Create fills
 * the texts, then Init clones an icon per open mission and schedules the first selection.
 * Selecting goes through the icon's own OnClick, while centring moves the panel separately.
 * Positions in the strip are child indices, where child 0 is the hidden template, so they differ
 * from _missionIndex, which is what StartMission sends.
 */
#include "modes/PopupCycleInfo.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/AutoType.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "modes/CycleMissionIcon.h"
#include "modes/SideModeHelpers.h"
#include "modes/SideModeOperations.h"
#include "net/HTTP.h"
#include "ui/SpringPanel.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

namespace {
// Held by the World rather than by the popup, so the name outlives each popup instance.
struct CycleSceneName : EngineSystem {
    explicit CycleSceneName(World&) {}
    std::string value;
};
}  // namespace

Ref<PopupCycleInfo>& PopupCycleInfo::instance() {
    return World::Current().Singleton<PopupCycleInfo>();
}

std::string& PopupCycleInfo::SceneName() {
    return World::Current().GetSystem<CycleSceneName>().value;
}

PopupCycleInfo* PopupCycleInfo::Create() {
    return OpenInstance<PopupCycleInfo>(instance(), "PopupCycleInfo", [](PopupCycleInfo& p) {
        p.SetInfo();
        p.Init();
    });
}

void PopupCycleInfo::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupCycleInfo::SetInfo() {
    const GamerInfo* g = Profile();
    // FarmIndex counts from 0 and the shown level from 1: a FarmIndex of 2 gives level 3, and the
    // description names levels 3 and 4.
    _level = (g ? g->FarmIndex : 0) + 1;
    sidemodes::SetText(lb_Cycle_Title, Format("Cycle_Title", _level));
    const std::string info = Format("Cycle_Des", _level, _level + 1);
    sidemodes::SetText(lb_Info, info);
    // The typing component keeps its own copy of the text, so it is given the same string as the
    // label.
    if (lb_Info)
        if (auto* typer = lb_Info->gameObject()->GetComponent<AutoType>()) typer->context = info;
    sidemodes::SetText(lb_btnGo, Text("Cycle_BtnGo"));
}

void PopupCycleInfo::SetEnergy() {
    sidemodes::SetText(lb_energy, std::to_string(_energy));
}

// Icons are added without removing earlier ones, so this should run once for each popup instance.
void PopupCycleInfo::Init() {
    const OtherConfig* other = Other();
    _energy = other ? other->FarmMissionTheLuc : 0;
    SetEnergy();
    HTTP* http = Client();
    const ChapterInfo* cleared = http ? http->UserInfo().GetLastestClearedChapter() : nullptr;
    if (!cleared) Log::Warn("PopupCycleInfo: no cleared chapter: no farm mission is shown");
    const auto& table = ConfigManager::instance().FarmMissionCfgList();
    if (cleared && table && _rootMissions && _prefabMission) {
        float x = kFirstIconX;
        for (const FarmMissionConfig& row : *table) {
            // Skipped rows do not advance x, so the shown icons stay evenly spaced: -257, -89, 79
            // and so on.
            if (row.Chapter > cleared->ChapterIdx) continue;
            GameObject* go = Instantiate(_prefabMission.get(), _rootMissions->transform());
            go->SetName(row.SceneName);
            go->SetActive(true);
            if (auto* icon = go->GetComponent<CycleMissionIcon>()) icon->Init(row.GetIdx(), SceneName());
            if (auto* label = go->GetComponentInChildren<ui::UILabel>(true))
                label->gameObject()->SetActive(false);
            go->transform()->SetLocalPosition({x, 0, 0});
            x += kIconStep;
        }
    }
    // The template is hidden after the cloning, and each clone is switched on explicitly, so
    // neither depends on the template's own state.
    menu::SetActive(_prefabMission, false);
    Invoke("SelectNearestUnClearMission", kSelectDelay);
}

// A missing root gives 0, which makes the bounds checks in SelectChild and CenterElement fail
// before they dereference it.
int PopupCycleInfo::ChildCount() const {
    return _rootMissions ? _rootMissions->transform()->childCount() : 0;
}

void PopupCycleInfo::SelectChild(int child) {
    if (child < 0 || child >= ChildCount()) return;
    if (auto* icon =
            _rootMissions->transform()->GetChild(child)->gameObject()->GetComponent<CycleMissionIcon>())
        icon->OnClick();
}

void PopupCycleInfo::SelectNearestUnClearMission() {
    const int count = ChildCount();
    // A count of 1 is the template alone.
    if (count < 2) {
        Log::Warn("PopupCycleInfo: no farm mission in the strip: nothing to select");
        return;
    }
    // Every mission done: the first real icon, never the hidden template at position 0.
    int pick = 1;
    // The scan goes from left to right and stops at the first open mission. With children
    // template, done, done, open it picks 3.
    for (int i = 1; i < count; ++i) {
        auto* icon = _rootMissions->transform()->GetChild(i)->gameObject()->GetComponent<CycleMissionIcon>();
        if (icon && !icon->_done) {
            pick = i;
            break;
        }
    }
    SelectChild(pick);
    CenterElement(pick);
}

void PopupCycleInfo::CenterElement(int idx) {
    if (!_panel || idx < 0 || idx >= ChildCount()) return;
    const Vector3 p = _rootMissions->transform()->GetChild(idx)->localPosition();
    // The panel moves opposite to the icon's offset: an icon at x = 79 is centred by moving the
    // panel to x = -79.
    ui::SpringPanel::Begin(_panel.get(), {-p.x, -p.y, -p.z}, 8);
}

void PopupCycleInfo::SelectAndCenter(int child, int centerOffset) {
    SelectChild(child);
    // _missionIndex is read after SelectChild, so a change made by the icon's OnClick counts here.
    // A negative offset means centring on the child itself, which is also the fallback when the
    // computed position is outside the strip.
    const int center = centerOffset < 0 ? child : _missionIndex + centerOffset;
    CenterElement(center >= 0 && center < ChildCount() ? center : child);
}

bool PopupCycleInfo::PagingBlocked() const {
    return (Tutorial::Exists() && Tutorial::Showing()) || nextBtnDelay;
}

void PopupCycleInfo::RestPaging() {
    // Paging stays blocked until ResetDelay runs, so quick repeated clicks do not stack up page
    // steps.
    nextBtnDelay = true;
    Invoke("ResetDelay", kPagingRest);
}

void PopupCycleInfo::OnNextBtnClick() {
    if (PagingBlocked()) return;
    // With the template at child 0, mission 2 sits at child 3, so adding 5 reaches child 7, which
    // is mission 6. The test keeps the target inside the strip: with 10 children, mission 4 goes
    // to child 9, and mission 5 takes the other branch to the last child.
    if (_missionIndex < ChildCount() - 5)
        SelectAndCenter(_missionIndex + 5, 1);
    else
        SelectAndCenter(ChildCount() - 1, -1);
    RestPaging();
}

void PopupCycleInfo::OnPreviousBtnClick() {
    if (PagingBlocked()) return;
    // Subtracting 3 goes four missions back for the same reason: from mission 6 to child 3, which
    // is mission 2. At mission 3 or lower the first real icon, child 1, is chosen.
    if (_missionIndex > 3)
        SelectAndCenter(_missionIndex - 3, 1);
    else
        SelectAndCenter(1, -1);
    RestPaging();
}

void PopupCycleInfo::OnClick_BtnGo() {
    if (Tutorial::Exists() && Tutorial::Showing()) Tutorial::Next();
    StartMission();
}

void PopupCycleInfo::StartMission() {
    const OtherConfig* other = Other();
    if (EnergyShort(other ? other->FarmMissionTheLuc : 0)) {
        OpenEnergyPopup();
        return;
    }
    // The qualifier is required, because the member StartMission hides the namespace function of
    // the same name.
    sidemodes::StartMission(MISSION_TYPE::FARM, _missionIndex);
}

// A debug aid; without the developer tools the button does nothing.
void PopupCycleInfo::OnClick_BtnCheat() {
#ifdef TAVIK_DEVTOOLS
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    // Only the kept scene name changes; _missionIndex stays, so Go still sends the same mission.
    SceneName() = "Cabin";
#else
    UlqDebug::Log("PopupCycleInfo: the cheat button needs a build with the developer tools");
#endif
}

void PopupCycleInfo::OnCancelButtonClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

void PopupCycleInfo::OnBackBtnClick() {
    OnCancelButtonClick();
}

void PopupCycleInfo::Update() {
    // Checked on every update because the tutorial step may appear after the popup has opened.
    // showTut limits the advance to one per popup instance.
    if (!showTut && Tutorial::IsShowing("Tut_Farm")) {
        Tutorial::Next();
        showTut = true;
    }
}

}  // namespace game

using game::PopupBase;
using game::PopupCycleInfo;
TAVIK_REGISTER(PopupCycleInfo, PopupBase) {
    c.Field("lb_Cycle_Title", &PopupCycleInfo::lb_Cycle_Title);
    c.Field("lb_Info", &PopupCycleInfo::lb_Info);
    c.Field("lb_energy", &PopupCycleInfo::lb_energy);
    c.Field("lb_btnGo", &PopupCycleInfo::lb_btnGo);
    c.Field("_rootMissions", &PopupCycleInfo::_rootMissions);
    c.Field("_prefabMission", &PopupCycleInfo::_prefabMission);
    c.Field("_panel", &PopupCycleInfo::_panel);
    // This method and ResetDelay are also named by string in the Invoke calls, so a rename has to
    // cover both places.
    c.Method("SelectNearestUnClearMission", &PopupCycleInfo::SelectNearestUnClearMission);
    c.Method("ResetDelay", &PopupCycleInfo::ResetDelay);
    c.Method("OnClick_BtnGo", &PopupCycleInfo::OnClick_BtnGo);
    c.Method("OnNextBtnClick", &PopupCycleInfo::OnNextBtnClick);
    c.Method("OnPreviousBtnClick", &PopupCycleInfo::OnPreviousBtnClick);
    c.Method("OnCancelButtonClick", &PopupCycleInfo::OnCancelButtonClick);
    c.Method("OnClick_BtnCheat", &PopupCycleInfo::OnClick_BtnCheat);
    c.Method("OnBackBtnClick", &PopupCycleInfo::OnBackBtnClick);
}
