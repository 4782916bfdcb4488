// The tutorial definitions and the overlay: a target step's hole and arrow, a message step's taps;
// the first mission's tutorial advancing on the player's inputs, and skipped once by its flag; the
// second mission's steps; the explanation popup.
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "hud/C1L2TutorialManager.h"
#include "hud/ExplainTutorialPopup.h"
#include "hud/TutorialGUIManager.h"
#include "hud/TutorialPopup.h"
#include "hud_support.h"
#include "missionapi/ILevel.h"

namespace game::hudtest {
namespace {

using namespace engine;

// One JSON text carries the good and the bad cases together: "A" mixes two sound steps, one with a
// number as its text and a bare 7, and "B" is a string. A single bad entry must therefore neither
// throw nor take its neighbours with it.
TEST(TutorialDefinitions, StepsTakeTheirMembersAndDefaults) {
    HudWorld hw;
    const TutorialDefinitions d = tutorial::Parse(R"({
        "A": [{"text": "K", "path": "P/Q", "size": "300 120 9", "pos": "-5 +6 7", "NhanVatVisible": true,
               "posArrow": "bot", "delay": 1.5, "audioName": "v", "secondSprite": "s"},
              {"text": "K2", "path": "X", "size": "10 20", "anchor": ""},
              {"text": 5, "path": "Y", "size": "1 2"}, 7],
        "B": "not a list"})");
    ASSERT_EQ(d.size(), 1u) << "a tutorial that is no list is left out";
    const auto& a = d.at("A");
    // All four entries count, the two malformed ones included. Callers show steps by number, so
    // dropping a bad entry would shift every later step onto the wrong index.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].path, "P/Q");
    EXPECT_FALSE(a[0].anchor.has_value());
    EXPECT_EQ(a[0].pos.value_or(""), "-5 +6 7");
    EXPECT_TRUE(a[0].NhanVatVisible);
    EXPECT_FLOAT_EQ(a[0].delay, 1.5f);
    EXPECT_EQ(a[1].anchor.value_or("absent"), "") << "an empty anchor is not an absent one";
    EXPECT_FALSE(a[1].NhanVatVisible);
    EXPECT_EQ(a[2].text, "") << "a member of the wrong type keeps its default";
    EXPECT_EQ(a[3].path, "") << "a step that is no object is an empty step";

    // A size takes x and y from its text and gets a fixed z of -1, so "300 120 9" gives (300, 120,
    // -1). A position reads all three numbers and accepts a leading plus, so "+6" becomes 6.
    EXPECT_EQ(tutorial::ParseSize("300 120 9"), Vector3(300, 120, -1)) << "a third number is ignored";
    EXPECT_EQ(tutorial::ParsePosition("-5 +6 7"), Vector3(-5, 6, 7));
    // Two blanks in a row leave an empty piece between 300 and 120, which is no number. Failure
    // comes back as an empty result that tests false, so callers must check before using the
    // value.
    EXPECT_FALSE(tutorial::ParseSize("300  120")) << "pieces are cut at every single blank";
    EXPECT_FALSE(tutorial::ParseSize("300"));
    EXPECT_FALSE(tutorial::ParsePosition("1 2 x"));
    // Valid JSON whose root is a list and text that is not JSON at all end the same way, as an
    // empty set of definitions.
    EXPECT_TRUE(tutorial::Parse("[1, 2]").empty());
    EXPECT_TRUE(tutorial::Parse("{not json").empty());

