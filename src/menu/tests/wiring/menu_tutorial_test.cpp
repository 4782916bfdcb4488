// The menus' tutorials on the in-mission interface's overlay (the shipped template and tutorial
// definitions, the real popup behind the start-up's adapter): a tutorial the menu starts is shown,
// recorded as seen and stepped on; the chapter page's farm tutorial comes through the same hook.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "menu/GUIMissionChapterItem.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/MissionTutorialOverlay.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace game::testing {
namespace {

// Members are built in the order they are declared, so the world exists before the constructor
// body creates objects in it, and it is destroyed after the overlay pointer is let go.
class MenuTutorials : public ::testing::Test {
protected:
    // The options are filled in by a lambda called on the spot, because the asset root has to be
    // set before the World is constructed.
    World world{[] {
        WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }()};

    // The order matters: the tables are read first, then the UI root and the popup manager below
    // it are built, and the overlay is installed last, when the objects it shows its popup under
    // are there.
    MenuTutorials() {
        EXPECT_TRUE(ConfigManager::ReadBuiltInConfigs());
        root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>()->manualHeight = 720;
        root->AddComponent<ui::UICamera>();
        GameObject* popups = GameObject::Create(PopupManager::kObjectName);
        popups->transform()->SetParent(root->transform(), false);
        popups->AddComponent<PopupManager>();
        overlay = MissionTutorialOverlay::Install(world);
    }
    // Puts a complete profile into HTTP, with the same GID on the user and on the gamer. The
    // chapter list is the only part that differs between the tests.
    void Player(std::vector<ChapterInfo> chapters) {
        HTTPUserInfo info;
        info.GID = 42;
        info.Gamer = GamerInfo{};
        info.Gamer->GID = 42;
        info.ChapterInfoList = std::move(chapters);
        HTTP::Instance()->SetUserInfo(std::move(info));
    }
    // The ID counts from one and the index from zero, so Chapter(1, LOCK) has ID 2 and ChapterIdx
    // 1.
    static ChapterInfo Chapter(int index, ChapterStatusEnum status) {
        ChapterInfo c;
        c.ID = index + 1;
        c.ChapterIdx = index;
        c.Status = status;
        return c;
    }
    void Frames(int n) { world.StepFrames(n); }

    GameObject* root = nullptr;
    std::shared_ptr<ITutorialOverlay> overlay;
};

TEST_F(MenuTutorials, TheStartUpsOverlayShowsAMenuTutorialAndStepsIt) {
    ASSERT_NE(MenuServices::Tutorial(), nullptr) << "installed for the World";
    EXPECT_EQ(MissionTutorialOverlay::Install(world), overlay) << "installed once";
    Player({Chapter(0, ChapterStatusEnum::OPEN)});
    // The same key is handed to Start and read back from PlayerPrefs below, which ties the seen
    // mark to this player's flag.
    const std::string flag = menu::PlayerFlagKey("C1L2_");
    EXPECT_FALSE(Tutorial::Exists());

    Tutorial::Start("C1L2", flag);
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(flag, 0), 1) << "recorded as seen";
    // The last argument is the step: 0 right after the start, then 1 once Next has been called and
    // two more frames have run.
    ASSERT_TRUE(Tutorial::IsShowing("C1L2", -1, 0));
    EXPECT_NE(root->transform()->Find("PopupManager/TutorialPopup/Total"), nullptr)
        << "the overlay's template under the menu's popup manager";
    Tutorial::Next();
    Frames(2);
    EXPECT_TRUE(Tutorial::IsShowing("C1L2", -1, 1));
    overlay->Release();
    Frames(1);
    EXPECT_FALSE(Tutorial::Exists());
}

TEST_F(MenuTutorials, AChapterPageStartsTheFarmTutorialThroughTheSameOverlay) {
    // Chapter 0 cleared, chapter 1 still locked: selecting page 1 leads to the farm missions.
    Player({Chapter(0, ChapterStatusEnum::CLEAR), Chapter(1, ChapterStatusEnum::LOCK)});
    GameObject* page =
        Instantiate(Resources::LoadTemplate("GUI/Pages/GUIMissionChapterItem"), root->transform());
    ASSERT_NE(page, nullptr);
    auto* item = page->GetComponent<GUIMissionChapterItem>();
    // The page gets the same locked state for chapter 1 as the profile holds, so the item and the
    // user data agree when OnSelect runs.
    item->Init(Chapter(1, ChapterStatusEnum::LOCK));
    item->OnSelect();
    // The tutorial starts late. It must still be absent after 10 frames and be there after 40 in
    // all, so the two checks bracket the delay from both sides.
    Frames(10);
    EXPECT_FALSE(Tutorial::Exists()) << "a second after the selection";
    Frames(30);
    EXPECT_TRUE(Tutorial::IsShowing("Tut_Farm", -1, 0));
    EXPECT_EQ(PlayerPrefs::GetInt(menu::PlayerFlagKey("Tut_Farm_"), 0), 1);
}

}  // namespace
}  // namespace game::testing
