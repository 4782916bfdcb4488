// The menu's views over local records, without a server: the lookups that must hold against
// records and tables from outside (chapters past the table, tiers and trees the views do not fit,
// a tree with a cycle), and the figures the Parts fix (slots, positions, dots, fades, bars, prices).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "menu/BottomGadgetPanel.h"
#include "menu/ChapterItem.h"
#include "menu/ChapterScrollView.h"
#include "menu/GUIChapterItem.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIMissionChapterItem.h"
#include "menu/GUIMissionIcon.h"
#include "menu/GUIUserSkillNode.h"
#include "menu/GUIUserSkillTier.h"
#include "menu/GUIUserSkillTree.h"
#include "menu/MenuHelpers.h"
#include "menu/PopupUnlockChapter.h"
#include "menu/ScreenMain.h"
#include "menu/TopGadgetPanel.h"
#include "menu/UserSkillDrawConnection.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/TweenAlpha.h"
#include "ui/UICamera.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

using namespace engine;

namespace game::testing {
namespace {

// Builds a chapter record like the server's: the ID is one above the index, and MissionStatus gets
// one bit per cleared mission from bit 0 up. Two cleared missions set 1 | 2 = 3, eight set 255,
// and 0 adds no bit. The bits come from an int shift, so the count has to stay below 32.
ChapterInfo Record(int chapter, ChapterStatusEnum status, int clearedMissions) {
    ChapterInfo c;
    c.ID = chapter + 1;
    c.ChapterIdx = chapter;
    c.Status = status;
    for (int m = 0; m < clearedMissions; ++m) c.MissionStatus |= 1 << m;
    return c;
}

// Gives each test its own world over the shipped assets, with a UI root, a popup manager and the
// English texts, but no server. A test puts its player in place with SetPlayer, creates views from
// templates or by hand, then steps frames for whatever the views do over time.
class MenuViews : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.assetRoot = TAVIK_NET_ASSETS;
        return o;
    }
    // The world is constructed in the initialiser list because the body already reads assets
    // through it and creates objects in it.
    MenuViews() : world(Options()) {
        // GoogleTest constructs the fixture anew for each test, so the built-in tables are read
        // again here; some tests below replace the Other or the UnlockSystem table with an edited
        // one.
        EXPECT_TRUE(ConfigManager::ReadBuiltInConfigs());
        const std::string texts =
            world.resources().ReadAssetFile("Resources/Config/Localization/English/en-GUI.txt").value_or("");
        ui::Localization::Load("English", texts);
        ui::Localization::SetLanguage("English");
        root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>()->manualHeight = 720;
        // PopupUnlockChapter's test reads its popup list through PopupManager::instance(), so the
        // manager has to be in the scene, under the root, before a popup is created.
        GameObject* popups = GameObject::Create(PopupManager::kObjectName);
        popups->transform()->SetParent(root->transform(), false);
        popups->AddComponent<PopupManager>();
    }
    // Replaces the whole user info with a local player, standing in for a login reply. Views read
    // it from HTTP::Instance() when they are set up or updated, so call this before their Init,
    // SetData or UpdateData. It can be called repeatedly, as the case loops do; level and
    // experience fall back to 0.
    void SetPlayer(std::vector<ChapterInfo> chapters, int level = 0, int exp = 0) {
        HTTPUserInfo info;
        info.GID = 7;
        info.Gamer = GamerInfo{};
        info.Gamer->GID = 7;
        info.Gamer->Level = level;
        info.Gamer->Exp = exp;
        info.ChapterInfoList = std::move(chapters);
        HTTP::Instance()->SetUserInfo(std::move(info));
    }
    // Instantiates a template under the UI root, so the copy is laid out at the root's 720 height.
    // A missing template records a test failure and gives null.
    GameObject* Make(const std::string& templatePath) {
        GameObject* proto = Resources::LoadTemplate(templatePath);
        EXPECT_NE(proto, nullptr) << templatePath;
        return proto ? Instantiate(proto, root->transform()) : nullptr;
    }
    // The shipped table of `name` with changes applied by `edit`.
    nlohmann::json Table(const std::string& name) {
        // The result is a separate copy: edits reach the views only once the test dumps it and
        // hands it back to ConfigManager. A missing file parses as an empty object instead of
        // throwing.
        return nlohmann::json::parse(
            world.resources().ReadAssetFile("Resources/Config/" + name + ".json").value_or("{}"));
    }
    // Thirty frames make one second of game time, so 60 frames are two seconds.
    void Frames(int n) { world.StepFrames(n); }