    // The built-in definitions hold every tutorial with the steps its callers show.
    const TutorialDefinitions shipped = tutorial::Load();
    // Each number is one more than the highest step index needed: the lock step of C1L1 is shown
    // at index 5, so six steps must exist. Longer tutorials pass too.
    const std::pair<const char*, size_t> needed[] = {
        {"C1L1", 6},     {"C1L2_INGAME", 2}, {"C1L2", 2},           {"C1L4", 4},
        {"Tut_Farm", 1}, {"Tut_PVP", 1},     {"Tut_DailyEvent", 1}, {"Tut_Revial", 1}};
    for (auto [name, steps] : needed) {
        // The lookup by at() on the next line throws for an absent key, so the test has to stop
        // here with the tutorial's name rather than go on.
        ASSERT_TRUE(shipped.count(name)) << name;
        EXPECT_GE(shipped.at(name).size(), steps) << name;
        for (const TutorialCfgItem& s : shipped.at(name)) {
            // Checks every step, not just the needed ones: a size has to parse, and the text is a
            // localization key that must exist.
            EXPECT_TRUE(tutorial::ParseSize(s.size)) << name << " " << s.text;
            EXPECT_TRUE(ui::Localization::Exists(s.text)) << s.text;
        }
    }
}

class Overlay : public MissionFixture {
protected:
    // Creates the overlay, jumps straight to the given step and runs two frames so that its
    // per-frame work has taken effect before a test looks. The null check is an EXPECT because a
    // GoogleTest ASSERT cannot be used in a function that returns a value.
    TutorialPopup* Start(const char* name, int step) {
        TutorialPopup* t = TutorialPopup::Create(name);
        EXPECT_NE(t, nullptr);
        EXPECT_EQ(t->GetTutorialCurrentIndex(), -1) << "no step runs after Create";
        t->ShowTutorialAtIndex(step);
        Frames(2);
        return t;
    }
    // A missing object counts as inactive, and so does one whose own flag is on under a hidden
    // parent.
    static bool Active(GameObject* go) { return go && go->activeInHierarchy(); }
};

// Raycast tells which object a touch at a screen point would reach. The test compares the lock
// button, which must win at its own place, with the jump button, which must be covered by a child
// of the overlay's totalGroup.
TEST_F(Overlay, ATargetStepLeavesTouchesOnlyToItsTarget) {
    player->weaponMode = WeaponMode::PISTOL;
    TutorialPopup* t = Start("C1L1", 5);  // the lock button
    EXPECT_TRUE(t->isShowing());
    EXPECT_EQ(t->CurrentTut(), "C1L1");
    GameObject* lock = Hud("HUD/Controls/LockBtn");
    EXPECT_EQ(t->targetTransform.get(), lock->transform());
    EXPECT_TRUE(Active(t->arrowGroup.get()));
    EXPECT_FALSE(Active(t->TapToNextLb.get()));
    EXPECT_FALSE(Active(t->BlackBackgroundSprite->gameObject()));
    EXPECT_TRUE(hud->IsLockBlinkRunning()) << "a step on the lock button blinks it";
    EXPECT_EQ(t->NhanVatGroup->transform()->localPosition(), TutorialPopup::LeftLocation);
    EXPECT_EQ(ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(lock)), lock);
    GameObject* jump = Hud("HUD/Controls/JumpBtn");
    GameObject* blocker = ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(jump));
    ASSERT_NE(blocker, jump) << "the boxes take every other touch";
    EXPECT_EQ(blocker->transform()->parent(), t->totalGroup->transform());
    // The hole is the step's size: 75 units from the lock button's middle is outside it.
    const Vector2 at = ui::UICamera::ScreenPointOf(lock);
    EXPECT_NE(ui::UICamera::Raycast(at + Vector2(0, 80)), lock);
    t->OnBackBtnClick();
    EXPECT_TRUE(t->isShowing()) << "the back key never closes a tutorial";

    // A tap on the message does nothing on a target step.
    Tap(t->transform()->Find("Total/TextGroup")->gameObject());
    EXPECT_EQ(t->GetTutorialCurrentIndex(), 5);
    // Past the last step the overlay goes.
    t->ShowNextTutorial();
    Frames(1);
    EXPECT_EQ(TutorialPopup::instance(), nullptr);
    EXPECT_EQ(ITutorialPopup::instance(), nullptr);
}

// Step 4 of C1L1 has no target, so what is shown is the reverse of a target step: background and
// tap hint on, arrow off.
TEST_F(Overlay, AMessageStepAdvancesOnATapAndItsTimeCountsGameTime) {
    TutorialPopup* t = Start("C1L1", 4);
    EXPECT_TRUE(t->IsMessageStep());
    EXPECT_FALSE(Active(t->arrowGroup.get()));
    EXPECT_TRUE(Active(t->TapToNextLb.get()));
    EXPECT_TRUE(Active(t->BlackBackgroundSprite->gameObject()));
    EXPECT_FALSE(hud->IsLockBlinkRunning());
    // With the scale at 0, a full second of frames must add nothing to the step's time. Afterwards
    // 0.6 s at normal speed has to bring it past 0.5, which leaves some room for frame rounding.
    Time::SetTimeScale(0);
    const float before = t->GetTimeShowCurrentTut();
    Seconds(1);
    EXPECT_EQ(t->GetTimeShowCurrentTut(), before) << "game time stands still";
    Time::SetTimeScale(1);
    Seconds(0.6);
    EXPECT_GT(t->GetTimeShowCurrentTut(), 0.5f);
    Tap(t->BlackBackgroundSprite->gameObject());
    EXPECT_EQ(t->GetTutorialCurrentIndex(), 5);

    // Creating another tutorial releases this one.
    TutorialPopup* other = TutorialPopup::Create("C1L2_INGAME");
    Frames(1);
    EXPECT_EQ(TutorialPopup::instance(), other);
    EXPECT_EQ(engine::FindObjectsOfType<TutorialPopup>().size(), 1u);
}

