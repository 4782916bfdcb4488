#pragma once
// A tree view of the newer skill screens: one unlock tree shown as a tree of node views joined by
// connector lines, built from the "UnlockSystem" table.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "foundation/UlqTree.h"
#include "foundation/UnlockSystemConfig.h"
#include "menu/GUIUserSkillNode.h"

namespace ui {
class UILabel;
}

namespace game {

class GUIContainerUnlockSystem;
class UserSkillDrawConnection;
struct HTTPUnlockUpdateResponse;

class GUIUserSkillTree : public engine::Behaviour {
public:
    using NodeRef = engine::Ref<GUIUserSkillNode>;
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
    engine::Ref<GUIContainerUnlockSystem> _container;

    void Init(GUIContainerUnlockSystem* container);
    template <class E>
    void InitfromConfig(const UnlockSystemTree<E>& tree_config);
    void OnTreeClick();
    void SetCurrentIndexNode(int index);
    std::string SetTitleName(const UnlockSystemConfig* cfg = nullptr);
    void DrawConnectionNode();
    void PlayAnimTree();
    void UpdateFromResponse(const HTTPUnlockUpdateResponse&) {}
    // The first view whose node id is `id` (null when none).
    GUIUserSkillNode* ViewOf(int id) const;
};

}  // namespace game