    World world;
    GameObject* root = nullptr;
};

// SlotOf clamps both indices. Chapter 0 gives slot 15 for mission 6 and again for mission 8,
// because its row has ended; chapter 9 uses the last row, and {9, 9} runs past both the rows and
// the entries and still gets 14. A negative chapter is accepted too.
TEST_F(MenuViews, SlotsOfLaterChaptersAndMissionsUseTheLastRowAndEntry) {
    struct Case {
        int chapter, mission, slot;
    };
    const Case cases[] = {{0, 0, 4}, {0, 6, 15}, {0, 8, 15}, {2, 4, 10}, {5, 3, 9},
                          {6, 0, 4}, {9, 3, 8},  {9, 9, 14}, {-1, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(GUIMissionChapterItem::SlotOf(c.chapter, c.mission), c.slot)
            << c.chapter << "/" << c.mission;
    // Comparing addresses shows that index 9 yields row 6 itself, not just a row with equal
    // positions.
    EXPECT_EQ(&ChapterItem::RowFor(ChapterItem::m_ListMissionIconPositionForScreen16_9, 9),
              &ChapterItem::m_ListMissionIconPositionForScreen16_9[6]);
}

// Builds each chapter's page in turn, lets its icons settle, and casts a ray at each icon's screen
// point. This catches slots so close together that one icon's touch area hides its neighbour's.
TEST_F(MenuViews, EveryMissionIconOfEveryChapterIsTappable) {
    // Every chapter of the shipped table, all its missions cleared: each icon takes its own taps.
    root->AddComponent<ui::UICamera>();
    const int chapters = menu::ChapterCount();
    // Without this check an empty table would skip the loop and the test would pass with nothing
    // examined.
    ASSERT_GT(chapters, 0);
    std::vector<ChapterInfo> records;
    for (int c = 0; c < chapters; ++c)
        records.push_back(
            Record(c, ChapterStatusEnum::CLEAR, static_cast<int>(menu::ChapterCfg(c)->ListMission.size())));
    SetPlayer(records);
    for (int c = 0; c < chapters; ++c) {
        SCOPED_TRACE("chapter " + std::to_string(c));
        GameObject* go = Make("GUI/Pages/GUIMissionChapterItem");
        auto* page = go->GetComponent<GUIMissionChapterItem>();
        page->Init(records[static_cast<std::size_t>(c)]);
        // Selecting the page is what makes the icons appear, and they do so over several frames; a
        // ray cast straight away would test them before they have their final size.
        page->OnSelect();
        Frames(60);  // the icons have come in
        ASSERT_EQ(page->list_mission_icons.size(), menu::ChapterCfg(c)->ListMission.size());
        for (std::size_t m = 0; m < page->list_mission_icons.size(); ++m) {
            GameObject* icon = page->list_mission_icons[m]->gameObject();
            // The collider that is hit may belong to a child of the icon, so a descendant counts
            // as the icon as well.
            GameObject* hit = ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(icon));
            EXPECT_TRUE(hit && (hit == icon || hit->transform()->IsChildOf(icon->transform())))
                << "mission " << m << " is covered by " << (hit ? hit->name() : std::string("nothing"));
        }
        // The next page is created at the same place, so this one is destroyed and a frame stepped
        // first; otherwise its icons could take the rays meant for the next page.
        Destroy(go);
        Frames(1);
    }
    // More missions than a row has slots: each its own slot, in reading order.
    EXPECT_EQ(GUIMissionChapterItem::SlotsFor(0, 8), (std::vector<int>{4, 5, 6, 7, 8, 10, 13, 15}));
    EXPECT_EQ(GUIMissionChapterItem::SlotsFor(2, 3), (std::vector<int>{4, 5, 7})) << "the table's row";
    const std::vector<int> full = GUIMissionChapterItem::SlotsFor(9, 17);
    // The set drops duplicates, so 17 entries shrinking to 16 means that exactly one slot is used
    // twice.
    EXPECT_EQ(std::set<int>(full.begin(), full.end()).size(), 16u) << "16 slots; the 17th shares the last";
}

// The older page places its icons from a position row per chapter and draws a line of dots between
// each pair of neighbours, so eight icons make seven lines. The second half checks that a chapter
// without a config leaves the page uninitialised.
TEST_F(MenuViews, OlderPageLaysItsIconsOutAndJoinsThemWithDots) {
    SetPlayer({Record(0, ChapterStatusEnum::OPEN, 2)});
    ChapterItem* page = Make("GUI/Pages/ChapterItem")->GetComponent<ChapterItem>();
    page->SetData(0);
    ASSERT_TRUE(page->IsInitinated());
    ASSERT_EQ(page->m_ListMissionIcon.size(), 8u);
    const auto& row = ChapterItem::m_ListMissionIconPositionForScreen16_9[0];
    std::vector<Vector3> at;
    for (std::size_t m = 0; m < 8; ++m) {
        at.push_back(page->m_ListMissionIcon[m]->transform()->localPosition());
        // A mission beyond the end of the row is parked at (0, -1000), below the visible area,
        // instead of reusing a position.
        const Vector2 want = m < row.size() ? row[m] : Vector2{0, -1000};
        EXPECT_EQ(at.back().x, want.x) << m;
        EXPECT_EQ(at.back().y, want.y) << m;
    }
    ASSERT_EQ(page->m_ListDotLine.size(), 7u);
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        const float length = Vector3::Distance(at[k], at[k + 1]);
        // One dot per started 9 units, at most 30, plus one for the end. A gap of 100 gives
        // ceil(11.1) = 12, so 13 dots; a gap of 1000 would give 112, is cut to 30 and ends as 31.
        // Two icons at the same place still get one dot.
        const int dots = std::min(static_cast<int>(std::ceil(length / 9)), 30) + 1;
        EXPECT_EQ(static_cast<int>(page->m_ListDotLine[k].size()), dots) << k;
    }
    EXPECT_EQ(page->m_ListDotLine[5].size(), 31u) << "towards the icon out of sight: at most 31 dots";
    // Two cleared missions set bits 0 and 1, so icon 1 shows as done. Mission 2 is then the next
    // to play, and mission 3 is still locked.
    EXPECT_TRUE(
        page->m_ListMissionIcon[1]->GetComponent<MissionIcon>()->iconDone->gameObject()->activeSelf());
    EXPECT_TRUE(page->m_ListMissionIcon[3]->GetComponent<MissionIcon>()->isLock);

    // The capture starts only now, so the error found below comes from the page for chapter 9 and
    // not from the first page.
    LogCapture log;
    ChapterItem* beyond = Make("GUI/Pages/ChapterItem")->GetComponent<ChapterItem>();
    beyond->SetData(9);
    EXPECT_FALSE(beyond->IsInitinated());
    EXPECT_TRUE(log.Contains("Cant load Chapter 9 Config", LogLevel::Error));
}

