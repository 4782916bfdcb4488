// The base editor's purchase popups on their shipped templates: the unlock popup for slots, waves
// and unit types, the unit upgrade popup, the inventory's information panel, and the requests and
// replies behind them.
#include <gtest/gtest.h>

#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupSoldierUpgrade.h"
#include "editor_support.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::testing {
namespace {

using SlotInfo = BSNMapInfo::BSNSlotInfo;
using UnlockType = PopupBSNUnlock::UnlockType;

// Checks that what a purchase popup shows, what it sends and what the editor shows afterwards all
// agree with one config table and one player record. A test installs the table edits it needs,
// sets the player, usually opens the editor, creates a popup and compares its labels with the
// table. It then calls the click handler and reads the recorded requests; where a test supplies a
// reply, its user data flows back into the inventory icons and placed slots. Table edits come
// before the player and popups, so that expected and displayed figures share a source. Unit types
// and levels count from 1, while icon, slot and wave indices count from 0.
class EditorPopups : public EditorFixture {
protected:
    // Unit type 4 ("ShotGun") fires 6, 7, 8 pellets in volleys of 3-5; type 1 ("Zombie") has shields.
    void DistinctStats() {
        // UseTable starts again from the shipped table on each call, so both edits belong in one
        // call; a later UseTable would drop them.
        UseTable([](nlohmann::json& t) {
            auto& shotgun = t["EnemyCfgList"][3]["LevelBasedCfgList"];
            for (int k = 0; k < 3; ++k) {
                auto& fire = shotgun[static_cast<std::size_t>(k)]["GunScript"]["RateOfFireParams"];
                // The list index is the level minus one, so the three levels get different
                // figures: level 2 is k = 1 and gives 7, level 3 is k = 2 and gives 8. The volley
                // bounds stay equal to show how an unchanged figure is displayed.
                fire["PelletPerShot"] = 6 + k;
                fire["MinRoundsPerVolleys"] = 3;
                fire["MaxRoundsPerVolleys"] = 5;
            }
            // Only level 2 of type 1 gets these shields, which makes a health row that adds
            // shields differ from one that shows health alone.
            t["EnemyCfgList"][0]["LevelBasedCfgList"][1]["HealthScript"]["Shields"] = 25;
        });
    }
    static bool Enabled(const engine::Ref<engine::GameObject>& button) {
        return button->GetComponent<ui::UIButton>()->isEnabled();
    }
    // A null label yields a marker instead of an empty string, so a missing label cannot pass a
    // check that expects empty text.
    static std::string Text(const engine::Ref<ui::UILabel>& l) { return l ? l->text() : "<none>"; }
};

// The three kinds run one after another on the same player. The server's default reply holds only
// a status and no user data, so a purchase sends back no newly opened slot, wave or unit to shift
// the next case's expected price.
TEST_F(EditorPopups, UnlockPopupPricesNamesAndSendsEachKind) {
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    const auto& layout = *cfg.GetLayoutConfig(1);
    SetPlayer({Map(11, 1, 3, {{}, {}})}, {{1, 7, 1, 1}}, 0, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    struct Case {
        UnlockType type;
        int idx;
        // Price and message follow the count of open slots, while the request carries the tapped
        // index. With three slots open and index 5 tapped, the price is entry 3, the text says
        // number 4, and SlotUnlock is still 5.
        int price;
        std::string title, message, op;
        nlohmann::json request;
    };
    const Case cases[] = {
        // Three slots open: the fourth is sold, whichever locked slot was tapped.
        {UnlockType::SPAWNPOINT,
         5,
         layout.SpawnPointsUnlockPrice[3],
         "Unlock a spawn point",
         "Open spawn point number 4 on every wave of this base?",
         "BSNUnlockSpawnPoint",
         {{"MapID", 11}, {"SlotUnlock", 5}}},
        {UnlockType::WAVE,
         2,
         layout.WaveUnlockPrice[2],
         "Unlock a wave",
         "Open wave 3 of this base?",
         "BSNUnlockWave",
         {{"MapID", 11}, {"WaveNumber", 2}}},
        {UnlockType::SOLDIER,
         2,
         cfg.GetEnemyConfig(3)->LevelBasedCfgList[0].UpgradeCost,
         "Unlock ZOMBIE DOG",
         "Recruit ZOMBIE DOG to defend your base?",
         "BSNUpgradeSoldier",
         {{"Type", 3}, {"Level", 0}, {"ID", 0}}},
    };
    // Each case uses a different operation name, so filtering the requests by name gives exactly
    // one even though the server's list grows over the whole loop.
    for (const Case& k : cases) {
        PopupBSNUnlock* p = PopupBSNUnlock::Create(k.type, k.idx);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Text(p->_lbCost), std::to_string(k.price)) << k.op;
        EXPECT_EQ(Text(p->_lbTitle), k.title);
        EXPECT_EQ(Text(p->_lbMessage), k.message);
        // One gold short: the exchange is asked (nothing is sent); exactly enough: sent at once.
        http->UserInfo().Gamer->Gold = k.price - 1;
        p->OnClickBtnUnlock();
        Settle(2);
        EXPECT_TRUE(Requests(k.op).empty()) << k.op;
        http->UserInfo().Gamer->Gold = k.price;
        p->OnClickBtnUnlock();
        ASSERT_TRUE(PumpReply());
        const auto sent = Requests(k.op);
        ASSERT_EQ(sent.size(), 1u) << k.op;
        for (const auto& [key, value] : k.request.items())
            EXPECT_EQ(sent[0].body[key], value) << k.op << " " << key;
        EXPECT_EQ(PopupBSNUnlock::instance(), nullptr) << "the successful reply closes it";
    }
}

// Gold is plentiful here, so a refusal can only come from the missing price and not from the
// balance.
TEST_F(EditorPopups, APriceTheTableLacksIsNotForSale) {
    UseTable([](nlohmann::json& t) { t["EnemyCfgList"][2]["LevelBasedCfgList"] = nlohmann::json::array(); });
    // Every priced slot of layout 1 is open (its list has six prices): a seventh is not for sale.
    SetPlayer({Map(11, 1, 6, {{}, {}})}, {{1, 7, 1, 1}}, 100000, 11);
    struct Case {
        UnlockType type;
        int idx;
        bool editor;
    };
    // The cases that need the editor come first, because the later ones destroy it. Wave index 2
    // has a price in layout 1, so its empty cost comes from the absent editor and not from the
    // table.
    for (const Case& k : {Case{UnlockType::SPAWNPOINT, 6, true}, Case{UnlockType::WAVE, 7, true},
                          Case{UnlockType::SOLDIER, 2, true}, Case{UnlockType::SPAWNPOINT, 3, false},
                          Case{UnlockType::WAVE, 2, false}}) {
        // The editor is opened once, on the first case, and kept for the next two.
        if (k.editor && !GUIContainerBase::instance()) {
            ASSERT_NE(OpenEditor(), nullptr);
        }
        if (!k.editor) {
            GUIContainerBase::DestroyPopup();
            Settle(1);
        }
        PopupBSNUnlock* p = PopupBSNUnlock::Create(k.type, k.idx);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Text(p->_lbCost), "") << static_cast<int>(k.type) << "/" << k.idx;
        EXPECT_FALSE(Enabled(p->_btnUnlock)) << static_cast<int>(k.type) << "/" << k.idx;
        // Calling the handler directly bypasses the disabled button, so the handler must refuse
        // the purchase by itself.
        p->OnClickBtnUnlock();
        Settle(2);
    }
    // Without an operation name this returns every recorded request, so it covers all five cases
    // at once.
    EXPECT_TRUE(Requests().empty());
}

