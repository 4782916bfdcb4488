// Popups: depth stacking under the manager, the back key, the three common popups, touch clicks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/AutoType.h"
#include "foundation/PopupBase.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupNetworkLoading.h"
#include "foundation/PopupYes.h"
#include "foundation/PopupYesNo.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

using namespace engine;
using namespace game;

// Stand-ins for overlays of later subsystems, known to the manager by class name only.
class TutorialPopup : public Behaviour {};
class PopupBSNGunPicking : public Behaviour {};
TAVIK_REGISTER(TutorialPopup, Behaviour) {}
TAVIK_REGISTER(PopupBSNGunPicking, Behaviour) {}

namespace {

// A popup built in code that closes itself on the back key.
class PlainPopup : public PopupBase {
public:
    // Not owned. It stays null unless a test wants the closing order, and the vector must outlive
    // the back key calls that write to it.
    std::vector<std::string>* log = nullptr;
    // DestroyPopup takes the popup off the manager's list. Destroy leaves the object in place
    // until the frame ends, so it is also deactivated here to stop showing at once.
    void OnBackBtnClick() override {
        if (log) log->push_back(gameObject()->name());
        PopupBase::DestroyPopup(this);
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
    }
};

// Records each login request instead of performing one, so a test can check both how many were
// sent and with what arguments.
class RecordingLoginSender : public IDeviceLoginSender {
public:
    std::vector<std::pair<int, std::string>> sent;
    void SendDeviceLogin(int loginType, const std::string& name) override { sent.emplace_back(loginType, name); }
};

// Builds the smallest scene popups need: a UI root with the manager beneath it. New popups are
// parented to that manager, which gives them their depth and keeps them in opening order.
class PopupTest : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }
    World world{Options()};
    GameObject* rootGO = nullptr;
    PopupManager* manager = nullptr;

    void SetUp() override {
        world.screen().width = 1280;
        world.screen().height = 720;
        rootGO = GameObject::Create("UI Root");
        rootGO->AddComponent<ui::UIRoot>()->manualHeight = 720;
        // The object name matters, because PopupManager::instance() finds the manager by it.
        GameObject* m = GameObject::Create(PopupManager::kObjectName);
        m->transform()->SetParent(rootGO->transform(), false);
        manager = m->AddComponent<PopupManager>();
        // One key is enough: it supplies the label for a button whose text is left blank. The
        // table is loaded before the language is selected.
        ui::Localization::Load("English", "yesBtn=Yes\n");
        ui::Localization::SetLanguage("English");
    }
    // Tests register a sender that lives on their own stack, and it is gone once the test body
    // returns. Clearing the static pointer here keeps it from dangling while the world is
    // destroyed and when later tests run.
    void TearDown() override { PopupNetworkLoading::SetLoginSender(nullptr); }

    // Makes a popup with a panel but does not hand it to the manager. The caller does that with
    // Add, after attaching any component the manager should recognise.
    PlainPopup* Plain(const std::string& name, int depth, std::vector<std::string>* log = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ui::UIPanel>()->depth = depth;
        auto* p = go->AddComponent<PlainPopup>();
        p->log = log;
        return p;
    }
    static int Depth(Component* c) { return c->gameObject()->GetComponent<ui::UIPanel>()->depth; }
    // Gives null for a path that does not exist. Text below uses the result unchecked, so its path
    // must lead to an object with a label.
    static GameObject* Child(Component* c, const std::string& path) {
        Transform* t = c->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static std::string Text(Component* c, const std::string& path) {
        return Child(c, path)->GetComponent<ui::UILabel>()->text();
    }
    // A failed ASSERT here leaves this helper, not the calling test. The two frames after the tap
    // let the click be handled and the closed popup be removed before the caller looks.
    void TapAndSettle(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(ui::UICamera::Tap(go));
        world.StepFrames(2);
    }
};

TEST_F(PopupTest, ManagerIsFoundByNameAndCachedUntilDestroyed) {
    EXPECT_EQ(PopupManager::instance(), manager);
    DestroyImmediate(manager->gameObject());
    EXPECT_EQ(PopupManager::instance(), nullptr);
    // With no manager, a popup still opens and becomes the current instance; it just has no
    // manager to parent it, stack it or list it.
    PopupYes* unmanaged = PopupYes::Create("t");  // still opens, outside any manager
    EXPECT_NE(unmanaged, nullptr);
    EXPECT_EQ(unmanaged, PopupYes::instance().get());
}

