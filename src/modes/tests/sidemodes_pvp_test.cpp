// The player-versus-player popups made from their shipped templates: the entry popup's rank and
// rewards, the carousel, the pre-match countdown, the result and the rank-up popup.
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "modes/Box3D_Reward.h"
#include "modes/PopupPVPInfo.h"
#include "modes/PopupPVPMissionResult.h"
#include "modes/PopupPVPPreMatch.h"
#include "modes/PopupPVPShowReward.h"
#include "modes/PopupUpCycle.h"
#include "ui/UIButton.h"
#include "modes/tests/sidemodes_support.h"
#include "ui/UIProgressBar.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Ref;

// These tests drive each popup without a server: they put the player's rank, points or energy, or
// the last start reply, in place first, then call the popup's static Create and read its widgets.
// That order matters, because the expected values come from the state as it stood at Create. A
// popup is a single shared instance, reached through instance(), so a test that makes several in a
// row usually destroys one before the next. Time moves on only through Seconds and Frames, which
// the typed text, the carousel and the countdown need.
std::vector<std::string> ModelNames(const std::vector<Ref<GameObject>>& boxes) {
    std::vector<std::string> names;
    for (const auto& box : boxes) {
        // A box without a reward component, a root or a child yields "(none)" and keeps its place,
        // so a broken box shows up as a readable mismatch against the expected list.
        auto* reward = box->GetComponent<Box3D_Reward>();
        engine::Transform* root = reward && reward->Root_3D ? reward->Root_3D->transform() : nullptr;
        names.push_back(root && root->childCount() > 0 ? root->GetChild(0)->gameObject()->name() : "(none)");
    }
    return names;
}

using PvpPopups = PopupWorld;

// The medal and the models belong to the rank after the player's own, so DONG is shown what BAC
// will bring.
TEST_F(PvpPopups, EntryShowsTheRankTheBarAndTheNextRanksRewards) {
    const std::vector<std::string> pistols{"PISTOL_GLOCK17(Clone)", "PISTOL_MAKAROV(Clone)",
                                           "PISTOL_P228(Clone)"};
    const std::vector<std::string> master{"AT_RPG7(Clone)", "AT_SMAW(Clone)", "SR_AWP(Clone)",
                                          "SR_G3(Clone)"};
    // Shipped thresholds: 0, 100, 300, 600, 1000, 1500.
    const struct {
        PVPRankEnum rank;
        int points;
        // Progress from the rank's own threshold to the next one. KIMCUONG with 1250 points lies
        // between 1000 and 1500, so (1250 - 1000) / (1500 - 1000) = 0.5; BAC with 300 points has
        // already reached the third threshold, so its bar is full.
        float bar;
        std::string nextMedal;
        std::vector<std::string> models;
    } cases[] = {
        {PVPRankEnum::DONG, 0, 0, "medal_lv2", pistols},  // BAC's pistols
        {PVPRankEnum::BAC,
         300,
         1,
         "medal_lv3",
         {"SMG_BIZON(Clone)", "SMG_UMP45(Clone)", "SMG_VITYAZ(Clone)"}},
        {PVPRankEnum::KIMCUONG, 1250, 0.5f, "medal_lv6", master},  // MASTER's four
    };
    for (const auto& c : cases) {
        Gamer().PVPRank = c.rank;
        Gamer().PVPRankPoint = c.points;
        PopupPVPInfo* p = PopupPVPInfo::Create();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->processGroup->activeSelf());
        EXPECT_NEAR(p->pb_rank->value(), c.bar, 1e-4) << static_cast<int>(c.rank);
        EXPECT_EQ(SpriteName(p->icon_nextRank), c.nextMedal);
        EXPECT_EQ(ModelNames(p->listBox3D), c.models);
        // One live instance for each box shown: the prefab the boxes are made from stays inactive
        // and is not counted.
        EXPECT_EQ(Box3D_Reward::Numberinstance(), static_cast<int>(c.models.size()));
        // The models stand on the popup's layer, in a row 12 apart.
        EXPECT_EQ(p->listBox3D.back()->transform()->localPosition().z, -12.0f * (c.models.size() - 1));
        EXPECT_FALSE(p->Box3dPrefab->activeSelf());
        PopupPVPInfo::DestroyPopup();
        // The count must be back at zero straight after the popup is destroyed, with no frame run
        // in between, or the next case would start with boxes left over.
        EXPECT_EQ(Box3D_Reward::Numberinstance(), 0);
    }

    // The top rank has no next one, so the progress group, the second description and the reward
    // boxes are all absent, and the points past 1500 appear beside the rank's name.
    Gamer().PVPRank = PVPRankEnum::MASTER;
    Gamer().PVPRankPoint = 1720;
    PopupPVPInfo* top = PopupPVPInfo::Create();
    EXPECT_FALSE(top->processGroup->activeSelf());
    EXPECT_EQ(LabelText(top->lb_currentRank), "Master [1720]");
    EXPECT_EQ(SpriteName(top->icon_currentRank), "medal_lv6");
    EXPECT_TRUE(top->listBox3D.empty());
    EXPECT_FALSE(top->lb_description2->gameObject()->activeSelf());
    PopupPVPInfo::DestroyPopup();
    // Only the rank is lowered; the 1720 points stay, which does not matter here because only the
    // description is read.
    Gamer().PVPRank = PVPRankEnum::DONG;
    PopupPVPInfo* low = PopupPVPInfo::Create();
    Seconds(1.2);  // typed out
    EXPECT_EQ(LabelText(low->lb_description2), "A win gives 25 rank points, a defeat takes 15.");
}

