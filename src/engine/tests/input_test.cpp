/*
 * Checks how input events turn into per-frame state. Presses, releases, typed text and touches are
 * queued and show only after the next BeginFrame, while axis values change at once. Buttons, keys
 * and mouse buttons run through one parameterised suite, since they obey the same rules; the touch
 * tests turn each frame into lines of text and compare those. Most tests drive an InputState of
 * their own, and the last goes through the static Input calls, which forward to whichever state
 * was set.
 */
#include "engine/Input.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// Counts the lines instead of asking whether one exists, so a test can tell a warning given once
// from one repeated on each call. Other log levels are left out.
int WarningsAbout(const LogCapture& log, const std::string& needle) {
    int n = 0;
    for (const auto& l : log.Lines())
        if (l.level == LogLevel::Warn && l.text.find(needle) != std::string::npos) ++n;
    return n;
}

// One kind of pressable input, reached through its own calls; every kind follows the same frame rules.
struct Pressable {
    // Also becomes the end of the test's name, so it must be unique and use only letters, digits
    // and underscores, as gtest requires.
    const char* name;
    // Setup runs before each test; only the virtual button needs it, because it must be registered
    // before it can be pressed.
    std::function<void(InputState&)> setup, press, release;
    // Held lasts as long as the press; down and up are true for a single frame. They take a const
    // state, so asking does not use up an event.
    std::function<bool(const InputState&)> held, down, up;
};

// A new kind of input needs only a row here to get all the tests of the suite.
const Pressable kPressables[] = {
    {"virtual_button", [](InputState& s) { s.RegisterVirtualButton("Fire"); },
     [](InputState& s) { s.Press("Fire"); }, [](InputState& s) { s.Release("Fire"); },
     [](const InputState& s) { return s.GetButton("Fire"); },
     [](const InputState& s) { return s.GetButtonDown("Fire"); },
     [](const InputState& s) { return s.GetButtonUp("Fire"); }},
    {"key", [](InputState&) {}, [](InputState& s) { s.PressKey(KeyCode::Escape); },
     [](InputState& s) { s.ReleaseKey(KeyCode::Escape); },
     [](const InputState& s) { return s.GetKey(KeyCode::Escape); },
     [](const InputState& s) { return s.GetKeyDown(KeyCode::Escape); },
     [](const InputState& s) { return s.GetKeyUp(KeyCode::Escape); }},
    {"mouse_button", [](InputState&) {}, [](InputState& s) { s.PressMouseButton(1); },
     [](InputState& s) { s.ReleaseMouseButton(1); }, [](const InputState& s) { return s.GetMouseButton(1); },
     [](const InputState& s) { return s.GetMouseButtonDown(1); },
     [](const InputState& s) { return s.GetMouseButtonUp(1); }},
};

// gtest finds this by argument lookup, so it has to stay in the namespace of Pressable. Without it
// a failure would print the struct as raw bytes.
void PrintTo(const Pressable& p, std::ostream* os) {
    *os << p.name;
}

class PressableTest : public ::testing::TestWithParam<Pressable> {
protected:
    // gtest builds a new fixture for each test, so the state is empty when the setup call runs.
    void SetUp() override { GetParam().setup(in); }
    // held, down, up as one string, e.g. "H D -"
    std::string State() const {
        const auto& p = GetParam();
        return std::string(p.held(in) ? "H" : "-") + (p.down(in) ? " D" : " -") + (p.up(in) ? " U" : " -");
    }
    InputState in;
};

TEST_P(PressableTest, DownHeldAndUpFollowTheFrames) {
    const auto& p = GetParam();
    // A frame with nothing queued, so the press below falls between two frames.
    in.BeginFrame();
    p.press(in);
    EXPECT_EQ(State(), "- - -") << "queued, not seen before the frame";
    in.BeginFrame();
    EXPECT_EQ(State(), "H D -");
    p.press(in);  // already held: no second down
    in.BeginFrame();
    EXPECT_EQ(State(), "H - -");
    in.BeginFrame();
    EXPECT_EQ(State(), "H - -");
    // Releases are queued like presses: the input still reads as held until the next frame, which
    // then shows the up.
    p.release(in);
    EXPECT_EQ(State(), "H - -");
    in.BeginFrame();
    EXPECT_EQ(State(), "- - U");
    p.release(in);  // not held: ignored
    in.BeginFrame();
    EXPECT_EQ(State(), "- - -");
}

