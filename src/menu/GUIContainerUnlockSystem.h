#pragma once
// The skill-tree screen of the hub: the three unlock trees arranged in six display tiers with their
// tabs, the detail area of the selected node or tree, the unlock and reset buttons, and the slides
// of its two groups. The server performs the unlocks and the reset; this screen shows the state,
// sends the requests and shows their results.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class CenterGadgetPanel;
class GUIUserSkillTier;
struct HTTPUnlockUpdateResponse;

class GUIContainerUnlockSystem : public engine::Behaviour {
public:
    static constexpr int kTierCount = 6;

    std::vector<engine::Ref<GUIUserSkillTier>> list_contentTiers;
    std::vector<engine::Ref<engine::GameObject>> list_btnTiers;
    engine::Ref<ui::UILabel> lb_title;
    engine::Ref<GUIUserSkillTier> _currentTier;
    UnlockTreeEnum _typeTree = UnlockTreeEnum::GUN_BASIC_TREE;
    int _indexSkillNode = 0;
    engine::Ref<ui::UILabel> skillNode_Name, skillNode_Description, skillNode_btnUnlock_battlePoint;
    engine::Ref<ui::UISprite> sp_TopGreen;
    engine::Ref<engine::GameObject> btn_Unlock;
    engine::Ref<engine::GameObject> left_group, right_group;
    engine::Color color_unlock_1{0, 1, 0, 1};
    engine::Color color_unlock_2{1, 0, 0, 1};
    int bpNeedToUnlock = 0;
    bool isInitTweenLeftTab = false;
    bool isInitTweenRightTab = false;

    void Init(CenterGadgetPanel* centerGadget);
    void Display();
    void SetCurrentTier(GUIUserSkillTier* tier);
    // The tier tab with that number (1 to 6) was switched on.
    void SetCurrentTierIndex(int tier);
    void SetSkillNodeData(UnlockTreeEnum typeTree, int index, const std::string& nodeName,
                          const std::string& nodeDescription, int bp_need, bool isOpen);
    void SetTreeData(UnlockTreeEnum typeTree, const std::string& nameTree);
    void OnClick_UnlockSkillNode();
    void OnBtnResetClick();
    void SendRequestResetSkill();
    void UpdateFromResponse(int unlockTier, const std::string& unlockNodeName);
    void OnCurrentTierNodeClick();
    void OnReset();
    static int GetLatestTierIndex();
    void InitTweenLeftTab();
    void InitTweenRightTab();
    void PlayAnimLeft();
    void PlayAnimRight();
    void ResettAnimLeft();
    void ResettAnimRight();
    void PlayAnimSkillNode();

    void Start() override;
    void OnDisable() override;

private:
    // Tabs of tiers 1 to latest + 1 shown, the tab of the latest tier switched on.
    void ApplyTabs(bool hideBeyond);
    void Describe(const std::string& text);
};

}  // namespace game