// The same unit stands on slot 1 of the first wave and slot 2 of the second, so the refresh after
// the upgrade can be checked both on the shown wave and on a hidden one.
TEST_F(EditorPopups, UpgradePopupShowsBothLevelsAndSendsTheCurrentOne) {
    DistinctStats();
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    SetPlayer({Map(11, 1, 3, {{"4_2"}, {"", "4_2"}})}, {{1, 7, 1, 1}, {44, 7, 4, 2}}, 0, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    PopupSoldierUpgrade* p = PopupSoldierUpgrade::Create({44, 7, 4, 2});
    ASSERT_NE(p, nullptr);
    // Level L sits at index L - 1, so index 2 is level 3: going from level 2 to 3 costs what the
    // entry of level 3 says.
    const int price = cfg.GetEnemyConfig(4)->LevelBasedCfgList[2].UpgradeCost;  // of the level reached
    EXPECT_EQ(Text(p->_lbTitle), "Upgrade SHOTGUNNER");
    EXPECT_EQ(p->_sprIcon->spriteName(), "inven_ShotGun");
    EXPECT_EQ(Text(p->_lbCost), std::to_string(price));
    EXPECT_EQ(Text(p->_lbLeftLvl), "2");
    EXPECT_EQ(Text(p->_lbRightLvl), "[00ff00]3");
    EXPECT_EQ(p->_SprLeftMedal->spriteName(), "medal_lv2");
    EXPECT_EQ(p->_SprRightMedal->spriteName(), "medal_lv3");
    EXPECT_EQ(Text(p->_lbLeftAtkSpeed), "7");
    EXPECT_EQ(Text(p->_lbRightAtkSpeed), "[00ff00]8");
    EXPECT_EQ(Text(p->_lbLeftHealth), "3-5");
    // The right column carries the green colour tag even where the value does not change.
    EXPECT_EQ(Text(p->_lbRightHealth), "[00ff00]3-5");
    EXPECT_EQ(p->_sprRightFire->spriteName(), "icon_bullet_shotgun");
    EXPECT_EQ(p->_sprLeftFire->width(), 16);
    EXPECT_EQ(p->_sprRightFire->height(), 20);
    EXPECT_EQ(p->_sprLeftHealth->spriteName(), "icon_bullet_bar");
    EXPECT_FLOAT_EQ(p->_sprRightHealth->aspectRatio, 0.888f);

    // Exactly enough gold: sent at once with the record's id and current level.
    http->UserInfo().Gamer->Gold = price;
    OnRequest("BSNUpgradeSoldier", [this](const nlohmann::json& rq) {
        nlohmann::json r = {
            {"Status", 1}, {"ID", rq["ID"]}, {"Type", rq["Type"]}, {"Level", rq["Level"].get<int>() + 1}};
        // Index 1 is the second record given to SetPlayer, the one with id 44; reordering that
        // list would upgrade the wrong unit.
        r["UpdateUserInfo"] = UserWith([](HTTPUserInfo& u) { (*u.BSNSoldierInfoList)[1].Level = 3; });
        return r.dump();
    });
    p->OnClickBtnUp();
    ASSERT_TRUE(PumpReply());
    Settle(2);
    const auto sent = Requests("BSNUpgradeSoldier");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body["ID"], 44);
    EXPECT_EQ(sent[0].body["Type"], 4);
    EXPECT_EQ(sent[0].body["Level"], 2);
    EXPECT_EQ(PopupSoldierUpgrade::instance(), nullptr);
    // The reply refreshed the icon: selected, the panel at the new level, the placed soldier too.
    EXPECT_EQ(c->currentItemSelect, 3);
    EXPECT_EQ(c->InventoryIcon(3)->_Slot, (SlotInfo{4, 3}));
    EXPECT_FLOAT_EQ(c->InventoryIcon(3)->_sprSelect->alpha(), 1);
    EXPECT_EQ(Text(c->_lbMobLvl), "3");
    EXPECT_EQ(c->SlotAt(0, 0, 0)->_Slot, (SlotInfo{4, 3}));
    // The user data in the reply copies the client's maps, which still say "4_2". Saving writes
    // the editor's slots into the record, and SlotsOf reads that record, so the save must come
    // first.
    c->BSNSaveMap();
    EXPECT_EQ(SlotsOf(1, 0)[0], "4_3");
    EXPECT_EQ(SlotsOf(1, 1)[1], "4_3") << "also on a wave page that is not shown";
}

