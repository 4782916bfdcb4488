// Speaker messages from scene triggers and from code; the story intro popup and timed intro
// sequences.
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioListener.h"
#include "foundation/PopupManager.h"
#include "hud/IntroPopup.h"
#include "hud/MessageInGamePopup.h"
#include "hud/MessageInGameTrigger.h"
#include "hud/TavikIntroEditor.h"
#include "hud_support.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Plays the mission's timed story text and checks what is on screen at chosen moments: speaker
// lines in one shared message box, the paged intro popup, and a sequence of timed phases. A
// trigger holds text keys with lifetimes and hands them to the box, which then steps through its
// own list whichever trigger asks. The intro pauses the game, mutes the sound and takes control
// from the player, and closing it has to undo all three. The tests move time on with Seconds and
// Frames, so each wait is chosen to fall clearly before or after a limit.
class Speaker : public MissionFixture {
protected:
    // Each pair is a text key and its lifetime in seconds. This only fills the list; nothing shows
    // until a test calls one of the trigger's methods.
    MessageInGameTrigger* Trigger(std::vector<std::pair<std::string, float>> lines,
                                  const char* name = "Trigger") {
        auto* t = GameObject::Create(name)->AddComponent<MessageInGameTrigger>();
        for (auto& [key, life] : lines) t->ListMessageData.push_back({key, life});
        return t;
    }
    static MessageInGamePopup* Box() { return MessageInGamePopup::instance(); }
    // Gives a marker text when there is no box, so a failed check prints that instead of reading
    // through null.
    static std::string Line() { return Box() ? LabelText(Box()->MessageLB.get()) : "<no box>"; }
    // False both when there is no box and when a live box is hidden between lines; check Box() to
    // tell the two apart.
    static bool Showing() { return Box() && Box()->RootObject->activeInHierarchy(); }
};

TEST_F(Speaker, ATriggersLinesShowOneByOneForTheirLifetime) {
    MessageInGameTrigger* t = Trigger({{"MissionFailed", 1}, {"a line without a text", 2}, {"BtnOk", 0}});
    t->CreateMessageInGame();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->Guider->spriteName(), "npc_woman");
    EXPECT_EQ(Line(), "Mission failed");
    // Game time stands still from here, so only real time can end the line: 0.9 s is still inside
    // its lifetime of 1 s, and 0.9 + 0.2 = 1.1 s is past it.
    Time::SetTimeScale(0);
    Seconds(0.9);
    EXPECT_TRUE(Showing()) << "real time: a stopped game does not stop it";
    Seconds(0.2);
    EXPECT_FALSE(Showing());
    Time::SetTimeScale(1);
    t->ShowNextMessageInGame();
    EXPECT_EQ(Line(), "a line without a text") << "shown unchanged";
    t->ShowNextMessageInGame();
    EXPECT_EQ(Line(), "OK");
    Frames(2);
    EXPECT_FALSE(Showing()) << "a lifetime of 0 ends a frame after it shows";
    // The fourth request on a list of three lines removes the box itself, where an expired line
    // only hid it.
    t->ShowNextMessageInGame();
    EXPECT_EQ(Box(), nullptr) << "past the last line the box goes";
}

TEST_F(Speaker, NumberedLinesAndTheLiveBox) {
    MessageInGameTrigger* first = Trigger({{"a", 5}, {"b", 5}, {"c", 5}, {"d", 5}, {"e", 5}});
    MessageInGameTrigger* second = Trigger({{"x", 5}}, "Other");
    // No box is live yet, so this call shows nothing, while ShowMessage_3 below makes a box by
    // itself. The numbers count from 1: 3 is "c" and 5 is "e".
    first->ShowMessage_15();
    EXPECT_EQ(Box(), nullptr) << "lines 12 to 20 need a live box";
    first->ShowMessage_3();
    EXPECT_EQ(Line(), "c");
    // The second trigger has a single line, so "e" can only come from the list the live box
    // already holds.
    second->ShowMessage_5();
    EXPECT_EQ(Line(), "e") << "the live box's own list, made by another trigger";

    // A new box from another trigger releases the live one first: one box, the back key reaches it.
    second->CreateMessageInGame();
    EXPECT_EQ(Line(), "x");
    EXPECT_EQ(FindObjectsOfType<MessageInGamePopup>().size(), 1u);
    // Counted both before and after a frame, so a second box would be noticed whether it showed up
    // at once or a frame later.
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<MessageInGamePopup>().size(), 1u);
    PopupManager::instance()->CallBackOnBackButtonClick();
    Frames(1);
    EXPECT_EQ(Box(), nullptr);
    // Passing true also finds inactive boxes, so a hidden leftover would fail the check.
    EXPECT_TRUE(FindObjectsOfType<MessageInGamePopup>(true).empty()) << "no orphan box is left";
}

