#pragma once
// A control copy of the layout editor: it follows the finger that drags it, and tells the
// selection when it is picked and released.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class TavikCustomObjectHelper;

class TavikCustomDragObject : public engine::Behaviour {
public:
    engine::Ref<TavikCustomObjectHelper> helper;

    void OnSelect(bool selected);
    void OnDrag(engine::Vector2 delta);
};

}  // namespace game
