/*
 * Turns the wish to hold a screen point into matched touch begin, move and end calls, and works
 * out where the HUD's controls lie on the screen. A Finger remembers whether it is down and the
 * last point it sent, so repeated calls stay consistent. TouchControls::Find looks the controls up
 * afresh and measures the stick's travel and the look pad's area in screen points.
 */
#include "Fingers.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/TavikButtonHandler.h"
#include "player/TavikMoveControls.h"
#include "player/TavikTouchpad.h"
#include "ui/UICamera.h"
#include "ui/UIWidget.h"

namespace tavik {

using namespace engine;

double Finger::heldFor() const {
    return down_ ? Time::realtimeSinceStartup() - downAt_ : 0;
}

void Finger::Press(Vector2 p) {
    // A touch still down is ended first, so that each begin under this id has its own end.
    if (down_) Lift();
    Input::TouchBegin(id_, p);
    down_ = true;
    at_ = p;
    downAt_ = Time::realtimeSinceStartup();
}

void Finger::MoveTo(Vector2 p) {
    if (!down_) return;
    // A skipped move leaves at_ alone, so tiny steps add up against the last point sent until they
    // reach 0.001.
    if (Vector2::Distance(p, at_) < 1e-3f) return;
    Input::TouchMove(id_, p);
    at_ = p;
}

void Finger::Lift() {
    if (!down_) return;
    Input::TouchEnd(id_, at_);
    down_ = false;
}

// Calling this each frame keeps one touch going, so heldFor counts on from the first press.
void Finger::HoldAt(Vector2 p) {
    if (!down_)
        Press(p);
    else
        MoveTo(p);
}

Vector2 TouchControls::CenterOf(const GameObject* go) {
    return ui::UICamera::ScreenPointOf(go);
}

bool TouchControls::Find() {
    auto* stick = FindObjectOfType<game::TavikMoveStick>();
    auto* pad = FindObjectOfType<game::TavikTouchpad>();
    moveStick = stick && stick->gameObject()->activeInHierarchy() ? stick->gameObject() : nullptr;
    lookPad = pad && pad->gameObject()->activeInHierarchy() ? pad->gameObject() : nullptr;
    // Cleared first, so that a button no longer active is not kept from an earlier search.
    lockButton = fireButton = grenadeButton = jumpButton = nullptr;
    // The buttons by what they press: the virtual button of their name; the lock button presses
    // none and calls the stick's lock instead.
    for (game::TavikButtonHandler* b : FindObjectsOfType<game::TavikButtonHandler>()) {
        GameObject* go = b->gameObject();
        if (!go->activeInHierarchy()) continue;
        if (b->Name == "Fire1")
            fireButton = go;
        else if (b->Name == "Submit")
            grenadeButton = go;
        else if (b->Name == "Jump")
            jumpButton = go;
        else if (b->Name.empty())
            for (const auto& call : b->onDown.entries)
                if (call.method == "OnLockDown") lockButton = go;
    }
    if (stick) {
        // A full push: the knob's travel of 50 toolkit units, on the screen.
        const Vector2 c = ui::UICamera::WorldToScreen(stick->transform()->position(), stick->gameObject());
        const Vector2 e =
            ui::UICamera::WorldToScreen(stick->transform()->TransformPoint({50, 0, 0}), stick->gameObject());
        // The floor of 8 keeps the radius from shrinking to nothing when the two points fall
        // together.
        stickRadius = std::max(8.0f, Vector2::Distance(c, e));
    }
    if (pad) {
        const auto* w = pad->GetComponent<ui::UIWidget>();
        const Vector2 half = w ? w->localSize() * 0.5f : Vector2(100, 100);
        const Vector2 a = ui::UICamera::WorldToScreen(pad->transform()->TransformPoint({-half.x, -half.y, 0}),
                                                      pad->gameObject());
        const Vector2 b = ui::UICamera::WorldToScreen(pad->transform()->TransformPoint({half.x, half.y, 0}),
                                                      pad->gameObject());
        // Sorted on each axis, since the projected corners may swap: (600, 500) and (900, 100)
        // give a minimum of (600, 100).
        lookPadMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
        lookPadMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The grenade and jump buttons may be null even when this is true.
    return Complete();
}

}  // namespace tavik
