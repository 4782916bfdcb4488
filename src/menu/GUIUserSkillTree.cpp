/*
 * Runs the view of one unlock tree, leaving filling, drawing and walking the nodes to the
 * skilltree helpers. Init stores the container and builds the tree from the config; connectors and
 * the tree animation both start at the root of treeSkill and do nothing until it exists. A click
 * passes the tree's type and title to the container, then plays the animation.
 */
#include "menu/GUIUserSkillTree.h"

#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/SkillTreeBuild.h"
#include "menu/UserSkillDrawConnection.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

// The body of this template is in a .cpp, so other translation units can use it only for types
// instantiated here.
template <class E>
void GUIUserSkillNode::InitInfo(const UnlockSystemTreeNode<E>& cfg, UnlockTreeEnum type,
                                GUIUserSkillTree* tree) {
    skilltree::FillNode(*this, cfg, type, tree);
}

template <class E>
void GUIUserSkillTree::InitfromConfig(const UnlockSystemTree<E>& tree_config) {
    skilltree::InitfromConfig(*this, tree_config);
}

void GUIUserSkillTree::Init(GUIContainerUnlockSystem* container) {
    // Stored before the config check, so OnTreeClick can still reach the container without a
    // config.
    _container = container;
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    if (!cfg) return;
    skilltree::InitFromTable(*this, *cfg);
}

GUIUserSkillNode* GUIUserSkillTree::ViewOf(int id) const {
    // Ids are compared, not positions, so the order of m_listNode matters only if two views share
    // an id.
    for (const NodeRef& n : m_listNode)
        if (n && n->_index == id) return n.get();
    return nullptr;
}

void GUIUserSkillTree::SetCurrentIndexNode(int index) {
    skilltree::SetCurrentIndexNode(*this, index);
}

// The config argument is ignored: TreeType alone picks the title key. The text is returned so that
// OnTreeClick can reuse it for the tab label and the container.
std::string GUIUserSkillTree::SetTitleName(const UnlockSystemConfig*) {
    std::string name = menu::Text(skilltree::TitleKey(TreeType));
    menu::SetText(lb_nameTree, name);
    return name;
}

void GUIUserSkillTree::DrawConnectionNode() {
    if (!drawConnectNode || !treeSkill) return;
    skilltree::DrawConnections<GUIUserSkillTree>(treeSkill->Root(), *drawConnectNode);
}

void GUIUserSkillTree::PlayAnimTree() {
    if (treeSkill) skilltree::PlayAnimTreeDFS<GUIUserSkillTree>(treeSkill->Root(), 0);
}

void GUIUserSkillTree::OnTreeClick() {
    UlqDebug::CLog({"OnTreeClick", gameObject()->name()});
    const std::string name = SetTitleName(menu::UnlockCfg());
    menu::SetText(lbTabName, name);
    if (_container) _container->SetTreeData(TreeType, name);
    PlayAnimTree();
    if (Tutorial::IsShowing("C1L4", 0.5f, 1)) Tutorial::AtIndex(2);
}

}  // namespace game

using engine::Behaviour;
using game::GUIUserSkillTree;
TAVIK_REGISTER(GUIUserSkillTree, Behaviour) {
    c.Field("lb_nameTree", &GUIUserSkillTree::lb_nameTree);
    c.Field("m_listNode", &GUIUserSkillTree::m_listNode);
    c.Field("drawConnectNode", &GUIUserSkillTree::drawConnectNode);
    c.Field("TreeType", &GUIUserSkillTree::TreeType);
    c.Field("lbTabName", &GUIUserSkillTree::lbTabName);
    c.Field("_container", &GUIUserSkillTree::_container);
    c.Method("OnTreeClick", &GUIUserSkillTree::OnTreeClick);
    c.Method("SetCurrentIndexNode", &GUIUserSkillTree::SetCurrentIndexNode);
    c.Method("PlayAnimTree", &GUIUserSkillTree::PlayAnimTree);
    c.Method("DrawConnectionNode", &GUIUserSkillTree::DrawConnectionNode);
}