TEST_F(Overlay, AStepOnAControlNotYetShownWaitsForItAndLetsNoTouchThrough) {
    // The pick-up's message tapped away before the gun is in hand: the lock step comes while the
    // lock button is still hidden (the first mission shows it with the gun).
    player->weaponMode = WeaponMode::PISTOL;
    GameObject* lock = Hud("HUD/Controls/LockBtn");
    // Hidden before the overlay starts, so the step meets an inactive target from its first frame.
    lock->SetActive(false);
    TutorialPopup* t = Start("C1L1", 4);
    Tap(t->BlackBackgroundSprite->gameObject());
    Frames(2);
    ASSERT_EQ(t->GetTutorialCurrentIndex(), 5);
    EXPECT_FALSE(Active(t->arrowGroup.get())) << "no arrow at a hidden control";
    EXPECT_FALSE(Active(t->TapToNextLb.get()));
    EXPECT_FALSE(hud->IsLockBlinkRunning());
    // The ray goes to where the hidden button lies. A child of totalGroup must answer, which means
    // that the hole stays closed until there is something to touch in it.
    GameObject* under = ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(lock));
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->transform()->parent(), t->totalGroup->transform())
        << "a touch where it will show meets the overlay, not what lies behind";
    // Shown, the step points at it and a touch there reaches it.
    lock->SetActive(true);
    Frames(2);
    EXPECT_TRUE(Active(t->arrowGroup.get()));
    EXPECT_TRUE(hud->IsLockBlinkRunning());
    EXPECT_EQ(ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(lock)), lock);
}

TEST_F(Overlay, SteppingOnEndsThePreviousStepsLateWork) {
    // A step whose second picture comes late, then a step without one.
    Resources::RegisterText("Config/Tutorial", R"({"T": [
        {"text": "A", "path": "HUD/Controls/JoyStick", "size": "10 10", "delay": 1, "secondSprite": "late"},
        {"text": "B", "path": "HUD/Controls/LockBtn", "size": "10 10"}]})");
    // The text above must be registered before this call, because Create reads the definitions and
    // has to find "T" among them.
    TutorialPopup* t = Start("T", 0);
    t->ShowNextTutorial();
    Frames(2);
    ASSERT_EQ(t->GetTutorialCurrentIndex(), 1);
    // The first step's delay is 1 s, so after 1.5 s a timer left over from it would have fired and
    // shown the picture on step 1.
    Seconds(1.5);
    EXPECT_FALSE(Active(t->SecondSprite->gameObject())) << "the first step's late picture is not applied";
}

// A cut scene of the first mission, as the level scripting provides it.
class TestCutScene : public Behaviour, public ICutSceneManager {
public:
    // Counts the calls and does nothing else, so when a test finds the object deactivated, that
    // was the tutorial driver's doing.
    int stops = 0;
    void StopCutScene() override { ++stops; }
};

class FirstMission : public Overlay {
protected:
    // This HUD carries the TutorialGUIManager that driver() looks for; with another HUD the cast
    // there would give null.
    std::string HudTemplate() const override { return "GUI/HUD/GUIManager_C1L1"; }
    void BeforeFirstFrame() override {
        // The preference has to be in place before the driver's first frame, when it decides
        // between playing the tutorial (0) and skipping it (1).
        PlayerPrefs::SetInt(TutorialGUIManager::kPrefFpsTutGui, prefBefore);
        cut = GameObject::Create("CutSceneManager")->AddComponent<TestCutScene>();
        // Registers the four axes as virtual ones so that Axis() can set their values directly,
        // without simulated touches.
        InputState& in = world().input();
        for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
            in.RegisterVirtualAxis(axis);
    }
    void Axis(const char* name, float v) { world().input().SetAxis(name, v); }
    TutorialGUIManager* driver() const {
        return dynamic_cast<TutorialGUIManager*>(hud->TutorialGuiManager());
    }
    TutorialPopup* overlay() const { return TutorialPopup::instance(); }
    // A derived fixture sets this in its constructor, which has run by the time BeforeFirstFrame
    // stores the value.
    int prefBefore = 0;
    TestCutScene* cut = nullptr;
};