TEST_F(EditorPopups, UpgradeRowsOfUnitsWithoutGunsAndLevelsPastTheTable) {
    DistinctStats();
    SetPlayer({Map(11, 1, 3, {{}, {}})}, {{1, 7, 1, 2}}, 0, 11);
    PopupSoldierUpgrade* p = PopupSoldierUpgrade::Create({1, 7, 1, 2});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->_lbLeftHealth), "150");  // 125 health and 25 shields
    EXPECT_EQ(Text(p->_lbLeftSpeed), "2.1");
    EXPECT_EQ(Text(p->_lbLeftAtkSpeed), "");
    EXPECT_EQ(p->_sprLeftFire->spriteName(), "");
    EXPECT_EQ(p->_sprRightFire->spriteName(), "");
    EXPECT_EQ(p->_sprLeftHealth->spriteName(), "heath_icon");

    // A level the table lacks (the server's word): no figures, not for sale.
    p = PopupSoldierUpgrade::Create({1, 7, 1, 6});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_SprLeftMedal->spriteName(), "medal_lv6");
    EXPECT_EQ(p->_SprRightMedal->spriteName(), "medal_lv1") << "level 7 keeps the template's sprite";
    EXPECT_EQ(Text(p->_lbLeftHealth), "");
    EXPECT_EQ(Text(p->_lbRightSpeed), "");
    EXPECT_EQ(Text(p->_lbCost), "");
    EXPECT_FALSE(Enabled(p->_btnUp));
    // With this much gold, only the missing level can stop the request.
    http->UserInfo().Gamer->Gold = 1000000;
    p->OnClickBtnUp();
    Settle(2);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(EditorPopups, InformationPanelOffersUnlockOrUpgradeByTheOwnedLevel) {
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    const auto& zombie = *cfg.GetEnemyConfig(1);
    // Owning level top - 1 leaves one upgrade, priced by the last entry. With five entries that
    // means level 4 owned and index 4 as the price.
    const int top = static_cast<int>(zombie.LevelBasedCfgList.size());
    SetPlayer({Map(11, 1, 3, {{}, {}})}, {{1, 7, 1, top - 1}, {2, 7, 2, 5}}, 0, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->_InforPanel->activeSelf());
    struct Case {
        int idx;
        std::string level;
        bool unlock, upgrade;
        std::string price;
    };
    // The row for type 2 expects the last cost of type 1, so it relies on both types having the
    // same final price in the table.
    const Case cases[] = {
        {0, std::to_string(top - 1), false, true,
         std::to_string(zombie.LevelBasedCfgList.back().UpgradeCost)},
        {1, "5", false, false, std::to_string(zombie.LevelBasedCfgList.back().UpgradeCost)},  // at the top
        {2, "1", true, false, std::to_string(cfg.GetEnemyConfig(3)->LevelBasedCfgList[0].UpgradeCost)},
    };
    // The type 3 row must stay last: the checks after the loop and the unlock below work on the
    // selection it leaves.
    for (const Case& k : cases) {
        Tap(Icon(c, k.idx));
        EXPECT_EQ(c->currentItemSelect, k.idx);
        EXPECT_TRUE(c->_InforPanel->activeSelf());
        EXPECT_EQ(Text(c->_lbMobLvl), k.level) << k.idx;
        EXPECT_EQ(c->_BtnUnlockSoldier->activeSelf(), k.unlock) << k.idx;
        EXPECT_EQ(c->_BtnUpgrade->activeSelf(), k.upgrade) << k.idx;
        // The upgrade label is compared even for the unit at its top level, where the upgrade
        // button itself is hidden.
        EXPECT_EQ(Text(k.unlock ? c->_lbMobUnlock : c->_lbMobUpgrade), k.price) << k.idx;
    }
    // Type 3 ("ZombieDog"): no gun, so no third row; the stats of level 1 for a type not owned.
    EXPECT_EQ(Text(c->_lbMobName), "ZOMBIE DOG");
    EXPECT_EQ(Text(c->_lbMobAtkSpeed), "");
    EXPECT_EQ(c->_sprAttackSpeed->spriteName(), "");
    EXPECT_EQ(Text(c->_lbMobHealth), "80");
    // A display keeps the selection but hides the panel until the next tap.
    c->Display();
    EXPECT_EQ(c->currentItemSelect, 2);
    EXPECT_FALSE(c->_InforPanel->activeSelf());

    // Unlocking the type: the reply's level unlocks the icon, which is selected and offers upgrades.
    OnRequest("BSNUpgradeSoldier", [this](const nlohmann::json& rq) {
        nlohmann::json r = {{"Status", 1}, {"ID", 9}, {"Type", rq["Type"]}, {"Level", 1}, {"isUnlock", true}};
        r["UpdateUserInfo"] = UserWith([](HTTPUserInfo& u) {
            // This adds the record to a copy of the user data; the client learns of the new unit
            // only through the reply. Its id, type and level match the reply's own fields.
            u.BSNSoldierInfoList->push_back({9, 7, 3, 1});
        });
        return r.dump();
    });
    http->UserInfo().Gamer->Gold = 100000;
    // The panel is hidden at this point, so the handler depends on the selection that Display
    // kept, index 2, to open the popup for type 3.
    c->OnSoldierUnlockBtnClick();
    ASSERT_NE(PopupBSNUnlock::instance(), nullptr);
    PopupBSNUnlock::instance()->OnClickBtnUnlock();
    ASSERT_TRUE(PumpReply());
    Settle(2);
    EXPECT_FALSE(c->InventoryIcon(2)->isLocked);
    EXPECT_EQ(c->currentItemSelect, 2);
    EXPECT_TRUE(c->_BtnUpgrade->activeSelf());
    EXPECT_FALSE(c->_BtnUnlockSoldier->activeSelf());
}

}  // namespace
}  // namespace game::testing
