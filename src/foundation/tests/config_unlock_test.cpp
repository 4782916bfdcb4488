// The unlock-tree model: tree building, the unlock and price questions, the display tiers, and the
// generic tree of the skill screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "foundation/UlqTree.h"
#include "foundation/UnlockSystemConfig.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using B = GunBasicUnlockEnum;
using C = CharacterUnlockEnum;
using A = GunAdvanceUnlockEnum;

std::int64_t Bits(std::initializer_list<int> bits) {
    std::int64_t m = 0;
    for (int b : bits) m |= std::int64_t{1} << b;
    return m;
}

UnlockSystemConfig Parse(std::string_view text) {
    std::string error;
    auto cfg = platform::FromJsonText<UnlockSystemConfig>(text, &error);
    EXPECT_TRUE(cfg) << error;
    if (!cfg) return {};
    cfg->Init();
    return std::move(*cfg);
}

// Basic: ZOOM1 -> (AMMO1, zoom2 written in small letters); FIRE_RATE1 is listed but unreachable.
// Character: MELEE_RANGE1 -> PICK_SPEED1, PICK_RANGE1. AMMO2's bit may be set but it is in no tree.
constexpr const char* kTrees = R"({
  "Tier1ListStr": ["ZOOM1", "MELEE_RANGE1"],
  "Tier2ListStr": ["AMMO1", "ZOOM2", "PICK_SPEED1"],
  "Tier3ListStr": [],
  "Tier4ListStr": ["NO_SUCH_NODE"],
  "Tier6ListStr": ["zoom2"],
  "GunBasic_System": {"NodeList": [
    {"Name": "ZOOM1", "ChildNode": ["AMMO1", "zoom2"], "BattlePoint": 3},
    {"Name": "ZOOM2", "ChildNode": [], "BattlePoint": 0},
    {"Name": "AMMO1", "ChildNode": [], "BattlePoint": 5},
    {"Name": "FIRE_RATE1", "BattlePoint": 7}]},
  "GunAdvance_System": {"NodeList": [{"Name": "GUN_ADVANCE_START", "BattlePoint": 1}]},
  "Character_Sytem": {"NodeList": [
    {"Name": "MELEE_RANGE1", "ChildNode": ["PICK_RANGE1", "PICK_SPEED1"], "BattlePoint": 2},
    {"Name": "PICK_SPEED1", "BattlePoint": 4},
    {"Name": "PICK_RANGE1", "BattlePoint": 4}]}
})";

TEST(UnlockTree, LinksChildrenInNodeListOrderAndFillsDepthLists) {
    const auto cfg = Parse(kTrees);
    const auto& basic = cfg.GunBasic_System;
    const auto* root = basic.Find(B::ZOOM1);
    ASSERT_NE(root, nullptr);
    // "zoom2" links ZOOM2 (names are parsed ignoring case); children come in NodeList order.
    ASSERT_EQ(root->GetListRefChildren().size(), 2u);
    EXPECT_EQ(root->GetRefChildren(0)->GetNodeName(), B::ZOOM2);
    EXPECT_EQ(root->GetRefChildren(1)->GetNodeName(), B::AMMO1);
    EXPECT_EQ(root->GetRefChildren(-1), nullptr);
    EXPECT_EQ(root->GetRefChildren(2), nullptr);
    EXPECT_EQ(root->GetChild(0), B::AMMO1);  // the parsed names keep the text's order
    EXPECT_EQ(basic.Find(B::AMMO1)->GetRefParent(), root);
    EXPECT_EQ(basic.Find(B::AMMO1)->GetParentNode(), B::ZOOM1);
    EXPECT_EQ(root->GetRefParent(), nullptr);

    EXPECT_EQ(basic.GetTier1().size(), 1u);
    EXPECT_EQ(basic.GetTier2().size(), 2u);
    EXPECT_TRUE(basic.GetTier3().empty());  // FIRE_RATE1 hangs under nothing

    // Copies link their own nodes.
    const UnlockSystemTree<B> copy = basic;
    EXPECT_EQ(copy.Find(B::AMMO1)->GetRefParent(), copy.Find(B::ZOOM1));
    EXPECT_EQ(copy.GetTier2()[0], copy.Find(B::ZOOM2));
}

TEST(UnlockTree, TwoParentsMakeTheLaterOneParentAndListTheChildTwice) {
    const auto cfg = Parse(R"({"Character_Sytem": {"NodeList": [
        {"Name": "MELEE_RANGE1", "ChildNode": ["MELEE_RANGE2", "MELEE_RANGE3"]},
        {"Name": "MELEE_RANGE2", "ChildNode": ["THROW1"]},
        {"Name": "MELEE_RANGE3", "ChildNode": ["THROW1"]},
        {"Name": "THROW1"}]}})");
    const auto& t = cfg.Character_Sytem;
    EXPECT_EQ(t.Find(C::THROW1)->GetParentNode(), C::MELEE_RANGE3);
    ASSERT_EQ(t.GetTier3().size(), 2u);
    EXPECT_EQ(t.GetTier3()[0], t.GetTier3()[1]);
}

