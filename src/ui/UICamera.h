#pragma once
// The toolkit's camera: routes touches to widgets.
//
// Each frame the touches of the engine's Input (engine/Input.h) are routed: a touch at a screen
// point reaches the topmost object with an enabled UITouchCollider under it, topmost meaning the
// highest panel (sortingOrder, then depth), then the highest collider depth (see UITouchCollider),
// then the later object in the hierarchy. Clipping panels hide what lies outside their region, and
// colliders whose widget is hidden (disabled, or final alpha below 0.001) take no touches. When
// nothing is hit the events go to `fallThrough` when it is set.
//
// Events are engine messages, sent by name to every component of the object (SendMessage with
// DontRequireReceiver), so any registered method of that name receives them:
//   "OnPress" (bool)    finger down on the object (true), and up again (false, to the same object)
//   "OnSelect" (bool)   a press selects its object; the previous selection gets false
//   "OnClick"           up over the object it went down on, without having dragged
//   "OnDragStart"       the finger moved touchDragThreshold screen pixels from where it went down
//   "OnDrag" (Vector2)  screen-pixel movement while dragging; the first one carries the whole
//                       movement since the press, so the deltas add up to the finger's path
//   "OnDragEnd"         the dragging finger went up (or was cancelled)
//   "OnDrop" (GameObject*)  to the object under a dragging finger when it goes up: the dragged one
// Order on release: OnDragEnd, OnPress(false), then OnClick or OnDrop. A cancelled touch sends
// OnDragEnd and OnPress(false) only.
//
// Touches are routed once per frame: in the Update of the first enabled UICamera, or right after
// Update when the scene has none (so the injection API works in any scene).
//
// Injection (tests and the headless runner) goes through Input's touches, so the real path is
// exercised. Input shows an injected begin in the next frame and the end in the frame after:
//   Tap(go) / TapScreen(p): press and release; the click arrives over the next 2 frames.
//   Drag(from, to, steps): press at `from`, then one move per frame along the line to `to`, then
//                          release; it completes over the next steps + 2 frames.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ui {

// One finger's state while it is down.
struct UITouch {
    int fingerId = 0;
    engine::Vector2 position;
    engine::Vector2 startPosition;
    engine::Vector2 delta;                    // movement in this frame
    engine::Vector2 totalDelta;               // position - startPosition
    engine::Ref<engine::GameObject> pressed;  // what it went down on
    engine::Ref<engine::GameObject> dragged;  // what receives the drag events
    engine::Ref<engine::GameObject> current;  // what is under it now
    bool dragStarted = false;
};

class UICamera : public engine::Behaviour {
public:
    // Screen pixels a finger must move before a drag starts (a drag cancels the click).
    float touchDragThreshold = 40;
    // Layers whose colliders take touches.
    uint32_t eventReceiverMask = 0xFFFFFFFFu;
    // Receives the events of touches that hit nothing.
    engine::Ref<engine::GameObject> fallThrough;
    bool useTouch = true;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The first enabled UICamera (null when none).
    static UICamera* current();

    // ---- the event being delivered (and, after it, the last one)
    static int currentTouchID();
    static engine::Vector2 lastTouchPosition();
    // World point of the last touch on the layer of the object it hit (or pressed).
    static engine::Vector3 lastHit();
    static const UITouch* currentTouch();
    static engine::GameObject* hoveredObject();
    static engine::GameObject* selectedObject();
    static void SetSelectedObject(engine::GameObject* go);
    // Makes `go` receive the current touch's drag events from now on (drag-and-drop copies).
    static void SetDraggedObject(engine::GameObject* go);
    static bool isDragging();
    static int activeTouchCount();

    // ---- hit testing and conversions
    // The object a touch at this screen point would reach; its world point in worldHit.
    static engine::GameObject* Raycast(const engine::Vector2& screen, engine::Vector3* worldHit = nullptr);
    static bool IsOverUI(const engine::Vector2& screen) { return Raycast(screen) != nullptr; }
    // Through the root of `context` (else the first root; without a root the world is taken as
    // screen pixels centred on the origin).
    static engine::Vector3 ScreenToWorld(const engine::Vector2& screen,
                                         const engine::GameObject* context = nullptr);
    static engine::Vector2 WorldToScreen(const engine::Vector3& world,
                                         const engine::GameObject* context = nullptr);
    // The screen point at the middle of an object's touch area (else of its widget, else of its
    // position).
    static engine::Vector2 ScreenPointOf(const engine::GameObject* go);

    // ---- injection
    static constexpr int kInjectedFinger = 0;
    // Taps the middle of `go`. True when the tap will reach `go`; false (with a log line naming
    // what is in the way) when something else would take it. The tap is injected either way.
    static bool Tap(engine::GameObject* go, int fingerId = kInjectedFinger);
    static void TapScreen(const engine::Vector2& screen, int fingerId = kInjectedFinger);
    static void Drag(const engine::Vector2& from, const engine::Vector2& to, int steps = 5,
                     int fingerId = kInjectedFinger);
    // Frames of injected events still waiting (0 once everything is in Input's queue).
    static int pendingInjectionFrames();
};

}  // namespace ui