// The blocks run in the mission's order on one driver and one overlay, so each depends on the
// state the last one left. Axes go back to 0 after each step, since a value left standing could
// end the next step at once.
TEST_F(FirstMission, TheStepsAdvanceOnThePlayersActions) {
    ASSERT_NE(driver(), nullptr);
    EXPECT_FALSE(Hud("HUD/Controls/FireBtn")->activeSelf()) << "the HUD starts stripped";
    EXPECT_FALSE(Hud("HUD/Controls/JoyStick")->activeSelf());
    EXPECT_FALSE(Hud("HUD/Controls/LockBtn")->activeSelf());
    EXPECT_FALSE(Hud("HUD/WeaponPanel")->activeSelf());
    EXPECT_EQ(HudPart<ui::UIPanel>("HUD")->alpha(), 0);
    int lookedAround = 0;
    // Counts the calls, so the check further down proves that ending the look step reports exactly
    // once.
    driver()->OnFinishLookAroundTrigger.Add([&] { ++lookedAround; });

    // Move: any forward or backward input ends it.
    driver()->ShowMovePadJumpFire();
    Frames(2);
    EXPECT_TRUE(Hud("HUD/Controls/JoyStick")->activeSelf());
    EXPECT_EQ(HudPart<ui::UIPanel>("HUD")->alpha(), 1);
    driver()->ShowMoveForwardTutorial();
    Frames(2);
    ASSERT_TRUE(overlay() && overlay()->isShowing());
    EXPECT_EQ(overlay()->GetTutorialCurrentIndex(), 0);
    // A tiny backward value shows that neither the direction nor the size of the push matters
    // here.
    Axis("Vertical", -0.05f);
    Frames(1);
    Axis("Vertical", 0);
    EXPECT_FALSE(overlay()->isShowing());
    EXPECT_FALSE(driver()->IsShowingMoveTut);

    // Look around: only a look of more than 0.5.
    driver()->ShowSwipeTutorial();
    Frames(2);
    // Exactly 0.5 sits on the limit and must not end the step. Then -0.6 on the other axis does,
    // so the size counts whatever the sign, and either axis will do.
    Axis("Mouse X", 0.5f);
    Frames(1);
    EXPECT_TRUE(overlay()->isShowing());
    Axis("Mouse X", 0);
    Axis("Mouse Y", -0.6f);
    Frames(1);
    Axis("Mouse Y", 0);
    EXPECT_FALSE(overlay()->isShowing());
    EXPECT_EQ(lookedAround, 1);

    // Dodge, twice: time stops; a swipe of 0.8 sideways, no sooner than 0.5 s, restarts it.
    driver()->ShowDodgeTutorial();
    EXPECT_EQ(Time::timeScale(), 0);
    Frames(2);
    EXPECT_EQ(overlay()->GetTutorialCurrentIndex(), 2);
    Axis("Horizontal", 1);
    Frames(3);
    EXPECT_TRUE(overlay()->isShowing()) << "too soon";
    Axis("Horizontal", 0.79f);
    Seconds(0.6);
    EXPECT_TRUE(overlay()->isShowing()) << "too small";
    Axis("Horizontal", -0.8f);
    Frames(1);
    Axis("Horizontal", 0);
    EXPECT_FALSE(overlay()->isShowing());
    // The restart is checked through the call the game manager recorded, not through the time
    // scale.
    EXPECT_EQ(gm->log.Last("SetPause"), "SetPause(false)");
    EXPECT_TRUE(driver()->IsShowingDodgeTut()) << "the first dodge leaves the flag set";
    // The same call now shows step 3 instead of 2; the driver tells the two dodges apart itself,
    // and its flag stays set until the second is done.
    driver()->ShowDodgeTutorial();
    Seconds(0.6);
    EXPECT_EQ(overlay()->GetTutorialCurrentIndex(), 3);
    Axis("Horizontal", 0.9f);
    Frames(1);
    Axis("Horizontal", 0);
    EXPECT_FALSE(driver()->IsShowingDodgeTut()) << "the second clears it";
    // Sets normal time by hand, so the steps below do not depend on how the dodge left it.
    Time::SetTimeScale(1);

    // Pick up: a tap on the message picks the gun up, then the lock step follows.
    driver()->ShowPickUpGunTutorial();
    Frames(2);
    ASSERT_TRUE(overlay()->IsMessageStep());
    // One tap has three results: the gun is picked up, the driver's flag is cleared and the
    // overlay moves from step 4 to step 5.
    Tap(overlay()->transform()->Find("Total/TextGroup")->gameObject());
    EXPECT_EQ(player->log.Count("PickItemManual"), 1);
    EXPECT_FALSE(driver()->IsShowingPickGunTut());
    EXPECT_EQ(overlay()->GetTutorialCurrentIndex(), 5);
    driver()->ShowLockTutorial();
    EXPECT_TRUE(Hud("HUD/Controls/LockBtn")->activeSelf());
    EXPECT_FALSE(driver()->IsShowingLockTut()) << "the step comes a frame after the button";
    Frames(1);
    EXPECT_TRUE(driver()->IsShowingLockTut());
    // Playing the tutorial through must leave the cut scene alone; the skipping path is the one
    // that stops it.
    EXPECT_EQ(cut->stops, 0);
}

