/*
 * Passes an object's presses and drags on to a scroll view, looked up again for each event, so
 * reparenting the object takes effect at once.
 */
#include "ui/UIDragScrollView.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIScrollView.h"

using namespace engine;

namespace ui {

// The assigned field wins; otherwise the search starts at this object itself.
UIScrollView* UIDragScrollView::target() const {
    if (scrollView) return scrollView.get();
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* sv = t->gameObject()->GetComponent<UIScrollView>()) return sv;
    return nullptr;
}

void UIDragScrollView::OnPress(bool pressed) {
    if (!isActiveAndEnabled()) return;
    // With no scroll view found, the event is dropped.
    if (UIScrollView* sv = target()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    if (!isActiveAndEnabled()) return;
    if (UIScrollView* sv = target()) sv->Drag(delta);
}

}  // namespace ui

using ui::UIDragScrollView;
TAVIK_REGISTER(UIDragScrollView, Behaviour) {
    c.Field("scrollView", &UIDragScrollView::scrollView);
    c.Method("OnPress", &UIDragScrollView::OnPress);
    c.Method("OnDrag", &UIDragScrollView::OnDrag);
}
