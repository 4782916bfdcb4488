/*
 * Turns the parsed unlock table into linked trees and answers what a node costs, whether it or its
 * parent is owned, and whether a display tier is complete. Init has to run first: it parses names
 * into enumeration members, links nodes by pointers into NodeList, and fills the depth lists from
 * those links. NodeList must therefore not grow or be reordered afterwards. Questions by tree type
 * and number pick one tree, with its own mask where ownership matters, and go through shared
 * generic helpers. Display tiers are separate text lists matched by name and do not follow the
 * depth lists.
 */
#include "foundation/UnlockSystemConfig.h"

#include <algorithm>
#include <limits>

#include "foundation/UlqDebug.h"

namespace game {

// ---- UnlockSystemTreeNode

template <class E>
void UnlockSystemTreeNode<E>::Init() {
    // Clears earlier results so that a repeated Init does not append the children twice. A node
    // whose Name fails to parse keeps the zero value and has no children.
    m_Name = E{};
    m_ChildNodes.clear();
    const auto name = ParseEnum<E>(Name, true);
    if (!name) {
        UlqDebug::LogWarning("UnlockSystemTreeNode : init invalid Requested value '" + Name + "' was not found.");
        return;
    }
    m_Name = *name;
    for (const auto& child : ChildNode) {
        const auto c = ParseEnum<E>(child, true);
        if (!c) {
            UlqDebug::LogWarning("UnlockSystemTreeNode : init invalid Requested value '" + child +
                                 "' was not found.");
            // Children before the bad name are kept and those after it are not read: with a bad
            // second name out of three, only the first child remains.
            return;
        }
        m_ChildNodes.push_back(*c);
    }
}

template <class E>
void UnlockSystemTreeNode<E>::InitMore(UnlockSystemTree<E>& tree) {
    // Needs the parsed children of every node in the tree, not just this one, because the parent
    // is found by searching the other nodes' child lists.
    RefParent = nullptr;
    ListRefChildren.clear();
    m_ParentNode = E{};
    for (const auto& m : tree.NodeList) {
        if (std::find(m.m_ChildNodes.begin(), m.m_ChildNodes.end(), m_Name) != m.m_ChildNodes.end()) {
            // There is no break, so a later node listing the same child replaces the earlier
            // parent. A root keeps the zero value here, so test RefParent, not m_ParentNode, to
            // recognise one.
            m_ParentNode = m.m_Name;
            RefParent = &m;
        }
        // This list follows NodeList order and leaves out children that have no node, so its
        // indexes need not match m_ChildNodes. If ChildNode is C, B and the nodes are stored as B,
        // C, GetChild(0) is C but GetRefChildren(0) is B.
        if (std::find(m_ChildNodes.begin(), m_ChildNodes.end(), m.m_Name) != m_ChildNodes.end())
            ListRefChildren.push_back(&m);
    }
}

template <class E>
E UnlockSystemTreeNode<E>::GetChild(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_ChildNodes.size()) return E{};
    return m_ChildNodes[static_cast<std::size_t>(index)];
}

template <class E>
const UnlockSystemTreeNode<E>* UnlockSystemTreeNode<E>::GetRefChildren(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ListRefChildren.size()) return nullptr;
    return ListRefChildren[static_cast<std::size_t>(index)];
}

// ---- UnlockSystemTree

template <class E>
UnlockSystemTree<E>::UnlockSystemTree(const UnlockSystemTree& other) {
    CopyFrom(other);
}

template <class E>
UnlockSystemTree<E>& UnlockSystemTree<E>::operator=(const UnlockSystemTree& other) {
    // Copying onto itself has to be skipped, because CopyFrom clears each depth list before
    // reading it from the source.
    if (this != &other) CopyFrom(other);
    return *this;
}

template <class E>
void UnlockSystemTree<E>::CopyFrom(const UnlockSystemTree& other) {
    // The copied nodes still hold pointers into the other tree's list until the loop below
    // redirects them.
    NodeList = other.NodeList;
    // Links of the copy point at the copy's own nodes, at the same positions.
    const Node* oldBase = other.NodeList.data();
    const Node* newBase = NodeList.data();
    // Keeps the position and swaps the base: a link to the third node of the source becomes a link
    // to the third node of the copy. This holds only while the source's links point into its
    // current NodeList.
    auto remap = [&](const Node* p) -> const Node* { return p ? newBase + (p - oldBase) : nullptr; };
    for (auto& n : NodeList) {
        n.RefParent = remap(n.RefParent);
        for (auto& c : n.ListRefChildren) c = remap(c);
    }
    for (int d = 0; d < 6; ++d) {
        m_Tiers[d].clear();
        for (const Node* p : other.m_Tiers[d]) m_Tiers[d].push_back(remap(p));
    }
}