// Tabs follow the player's records while pages also need a row in the chapter table. A record
// without a row must give an empty page that can be set up again later, and must not stop the rest
// of the campaign screen from working.
TEST_F(MenuViews, CampaignHoldsAgainstRecordsPastTheTable) {
    // The table has four chapters; the server's list has six.
    SetPlayer({Record(0, ChapterStatusEnum::CLEAR, 8), Record(1, ChapterStatusEnum::CLEAR, 8),
               Record(2, ChapterStatusEnum::CLEAR, 8), Record(3, ChapterStatusEnum::OPEN, 1),
               Record(4, ChapterStatusEnum::LOCK, 0), Record(5, ChapterStatusEnum::LOCK, 0)});
    auto* campaign = Make("GUI/Containers/GUIContainerCampaign")->GetComponent<GUIContainerCampaign>();
    LogCapture log;
    campaign->Init(nullptr, *HTTP::Instance()->UserInfo().ChapterInfoList);
    campaign->Display(false);
    Frames(2);
    // There is one tab for each of the six records. Pages stop earlier: chapter 3 is the latest
    // open one, so pages 0 to 4 exist and chapter 5 has a tab but no page.
    EXPECT_EQ(campaign->list_chapter_item.size(), 6u);
    ASSERT_EQ(campaign->list_mission_chapter.size(), 5u) << "pages up to the one after the latest";
    EXPECT_TRUE(log.Contains("ERRO in Init GUIMissionChapterItem index = 4"));
    EXPECT_TRUE(campaign->PageAt(4)->list_mission_icons.empty());
    EXPECT_TRUE(campaign->PageAt(4)->isCanReInit);
    EXPECT_FALSE(campaign->TabAt(5)->group_bottom->activeSelf());
    EXPECT_EQ(campaign->CurrentChapterIndex(), 3);
    // Chapter 3 has only mission 0 cleared, so the marker hangs on icon 1, the first mission still
    // to be done.
    EXPECT_EQ(campaign->eff_mission_icon->transform()->parent(),
              campaign->PageAt(3)->list_mission_icons[1]->transform());

    // The pages stand on the current chapter (the centring component's own recentring when it
    // starts does not take them back to the first page); a swipe moves on to the next reachable
    // chapter.
    Frames(30);
    // Screen x 640 is the middle of the screen, so the page is centred to within one pixel.
    EXPECT_NEAR(ui::UICamera::WorldToScreen(campaign->PageAt(3)->transform()->position()).x, 640, 1);
    // The finger moves 600 pixels to the left, which pulls in the page on the right. The 40 frames
    // after it give the pager time to settle on that page before its position is checked.
    ui::UICamera::Drag({900, 350}, {300, 350}, 6);
    Frames(40);
    EXPECT_EQ(campaign->CurrentChapterIndex(), 4);
    EXPECT_EQ(campaign->PageAt(4)->chapter_index, 4);
    EXPECT_NEAR(ui::UICamera::WorldToScreen(campaign->PageAt(4)->transform()->position()).x, 640, 1);
}

