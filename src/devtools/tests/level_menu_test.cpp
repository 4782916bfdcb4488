// The level menu: each of its buttons loads its build index, the kill button hands the player's
// death to the mission, and the look pad is off exactly while a menu is open.
#include <gtest/gtest.h>

#include <string>

#include "devtools/MenuInGamePopup.h"
#include "devtools/TavikTestingGUIHelper.h"
#include "devtools_support.h"
#include "foundation/PopupManager.h"
#include "missionapi/testing/MissionFakes.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::devtoolstest {
namespace {

using engine::GameObject;

// Presses a button of the menu by its child path, then steps two frames so that work put off to a
// later point of the frame, such as destruction, is done before the caller checks. A failed ASSERT
// ends only this helper.
void Tap(GameObject* menu, const std::string& button) {
    engine::Transform* t = menu->transform()->Find(button);
    ASSERT_NE(t, nullptr) << button;
    ASSERT_TRUE(ui::UICamera::Tap(t->gameObject())) << button;
    Frames(2);
}

// The HUD's touch controls under a toolkit root with the popup manager, and a stand-in mission.
class LevelMenuTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    testing::FakeGameManager* gm = nullptr;
    engine::Behaviour* lookPad = nullptr;

    // Builds the scene from the root down, because the controls and the popup manager are parented
    // to the toolkit root. The closing frame lets the new components start before a test opens a
    // menu.
    void SetUp() override {
        gm = testing::FakeGameManager::Create();
        GameObject* root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>()->manualHeight = 720;
        root->AddComponent<ui::UICamera>();
        GameObject* controls = engine::Instantiate(
            engine::Resources::Load<GameObject>("GUI/TouchControls/TouchControls"), root->transform());
        // Fetched by class name and held as a plain Behaviour, since the tests need nothing but
        // its enabled flag.
        lookPad = dynamic_cast<engine::Behaviour*>(
            controls->transform()->Find("LookPad")->gameObject()->GetComponent(names::kClassTavikTouchpad));
        ASSERT_NE(lookPad, nullptr);
        GameObject* pm = GameObject::Create(PopupManager::kObjectName);
        pm->transform()->SetParent(root->transform(), false);
        pm->AddComponent<PopupManager>();
        Frames(1);
    }

    // Counts the menus in the world instead of asking instance(), so a leftover second menu would
    // show.
    int Menus() const { return static_cast<int>(world.FindObjectsOfType<MenuInGamePopup>().size()); }
};

TEST_F(LevelMenuTest, EveryButtonLoadsItsBuildIndexAndTheKillButtonHandsOverTheDeath) {
    MenuInGamePopup* menu = MenuInGamePopup::Create();
    ASSERT_NE(menu, nullptr);
    for (int k = 1; k <= MenuInGamePopup::kLevelButtons; ++k) {
        Tap(menu->gameObject(), "Level" + std::to_string(k));
        EXPECT_EQ(gm->log.Last("LoadLevel"), "LoadLevel(" + std::to_string(k - 1) + ")") << "button " << k;
    }
    // The checks in the loop see only the last call; the total also catches a button that loads
    // twice.
    EXPECT_EQ(gm->log.Count("LoadLevel"), MenuInGamePopup::kLevelButtons);
    Tap(menu->gameObject(), "Kill");
    EXPECT_EQ(gm->log.Count("OnMainPlayDie"), 1);
    EXPECT_EQ(gm->log.Last("OnMainPlayDie"), "OnMainPlayDie(null, false)") << "no revive point, no reload";
    EXPECT_FALSE(gm->log.Called("SetPause")) << "the menu does not pause the mission";
}

TEST_F(LevelMenuTest, OneMenuAtATimeWithTheLookPadOffUntilItCloses) {
    MenuInGamePopup::Create();
    MenuInGamePopup* second = MenuInGamePopup::Create();
    // A destroyed object goes at the end of the frame, so the replaced menu could still be counted
    // without this step.
    Frames(1);
    EXPECT_EQ(Menus(), 1);
    EXPECT_EQ(MenuInGamePopup::instance().get(), second);
    // Closing a menu switches the pad on, but the first menu's going must not do so while the
    // second is open.
    EXPECT_FALSE(lookPad->enabled());
    EXPECT_EQ(second->transform()->parent(), PopupManager::instance()->transform()) << "over the popups";
    EXPECT_TRUE(PopupManager::instance()->_listCurrentPopup.empty())
        << "no popup of the framework: the back key "
           "does not reach it";

    Tap(second->gameObject(), "Close");
    EXPECT_EQ(Menus(), 0);
    EXPECT_FALSE(MenuInGamePopup::instance());
    EXPECT_TRUE(lookPad->enabled());

    // Forced off by hand, because the pad is already on here and the check below would otherwise
    // pass without DestroyPopup doing anything.
    lookPad->SetEnabled(false);
    MenuInGamePopup::DestroyPopup();
    EXPECT_TRUE(lookPad->enabled()) << "closing with no menu open still switches the pad on";

    MenuInGamePopup::Create();
    // This bypasses DestroyPopup, so the pad can come back only if the menu's own destruction sees
    // to it.
    TavikTestingGUIHelper::DestroyAllPopups();  // the testing helper's shortcut takes it too
    Frames(1);
    EXPECT_EQ(Menus(), 0);
    EXPECT_TRUE(lookPad->enabled()) << "a menu destroyed another way still gives the pad back";
}

// In a shipped mission with the real mission manager: the HUD's look pad goes off and on, and a
// level button loads that scene.
class LevelMenuInMission : public MissionTest {};

TEST_F(LevelMenuInMission, SwitchesTheHudsLookPadAndLoadsTheLevelOfItsButton) {
    auto* pad = dynamic_cast<engine::Behaviour*>(
        Child(Hud(), "HUD/Controls/LookPad")->GetComponent(names::kClassTavikTouchpad));
    ASSERT_NE(pad, nullptr);
    MenuInGamePopup* menu = MenuInGamePopup::Create();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(pad->enabled());
    // The pad has to be on again before the menu is opened a second time, or the first half of the
    // test would prove nothing about closing.
    MenuInGamePopup::DestroyPopup();
    Frames(1);
    EXPECT_TRUE(pad->enabled());

    menu = MenuInGamePopup::Create();
    // Level4 stands for build index 3, by the same shift of one as in the button test.
    Tap(menu->gameObject(), "Level4");
    Frames(1);
    // The load replaces the scene that held pad and menu, so from here on only the SceneManager is
    // asked.
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), engine::SceneManager::NameOfBuildIndex(3));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 3);
}

}  // namespace
}  // namespace game::devtoolstest
