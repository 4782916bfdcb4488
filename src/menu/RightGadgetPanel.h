#pragma once
// The right panel of the older main screen: the info tab with the chosen story mission and its
// Start button (energy checked, then the start request), a "new" tab, and the skill-node tab of
// the older skill-tree screen with its Unlock button.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"

namespace ui {
class UILabel;
class UISprite;
class UITexture;
class UIButton;
class TweenPosition;
}  // namespace ui

namespace game {

class TavikOnOffButton;

class RightGadgetPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> groupInfo, groupNew, groupSkillNode;
    engine::Ref<TavikOnOffButton> RecordingOnOffButton;
    engine::Ref<engine::GameObject> ThumbnailGrp;
    int m_CurrentChapterIndex = 0;
    int m_CurrentMissionIndex = 0;
    engine::Ref<ui::TweenPosition> m_TweenPositionSkillNodeTab;
    engine::Ref<ui::UILabel> chapterNumber, missionName, missionDescription;
    engine::Ref<ui::UITexture> chapterAvatar;
    engine::Ref<ui::UILabel> startBtnLabel, skillNode_Name, skillNode_Description, skillNode_BtnUnlockText;
    engine::Ref<ui::UISprite> sp_TopGreen;
    engine::Ref<ui::UIButton> btn_Unlock;
    UnlockTreeEnum _typeTree = UnlockTreeEnum::GUN_BASIC_TREE;
    int _indexSkillNode = 0;
    bool isInitTweenNodeTab = false;

    void SetMissionData(int ChapterIndex, int MisionIndex);
    bool SetChapterData(int chapterIndex);
    void StartBtn_OnClick();
    void SetSkillNodeData(UnlockTreeEnum typeTree, int index, const std::string& nodeName,
                          const std::string& nodeDescription, const std::string& btnUnlockText, bool isOpen);
    void SetTreeData(UnlockTreeEnum typeTree, const std::string& nameTree);
    void UnlockSkillNode_OnClick();
    void TurnOnInfoTab();
    void TurnOnLockTab();
    void TurnOnNewTab();
    void TurnOnSkillNodeTab();
    void PlayAnimSkillNode();
    void SkillNodeSlideIn();
    void ShowThumbnailPopup();
    void HideThumnailPopup();
    engine::Routine AutoHideThumnailPopup(float time);
    void InfoSlideIn() {}
    void InfoSlideOut() {}
    void NewSlideIn() {}
    void NewSlideOut() {}
    void SkillNodeSlideOut() {}
    void MarkShowedthubnail() {}

    void Start() override;

private:
    void Describe(const engine::Ref<ui::UILabel>& label, const std::string& text);
};

}  // namespace game
