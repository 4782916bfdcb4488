// The sample popup template: opened through the engine's template loading, clicked by touch.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "ui/Localization.h"
#include "ui/TweenScale.h"
#include "ui/UIAtlas.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// Runs a popup template from loading to closing, in a world that reads the test asset folder, and
// checks how an atlas description with extreme numbers is parsed. The popup test follows one
// sequence in which each step needs the one before: instantiate, let the opening tween finish, tap
// the button, let the tween play back, then tap the place it covered. A log capture spans that
// whole sequence. The atlas test needs only a world and a JSON string.
class SamplePopupTest : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        return o;
    }
    World world{Options()};
    GameObject* rootGO = nullptr;

    void SetUp() override {
        world.screen().width = 1280;
        world.screen().height = 720;
        rootGO = GameObject::Create("UI Root");
        // The manual height equals the screen height, so one UI unit is one screen pixel.
        rootGO->AddComponent<UIRoot>()->manualHeight = 720;
    }
};

TEST_F(SamplePopupTest, OpensUnderTheRootAndItsButtonClosesItByTouch) {
    LogCapture cap;
    Localization::Load("English", "SamplePopup_Title=Warning\nyesBtn=Yes\n");
    // Something clickable behind the popup, on a lower panel.
    GameObject* behind = GameObject::Create("Behind");
    behind->transform()->SetParent(rootGO->transform(), false);
    // The popup's panel has depth 10, so this full-screen button lies below it and would take any
    // touch the popup lets through.
    behind->AddComponent<UIPanel>()->depth = 1;
    behind->AddComponent<UIWidget>()->SetDimensions(1280, 720);
    behind->AddComponent<UITouchCollider>();
    auto* behindButton = behind->AddComponent<UIButton>();
    int behindClicks = 0;
    behindButton->onClick.Add([&] { ++behindClicks; });

    GameObject* proto = Resources::Load<GameObject>("GUI/Popup/SamplePopup");
    ASSERT_NE(proto, nullptr);
    // The loaded object is only the prototype; the copy under the root is what gets opened, tapped
    // and hidden.
    GameObject* popup = Instantiate(proto, rootGO->transform());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->parent(), rootGO->transform());
    EXPECT_EQ(popup->GetComponent<UIPanel>()->depth, 10);

    Time::SetTimeScale(0);  // the game is paused behind the popup; the popup still animates
    // Half a second is enough for the opening tween to reach full scale, even at time scale 0.
    world.RunFor(0.5);
    EXPECT_EQ(popup->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(popup->transform()->Find("Title")->gameObject()->GetComponent<UILabel>()->text(), "Warning");
    GameObject* ok = popup->transform()->Find("ButtonOK")->gameObject();
    EXPECT_EQ(ok->transform()->Find("Label")->gameObject()->GetComponent<UILabel>()->text(), "Yes");
    auto* sprite = ok->GetComponent<UISprite>();
    EXPECT_TRUE(sprite->isValid());
    EXPECT_EQ(sprite->border(), Vector4(24, 24, 24, 24));

    auto* button = ok->GetComponent<UIButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The tap is spread over the following frames: the first presses and the second releases.
    // Stepping one frame at a time makes the pressed sprite visible to the test.
    EXPECT_TRUE(UICamera::Tap(ok));
    world.StepFrames(1);
    EXPECT_EQ(sprite->spriteName(), "btn_ok_pressed");  // held down
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sprite->spriteName(), "btn_ok");
    // The template wires the click to UIPlayTween.Play(false): the opening tween plays back ...
    auto* open = popup->GetComponent<TweenScale>();
    // Checked before more time passes: the click has only turned the tween round, and the popup is
    // still active while it shrinks.
    EXPECT_EQ(open->direction(), UITweener::Direction::Reverse);
    EXPECT_TRUE(open->enabled());
    // The popup is deactivated only after the tween has returned to its starting scale, so this
    // wait must outlast the closing animation.
    world.RunFor(0.5);
    // ... and the popup is put away when it has.
    EXPECT_EQ(popup->transform()->localScale(), Vector3(0.8f, 0.8f, 1));
    EXPECT_FALSE(popup->activeSelf());

    // The dimmer kept the touch from what is behind; with the popup gone, it gets through.
    EXPECT_EQ(behindClicks, 0);
    // This point was under the popup's dimmer before. The same kind of touch now reaches the
    // button behind, which shows that the earlier count of 0 came from the blocking.
    UICamera::TapScreen({640, 250});
    world.StepFrames(2);
    EXPECT_EQ(behindClicks, 1);
    EXPECT_FALSE(cap.Contains("", LogLevel::Warn)) << "the template loads without warnings";
}

TEST(UIAtlasJson, SizesPastTheIntRangeKeepTheirDefaultWithALogLine) {
    World world;
    LogCapture cap;
    ASSERT_TRUE(UIAtlas::RegisterJson("Odd", R"({"sprites": [
        {"name": "tall", "width": 12.9, "height": 1e12, "border": [1, -2, 9223372036854775807, 4]},
        {"name": "wide", "width": -2147483648, "height": 18446744073709551615}]})"));
    const auto tall = UIAtlas::FindSprite("Odd", "tall");
    ASSERT_TRUE(tall);
    // Fractions are cut off, not rounded: 12.9 gives 12.
    EXPECT_EQ(tall->width, 12);
    EXPECT_EQ(tall->height, 0);
    // The border array is read as left, bottom, right, top. Only its third number is too large, so
    // right falls back to 0 while its neighbours keep their values.
    EXPECT_EQ(tall->borderBottom, -2);
    EXPECT_EQ(tall->borderRight, 0);
    EXPECT_EQ(tall->borderTop, 4);
    const auto wide = UIAtlas::FindSprite("Odd", "wide");
    ASSERT_TRUE(wide);
    // The smallest 32-bit int is still in range and is kept; the height beside it is 2^64 - 1 and
    // falls back to 0.
    EXPECT_EQ(wide->width, -2147483648);
    EXPECT_EQ(wide->height, 0);
    EXPECT_TRUE(cap.Contains("sprite 'tall' has a height out of range", LogLevel::Warn));
}

}  // namespace
