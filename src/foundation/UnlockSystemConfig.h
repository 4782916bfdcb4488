#pragma once
// The unlock trees: the record of the "UnlockSystem" table and the questions the skill screens ask
// of it. A node is a member of its tree's enumeration and the member's value is its bit in the
// profile's mask of that tree (GamerInfo.GunBasicUnlock, GunAdvanceUnlock, CharacterUnlock).
//
//   "Tier1ListStr" … "Tier6ListStr": node names shown in display tier 1 … 6 (from any tree)
//   "GunBasic_System", "GunAdvance_System", "Character_Sytem": {"NodeList": [node, ...]}, root first
//   node: {"Name": member name, "ChildNode": [member names], "BattlePoint": cost in thousands}
//
// After parsing, Init() builds the trees: names are parsed ignoring case, parents and children are
// linked, and the depth lists (the root alone, its children, their children, ... six deep) are
// filled. The questions take the player's masks as an UnlockMasks or as any record with the
// profile's mask members (GamerInfo).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GameEnums.h"
#include "platform/JsonRecord.h"

namespace game {

template <class E>
class UnlockSystemTree;

template <class E>
class UnlockSystemTreeNode {
public:
    // Read from the text.
    std::string Name;
    std::vector<std::string> ChildNode;
    int BattlePoint = 0;  // cost in thousands of battle points

    // Parses Name and ChildNode (ignoring case). A name that names no member logs
    // "UnlockSystemTreeNode : init invalid ..." and ends the reading of this node: what was set stays.
    void Init();
    // Links the node to its parent (the last node of the tree listing it as a child) and to its
    // children (the nodes it lists, in NodeList order).
    void InitMore(UnlockSystemTree<E>& tree);

    E GetNodeName() const { return m_Name; }
    const std::vector<E>& GetChildrenNodes() const { return m_ChildNodes; }
    // The index-th parsed child name; the enumeration's zero value for an index outside the list.
    E GetChild(int index) const;
    E GetParentNode() const { return m_ParentNode; }
    const UnlockSystemTreeNode* GetRefParent() const { return RefParent; }
    const std::vector<const UnlockSystemTreeNode*>& GetListRefChildren() const { return ListRefChildren; }
    // The index-th child node; null for an index outside the list.
    const UnlockSystemTreeNode* GetRefChildren(int index) const;

    TAVIK_RECORD(UnlockSystemTreeNode, Name, ChildNode, BattlePoint)

private:
    friend class UnlockSystemTree<E>;
    E m_Name{};
    std::vector<E> m_ChildNodes;
    E m_ParentNode{};
    const UnlockSystemTreeNode* RefParent = nullptr;
    std::vector<const UnlockSystemTreeNode*> ListRefChildren;
};

template <class E>
class UnlockSystemTree {
public:
    using Node = UnlockSystemTreeNode<E>;
    using NodeRefs = std::vector<const Node*>;

    std::vector<Node> NodeList;  // in the text's order; the first is the root

    UnlockSystemTree() = default;
    // Copies keep their links pointing into their own NodeList.
    UnlockSystemTree(const UnlockSystemTree& other);
    UnlockSystemTree& operator=(const UnlockSystemTree& other);
    UnlockSystemTree(UnlockSystemTree&&) noexcept = default;
    UnlockSystemTree& operator=(UnlockSystemTree&&) noexcept = default;

    // Builds the nodes, their links and the six depth lists. A depth list stops growing at
    // kMaxDepthListSize entries (a warning says so): a node listed under many parents is listed once
    // per parent, which a malformed table could multiply without bound.
    void Init();
    static constexpr std::size_t kMaxDepthListSize = 4096;

    const NodeRefs& GetTier1() const { return m_Tiers[0]; }
    const NodeRefs& GetTier2() const { return m_Tiers[1]; }
    const NodeRefs& GetTier3() const { return m_Tiers[2]; }
    const NodeRefs& GetTier4() const { return m_Tiers[3]; }
    const NodeRefs& GetTier5() const { return m_Tiers[4]; }
    const NodeRefs& GetTier6() const { return m_Tiers[5]; }
    // Depth 1 … 6; an empty list for another depth.
    const NodeRefs& GetTier(int depth) const;

    // The first node whose parsed member is `name`; null when none.
    const Node* Find(E name) const;
    // The first node whose Name text is exactly `name`; null when none.
    const Node* FindByText(std::string_view name) const;

