// Choosing and buying base layouts (the chooser and the layout unlock popup), and the older
// builder popup over the same editor, on their shipped templates.
#include <gtest/gtest.h>

#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupBuilderInfo.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/editor/PopupUnlockLayout.h"
#include "editor_support.h"
#include "menu/MenuServices.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::testing {
namespace {

// A tutorial overlay that shows one step of a named tutorial and counts the steps moved on.
class StepTutorial : public ITutorialOverlay {
public:
    bool Exists() const override { return true; }
    bool IsShowing() const override { return showing; }
    std::string CurrentTut() const override { return current; }
    int CurrentIndex() const override { return 0; }
    float TimeShowCurrentTut() const override { return 10; }
    // Only counts: the tutorial's name stays the same, so a popup that moved it on every frame
    // would run the count up instead of stopping at one.
    void ShowNextTutorial() override { ++next; }
    void ShowTutorialAtIndex(int) override {}
    void Hide() override { showing = false; }
    void Release() override {}
    bool Create(const std::string& name) override {
        current = name;
        return true;
    }
    bool showing = true;
    std::string current = "Tut_Farm";
    int next = 0;
};

// Opens the editor on a player who owns layouts 1 and 3, so that layout 2 is the one left to buy,
// and supplies the server's answer to that purchase.
class EditorLayouts : public EditorFixture {
protected:
    // Layouts 1 and 3 owned; the base is on layout 3.
    GUIContainerBase* Open(int gold = 0) {
        // The base map is 13, the record of layout 3, so the editor opens on index 2.
        SetPlayer({Map(11, 1, 3, {{"1_1"}, {}}), Map(13, 3, 3, {{"1_1"}, {}})}, {{1, 7, 1, 1}}, gold, 13);
        return OpenEditor();
    }
    // Needs an open chooser, since it goes through the popup's instance. The index counts from
    // zero: 1 is layout 2.
    static BSNLayoutIcon* IconOf(int i) { return PopupMapChange::instance()->Icon(i); }
    // The unlock reply of layout 2: the user data gains its map record.
    void AnswerLayoutUnlock(int status = 1) {
        // The status is captured by value because the handler runs later, when the request is
        // answered and this call has long returned.
        OnRequest("BSNUnlockMap", [this, status](const nlohmann::json& rq) {
            nlohmann::json r = {{"Status", status}, {"Layout", rq["Layout"]}, {"ErrorMsg", "No"}};
            // Only a success brings new user data. With another status the player's records stay
            // as they were, and so does the lock.
            if (status == 1)
                r["UpdateUserInfo"] = UserWith([](HTTPUserInfo& u) {
                    u.BSNMapInfoList->push_back(Map(12, 2, 3, {{}, {}}));
                });
            return r.dump();
        });
    }
};

TEST_F(EditorLayouts, ChooserMarksTheOwnedLayoutsAndChangeSwitchesTheEditor) {
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->currentWorkingLayout, 2);
    Tap(c->transform()->Find("Buttons/BtnChangeMap")->gameObject());
    ASSERT_NE(PopupMapChange::instance(), nullptr);
    EXPECT_EQ(Requests("BSNSaveMap").size(), 1u) << "the editor saves before the chooser opens";
    // A layout is open when the user data has a map record for it, which here means indices 0 and
    // 2.
    EXPECT_FALSE(IconOf(0)->Locked);
    EXPECT_TRUE(IconOf(1)->Locked);
    EXPECT_FALSE(IconOf(2)->Locked);
    EXPECT_TRUE(IconOf(1)->_lockSpr->gameObject()->activeSelf());
    EXPECT_EQ(IconOf(1)->_LayoutName->text(), "Outpost");
    // The chooser starts on the layout being edited, so pressing Change at once would stay where
    // the editor is.
    EXPECT_EQ(PopupMapChange::instance()->_layoutIndex, 2);
    EXPECT_TRUE(IconOf(2)->SelectEffect->activeSelf());

    // A tap on an owned layout just moves the selection. The editor switches when Change is
    // pressed.
    Tap(IconOf(0)->gameObject());
    EXPECT_EQ(PopupMapChange::instance()->_layoutIndex, 0);
    EXPECT_FALSE(IconOf(2)->SelectEffect->activeSelf());
    PopupMapChange::instance()->OnClick_BtnChange();
    Settle(2);
    EXPECT_EQ(PopupMapChange::instance(), nullptr);
    EXPECT_EQ(c->currentWorkingLayout, 0);
    EXPECT_EQ(c->currentWorkingWave, 0);
    EXPECT_EQ(c->_lbTitle->text(), "BASE: Warehouse");
    EXPECT_TRUE(c->WavePage(0, 0)->activeInHierarchy());
}