template <class E>
void UnlockSystemTree<E>::Init() {
    for (auto& n : NodeList) n.Init();
    // A second pass is required, since linking a node reads child lists that the first pass may
    // not have parsed yet.
    for (auto& n : NodeList) n.InitMore(*this);
    for (auto& t : m_Tiers) t.clear();
    if (NodeList.empty()) return;
    // The first node is taken as the root whether or not some other node lists it as a child.
    m_Tiers[0].push_back(&NodeList.front());
    // Index d holds depth d + 1, built from the children of the level before. The fixed six levels
    // also end the walk when nodes list each other in a circle. Deeper nodes are in no depth list,
    // but Find still reaches them.
    for (int d = 1; d < 6; ++d) {
        bool full = false;
        for (const Node* parent : m_Tiers[d - 1]) {
            for (const Node* child : parent->ListRefChildren) {
                // Checked before adding, so a level with exactly the maximum number of entries
                // gives no warning. A cut level passes only its kept entries on to the next one.
                if (m_Tiers[d].size() >= kMaxDepthListSize) {
                    full = true;
                    break;
                }
                m_Tiers[d].push_back(child);
            }
            if (full) break;
        }
        if (full)
            UlqDebug::LogWarning("UnlockSystemTree : depth list " + std::to_string(d + 1) + " cut at " +
                                 std::to_string(kMaxDepthListSize) + " nodes");
    }
}

template <class E>
const typename UnlockSystemTree<E>::NodeRefs& UnlockSystemTree<E>::GetTier(int depth) const {
    // Static so that the returned reference stays valid after the call.
    static const NodeRefs kNone;
    if (depth < 1 || depth > 6) return kNone;
    return m_Tiers[depth - 1];
}

template <class E>
const UnlockSystemTreeNode<E>* UnlockSystemTree<E>::Find(E name) const {
    for (const auto& n : NodeList)
        if (n.GetNodeName() == name) return &n;
    return nullptr;
}

template <class E>
const UnlockSystemTreeNode<E>* UnlockSystemTree<E>::FindByText(std::string_view name) const {
    // Compares the raw text, case included, although Init parses names ignoring case. Two
    // spellings of one member are the same node for Find but not here.
    for (const auto& n : NodeList)
        if (n.Name == name) return &n;
    return nullptr;
}

// The template bodies are in this source file, so each enumeration needs its instantiations here,
// matching the extern declarations in the header. Another tree type needs both.
template class UnlockSystemTreeNode<GunBasicUnlockEnum>;
template class UnlockSystemTreeNode<GunAdvanceUnlockEnum>;
template class UnlockSystemTreeNode<CharacterUnlockEnum>;
template class UnlockSystemTree<GunBasicUnlockEnum>;
template class UnlockSystemTree<GunAdvanceUnlockEnum>;
template class UnlockSystemTree<CharacterUnlockEnum>;

// ---- UnlockSystemConfig

void UnlockSystemConfig::Init() {
    GunBasic_System.Init();
    GunAdvance_System.Init();
    Character_Sytem.Init();
}