TEST_P(PressableTest, PressAndReleaseBeforeOneFrameGiveDownAndUp) {
    const auto& p = GetParam();
    // Both events land in one frame. It ends released, so held is false, yet both edges show and a
    // tap shorter than a frame is not lost.
    p.press(in);
    p.release(in);
    in.BeginFrame();
    EXPECT_EQ(State(), "- D U");
    in.BeginFrame();
    EXPECT_EQ(State(), "- - -");

    // The other way round while held: released and pressed again in one frame.
    p.press(in);
    // Takes in the press by itself, so the input is already held when the release and the second
    // press arrive together. That frame then ends held, with both edges set.
    in.BeginFrame();
    p.release(in);
    p.press(in);
    in.BeginFrame();
    EXPECT_EQ(State(), "H D U");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PressableTest, ::testing::ValuesIn(kPressables),
                         [](const ::testing::TestParamInfo<Pressable>& i) {
                             return std::string(i.param.name);
                         });

TEST(InputAxes, ValueIsRawAndImmediate) {
    InputState in;
    in.RegisterVirtualAxis("Horizontal");
    EXPECT_TRUE(in.AxisExists("Horizontal"));
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    in.SetAxis("Horizontal", 2.5f);  // not clamped
    EXPECT_EQ(in.GetAxis("Horizontal"), 2.5f);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 2.5f);
    in.SetAxis("Horizontal", -0.3f);
    in.BeginFrame();  // frames do not touch levels
    EXPECT_EQ(in.GetAxis("Horizontal"), -0.3f);
    in.UnRegisterVirtualAxis("Horizontal");
    EXPECT_FALSE(in.AxisExists("Horizontal"));
}

TEST(InputAxes, UnknownNamesReadAsZeroAndLogOncePerName) {
    InputState in;
    LogCapture log;
    EXPECT_EQ(in.GetAxis("Nope"), 0.0f);
    EXPECT_EQ(in.GetAxisRaw("Nope"), 0.0f);
    // Setting an unknown axis does not create it, so the next read is still zero. Four calls name
    // 'Nope' and share one warning, while 'Other' gets its own.
    in.SetAxis("Nope", 1.0f);
    EXPECT_EQ(in.GetAxis("Nope"), 0.0f);
    EXPECT_EQ(in.GetAxis("Other"), 0.0f);
    EXPECT_EQ(WarningsAbout(log, "'Nope'"), 1);
    EXPECT_EQ(WarningsAbout(log, "'Other'"), 1);

    // Unknown buttons follow the same rule: the press has no effect, and the press, the frame and
    // both reads add up to one warning.
    in.Press("NoButton");
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonDown("NoButton"));
    EXPECT_FALSE(in.GetButton("NoButton"));
    EXPECT_EQ(WarningsAbout(log, "'NoButton'"), 1);
}

TEST(InputVirtual, RegisteringAgainReplacesTheOldOne) {
    InputState in;
    in.RegisterVirtualAxis("Move");
    in.SetAxis("Move", 0.7f);
    // Registering the name again starts it from zero, so the 0.7 set before is gone.
    in.RegisterVirtualAxis("Move");
    EXPECT_EQ(in.GetAxis("Move"), 0.0f);

    in.RegisterVirtualButton("Jump");
    in.Press("Jump");
    in.BeginFrame();
    ASSERT_TRUE(in.GetButton("Jump"));
    in.Release("Jump");  // queued for the old button: dropped with it
    // The new button starts out released and without edges, although the old one was held. The
    // next press therefore gives a down and no up.
    in.RegisterVirtualButton("Jump");
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    in.Press("Jump");
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_FALSE(in.GetButtonUp("Jump"));

    // The release is still queued when its button goes away, and the next frame must cope with
    // that without bringing the button back.
    in.Release("Jump");
    in.UnRegisterVirtualButton("Jump");
    in.BeginFrame();
    EXPECT_FALSE(in.ButtonExists("Jump"));
}

// ---- typed text ----

TEST(InputText, TypedTextShowsInTheNextFrameOnlyInTheOrderTyped) {
    InputState in;
    in.TypeText("gun ");
    in.TypeText("smg");
    EXPECT_EQ(in.inputString(), "") << "queued until the frame starts";
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "gun smg");
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "") << "one frame only";
    in.TypeText("x");
    // The reset comes before the frame that would have shown the text, so it has to empty the
    // queue as well as the current values.
    in.ResetInputAxes();
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "") << "a reset drops what was typed";
}

// ---- touches ----