class FirstMissionSkipped : public FirstMission {
protected:
    FirstMissionSkipped() { prefBefore = 1; }
};

TEST_F(FirstMissionSkipped, ItsFlagSkipsTheTutorialOnceAndIsCleared) {
    // The default of -1 tells a stored 0 from a missing key, so this proves that the flag was
    // written back to 0 and not merely deleted. The next start would play the tutorial again.
    EXPECT_EQ(PlayerPrefs::GetInt(TutorialGUIManager::kPrefFpsTutGui, -1), 0);
    EXPECT_TRUE(Hud("HUD/Controls/FireBtn")->activeSelf()) << "the full HUD";
    EXPECT_EQ(cut->stops, 1);
    EXPECT_FALSE(cut->gameObject()->activeSelf());
    // Once skipped, a request for a step must create no overlay at all.
    driver()->ShowMoveForwardTutorial();
    Frames(1);
    EXPECT_EQ(overlay(), nullptr);
}

class SecondMission : public Overlay {
protected:
    // The driver sits on an object of its own here, and the sideways axis is the single one its
    // dodge step needs.
    void BeforeFirstFrame() override {
        world().input().RegisterVirtualAxis("Horizontal");
        driver = GameObject::Create("Tutorial")->AddComponent<C1L2TutorialManager>();
    }
    C1L2TutorialManager* driver = nullptr;
};

TEST_F(SecondMission, TheLockAndDodgeStepsShowOnlyInStoryMissions) {
    gm->missionType = MISSION_TYPE::FARM;
    driver->ShowLockTutorial();
    driver->ShowDodgeTutorial();
    // Longer than the lock step's delay of about a second, so a missing overlay means refused and
    // not merely late.
    Seconds(1.5);
    EXPECT_EQ(TutorialPopup::instance(), nullptr);

    gm->missionType = MISSION_TYPE::STORY;
    driver->ShowLockTutorial();
    // The overlay exists after one frame but shows nothing until the delay has passed, so
    // instance() alone does not tell whether a step is up.
    Frames(1);
    ASSERT_NE(TutorialPopup::instance(), nullptr);
    EXPECT_FALSE(TutorialPopup::instance()->isShowing());
    Seconds(1.1);
    EXPECT_TRUE(TutorialPopup::instance()->isShowing());
    EXPECT_EQ(TutorialPopup::instance()->GetTutorialCurrentIndex(), 0);

    // Called while the lock step is still showing: the dodge step takes its place without that
    // step being finished first.
    driver->ShowDodgeTutorial();
    Seconds(0.3);
    EXPECT_EQ(TutorialPopup::instance()->GetTutorialCurrentIndex(), 1);
    EXPECT_TRUE(driver->IsShowingDodgeTut);
    Seconds(0.6);
    // 0.9 s have passed since the call. A push of 0.1 is enough here, while the first mission's
    // dodge asks for 0.8.
    world().input().SetAxis("Horizontal", 0.1f);  // any sideways input
    Frames(1);
    EXPECT_FALSE(TutorialPopup::instance()->isShowing());
    EXPECT_TRUE(driver->IsFinishDodgeTut);
    EXPECT_FALSE(driver->IsShowingDodgeTut);
}

// Two waits of 2.6 s make 5.2 s, just past the five. The first ends after the second message has
// come up, the second after the popup has gone. Both run while the game is paused, so the popup
// cannot count game time.
TEST_F(Overlay, TheExplanationPausesForFiveSecondsOfRealTime) {
    ExplainTutorialPopup* p = ExplainTutorialPopup::Create();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(gm->pause);
    EXPECT_TRUE(p->Message1->activeSelf());
    EXPECT_FALSE(p->Message2->activeSelf());
    Seconds(2.6);
    EXPECT_TRUE(p->Message2->activeSelf());
    Seconds(2.6);
    EXPECT_FALSE(ExplainTutorialPopup::Instance());
    EXPECT_FALSE(gm->pause);
    // The back key closes it early, and resumes the game too.
    ExplainTutorialPopup::Create()->OnBackBtnClick();
    EXPECT_FALSE(gm->pause);
}

}  // namespace
}  // namespace game::hudtest
