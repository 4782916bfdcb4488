// The top bar against the game server: the energy countdown on the start-up's injected device
// clock, the energy count-up on the frame clock, the energy and gem figures and the buy buttons.
#include <gtest/gtest.h>

#include "foundation/ConfigManager.h"
#include "foundation/PopupYes.h"
#include "menu/TopGadgetPanel.h"
#include "menu/tests/menu_support.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UISprite.h"

using namespace engine;

namespace game::testing {
namespace {

class MenuTopBar : public MenuRoad {
protected:
    static TopGadgetPanel* Bar() { return Hub()->topGadgetPanel(); }
    platform::DateTime clock_ = *platform::DateTime::FromParts(2031, 3, 14, 9, 0, 0);
};

TEST_F(MenuTopBar, TheEnergyCountdownRunsOnTheInjectedClock) {
    if (!Open({"--start-cleared", "2"},
              [this] { MainGameManager::Instance()->Now = [this] { return clock_; }; }))
        return;
    EXPECT_EQ(Bar()->TheLucLb->text(), "60/60");
    EXPECT_FALSE(Bar()->TheLucTimeLb->gameObject()->activeSelf()) << "no countdown while the energy is full";

    PlayAndWin(0, 2, 300);
    ASSERT_EQ(Gamer().TheLuc, 55);
    Frames(2);
    EXPECT_EQ(Bar()->TheLucLb->text(), "55/60");
    ASSERT_TRUE(Bar()->TheLucTimeLb->gameObject()->activeSelf());
    MainGameManager* start = MainGameManager::Instance();
    const double left = start->RemainTime1TheLuc.TotalSeconds();
    ASSERT_GT(left, 60) << "the server counts five minutes to the next point";
    EXPECT_EQ(Bar()->TheLucTimeLb->text(), TopGadgetPanel::CountdownText(left));
    clock_ = clock_ + platform::TimeSpan::FromSeconds(61);
    Frames(1);
    EXPECT_EQ(Bar()->TheLucTimeLb->text(), TopGadgetPanel::CountdownText(left - 61));

    // A rise counts up one point each quarter second of game time, from what the bar shows.
    Bar()->cachedTheLuc = 52;
    Bar()->UpdateData();
    EXPECT_EQ(Bar()->TheLucLb->text(), "53/60");
    Frames(7);
    EXPECT_EQ(Bar()->TheLucLb->text(), "53/60");
    Frames(1);
    EXPECT_EQ(Bar()->TheLucLb->text(), "54/60");
    Frames(8);
    EXPECT_EQ(Bar()->TheLucLb->text(), "55/60");
    Frames(10);
    EXPECT_EQ(Bar()->TheLucLb->text(), "55/60");
    EXPECT_NEAR(Bar()->TheLucPb->value(), 55.0f / 60, 1e-4);
}

TEST_F(MenuTopBar, ProfileFiguresAndTheEnergyButton) {
    if (!Open({"--start-cleared", "2"})) return;
    const GamerInfo& g = Gamer();
    EXPECT_EQ(Bar()->DisplayNameLb->text(), g.DisplayName);
    EXPECT_EQ(Bar()->LevelLb->text(), ui::Localization::Get("LevelLabel") + "0");
    EXPECT_EQ(Bar()->LevelIcon->spriteName(), "level 0");
    EXPECT_EQ(Bar()->GemLb->text(), std::to_string(g.Gem));
    EXPECT_EQ(Bar()->GoldLb->text(), std::to_string(g.Gold));

    // Full energy: the buy button only says so.
    Tap(Bar()->transform()->Find("BtnBuyTheLuc")->gameObject());
    ASSERT_TRUE(PopupYes::instance());
    Frames(40);  // the message is typed out
    EXPECT_EQ(PopupYes::instance()->messageLabel->text(), ui::Localization::Get("EnergyAlreadyFullMsg"));
    PopupYes::instance()->OnYesClick();
    Frames(2);
    EXPECT_EQ(modes->Count("Energy"), 0);

    // A win raises the experience bar; below the cap the button opens the energy popup.
    PlayAndWin(0, 2, 400);
    ASSERT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::CAMPAIGN));
    // (The first clear's bonus on top of the run's points takes the player past a few levels.)
    const auto& maxExp = ConfigManager::instance().OtherCfg()->MaxExp;
    const float bar = static_cast<float>(maxExp.at(static_cast<std::size_t>(Gamer().Level)));
    EXPECT_NEAR(Bar()->ExpPb->value(), static_cast<float>(Gamer().Exp) / bar, 1e-4);
    Tap(Bar()->transform()->Find("BtnBuyTheLuc")->gameObject());
    EXPECT_EQ(modes->Count("Energy"), 1);
    EXPECT_FALSE(Bar()->miniChestObj->activeSelf()) << "the chest stock shows on the main container only";
}

}  // namespace
}  // namespace game::testing