TEST_F(EditorLayouts, ALockedLayoutIsBoughtDirectlyWithEnoughGold) {
    const auto& layout2 = *ConfigManager::instance().BsnCfg->GetLayoutConfig(2);
    // The gold is exactly the price, the smallest amount that still buys directly without the
    // exchange.
    GUIContainerBase* c = Open(layout2.UnlockPrice);
    ASSERT_NE(c, nullptr);
    PopupMapChange::Create();
    // Tapping a locked layout opens its sale instead of selecting it.
    Tap(IconOf(1)->gameObject());
    PopupUnlockLayout* u = PopupUnlockLayout::instance().get();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->_lbCost->text(), std::to_string(layout2.UnlockPrice));
    EXPECT_EQ(u->_lbDes->text(), "Outpost");
    EXPECT_EQ(u->_lbDes2->text(), "3 spawn points come free");  // [0, 0, 0, ...]
    EXPECT_EQ(u->_sprLayout->spriteName(), "map_2");
    // Set up before the click, so that the purchase finds its answer when the reply is pumped.
    AnswerLayoutUnlock();
    u->OnClickBtnUnlock();
    ASSERT_TRUE(PumpReply());
    Settle(2);
    ASSERT_EQ(Requests("BSNUnlockMap").size(), 1u);
    EXPECT_EQ(Requests("BSNUnlockMap")[0].body["Layout"], 2);
    EXPECT_EQ(PopupUnlockLayout::instance(), nullptr);
    // The chooser stays open through the purchase and takes the lock off in place from the new
    // user data.
    EXPECT_FALSE(IconOf(1)->Locked);
    EXPECT_EQ(PopupMapChange::instance()->_layoutIndex, 1) << "the new layout is selected";
    PopupMapChange::instance()->OnClick_BtnChange();
    EXPECT_EQ(c->currentWorkingLayout, 1);
}

TEST_F(EditorLayouts, ABuyThroughTheExchangeHoldsChangeUntilTheReplyOfAnyOutcome) {
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    // The refusal comes first because it leaves the layout locked for the second pass. The other
    // way round, the layout would already be owned and the tap would not open the sale.
    for (int status : {2, 1}) {
        PopupMapChange::Create();
        Tap(IconOf(1)->gameObject());
        ASSERT_NE(PopupUnlockLayout::instance(), nullptr);
        AnswerLayoutUnlock(status);
        // Called directly, as the player has no gold and a click on the button would not get this
        // far.
        PopupUnlockLayout::SendRequestUnlockLayout();  // the exchange's follow-up once the gold is bought
        EXPECT_EQ(PopupUnlockLayout::instance(), nullptr) << "closed at once";
        // Change is held from the moment of sending, since it isn't yet known whether the layout
        // will be owned.
        EXPECT_FALSE(PopupMapChange::instance()->canChangeNow);
        PopupMapChange::instance()->OnClick_BtnChange();
        EXPECT_NE(PopupMapChange::instance(), nullptr) << "Change waits for the reply";
        ASSERT_TRUE(PumpReply());
        Settle(2);
        // The hold has to end after a refusal too, or the player could no longer change the layout
        // from this chooser.
        EXPECT_TRUE(PopupMapChange::instance()->canChangeNow) << "status " << status;
        EXPECT_EQ(IconOf(1)->Locked, status != 1);
    }
    EXPECT_EQ(PopupMapChange::instance()->_layoutIndex, 1);
    PopupMapChange::instance()->OnClick_BtnChange();
    EXPECT_EQ(c->currentWorkingLayout, 1);
}

