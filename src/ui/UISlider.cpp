/*
 * Sets a progress bar's value from the touch position, with presses and drags both ending in
 * FollowTouch.
 */
#include "ui/UISlider.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "ui/UICamera.h"
#include "ui/UIEventListener.h"
#include "ui/UITouchCollider.h"

using namespace engine;

namespace ui {

void UISlider::Start() {
    UIProgressBar::Start();
    UIWidget* bg = backgroundWidget.get();
    // A background on the slider's own object needs no hook, as its touches already reach OnPress
    // and OnDrag.
    if (!bg || bg->gameObject() == gameObject() || !bg->GetComponent<UITouchCollider>()) return;
    // Touches on the background set the value too; earlier hooks keep running.
    UIEventListener* l = UIEventListener::Get(bg->gameObject());
    // The hooks live on the background's listener and may outlast the slider, so they hold a Ref
    // and test it before each call.
    Ref<UISlider> self(this);
    auto press = l->onPress;
    l->onPress = [self, press](GameObject* go, bool down) {
        if (press) press(go, down);
        if (self) self->OnPress(down);
    };
    auto drag = l->onDrag;
    l->onDrag = [self, drag](GameObject* go, Vector2 d) {
        if (drag) drag(go, d);
        if (self) self->OnDrag(d);
    };
}

void UISlider::FollowTouch() {
    if (!isActiveAndEnabled()) return;
    SetValue(ScreenToValue(UICamera::lastTouchPosition()));
}

void UISlider::OnPress(bool pressed) {
    if (pressed) FollowTouch();
}

// The delta is ignored: the value comes from the absolute touch position, so errors don't build up
// over a drag.
void UISlider::OnDrag(Vector2) {
    FollowTouch();
}

}  // namespace ui

using ui::UISlider;
TAVIK_REGISTER(UISlider, ui::UIProgressBar) {
    c.Method("OnPress", &UISlider::OnPress);
    c.Method("OnDrag", &UISlider::OnDrag);
}
