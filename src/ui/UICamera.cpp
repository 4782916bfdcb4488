/*
 * Turns the engine's touches into messages on UI objects and holds the hit testing behind them.
 * RouteTouches keeps a UITouch per finger from Began to Ended or Canceled, calls RaycastWith to
 * find the object under it, and sends press, drag, click and drop through Send. The state lives in
 * the World's UISystem, which the static queries of UICamera read. Injected taps and drags enter
 * through Input, with later steps queued as one batch per frame, so they take the same route as
 * real touches.
 */
#include "ui/UICamera.h"

#include <any>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UISystem.h"
#include "ui/UITouchCollider.h"
#include "ui/UIWidget.h"

using namespace engine;

namespace ui {

// ---------------------------------------------------------------- UISystem

UISystem& UISystem::Get() {
    return World::Current().GetSystem<UISystem>();
}

UISystem* UISystem::Find() {
    return World::HasCurrent() ? World::Current().FindSystem<UISystem>() : nullptr;
}

// Does nothing when a UICamera has already routed this frame, because RouteTouches remembers the
// frame number.
void UISystem::AfterUpdate(float) {
    detail::RouteTouches(*this);
}

void UISystem::AfterLateUpdate(float) {
    if (injections.empty()) return;
    // The batch is taken off the queue before it runs, so its functions may queue more without
    // disturbing it. One batch per frame keeps a move and the following release in separate
    // frames.
    auto batch = std::move(injections.front());
    injections.pop_front();
    for (auto& f : batch) f(world_.input());
}

// ---------------------------------------------------------------- helpers

namespace {

struct Settings {
    float dragThreshold = 40;
    uint32_t mask = 0xFFFFFFFFu;
    GameObject* fallThrough = nullptr;
    bool useTouch = true;
};

Settings CurrentSettings() {
    // These defaults apply as they stand when no camera is enabled.
    Settings s;
    if (UICamera* cam = UICamera::current()) {
        s.dragThreshold = cam->touchDragThreshold;
        s.mask = cam->eventReceiverMask;
        s.fallThrough = cam->fallThrough.get();
        s.useTouch = cam->useTouch;
    }
    return s;
}

Vector3 ScreenToWorldFor(const GameObject* context, const Vector2& screen) {
    if (UIRoot* r = UIRoot::Find(context)) return r->ScreenToWorld(screen);
    return {screen.x - static_cast<float>(UIRoot::ScreenWidth()) * 0.5f,
            screen.y - static_cast<float>(UIRoot::ScreenHeight()) * 0.5f, 0};
}

Vector2 WorldToScreenFor(const GameObject* context, const Vector3& world) {
    if (UIRoot* r = UIRoot::Find(context)) return r->WorldToScreen(world);
    return {world.x + static_cast<float>(UIRoot::ScreenWidth()) * 0.5f,
            world.y + static_cast<float>(UIRoot::ScreenHeight()) * 0.5f};
}

// Sibling indices from the top of the hierarchy, the top object's id first.
std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent())
        path.push_back(t->parent() ? t->GetSiblingIndex() : t->gameObject()->GetInstanceID());
    // The walk goes upwards, so the path is turned round to compare from the top. A parent's path
    // is a prefix of its child's and sorts before it: {7, 2} < {7, 2, 0} < {7, 3}, so children and
    // later siblings count as on top.
    std::reverse(path.begin(), path.end());
    return path;
}

struct HitKey {
    int sortingOrder = 0;
    int panelDepth = 0;
    int depth = 0;
    // Compared left to right, so an earlier field outweighs all later ones: (0, 5, 1) lies above
    // (0, 4, 99).
    auto tie() const { return std::tie(sortingOrder, panelDepth, depth); }
};

