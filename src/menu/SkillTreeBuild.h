#pragma once
// The build shared by both generations of skill-tree views: a tree view (GUIUserSkillTree or
// UserSkillTree) fills its designer-placed node views from the "UnlockSystem" table's tree, orders
// them into a tree that follows the table's parent and child links, makes each view a child of its
// parent's view and draws the connectors.
//
// The table comes from the server's bundle, so the build does not trust it: a node reached twice
// (a cycle, or a node listed under two parents) is attached once, and a child whose name names no
// member of the tree, or that has no view, is skipped with a log line.
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/GameEnums.h"
#include "foundation/UlqTree.h"
#include "foundation/UnlockSystemConfig.h"
#include "menu/MenuHelpers.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::skilltree {

template <class E>
constexpr UnlockTreeEnum TreeOf() {
    if constexpr (std::is_same_v<E, GunBasicUnlockEnum>)
        return UnlockTreeEnum::GUN_BASIC_TREE;
    else if constexpr (std::is_same_v<E, GunAdvanceUnlockEnum>)
        return UnlockTreeEnum::GUN_ADVANCE_TREE;
    else
        return UnlockTreeEnum::CHARACTER_TREE;
}

template <class E>
constexpr const char* SpritePrefix() {
    if constexpr (std::is_same_v<E, GunBasicUnlockEnum>)
        return "BASIC_";
    else if constexpr (std::is_same_v<E, GunAdvanceUnlockEnum>)
        return "ADVANCE_";
    else
        return "CHARACTER_";
}

template <class E>
bool Owned(const GamerInfo& g, E e) {
    if constexpr (std::is_same_v<E, GunBasicUnlockEnum>)
        return g.CheckGunBasicUnlock(e);
    else if constexpr (std::is_same_v<E, GunAdvanceUnlockEnum>)
        return g.CheckGunAdvanceUnlock(e);
    else
        return g.CheckCharacterUnlock(e);
}

// The tree-based fill of a node view.
template <class E, class Node, class Tree>
void FillNode(Node& view, const UnlockSystemTreeNode<E>& cfg, UnlockTreeEnum type, Tree* tree) {
    view._treeType = type;
    view.m_tree = tree;
    if (type == TreeOf<E>()) {
        view._index = static_cast<int>(cfg.GetNodeName());
        const GamerInfo* g = menu::Profile();
        view.isOpen = g && Owned(*g, cfg.GetNodeName());
        if (view.bkgNode) view.bkgNode->SetSpriteName(std::string(SpritePrefix<E>()) + cfg.Name);
        if (type == UnlockTreeEnum::GUN_ADVANCE_TREE && view._index == 0) view.InviNode();
    }
    view.keyNode = cfg.Name;
    if (view._labelName) view._labelName->SetText(menu::Text(cfg.Name));
    view.TurnOffSelect();
}

template <class Tree, class E>
void ConvertData(Tree& tree, const typename Tree::TreeNodePtr& root, const UnlockSystemTreeNode<E>& dataRoot,
                 std::set<const UnlockSystemTreeNode<E>*>& visited) {
    if (!root) return;
    visited.insert(&dataRoot);
    const auto& childEnums = dataRoot.GetChildrenNodes();
    for (int i = 0; i < static_cast<int>(childEnums.size()); ++i) {
        const UnlockSystemTreeNode<E>* child = dataRoot.GetRefChildren(i);
        if (!child) {
            engine::Log::Warn("skill tree {}: node {} lists a child that the tree does not hold",
                              tree.gameObject()->name(), dataRoot.Name);
            continue;
        }
        if (visited.count(child)) {
            engine::Log::Warn(
                "skill tree {}: node {} is reached twice (a cycle or a second parent); kept once",
                tree.gameObject()->name(), child->Name);
            continue;
        }
        int id = -1;
        for (E e : childEnums)
            if (EnumName(e) == child->Name) id = static_cast<int>(e);
        auto* view = id < 0 ? nullptr : tree.ViewOf(id);
        if (!view) {
            engine::Log::Warn("skill tree {}: node {} has no view; skipped", tree.gameObject()->name(),
                              child->Name);
            continue;
        }
        auto node = std::make_shared<typename Tree::TreeNode>(typename Tree::NodeRef(view));
        root->AddChild(node);
        if (!node->HasParent()) continue;
        if (auto* parentView = root->Value().get())
            view->transform()->SetParent(parentView->transform(), true);
        ConvertData(tree, node, *child, visited);
    }
}

