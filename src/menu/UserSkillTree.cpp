/*
 * Implements the node and tree views, leaving the building, drawing and animation to the skilltree
 * helpers. Init builds a tree from the unlock config; a tab click writes the tree's title to the
 * panels and replays its animation, and a node click reports the index to its tree and fills the
 * right panel. A node's isOpen is the state behind its look: Update applies it every frame, and a
 * matching server reply sets it. The panels are reached through the older main screen, and skipped
 * when it is not there.
 */
#include "menu/UserSkillTree.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/UlqDebug.h"
#include "menu/BottomGadgetPanel.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/RightGadgetPanel.h"
#include "menu/ScreenMain.h"
#include "menu/SkillNodeView.h"
#include "menu/SkillTreeBuild.h"
#include "menu/UserSkillDrawConnection.h"
#include "net/screens/MainGUIManager.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"

namespace game {

using namespace engine;

namespace {
// Null when the manager has no such screen or holds one of another class; callers check before
// using a panel.
ScreenMain* OlderScreen() {
    return dynamic_cast<ScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::ScreenMain));
}
}  // namespace

// ---- the node view

template <class E>
void UserSkillNode::InitInfo(const UnlockSystemTreeNode<E>& cfg, UnlockTreeEnum type, UserSkillTree* tree) {
    // The body of this template lives in this source file, so other files cannot instantiate it
    // from the header alone.
    skilltree::FillNode(*this, cfg, type, tree);
}

void UserSkillNode::Start() {
    EditModeOn = false;
    skilltree::FindBackground(*this);
    // The handler is found by its name, so the string must match the method registered at the end
    // of this file.
    if (auto* button = GetComponent<ui::UIButton>()) button->onClick.Add(gameObject(), "OnNodeClick");
}

void UserSkillNode::Update() {
    // Since the look is reapplied each frame, changing isOpen is enough to switch it; a look set
    // by hand through LockNode or UnlockNode lasts only until the next Update.
    if (isOpen)
        UnlockNode(bkgNode.get());
    else
        LockNode(bkgNode.get());
}

void UserSkillNode::UnlockNode(ui::UISprite* bkg) {
    skilltree::ShowOwned(*this, bkg, true, hidden_);
}

void UserSkillNode::LockNode(ui::UISprite* bkg) {
    // A hidden node (the advanced tree's start) keeps its lock mark hidden.
    skilltree::ShowOwned(*this, bkg, false, hidden_);
}

void UserSkillNode::TurnOnSelect() {
    menu::SetActive(sp_highligh, true);
}

void UserSkillNode::TurnOffSelect() {
    menu::SetActive(sp_highligh, false);
}

void UserSkillNode::InviNode() {
    // Hiding once would not last, because Update goes on calling ShowOwned; the flag tells it on
    // each call that this node is hidden. Nothing here clears it again.
    hidden_ = true;
    skilltree::HideAll(*this);
}

void UserSkillNode::OnNodeClick() {
    ProcessNodeClicked();
}

void UserSkillNode::ProcessNodeClicked() {
    if (m_tree) m_tree->SetCurrentIndexNode(_index);
    if (ScreenMain* older = OlderScreen(); older && older->m_RightGadgetPanel) {
        const std::string description =
            menu::Text(fmt::format("Skill_{}_{}_des", EnumName(_treeType), _index));
        const UnlockSystemConfig* cfg = menu::UnlockCfg();
        // The price is -1 when no config is loaded.
        const int cost = cfg ? cfg->GetBPUnlock(_treeType, _index) : -1;
        older->m_RightGadgetPanel->SetSkillNodeData(_treeType, _index, keyNode, description,
                                                    ui::Localization::Format("UnlockBtn", cost), isOpen);
    }
    TurnOnSelect();
    // The tab click in OnTreeClick moves this tutorial to index 2, which a node click then
    // answers: an owned node jumps to index 4, one not yet owned goes on by a single step.
    if (Tutorial::IsShowing("C1L4", 0.5f, 2)) {
        if (isOpen)
            Tutorial::AtIndex(4);
        else
            Tutorial::Next();
    }
}

void UserSkillNode::UpdateFromResponse(int tree, int UpdateId) {
    // Tree and index must both match, so a reply can be offered to any node and only its target
    // reacts.
    if (static_cast<int>(_treeType) != tree || _index != UpdateId) return;
    isOpen = true;
    ParticleSystem* ps = skilltree::SpawnUnlockEffect(*this);
    // Replays the click after isOpen is set, so that the right panel is refilled with the node as
    // owned.
    ProcessNodeClicked();
    // The effect is stopped after 0.75 seconds, but the coroutine is started only on an active
    // view.
    if (isActiveAndEnabled()) StartCoroutine(DeactiveParticle(Ref<ParticleSystem>(ps), 0.75f));
}