GameObject* RaycastWith(UISystem& s, const Vector2& screen, uint32_t mask, Vector3* worldHit) {
    UITouchCollider* best = nullptr;
    HitKey bestKey;
    Vector3 bestPoint;
    for (UITouchCollider* c : s.colliders.Items()) {
        if (!c->receivesTouches()) continue;
        int layer = c->gameObject()->layer();
        // The mask has 32 bits. A layer outside 0 to 31 skips the test, as shifting by it would be
        // undefined, and its colliders stay touchable.
        if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
        Vector3 world = ScreenToWorldFor(c->gameObject(), screen);
        Vector3 local = c->transform()->InverseTransformPoint(world);
        if (!c->ContainsLocal({local.x, local.y})) continue;
        // Dropping the local z puts the point on the collider's own plane. The clipping test and
        // the reported hit both use this point, not the one on the root's plane.
        Vector3 onPlane = c->transform()->TransformPoint(Vector3(local.x, local.y, 0));
        UIPanel* panel = UIPanel::Find(c->transform());
        if (panel && !panel->IsVisible(onPlane)) continue;
        HitKey key{panel ? panel->sortingOrder : 0, panel ? panel->depth : 0, c->depth()};
        bool better = !best || bestKey.tie() < key.tie();
        // The paths are built only for equal keys, since each one walks up the whole hierarchy.
        if (best && key.tie() == bestKey.tie())
            better = HierarchyPath(best->transform()) < HierarchyPath(c->transform());
        if (better) {
            best = c;
            bestKey = key;
            bestPoint = onPlane;
        }
    }
    // On a miss worldHit is left untouched, so a caller must look at the returned object first.
    if (best && worldHit) *worldHit = bestPoint;
    return best ? best->gameObject() : nullptr;
}

void Send(GameObject* go, const char* method, const std::any& arg = {}) {
    // Checked for every message, because the handler of an earlier one may have destroyed or
    // deactivated the object.
    if (go && !go->destroyPending() && go->activeInHierarchy())
        go->SendMessage(method, arg, SendMessageOptions::DontRequireReceiver);
}

void Select(UISystem& s, GameObject* go) {
    if (s.selected.get() == go) return;
    Ref<GameObject> old = s.selected;
    // The new selection is stored before any message, so handlers already see it. If the old
    // object's handler selects something else, the test below fails and go is not told it was
    // selected.
    s.selected = go;
    if (old) Send(old.get(), "OnSelect", false);
    if (go && s.selected.get() == go) Send(go, "OnSelect", true);
}

void NoteHit(UISystem& s, const UITouch& t, GameObject* hit, const Vector3& worldHit) {
    s.hovered = hit;
    if (hit) {
        s.lastHit = worldHit;
        return;
    }
    // Off every widget: the finger's point on the layer of what it pressed.
    GameObject* ctx = t.pressed.get();
    Vector3 w = ScreenToWorldFor(ctx, t.position);
    if (ctx) {
        Vector3 local = ctx->transform()->InverseTransformPoint(w);
        w = ctx->transform()->TransformPoint(Vector3(local.x, local.y, 0));
    }
    s.lastHit = w;
}

void Release(UISystem& s, UITouch& t, const Settings& cfg, bool cancelled) {
    Vector3 wh;
    // The hit is found once, before any message, so handlers that move or hide objects cannot
    // change who gets the click or the drop.
    GameObject* hit = RaycastWith(s, t.position, cfg.mask, &wh);
    t.current = hit;
    NoteHit(s, t, hit, wh);
    GameObject* under = hit ? hit : cfg.fallThrough;
    if (t.dragStarted && t.dragged) Send(t.dragged.get(), "OnDragEnd");
    if (t.pressed) Send(t.pressed.get(), "OnPress", false);
    if (cancelled) return;
    // A finger that slid 30 pixels from A onto B with a threshold of 40 sends neither: no drag
    // began, so there is no drop, and B is not the pressed object, so there is no click.
    if (!t.dragStarted) {
        if (t.pressed && under == t.pressed.get()) Send(t.pressed.get(), "OnClick");
    } else if (under && t.dragged && under != t.dragged.get()) {
        Send(under, "OnDrop", t.dragged.get());
    }
}

}  // namespace