TEST_F(PvpPopups, ThresholdListsShorterThanTheRanksNeitherDivideByZeroNorReadPastTheEnd) {
    // Four thresholds: the last listed rank has nothing beyond it (a full bar); a rank past the list
    // counts as the top rank.
    Open([](nlohmann::json& other) { other["PvPRankUpPoint"] = {0, 100, 300, 600}; });
    // BACHKIM is the fourth rank, so its own threshold, 600, is also the last in the list. With no
    // next threshold to measure against, the bar is full and the label falls back to 600.
    Gamer().PVPRank = PVPRankEnum::BACHKIM;
    Gamer().PVPRankPoint = 700;
    PopupPVPInfo* last = PopupPVPInfo::Create();
    EXPECT_TRUE(last->processGroup->activeSelf());
    EXPECT_EQ(last->pb_rank->value(), 1);
    EXPECT_EQ(LabelText(last->lb_nextRankPoint), "600");

    // A fifth rank has no threshold in a list of four, so the popup takes the same form as for
    // MASTER.
    Gamer().PVPRank = PVPRankEnum::KIMCUONG;
    PopupPVPInfo* past = PopupPVPInfo::Create();
    EXPECT_FALSE(past->processGroup->activeSelf());
    EXPECT_TRUE(past->listBox3D.empty());
}

TEST_F(PvpPopups, GoWithTooLittleEnergyClosesTheEntryAndSendsNothing) {
    Gamer().TheLuc = 4;  // a match costs 5
    PopupPVPInfo* p = PopupPVPInfo::Create();
    p->OnGoBtnClick();
    // The checks wait two frames, so a close that finishes a little after the tap still counts.
    Frames(2);
    EXPECT_EQ(PopupPVPInfo::instance().get(), nullptr);
    EXPECT_FALSE(Http().PreviousStartMissionResponse);
}

