// The base editor container on its shipped template with the shipped tables: the pages and the
// inventory built from the user data, the save pass and what it sends, the wave navigation.
#include <gtest/gtest.h>

#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "editor_support.h"
#include "engine/Log.h"
#include "foundation/PopupYes.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::testing {
namespace {

using engine::GameObject;

class EditorContainer : public EditorFixture {};

TEST_F(EditorContainer, ShippedTemplateBuildsEveryLayoutWaveAndSlotFromTheUserData) {
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    for (std::size_t i = 0; i < cfg.EnemyCfgList.size(); ++i)
        EXPECT_EQ(cfg.EnemyCfgList[i].Type, static_cast<int>(i) + 1)
            << "inventory icon i stands for type i + 1";
    // Layout 1: three slots open, two waves; wave 1 holds a level-2 unit, a unit the table does not
    // know and a unit of an unknown level; a unit stands on the locked slot 5.
    SetPlayer({Map(11, 1, 3, {{"1_2", "99_1", "1_9", "", "1_1"}, {"", "", "2_1"}})}, {{1, 7, 1, 2}}, 5000,
              11);
    engine::LogCapture log;
    GUIContainerBase* c = OpenEditor();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(log.Contains("which the table does not know"));

    ASSERT_EQ(c->_rootLayout->transform()->childCount(), 3);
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
        EXPECT_EQ(sp->Icons().size(), w.unit ? 1u : 0u);
    }
    ASSERT_EQ(c->Soldiers.size(), cfg.EnemyCfgList.size());
    for (int i = 0; i < static_cast<int>(c->Soldiers.size()); ++i) {
        SoldierDragIcon* icon = c->Soldiers[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(icon->gameObject()->name(), std::to_string(i));
        EXPECT_EQ(icon->isLocked, i != 0);
        EXPECT_EQ(icon->_Slot->SoldierLevel, i == 0 ? 2 : 0);
        EXPECT_EQ(icon->_sprIcon->spriteName(),
                  "inven_" + cfg.EnemyCfgList[static_cast<std::size_t>(i)].DisplayName);
    }
    EXPECT_FALSE(c->_prefabIcon->activeSelf());
    EXPECT_EQ(c->_lbTitle->text(), "BASE: Warehouse");
    EXPECT_EQ(c->_lbWave->text(), "Wave 1/2");
    EXPECT_EQ(c->_lb_AttackFee->text(), std::to_string(cfg.GoldPerRematch));
    EXPECT_EQ(c->_lbMaxSoldier->text(), "1/" + std::to_string(cfg.MaxEnemyPerWave));
    EXPECT_EQ(c->TypeCount(0), 1);  // wave 2's unit is of type 2
    EXPECT_EQ(c->TypeCount(1), 1);
    EXPECT_EQ(c->Soldiers[0]->_lbTypeCount->text(),
              std::to_string(cfg.MaxEnemyPerType - 1) + "/" + std::to_string(cfg.MaxEnemyPerType));
    EXPECT_EQ(c->BtnTestMap, nullptr) << "the view offers no test button";
}

}  // namespace
}  // namespace game::testing