namespace detail {

void RouteTouches(UISystem& s) {
    int64_t frame = Time::frameCount();
    if (s.routedFrame == frame) return;
    // Set before anything is sent, so a call from within a handler returns at once. With useTouch
    // off the frame still counts as routed, so AfterUpdate does not route it either.
    s.routedFrame = frame;
    Settings cfg = CurrentSettings();
    if (!cfg.useTouch) return;
    // A copy, so handlers may inject touches while the loop runs.
    std::vector<Touch> touches = s.world().input().touches();
    for (const Touch& in : touches) {
        s.currentTouchID = in.fingerId;
        s.lastTouchPosition = in.position;
        auto it = s.touches.find(in.fingerId);
        if (in.phase == TouchPhase::Began) {
            if (it != s.touches.end()) {
                // A new touch for a finger still down here: the old one ends first.
                s.currentTouch = &it->second;
                // Released as cancelled, so the old press gets its OnPress(false) and OnDragEnd
                // but no click or drop.
                Release(s, it->second, cfg, true);
                s.touches.erase(it);
            }
            UITouch& t = s.touches[in.fingerId];
            t.fingerId = in.fingerId;
            t.position = t.startPosition = in.position;
            s.currentTouch = &t;
            Vector3 wh;
            GameObject* hit = RaycastWith(s, in.position, cfg.mask, &wh);
            t.current = hit;
            // Only pressed falls back to fallThrough; current and hovered stay null when no
            // collider was hit.
            t.pressed = hit ? hit : cfg.fallThrough;
            NoteHit(s, t, hit, wh);
            if (t.pressed) Send(t.pressed.get(), "OnPress", true);
            Select(s, t.pressed.get());
            s.currentTouch = nullptr;
            continue;
        }
        if (it == s.touches.end()) continue;  // a touch that began before routing started
        UITouch& t = it->second;
        s.currentTouch = &t;
        t.position = in.position;
        t.delta = in.deltaPosition;
        t.totalDelta = t.position - t.startPosition;
        if (in.phase == TouchPhase::Moved) {
            Vector3 wh;
            GameObject* hit = RaycastWith(s, in.position, cfg.mask, &wh);
            t.current = hit;
            NoteHit(s, t, hit, wh);
            if (t.pressed) {
                Vector2 delta = in.deltaPosition;
                // The distance is measured from the start point, not per frame. With a threshold
                // of 40, moves of 25 and then 20 pixels along x start the drag at 45, and the
                // first OnDrag carries 45.
                if (!t.dragStarted && t.totalDelta.magnitude() >= cfg.dragThreshold) {
                    t.dragStarted = true;
                    // Set before OnDragStart is sent, so a handler that calls SetDraggedObject
                    // there already redirects the first OnDrag.
                    t.dragged = t.pressed;
                    delta = t.totalDelta;
                    Send(t.dragged.get(), "OnDragStart");
                }
                if (t.dragStarted && t.dragged) Send(t.dragged.get(), "OnDrag", delta);
            }
        } else if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Canceled) {
            // Movement that arrives with the release updates the position used for the hit, but
            // sends no OnDrag and cannot start a drag.
            Release(s, t, cfg, in.phase == TouchPhase::Canceled);
            s.currentTouch = nullptr;
            // Erased after the messages, so handlers of the release can still read currentTouch
            // and the touch still counts in activeTouchCount.
            s.touches.erase(in.fingerId);
            continue;
        }
        s.currentTouch = nullptr;
    }
    s.currentTouch = nullptr;
}

}  // namespace detail

// ---------------------------------------------------------------- UICamera

void UICamera::OnEnable() {
    UISystem::Get().cameras.Add(this);
}
void UICamera::OnDisable() {
    UISystem::Get().cameras.Remove(this);
}

void UICamera::Update() {
    UISystem& s = UISystem::Get();
    // With several enabled cameras only the first routes, so its settings are the ones that count.
    if (current() == this) detail::RouteTouches(s);
}