TEST(UnlockTree, BadNamesAreLoggedAndTheTreeIsBuiltFromTheRest) {
    LogCapture cap;
    const auto cfg = Parse(R"({"GunBasic_System": {"NodeList": [
        {"Name": "ZOOM1", "ChildNode": ["AMMO1", "BOGUS", "ZOOM2"]},
        {"Name": "AMMO1"}, {"Name": "ZOOM2"}, {"Name": "3"}]}})");
    EXPECT_TRUE(cap.Contains("UnlockSystemTreeNode : init invalid", LogLevel::Warn));
    const auto* root = cfg.GunBasic_System.Find(B::ZOOM1);
    ASSERT_EQ(root->GetChildrenNodes().size(), 1u);  // reading stopped at BOGUS
    EXPECT_EQ(root->GetChildrenNodes()[0], B::AMMO1);
    EXPECT_EQ(cfg.GunBasic_System.NodeList[3].GetNodeName(), B::ZOOM1);  // "3" names no member
}

TEST(UnlockTree, DepthListsOfAMalformedTreeStayBounded) {
    // Every node lists ZOOM1, so each of them is every node's child: the depth lists would grow as
    // the node count to the power of the depth.
    std::string nodes;
    for (int i = 0; i < 200; ++i) nodes += std::string(i ? "," : "") + R"({"Name": "ZOOM1", "ChildNode": ["ZOOM1"]})";
    LogCapture cap;
    const auto cfg = Parse(R"({"GunBasic_System": {"NodeList": [)" + nodes + "]}}");
    EXPECT_EQ(cfg.GunBasic_System.GetTier2().size(), 200u);
    EXPECT_EQ(cfg.GunBasic_System.GetTier6().size(), UnlockSystemTree<B>::kMaxDepthListSize);
    EXPECT_TRUE(cap.Contains("cut at", LogLevel::Warn));
}

TEST(UnlockSystem, UnlockQuestionsAndPrices) {
    const auto cfg = Parse(kTrees);
    using T = UnlockTreeEnum;
    const UnlockMasks none;
    UnlockMasks some;
    some.GunBasicUnlock = Bits({static_cast<int>(B::ZOOM1), static_cast<int>(B::AMMO2)});
    some.CharacterUnlock = Bits({static_cast<int>(C::PICK_SPEED1)});

    struct Case {
        T tree;
        int node;
        const UnlockMasks& masks;
        bool unlocked, parentUnlocked;
    } cases[] = {
        {T::GUN_BASIC_TREE, static_cast<int>(B::ZOOM1), none, false, true},  // the root has no parent
        {T::GUN_BASIC_TREE, static_cast<int>(B::ZOOM1), some, true, true},
        {T::GUN_BASIC_TREE, static_cast<int>(B::AMMO1), none, false, false},
        {T::GUN_BASIC_TREE, static_cast<int>(B::AMMO1), some, false, true},
        {T::GUN_BASIC_TREE, static_cast<int>(B::AMMO2), some, false, false},  // bit set, node missing
        {T::CHARACTER_TREE, static_cast<int>(C::PICK_SPEED1), some, true, false},
        {T::GUN_ADVANCE_TREE, static_cast<int>(A::GUN_ADVANCE_START), some, false, true},
        {static_cast<T>(7), 0, some, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cfg.IsUnlock(c.tree, c.node, c.masks), c.unlocked) << static_cast<int>(c.tree) << "/" << c.node;
        EXPECT_EQ(cfg.IsParentUnlock(c.tree, c.node, c.masks), c.parentUnlocked)
            << static_cast<int>(c.tree) << "/" << c.node;
    }

    EXPECT_EQ(cfg.GetBPUnlock(B::ZOOM1), 3000);
    EXPECT_EQ(cfg.GetBPUnlock(B::ZOOM2), 0);
    EXPECT_EQ(cfg.GetBPUnlock(B::AMMO2), -1);
    EXPECT_EQ(cfg.GetBPUnlock(A::GUN_ADVANCE_START), 1000);
    EXPECT_EQ(cfg.GetBPUnlock(T::CHARACTER_TREE, static_cast<int>(C::PICK_RANGE1)), 4000);
    EXPECT_EQ(cfg.GetBPUnlock(static_cast<T>(-1), 0), -1);

    // Any record with the profile's mask members answers the same.
    struct Profile {
        std::int64_t GunBasicUnlock = 1, GunAdvanceUnlock = 0, CharacterUnlock = 0;
    } profile;
    EXPECT_TRUE(cfg.IsUnlock(T::GUN_BASIC_TREE, static_cast<int>(B::ZOOM1), profile));
}

