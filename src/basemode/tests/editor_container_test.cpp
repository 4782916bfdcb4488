// The base editor container on its shipped template with the shipped tables: the pages and the
// inventory built from the user data, the save pass and what it sends, the wave navigation.
#include <gtest/gtest.h>

#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "editor_support.h"
#include "engine/Log.h"
#include "foundation/PopupYes.h"
#include "missionapi/BaseModeRun.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::testing {
namespace {

using engine::GameObject;

// Adds nothing to the fixture but a suite name. The unnamed namespace reopened further down is the
// same one within this file, so the tests there still find this class.
class EditorContainer : public EditorFixture {};

TEST_F(EditorContainer, ShippedTemplateBuildsEveryLayoutWaveAndSlotFromTheUserData) {
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    // The checks below index icons and counts by type minus one, e.g. TypeCount(0) for type 1.
    // That holds only while the table lists its types from 1 upwards in order and without a gap.
    for (std::size_t i = 0; i < cfg.EnemyCfgList.size(); ++i)
        EXPECT_EQ(cfg.EnemyCfgList[i].Type, static_cast<int>(i) + 1)
            << "inventory icon i stands for type i + 1";
    // Layout 1: three slots open, two waves; wave 1 holds a level-2 unit, a unit the table does not
    // know and a unit of an unknown level; a unit stands on the locked slot 5.
    SetPlayer({Map(11, 1, 3, {{"1_2", "99_1", "1_9", "", "1_1"}, {"", "", "2_1"}})}, {{1, 7, 1, 2}}, 5000,
              11);
    // The capture must exist before the editor opens, because the message about type 99 is logged
    // while the slots are being filled.
    engine::LogCapture log;
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(log.Contains("which the table does not know"));

    ASSERT_EQ(c->_rootLayout->transform()->childCount(), 3);
    // The tree is root, layout, wave page. Every layout gets MaxWave pages, even though the player
    // has two waves on layout 1 and no record at all of the other two.
    for (int l = 0; l < 3; ++l) {
        ASSERT_EQ(c->_rootLayout->transform()->GetChild(l)->childCount(), cfg.MaxWave) << l;
        EXPECT_EQ(c->WavePage(l, 0)->name(), "WAVE 1");
        EXPECT_EQ(c->WavePage(l, 0)->activeInHierarchy(), l == 0);
    }
    struct Want {
        int layout, wave, slot;
        bool locked;
        std::optional<BSNMapInfo::BSNSlotInfo> unit;
    };
    // All three indexes are zero-based: {0, 0, 4} is layout 1, wave 1, slot 5. Its "1_1" is in the
    // user data, but only slots 0 to 2 are open, so the unit must not appear.
    const Want wants[] = {
        {0, 0, 0, false, BSNMapInfo::BSNSlotInfo{1, 2}},
        {0, 0, 1, false, std::nullopt},  // unknown type: empty
        {0, 0, 2, false, std::nullopt},  // unknown level: empty
        {0, 0, 4, true, std::nullopt},   // locked slots stay empty
        {0, 1, 2, false, BSNMapInfo::BSNSlotInfo{2, 1}},
        {0, 2, 0, false, std::nullopt},  // a locked wave follows the open slots
        {0, 2, 3, true, std::nullopt},
        {1, 0, 0, true, std::nullopt},  // no record of layout 2: all locked
    };
    for (const Want& w : wants) {
        BaseSpawnPoint* sp = c->SlotAt(w.layout, w.wave, w.slot);
        ASSERT_NE(sp, nullptr);
        EXPECT_EQ(sp->Locked, w.locked) << w.layout << "/" << w.wave << "/" << w.slot;
        EXPECT_EQ(sp->_Slot, w.unit) << w.layout << "/" << w.wave << "/" << w.slot;
        if (sp->gameObject()->activeInHierarchy()) {  // the lock mark follows from the slot's start on
            EXPECT_EQ(sp->LockSpr->activeSelf(), w.locked);
        }
        // A rejected text must leave no icon behind either, otherwise the slot would look taken
        // while its data is empty.
        EXPECT_EQ(sp->Icons().size(), w.unit ? 1u : 0u);
    }
    ASSERT_EQ(c->Soldiers.size(), cfg.EnemyCfgList.size());
    for (int i = 0; i < static_cast<int>(c->Soldiers.size()); ++i) {
        SoldierDragIcon* icon = c->Soldiers[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(icon->gameObject()->name(), std::to_string(i));
        // The player owns only type 1, at level 2, so icon 0 is unlocked and shows that level. The
        // other icons stay locked at level 0.
        EXPECT_EQ(icon->isLocked, i != 0);
        EXPECT_EQ(icon->_Slot->SoldierLevel, i == 0 ? 2 : 0);
        EXPECT_EQ(icon->_sprIcon->spriteName(),
                  "inven_" + cfg.EnemyCfgList[static_cast<std::size_t>(i)].DisplayName);
    }
    EXPECT_FALSE(c->_prefabIcon->activeSelf());
    EXPECT_EQ(c->_lbTitle->text(), "BASE: Warehouse");
    EXPECT_EQ(c->_lbWave->text(), "Wave 1/2");
    EXPECT_EQ(c->_lb_AttackFee->text(), std::to_string(cfg.GoldPerRematch));
    // Wave 1 has four non-empty texts, but only "1_2" counts: 99 is an unknown type, level 9 is
    // unknown, and "1_1" stands on a locked slot.
    EXPECT_EQ(c->_lbMaxSoldier->text(), "1/" + std::to_string(cfg.MaxEnemyPerWave));
    EXPECT_EQ(c->TypeCount(0), 1);  // wave 2's unit is of type 2
    EXPECT_EQ(c->TypeCount(1), 1);
    // The label shows how many may still be placed, not how many are: one soldier of type 1 is
    // placed, so it reads the limit minus one.
    EXPECT_EQ(c->Soldiers[0]->_lbTypeCount->text(),
              std::to_string(cfg.MaxEnemyPerType - 1) + "/" + std::to_string(cfg.MaxEnemyPerType));
    EXPECT_EQ(c->BtnTestMap, nullptr) << "the view offers no test button";
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(EditorContainer, SaveGoesOutWhenTheSlotsDifferFromWhatTheLastSaveSent) {
    SetPlayer({Map(11, 1, 3, {{"1_1"}, {}}), Map(12, 2, 3, {{"1_1"}, {}})}, {{1, 7, 1, 1}}, 5000, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    // Asks for the requests afresh on each call, so every size below covers what has been sent up
    // to that point.
    auto saves = [&] { return Requests("BSNSaveMap"); };

    c->BSNSaveMap();
    ASSERT_TRUE(PumpReply());
    c->BSNSaveMap();  // the reply carried no map list: the same record, the same slots
    // Gives a wrongly sent second request time to go out before the count is taken.
    Settle(2);
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(saves()[0].body["Map"]["ID"], 11);
    EXPECT_EQ(saves()[0].body["Type"], 0);
    EXPECT_EQ(saves()[0].body["Map"]["listWaveInfo"][0]["Slot1"], "1_1");

    // An edit on the same record still reaches the server.
    Drag(Icon(c, 0), Slot(c, 1)->gameObject());
    // The drop went to slot index 1, which travels as "Slot2": the request's slot names count from
    // 1.
    c->BSNSaveMap();
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(saves()[1].body["Map"]["listWaveInfo"][0]["Slot2"], "1_1");

    // Layout A, then B, then A again: three requests.
    c->SelectLayout(1);
    c->BSNSaveMap();
    ASSERT_TRUE(PumpReply());
    c->SelectLayout(0);
    // Only the last save sent is compared, not one per layout. Layout 1 is unchanged since its own
    // save, but map 12 went out in between, so map 11 is sent again.
    c->BSNSaveMap();
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(saves().size(), 4u);
    EXPECT_EQ(saves()[2].body["Map"]["ID"], 12);
    EXPECT_EQ(saves()[3].body["Map"]["ID"], 11);
    // The soldier from the user data on slot 1 plus the one dropped on slot 2.
    EXPECT_EQ(c->totalMobsInLayout, 2);
}

TEST_F(EditorContainer, EmptyLayoutsAndLayoutsWithoutARecordSendNothing) {
    // None of these texts names a unit: an empty one, "0" and "garbage" all have to count as an
    // empty slot.
    SetPlayer({Map(11, 1, 3, {{"", "0"}, {"garbage"}})}, {{1, 7, 1, 1}}, 5000, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    c->BSNSaveMap();
    EXPECT_EQ(c->totalMobsInLayout, 0);
    // The layout counts from 1 here, the wave and slot from 0, so this is the slot that held "0".
    // The rewrite happens although nothing is sent.
    EXPECT_EQ(SlotsOf(1, 0)[1], "") << "the pass still rewrites the unlocked waves' slots";
    EXPECT_EQ(SlotsOf(1, 1)[0], "");
    c->SelectLayout(2);  // no record of layout 3
    c->BSNSaveMap();
    Settle(3);
    EXPECT_TRUE(Requests("BSNSaveMap").empty());

    // Attack and revenge refuse an empty base with the message popup.
    c->SelectLayout(0);
    c->OnAttackBtnClick();
    ASSERT_NE(PopupYes::instance(), nullptr);
    EXPECT_EQ(PopupYes::instance()->titleLabel->text(), ui::Localization::Get("BSNNoneSlot_Attack_Title"));
    EXPECT_TRUE(Requests("RequestBSNAttack").empty());
    // Both refusals carry the same title, so the first message is closed before revenge is tried;
    // otherwise the next check could pass on the old popup.
    PopupYes::instance()->OnYesClick();
    c->OnRevengeBtnClick();
    ASSERT_NE(PopupYes::instance(), nullptr);
    EXPECT_EQ(PopupYes::instance()->titleLabel->text(), ui::Localization::Get("BSNNoneSlot_Attack_Title"));
    EXPECT_FALSE(PopupBSNCuuThu::instance());
}

TEST_F(EditorContainer, RevengeOpensTheRevengeListWhichAsksTheServerForIt) {
    SetPlayer({Map(11, 1, 3, {{"1_1"}, {}})}, {{1, 7, 1, 1}}, 0, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    engine::Transform* button = c->transform()->Find("Buttons/BtnRevenge");
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject());  // the template's button
    // The save pass sets this count, so a 1 shows that the pass ran on the tap.
    EXPECT_EQ(c->totalMobsInLayout, 1) << "saved first";
    ASSERT_TRUE(PopupBSNCuuThu::instance()) << "no gold is asked for the list";
    Settle(3);
    EXPECT_EQ(Requests("RequestGetCuuThuList").size(), 1u);
    EXPECT_FALSE(PopupYes::instance());
}

TEST_F(EditorContainer, AttackChargesTheRematchFeeDirectlyWhenTheGoldSuffices) {
    const int fee = ConfigManager::instance().BsnCfg->GoldPerRematch;
    struct Case {
        int gold;
        std::size_t requests;
    };
    // The two sides of the boundary: gold equal to the fee is enough, one less is not.
    for (const Case& k : {Case{fee, 1}, Case{fee - 1, 0}}) {
        SetPlayer({Map(11, 1, 3, {{"1_1"}, {}})}, {{1, 7, 1, 1}}, k.gold, 11);
        GUIContainerBase* c =
            GUIContainerBase::instance() ? GUIContainerBase::instance().get() : OpenEditor();
        ASSERT_NE(c, nullptr);
        // Requests add up over both cases, so each case is judged by the difference from here.
        const std::size_t before = Requests("RequestBSNAttack").size();
        c->OnAttackBtnClick();
        // Checked before the frames below let the reply arrive. In the second case it also needs
        // the first search's popup to be gone.
        EXPECT_EQ(PopupBSNMatchFinding::instance() != nullptr, k.requests == 1)
            << "the search shows while it runs";
        Settle(3);
        EXPECT_EQ(Requests("RequestBSNAttack").size() - before, k.requests) << "gold " << k.gold;
    }
}

TEST_F(EditorContainer, WaveButtonsFollowTheUnlockedWavesAndNavigationSavesFirst) {
    const int maxWave = ConfigManager::instance().BsnCfg->MaxWave;
    // The cases below are written for five waves; with another maximum their expected buttons
    // would be wrong.
    ASSERT_EQ(maxWave, 5);
    struct Case {
        int waves, wave;
        bool prev, next, unlock;
    };
    // Waves are zero-based. With 3 waves, index 2 is the last unlocked one and below 4, so unlock
    // takes the place of next. Index 0 offers no unlock even when it is the only wave.
    const Case cases[] = {
        {1, 0, false, true, false},  // a single wave: next shows (and does nothing)
        {3, 1, true, true, false},
        {3, 2, true, false, true},   // the last unlocked wave below MaxWave - 1
        {5, 4, true, false, false},  // wave MaxWave - 1: neither next nor unlock
    };
    for (const Case& k : cases) {
        SetPlayer({Map(11, 1, 3,
                       std::vector<std::vector<std::string>>(static_cast<std::size_t>(k.waves), {"1_1"}))},
                  {{1, 7, 1, 1}}, 5000, 11);
        GUIContainerBase* c =
            GUIContainerBase::instance() ? GUIContainerBase::instance().get() : OpenEditor();
        ASSERT_NE(c, nullptr);
        c->SelectWave(k.wave);
        EXPECT_EQ(c->PrevWaveBtn->activeSelf(), k.prev) << k.waves << "/" << k.wave;
        EXPECT_EQ(c->NextWaveBtn->activeSelf(), k.next) << k.waves << "/" << k.wave;
        EXPECT_EQ(c->UnlockWaveBtn->activeSelf(), k.unlock) << k.waves << "/" << k.wave;
    }
    // Five waves on the editor's pages, wave 3 of them empty: the hint shows on wave 2 only.
    GUIContainerBase::DestroyPopup();  // the pages are built once: a new editor for new pages
    SetPlayer({Map(11, 1, 3, {{"1_1"}, {"1_1"}, {}, {"1_1"}, {"1_1"}})}, {{1, 7, 1, 1}}, 5000, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    // The hint looks one wave ahead: from index 0 the next wave holds a soldier, from index 1 the
    // next one is the empty index 2.
    EXPECT_FALSE(c->NextWaveAnim->activeSelf());
    Tap(c->NextWaveBtn.get());
    EXPECT_EQ(c->currentWorkingWave, 1);
    EXPECT_TRUE(c->NextWaveAnim->activeSelf());
    EXPECT_EQ(c->_lbWave->text(), "Wave 2/5");
    Tap(c->PrevWaveBtn.get());
    EXPECT_EQ(c->currentWorkingWave, 0);
    // The count covers the whole test, so the SelectWave calls in the loop sent nothing: it is the
    // navigation buttons that save.
    EXPECT_EQ(Requests("BSNSaveMap").size(), 1u) << "the first navigation saved; the second had nothing new";
}

TEST_F(EditorContainer, WaveUnlockIsSoldFromTheLastWaveAndItsReplyShowsTheNewWave) {
    SetPlayer({Map(11, 1, 3, {{"1_1"}, {"1_1"}})}, {{1, 7, 1, 1}}, 100000, 11);
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    // Unlocking is offered on the last unlocked wave only, so the test has to move to index 1
    // first.
    Tap(c->NextWaveBtn.get());
    ASSERT_TRUE(c->UnlockWaveBtn->activeSelf());
    // Registered before the unlock is confirmed, so that the request finds this answer.
    OnRequest("BSNUnlockWave", [this](const nlohmann::json& rq) {
        nlohmann::json r = {
            {"Status", 1}, {"MapID", rq["MapID"]}, {"WaveNumber", rq["WaveNumber"]}, {"WaveUnlock", 3}};
        r["UpdateUserInfo"] = UserWith([](HTTPUserInfo& u) {
            BSNMapInfo& m = (*u.BSNMapInfoList)[0];
            // The wave count and the wave list grow together, so that the third wave has a record
            // to be shown from.
            m.WaveNuber = 3;
            m.listWaveInfo.push_back({});
        });
        return r.dump();
    });
    Tap(c->UnlockWaveBtn.get());
    ASSERT_NE(PopupBSNUnlock::instance(), nullptr);
    // The zero-based index of the wave being bought, so 2 means the third wave. The same number
    // goes out as WaveNumber.
    EXPECT_EQ(PopupBSNUnlock::state().unlockIdx, 2);
    PopupBSNUnlock::instance()->OnClickBtnUnlock();
    ASSERT_TRUE(PumpReply());
    Settle(2);
    EXPECT_EQ(Requests("BSNUnlockWave")[0].body["WaveNumber"], 2);
    EXPECT_EQ(c->currentWorkingWave, 2);
    EXPECT_EQ(c->_lbWave->text(), "Wave 3/3");
    EXPECT_TRUE(c->WavePage(0, 2)->activeInHierarchy());
    EXPECT_EQ(c->SoldierCount, 0);
    // Open slots belong to the layout, not to a wave: the new wave starts with indexes 0 to 2 open
    // and 3 locked.
    EXPECT_FALSE(Slot(c, 0)->Locked);
    EXPECT_TRUE(Slot(c, 3)->Locked);
}

TEST_F(EditorContainer, EachDisplayOpensOnTheBaseAndOnceOnATestedBase) {
    SetPlayer({Map(11, 1, 3, {{"1_1"}, {}}), Map(13, 3, 3, {{"1_1"}, {}})}, {{1, 7, 1, 1}}, 0, 11);
    BSNMapInfo tested;
    // Only the ID is filled in. The editor gets from 13 to layout 3, index 2, through the player's
    // own record of that map.
    tested.ID = 13;
    BaseModeRun::Current()->StartTestBattle(tested);  // the reply of a test save
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->currentWorkingLayout, 2) << "once on the tested base";
    // Opening uses up the tested map: its ID is no longer 13, so the next display falls back to
    // the base map.
    EXPECT_EQ(BaseModeRun::Current()->TestMapID(), -2);
    // Leaves wave 0 on purpose, so that the last check proves that Display resets the wave as well
    // as the layout.
    c->SelectWave(1);
    c->Display();
    EXPECT_EQ(c->currentWorkingLayout, 0) << "then on the base map's layout";
    EXPECT_EQ(c->currentWorkingWave, 0);
}

}  // namespace
}  // namespace game::testing
