/*
 * Switches the panel between its three groups and fills the one in use. SetMissionData stores the
 * chosen mission, writes its texts and ends in TurnOnInfoTab, or hides all groups when the chapter
 * cannot be played; StartBtn_OnClick later sends the stored indices. SetSkillNodeData likewise
 * stores the tree and index that UnlockSkillNode_OnClick requests, while TurnOnSkillNodeTab shows
 * that group and slides it in. The thumbnail group is independent of the tabs and is closed again
 * by a coroutine.
 */
#include "menu/RightGadgetPanel.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/AutoType.h"
#include "foundation/UlqDebug.h"
#include "menu/ChapterItem.h"
#include "menu/GUIMissionIcon.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/ScreenMain.h"
#include "net/HTTP.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UIWidget.h"

namespace game {

using namespace engine;

// Groups that were not assigned are taken from the panel's children by position, so the order of
// the first three children matters: info, new, skill node.
void RightGadgetPanel::Start() {
    Transform* t = transform();
    // Gives null when there are too few children: with two of them, index 2 finds nothing and
    // groupSkillNode stays null.
    auto child = [t](int i) -> GameObject* {
        return t->childCount() > i ? t->GetChild(i)->gameObject() : nullptr;
    };
    if (!groupInfo) groupInfo = child(0);
    if (!groupNew) groupNew = child(1);
    if (!groupSkillNode) groupSkillNode = child(2);
}

// The index is stored before the checks, so a refused chapter becomes the current one too. The
// result is true only for an open chapter that the table knows and that has at least one mission.
bool RightGadgetPanel::SetChapterData(int chapterIndex) {
    m_CurrentChapterIndex = chapterIndex;
    const ChapterConfig* cfg = menu::ChapterCfg(chapterIndex);
    return ChapterItem::isOpenChapter(chapterIndex) && cfg && !cfg->ListMission.empty();
}

// A label with an AutoType gets its text through that component, any other label directly.
void RightGadgetPanel::Describe(const Ref<ui::UILabel>& label, const std::string& text) {
    if (!label) return;
    if (auto* typer = label->gameObject()->GetComponent<AutoType>())
        typer->SetText(text, true);
    else
        label->SetText(text);
}

void RightGadgetPanel::SetMissionData(int chapter, int mission) {
    // For a refused chapter m_CurrentMissionIndex and the texts keep their former values; only the
    // groups are hidden.
    if (!SetChapterData(chapter)) {
        TurnOnLockTab();
        return;
    }
    m_CurrentMissionIndex = mission;
    // The player sees chapters counted from 1, while the text keys below count from 0: chapter 0
    // is shown as 1 but looked up as "Chapter_0_...".
    menu::SetText(chapterNumber, menu::Text("ChapterLb") + " " + std::to_string(chapter + 1));
    menu::SetText(missionName, menu::Text(fmt::format("Chapter_{}_Mission_{}", chapter, mission)));
    Describe(missionDescription,
             menu::Text(fmt::format("Chapter_{}_Mission_{}_Discription", chapter, mission)));
    // Without a table entry the former picture stays and the problem is logged.
    if (const ChapterMissionConfig* cfg = menu::MissionCfg(chapter, mission))
        menu::SetTexture(chapterAvatar.get(), std::string(GUIMissionIcon::kTextureFolder) + cfg->IconImg);
    else
        Log::Warn("RightGadgetPanel: the \"Chapter\" table has no mission {} of chapter {}", mission,
                  chapter);
    const OtherConfig* other = menu::Other();
    // The caption and the energy cost share one label, with three spaces between them.
    menu::SetText(startBtnLabel, menu::Text("StartBtnLabel") + "   " +
                                     std::to_string(other ? other->StoryMissionTheLuc : 0));
    // This comes last because TurnOnInfoTab decides from the chapter and mission indices stored
    // above.
    TurnOnInfoTab();
}

void RightGadgetPanel::TurnOnInfoTab() {
    const ChapterConfig* cfg = menu::ChapterCfg(m_CurrentChapterIndex);
    const ChapterInfo* record = menu::ChapterRecord(m_CurrentChapterIndex);
    // The mission index must lie below the length of the list: with 5 missions, index 4 is shown
    // and 5 is not. The player's own record must also exist and be unlocked. If a condition fails,
    // the info group is hidden along with the other two, which leaves the panel empty.
    const bool show = cfg && !cfg->ListMission.empty() &&
                      m_CurrentMissionIndex < static_cast<int>(cfg->ListMission.size()) && record &&
                      !record->IsChapterLock();
    menu::SetActive(groupInfo, show);
    menu::SetActive(groupNew, false);
    menu::SetActive(groupSkillNode, false);
}

void RightGadgetPanel::TurnOnLockTab() {
    menu::SetActive(groupInfo, false);
    menu::SetActive(groupNew, false);
    menu::SetActive(groupSkillNode, false);
}

void RightGadgetPanel::TurnOnNewTab() {
    menu::SetActive(groupInfo, false);
    menu::SetActive(groupNew, true);
    menu::SetActive(groupSkillNode, false);
}

void RightGadgetPanel::TurnOnSkillNodeTab() {
    menu::SetActive(groupInfo, false);
    menu::SetActive(groupNew, false);
    menu::SetActive(groupSkillNode, true);
    SkillNodeSlideIn();
}

void RightGadgetPanel::StartBtn_OnClick() {
    UlqDebug::Log("StartBtn_OnClick");
    const GamerInfo* g = menu::Profile();
    const OtherConfig* other = menu::Other();
    // The same test as in PopupStartCampaign: a missing profile counts as 0 energy, a missing
    // configuration as a cost of 0, and energy equal to the cost is enough.
    if ((g ? g->TheLuc : 0) < (other ? other->StoryMissionTheLuc : 0)) {
        MenuServices::Modes("the energy popup").OpenEnergy();
        return;
    }
    HTTP* http = menu::Client();
    if (!http) return;
    HTTPStartMissionRequest request;
    request.ChapterIdx = m_CurrentChapterIndex;
    request.MissionIdx = m_CurrentMissionIndex;
    request.Type = MISSION_TYPE::STORY;
    http->StartMission(std::move(request));
}

void RightGadgetPanel::SetSkillNodeData(UnlockTreeEnum typeTree, int index, const std::string& nodeName,
                                        const std::string& nodeDescription, const std::string& btnUnlockText,
                                        bool isOpen) {
    // Kept for UnlockSkillNode_OnClick, which has no arguments and requests whatever node was set
    // last.
    _typeTree = typeTree;
    _indexSkillNode = index;
    // nodeName is a text key and is looked up here, whereas nodeDescription and btnUnlockText must
    // arrive as finished texts.
    menu::SetText(skillNode_Name, menu::Text(nodeName));
    Describe(skillNode_Description, nodeDescription);
    menu::SetText(skillNode_BtnUnlockText, btnUnlockText);
    // A node that is already open has nothing to unlock, so its button is hidden.
    menu::SetActive(btn_Unlock, !isOpen);
    PlayAnimSkillNode();
}

// Shows a whole tree rather than one node. nameTree is displayed as given, while the description
// is looked up under the enum's name followed by "_Des". _indexSkillNode keeps its former value,
// and the Unlock button is hidden because no node is chosen.
void RightGadgetPanel::SetTreeData(UnlockTreeEnum typeTree, const std::string& nameTree) {
    _typeTree = typeTree;
    menu::SetText(skillNode_Name, nameTree);
    Describe(skillNode_Description, menu::Text(std::string(EnumName(typeTree)) + "_Des"));
    menu::SetActive(btn_Unlock, false);
    PlayAnimSkillNode();
}

void RightGadgetPanel::PlayAnimSkillNode() {
    if (!sp_TopGreen) return;
    if (auto* t = sp_TopGreen->gameObject()->GetComponent<ui::TweenScale>()) menu::PlayTween(t, true, true);
}

void RightGadgetPanel::SkillNodeSlideIn() {
    if (!groupSkillNode) return;
    // The tween is built on first use and then reused; it is built again if the component has gone
    // in the meantime.
    if (!isInitTweenNodeTab || !m_TweenPositionSkillNodeTab) {
        if (m_TweenPositionSkillNodeTab) Destroy(m_TweenPositionSkillNodeTab.get());
        m_TweenPositionSkillNodeTab = nullptr;
        // The widget's width sets the length of the slide. Without a widget no tween is made, the
        // group appears in place, and the next call tries again because the flag stays false.
        if (auto* widget = groupSkillNode->GetComponent<ui::UIWidget>()) {
            auto* t = groupSkillNode->AddComponent<ui::TweenPosition>();
            // The present position is taken as the resting place, so it must be read before a
            // tween has moved the group. With x at 100 and a width of 300, the slide runs from 400
            // to 100.
            const Vector3 p = groupSkillNode->transform()->localPosition();
            t->from = p + Vector3{static_cast<float>(widget->width()), 0, 0};
            t->to = p;
            t->duration = 0.25f;
            t->delay = 0.1f;
            t->method = ui::UITweener::Method::EaseInOut;
            m_TweenPositionSkillNodeTab = t;
            isInitTweenNodeTab = true;
        }
    }
    if (m_TweenPositionSkillNodeTab) menu::PlayTween(m_TweenPositionSkillNodeTab.get(), true, true);
}

void RightGadgetPanel::UnlockSkillNode_OnClick() {
    // The tutorial moves on when the button is pressed, before the request is made and whatever
    // its outcome.
    if (Tutorial::IsShowing("C1L4", -1, 3)) Tutorial::Next();
    menu::RequestUnlockSkill(_typeTree, _indexSkillNode);
}

void RightGadgetPanel::ShowThumbnailPopup() {
    if (!ThumbnailGrp) return;
    auto* tween = ThumbnailGrp->GetComponent<ui::TweenPosition>();
    // The tween is reset before the group becomes active, so that the group does not first appear
    // at the place where the last run ended.
    if (tween) tween->ResetToBeginning();
    ThumbnailGrp->SetActive(true);
    if (tween) menu::PlayTween(tween, true, false);
    // On an inactive or disabled panel no coroutine is started, and the group stays visible until
    // HideThumnailPopup is called.
    if (isActiveAndEnabled()) StartCoroutine(AutoHideThumnailPopup(10));
}

Routine RightGadgetPanel::AutoHideThumnailPopup(float time) {
    co_await WaitForSeconds{time};
    // The group is tested again after the wait, since it may have been destroyed in the meantime.
    if (ThumbnailGrp)
        if (auto* tween = ThumbnailGrp->GetComponent<ui::TweenPosition>())
            menu::PlayTween(tween, false, false);
    // Leaves the closing tween time to play before the group is switched off. With a time of 10
    // the group disappears after about 10.5 seconds.
    co_await WaitForSeconds{0.5f};
    HideThumnailPopup();
}

void RightGadgetPanel::HideThumnailPopup() {
    menu::SetActive(ThumbnailGrp, false);
}

}  // namespace game