std::string Describe(const Touch& t) {
    // Indexed by the numeric value of the phase, so the order must match the enum. A phase added
    // there needs a name here, or the lookup reads past the end.
    static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return fmt::format("#{} {} ({},{}) d({},{})", t.fingerId, phases[static_cast<int>(t.phase)], t.position.x,
                       t.position.y, t.deltaPosition.x, t.deltaPosition.y);
}

// Each call starts a new frame, so calling it twice moves the touches on twice. It also checks
// that touchCount() agrees with the list.
std::vector<std::string> Frame(InputState& in) {
    in.BeginFrame();
    std::vector<std::string> out;
    for (const Touch& t : in.touches()) out.push_back(Describe(t));
    EXPECT_EQ(static_cast<int>(out.size()), in.touchCount());
    return out;
}

using Lines = std::vector<std::string>;

TEST(InputTouches, PhasesAndDeltasAcrossFrames) {
    InputState in;
    in.TouchBegin(3, {10, 10});
    EXPECT_EQ(in.touchCount(), 0) << "queued until the frame";
    EXPECT_EQ(Frame(in), Lines{"#3 Began (10,10) d(0,0)"});
    EXPECT_EQ(Frame(in), Lines{"#3 Stationary (10,10) d(0,0)"});
    in.TouchMove(3, {15, 12});
    // The delta runs from last frame's position to the latest one: (10,10) to (20,20) gives
    // (10,10), with the stop at (15,12) not shown.
    in.TouchMove(3, {20, 20});  // moves within one frame add up
    EXPECT_EQ(Frame(in), Lines{"#3 Moved (20,20) d(10,10)"});
    EXPECT_EQ(Frame(in), Lines{"#3 Stationary (20,20) d(0,0)"});
    in.TouchMove(3, {30, 20});
    // The net movement decides the phase, not the number of events: 10 right and 10 back leave
    // zero, which is Stationary.
    in.TouchMove(3, {20, 20});  // and back: did not move this frame
    EXPECT_EQ(Frame(in), Lines{"#3 Stationary (20,20) d(0,0)"});
    // The end brings a position of its own, so the last frame can still carry movement: 25 - 20 =
    // 5. The touch is gone one frame later.
    in.TouchEnd(3, {25, 20});
    EXPECT_EQ(Frame(in), Lines{"#3 Ended (25,20) d(5,0)"});
    EXPECT_EQ(Frame(in), Lines{});
}

TEST(InputTouches, QuickTapShowsBeganThenEnded) {
    InputState in;
    in.TouchBegin(0, {1, 1});
    in.TouchMove(0, {2, 2});
    // A touch shows one phase per frame, so the end waits until Began has been seen. The second
    // frame then takes in the move and the end together, from (1,1) to (3,3), which is d(2,2).
    in.TouchEnd(0, {3, 3});
    EXPECT_EQ(Frame(in), Lines{"#0 Began (1,1) d(0,0)"});
    EXPECT_EQ(Frame(in), Lines{"#0 Ended (3,3) d(2,2)"});
    EXPECT_EQ(Frame(in), Lines{});
}

TEST(InputTouches, FingersAreIndependentAndKeepTheirOrder) {
    InputState in;
    in.TouchBegin(7, {0, 0});
    EXPECT_EQ(Frame(in), Lines{"#7 Began (0,0) d(0,0)"});
    // Touches are listed in the order they went down, not by finger number, so 7 stays ahead of 2.
    in.TouchBegin(2, {5, 5});
    in.TouchMove(7, {1, 0});
    EXPECT_EQ(Frame(in), (Lines{"#7 Moved (1,0) d(1,0)", "#2 Began (5,5) d(0,0)"}));
    // A cancel carries no position; the touch keeps its last one with a zero delta.
    in.TouchCancel(7);
    in.TouchMove(2, {5, 6});
    EXPECT_EQ(Frame(in), (Lines{"#7 Canceled (1,0) d(0,0)", "#2 Moved (5,6) d(0,1)"}));
    EXPECT_EQ(Frame(in), Lines{"#2 Stationary (5,6) d(0,0)"});
    // GetTouch takes an index into the list, not a finger number. With finger 7 gone, finger 2 has
    // moved up to index 0.
    EXPECT_EQ(in.GetTouch(0).fingerId, 2);
}