// Each tab fades in after a delay of one step per chapter between it and the current one. With
// chapter 2 current, tabs 0 to 3 wait 2, 1, 0 and 1 steps.
TEST_F(MenuViews, TabFadesStaggerFromTheTemplatesDelayAtEverySetUp) {
    SetPlayer({Record(0, ChapterStatusEnum::CLEAR, 8), Record(1, ChapterStatusEnum::CLEAR, 8),
               Record(2, ChapterStatusEnum::OPEN, 0), Record(3, ChapterStatusEnum::LOCK, 0)});
    auto* campaign = Make("GUI/Containers/GUIContainerCampaign")->GetComponent<GUIContainerCampaign>();
    // The step is read from the template before the first Init, so the expected values do not
    // depend on anything that Init writes.
    const float step = campaign->prefab_chapter_item->tweenA->delay;
    // With a step of 0 each expected delay would be 0 and the comparisons below would prove
    // nothing.
    ASSERT_GT(step, 0);
    const auto& records = *HTTP::Instance()->UserInfo().ChapterInfoList;
    // The same campaign object is set up four times, with 2 twice in a row: a delay computed from
    // the tab's previous delay instead of the template's would grow or vanish on a repeat.
    for (int current : {0, 2, 2, 3}) {
        // The index is set before Init so that the delays are laid out around it; the values 0 and
        // 3 differ from chapter 2, the one the records show as open.
        campaign->SetCurrentChapterIndex(current);
        campaign->Init(nullptr, records);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(campaign->TabAt(i)->tweenA->delay,
                            step * static_cast<float>(std::abs(i - current)))
                << "tab " << i << ", current " << current;
    }
}

// The bar shows experience divided by the cap of the player's level, limited to 1. The level is
// clamped into the MaxExp table, and a cap of 0 or an empty table gives a full bar instead of a
// division by zero.
TEST_F(MenuViews, ExperienceBarClampsItsLevelAndFillsWithoutACap) {
    GameObject* go = GameObject::Create("Bar");
    go->transform()->SetParent(root->transform(), false);
    // Only the progress bar is wired up on this hand-made panel, so UpdateData also has to cope
    // with the labels and icons that are not set.
    auto* bar = go->AddComponent<TopGadgetPanel>();
    GameObject* fg = GameObject::Create("Fg");
    fg->transform()->SetParent(go->transform(), false);
    auto* sprite = fg->AddComponent<ui::UISprite>();
    auto* progress = go->AddComponent<ui::UIProgressBar>();
    progress->foregroundWidget = sprite;
    bar->ExpPb = progress;
    struct Case {
        std::vector<int> maxExp;
        int level, exp;
        float bar;
    };
    // Traced through: 400 / 800 = 0.5; level 7 falls back to the last cap, 450 / 900 = 0.5; level
    // -2 uses 800, and 1600 / 800 = 2 is limited to 1.
    const Case cases[] = {{{800, 900}, 0, 400, 0.5f},
                          {{800, 900}, 7, 450, 0.5f},     // past the table: the last cap
                          {{800, 0}, 1, 10, 1.0f},        // a cap of 0 shows a full bar
                          {{}, 3, 10, 1.0f},              // no caps at all
                          {{800, 900}, -2, 1600, 1.0f}};  // a negative level takes the first
    for (const Case& c : cases) {
        // Starts from the shipped table in each round, so only MaxExp differs and nothing is
        // carried over from the previous case.
        nlohmann::json other = Table("Other");
        other["MaxExp"] = c.maxExp;
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()));
        SetPlayer({Record(0, ChapterStatusEnum::OPEN, 0)}, c.level, c.exp);
        bar->UpdateData();
        EXPECT_FLOAT_EQ(progress->value(), c.bar) << c.level << "/" << c.exp;
    }
}