TEST_F(PopupTest, DepthsStackAndClosedPopupsCountUntilTheEndOfTheFrame) {
    PopupYes* a = PopupYes::Create("A");
    PopupYesNo* b = PopupYesNo::Create("B", "m", "y", "n");
    ASSERT_TRUE(a && b);
    // The first popup on an empty stack gets 11, and each later one goes one above the highest
    // depth still counted, hence 12 for B.
    EXPECT_EQ(Depth(a), 11);
    EXPECT_EQ(Depth(b), 12);
    EXPECT_EQ(a->transform()->parent(), manager->transform());
    ASSERT_EQ(manager->_listCurrentPopup.size(), 2u);

    // Closed and reopened in the same frame: the deactivated one still counts.
    PopupYesNo::DestroyPopup();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    PopupYesNo* c = PopupYesNo::Create("C", "m", "y", "n");
    // B is closed but its object lasts until the frame ends, so its 12 still counts and C gets 13.
    // This keeps a popup reopened in the same frame above the one it follows.
    EXPECT_EQ(Depth(c), 13);
    // In a later frame it does not.
    PopupYesNo::DestroyPopup();
    world.StepFrames(1);
    // After a frame both B and C are gone. A at 11 is the highest left, so D gets 12.
    EXPECT_EQ(Depth(PopupYesNo::Create("D", "m", "y", "n")), 12);
}

TEST_F(PopupTest, TutorialOverlaysKeepTheirDepthAndNeverRaiseOthers) {
    PlainPopup* tut = Plain("Tutorial", 50);
    tut->gameObject()->AddComponent<TutorialPopup>();
    manager->Add(tut->gameObject());
    EXPECT_EQ(Depth(tut), 50);
    // Were the overlay counted, this popup would land at 51. It gets 11, as on an empty stack,
    // although the overlay is on the list.
    EXPECT_EQ(Depth(PopupYes::Create("after")), 11);
    EXPECT_EQ(manager->_listCurrentPopup.size(), 2u);
}

TEST_F(PopupTest, WhileTheGunPickerIsOpenOtherPopupsSortAt100) {
    EXPECT_EQ(PopupYes::Create("before")->gameObject()->GetComponent<ui::UIPanel>()->sortingOrder, 0);
    PlainPopup* picker = Plain("Picker", 10);
    picker->gameObject()->AddComponent<PopupBSNGunPicking>();
    // The raised sorting order goes to popups added while the picker is open. The picker itself
    // keeps 0, as does the popup opened before it.
    manager->Add(picker->gameObject());
    EXPECT_EQ(picker->gameObject()->GetComponent<ui::UIPanel>()->sortingOrder, 0);
    EXPECT_EQ(PopupYesNo::Create("t", "m", "y", "n")->gameObject()->GetComponent<ui::UIPanel>()->sortingOrder, 100);
}

TEST_F(PopupTest, BackKeyClosesOnlyTheMostRecentPopup) {
    int yes = 0, no = 0;
    PopupYes::Create("A", "ok", [&] { ++yes; });
    // The later popup is the front one even with a lower depth.
    PopupYesNo* q = PopupYesNo::Create("B", "m", "y", "n", [&] { ++yes; }, [&] { ++no; });
    // Pushes B's depth to 1, below A's 11. The back key must still reach B, because the front
    // popup is decided by opening order and not by depth.
    q->gameObject()->GetComponent<ui::UIPanel>()->depth = 1;
    // For a question popup the back key counts as the answer No: its callback runs and the popup
    // closes.
    manager->CallBackOnBackButtonClick();
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(PopupYesNo::instance());
    EXPECT_TRUE(PopupYes::instance());
    manager->RemoveFrontPopup();
    EXPECT_EQ(yes, 0);  // the message popup closes without its callback
    EXPECT_FALSE(PopupYes::instance());
    EXPECT_TRUE(manager->_listCurrentPopup.empty());
    manager->CallBackOnBackButtonClick();  // empty: nothing
    world.StepFrames(1);
    EXPECT_EQ(manager->transform()->childCount(), 0);
}