Routine UserSkillNode::DeactiveParticle(Ref<ParticleSystem> ps, float timePlay) {
    return skilltree::StopEffectAfter(std::move(ps), timePlay);
}

void UserSkillNode::OnDisable() {
    // Leaves no unlock effect showing when the view is enabled again.
    menu::SetActive(particleUnlock, false);
}

// ---- the tree view

template <class E>
void UserSkillTree::InitfromConfig(const UnlockSystemTree<E>& tree_config) {
    skilltree::InitfromConfig(*this, tree_config);
}

void UserSkillTree::Init() {
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    // Without a config treeSkill stays as it was; while it is empty, DrawConnectionNode and
    // PlayAnimTree do nothing.
    if (!cfg) return;
    skilltree::InitFromTable(*this, *cfg);
}

// Linear search by _index that skips empty entries; the first match wins, and an unknown id gives
// null.
UserSkillNode* UserSkillTree::ViewOf(int id) const {
    for (const NodeRef& n : m_listNode)
        if (n && n->_index == id) return n.get();
    return nullptr;
}

void UserSkillTree::DrawConnectionNode() {
    if (!drawConnectNode || !treeSkill) return;
    skilltree::DrawConnections<UserSkillTree>(treeSkill->Root(), *drawConnectNode);
}

void UserSkillTree::PlayAnimTree() {
    if (treeSkill) skilltree::PlayAnimTreeDFS<UserSkillTree>(treeSkill->Root(), 0);
}

void UserSkillTree::SetCurrentIndexNode(int index) {
    skilltree::SetCurrentIndexNode(*this, index);
}

// Returns the title it has written, so that OnTreeClick can give the same text to the tab and both
// panels.
std::string UserSkillTree::SetTitleName(const UnlockSystemConfig*) {
    std::string name = menu::Text(skilltree::TitleKey(TreeType));
    menu::SetText(lb_nameTree, name);
    return name;
}

void UserSkillTree::OnTreeClick() {
    const std::string title = SetTitleName();
    menu::SetText(lbTabName, title);
    if (ScreenMain* older = OlderScreen()) {
        if (older->m_BottomGadgetPanel)
            older->m_BottomGadgetPanel->SetTextInfo(menu::Text("SYSTEM_UNLOCK"), title);
        if (older->m_RightGadgetPanel) older->m_RightGadgetPanel->SetTreeData(TreeType, title);
    }
    PlayAnimTree();
    if (Tutorial::IsShowing("C1L4", 0.5f, 1)) Tutorial::AtIndex(2);
}

}  // namespace game

using engine::Behaviour;
using game::UserSkillNode;
using game::UserSkillTree;
// _index, _treeType, m_tree and keyNode are not registered, so they have to be filled in at run
// time.
TAVIK_REGISTER(UserSkillNode, Behaviour) {
    c.Field("_labelName", &UserSkillNode::_labelName);
    c.Field("bkgNode", &UserSkillNode::bkgNode);
    c.Field("bkgText", &UserSkillNode::bkgText);
    c.Field("sp_lock", &UserSkillNode::sp_lock);
    c.Field("sp_highligh", &UserSkillNode::sp_highligh);
    c.Field("sp_dot", &UserSkillNode::sp_dot);
    c.Field("connectionRoot", &UserSkillNode::connectionRoot);
    c.Method("OnNodeClick", &UserSkillNode::OnNodeClick);
    c.Method("TurnOnSelect", &UserSkillNode::TurnOnSelect);
    c.Method("TurnOffSelect", &UserSkillNode::TurnOffSelect);
}
// treeSkill is not registered either: the tree has to be built by Init, while m_listNode is a
// registered field.
TAVIK_REGISTER(UserSkillTree, Behaviour) {
    c.Field("lb_nameTree", &UserSkillTree::lb_nameTree);
    c.Field("m_listNode", &UserSkillTree::m_listNode);
    c.Field("drawConnectNode", &UserSkillTree::drawConnectNode);
    c.Field("TreeType", &UserSkillTree::TreeType);
    c.Field("lbTabName", &UserSkillTree::lbTabName);
    c.Method("Init", &UserSkillTree::Init);
    c.Method("OnTreeClick", &UserSkillTree::OnTreeClick);
    c.Method("PlayAnimTree", &UserSkillTree::PlayAnimTree);
    c.Method("SetCurrentIndexNode", &UserSkillTree::SetCurrentIndexNode);
}