// The unlock table names more nodes than the views can show and links them in a circle. Tier and
// tree must use the views they have, log what they leave out, and the tree walk must come to an
// end.
TEST_F(MenuViews, TiersAndTreesHoldAgainstAnUntrustedUnlockTable) {
    nlohmann::json table = Table("UnlockSystem");
    table["Tier1ListStr"] = {"ZOOM1", "ZOOM2", "AMMO1", "FIRE_RATE1", "FIRE_RATE2"};
    // The links run ZOOM1 to ZOOM2, and from ZOOM2 back to ZOOM1 and on to AMMO1. A walk that
    // followed each link blindly would never finish.
    table["GunBasic_System"]["NodeList"] = nlohmann::json::array(
        {{{"Name", "ZOOM1"}, {"ChildNode", {"ZOOM2"}}, {"BattlePoint", 2}},
         {{"Name", "ZOOM2"},
          {"ChildNode", {"ZOOM1", "AMMO1"}},
          {"BattlePoint", 5}},  // a cycle, and a child without a view
         {{"Name", "AMMO1"}, {"ChildNode", nlohmann::json::array()}, {"BattlePoint", 5}}});
    ASSERT_TRUE(ConfigManager::instance().ReadUnlockSystemConfig(table.dump()));
    SetPlayer({Record(0, ChapterStatusEnum::OPEN, 0)});
    // Makes a bare node view under a parent, with none of its labels or sprites set.
    auto view = [this](GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<GUIUserSkillNode>();
    };

    GameObject* tierObject = GameObject::Create("Tier");
    tierObject->transform()->SetParent(root->transform(), false);
    auto* tier = tierObject->AddComponent<GUIUserSkillTier>();
    for (int k = 0; k < 3; ++k) tier->m_listNode.emplace_back(view(tierObject, "Node" + std::to_string(k)));
    {
        // This capture ends with the block, so the tier's warnings are kept apart from those the
        // tree logs into its own capture further down.
        LogCapture log;
        tier->Init(nullptr, 1);
        EXPECT_TRUE(log.Contains("tier 1 names 5 nodes but has 3 views", LogLevel::Warn));
    }
    // Views take the tier's names in order, so the third view holds the third name; the last two
    // names, FIRE_RATE1 and FIRE_RATE2, get none.
    EXPECT_EQ(tier->m_listNode[2]->keyNode, "AMMO1");

    GameObject* treeObject = GameObject::Create("Tree");
    treeObject->transform()->SetParent(root->transform(), false);
    auto* tree = treeObject->AddComponent<GUIUserSkillTree>();
    GUIUserSkillNode* first = view(treeObject, "View0");
    GUIUserSkillNode* second = view(treeObject, "View1");
    // Two views for three nodes: ZOOM1 and ZOOM2 take them, which leaves AMMO1 without one.
    tree->m_listNode = {first, second};
    LogCapture log;
    tree->Init(nullptr);
    ASSERT_TRUE(tree->treeSkill.has_value());
    const auto& top = tree->treeSkill->Root();
    EXPECT_EQ(top->Value().get(), first);
    ASSERT_EQ(top->ChildrenCount(), 1);
    EXPECT_EQ(top->GetChild(0)->Value().get(), second);
    // ZOOM2 ends up as a leaf although the table gives it two children: ZOOM1 is already in the
    // tree and AMMO1 has no view. Each dropped link leaves a warning, checked below.
    EXPECT_EQ(top->GetChild(0)->ChildrenCount(), 0);
    // A child's view is moved under its parent's view, so its local position is the offset from
    // the parent.
    EXPECT_EQ(second->transform()->parent(), first->transform());
    EXPECT_TRUE(log.Contains("ZOOM1 is reached twice", LogLevel::Warn));
    EXPECT_TRUE(log.Contains("AMMO1 has no view", LogLevel::Warn));
}