TEST_F(PopupTest, RemoveAllClosesOldestFirstAndLeavesTheWaitPopupShowing) {
    std::vector<std::string> order;
    // The popups go in as P1, P2, P3, and each writes its name when its back key handler runs, so
    // the log shows the order in which RemoveAllPopup reached them.
    for (const char* n : {"P1", "P2", "P3"}) manager->Add(Plain(n, 0, &order)->gameObject());
    PopupNetworkLoading::Create("wait");
    EXPECT_TRUE(manager->IsPopupMenuShowing());
    manager->RemoveAllPopup();
    EXPECT_EQ(order, (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_TRUE(manager->_listCurrentPopup.empty());
    // Destruction is deferred, so a frame has to pass before a surviving instance proves that the
    // wait popup was really spared. It is off the list by now, yet it still counts as showing.
    world.StepFrames(1);
    EXPECT_TRUE(PopupNetworkLoading::instance());
    EXPECT_TRUE(manager->IsPopupMenuShowing());
    // Deactivating is enough to end the showing state; the object need not be destroyed.
    PopupNetworkLoading::instance()->gameObject()->SetActive(false);
    EXPECT_FALSE(manager->IsPopupMenuShowing());
}

TEST_F(PopupTest, ReplacingAPopupOfTheSameClass) {
    PopupYes* first = PopupYes::Create("first");
    // A Ref turns null once its object is destroyed, which a raw pointer would not. That allows
    // both checks below: inactive at once, gone after the frame.
    Ref<GameObject> firstGo = first->gameObject();
    PopupYes* second = PopupYes::Create("second");
    EXPECT_NE(first, second);
    EXPECT_FALSE(firstGo->activeSelf());
    ASSERT_EQ(manager->_listCurrentPopup.size(), 1u);
    EXPECT_EQ(manager->_listCurrentPopup[0].get(), second);
    world.StepFrames(1);
    EXPECT_FALSE(firstGo);
}

TEST_F(PopupTest, MissingTemplatesOpenNothing) {
    LogCapture cap;
    EXPECT_EQ(PopupBase::GereralCreate("NoSuchPopup"), nullptr);
    EXPECT_TRUE(cap.Contains("NoSuchPopup"));
    EXPECT_EQ(manager->transform()->childCount(), 0);
    // GereralCreate instantiates the template and puts it on the manager's list, but leaves
    // PopupYes::instance() unset. The two DestroyPopup calls below therefore find nothing to
    // close, and the list keeps its one entry.
    GameObject* go = PopupBase::GereralCreate("PopupYes");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->parent(), manager->transform());
    EXPECT_FALSE(PopupYes::instance());  // the caller stores the instance
    PopupBase::DestroyPopup(nullptr);
    PopupYes::DestroyPopup();  // none open: nothing
    EXPECT_EQ(manager->_listCurrentPopup.size(), 1u);
}

struct YesTextCase {
    std::optional<std::string> given;
    std::string shown;
};
class PopupYesText : public PopupTest, public ::testing::WithParamInterface<YesTextCase> {};

TEST_P(PopupYesText, BlankButtonTextIsLocalized) {
    PopupYes* p = PopupYes::Create("Title", GetParam().given, nullptr, "Body");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p, "ButtonYes/Label"), GetParam().shown);
    EXPECT_EQ(Text(p, "Title"), "Title");
    EXPECT_EQ(Text(p, "Message"), "Body");  // no typewriter on this template: shown at once
}
// A text made up of whitespace counts as blank and gives the localized "Yes". Other text is shown
// untrimmed, so " Go " keeps both its spaces.
INSTANTIATE_TEST_SUITE_P(Texts, PopupYesText,
                         ::testing::Values(YesTextCase{std::nullopt, "Yes"}, YesTextCase{std::string(""), "Yes"},
                                           YesTextCase{std::string(" \t\n "), "Yes"},
                                           YesTextCase{std::string(" Go "), " Go "}));