template <class E>
int UnlockSystemConfig::GenericGetBPUnlock(const UnlockSystemTree<E>& tree, E nodeName) {
    const auto* node = tree.Find(nodeName);
    if (!node) return -1;
    // Multiplied in 64 bits and then clamped: a BattlePoint of 3 costs 3000, while 3,000,000 would
    // give 3,000,000,000 and is returned as the largest int.
    const long long bp = static_cast<long long>(node->BattlePoint) * 1000;
    return static_cast<int>(std::clamp<long long>(bp, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <class E>
bool UnlockSystemConfig::GenericIsUnlocked(const UnlockSystemTree<E>& tree, E nodeName, std::int64_t fields) {
    const auto* node = tree.Find(nodeName);
    return node && HasUnlock(fields, node->GetNodeName());
}

template <class E>
bool UnlockSystemConfig::GenericIsParentUnlocked(const UnlockSystemTree<E>& tree, E nodeName,
                                                 std::int64_t fields) {
    const auto* node = tree.Find(nodeName);
    if (!node) return false;
    // A root can be unlocked from the start, so the mask is not looked at. Otherwise only the
    // linked parent counts, not the ancestors above it.
    if (!node->GetRefParent()) return true;
    return HasUnlock(fields, node->GetRefParent()->GetNodeName());
}

bool UnlockSystemConfig::IsUnlock(UnlockTreeEnum treeType, int nodeID, const UnlockMasks& g) const {
    // The same nodeID can mean a different node in each tree, so tree, enumeration and mask have
    // to be chosen together. A tree type outside the three cases ends in false.
    switch (treeType) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            return GenericIsUnlocked(GunBasic_System, static_cast<GunBasicUnlockEnum>(nodeID), g.GunBasicUnlock);
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            return GenericIsUnlocked(GunAdvance_System, static_cast<GunAdvanceUnlockEnum>(nodeID),
                                     g.GunAdvanceUnlock);
        case UnlockTreeEnum::CHARACTER_TREE:
            return GenericIsUnlocked(Character_Sytem, static_cast<CharacterUnlockEnum>(nodeID), g.CharacterUnlock);
    }
    return false;
}

bool UnlockSystemConfig::IsParentUnlock(UnlockTreeEnum treeType, int nodeID, const UnlockMasks& g) const {
    switch (treeType) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            return GenericIsParentUnlocked(GunBasic_System, static_cast<GunBasicUnlockEnum>(nodeID),
                                           g.GunBasicUnlock);
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            return GenericIsParentUnlocked(GunAdvance_System, static_cast<GunAdvanceUnlockEnum>(nodeID),
                                           g.GunAdvanceUnlock);
        case UnlockTreeEnum::CHARACTER_TREE:
            return GenericIsParentUnlocked(Character_Sytem, static_cast<CharacterUnlockEnum>(nodeID),
                                           g.CharacterUnlock);
    }
    return false;
}

int UnlockSystemConfig::GetBPUnlock(UnlockTreeEnum treeType, int nodeID) const {
    switch (treeType) {
        case UnlockTreeEnum::GUN_BASIC_TREE:
            // The cast selects the overload for that tree, which searches the matching node list.
            // A number that names no node comes back as -1.
            return GetBPUnlock(static_cast<GunBasicUnlockEnum>(nodeID));
        case UnlockTreeEnum::GUN_ADVANCE_TREE:
            return GetBPUnlock(static_cast<GunAdvanceUnlockEnum>(nodeID));
        case UnlockTreeEnum::CHARACTER_TREE:
            return GetBPUnlock(static_cast<CharacterUnlockEnum>(nodeID));
    }
    return -1;
}

int UnlockSystemConfig::GetBPUnlock(GunBasicUnlockEnum nodeName) const {
    return GenericGetBPUnlock(GunBasic_System, nodeName);
}
int UnlockSystemConfig::GetBPUnlock(GunAdvanceUnlockEnum nodeName) const {
    return GenericGetBPUnlock(GunAdvance_System, nodeName);
}
int UnlockSystemConfig::GetBPUnlock(CharacterUnlockEnum nodeName) const {
    return GenericGetBPUnlock(Character_Sytem, nodeName);
}

const std::vector<std::string>* UnlockSystemConfig::GetTierStringData(int tier) const {
    const std::optional<std::vector<std::string>>* lists[] = {&Tier1ListStr, &Tier2ListStr, &Tier3ListStr,
                                                              &Tier4ListStr, &Tier5ListStr, &Tier6ListStr};
    if (tier < 1 || tier > 6) return nullptr;
    const auto& list = *lists[tier - 1];
    // Null means the list is absent, while an empty list gives a valid pointer. The pointer refers
    // to the config's own data and must not outlive it.
    return list ? &*list : nullptr;
}

int UnlockSystemConfig::GetTierNodeCount(int tier) const {
    const auto* list = GetTierStringData(tier);
    return list ? static_cast<int>(list->size()) : 0;
}

int UnlockSystemConfig::GetTierByNodeName(std::string_view node_name) const {
    for (int tier = 1; tier <= 6; ++tier) {
        const auto* list = GetTierStringData(tier);
        if (list && std::find(list->begin(), list->end(), node_name) != list->end()) return tier;
    }
    return -1;
}

bool UnlockSystemConfig::GetTierNoteData(int tier, int idx, UnlockTreeEnum& treeEnum, int& treeIdx) const {
    // Both outputs are set before any check, so a caller that ignores a false result still reads
    // defined values.
    treeEnum = UnlockTreeEnum::GUN_BASIC_TREE;
    treeIdx = 0;
    const auto* list = GetTierStringData(tier);
    if (!list || idx < 0 || static_cast<std::size_t>(idx) >= list->size()) return false;
    const std::string& name = (*list)[static_cast<std::size_t>(idx)];
    // The order of the three searches decides when the same text occurs in more than one tree: the
    // basic tree wins, then the advanced one. The index returned is the member's value, not its
    // position in NodeList.
    if (const auto* n = GunBasic_System.FindByText(name)) {
        treeEnum = UnlockTreeEnum::GUN_BASIC_TREE;
        treeIdx = static_cast<int>(n->GetNodeName());
        return true;
    }
    if (const auto* n = GunAdvance_System.FindByText(name)) {
        treeEnum = UnlockTreeEnum::GUN_ADVANCE_TREE;
        treeIdx = static_cast<int>(n->GetNodeName());
        return true;
    }
    if (const auto* n = Character_Sytem.FindByText(name)) {
        treeEnum = UnlockTreeEnum::CHARACTER_TREE;
        treeIdx = static_cast<int>(n->GetNodeName());
        return true;
    }
    return false;
}

bool UnlockSystemConfig::IsTierFullUnlock(int tier, const UnlockMasks& gamer) const {
    const int count = GetTierNodeCount(tier);
    for (int i = 0; i < count; ++i) {
        UnlockTreeEnum tree{};
        int node = 0;
        // A name that matches no node makes the tier incomplete, whatever the player owns. With no
        // names at all the loop does not run and the tier counts as complete.
        if (!GetTierNoteData(tier, i, tree, node)) return false;
        if (!IsUnlock(tree, node, gamer)) return false;
    }
    return true;
}

}  // namespace game
