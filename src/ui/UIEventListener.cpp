/*
 * Turns an object's touch events into calls of assignable functions. Get finds or adds the
 * listener, and each On method then forwards its event to the matching hook with this object as
 * the first argument. An event is dropped when its hook is empty or the listener is inactive or
 * disabled.
 */
#include "ui/UIEventListener.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"

using namespace engine;

namespace ui {

// Repeated calls for one object give the same listener, so assigning a hook replaces what an
// earlier caller put there. A null object gives null.
UIEventListener* UIEventListener::Get(GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<UIEventListener>()) return l;
    return go->AddComponent<UIEventListener>();
}

// Hooks are copied before the call: a hook may replace itself.
void UIEventListener::OnClick() {
    if (auto f = onClick; f && isActiveAndEnabled()) f(gameObject());
}
void UIEventListener::OnPress(bool pressed) {
    if (auto f = onPress; f && isActiveAndEnabled()) f(gameObject(), pressed);
}
void UIEventListener::OnSelect(bool selected) {
    if (auto f = onSelect; f && isActiveAndEnabled()) f(gameObject(), selected);
}
void UIEventListener::OnDragStart() {
    if (auto f = onDragStart; f && isActiveAndEnabled()) f(gameObject());
}
void UIEventListener::OnDrag(Vector2 delta) {
    if (auto f = onDrag; f && isActiveAndEnabled()) f(gameObject(), delta);
}
void UIEventListener::OnDragEnd() {
    if (auto f = onDragEnd; f && isActiveAndEnabled()) f(gameObject());
}
void UIEventListener::OnDrop(GameObject* dropped) {
    if (auto f = onDrop; f && isActiveAndEnabled()) f(gameObject(), dropped);
}

}  // namespace ui

using ui::UIEventListener;
TAVIK_REGISTER(UIEventListener, Behaviour) {
    c.Method("OnClick", &UIEventListener::OnClick);
    c.Method("OnPress", &UIEventListener::OnPress);
    c.Method("OnSelect", &UIEventListener::OnSelect);
    c.Method("OnDragStart", &UIEventListener::OnDragStart);
    c.Method("OnDrag", &UIEventListener::OnDrag);
    c.Method("OnDragEnd", &UIEventListener::OnDragEnd);
    c.Method("OnDrop", &UIEventListener::OnDrop);
}
