#pragma once
// A tree view of the older skill-tree screen: one unlock tree drawn node by node with its lines,
// states and grow-in animation; its tab click fills the older main screen's right panel.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/UlqTree.h"
#include "foundation/UnlockSystemConfig.h"
#include "menu/UserSkillNode.h"

namespace ui {
class UILabel;
}

namespace game {

class UserSkillDrawConnection;
struct HTTPUnlockUpdateResponse;

class UserSkillTree : public engine::Behaviour {
public:
    using NodeRef = engine::Ref<UserSkillNode>;
    using ViewTree = UlqDataStructure::UlqTree<NodeRef>;
    using TreeNode = UlqDataStructure::UlqNode<NodeRef>;
    using TreeNodePtr = TreeNode::Ptr;

    engine::Ref<ui::UILabel> lb_nameTree;
    std::vector<NodeRef> m_listNode;
    std::optional<ViewTree> treeSkill;
    engine::Ref<UserSkillDrawConnection> drawConnectNode;
    UnlockTreeEnum TreeType = UnlockTreeEnum::GUN_BASIC_TREE;
    int currentIndexNode = 0;
    engine::Ref<ui::UILabel> lbTabName;

    void Init();
    template <class E>
    void InitfromConfig(const UnlockSystemTree<E>& tree_config);
    void DrawConnectionNode();
    void PlayAnimTree();
    void SetCurrentIndexNode(int index);
    std::string SetTitleName(const UnlockSystemConfig* cfg = nullptr);
    void OnTreeClick();
    void UpdateFromResponse(const HTTPUnlockUpdateResponse&) {}
    UserSkillNode* ViewOf(int id) const;
};

}  // namespace game
