// Toggles, progress bars, sliders, popup lists and text inputs.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "ui/UIButton.h"
#include "ui/UICamera.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPopupList.h"
#include "ui/UISlider.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"
#include "ui_test_util.h"

using namespace engine;
using namespace ui;

namespace {

// The helper builds a toggle complete with touch area and check mark. It runs no frame, so group
// and startsActive are in place before Start reads them.
class ControlsTest : public uitest::UITest {
protected:
    UIToggle* Toggle(const std::string& name, float x, int group, bool startsActive) {
        UIWidget* w = Widget(name, nullptr, {x, 0, 0}, 50, 50);
        w->gameObject()->AddComponent<UITouchCollider>();
        auto* t = w->gameObject()->AddComponent<UIToggle>();
        t->group = group;
        t->startsActive = startsActive;
        t->activeSprite = Widget(name + "Check", w->gameObject(), {}, 40, 40);
        return t;
    }
};

TEST_F(ControlsTest, TogglesInAGroupAreExclusive) {
    UIToggle* a = Toggle("A", -100, 3, true);
    UIToggle* b = Toggle("B", 0, 3, false);
    UIToggle* solo = Toggle("Solo", 100, 0, false);
    std::vector<std::string> changes;
    // One shared list records all three, so the order of changes across toggles shows as well as
    // their number.
    for (UIToggle* t : {a, b, solo})
        t->onChange.Add([&changes] {
            changes.push_back(UIToggle::current()->name() + (UIToggle::current()->value() ? "+" : "-"));
        });
    Frames(1);
    EXPECT_TRUE(a->value());
    // The state of b has not changed, yet its check mark must be hidden: Start writes the sprite's
    // alpha regardless.
    EXPECT_FLOAT_EQ(b->activeSprite->alpha(), 0);
    EXPECT_TRUE(changes.empty());  // the starting state is no change

    UICamera::Tap(b->gameObject());
    Frames(2);
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(b->value());
    EXPECT_EQ(UIToggle::GetActiveToggle(3), b);
    UICamera::Tap(b->gameObject());  // the one that is on stays on
    Frames(2);
    EXPECT_TRUE(b->value());
    // Solo has group 0, so its second tap turns it off again, which SetValue would refuse in a
    // group.
    UICamera::Tap(solo->gameObject());
    Frames(2);
    UICamera::Tap(solo->gameObject());
    Frames(2);
    // A- comes before B+ because Set clears the group before it runs its own callbacks; the second
    // tap on B adds no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+", "Solo+", "Solo-"}));
}

TEST_F(ControlsTest, ButtonStatesShowAndRestoreWhatTheGameSetAtRest) {
    auto* sprite = Widget<UISprite>("Tab", nullptr, {}, 100, 40);
    sprite->SetSpriteName("button_gray_blue");
    sprite->gameObject()->AddComponent<UITouchCollider>();
    auto* button = sprite->gameObject()->AddComponent<UIButton>();
    button->pressedSprite = "button_pressed";
    Frames(1);
    // Sprite and colour change after the first frame, so the release has to bring back these
    // values and not the ones present at the start.
    sprite->SetSpriteName("button_cyan");  // the game re-skins the tab at rest
    sprite->color = Color(0.2f, 0.3f, 0.4f, 0.9f);
    Input::TouchBegin(0, Screen(0, 0));
    Frames(1);
    EXPECT_EQ(button->state(), ButtonState::Pressed);
    EXPECT_EQ(sprite->spriteName(), "button_pressed");
    // Red, green and blue come from the button's pressed colour, while the alpha stays the
    // sprite's own 0.9.
    EXPECT_EQ(sprite->color, Color(button->pressed.r, button->pressed.g, button->pressed.b, 0.9f));
    Input::TouchEnd(0, Screen(0, 0));
    Frames(1);
    EXPECT_EQ(sprite->spriteName(), "button_cyan");
    EXPECT_EQ(sprite->color, Color(0.2f, 0.3f, 0.4f, 0.9f));
    button->SetIsEnabled(false);
    // No frame runs after SetIsEnabled, so the grey has to show at once.
    EXPECT_EQ(sprite->color, Color(0.5f, 0.5f, 0.5f, 0.9f));
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(ControlsTest, ValueBeforeStartBecomesTheStartingState) {
    UIToggle* t = Toggle("T", 0, 0, false);
    // Comes before the first frame, so SetValue stores startsActive and Start adopts it.
    t->SetValue(true);
    EXPECT_TRUE(t->startsActive);
    Frames(1);
    EXPECT_TRUE(t->value());
}

TEST_F(ControlsTest, ProgressBarDrawsFilledSpritesAndRegionsInSteps) {
    GameObject* go = Object("Bar");
    auto* bar = go->AddComponent<UIProgressBar>();
    auto* fill = Widget<UISprite>("Fill", go, {}, 200, 20);
    fill->type = SpriteType::Filled;
    // Starts out vertical so that the check below can see the bar overwrite it; right to left
    // means horizontal filling plus invert.
    fill->fillDirection = FillDirection::Vertical;
    bar->foregroundWidget = fill;
    bar->fillDirection = ProgressFillDirection::RightToLeft;
    int changes = 0;
    bar->onChange.Add([&] { ++changes; });
    Frames(1);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
    EXPECT_EQ(fill->fillDirection, FillDirection::Horizontal);
    EXPECT_TRUE(fill->invert);

    UIWidget* plain = Widget("Plain", go, {}, 200, 20);
    bar->foregroundWidget = plain;
    bar->fillDirection = ProgressFillDirection::LeftToRight;
    bar->numberOfSteps = 5;
    // Five steps lie at 0, 0.25, 0.5, 0.75 and 1, so the value is multiplied by 4 before rounding;
    // 0.4 below gives 1.6 and lands on 2 as well.
    bar->SetValue(0.375f);  // 1.5 steps rounds to the even 2
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // A plain widget has no fill amount, so the value shows as the right share of its drawRegion.
    EXPECT_EQ(plain->drawRegion, Vector4(0, 0, 0.5f, 1));
    bar->SetValue(0.4f);  // the same step: no change
    // One change for 0.3 and one for 0.5; neither the first frame nor the repeated step counts.
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, SliderFollowsTheFinger) {
    GameObject* go = Object("Slider");
    auto* slider = go->AddComponent<UISlider>();
    UIWidget* bg = Widget("Background", go, {}, 200, 20);
    bg->gameObject()->AddComponent<UITouchCollider>();
    slider->backgroundWidget = bg;
    slider->foregroundWidget = Widget("Fill", go, {}, 200, 20);
    Frames(1);
    // The background spans x from -100 to 100, so 50 lies 150 of 200 along, a value of 0.75.
    UICamera::TapScreen(Screen(50, 0));
    Frames(2);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    UICamera::Drag(Screen(50, 0), Screen(-90, 0), 4);
    Frames(6);
    // The drag ends at -90, which is 10 of 200 along.
    EXPECT_NEAR(slider->value(), 0.05f, 1e-4);
}

TEST_F(ControlsTest, PopupListChoosesAnItem) {
    UIWidget* w = Widget("List", nullptr, {}, 100, 30);
    w->gameObject()->AddComponent<UITouchCollider>();
    auto* list = w->gameObject()->AddComponent<UIPopupList>();
    list->items = {"Low", "Medium", "High"};
    list->textLabel = Widget<UILabel>("Text", w->gameObject(), {}, 100, 30);
    std::vector<std::string> seen;
    list->onChange.Add([&] { seen.push_back(UIPopupList::current()->value()); });
    Frames(1);
    EXPECT_EQ(list->value(), "Low");  // an empty value takes the first item at Start
    UICamera::Tap(w->gameObject());
    Frames(2);
    EXPECT_TRUE(list->isOpen());
    EXPECT_TRUE(list->Select(2));
    EXPECT_FALSE(list->isOpen());
    // Index 7 is past the three items, so the call is refused and the label and the history stay
    // as they were.
    EXPECT_FALSE(list->Select(7));
    EXPECT_EQ(list->textLabel->text(), "High");
    // Unlike a toggle, the list reports its starting choice, so Low is in the history.
    EXPECT_EQ(seen, (std::vector<std::string>{"Low", "High"}));
}

TEST_F(ControlsTest, InputTakesTextWhileSelectedAndSubmits) {
    UIWidget* w = Widget("Name", nullptr, {}, 200, 40);
    w->gameObject()->AddComponent<UITouchCollider>();
    auto* input = w->gameObject()->AddComponent<UIInput>();
    input->label = Widget<UILabel>("Text", w->gameObject(), {}, 200, 40);
    input->defaultText = "Your name";
    input->characterLimit = 6;
    input->validation = UIInput::Validation::Username;
    std::string submitted;
    input->onSubmit.Add([&] { submitted = UIInput::current()->value(); });
    Frames(1);
    EXPECT_EQ(input->label->text(), "Your name");
    EXPECT_FALSE(input->Insert("x"));  // not selected

    UICamera::Tap(w->gameObject());
    Frames(2);
    EXPECT_TRUE(input->isSelected());
    EXPECT_TRUE(input->Insert("Bob_99!xyz"));
    // The capital turns lower case, the exclamation mark is dropped, and bob_99 fills the limit of
    // 6, leaving no room for xyz.
    EXPECT_EQ(input->value(), "bob_99");
    Input::PressKey(KeyCode::Backspace);
    Frames(1);
    Input::ReleaseKey(KeyCode::Backspace);
    Input::PressKey(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(submitted, "bob_9");

    UICamera::TapScreen(Screen(400, 300));  // a touch elsewhere takes the focus away
    Frames(2);
    EXPECT_FALSE(input->isSelected());
    // With the field unselected and its text empty, the label falls back to defaultText.
    input->SetValue("");
    EXPECT_EQ(input->label->text(), "Your name");
}

TEST_F(ControlsTest, InputTakesWhatIsTypedThroughTheEngineWhileSelected) {
    UIWidget* w = Widget("Command", nullptr, {}, 200, 40);
    w->gameObject()->AddComponent<UITouchCollider>();
    auto* input = w->gameObject()->AddComponent<UIInput>();
    Frames(1);
    // This text must not be held back for later either: the final value below has no trace of it.
    Input::TypeText("lost");
    Frames(1);
    EXPECT_EQ(input->value(), "") << "not selected: the keyboard types into nothing";

    input->SetSelected(true);
    Input::TypeText("gun smg");
    Input::PressKey(KeyCode::Backspace);  // in the same frame: after the text
    Frames(1);
    // Handled the other way round, the backspace would meet an empty field and leave the full
    // text.
    EXPECT_EQ(input->value(), "gun sm");
}

}  // namespace
