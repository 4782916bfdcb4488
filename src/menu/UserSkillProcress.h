#pragma once
// The older skill-tree screen: the three tree views on one screen, one of them current; it replays
// the current tree's tab when shown, slides its panels in and offers a reset of all trees.
#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {
class UILabel;
class UIButton;
class TweenAlpha;
class TweenPosition;
}  // namespace ui

namespace game {

class UserSkillTree;

class UserSkillProcress : public engine::Behaviour {
public:
    engine::Ref<UserSkillTree> _BasicTree, _AdvanceTree, _CharacterTree, _currentTree;
    engine::Ref<ui::UILabel> lb_systemRight, lb_functionLeft;
    engine::Ref<ui::UIButton> _btn_Reset;
    engine::Ref<ui::TweenAlpha> fadeIn;
    engine::Ref<ui::TweenPosition> leftTweenPosition;
    bool isInitTweenRightTab = false;

    UserSkillTree* CurrentTree() const;
    void InitTree();
    void SetCurrentTree(UserSkillTree* tree);
    // The tab of tree 0 (basic), 1 (advanced) or 2 (character) was chosen.
    void SetCurrentTreeIndex(int tree);
    void OnCurrentTreeClick();
    void Fadein();
    void InitTweenRightTab();
    void OnBtnResetClick();
    void SendRequestResetSkill();
};

}  // namespace game