TEST(UnlockSystem, DisplayTiers) {
    const auto cfg = Parse(kTrees);
    using T = UnlockTreeEnum;
    EXPECT_EQ(cfg.GetTierNodeCount(2), 3);
    EXPECT_EQ(cfg.GetTierNodeCount(3), 0);
    EXPECT_EQ(cfg.GetTierNodeCount(5), 0);  // missing list
    EXPECT_EQ(cfg.GetTierNodeCount(0), 0);
    EXPECT_EQ(cfg.GetTierStringData(5), nullptr);
    EXPECT_EQ(cfg.GetTierStringData(7), nullptr);
    ASSERT_NE(cfg.GetTierStringData(3), nullptr);
    EXPECT_EQ(cfg.GetTierByNodeName("PICK_SPEED1"), 2);
    EXPECT_EQ(cfg.GetTierByNodeName("pick_speed1"), -1);
    EXPECT_EQ(cfg.GetTierByNodeName("zoom2"), 6);

    struct Case {
        int tier, idx;
        bool found;
        T tree;
        int node;
    } cases[] = {
        {1, 0, true, T::GUN_BASIC_TREE, static_cast<int>(B::ZOOM1)},
        {1, 1, true, T::CHARACTER_TREE, static_cast<int>(C::MELEE_RANGE1)},
        {2, 2, true, T::CHARACTER_TREE, static_cast<int>(C::PICK_SPEED1)},
        {2, 3, false, T::GUN_BASIC_TREE, 0},
        {2, -1, false, T::GUN_BASIC_TREE, 0},
        {4, 0, false, T::GUN_BASIC_TREE, 0},  // a name in no tree
        {6, 0, false, T::GUN_BASIC_TREE, 0},  // the tier must write the name as the node does
        {5, 0, false, T::GUN_BASIC_TREE, 0},
        {0, 0, false, T::GUN_BASIC_TREE, 0},
    };
    for (const auto& c : cases) {
        T tree = T::CHARACTER_TREE;
        int node = 99;
        EXPECT_EQ(cfg.GetTierNoteData(c.tier, c.idx, tree, node), c.found) << c.tier << "/" << c.idx;
        EXPECT_EQ(tree, c.tree) << c.tier << "/" << c.idx;
        EXPECT_EQ(node, c.node) << c.tier << "/" << c.idx;
    }

    // A text found in the basic and the character tree resolves to the basic one.
    const auto shared = Parse(R"({"Tier1ListStr": ["ZOOM1"],
        "Character_Sytem": {"NodeList": [{"Name": "MELEE_RANGE1"}]},
        "GunBasic_System": {"NodeList": [{"Name": "ZOOM1"}]}})");
    T tree{};
    int node = -1;
    ASSERT_TRUE(shared.GetTierNoteData(1, 0, tree, node));
    EXPECT_EQ(tree, T::GUN_BASIC_TREE);

    UnlockMasks masks;
    EXPECT_FALSE(cfg.IsTierFullUnlock(1, masks));
    masks.GunBasicUnlock = Bits({static_cast<int>(B::ZOOM1)});
    masks.CharacterUnlock = Bits({static_cast<int>(C::MELEE_RANGE1)});
    EXPECT_TRUE(cfg.IsTierFullUnlock(1, masks));
    EXPECT_FALSE(cfg.IsTierFullUnlock(4, masks));  // never complete: a name in no tree
    for (int tier : {0, 3, 5, 7}) EXPECT_TRUE(cfg.IsTierFullUnlock(tier, masks)) << tier;
}

TEST(UlqTree, NodesHangUnderOneParentOnly) {
    using UlqDataStructure::UlqNode;
    using UlqDataStructure::UlqTree;
    UlqTree<int> a(1, {UlqTree<int>(2), UlqTree<int>(3)});
    ASSERT_TRUE(a.Root());
    EXPECT_EQ(a.Root()->ChildrenCount(), 2);
    EXPECT_EQ(a.Root()->GetChild(1)->Value(), 3);
    EXPECT_TRUE(a.Root()->GetChild(0)->HasParent());
    EXPECT_EQ(a.Root()->GetChild(2), nullptr);

    UlqTree<int> b(10);
    const auto taken = a.Root()->GetChild(0);
    b.Root()->AddChild(taken);  // already has a parent: both trees stay as they were
    b.Root()->AddChild(nullptr);
    EXPECT_EQ(b.Root()->ChildrenCount(), 0);
    EXPECT_EQ(a.Root()->ChildrenCount(), 2);

    const UlqTree<const char*> empty(nullptr);  // no value, no root
    EXPECT_EQ(empty.Root(), nullptr);
}

}  // namespace
}  // namespace game