UICamera* UICamera::current() {
    UISystem* s = UISystem::Find();
    if (!s) return nullptr;
    for (UICamera* c : s->cameras.Items())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

int UICamera::currentTouchID() {
    UISystem* s = UISystem::Find();
    return s ? s->currentTouchID : -1;
}

Vector2 UICamera::lastTouchPosition() {
    UISystem* s = UISystem::Find();
    return s ? s->lastTouchPosition : Vector2::zero;
}

Vector3 UICamera::lastHit() {
    UISystem* s = UISystem::Find();
    return s ? s->lastHit : Vector3::zero;
}

const UITouch* UICamera::currentTouch() {
    UISystem* s = UISystem::Find();
    return s ? s->currentTouch : nullptr;
}

GameObject* UICamera::hoveredObject() {
    UISystem* s = UISystem::Find();
    return s ? s->hovered.get() : nullptr;
}

GameObject* UICamera::selectedObject() {
    UISystem* s = UISystem::Find();
    return s ? s->selected.get() : nullptr;
}

void UICamera::SetSelectedObject(GameObject* go) {
    if (!World::HasCurrent()) return;
    Select(UISystem::Get(), go);
}

void UICamera::SetDraggedObject(GameObject* go) {
    UISystem* s = UISystem::Find();
    // Has an effect only while a touch's messages are being sent. Call it from OnDragStart or
    // later: the start of a drag sets dragged to the pressed object and overwrites an earlier
    // choice. Null ends the drag messages, but a drag that has started still prevents the click.
    if (s && s->currentTouch) s->currentTouch->dragged = go;
}

bool UICamera::isDragging() {
    UISystem* s = UISystem::Find();
    if (!s) return false;
    for (auto& [id, t] : s->touches)
        if (t.dragStarted) return true;
    return false;
}

int UICamera::activeTouchCount() {
    UISystem* s = UISystem::Find();
    return s ? static_cast<int>(s->touches.size()) : 0;
}

GameObject* UICamera::Raycast(const Vector2& screen, Vector3* worldHit) {
    if (!World::HasCurrent()) return nullptr;
    return RaycastWith(UISystem::Get(), screen, CurrentSettings().mask, worldHit);
}

Vector3 UICamera::ScreenToWorld(const Vector2& screen, const GameObject* context) {
    return ScreenToWorldFor(context, screen);
}

Vector2 UICamera::WorldToScreen(const Vector3& world, const GameObject* context) {
    return WorldToScreenFor(context, world);
}

Vector2 UICamera::ScreenPointOf(const GameObject* go) {
    if (!go) return Vector2::zero;
    Vector3 world = go->transform()->position();
    if (auto* c = go->GetComponent<UITouchCollider>()) {
        Corners wc = c->worldCorners();
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even when the
        // area is rotated.
        world = (wc[0] + wc[2]) * 0.5f;
    } else if (auto* w = go->GetComponent<UIWidget>()) {
        world = w->worldCenter();
    }
    return WorldToScreenFor(go, world);
}

bool UICamera::Tap(GameObject* go, int fingerId) {
    if (!go) {
        Log::Warn("UICamera::Tap: no object");
        return false;
    }
    Vector2 p = ScreenPointOf(go);
    // Tested before the tap is injected, so the answer describes the layout as it is now; objects
    // that move before the press arrives can change the result. fallThrough is not considered, so
    // tapping that object where nothing is hit returns false.
    GameObject* hit = Raycast(p);
    TapScreen(p, fingerId);
    if (hit == go) return true;
    if (hit)
        Log::Warn("UICamera::Tap: '{}' is covered by '{}' at ({}, {})", go->name(), hit->name(), p.x, p.y);
    else
        Log::Warn("UICamera::Tap: '{}' takes no touches at ({}, {})", go->name(), p.x, p.y);
    return false;
}

void UICamera::TapScreen(const Vector2& screen, int fingerId) {
    if (!World::HasCurrent()) return;
    // Getting the state also makes routing run in scenes without a UICamera.
    UISystem& s = UISystem::Get();
    if (!s.injections.empty()) {
        // Behind the injections still waiting, so they keep their order.
        s.injections.push_back({[fingerId, screen](InputState& in) {
            in.TouchBegin(fingerId, screen);
            in.TouchEnd(fingerId, screen);
        }});
        return;
    }
    Input::TouchBegin(fingerId, screen);
    Input::TouchEnd(fingerId, screen);
}

void UICamera::Drag(const Vector2& from, const Vector2& to, int steps, int fingerId) {
    if (!World::HasCurrent()) return;
    UISystem& s = UISystem::Get();
    // At least one step avoids dividing by zero below and makes the finger reach the end point.
    // Five steps from x 0 to 100 move to 20, 40, 60, 80 and 100.
    steps = std::max(1, steps);
    // Decided before the moves are queued. With nothing waiting the press goes straight to Input;
    // otherwise it lines up behind the earlier injections, so two gestures of one finger do not
    // mix.
    if (s.injections.empty())
        Input::TouchBegin(fingerId, from);
    else
        s.injections.push_back({[fingerId, from](InputState& in) { in.TouchBegin(fingerId, from); }});
    for (int i = 1; i <= steps; ++i) {
        Vector2 p = Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps));
        s.injections.push_back({[fingerId, p](InputState& in) { in.TouchMove(fingerId, p); }});
    }
    // The release has its own batch, so a drag of five steps on an empty queue leaves six batches:
    // five moves and the end.
    s.injections.push_back({[fingerId, to](InputState& in) { in.TouchEnd(fingerId, to); }});
}

int UICamera::pendingInjectionFrames() {
    UISystem* s = UISystem::Find();
    return s ? static_cast<int>(s->injections.size()) : 0;
}

}  // namespace ui

using ui::UICamera;
TAVIK_REGISTER(UICamera, Behaviour) {
    c.Field("touchDragThreshold", &UICamera::touchDragThreshold);
    c.Field("eventReceiverMask", &UICamera::eventReceiverMask);
    c.Field("fallThrough", &UICamera::fallThrough);
    c.Field("useTouch", &UICamera::useTouch);
}
