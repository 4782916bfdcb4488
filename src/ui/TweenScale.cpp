/*
 * Blends the object's local scale and, on request, asks the table above it to lay itself out again
 * as the size changes.
 */
#include "ui/TweenScale.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UITable.h"

using namespace engine;

namespace ui {

Vector3 TweenScale::value() const {
    return transform()->localScale();
}

void TweenScale::SetValue(const Vector3& v) {
    transform()->SetLocalScale(v);
}

void TweenScale::OnUpdate(float f, bool) {
    // Not clamped: from 1 to 2, a factor of 1.1 gives 2.2 - 0.1 = 2.1.
    SetValue(from * (1.0f - f) + to * f);
    if (updateTable)
        for (Transform* t = transform()->parent(); t; t = t->parent())
            if (auto* table = t->gameObject()->GetComponent<UITable>()) {
                // Only the nearest table above is flagged; the search starts at the parent, so a
                // table on this object itself is passed over.
                table->repositionNow = true;
                break;
            }
}

TweenScale* TweenScale::Begin(GameObject* go, float duration, const Vector3& scale) {
    auto* t = UITweener::Begin<TweenScale>(go, duration);
    if (!t) return nullptr;
    t->from = t->value();
    t->to = scale;
    t->FinishBegin();
    return t;
}

}  // namespace ui

using ui::TweenScale;
TAVIK_REGISTER(TweenScale, ui::UITweener) {
    c.Field("from", &TweenScale::from);
    c.Field("to", &TweenScale::to);
    c.Field("updateTable", &TweenScale::updateTable);
}
