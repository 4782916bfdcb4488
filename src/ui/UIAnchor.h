#pragma once
// Places its object at a side or corner of a container (a widget or panel; the screen when none),
// plus relativeOffset (shares of the container's size) and pixelOffset (virtual pixels). With
// runOnlyOnce it places once, at Start, and turns itself off.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ui {

class UIAnchor : public engine::Behaviour {
public:
    enum class Side {
        BottomLeft = 0,
        Left = 1,
        TopLeft = 2,
        Top = 3,
        TopRight = 4,
        Right = 5,
        BottomRight = 6,
        Bottom = 7,
        Center = 8
    };

    engine::Ref<engine::GameObject> container;
    Side side = Side::Center;
    bool runOnlyOnce = true;
    engine::Vector2 relativeOffset;
    engine::Vector2 pixelOffset;

    // Places the object now.
    void Apply();
    void Start() override;
    void Update() override;
};

}  // namespace ui
