// Placing soldiers in the base editor by touches: drops, the slots' rules (the newest drop
// replaces, full waves overloaded, locked slots swallow), the limits per type and per layout, the
// slot's pop-up button and the placed icon's delete and swap buttons.
#include <gtest/gtest.h>

#include "basemode/editor/PopupBSNUnlock.h"
#include "editor_support.h"
#include "ui/TweenColor.h"
#include "ui/TweenScale.h"
#include "ui/UIDragDropItem.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::testing {
namespace {

using engine::GameObject;
using SlotInfo = BSNMapInfo::BSNSlotInfo;

class EditorPlacing : public EditorFixture {
protected:
    // At most two soldiers a wave and two of a type; slots 1 to 3 open on two waves; the player
    // owns unit types 1 (level 2) and 2.
    GUIContainerBase* Open() {
        UseTable([](nlohmann::json& t) {
            t["MaxEnemyPerWave"] = 2;
            t["MaxEnemyPerType"] = 2;
        });
        SetPlayer({Map(11, 1, 3, {{}, {}})}, {{1, 7, 1, 2}, {2, 7, 2, 1}}, 5000, 11);
        return OpenEditor();
    }
    static std::optional<SlotInfo> Unit(BaseSpawnPoint* sp) { return sp->_Slot; }
    static bool Flashing(GUIContainerBase* c) {
        auto* t = c->_lbMaxSoldier->GetComponent<ui::TweenColor>();
        return t && t->enabled();
    }
};

TEST_F(EditorPlacing, DropsFillReplaceAndAreSwallowedByFullWavesAndLockedSlots) {
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    BaseSpawnPoint* s0 = Slot(c, 0);
    BaseSpawnPoint* s1 = Slot(c, 1);
    BaseSpawnPoint* s2 = Slot(c, 2);

    Drag(Icon(c, 0), s0->gameObject());
    EXPECT_EQ(Unit(s0), (SlotInfo{1, 2}));
    EXPECT_EQ(c->Soldiers[0]->transform()->parent(), c->_rootIcon->transform()) << "the inventory icon stays";
    Drag(Icon(c, 1), s0->gameObject());  // onto a taken slot: the newest replaces
    EXPECT_EQ(Unit(s0), (SlotInfo{2, 1}));
    EXPECT_EQ(s0->Icons().size(), 1u);

    Drag(Icon(c, 0), s1->gameObject());  // the wave is full now
    EXPECT_EQ(c->SoldierCount, 2);
    EXPECT_TRUE(s2->Overload);
    EXPECT_FLOAT_EQ(s2->SprOverload->GetComponent<ui::UIWidget>()->alpha(), 0.5f);
    Drag(Icon(c, 0), s2->gameObject());
    EXPECT_EQ(Unit(s2), std::nullopt);
    EXPECT_TRUE(s2->Icons().empty());
    EXPECT_TRUE(Flashing(c));
    Tap(s2->gameObject());  // an overloaded slot opens no button
    EXPECT_FALSE(s2->isPopupBtnOn);
    Drag(Icon(c, 0), s0->gameObject());  // a taken slot of a full wave still takes a replacing drop
    EXPECT_EQ(Unit(s0), (SlotInfo{1, 2}));

    // A placed soldier moves to the empty slot of its full wave (its old slot is empty meanwhile).
    Drag(s1->Icons().front()->gameObject(), s2->gameObject());
    EXPECT_EQ(Unit(s1), std::nullopt);
    EXPECT_EQ(Unit(s2), (SlotInfo{1, 2}));
    EXPECT_EQ(c->SoldierCount, 2);
    // Onto a locked slot: gone.
    Drag(s2->Icons().front()->gameObject(), Slot(c, 3)->gameObject());
    EXPECT_EQ(Unit(s2), std::nullopt);
    EXPECT_TRUE(Slot(c, 3)->Icons().empty());
    EXPECT_EQ(c->SoldierCount, 1);
    // Let go outside every slot: a copy from the inventory vanishes, a placed one goes back.
    Drag(Icon(c, 1), c->_lbTitle->gameObject());
    EXPECT_EQ(c->_rootIcon->transform()->childCount(), 6);
    Drag(s0->Icons().front()->gameObject(), c->_lbTitle->gameObject());
    EXPECT_EQ(Unit(s0), (SlotInfo{1, 2}));

    c->BSNSaveMap();
    EXPECT_EQ(SlotsOf(1, 0), (std::vector<std::string>{"1_2", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(EditorPlacing, ATypeAtItsLimitOverTheLayoutIsHeldBackInTheInventory) {
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    Drag(Icon(c, 0), Slot(c, 0)->gameObject());
    c->OnNextWaveBtnClick();
    Settle(2);
    ASSERT_EQ(c->currentWorkingWave, 1);
    Drag(Icon(c, 0), Slot(c, 0)->gameObject());
    SoldierDragIcon* type1 = c->Soldiers[0].get();
    EXPECT_EQ(c->TypeCount(0), 2) << "the count covers every unlocked wave";
    EXPECT_EQ(type1->_lbTypeCount->text(), "0/2");
    EXPECT_TRUE(type1->AtLimit());
    EXPECT_FALSE(type1->item->enabled());
    Drag(Icon(c, 0), Slot(c, 1)->gameObject());  // held back
    EXPECT_EQ(Slot(c, 1)->_Slot, std::nullopt);
    EXPECT_TRUE(type1->TC->enabled()) << "its count flashes";
    // Its placed soldiers still move between slots.
    Drag(Slot(c, 0)->Icons().front()->gameObject(), Slot(c, 2)->gameObject());
    EXPECT_EQ(Slot(c, 2)->_Slot, (SlotInfo{1, 2}));
    EXPECT_EQ(c->TypeCount(0), 2);
    // Types 10 and above have the special limit.
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    EXPECT_EQ(editor::LimitOfType(9), cfg.MaxEnemyPerType);
    EXPECT_EQ(editor::LimitOfType(10), cfg.MaxSpecialEnemyPerType);
    EXPECT_EQ(editor::WholeLayoutLimit(), 2 * cfg.MaxEnemyPerType) << "two types owned";
}

TEST_F(EditorPlacing, SlotButtonAndPlacedIconButtonsFillSwapAndDelete) {
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    auto& placing = SoldierDragIcon::placing();
    BaseSpawnPoint* s0 = Slot(c, 0);

    // An empty slot's button, then an inventory icon: filled by choice.
    Tap(s0->gameObject());
    ASSERT_TRUE(s0->isPopupBtnOn);
    Tap(s0->gameObject());  // a second tap leaves it open
    ASSERT_TRUE(s0->isPopupBtnOn);
    Tap(s0->btn.get());
    EXPECT_TRUE(placing.isSwapping);
    EXPECT_EQ(placing.SwappingIdx, 0);
    EXPECT_TRUE(s0->SwapEffect->activeSelf());
    EXPECT_TRUE(c->Soldiers[0]->TS->enabled()) << "the inventory pulses";
    EXPECT_FALSE(c->Soldiers[0]->item->interactable) << "nothing drags in swap mode";
    Tap(Icon(c, 0));
    EXPECT_FALSE(placing.isSwapping);
    EXPECT_EQ(s0->_Slot, (SlotInfo{1, 2}));
    EXPECT_FALSE(s0->SwapEffect->activeSelf());

    // The placed icon's swap: its own type places nothing, another type replaces it.
    SoldierDragIcon* placed = s0->Icons().front();
    Tap(placed->gameObject());
    ASSERT_TRUE(placed->isPopupBtnOn);
    EXPECT_TRUE(placed->BtnSwap->activeSelf());
    Tap(placed->BtnSwap.get());
    ASSERT_TRUE(placing.isSwapping);
    EXPECT_EQ(placing.SlotToSwap, (SlotInfo{1, 2}));
    Tap(Icon(c, 0));
    EXPECT_TRUE(placing.isSwapping) << "the soldier's own type places nothing";
    Tap(Icon(c, 2));  // a type the player does not own
    EXPECT_TRUE(placing.isSwapping);
    Tap(Icon(c, 1));
    EXPECT_FALSE(placing.isSwapping);
    EXPECT_EQ(s0->_Slot, (SlotInfo{2, 1}));

    // Delete: the wave count is 0 until the next count, the slot empties.
    placed = s0->Icons().front();
    Tap(placed->gameObject());
    Settle(6);  // the two buttons slide apart
    ASSERT_TRUE(ui::UICamera::Tap(placed->BtnDel.get()));
    for (int i = 0; i < 3 && c->SoldierCount != 0; ++i) world_.Step(1.0 / 30);
    EXPECT_EQ(c->SoldierCount, 0);
    Settle(3);
    EXPECT_EQ(s0->_Slot, std::nullopt);

    // A save pass ends swap mode and closes the buttons.
    Tap(Slot(c, 1)->gameObject());
    Tap(Slot(c, 1)->btn.get());
    ASSERT_TRUE(placing.isSwapping);
    c->BSNSaveMap();
    EXPECT_FALSE(placing.isSwapping);
    EXPECT_EQ(placing.SwappingIdx, -1);
}

TEST_F(EditorPlacing, NoRoomLeftRefusesTheSlotButtonAndTheSwap) {
    UseTable([](nlohmann::json& t) { t["MaxEnemyPerType"] = 1; });
    SetPlayer({Map(11, 1, 3, {{}, {}})}, {{1, 7, 1, 1}}, 5000, 11);  // one type: one soldier in all
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    Drag(Icon(c, 0), Slot(c, 0)->gameObject());
    ASSERT_EQ(c->TotalCurrentMobs(), 1);
    Tap(Slot(c, 1)->gameObject());
    Tap(Slot(c, 1)->btn.get());
    EXPECT_FALSE(SoldierDragIcon::placing().isSwapping);
    EXPECT_FALSE(Slot(c, 1)->isPopupBtnOn);
    EXPECT_TRUE(c->Soldiers[0]->TC->enabled()) << "the inventory's counts flash";
    SoldierDragIcon* placed = Slot(c, 0)->Icons().front();
    Tap(placed->gameObject());
    Tap(placed->BtnSwap.get());
    EXPECT_FALSE(SoldierDragIcon::placing().isSwapping);
    EXPECT_FALSE(placed->isPopupBtnOn);
}

TEST_F(EditorPlacing, ALockedSlotOpensItsUnlockPopupAndTheReplyUnlocksItOnEveryWave) {
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    Tap(Slot(c, 4)->gameObject());
    ASSERT_NE(PopupBSNUnlock::instance(), nullptr);
    EXPECT_EQ(PopupBSNUnlock::state()._Type, PopupBSNUnlock::UnlockType::SPAWNPOINT);
    EXPECT_EQ(PopupBSNUnlock::state().unlockIdx, 4);
    OnRequest("BSNUnlockSpawnPoint", [this](const nlohmann::json& rq) {
        nlohmann::json r = {{"Status", 1}, {"MapID", rq["MapID"]}, {"SlotUnlock", rq["SlotUnlock"]}};
        r["UpdateUserInfo"] =
            UserWith([](HTTPUserInfo& u) { (*u.BSNMapInfoList)[0].SlotUnlockedStatus |= 1 << 4; });
        return r.dump();
    });
    PopupBSNUnlock::instance()->OnClickBtnUnlock();
    ASSERT_TRUE(PumpReply());
    Settle(2);
    const auto sent = Requests("BSNUnlockSpawnPoint");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body["MapID"], 11);
    EXPECT_EQ(sent[0].body["SlotUnlock"], 4);
    EXPECT_EQ(PopupBSNUnlock::instance(), nullptr);
    for (int w = 0; w < ConfigManager::instance().BsnCfg->MaxWave; ++w)
        EXPECT_FALSE(c->SlotAt(0, w, 4)->Locked) << "wave " << w + 1;
    EXPECT_TRUE(c->SlotAt(0, 0, 5)->Locked);
    Drag(Icon(c, 0), Slot(c, 4)->gameObject());
    EXPECT_EQ(Slot(c, 4)->_Slot, (SlotInfo{1, 2}));
}

}  // namespace
}  // namespace game::testing