    TAVIK_RECORD(UnlockSystemTree, NodeList)

private:
    void CopyFrom(const UnlockSystemTree& other);
    NodeRefs m_Tiers[6];
};

// The record of the "UnlockSystem" table.
class UnlockSystemConfig {
public:
    // Display tiers as read; a list whose key is missing is absent.
    std::optional<std::vector<std::string>> Tier1ListStr, Tier2ListStr, Tier3ListStr, Tier4ListStr, Tier5ListStr,
        Tier6ListStr;
    UnlockSystemTree<GunBasicUnlockEnum> GunBasic_System;
    UnlockSystemTree<GunAdvanceUnlockEnum> GunAdvance_System;
    UnlockSystemTree<CharacterUnlockEnum> Character_Sytem;

    // Builds the three trees (basic, advanced, character). Run once, right after parsing.
    void Init();

    // The node is in the tree and its bit is set in the player's mask of that tree.
    bool IsUnlock(UnlockTreeEnum treeType, int nodeID, const UnlockMasks& gamer) const;
    // The node is in the tree and has no parent, or its parent's bit is set.
    bool IsParentUnlock(UnlockTreeEnum treeType, int nodeID, const UnlockMasks& gamer) const;
    template <class Gamer>
    bool IsUnlock(UnlockTreeEnum treeType, int nodeID, const Gamer& gamer) const {
        return IsUnlock(treeType, nodeID, UnlockMasks::Of(gamer));
    }
    template <class Gamer>
    bool IsParentUnlock(UnlockTreeEnum treeType, int nodeID, const Gamer& gamer) const {
        return IsParentUnlock(treeType, nodeID, UnlockMasks::Of(gamer));
    }

    // The node's price in battle points (BattlePoint × 1000); -1 when there is no such node.
    int GetBPUnlock(UnlockTreeEnum treeType, int nodeID) const;
    int GetBPUnlock(GunBasicUnlockEnum nodeName) const;
    int GetBPUnlock(GunAdvanceUnlockEnum nodeName) const;
    int GetBPUnlock(CharacterUnlockEnum nodeName) const;

    // The names of display tier 1 … 6; none for another number or a missing list.
    const std::vector<std::string>* GetTierStringData(int tier) const;
    // The number of names of the display tier; 0 for a number outside 1 … 6 or a missing list.
    int GetTierNodeCount(int tier) const;
    // The first display tier (1 … 6) whose list holds exactly this name; -1 when none does.
    int GetTierByNodeName(std::string_view node_name) const;
    // Which tree and node the idx-th name of the display tier denotes (the basic tree first, then the
    // advanced, then the character tree, by exact Name text). False (with GUN_BASIC_TREE and 0) when
    // the tier, the index or the name does not resolve.
    bool GetTierNoteData(int tier, int idx, UnlockTreeEnum& treeEnum, int& treeIdx) const;
    // Every name of the display tier denotes a node the player owns (true for an empty or missing
    // list and for a number outside 1 … 6).
    bool IsTierFullUnlock(int tier, const UnlockMasks& gamer) const;
    template <class Gamer>
    bool IsTierFullUnlock(int tier, const Gamer& gamer) const {
        return IsTierFullUnlock(tier, UnlockMasks::Of(gamer));
    }

    TAVIK_RECORD(UnlockSystemConfig, Tier1ListStr, Tier2ListStr, Tier3ListStr, Tier4ListStr, Tier5ListStr,
                 Tier6ListStr, GunBasic_System, GunAdvance_System, Character_Sytem)

private:
    template <class E>
    static int GenericGetBPUnlock(const UnlockSystemTree<E>& tree, E nodeName);
    template <class E>
    static bool GenericIsUnlocked(const UnlockSystemTree<E>& tree, E nodeName, std::int64_t fields);
    template <class E>
    static bool GenericIsParentUnlocked(const UnlockSystemTree<E>& tree, E nodeName, std::int64_t fields);
};

extern template class UnlockSystemTreeNode<GunBasicUnlockEnum>;
extern template class UnlockSystemTreeNode<GunAdvanceUnlockEnum>;
extern template class UnlockSystemTreeNode<CharacterUnlockEnum>;
extern template class UnlockSystemTree<GunBasicUnlockEnum>;
extern template class UnlockSystemTree<GunAdvanceUnlockEnum>;
extern template class UnlockSystemTree<CharacterUnlockEnum>;

}  // namespace game
