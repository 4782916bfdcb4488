// The kill feed's order and life, its pool, and the multi-kill tally; the battle-point counter.
#include "foundation/OtherConfig.h"
#include "hud/KillMessage.h"
#include "hud/KillMessageController.h"
#include "hud/KillMessageManager.h"
#include "hud/ScoreCounter.h"
#include "hud_support.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Drives the kill feed, the multi-kill tally and the battle-point counter by pushing messages,
// events and totals into them and stepping the World 30 frames to the second. Feed lines enter
// through the manager, move down by their index and go back to its pool after fading. The tally is
// built on a bare object with three labels, and its results are read from those labels and from
// the recording mission manager's battle points. Waits are in real seconds, so each check depends
// on the frames run since the last call.
class KillFeed : public MissionFixture {
protected:
    KillMessageManager* feed() const { return dynamic_cast<KillMessageManager*>(hud->KillMessage()); }
    // The lines in use (shown or fading), newest first by their index.
    std::vector<KillMessage*> Lines() const {
        std::vector<KillMessage*> out;
        for (KillMessage* m : feed()->gameObject()->GetComponentsInChildren<KillMessage>(false))
            out.push_back(m);
        // The children come in the pool's order, which need not follow their age, so the index
        // decides.
        std::sort(out.begin(), out.end(), [](KillMessage* a, KillMessage* b) { return a->Index < b->Index; });
        return out;
    }
    static float Y(KillMessage* m) { return m->transform()->localPosition().y; }
};

TEST_F(KillFeed, NewLinesComeInAtTheTopAndPushTheOthersDown) {
    ASSERT_NE(feed(), nullptr);
    ASSERT_TRUE(feed()->KillMessagePool);
    EXPECT_EQ(feed()->KillMessagePool->Objects().size(), 6u) << "six lines ready from the first frame";
    const char* texts[] = {"one", "two", "three", "four", "five"};
    for (int i = 0; i < 4; ++i) {
        feed()->AddMessage(texts[i]);
        // 0.4 s is 12 frames, enough for the slide to settle. After four messages the oldest line
        // is 1.6 s old, well short of its three seconds, so none has faded yet.
        Seconds(0.4);
    }
    std::vector<KillMessage*> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[static_cast<size_t>(i)]->Index, i + 1);
        EXPECT_EQ(LabelText(lines[static_cast<size_t>(i)]->MessageLB.get()), texts[3 - i])
            << "newest at the top";
        EXPECT_NEAR(Y(lines[static_cast<size_t>(i)]), -30.0f * static_cast<float>(i), 0.5f)
            << "30 units apart";
        EXPECT_NEAR(lines[static_cast<size_t>(i)]->transform()->localScale().x, i == 0 ? 1.0f : 0.85f, 1e-3f);
    }
    // The fifth: the first line reaches index 5, fades and moves a further 30 units down.
    KillMessage* first = lines[3];
    feed()->AddMessage(texts[4]);
    // The index moves inside AddMessage itself, while the fade is seen only after the next frame.
    EXPECT_EQ(first->Index, 5);
    Frames(1);
    EXPECT_TRUE(first->alreadyFadeout);
    EXPECT_EQ(LabelText(first->MessageLB.get()), "") << "a fading line loses its text at once";
    // The oldest line rested at -90; the push sets its goal to -120 and the fade to -150.
    EXPECT_EQ(first->m_TweenPosition->to.y, -150.0f) << "pushed, then a further 30 units down as it fades";
    Seconds(0.3);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "back in the pool once faded";
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(KillFeed, ALineFadesOutAfterThreeSecondsOfRealTime) {
    // At this scale three seconds of game time would take 100 s, so a line gone after little more
    // than three seconds must be counting real time.
    Time::SetTimeScale(0.03f);
    feed()->AddMessage("Head shot + 150");
    KillMessage* line = Lines().at(0);
    Seconds(2.9);
    EXPECT_TRUE(line->isShowingMessage);
    EXPECT_EQ(LabelText(line->MessageLB.get()), "Head shot + 150");
    // 87 frames have run and these add 6, which makes 3.1 s: just past the line's life.
    Seconds(0.2);
    EXPECT_EQ(LabelText(line->MessageLB.get()), "");
    Seconds(0.3);
    EXPECT_FALSE(line->isShowingMessage);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    Time::SetTimeScale(1);
}

TEST_F(KillFeed, TwoQuickLinesKeepTheirGoalsThirtyUnitsApart) {
    feed()->AddMessage("a");
    Frames(1);
    feed()->AddMessage("b");
    Frames(2);  // the first slide still runs
    feed()->AddMessage("c");
    Seconds(0.5);
    std::vector<KillMessage*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(Y(lines[1]), -30, 0.5f);
    // Had a push started from where the sliding line stood, "a" would end short of -60, because it
    // was still on its way when "b" and "c" arrived.
    EXPECT_NEAR(Y(lines[2]), -60, 0.5f) << "each push moves the goal, not the line where it is";
}