TEST_F(PopupTest, MessagePopupButtonRunsItsCallbackByTouch) {
    int clicks = 0;
    PopupYes* p = PopupYes::Create("T", "OK", [&] { ++clicks; }, "M");
    world.StepFrames(1);
    TapAndSettle(Child(p, "ButtonYes"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(PopupYes::instance());
    EXPECT_TRUE(manager->_listCurrentPopup.empty());
}

TEST_F(PopupTest, QuestionPopupTypesItsMessageAndAnswersByTouch) {
    int yes = 0, no = 0;
    PopupYesNo* p = PopupYesNo::Create("Q", "0123456789", "Yes", "No", [&] { ++yes; }, [&] { ++no; });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p, "Title"), "Q");
    EXPECT_EQ(Text(p, "ButtonNo/Label"), "No");
    // The message has ten characters. One frame in, fewer than ten are shown, and after another
    // 1.1 s all of them are, with scaled time standing still throughout.
    Time::SetTimeScale(0);  // typed on real time while the game is paused
    world.StepFrames(1);
    const std::string early = Text(p, "Message");
    EXPECT_LT(early.size(), 10u);
    world.RunFor(1.1);
    EXPECT_EQ(Text(p, "Message"), "0123456789");
    TapAndSettle(Child(p, "ButtonNo"));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(PopupYesNo::instance());

    // Time scale is still 0 here, so this also shows that a popup opens and takes a touch in a
    // paused game.
    PopupYesNo* again = PopupYesNo::Create("Q", "m", "Yes", "No", [&] { ++yes; }, [&] { ++no; });
    world.StepFrames(1);
    TapAndSettle(Child(again, "ButtonYes"));
    EXPECT_EQ(yes, 1);
    Time::SetTimeScale(1);
}

TEST_F(PopupTest, AClickCallbackThatReopensClosesTheNewPopup) {
    int reopened = 0;
    // Creating "again" inside the callback replaces the popup being clicked. The close that
    // follows the callback acts on whichever instance is current, so it takes the new popup. A
    // callback cannot leave a popup of the same class open this way.
    PopupYes* p = PopupYes::Create("T", "OK", [&] {
        ++reopened;
        PopupYes::Create("again");
    });
    p->OnYesClick();
    EXPECT_EQ(reopened, 1);
    EXPECT_FALSE(PopupYes::instance());
    EXPECT_TRUE(manager->_listCurrentPopup.empty());
}

TEST_F(PopupTest, NativeLoginWaitPopupRunsOutAndLogsInOnce) {
    RecordingLoginSender sender;
    PopupNetworkLoading::SetLoginSender(&sender);
    PopupNetworkLoading* p = PopupNetworkLoading::Create("Signing in", 40, true,
                                                         PopupNetworkLoading::PopupType::NATIVE_LOGIN);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p, "Msg"), "Signing in");
    manager->CallBackOnBackButtonClick();  // the back key cannot close it
    EXPECT_TRUE(PopupNetworkLoading::instance());
    Time::SetTimeScale(0);  // scaled time: a paused game does not run it down
    world.RunFor(5);
    EXPECT_FLOAT_EQ(p->lifeTime(), 40);
    Time::SetTimeScale(1);
    // The five paused seconds cost nothing, so 40 remain. After 39.5 the popup is still up with no
    // login sent, and the next second takes it past 40.
    world.RunFor(39.5);
    EXPECT_TRUE(PopupNetworkLoading::instance());
    EXPECT_TRUE(sender.sent.empty());
    world.RunFor(1);
    EXPECT_FALSE(PopupNetworkLoading::instance());
    // Running out closes the popup and sends exactly one request, with login type 1.
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0], (std::pair<int, std::string>{1, ""}));
    EXPECT_TRUE(manager->_listCurrentPopup.empty());
}

TEST_F(PopupTest, NormalWaitPopupJustClosesAndAReplacementTakesItsSettings) {
    RecordingLoginSender sender;
    PopupNetworkLoading::SetLoginSender(&sender);
    PopupNetworkLoading::Create("a", 1, true, PopupNetworkLoading::PopupType::NATIVE_LOGIN);
    // The replacement brings its own life time and, with no type given, NORMAL. At 1.5 s the first
    // popup's single second would have run out and logged in. The new one is still open then, and
    // closes by 2.5 s without sending anything.
    PopupNetworkLoading* b = PopupNetworkLoading::Create("b", 2);
    EXPECT_EQ(b->popupType(), PopupNetworkLoading::PopupType::NORMAL);
    EXPECT_EQ(manager->_listCurrentPopup.size(), 1u);
    world.RunFor(1.5);
    EXPECT_TRUE(PopupNetworkLoading::instance());
    world.RunFor(1);
    EXPECT_FALSE(PopupNetworkLoading::instance());
    EXPECT_TRUE(sender.sent.empty());
    // A life time of 0 never runs out.
    PopupNetworkLoading::Create("c", 0);
    world.RunFor(5);
    EXPECT_TRUE(PopupNetworkLoading::instance());
}

}  // namespace
