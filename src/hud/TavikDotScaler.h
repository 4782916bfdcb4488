#pragma once
// One corner handle of the layout editor's selection box: each drag event on it scales the edited
// control by one step of 0.03, up when the drag points outward from its corner, within 0.5 to 2.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class TavikCustomObjectHelper;

class TavikDotScaler : public engine::Behaviour {
public:
    enum class DotScalertype : int { BOTLEFT = 0, BOTRIGHT = 1, TOPLEFT = 2, TOPRIGHT = 3 };
    static constexpr float kStep = 0.03f;
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 2.0f;

    DotScalertype Type = DotScalertype::BOTLEFT;
    bool IsSelected = false;
    engine::Ref<TavikCustomObjectHelper> helper;
    engine::Ref<engine::GameObject> target;
    bool isDragging = false;
    bool increaseScale = true;

    // Whether a drag of (dx, dy) (right and up positive) grows the control from this corner.
    static bool Grows(DotScalertype type, float dx, float dy);

    void Init(TavikCustomObjectHelper* selection) { helper = selection; }
    void SetTargetObject(engine::GameObject* go) { target = go; }
    void OnSelect(bool selected);
    void OnDrag(engine::Vector2 delta);
    void OnDragEnd();
    void OnOnDragStart();

    void Update() override;
};

}  // namespace game
