#pragma once
// Input as the game reads it: virtual axes and buttons fed by the touch widgets, keys (the phone's
// back key is Escape), mouse buttons, touches and the accelerometer.
//
// InputState holds it all and can be used alone; Input is the game's static facade over the current
// World's InputState (World calls Input::SetState).
//
// Frames. Events (Press/Release, PressKey/ReleaseKey, PressMouseButton/ReleaseMouseButton and the
// Touch* calls) are queued when they are injected and take effect at the next BeginFrame, which the
// World calls once at the start of every frame. So an event injected before frame N (by a test, by
// the touch router during frame N-1) is what the game sees during frame N:
//   * GetButtonDown/GetKeyDown/GetMouseButtonDown are true during frame N only, GetButtonUp etc.
//     likewise in the frame of the release; GetButton/GetKey hold from the press frame until the
//     release frame (exclusive).
//   * A press and a release queued before the same frame give down and up both true in that frame,
//     and held false.
//   * A press of something already held, or a release of something not held, is ignored.
// Levels are not queued: SetAxis, SetMousePosition and SetAcceleration change the value at once.
//
// Typed text (the phone's on-screen keyboard, a hardware keyboard) is queued the same way: what
// TypeText gave before frame N is inputString() during frame N only, in the order it was typed.
// It is the text alone: Backspace and Return stay keys.
//
// Touches follow the same rule, one phase change per finger per frame: Began in the frame after
// TouchBegin, then Moved (position changed since the previous frame; deltaPosition is that change)
// or Stationary (delta zero), Ended or Canceled in the frame after TouchEnd/TouchCancel, and gone the
// frame after that. Events a finger cannot show in this frame (a TouchEnd queued right after its
// TouchBegin, moves after a begin) wait for the next frame, so a quick tap still shows Began then
// Ended. Several moves in one frame add up into one Moved with the total delta. A TouchBegin for a
// finger that is already down cancels the old touch first.
//
// Virtual axes report the value last set, unclamped and unsmoothed: GetAxis and GetAxisRaw give the
// same number. Reading an axis or button that is not registered gives 0/false and logs once per name.
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Keys a game uses. Mouse0..Mouse2 are the mouse buttons (GetKey(Mouse0) == GetMouseButton(0)).
// clang-format off
#define TAVIK_ENGINE_KEYS(X)                                                                              \
    X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End)          \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow)                             \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)  \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T)  \
    X(U) X(V) X(W) X(X) X(Y) X(Z)                                                                        \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                           \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)                     \
    X(BackQuote) X(Minus) X(Equals) X(LeftBracket) X(RightBracket) X(Backslash) X(Semicolon) X(Quote)    \
    X(Comma) X(Period) X(Slash) X(KeypadEnter) X(Menu)                                                   \
    X(Mouse0) X(Mouse1) X(Mouse2)
// clang-format on

enum class KeyCode : int {
#define TAVIK_KEY_ENUM(name) name,
    TAVIK_ENGINE_KEYS(TAVIK_KEY_ENUM)
#undef TAVIK_KEY_ENUM
};
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse2) + 1;