TEST_F(Speaker, PlayerVersusPlayerAndWeeklyMissionsShowOnlyTheCodesLines) {
    // In a weekly mission the trigger's own line stays hidden, while the line built in code below
    // is shown.
    gm->missionType = MISSION_TYPE::WEEKLY_EVENT;
    MessageInGameTrigger* t = Trigger({{"a", 5}});
    t->CreateMessageInGame();
    EXPECT_FALSE(Showing());
    MessageInGame start;
    start.ListMessageData.push_back({"WEEKLY_EVENT_GRENADE_ONLY_START_MESSAGE", 5});
    start.NhanVat_CodeName = "";
    IMissionPopups::Get()->MessageInGamePopup_Create(start, true);
    IMissionPopups::Get()->MessageInGamePopup_ShowNextMessageInGame(true);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Line(), ui::Localization::Get("WEEKLY_EVENT_GRENADE_ONLY_START_MESSAGE"));
    EXPECT_EQ(Box()->Guider->spriteName(), "");
}

class Intro : public MissionFixture {};

TEST_F(Intro, TwoTapsWithinThreeSecondsCloseItAndBringTheGameBack) {
    // Saved before the intro opens: closing it brings the volume back from 0 to this saved value.
    PlayerPrefs::SetFloat("SoundVolume", 0.6f);
    IntroPopup* p = IntroPopup::Create(1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IntroList[1]->activeSelf());
    EXPECT_FALSE(p->IntroList[0]->activeSelf());
    EXPECT_TRUE(gm->pause);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(gm->log.Count("DisableMusic"), 1);
    EXPECT_EQ(player->log.Last("SetCharacterController"), "SetCharacterController(false)");
    GameObject* bkgr = p->transform()->Find("Background")->gameObject();
    // The first tap only shows the hint; a second one closes the popup while the hint is still up.
    Tap(bkgr);
    EXPECT_TRUE(p->Tap2SkipLb->gameObject()->activeSelf());
    // Waits just past the hint's 3 s, so the next tap counts as a first tap again.
    Seconds(3.2);
    EXPECT_FALSE(p->Tap2SkipLb->gameObject()->activeSelf()) << "the hint goes after 3 s";
    Tap(bkgr);
    EXPECT_TRUE(IntroPopup::Instance()) << "the tap after the hint went shows it again";
    Tap(bkgr);
    EXPECT_FALSE(IntroPopup::Instance());
    EXPECT_FALSE(gm->pause);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
    EXPECT_EQ(gm->log.Count("EnableMusic"), 1);
    EXPECT_EQ(player->log.Last("SetCharacterController"), "SetCharacterController(true)");
}

TEST_F(Intro, TheEndingPagesLoadTheMenuAndTheBackKeyClosesAnyPage) {
    SceneManager::RegisterScene("MainSceneVersion2", R"({"objects": [{"name": "Menu"}]})");
    HTTPStartMissionResponse reply;
    reply.ChapterIdx = 6;
    reply.MissionIdx = 2;
    HTTP::Instance()->PreviousStartMissionResponse = reply;
    IntroPopup* p = IntroPopup::Create(4);
    // The back key skips what the page would do at its end, so the mission scene stays active; the
    // two taps on the same page below load the menu.
    p->OnBackBtnClick();
    EXPECT_FALSE(IntroPopup::Instance()) << "the back key closes even an ending page";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "HudMission");
    p = IntroPopup::Create(4);
    GameObject* bkgr = p->transform()->Find("Background")->gameObject();
    Tap(bkgr);
    Tap(bkgr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainSceneVersion2");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << "the sound is back for the menu";
}

TEST_F(Intro, ASequenceRunsItsPhasesInRealTimeAndWinsOnce) {
    GameObject* a = GameObject::Create("ShotA");
    GameObject* b = GameObject::Create("ShotB");
    GameObject* host = GameObject::Create("Intro");
    // Kept inactive while its fields are filled in, so the sequence does not begin until the host
    // is switched on below.
    host->SetActive(false);
    auto* seq = host->AddComponent<TavikIntroEditor>();
    GameObject* subtitle = GameObject::Create("Subtitle");
    seq->SubtitleLabel = subtitle->AddComponent<ui::UILabel>();
    // The phases last 2, 1 and 3 s, so they run over 0-2, 2-3 and 3-6 s. The checks fall at about
    // 2.5 s in the second, 3.5 s in the third and 6.7 s after the end.
    seq->IntroPhases = {{"a", 2, a, "MissionFailed"}, {"none", 1, nullptr, "BtnOk"}, {"b", 3, b, "BtnOk"}};
    seq->CallOnWinWhenFinish = true;
    int finished = 0;
    seq->FinishIntroEventDelegates.Add([&] { ++finished; });
    // Opened first so that the test can see the sequence close it at the end.
    IntroPopup::Create(0);
    host->SetActive(true);
    Frames(1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(seq->SubtitleLabel->text(), "Mission failed");
    Seconds(2.5);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(seq->SubtitleLabel->text(), "Mission failed") << "a phase without an object keeps the subtitle";
    Seconds(1);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(seq->SubtitleLabel->text(), "OK");
    Seconds(3.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(gm->log.Count("OnWin"), 1);
    EXPECT_FALSE(host->activeSelf());
    EXPECT_FALSE(IntroPopup::Instance()) << "the sequence closes the intro";
    // More time passes after the end to show that the win is not reported a second time.
    Seconds(3);
    EXPECT_EQ(gm->log.Count("OnWin"), 1);
}

}  // namespace
}  // namespace game::hudtest
