/*
 * Scales the edited control from a corner handle. Each drag event asks Grows for a direction and
 * changes the target's scale by one fixed step. IsSelected tells the selection helper that a
 * handle is held, which keeps the box open while the control itself is no longer picked.
 */
#include "hud/TavikDotScaler.h"

#include <algorithm>

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "hud/TavikCustomObjectHelper.h"

using namespace engine;

namespace game {

// Left handles need both axes to agree, right handles just one: a drag of (3, -1) grows from
// TOPRIGHT, while (-3, -1) shrinks from TOPLEFT.
bool TavikDotScaler::Grows(DotScalertype type, float dx, float dy) {
    switch (type) {
        case DotScalertype::BOTLEFT:
            return dx <= 0 && dy <= 0;
        case DotScalertype::BOTRIGHT:
            return dx > 0 || dy < 0;
        case DotScalertype::TOPLEFT:
            return dx <= 0 && dy >= 0;
        case DotScalertype::TOPRIGHT:
            return dx > 0 || dy > 0;
    }
    return false;
}

void TavikDotScaler::OnSelect(bool selected) {
    IsSelected = selected;
    UlqDebug::Log({"Dot OnSelect : ", selected});
    // Letting go of the handle ends editing unless a control is still picked.
    if (!selected && helper && !helper->selectingObject) helper->edittingObject = nullptr;
}

void TavikDotScaler::OnDrag(Vector2 delta) {
    IsSelected = true;
    increaseScale = Grows(Type, delta.x, delta.y);
    isDragging = true;
    if (!target) return;
    // The step ignores the drag's length, so deltas of (1, 0) and (40, 0) on a right handle grow
    // the control equally.
    float s = target->transform()->localScale().x + (increaseScale ? kStep : -kStep);
    s = std::clamp(s, kMinScale, kMaxScale);
    target->transform()->SetLocalScale({s, s, 1});
}

void TavikDotScaler::OnDragEnd() {
    UlqDebug::Log("OnDragEnd");
    // IsSelected stays set here; OnSelect or the helper's SelectObject clears it.
    isDragging = false;
}

void TavikDotScaler::OnOnDragStart() {
    UlqDebug::Log("OnOnDragStart");
}

void TavikDotScaler::Update() {
    if (isDragging) UlqDebug::CLog({"increaseScale =", increaseScale});
}

}  // namespace game

using engine::Behaviour;
using game::TavikDotScaler;
TAVIK_REGISTER(TavikDotScaler, Behaviour) {
    c.Field("Type", &TavikDotScaler::Type);
    c.Method("OnSelect", &TavikDotScaler::OnSelect);
    c.Method("OnDrag", &TavikDotScaler::OnDrag);
    c.Method("OnDragEnd", &TavikDotScaler::OnDragEnd);
    c.Method("OnOnDragStart", &TavikDotScaler::OnOnDragStart);
}
