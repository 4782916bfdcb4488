/*
 * Turns input injected at any moment into state that stays steady for a whole frame. Button, key,
 * text and touch calls only queue; BeginFrame applies the queues, so their effect shows from the
 * next BeginFrame on. Axis values are the exception and are written at once. Down and up flags
 * last one frame, while held lasts until a release or a reset. The static Input calls forward to
 * the one InputState given to SetState, and without one they return defaults and drop what is
 * injected.
 */
#include "engine/Input.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {
namespace {

// Indexed by the numeric value of a KeyCode, so the list must stay in the order of the enum.
constexpr const char* kKeyNames[] = {
#define TAVIK_KEY_NAME(name) #name,
    TAVIK_ENGINE_KEYS(TAVIK_KEY_NAME)
#undef TAVIK_KEY_NAME
};
// Catches a missing or extra name at build time, though not two names in the wrong order.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kKeyCodeCount);

constexpr int kMouseButtons = 3;

bool ValidKey(int key) {
    // None is not a key and cannot be pressed. Code that indexes keys_ with an outside value goes
    // through this check first, or through the mouse button range.
    return key > static_cast<int>(KeyCode::None) && key < kKeyCodeCount;
}

int MouseKey(int button) {
    // Relies on the mouse buttons having consecutive key codes from Mouse0: button 2 is Mouse0 +
    // 2. Callers check the range 0..2 beforehand.
    return static_cast<int>(KeyCode::Mouse0) + button;
}

// Exact comparison: a touch that moved by a tiny amount still moved.
bool SamePosition(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
    const int k = static_cast<int>(key);
    // Gives "?" and never null for a value out of range, so the result can go straight into a log
    // line.
    return k >= 0 && k < kKeyCodeCount ? kKeyNames[k] : "?";
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Linear search with an exact, case-sensitive match; an unknown name gives None.
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (name == kKeyNames[k]) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

void InputState::WarnOnce(const std::string& tag, const std::string& line) const {
    // insert reports true only for a tag not seen before. Calls that share a tag share the one
    // warning: after SetAxis has warned about an axis, GetAxis on the same name stays quiet.
    if (warned_.insert(tag).second) Log::Warn("{}", line);
}

// ---- frame -------------------------------------------------------------------------------------

void InputState::BeginFrame() {
    // The one-frame flags of the last frame go first; held is left alone, since a button stays
    // down across frames.
    for (auto& [name, b] : buttons_) b.down = b.up = false;
    for (auto& k : keys_) k.down = k.up = false;

    // Replayed in the order queued. A press and release within one frame leave held false but both
    // down and up true, so a quick tap is still seen.
    for (const Event& e : events_) {
        ButtonState* b = nullptr;
        if (e.kind == EventKind::ButtonPress || e.kind == EventKind::ButtonRelease) {
            auto it = buttons_.find(e.name);
            if (it == buttons_.end()) continue;  // unregistered since it was queued
            b = &it->second;
        } else {
            // The index needs no check here, as QueueKey lets only valid keys into the queue.
            b = &keys_[e.key];
        }
        const bool press = e.kind == EventKind::ButtonPress || e.kind == EventKind::KeyPress;
        // Only a change counts: a second press while held sets no new down flag, and a release of
        // something not held sets no up flag.
        if (press && !b->held) {
            b->held = true;
            b->down = true;
        } else if (!press && b->held) {
            b->held = false;
            b->up = true;
        }
    }
    events_.clear();
    // Text typed since the last frame becomes this frame's text, replacing the old even when
    // nothing was typed.
    inputString_ = std::move(typed_);
    // A moved-from string has no guaranteed content, so it is emptied before new text is appended.
    typed_.clear();
    ApplyTouches();
}

// Ages the touches of the last frame, then applies the queued events. touches_ and
// touchFrameStart_ run in parallel, so each insert or erase must be made in both at the same
// index.
void InputState::ApplyTouches() {
    // Touches that ended in the previous frame are gone; the others start this frame still.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        const TouchPhase p = touches_[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
            // Walking from the back keeps the indexes still to be visited valid after an erase.
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchFrameStart_.erase(touchFrameStart_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = Vector2{};
        // Where the finger stood when the frame began; all movement in this frame is measured from
        // here.
        touchFrameStart_[i] = touches_[i].position;
    }

    std::vector<int> changed;  // fingers that began or ended this frame: their later events wait
    std::vector<TouchEvent> later;
    for (const TouchEvent& e : touchEvents_) {
        // With Begin and End queued in one frame, the touch shows as Began now and as Ended in the
        // next frame. Once one event of a finger waits, its later ones wait too, which keeps their
        // order.
        if (std::find(changed.begin(), changed.end(), e.fingerId) != changed.end()) {
            later.push_back(e);
            continue;
        }
        const auto it = std::find_if(touches_.begin(), touches_.end(),
                                     [&](const Touch& t) { return t.fingerId == e.fingerId; });
        Touch* t = it == touches_.end() ? nullptr : &*it;
        // Looked up before the switch, while the iterator is still valid. For a finger that is not
        // down the zero value is never used.
        const Vector2 start =
            t ? touchFrameStart_[static_cast<std::size_t>(it - touches_.begin())] : Vector2{};
        switch (e.kind) {
            case TouchKind::Begin:
                if (t) {
                    // The end of the old touch was missed: cancel it now, begin the new one next frame.
                    Log::Debug("Input: finger {} went down again while down; cancelling the old touch",
                               e.fingerId);
                    t->phase = TouchPhase::Canceled;
                    // By the next frame the cancelled touch has been erased at the top, so this
                    // Begin finds the finger free.
                    later.push_back(e);
                } else {
                    touches_.push_back(Touch{e.fingerId, e.position, Vector2{}, TouchPhase::Began});
                    touchFrameStart_.push_back(e.position);
                }
                changed.push_back(e.fingerId);
                break;
            case TouchKind::Move:
                if (!t) {
                    Log::Debug("Input: move of finger {} which is not down; ignored", e.fingerId);
                    break;
                }
                t->position = e.position;
                // Measured from the frame's start, not from the last event: a finger at x = 10
                // that moves to 12 and then 15 gets a delta of 5, not 3.
                t->deltaPosition = e.position - start;
                // A finger that moved and came back to its exact starting point counts as
                // Stationary, with a zero delta.
                t->phase = SamePosition(e.position, start) ? TouchPhase::Stationary : TouchPhase::Moved;
                break;
            case TouchKind::End:
            case TouchKind::Cancel:
                if (!t) {
                    Log::Debug("Input: end of finger {} which is not down; ignored", e.fingerId);
                    break;
                }
                // A cancel carries no real position, so the last known one is kept.
                if (e.kind == TouchKind::End) t->position = e.position;
                t->deltaPosition = t->position - start;
                t->phase = e.kind == TouchKind::End ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(e.fingerId);
                break;
        }
    }
    // Replaces the queue, so the waiting events run ahead of those queued after this frame.
    touchEvents_ = std::move(later);
}

// Returns axes, buttons, keys and text to rest but keeps axes and buttons registered. Touches and
// their queue are not changed.
void InputState::ResetInputAxes() {
    for (auto& [name, v] : axes_) v = 0.0f;
    // Held buttons are let go without an up flag, and a release that arrives later finds nothing
    // held and has no effect.
    for (auto& [name, b] : buttons_) b = ButtonState{};
    for (auto& k : keys_) k = ButtonState{};
    events_.clear();
    typed_.clear();
    inputString_.clear();
}

void InputState::TypeText(const std::string& text) {
    // Several calls before the next BeginFrame are joined in order.
    typed_ += text;
}

// ---- virtual axes --------------------------------------------------------------------------------

void InputState::RegisterVirtualAxis(const std::string& name) {
    // Registering an existing axis again sets it back to 0.
    axes_[name] = 0.0f;
}

void InputState::UnRegisterVirtualAxis(const std::string& name) {
    axes_.erase(name);
}

bool InputState::AxisExists(const std::string& name) const {
    return axes_.count(name) != 0;
}

void InputState::SetAxis(const std::string& name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        // A write never creates the axis: the value is dropped, and a later registration starts
        // from 0.
        WarnOnce("axis:" + name, "Input: SetAxis on '" + name + "', which is not a registered virtual axis");
        return;
    }
    it->second = value;
}

float InputState::GetAxisRaw(const std::string& name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return it->second;
    WarnOnce("axis:" + name, "Input: no virtual axis named '" + name + "'; reads as 0");
    return 0.0f;
}

float InputState::GetAxis(const std::string& name) const {
    // No smoothing is applied; both calls return the value last set.
    return GetAxisRaw(name);
}

// ---- virtual buttons -------------------------------------------------------------------------------

void InputState::RegisterVirtualButton(const std::string& name) {
    // Registering again starts afresh: a held state and any queued presses of the old button are
    // dropped.
    UnRegisterVirtualButton(name);
    buttons_[name] = ButtonState{};
}

void InputState::UnRegisterVirtualButton(const std::string& name) {
    buttons_.erase(name);
    // Otherwise a press queued for the old button would act on a new one registered under the same
    // name before the next frame.
    std::erase_if(events_, [&](const Event& e) {
        return (e.kind == EventKind::ButtonPress || e.kind == EventKind::ButtonRelease) && e.name == name;
    });
}

bool InputState::ButtonExists(const std::string& name) const {
    return buttons_.count(name) != 0;
}

void InputState::Press(const std::string& name) {
    if (!ButtonExists(name)) {
        WarnOnce("button:" + name,
                 "Input: Press of '" + name + "', which is not a registered virtual button");
        return;
    }
    // Only queued: GetButton and GetButtonDown do not see the press until BeginFrame has run. The
    // key field is unused for buttons.
    events_.push_back(Event{EventKind::ButtonPress, name, 0});
}

void InputState::Release(const std::string& name) {
    if (!ButtonExists(name)) {
        WarnOnce("button:" + name,
                 "Input: Release of '" + name + "', which is not a registered virtual button");
        return;
    }
    events_.push_back(Event{EventKind::ButtonRelease, name, 0});
}

// Returns null for an unknown name, which the three readers below turn into false. The pointer
// leads into buttons_ and is meant for immediate use only.
const InputState::ButtonState* InputState::FindButton(const std::string& name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    WarnOnce("button:" + name, "Input: no virtual button named '" + name + "'; reads as not pressed");
    return nullptr;
}

bool InputState::GetButton(const std::string& name) const {
    const auto* b = FindButton(name);
    return b && b->held;
}
bool InputState::GetButtonDown(const std::string& name) const {
    const auto* b = FindButton(name);
    return b && b->down;
}
bool InputState::GetButtonUp(const std::string& name) const {
    const auto* b = FindButton(name);
    return b && b->up;
}

// ---- keys and mouse ---------------------------------------------------------------------------------

void InputState::QueueKey(EventKind kind, int key, const char* call) {
    if (!ValidKey(key)) {
        // `call` is part of the tag, so PressKey and ReleaseKey each warn once for the same bad
        // code.
        WarnOnce(std::string("key:") + call + std::to_string(key),
                 fmt::format("Input: {} with key code {}, which is not a key; ignored", call, key));
        return;
    }
    events_.push_back(Event{kind, {}, key});
}

const InputState::ButtonState* InputState::FindKey(int key) const {
    // Reading an invalid key is silent, unlike reading an unknown button, and gives false in the
    // readers.
    return ValidKey(key) ? &keys_[key] : nullptr;
}

void InputState::PressKey(KeyCode key) {
    QueueKey(EventKind::KeyPress, static_cast<int>(key), "PressKey");
}
void InputState::ReleaseKey(KeyCode key) {
    QueueKey(EventKind::KeyRelease, static_cast<int>(key), "ReleaseKey");
}

bool InputState::GetKey(KeyCode key) const {
    const auto* k = FindKey(static_cast<int>(key));
    return k && k->held;
}
bool InputState::GetKeyDown(KeyCode key) const {
    const auto* k = FindKey(static_cast<int>(key));
    return k && k->down;
}
bool InputState::GetKeyUp(KeyCode key) const {
    const auto* k = FindKey(static_cast<int>(key));
    return k && k->up;
}

bool InputState::anyKey() const {
    // Mouse buttons are stored among the keys and count here; virtual buttons and touches do not.
    return std::any_of(std::begin(keys_), std::end(keys_), [](const ButtonState& k) { return k.held; });
}
bool InputState::anyKeyDown() const {
    return std::any_of(std::begin(keys_), std::end(keys_), [](const ButtonState& k) { return k.down; });
}

void InputState::PressMouseButton(int button) {
    if (button < 0 || button >= kMouseButtons) {
        // ReleaseMouseButton uses the same tag, so a bad button number is reported once for the
        // pair.
        WarnOnce("mouse:" + std::to_string(button),
                 fmt::format("Input: mouse button {} does not exist (0..2); ignored", button));
        return;
    }
    // From here on it is an ordinary key, so GetKey with the matching mouse key code sees the same
    // state.
    QueueKey(EventKind::KeyPress, MouseKey(button), "PressMouseButton");
}

void InputState::ReleaseMouseButton(int button) {
    if (button < 0 || button >= kMouseButtons) {
        WarnOnce("mouse:" + std::to_string(button),
                 fmt::format("Input: mouse button {} does not exist (0..2); ignored", button));
        return;
    }
    QueueKey(EventKind::KeyRelease, MouseKey(button), "ReleaseMouseButton");
}

bool InputState::GetMouseButton(int button) const {
    // The range test must come first, as it guards the index into keys_.
    return button >= 0 && button < kMouseButtons && keys_[MouseKey(button)].held;
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && keys_[MouseKey(button)].down;
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && keys_[MouseKey(button)].up;
}

// ---- touches -----------------------------------------------------------------------------------------

void InputState::TouchBegin(int fingerId, const Vector2& position) {
    // Finger ids are not checked here; ApplyTouches sorts out repeated begins, and moves or ends
    // of fingers that are not down.
    touchEvents_.push_back({TouchKind::Begin, fingerId, position});
}
void InputState::TouchMove(int fingerId, const Vector2& position) {
    touchEvents_.push_back({TouchKind::Move, fingerId, position});
}
void InputState::TouchEnd(int fingerId, const Vector2& position) {
    touchEvents_.push_back({TouchKind::End, fingerId, position});
}
void InputState::TouchCancel(int fingerId) {
    touchEvents_.push_back({TouchKind::Cancel, fingerId, {}});
}

Touch InputState::GetTouch(int index) const {
    // The index is a place in the current list, not a finger id, and it can shift between frames
    // when an earlier touch is erased.
    if (index >= 0 && index < touchCount()) return touches_[static_cast<std::size_t>(index)];
    // One tag for all indexes, so only the first bad index is ever logged.
    WarnOnce("touch-index",
             fmt::format("Input: GetTouch({}) with {} touches; returns an empty touch", index, touchCount()));
    return Touch{};
}

// ---- static facade -------------------------------------------------------------------------------------

namespace {
// Borrowed, never deleted here: whoever sets it must set null or another state before the object
// goes.
InputState* g_state = nullptr;
bool g_missingLogged = false;

InputState* Current(const char* call) {
    if (g_state) return g_state;
    // One flag serves all calls, so the log names only the first call made without a state.
    if (!g_missingLogged) {
        Log::Warn("Input::{}: no input state (no World running); reads give nothing, injection is dropped",
                  call);
        g_missingLogged = true;
    }
    return nullptr;
}
}  // namespace

void Input::SetState(InputState* state) {
    g_state = state;
    // A new state rearms the warning, so a later gap without a state is reported again. Setting
    // null does not.
    if (state) g_missingLogged = false;
}
InputState* Input::GetState() {
    // Gives null without a warning, so it can be used to test whether a state is set.
    return g_state;
}

// `call` is only turned into text for the warning. With no state `expr` is not evaluated and the
// call does nothing.
#define TAVIK_INPUT_DO(call, expr) \
    if (auto* s = Current(#call)) s->expr
// Declares a local and returns, so it has to be the last statement and can appear only once in a
// function.
#define TAVIK_INPUT_GET(call, expr, def) \
    auto* s = Current(#call);            \
    return s ? s->expr : def

void Input::RegisterVirtualAxis(const std::string& name) {
    TAVIK_INPUT_DO(RegisterVirtualAxis, RegisterVirtualAxis(name));
}
void Input::UnRegisterVirtualAxis(const std::string& name) {
    TAVIK_INPUT_DO(UnRegisterVirtualAxis, UnRegisterVirtualAxis(name));
}
bool Input::AxisExists(const std::string& name) {
    // Without a state this reads the same as an axis that is not registered.
    TAVIK_INPUT_GET(AxisExists, AxisExists(name), false);
}
void Input::SetAxis(const std::string& name, float value) {
    TAVIK_INPUT_DO(SetAxis, SetAxis(name, value));
}
float Input::GetAxis(const std::string& name) {
    TAVIK_INPUT_GET(GetAxis, GetAxis(name), 0.0f);
}
float Input::GetAxisRaw(const std::string& name) {
    TAVIK_INPUT_GET(GetAxisRaw, GetAxisRaw(name), 0.0f);
}

void Input::RegisterVirtualButton(const std::string& name) {
    TAVIK_INPUT_DO(RegisterVirtualButton, RegisterVirtualButton(name));
}
void Input::UnRegisterVirtualButton(const std::string& name) {
    TAVIK_INPUT_DO(UnRegisterVirtualButton, UnRegisterVirtualButton(name));
}
bool Input::ButtonExists(const std::string& name) {
    TAVIK_INPUT_GET(ButtonExists, ButtonExists(name), false);
}
void Input::Press(const std::string& name) {
    // A press made without a state is lost, not kept for the state set next.
    TAVIK_INPUT_DO(Press, Press(name));
}
void Input::Release(const std::string& name) {
    TAVIK_INPUT_DO(Release, Release(name));
}
bool Input::GetButton(const std::string& name) {
    TAVIK_INPUT_GET(GetButton, GetButton(name), false);
}
bool Input::GetButtonDown(const std::string& name) {
    TAVIK_INPUT_GET(GetButtonDown, GetButtonDown(name), false);
}
bool Input::GetButtonUp(const std::string& name) {
    TAVIK_INPUT_GET(GetButtonUp, GetButtonUp(name), false);
}

void Input::PressKey(KeyCode key) {
    TAVIK_INPUT_DO(PressKey, PressKey(key));
}
void Input::ReleaseKey(KeyCode key) {
    TAVIK_INPUT_DO(ReleaseKey, ReleaseKey(key));
}
bool Input::GetKey(KeyCode key) {
    TAVIK_INPUT_GET(GetKey, GetKey(key), false);
}
bool Input::GetKeyDown(KeyCode key) {
    TAVIK_INPUT_GET(GetKeyDown, GetKeyDown(key), false);
}
bool Input::GetKeyUp(KeyCode key) {
    TAVIK_INPUT_GET(GetKeyUp, GetKeyUp(key), false);
}
bool Input::anyKey() {
    TAVIK_INPUT_GET(anyKey, anyKey(), false);
}
bool Input::anyKeyDown() {
    TAVIK_INPUT_GET(anyKeyDown, anyKeyDown(), false);
}

void Input::PressMouseButton(int button) {
    TAVIK_INPUT_DO(PressMouseButton, PressMouseButton(button));
}
void Input::ReleaseMouseButton(int button) {
    TAVIK_INPUT_DO(ReleaseMouseButton, ReleaseMouseButton(button));
}
bool Input::GetMouseButton(int button) {
    TAVIK_INPUT_GET(GetMouseButton, GetMouseButton(button), false);
}
bool Input::GetMouseButtonDown(int button) {
    TAVIK_INPUT_GET(GetMouseButtonDown, GetMouseButtonDown(button), false);
}
bool Input::GetMouseButtonUp(int button) {
    TAVIK_INPUT_GET(GetMouseButtonUp, GetMouseButtonUp(button), false);
}
void Input::SetMousePosition(const Vector3& position) {
    TAVIK_INPUT_DO(SetMousePosition, SetMousePosition(position));
}
Vector3 Input::mousePosition() {
    TAVIK_INPUT_GET(mousePosition, mousePosition(), Vector3{});
}

void Input::TouchBegin(int fingerId, const Vector2& position) {
    TAVIK_INPUT_DO(TouchBegin, TouchBegin(fingerId, position));
}
void Input::TouchMove(int fingerId, const Vector2& position) {
    TAVIK_INPUT_DO(TouchMove, TouchMove(fingerId, position));
}
void Input::TouchEnd(int fingerId, const Vector2& position) {
    TAVIK_INPUT_DO(TouchEnd, TouchEnd(fingerId, position));
}
void Input::TouchCancel(int fingerId) {
    TAVIK_INPUT_DO(TouchCancel, TouchCancel(fingerId));
}
int Input::touchCount() {
    // Zero without a state, so a loop up to touchCount() never asks for a touch.
    TAVIK_INPUT_GET(touchCount, touchCount(), 0);
}
Touch Input::GetTouch(int index) {
    TAVIK_INPUT_GET(GetTouch, GetTouch(index), Touch{});
}
void Input::TypeText(const std::string& text) {
    TAVIK_INPUT_DO(TypeText, TypeText(text));
}
const std::string& Input::inputString() {
    // Static because the function returns a reference, which has to stay valid after the call when
    // there is no state.
    static const std::string kNone;
    TAVIK_INPUT_GET(inputString, inputString(), kNone);
}

const std::vector<Touch>& Input::touches() {
    // Static for the same reason as in inputString; callers can loop over the empty list as usual.
    static const std::vector<Touch> kNone;
    TAVIK_INPUT_GET(touches, touches(), kNone);
}

void Input::SetAcceleration(const Vector3& a) {
    TAVIK_INPUT_DO(SetAcceleration, SetAcceleration(a));
}
Vector3 Input::acceleration() {
    TAVIK_INPUT_GET(acceleration, acceleration(), Vector3{});
}

void Input::ResetInputAxes() {
    TAVIK_INPUT_DO(ResetInputAxes, ResetInputAxes());
}

#undef TAVIK_INPUT_DO
#undef TAVIK_INPUT_GET

}  // namespace engine