TEST_F(PvpPopups, CarouselRestsSlidesAndWrapsTheFrontBoxToTheBack) {
    Gamer().PVPRank = PVPRankEnum::KIMCUONG;  // four boxes at z = 0, -12, -24, -36
    PopupPVPInfo* p = PopupPVPInfo::Create();
    ASSERT_EQ(p->listBox3D.size(), 4u);
    // The index follows a box, not a slot: the list keeps its order while the boxes trade places,
    // so z(0) is the same box throughout.
    auto z = [&](int i) { return p->listBox3D[static_cast<std::size_t>(i)]->transform()->localPosition().z; };
    Frames(2);
    // The time scale stops nothing: the carousel runs on real time.
    engine::Time::SetTimeScale(0);
    Seconds(3 + 12 + 0.2);  // the rest, then one move phase
    // Each box has moved on by one slot of 12: box 1 from -12 to 0, while box 0, which was in
    // front, wraps round to -36.
    EXPECT_NEAR(z(1), 0, 1e-3);
    EXPECT_NEAR(z(0), -36, 1e-3) << "the front box goes to the back of the row";
    // A step during the rest advances every box's start by one slot at once (the box now in front
    // goes to the back) and slides the row on, at 18 units a second, when the rest is over.
    p->OnMoveRightClick();
    EXPECT_NEAR(z(1), -36, 1e-3);
    Seconds(2.5);
    EXPECT_NEAR(z(2), -12, 1e-3) << "still resting";
    Seconds(1.5);
    // After the step, boxes 2, 3, 0 and 1 start from 0, -12, -24 and -36. One slot further on they
    // stand at 12, 0, -12 and -24, so box 2 is past the front and has not wrapped yet.
    EXPECT_NEAR(z(2), 12, 1e-3);
    EXPECT_NEAR(z(3), 0, 1e-3);
    EXPECT_NEAR(z(0), -12, 1e-3);
    EXPECT_NEAR(z(1), -24, 1e-3);
}

TEST_F(PvpPopups, DetailViewTogglesTheModelCollidersAndItsCloseButton) {
    PopupPVPInfo* p = PopupPVPInfo::Create();
    // Looks the collider up afresh at each call. It reads the first box, so the starting rank must
    // have rewards to show.
    auto colliderOn = [&] {
        auto* r = p->listBox3D.front()->GetComponent<Box3D_Reward>();
        return r->Root_3D->GetComponent<engine::Collider>()->enabled();
    };
    EXPECT_FALSE(colliderOn());
    p->OnShowRewardDetailClick();
    EXPECT_TRUE(p->isZoom);
    EXPECT_TRUE(colliderOn());
    EXPECT_TRUE(p->btnCloseRewardDetail->activeSelf());
    // The same handler opens and closes the detail view, so a second click must undo both changes.
    p->OnShowRewardDetailClick();
    EXPECT_FALSE(colliderOn());
    EXPECT_FALSE(p->btnCloseRewardDetail->activeSelf());
}

// The pre-match countdown counts game seconds and loads the match's scene 1.5 s after "GO!".
TEST_F(PvpPopups, PreMatchCountsDownThenLoadsTheScene) {
    PopupPVPPreMatch* p = PopupPVPPreMatch::Create("PvpArena");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LabelText(p->lb_name_1), "Tester");
    EXPECT_EQ(LabelText(p->lb_name_2), "Unknow name");
    // The first label is taken before any time passes and five more follow at one-second steps,
    // which puts "GO!" at 5 s.
    std::vector<std::string> shown{LabelText(p->lb_btnGo_countdown)};
    for (int s = 1; s <= 5; ++s) {
        Seconds(1);
        shown.push_back(LabelText(PopupPVPPreMatch::instance()->lb_btnGo_countdown));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "GO!"}));
    // The scene is due at 5 + 1.5 = 6.5 s. The checks fall on both sides of it, at 6.3 s and 6.7
    // s.
    Seconds(1.3);
    EXPECT_EQ(ActiveScene(), "Menu");
    Seconds(0.4);
    EXPECT_EQ(ActiveScene(), "PvpArena");
    EXPECT_EQ(PopupPVPPreMatch::instance().get(), nullptr);
}

TEST_F(PvpPopups, ASecondStartReplyReplacesTheCountdown) {
    PopupPVPPreMatch::Create("Nowhere");
    // The first countdown is still at work here, on its way to a different scene.
    Seconds(3);
    PopupPVPPreMatch* second = PopupPVPPreMatch::Create("PvpArena");
    second->timeWait = 0;  // as a template could set it: "GO!" at once
    // The wait was changed after Create, so the info is set again for the countdown to start from
    // zero. The scene then follows 1.5 s later, just inside the 1.6 s below.
    second->SetInfo("PvpArena");
    EXPECT_EQ(LabelText(second->lb_btnGo_countdown), "GO!");
    Seconds(1.6);
    EXPECT_EQ(ActiveScene(), "PvpArena");
}