TEST_F(KillFeed, ThePoolGrowsWhenEveryLineIsInUse) {
    for (int i = 0; i < 7; ++i) {
        feed()->AddMessage("line " + std::to_string(i));
        // One frame between messages keeps the earlier lines busy: the first starts to fade at the
        // fifth message and is still fading when the seventh asks for a line, so the six ready
        // ones are used up.
        Frames(1);
    }
    EXPECT_EQ(feed()->KillMessagePool->Objects().size(), 8u) << "6 + floor(6 x 0.2) + 1";
    EXPECT_EQ(feed()->KillMessagePool->Objects().back()->transform()->parent(),
              feed()->KillMessagePool->transform());
}

class Tally : public MissionFixture {
protected:
    // The base SetUp must run first, because it opens the mission scene that the tally's objects
    // are created in. The labels are assigned before the first frame the tally runs.
    void SetUp() override {
        MissionFixture::SetUp();
        GameObject* go = GameObject::Create("Tally");
        tally = go->AddComponent<KillMessageController>();
        for (auto* slot : {&tally->PointLb, &tally->Message1Lb, &tally->Message2Lb}) {
            GameObject* l = GameObject::Create("Label");
            l->transform()->SetParent(go->transform(), false);
            *slot = l->AddComponent<ui::UILabel>();
        }
        Seconds(0.3);  // a quiet spell
    }
    KillMessageController* tally = nullptr;
};

TEST_F(Tally, KillsWithinTheWindowPayTheirBonusTogether) {
    tally->UpdateMessageData(BattlePointType::GIET_LINH);  // 100
    Frames(1);
    EXPECT_EQ(LabelText(tally->PointLb.get()), "+100") << "alone after a quiet spell: paid at once, no bonus";
    EXPECT_EQ(LabelText(tally->Message1Lb.get()), ui::Localization::Get("GIET_LINH"));
    EXPECT_EQ(gm->battlePoint, 100);
    tally->UpdateMessageData(BattlePointType::GIET_LINH);
    tally->UpdateMessageData(BattlePointType::HEAD_SHOT);  // 150, another event
    tally->UpdateMessageData(BattlePointType::GIET_CHO);   // 60
    // The three events arrive in one frame and are paid as one sum, 100 + 150 + 60 = 310 plus the
    // bonus. These 6 frames let the collecting window close.
    Seconds(0.2);
    int doubleKill = 0;
    for (const BattlePointCfg& row : ConfigManager::instance().OtherCfg()->BattlePoint)
        if (row.Type == BattlePointType::DOUBLE_KILL) doubleKill = row.Point;
    // The bonus is read from the shipped table, so the test follows a change there; a missing row
    // would leave 0 and stop the test here.
    ASSERT_GT(doubleKill, 0);
    EXPECT_EQ(LabelText(tally->Message1Lb.get()), ui::Localization::Get("DOUBLE_KILL"));
    EXPECT_EQ(LabelText(tally->Message2Lb.get()), ui::Localization::Get("HEAD_SHOT"));
    const int paid = gm->battlePoint - 100;
    EXPECT_EQ(paid, 100 + 150 + 60 + doubleKill) << "the points collected and the double-kill bonus";
    EXPECT_EQ(LabelText(tally->PointLb.get()), "+" + std::to_string(paid));
    Seconds(0.8);
    EXPECT_EQ(LabelText(tally->PointLb.get()), "") << "a payout shows for 0.7 s";

    tally->UpdateMessageData(BattlePointType::HEAD_SHOT);
    Seconds(0.5);
    EXPECT_EQ(gm->battlePoint - 100 - paid, 0) << "a head shot alone starts no payout";
    tally->UpdateMessageData(BattlePointType::GIET_LINH);
    Frames(1);
    // The head shot's 150 was held back, and the soldier's 100 releases it: 150 + 100 = 250.
    EXPECT_EQ(gm->battlePoint - 100 - paid, 250) << "it is paid with the next kill";
}

TEST_F(KillFeed, TheCounterCountsUpOverAQuarterSecondAndOnlyUp) {
    auto* counter = dynamic_cast<ScoreCounter*>(hud->BPUpdater());
    ASSERT_NE(counter, nullptr);
    counter->UpdateScore(10);
    Seconds(1);
    EXPECT_EQ(counter->currentScore(), 10);
    counter->UpdateScore(13);
    // Wait for the next poll, then watch the count: 10 for a third of the time, 11, 12, then 13.
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Only changes are recorded, so the list proves that the count neither skips a number nor
        // steps back. Three steps in a quarter of a second give each number about 2.5 frames, long
        // enough to be seen once a frame.
        if (seen.empty() || seen.back() != counter->currentScore()) seen.push_back(counter->currentScore());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(LabelText(counter->ScoreLB.get()), "13");
    counter->UpdateScore(5);
    Seconds(1);
    EXPECT_EQ(LabelText(counter->ScoreLB.get()), "13") << "a lower total waits until it passes the shown one";
}

}  // namespace
}  // namespace game::hudtest