using engine::Behaviour;
using game::RightGadgetPanel;
// The current indices, the chosen tree and node, and the slide tween are left out, as the methods
// above set them at run time.
TAVIK_REGISTER(RightGadgetPanel, Behaviour) {
    c.Field("groupInfo", &RightGadgetPanel::groupInfo);
    c.Field("groupNew", &RightGadgetPanel::groupNew);
    c.Field("groupSkillNode", &RightGadgetPanel::groupSkillNode);
    c.Field("RecordingOnOffButton", &RightGadgetPanel::RecordingOnOffButton);
    c.Field("ThumbnailGrp", &RightGadgetPanel::ThumbnailGrp);
    c.Field("chapterNumber", &RightGadgetPanel::chapterNumber);
    c.Field("missionName", &RightGadgetPanel::missionName);
    c.Field("missionDescription", &RightGadgetPanel::missionDescription);
    c.Field("chapterAvatar", &RightGadgetPanel::chapterAvatar);
    c.Field("startBtnLabel", &RightGadgetPanel::startBtnLabel);
    c.Field("skillNode_Name", &RightGadgetPanel::skillNode_Name);
    c.Field("skillNode_Description", &RightGadgetPanel::skillNode_Description);
    c.Field("skillNode_BtnUnlockText", &RightGadgetPanel::skillNode_BtnUnlockText);
    c.Field("sp_TopGreen", &RightGadgetPanel::sp_TopGreen);
    c.Field("btn_Unlock", &RightGadgetPanel::btn_Unlock);
    c.Method("StartBtn_OnClick", &RightGadgetPanel::StartBtn_OnClick);
    c.Method("UnlockSkillNode_OnClick", &RightGadgetPanel::UnlockSkillNode_OnClick);
    c.Method("TurnOnInfoTab", &RightGadgetPanel::TurnOnInfoTab);
    c.Method("TurnOnLockTab", &RightGadgetPanel::TurnOnLockTab);
    c.Method("TurnOnNewTab", &RightGadgetPanel::TurnOnNewTab);
    c.Method("TurnOnSkillNodeTab", &RightGadgetPanel::TurnOnSkillNodeTab);
    c.Method("ShowThumbnailPopup", &RightGadgetPanel::ShowThumbnailPopup);
    c.Method("HideThumnailPopup", &RightGadgetPanel::HideThumnailPopup);
    c.Method("InfoSlideIn", &RightGadgetPanel::InfoSlideIn);
    c.Method("InfoSlideOut", &RightGadgetPanel::InfoSlideOut);
    c.Method("NewSlideIn", &RightGadgetPanel::NewSlideIn);
    c.Method("NewSlideOut", &RightGadgetPanel::NewSlideOut);
    c.Method("SkillNodeSlideOut", &RightGadgetPanel::SkillNodeSlideOut);
    c.Method("MarkShowedthubnail", &RightGadgetPanel::MarkShowedthubnail);
}