// The popup adds up the experience of the levels still missing, takes off what the player already
// has in the current level, and asks one gem for ten points.
TEST_F(MenuViews, LockedChapterPopupPricesTheMissingExperience) {
    struct Case {
        int level, exp, missing, gems;
    };
    // Chapter 1 asks for level 8; levels 3 to 7 need 1100 + 1250 + 1400 + 1600 + 1750 experience.
    const Case cases[] = {{3, 120, 6980, 698}, {7, 0, 1750, 175}, {9, 50, 0, 0}};
    for (const Case& c : cases) {
        SetPlayer({Record(0, ChapterStatusEnum::CLEAR, 8), Record(1, ChapterStatusEnum::LOCK, 0)}, c.level,
                  c.exp);
        // The popup of the previous round is not closed by the test; creating the next one has to
        // replace it, which the count after the loop confirms.
        PopupUnlockChapter* popup = PopupUnlockChapter::Create(1);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->lb_exp_nummber->text(), std::to_string(c.missing)) << c.level;
        EXPECT_EQ(popup->lb_bp_number->text(), std::to_string(c.missing)) << c.level;
        EXPECT_EQ(popup->lb_gem_need->text(), std::to_string(c.gems)) << c.level;
        EXPECT_EQ(popup->lb_lvl_number->text(), ui::Localization::Get("LevelLabel") + " 8");
        EXPECT_EQ(popup->sp_lvl->spriteName(), "level 8");
    }
    Frames(1);
    EXPECT_EQ(PopupManager::instance()->_listCurrentPopup.size(), 1u) << "one popup at a time";
}

// Two gaps at once: no record is open, and the boss table is empty. The main container and the
// campaign must both still set themselves up, with warnings in the log and usable defaults.
TEST_F(MenuViews, MissingLatestChapterAndBossRowAreLoggedNotFatal) {
    SetPlayer({Record(0, ChapterStatusEnum::LOCK, 0), Record(1, ChapterStatusEnum::LOCK, 0)});
    nlohmann::json other = Table("Other");
    other["Bosses"] = nlohmann::json::array();
    // The edited table has to be in place before the main container's Init, which is where the
    // boss row is looked up.
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()));
    LogCapture log;
    auto* main = Make("GUI/Containers/GUIContainerMain")->GetComponent<GUIContainerMain>();
    main->Init(nullptr);
    auto* campaign = Make("GUI/Containers/GUIContainerCampaign")->GetComponent<GUIContainerCampaign>();
    campaign->Init(nullptr, *HTTP::Instance()->UserInfo().ChapterInfoList);
    campaign->Display(false);
    Frames(2);
    EXPECT_TRUE(log.Contains("no Boss1 row", LogLevel::Warn));
    EXPECT_TRUE(log.Contains("the player has no open chapter", LogLevel::Warn));
    // With no open chapter to go by, the daily and PVP buttons stay locked.
    EXPECT_TRUE(main->btn_daily->m_isLock);
    EXPECT_TRUE(main->btn_pvp->m_isLock);
    // The current chapter falls back to index 0, so the campaign still has a page to show.
    EXPECT_EQ(campaign->CurrentChapterIndex(), 0);
    ASSERT_NE(campaign->PageAt(0), nullptr) << "chapter 0 shows open whatever its record says";
    EXPECT_EQ(campaign->PageAt(0)->list_mission_icons.size(), 8u);
}

// Chapter 0 is fully cleared and chapter 1 is locked, so there is no next mission to point at.
// Both the campaign and the older main screen must then settle on the last icon, index 7, instead
// of an index past the end.
TEST_F(MenuViews, WhenEveryMissionIsDoneARealIconIsSelected) {
    SetPlayer({Record(0, ChapterStatusEnum::CLEAR, 8), Record(1, ChapterStatusEnum::LOCK, 0)});
    Instantiate(Resources::LoadTemplate("Prefabs/LoadingGUIManager"));
    auto* campaign = Make("GUI/Containers/GUIContainerCampaign")->GetComponent<GUIContainerCampaign>();
    campaign->Init(nullptr, *HTTP::Instance()->UserInfo().ChapterInfoList);
    campaign->Display(false);
    ASSERT_EQ(campaign->PageAt(0)->list_mission_icons.size(), 8u);
    EXPECT_EQ(campaign->eff_mission_icon->transform()->parent(),
              campaign->PageAt(0)->list_mission_icons[7]->transform());

    ScreenMain* older = Make("GUI/Screens/ScreenMain")->GetComponent<ScreenMain>();
    // The older screen is given no Init call here; it sets itself up while frames run, so its
    // pager can be read only after them.
    Frames(3);
    ChapterScrollView* pager = older->m_ChapterScrollView.get();
    ASSERT_EQ(pager->currentChapterIndex, 0);
    EXPECT_EQ(pager->currentMissionIndex, 7);
    MissionIcon* current = MissionIcon::currentIcon().get();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->gameObject(), pager->ListChapter[0]->m_ListMissionIcon[7].get());
    // The template that the icons are copied from is an icon too, and must not end up as the
    // current one.
    EXPECT_NE(current->gameObject()->name(), "MissionIconTemplate");
}

