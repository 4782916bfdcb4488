// The base editor in the menu scene against the game server: the hub's base button opens it on the
// player's base, the top bar's back button saves it and refuses to leave an empty base.
#include <gtest/gtest.h>

#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "foundation/PopupYes.h"
#include "menu/tests/menu_support.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"

namespace game::testing {
namespace {

class EditorMenu : public MenuRoad {
protected:
    static engine::GameObject* BackButton() {
        engine::Transform* t = Hub() ? Hub()->transform()->Find("TopGadgetPanel/BtnBack") : nullptr;
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(EditorMenu, BaseButtonOpensTheEditorAndBackSavesWhatWasPlaced) {
    if (!Open({"--start-cleared", "8"})) return;
    TapMode(MainContainer()->btn_bsn.get());
    ASSERT_TRUE(Pump([] { return Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::BASE); }));
    GUIContainerBase* c = GUIContainerBase::instance().get();
    ASSERT_NE(c, nullptr) << "the hub's base container carries the editor";
    ASSERT_EQ(c->gameObject(), Center()->BaseContainer.get());
    ASSERT_TRUE(Pump([c] { return c->SpawnPoints.size() == 10 && c->Soldiers.size() == 6; }));
    // A new player's base: layout 1, its starting slots open, the first unit type owned.
    EXPECT_EQ(c->currentWorkingLayout, 0);
    EXPECT_EQ(c->_lbTitle->text(), "BASE: Warehouse");
    EXPECT_FALSE(c->SpawnPoints[0]->Locked);
    EXPECT_TRUE(c->SpawnPoints[3]->Locked);
    EXPECT_FALSE(c->Soldiers[0]->isLocked);
    EXPECT_TRUE(c->Soldiers[1]->isLocked);

    // An empty base keeps the player here.
    Tap(BackButton());
    ASSERT_TRUE(PopupYes::instance());
    EXPECT_EQ(PopupYes::instance()->titleLabel->text(), ui::Localization::Get("BSNNoneSlot_Title"));
    PopupYes::instance()->OnYesClick();
    Frames(2);
    EXPECT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::BASE));

    // A soldier on slot 2 of wave 1, then back: saved, and the server's copy comes back.
    engine::GameObject* icon = c->Soldiers[0]->gameObject();
    engine::GameObject* slot = c->SpawnPoints[1]->gameObject();
    ASSERT_TRUE(WaitTappable(icon));
    ui::UICamera::Drag(ui::UICamera::ScreenPointOf(icon), ui::UICamera::ScreenPointOf(slot), 6);
    Frames(12);
    ASSERT_EQ(c->SpawnPoints[1]->_Slot, (BSNMapInfo::BSNSlotInfo{1, 1}));
    Tap(BackButton());
    ASSERT_TRUE(Pump([] { return Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN); }));
    ASSERT_TRUE(Pump([] {
        const BSNMapInfo* m = Http()->UserInfo().GetUserMapInfoByLayout(1);
        return m && !m->listWaveInfo.empty() && m->listWaveInfo[0].Slot2 == "1_1";
    })) << "the save reply's map carries the placed soldier";
    EXPECT_EQ(Http()->UserInfo().GetUserMapInfoByLayout(1)->listWaveInfo[0].Slot1, "");
}

}  // namespace
}  // namespace game::testing