// Fills the views and builds the tree of views.
template <class Tree, class E>
void InitfromConfig(Tree& tree, const UnlockSystemTree<E>& cfg) {
    const auto& nodes = cfg.NodeList;
    if (nodes.size() > tree.m_listNode.size())
        engine::Log::Warn("skill tree {}: {} nodes for {} views; the rest have none",
                          tree.gameObject()->name(), nodes.size(), tree.m_listNode.size());
    for (std::size_t k = 0; k < nodes.size() && k < tree.m_listNode.size(); ++k)
        if (auto* view = tree.m_listNode[k].get()) view->InitInfo(nodes[k], tree.TreeType, &tree);
    if (tree.m_listNode.empty() || !tree.m_listNode[0] || cfg.GetTier1().empty()) {
        engine::Log::Warn("skill tree {}: no root to build from", tree.gameObject()->name());
        return;
    }
    tree.treeSkill = typename Tree::ViewTree(typename Tree::NodeRef(tree.m_listNode[0]));
    std::set<const UnlockSystemTreeNode<E>*> visited;
    ConvertData(tree, tree.treeSkill->Root(), *cfg.GetTier1()[0], visited);
    tree.DrawConnectionNode();
}

// Fills a tree view from the table's tree of its TreeType.
template <class Tree>
void InitFromTable(Tree& tree, const UnlockSystemConfig& cfg) {
    switch (tree.TreeType) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            tree.InitfromConfig(cfg.GunBasic_System);
            break;
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            tree.InitfromConfig(cfg.GunAdvance_System);
            break;
        case UnlockTreeEnum::CHARACTER_TREE:
            tree.InitfromConfig(cfg.Character_Sytem);
            break;
    }
}

// The text key of a tree's title.
inline const char* TitleKey(UnlockTreeEnum type) {
    return type == UnlockTreeEnum::CHARACTER_TREE     ? "Tree_CHARACTER_name"
           : type == UnlockTreeEnum::GUN_ADVANCE_TREE ? "Tree_ADVANCE_name"
                                                      : "Tree_BASIC_name";
}

// Depth first from the root: a connector from each view's connection root to each child's view.
template <class Tree, class Draw>
void DrawConnections(const typename Tree::TreeNodePtr& node, Draw& draw) {
    if (!node) return;
    for (int i = 0; i < node->ChildrenCount(); ++i) {
        auto child = node->GetChild(i);
        auto* from = node->Value().get();
        auto* to = child ? child->Value().get() : nullptr;
        draw.DrawLine(from && from->connectionRoot ? from->connectionRoot.get() : nullptr,
                      to ? to->gameObject() : nullptr);
        DrawConnections<Tree>(child, draw);
    }
}

// The grow-in: each view scales in, a level 0.1 s after the one above it.
template <class Tree>
void PlayAnimTreeDFS(const typename Tree::TreeNodePtr& node, int deep) {
    if (!node) return;
    auto* view = node->Value().get();
    if (!view) return;
    auto* tween = view->gameObject()->template GetComponent<ui::TweenScale>();
    if (!tween) {
        tween = view->gameObject()->template AddComponent<ui::TweenScale>();
        tween->from = {0.1f, 0.1f, 1};
        tween->to = {1, 1, 1};
        tween->duration = 0.2f;
        tween->delay = static_cast<float>(deep + 1) * 0.1f;
    }
    menu::PlayTween(tween, true, true);
    for (int i = 0; i < node->ChildrenCount(); ++i) {
        auto child = node->GetChild(i);
        if (child && child->Value()) child->Value()->gameObject()->SetActive(true);
        PlayAnimTreeDFS<Tree>(child, deep + 1);
    }
}

// Moves the selection: the view of the previous node loses its highlight.
template <class Tree>
void SetCurrentIndexNode(Tree& tree, int index) {
    if (tree.m_listNode.empty() || index < 0 || index >= static_cast<int>(tree.m_listNode.size())) return;
    if (auto* previous = tree.ViewOf(tree.currentIndexNode)) previous->TurnOffSelect();
    tree.currentIndexNode = index;
}

}  // namespace game::skilltree