TEST_F(PvpPopups, ResultShowsBothSidesAndRunsItsActionOnOk) {
    // Without a match started there is nothing to show: the popup closes at once.
    EXPECT_EQ(PopupPVPMissionResult::Create(true, "won", nullptr), nullptr);

    HTTPStartMissionResponse start;
    start.Type = MISSION_TYPE::PVP;
    start.Replay = MissionReplayBinaryString{};
    start.Replay->PlayerName = "[ff0000]Rival[-]";  // another player's name: shown as it stands
    // The reply must be in place before Create, which takes the match and the rival's name from
    // it.
    Http().PreviousStartMissionResponse = start;
    int ran = 0;
    PopupPVPMissionResult* p =
        PopupPVPMissionResult::Create(false, "Your rival finished first", [&] { ++ran; });
    ASSERT_NE(p, nullptr);
    // Side 1 is the player and side 2 the rival, so a result of false gives "Lose" on the
    // left-hand pair of widgets and "Win" on the other.
    EXPECT_EQ(LabelText(p->lb_stt1), "Lose");
    EXPECT_EQ(LabelText(p->lb_stt2), "Win");
    EXPECT_EQ(p->sp_stt1->color, p->color_lose);
    EXPECT_EQ(p->sp_stt2->color, p->color_win);
    EXPECT_EQ(p->lb_name2->processedText(), "[ff0000]Rival[-]") << "text, never markup";
    // A tag read as markup would colour the name red. A single span in the label's own colour
    // shows that it was not.
    ASSERT_EQ(p->lb_name2->coloredSpans().size(), 1u);
    EXPECT_EQ(p->lb_name2->coloredSpans()[0].color, p->lb_name2->color);
    EXPECT_EQ(LabelText(p->lb_mess), "Your rival finished first");
    p->OnBackBtnClick();
    // The popup must also stay open after the back key, since OK is pressed on the same object
    // next.
    EXPECT_EQ(ran, 0) << "the back key is ignored";
    p->OnClickBtnOk();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(PopupPVPMissionResult::instance().get(), nullptr);
}

// Unlike the entry popup, this one shows the rank just reached: BAC gets its own medal and three
// boxes, and MASTER, for which the entry has no boxes, gets four.
TEST_F(PvpPopups, RankUpShowsTheNewRanksMedalAndWeapons) {
    const struct {
        PVPRankEnum rank;
        std::string medal;
        std::size_t boxes;
    } cases[] = {{PVPRankEnum::BAC, "medal_lv2", 3}, {PVPRankEnum::MASTER, "medal_lv6", 4}};
    for (const auto& c : cases) {
        Gamer().PVPRank = c.rank;
        PopupPVPShowReward* p = PopupPVPShowReward::Create();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(SpriteName(p->sp_currentRankIcon), c.medal);
        EXPECT_EQ(p->listBox3D.size(), c.boxes);
        PopupPVPShowReward::DestroyPopup();
        EXPECT_EQ(Box3D_Reward::Numberinstance(), 0);
    }
}

TEST_F(PvpPopups, EveryButtonWithALabelShowsItsCaption) {
    // The result popup opens only when a match has been started, so a start reply is needed even
    // though no replay is set in it.
    HTTPStartMissionResponse start;
    start.Type = MISSION_TYPE::PVP;
    Http().PreviousStartMissionResponse = start;
    const std::vector<engine::Component*> popups{PopupPVPInfo::Create(),
                                                 PopupPVPMissionResult::Create(true, "won", nullptr),
                                                 PopupUpCycle::Create(), PopupPVPShowReward::Create()};
    Frames(1);
    for (engine::Component* popup : popups) {
        ASSERT_NE(popup, nullptr);
        for (ui::UIButton* button : popup->GetComponentsInChildren<ui::UIButton>(true)) {
            engine::Transform* caption = button->transform()->Find("Label");
            // A button with no "Label" child, or one without a label component, gives null and is
            // passed over; a label that exists but is empty fails.
            auto* label = caption ? caption->gameObject()->GetComponent<ui::UILabel>() : nullptr;
            if (!label) continue;  // an icon button
            EXPECT_FALSE(label->text().empty())
                << popup->gameObject()->name() << "/" << button->gameObject()->name() << " shows no caption";
        }
    }
}

}  // namespace
}  // namespace game::testing
