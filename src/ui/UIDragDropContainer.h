#pragma once
// A drop target: an item released over it (or over anything below it) becomes a child of
// reparentTarget (of this object when unset).
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace ui {

class UIDragDropContainer : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> reparentTarget;
};

}  // namespace ui
