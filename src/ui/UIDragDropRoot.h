#pragma once
// Marks the object that dragged items travel under while they are dragged (the first enabled one).
#include "engine/Component.h"

namespace ui {

class UIDragDropRoot : public engine::Behaviour {
public:
    static engine::Transform* root();
};

}  // namespace ui
