// Scoring and mission events: battle points into the feed and the counter, one payment per kill,
// the multi-kill window in real time, the kill and helicopter goals, and the designer's lists.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "mission/tests/core_support.h"

namespace game::testing {
namespace {

using engine::Time;

// The target of the scene's mission-event lists: counts each entry's word.
class EventListener : public engine::Behaviour {
public:
    // Reading a word that was never hit through operator[] inserts it with 0, so the tests can
    // compare untouched lists with 0 directly.
    std::map<std::string, int> hits;
    void Hit(const std::string& which) { ++hits[which]; }
};
// The initializer runs the registration before the tests start. The class name has to match the
// type in kListener and the method name the one in Entry, because the scene's JSON finds both by
// text.
const bool kEventListenerRegistered = engine::RegisterClass<EventListener, engine::Behaviour>(
    "EventListener", [](engine::ClassBuilder<EventListener>& c) { c.Method("Hit", &EventListener::Hit); });

// Builds a list of one call: Entry("enemy") makes the scene call Hit("enemy") on the object named
// Listener, so a scene using it must also contain kListener.
json Entry(const std::string& word) {
    return json::array({{{"target", {{"ref", "Listener"}}}, {"method", "Hit"}, {"parameters", {word}}}});
}

json EventLists() {
    return {
        {"OnEnemyDieTrigger", Entry("enemy")},          {"OnHellicopterDieTrigger", Entry("helicopter")},
        {"OnHasBulletFireTrigger", Entry("firstShot")}, {"OnFirstTimeAIShootTrigger", Entry("firstAIShot")},
        {"OnFirstTimeNoAmmoTrigger", Entry("noAmmo")},  {"OnFirstTimePickGun", Entry("pickGun")},
        {"OnAIFinishSomethingTrigger", Entry("aiDone")}};
}

const json kListener = json::array({{{"name", "Listener"}, {"components", {{{"type", "EventListener"}}}}}});

class Scoring : public MissionTest {
protected:
    // The kill as the damage model reports it.
    void Kill() {
        gm()->AddBattlePoint(BattlePointType::GIET_LINH, 1, 0, "");
        gm()->TrackMultilKill();
        gm()->OnEnemyDie();
    }
    // The object is looked up anew on each call, so the result belongs to the current scene; a
    // scene loaded without kListener must not use this.
    EventListener* listener() const {
        return engine::GameObject::Find("Listener")->GetComponent<EventListener>();
    }
};

// The points are the type's row times the multiplier, or times the quantity for a multi-kill; line
// is the exact text expected in the feed.
struct PointCase {
    const char* name;
    BattlePointType type;
    float multiply;
    int quantity;
    const char* message;
    int points;
    const char* line;
};
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoringPoints : public ::testing::TestWithParam<PointCase>, public MissionFixture {};

TEST_P(ScoringPoints, PayTheRowTimesTheMultiplierRoundedUpIntoTheFeedAndCounter) {
    const PointCase& c = GetParam();
    Load("Mission", MissionScene());
    gm()->SetBattlePoint(1000);
    gm()->AddBattlePoint(c.type, c.multiply, c.quantity, c.message);
    EXPECT_EQ(gm()->BattlePoint(), 1000 + c.points);
    // ASSERT stops the test before lines[0] is read from an empty feed.
    ASSERT_EQ(feed->lines.size(), 1u);
    EXPECT_EQ(feed->lines[0], c.line);
    // The counter receives the new total, not the increment, and receives it once.
    EXPECT_EQ(counter->scores, std::vector<int>{1000 + c.points});
}

// The scaled head shot is 150 x 1.25 = 187.5, paid as 188, and its quantity of 7 changes nothing.
// The multi-kill uses its quantity, 5 x 600 = 3000, and shows it in the line. A message, when
// given, replaces the type's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScoringPoints,
    ::testing::Values(
        PointCase{"Soldier", BattlePointType::GIET_LINH, 1, 0, "", 100, "GIET_LINH + 100"},
        PointCase{"HeadShotScaled", BattlePointType::HEAD_SHOT, 1.25f, 7, "", 188, "HEAD_SHOT + 188"},
        PointCase{"OwnLabel", BattlePointType::BAN_VO_KINH, 1, 0, "GlassLabel", 20, "GlassLabel + 20"},
        PointCase{"MultiKill", BattlePointType::MULTIL_KILL, 1, 5, "", 3000, "MULTIL_KILL + 5x600"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scoring, ATypeWithoutARowPaysAndShowsNothing) {
    ASSERT_TRUE(ConfigManager::ReadBuiltInConfigs().ok);
    std::ifstream in(std::string(TAVIK_NET_ASSETS) + "/Resources/Config/Other.json");
    std::stringstream text;
    text << in.rdbuf();
    json other = json::parse(text.str());
    // The replaced table holds a single row and none for HEAD_SHOT, so the call below finds
    // nothing to pay.
    other["BattlePoint"] = json::array({{{"Type", 0}, {"Point", 100}}});
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()).ok);
    Load("Mission", MissionScene());
    gm()->AddBattlePoint(BattlePointType::HEAD_SHOT, 1, 0, "");
    EXPECT_EQ(gm()->BattlePoint(), 0);
    EXPECT_TRUE(feed->lines.empty());
    EXPECT_TRUE(counter->scores.empty());
}

TEST_F(Scoring, EachKillIsCountedAndPaidOnce) {
    Load("Mission", MissionScene(EventLists(), kListener));
    for (int i = 0; i < 3; ++i) {
        Kill();
        RunReal(1);  // past the multi-kill window: no bonus
    }
    EXPECT_EQ(gm()->EnemyCount(), 3);
    EXPECT_EQ(gm()->BattlePoint(), 300);
    EXPECT_EQ(feed->lines,
              (std::vector<std::string>{"GIET_LINH + 100", "GIET_LINH + 100", "GIET_LINH + 100"}));
    EXPECT_EQ(listener()->hits["enemy"], 3);
}

struct WindowCase {
    const char* name;
    int kills;
    double gap;  // real seconds between kills
    int bonus;
    const char* bonusLine;  // empty: none
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoringWindow : public ::testing::TestWithParam<WindowCase>, public MissionFixture {};

// In slow time, where 0.75 real seconds are a few hundredths of game time.
TEST_P(ScoringWindow, KillsCloserThanThePeriodInRealTimeMakeOneBonus) {
    const WindowCase& c = GetParam();
    Load("Mission", MissionScene());
    // At this scale 0.8 real seconds are 0.024 s of game time, so a window measured in game time
    // would wrongly join the two kills of the TwoTooFarApart row.
    Time::SetTimeScale(0.03f);
    for (int i = 0; i < c.kills; ++i) {
        if (i > 0) RunReal(c.gap, 0.1);
        gm()->AddBattlePoint(BattlePointType::GIET_LINH, 1, 0, "");
        gm()->TrackMultilKill();
        gm()->OnEnemyDie();
    }
    // The bonus is paid when the chain has closed, so the window must run out before the totals
    // are read.
    RunReal(2, 0.1);
    EXPECT_EQ(gm()->BattlePoint(), c.kills * 100 + c.bonus);
    // The feed holds one line per kill and at most one bonus line: a chain of four must not also
    // pay for the double and the triple it passed through.
    ASSERT_EQ(feed->lines.size(), static_cast<std::size_t>(c.kills + (*c.bonusLine ? 1 : 0)));
    if (*c.bonusLine) {
        EXPECT_EQ(feed->lines.back(), c.bonusLine);
    }
}

// Each kill restarts the window: four kills half a second apart span 1.5 s, twice the 0.75 s
// period, and still form one chain worth 4 x 100 + 4 x 600 = 2800.
INSTANTIATE_TEST_SUITE_P(
    Chains, ScoringWindow,
    ::testing::Values(WindowCase{"FourHalfASecondApart", 4, 0.5, 2400, "MULTIL_KILL + 4x600"},
                      WindowCase{"ThreeQuick", 3, 0.2, 400, "TRIPLE_KILL + 400"},
                      WindowCase{"TwoQuick", 2, 0.3, 200, "DOUBLE_KILL + 200"},
                      WindowCase{"TwoTooFarApart", 2, 0.8, 0, ""}, WindowCase{"One", 1, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scoring, TheKillGoalProtectsThePlayerAndWinsOnceASecondLater) {
    Load("Mission", MissionScene(
                        [] {
                            json f = EventLists();
                            f["EnemyCountToWin"] = 3;
                            return f;
                        }(),
                        kListener));
    Kill();
    Kill();
    Kill();
    EXPECT_EQ(player()->shieldTimer, 3) << "3 s of protection without the shield effect";
    // The win is due 1 s after the third kill, so at 0.9 s it is still pending and the fourth kill
    // lands before it.
    RunReal(0.9);
    Kill();  // a fourth kill within the second schedules the win again
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 0);
    // This reaches 1.1 s after the third kill, past the first scheduled win but ahead of the one
    // scheduled by the fourth kill, due at about 1.9 s.
    RunReal(0.2);
    EXPECT_TRUE(gm()->WinAlready());
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(listener()->hits["enemy"], 4) << "every kill runs the list";

    // The second scheduled win, a later kill and a second call change nothing.
    Time::SetTimeScale(1);
    // The win stopped game time, so the scale is restored by hand; otherwise the second scheduled
    // win would not come due and its harmlessness would go untested.
    RunReal(1.5);
    Kill();
    gm()->OnWin();
    RunReal(1.5);
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
}

TEST_F(Scoring, HelicoptersAreScoredAndCountedAndWinOnlyWithAGoal) {
    Load("Mission", MissionScene(EventLists(), kListener));
    gm()->OnHellicopterDestroy(false, "");
    gm()->OnHellicopterDestroy(true, "DroneDown");
    EXPECT_EQ(gm()->HelicpoterDiedCount(), 2);
    // The flag selects the row: 500 points without it and 300 with it, 800 together.
    EXPECT_EQ(gm()->BattlePoint(), 800);
    EXPECT_EQ(feed->lines, (std::vector<std::string>{"GIET_TRUC_THANG + 500", "DroneDown + 300"}));
    EXPECT_EQ(listener()->hits["helicopter"], 2);
    // The wait is longer than the 1 s delay of a win, so a win scheduled by mistake would show.
    RunReal(1.5);
    EXPECT_FALSE(gm()->WinAlready()) << "the goal left at -1 never wins";

    // The new scene's manager counts from zero, so a single helicopter reaches the goal of 1.
    Load("Mission2", MissionScene({{"HelicopterCountToWin", 1}}));
    gm()->OnHellicopterDestroy(false, "");
    RunReal(1.1);
    EXPECT_TRUE(gm()->WinAlready());
}

TEST_F(Scoring, FirstTimeListsRunOnceAndTheScriptedActionsListOnItsGoal) {
    Load("Mission", MissionScene(
                        [] {
                            json f = EventLists();
                            f["CountAIFinishSomething"] = 3;
                            return f;
                        }(),
                        kListener));
    EventListener* l = listener();
    gm()->OnHasBulletFireSound();
    gm()->OnHasBulletFireSound();
    EXPECT_EQ(l->hits["firstShot"], 1);

    engine::GameObject* enemyA = engine::GameObject::Create("EnemyA");
    engine::GameObject* enemyB = engine::GameObject::Create("EnemyB");
    gm()->OnAIFire(enemyA);
    gm()->OnAIFire(enemyB);
    EXPECT_EQ(l->hits["firstAIShot"], 1);
    // The list ran for the first shooter alone, yet the last shooter is updated on every shot, and
    // the player is turned towards that one.
    EXPECT_EQ(gm()->LastEnemyFiring.get(), enemyB);
    gm()->ForceMainPlayerLookAtLastEnemyFiring();
    EXPECT_EQ(player()->log.Last("RotateToTarget"), "RotateToTarget(EnemyB, 5)");

    // The gun may be null here; the list still has to run.
    gm()->OnGunNoAmmo(nullptr);
    gm()->OnGunNoAmmo(nullptr);
    EXPECT_EQ(l->hits["noAmmo"], 1);

    gm()->OnPickGun();
    gm()->OnPickGun();
    EXPECT_EQ(l->hits["pickGun"], 0) << "the pick-up list waits a frame";
    Frame();
    Frame();
    EXPECT_EQ(l->hits["pickGun"], 1);

    // The arguments add up towards the goal of 3: the total is 2 here, 4 after the next call,
    // which runs the list, and 5 after the last.
    gm()->AIDidSomethingEvent(2);
    EXPECT_EQ(l->hits["aiDone"], 0);
    gm()->AIDidSomethingEvent(2);
    EXPECT_EQ(l->hits["aiDone"], 1);
    gm()->AIDidSomethingEvent(1);
    EXPECT_EQ(l->hits["aiDone"], 2) << "and again on every later call";
}

}  // namespace
}  // namespace game::testing
