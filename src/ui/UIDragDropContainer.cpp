/*
 * Registers the drop target's one field; UIDragDropItem does the reparenting.
 */
#include "ui/UIDragDropContainer.h"

#include "engine/Serialize.h"

using namespace engine;
using ui::UIDragDropContainer;
TAVIK_REGISTER(UIDragDropContainer, Behaviour) {
    c.Field("reparentTarget", &UIDragDropContainer::reparentTarget);
}