TEST_F(EditorLayouts, ATutorialOnTutFarmIsMovedOnOnceAndKeepsTheChooserOpen) {
    auto tutorial = std::make_shared<StepTutorial>();
    // Put in place before the editor and the chooser open. The test keeps its own pointer to read
    // the count afterwards.
    MenuServices::Current().tutorial = tutorial;
    GUIContainerBase* c = Open();
    ASSERT_NE(c, nullptr);
    PopupMapChange::Create();
    Settle(3);
    // Three frames passed but the tutorial moved on once, so the chooser has to remember that it
    // already did so.
    EXPECT_EQ(tutorial->next, 1);
    // Both ways of leaving without a choice are tried, and neither may close the popup while the
    // overlay is showing.
    PopupMapChange::instance()->OnCancelButtonClick();
    PopupMapChange::instance()->OnBackBtnClick();
    ASSERT_NE(PopupMapChange::instance(), nullptr) << "no closing while the tutorial shows";
    PopupMapChange::instance()->OnClick_BtnChange();
    // Pressing Change moves the tutorial on by one more, apart from the step taken on opening: 1 +
    // 1 = 2.
    EXPECT_EQ(tutorial->next, 2);
    EXPECT_EQ(PopupMapChange::instance(), nullptr) << "Change still changes";
    PopupMapChange::Create();  // a chooser opened later moves it on again
    Settle(3);
    EXPECT_EQ(tutorial->next, 3);
}

TEST_F(EditorLayouts, OlderBuilderOpensOnTheFirstRecordAndSavesEveryTime) {
    const int maxWave = ConfigManager::instance().BsnCfg->MaxWave;
    // The base map 0 matches no record, and the record of layout 2 stands first in the list. Index
    // 1 below therefore shows that the order of the records counts, not the lowest layout.
    SetPlayer({Map(12, 2, 3, {{"1_1"}, {}}), Map(11, 1, 3, {{}, {}})}, {{1, 7, 1, 1}}, 0, 0);
    ASSERT_NE(OpenEditor(), nullptr);
    PopupBuilderInfo* b = PopupBuilderInfo::Create();
    ASSERT_NE(b, nullptr);
    Settle(3);
    EXPECT_EQ(b->currentWorkingLayout, 1) << "no base map: the first record's layout";
    EXPECT_EQ(b->_lbTitle->text(), "BASE: Outpost");
    // The total here is MaxWave, unlike the editor's own label, which counts the unlocked waves.
    EXPECT_EQ(b->_lbWave->text(), "Wave: 1/" + std::to_string(maxWave));
    EXPECT_EQ(b->_lbInventory->text(), "INVENTORY");
    ASSERT_NE(b->SpawnPoints.size(), 0u);
    EXPECT_EQ(b->SpawnPoints[0]->_Slot, (BSNMapInfo::BSNSlotInfo{1, 1}));

    // Icon 0 is type 1, which the player owns at level 1. It has no attack figure to show, so that
    // label is emptied and not left with an older text.
    b->IconClick(0);
    EXPECT_EQ(b->_lbMobName->text(), "Soldier: Zombie");
    EXPECT_EQ(b->_lbMobLvl->text(), "Level: 1");
    EXPECT_EQ(b->_lbMobAtkSpeed->text(), "");
    EXPECT_EQ(b->_lbMobSpeed->text(), "Speed: 2");
    // Icon 3 is type 4, which the player does not own. The panel then gives the price of its first
    // level, entry 0 of the level list.
    b->IconClick(3);
    EXPECT_EQ(b->_lbMobUnlock->text(),
              "Unlock\n" +
                  std::to_string(
                      ConfigManager::instance().BsnCfg->GetEnemyConfig(4)->LevelBasedCfgList[0].UpgradeCost) +
                  " Coins");
    EXPECT_EQ(b->_lbMobAtkSpeed->text(), "Pellets per shot: 6");

    // The record has two waves, so the first click moves to the second wave and the next one has
    // nowhere to go but the sale of index 2.
    b->OnNextWaveBtnClick();
    EXPECT_EQ(b->currentWorkingWave, 1);
    b->OnNextWaveBtnClick();  // the last unlocked wave: the next button sells the next one
    ASSERT_NE(PopupBSNUnlock::instance(), nullptr);
    EXPECT_EQ(PopupBSNUnlock::state()._Type, PopupBSNUnlock::UnlockType::WAVE);
    EXPECT_EQ(PopupBSNUnlock::state().unlockIdx, 2);
    PopupBSNUnlock::DestroyPopup();

    // Index 0 is map 11, whose two waves are empty. The editor's own save would send nothing for
    // it, so the two requests show that this popup skips both the empty and the unchanged test.
    b->SelectLayout(0);  // a layout without any soldier is sent too, and every time
    b->OnSaveMapBtnClick();
    ASSERT_TRUE(PumpReply());
    b->OnSaveMapBtnClick();
    ASSERT_TRUE(PumpReply());
    const auto saves = Requests("BSNSaveMap");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].body["Map"]["ID"], 11);
    EXPECT_EQ(saves[1].body["Map"]["listWaveInfo"][0]["Slot1"], "");
}

}  // namespace
}  // namespace game::testing