TEST(InputTouches, BadEventsAreHandled) {
    InputState in;
    LogCapture log;
    in.TouchMove(9, {1, 1});  // never went down
    in.TouchEnd(9, {1, 1});
    EXPECT_EQ(Frame(in), Lines{});

    in.TouchBegin(1, {0, 0});
    // Called only to move past Began, so that the finger is down when it begins again.
    Frame(in);
    // The cancel keeps the old position (0,0), and the new touch begins one frame later, so a
    // reader sees the old one finish first.
    in.TouchBegin(1, {4, 4});  // the end was missed: the old touch is cancelled first
    EXPECT_EQ(Frame(in), Lines{"#1 Canceled (0,0) d(0,0)"});
    EXPECT_EQ(Frame(in), Lines{"#1 Began (4,4) d(0,0)"});

    // An index past the end gives a default touch and a warning instead of reading outside the
    // list.
    const Touch none = in.GetTouch(5);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(WarningsAbout(log, "GetTouch"), 1);
}

// ---- keys ----

TEST(InputKeys, AnyKeyAndNames) {
    InputState in;
    EXPECT_FALSE(in.anyKey());
    in.PressKey(KeyCode::A);
    in.BeginFrame();
    EXPECT_TRUE(in.anyKey());
    EXPECT_TRUE(in.anyKeyDown());
    EXPECT_FALSE(in.GetKey(KeyCode::B));
    in.BeginFrame();
    EXPECT_TRUE(in.anyKey());
    EXPECT_FALSE(in.anyKeyDown());
    in.ReleaseKey(KeyCode::A);
    // A is released in the same frame, so the new down can only come from the mouse button, which
    // also reads as the key Mouse0.
    in.PressMouseButton(0);  // mouse buttons count as keys
    in.BeginFrame();
    EXPECT_TRUE(in.anyKeyDown());
    EXPECT_TRUE(in.GetKey(KeyCode::Mouse0));

    // Turns a sample of codes into names and back, taking in letters, digits, function keys and
    // punctuation.
    for (KeyCode k : {KeyCode::Escape, KeyCode::Alpha0, KeyCode::Z, KeyCode::F12, KeyCode::BackQuote})
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_STREQ(KeyCodeName(KeyCode::LeftControl), "LeftControl");
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
    EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(9999)), "?");

    LogCapture log;
    // Neither a code outside the enum nor mouse button 3 is accepted. Each press logs one
    // "ignored" line, and reading them back gives false without adding another.
    in.PressKey(static_cast<KeyCode>(9999));
    in.PressMouseButton(3);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(static_cast<KeyCode>(9999)));
    EXPECT_FALSE(in.GetMouseButton(3));
    EXPECT_EQ(WarningsAbout(log, "ignored"), 2);
}

TEST(InputKeys, ResetInputAxesReleasesWithoutUpEvents) {
    InputState in;
    in.RegisterVirtualAxis("H");
    in.SetAxis("H", 1.0f);
    in.PressKey(KeyCode::W);
    in.BeginFrame();
    // This release is still queued when the reset comes. The reset drops it and lets go of the key
    // itself, so W ends up released with no up event.
    in.ReleaseKey(KeyCode::W);
    in.ResetInputAxes();
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("H"), 0.0f);
    EXPECT_FALSE(in.GetKey(KeyCode::W));
    EXPECT_FALSE(in.GetKeyUp(KeyCode::W));
}

// ---- facade ----

TEST(InputFacade, ForwardsToTheStateAndDefaultsWithoutOne) {
    // Starts without a state, whatever ran before. The six calls below must do nothing or return
    // defaults, and share a single warning.
    Input::SetState(nullptr);
    {
        LogCapture log;
        Input::RegisterVirtualButton("Fire");
        Input::PressKey(KeyCode::Space);
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
        EXPECT_EQ(Input::GetAxis("H"), 0.0f);
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_TRUE(Input::touches().empty());
        EXPECT_EQ(WarningsAbout(log, "Input::"), 1);
    }
    InputState state;
    // The facade is given the address of a local, and frames are advanced on the state itself, not
    // through Input.
    Input::SetState(&state);
    Input::RegisterVirtualButton("Fire");
    Input::Press("Fire");
    Input::TouchBegin(0, {3, 4});
    Input::SetMousePosition({1, 2, 0});
    state.BeginFrame();
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position.x, 3.0f);
    EXPECT_EQ(Input::mousePosition().y, 2.0f);
    // Detached before the local state is destroyed, so that the static facade does not keep a
    // dangling pointer for later tests.
    Input::SetState(nullptr);
    EXPECT_EQ(Input::GetState(), nullptr);
}

}  // namespace
}  // namespace engine