// DrawLine hangs a line under the parent object and sizes it from the child's local offset. The
// height of that offset picks the prefab: 1.5 still gives Doc, 2.5 gives Ngang.
TEST_F(MenuViews, ConnectorsTakeTheChildsOffset) {
    GameObject* drawer = GameObject::Create("Lines");
    drawer->transform()->SetParent(root->transform(), false);
    auto* draw = drawer->AddComponent<UserSkillDrawConnection>();
    for (const char* name : {"Ngang", "Doc"}) {
        GameObject* t = GameObject::Create(name);
        t->transform()->SetParent(drawer->transform(), false);
        t->AddComponent<ui::UISprite>()->SetDimensions(2, 2);
        (std::string(name) == "Ngang" ? draw->lineNgangPrefab : draw->lineDocPrefab) = t;
    }
    struct Case {
        Vector3 offset;
        const char* line;
        int width, height;
        bool turned;
    };
    // An offset of (120, -40) gives the same 120 by 40 line as (120, 40), only turned over, since
    // a size cannot be negative. With (120.5, 2.5) both halves go to the even neighbour, 120 and
    // 2.
    const Case cases[] = {{{120, 40, 0}, "Ngang", 120, 40, false},
                          {{120, -40, 0}, "Ngang", 120, 40, true},
                          {{120, 1.5f, 0}, "Doc", 120, 2, false},
                          {{120.5f, 2.5f, 0}, "Ngang", 120, 2, false}};  // halves round to the even number
    for (const Case& c : cases) {
        GameObject* from = GameObject::Create("From");
        GameObject* to = GameObject::Create("To");
        // The target must be a child of the source, because the offset is taken from its local
        // position. It is therefore child 0, and the new line becomes child 1.
        to->transform()->SetParent(from->transform(), false);
        to->transform()->SetLocalPosition(c.offset);
        draw->DrawLine(from, to);
        ASSERT_EQ(from->transform()->childCount(), 2);
        Transform* line = from->transform()->GetChild(1);
        // Only the start of the name is compared, so a suffix added to the copy's name does not
        // matter.
        EXPECT_EQ(line->gameObject()->name().rfind(c.line, 0), 0u) << c.offset.y;
        auto* w = line->gameObject()->GetComponent<ui::UISprite>();
        EXPECT_EQ(w->width(), c.width) << c.offset.y;
        if (std::string(c.line) == "Ngang") {
            EXPECT_EQ(w->height(), c.height) << c.offset.y;
            // Rotating the up vector and looking at its sign tells whether the line is upside
            // down, whichever rotation was used to get there.
            EXPECT_EQ((line->localRotation() * Vector3::up).y < 0, c.turned) << c.offset.y;
        } else {
            EXPECT_EQ(line->localPosition().x, c.offset.x);
            EXPECT_EQ(line->localPosition().y, c.offset.y);
        }
    }
    // A missing end on either side must be ignored without a crash.
    draw->DrawLine(nullptr, root);
    draw->DrawLine(root, nullptr);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Covers two small widgets: the bottom bar, whose chapter texts and mini icons follow the chosen
// chapter, and a sprite that grows to full size and then fills in its label.
TEST_F(MenuViews, BottomBarMiniIconsAndTheStretchWidget) {
    GameObject* go = GameObject::Create("Bottom");
    go->transform()->SetParent(root->transform(), false);
    auto* bar = go->AddComponent<BottomGadgetPanel>();
    auto label = [go](const char* name) {
        GameObject* l = GameObject::Create(name);
        l->transform()->SetParent(go->transform(), false);
        return l->AddComponent<ui::UILabel>();
    };
    bar->ChapterNumber = label("Number");
    bar->ChapterName = label("Name");
    GameObject* icons = GameObject::Create("MiniIcons");
    icons->transform()->SetParent(go->transform(), false);
    icons->AddComponent<ui::UIGrid>();
    bar->MiniIconChapterRoot = icons;
    bar->MiniIconChapterPrefab = Resources::LoadTemplate("GUI/Icons/MiniIconChapter");
    bar->InitMiniIconChapter(3);
    ASSERT_EQ(bar->_listOfMiniIcon.size(), 3u);
    bar->SetChapterData(1);
    // The chapter index counts from 0 while the number shown counts from 1, so index 1 reads as 2.
    EXPECT_EQ(bar->ChapterNumber->text(), ui::Localization::Get("ChapterLb") + "2");
    EXPECT_EQ(bar->ChapterName->text(), ui::Localization::Get("Chapter_1_Name"));
    EXPECT_FALSE(bar->_listOfMiniIcon[0]->isCurrentChapter);
    EXPECT_TRUE(bar->_listOfMiniIcon[1]->isCurrentChapter);
    // These texts overwrite the chapter's number and name; showing the mini icon bar again has to
    // restore them from the chapter set earlier.
    bar->SetTextInfo("Skills", "Basic");
    bar->Display_MiniIconBar(true);
    EXPECT_EQ(bar->ChapterName->text(), ui::Localization::Get("Chapter_1_Name"))
        << "the chapter texts come back";
    // Building the bar again drops the previous icons first, so a count of 0 leaves the list
    // empty.
    bar->InitMiniIconChapter(0);
    EXPECT_TRUE(bar->_listOfMiniIcon.empty());

    GameObject* widget = GameObject::Create("Stretch");
    widget->transform()->SetParent(root->transform(), false);
    auto* stretch = widget->AddComponent<GUIStretchSprite>();
    // The scale is the elapsed time divided by the square root of 2: after one frame it is about
    // 0.033 / 1.41 = 0.02.
    Frames(1);
    EXPECT_LT(widget->transform()->localScale().x, 0.1f);
    // With the frame before, 22 frames or 0.73 s have passed, a scale of about 0.52; the tolerance
    // of 0.05 around 0.495 covers that extra frame.
    Frames(21);  // 0.7 s: half way along the diagonal
    EXPECT_NEAR(widget->transform()->localScale().x, 0.7f / std::sqrt(2.0f), 0.05f);
    Frames(30);  // past 1.41 s: fully grown
    EXPECT_EQ(widget->transform()->localScale().x, 1);
    stretch->m_label = label("StretchText");
    stretch->m_label->SetText("Grown");
    // ResetAll moves the label's text into m_text and blanks the label; FillCallBack writes it
    // back. The text must therefore be set before the reset, or there is nothing to restore.
    stretch->ResetAll();
    EXPECT_EQ(stretch->m_text, "Grown");
    EXPECT_EQ(stretch->m_label->text(), "");
    Frames(1);
    stretch->FillCallBack();
    EXPECT_EQ(stretch->m_label->text(), "Grown");
}

// The older pager has four marker objects, and a chapter index above 3 uses the last: chapter 6
// lights marker min(6, 3) = 3. Exactly one may be active at a time.
TEST_F(MenuViews, MarkersOfChaptersPastTheSlotsShareTheLastOne) {
    GameObject* go = GameObject::Create("Pager");
    go->transform()->SetParent(root->transform(), false);
    auto* pager = go->AddComponent<ChapterScrollView>();
    for (auto& slot : pager->m_currentMissionParticle) {
        slot = GameObject::Create("Marker");
        slot->transform()->SetParent(go->transform(), false);
    }
    // Both chapters run on the same pager, so the second round also shows that marker 1, lit in
    // the first, is switched off again.
    for (int chapter : {1, 6}) {
        pager->currentChapterIndex = chapter;
        pager->SetCurrentMissionParticle({10, 20, 0});
        const int lit = std::min(chapter, 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pager->m_currentMissionParticle[static_cast<std::size_t>(i)]->activeSelf(), i == lit)
                << chapter;
        EXPECT_EQ(pager->m_currentMissionParticle[static_cast<std::size_t>(lit)]->transform()->position().x,
                  10);
    }
}

}  // namespace
}  // namespace game::testing