// "Escape" for KeyCode::Escape; "?" for a value outside the enum.
const char* KeyCodeName(KeyCode key);
// The key of that exact name, or KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // change of position since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // Applies the queued events (see above) and clears the previous frame's down/up flags.
    void BeginFrame();

    // ---- virtual axes ----
    // Registering a name again replaces the axis: its value goes back to 0.
    void RegisterVirtualAxis(const std::string& name);
    void UnRegisterVirtualAxis(const std::string& name);
    bool AxisExists(const std::string& name) const;
    void SetAxis(const std::string& name, float value);  // raw, not clamped; unknown name: logged, ignored
    float GetAxis(const std::string& name) const;        // same as GetAxisRaw: no smoothing
    float GetAxisRaw(const std::string& name) const;

    // ---- virtual buttons ----
    // Registering a name again replaces the button: released, no down/up, queued events dropped.
    void RegisterVirtualButton(const std::string& name);
    void UnRegisterVirtualButton(const std::string& name);
    bool ButtonExists(const std::string& name) const;
    void Press(const std::string& name);    // queued; unknown name: logged, ignored
    void Release(const std::string& name);  // queued
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    // ---- keys and mouse buttons ----
    void PressKey(KeyCode key);  // queued
    void ReleaseKey(KeyCode key);
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // Any key or mouse button held / pressed this frame (virtual buttons and touches do not count).
    bool anyKey() const;
    bool anyKeyDown() const;

    void PressMouseButton(int button);  // 0 left, 1 right, 2 middle; queued
    void ReleaseMouseButton(int button);
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    void SetMousePosition(const Vector3& position) { mousePosition_ = position; }
    Vector3 mousePosition() const { return mousePosition_; }

    // ---- typed text ----
    void TypeText(const std::string& text);  // queued
    const std::string& inputString() const { return inputString_; }

    // ---- touches ----
    void TouchBegin(int fingerId, const Vector2& position);  // all queued
    void TouchMove(int fingerId, const Vector2& position);
    void TouchEnd(int fingerId, const Vector2& position);
    void TouchCancel(int fingerId);
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The i-th touch of this frame, in the order the fingers went down; a default Touch (logged)
    // for an index out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // ---- accelerometer ----
    void SetAcceleration(const Vector3& a) { acceleration_ = a; }
    Vector3 acceleration() const { return acceleration_; }

    // Axes back to 0; keys, mouse and virtual buttons released without an up event; their queued
    // events and typed text dropped. Touches are left alone.
    void ResetInputAxes();

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    enum class EventKind { ButtonPress, ButtonRelease, KeyPress, KeyRelease };
    struct Event {
        EventKind kind;
        std::string name;  // buttons
        int key = 0;       // keys
    };
    enum class TouchKind { Begin, Move, End, Cancel };
    struct TouchEvent {
        TouchKind kind;
        int fingerId;
        Vector2 position;
    };

    void QueueKey(EventKind kind, int key, const char* call);
    void ApplyTouches();
    const ButtonState* FindButton(const std::string& name) const;
    const ButtonState* FindKey(int key) const;
    // Logs `line` the first time `tag` is seen.
    void WarnOnce(const std::string& tag, const std::string& line) const;

    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, ButtonState> buttons_;
    ButtonState keys_[kKeyCodeCount];
    std::vector<Event> events_;
    std::string typed_;        // queued for the next frame
    std::string inputString_;  // typed before this frame
    std::vector<TouchEvent> touchEvents_;
    std::vector<Touch> touches_;
    std::vector<Vector2> touchFrameStart_;  // position of touches_[i] at the start of this frame
    Vector3 mousePosition_;
    Vector3 acceleration_;
    mutable std::unordered_set<std::string> warned_;
};

// Static facade over the current World's InputState. Without one, reads give 0/false/empty, injection
// is dropped, and the first such call logs a warning.
class Input {
public:
    static void SetState(InputState* state);
    static InputState* GetState();

    static void RegisterVirtualAxis(const std::string& name);
    static void UnRegisterVirtualAxis(const std::string& name);
    static bool AxisExists(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);

    static void RegisterVirtualButton(const std::string& name);
    static void UnRegisterVirtualButton(const std::string& name);
    static bool ButtonExists(const std::string& name);
    static void Press(const std::string& name);
    static void Release(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static void SetMousePosition(const Vector3& position);
    static Vector3 mousePosition();

    static void TypeText(const std::string& text);
    static const std::string& inputString();

    static void TouchBegin(int fingerId, const Vector2& position);
    static void TouchMove(int fingerId, const Vector2& position);
    static void TouchEnd(int fingerId, const Vector2& position);
    static void TouchCancel(int fingerId);
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static void SetAcceleration(const Vector3& a);
    static Vector3 acceleration();

    static void ResetInputAxes();
};

}  // namespace engine
