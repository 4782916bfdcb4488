/*
 * Searches for the drag root anew on each call; null, without a world or an active marker, leaves
 * dragged items under their own parent.
 */
#include "ui/UIDragDropRoot.h"

#include "engine/Serialize.h"
#include "engine/World.h"

using namespace engine;

namespace ui {

Transform* UIDragDropRoot::root() {
    if (!World::HasCurrent()) return nullptr;
    for (auto* r : FindObjectsOfType<UIDragDropRoot>())
        if (r->isActiveAndEnabled()) return r->transform();
    return nullptr;
}

}  // namespace ui

using ui::UIDragDropRoot;
TAVIK_REGISTER(UIDragDropRoot, Behaviour) {}
