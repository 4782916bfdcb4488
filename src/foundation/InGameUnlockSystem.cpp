/*
 * Registers the three unlock masks as named fields of the component, so that serialized scene data
 * can set them.
 */
#include "foundation/InGameUnlockSystem.h"

#include "engine/Serialize.h"

using engine::Behaviour;
using game::InGameUnlockSystem;

TAVIK_REGISTER(InGameUnlockSystem, Behaviour) {
    c.Field("GunBasicUnlock", &InGameUnlockSystem::GunBasicUnlock);
    c.Field("GunAdvanceUnlock", &InGameUnlockSystem::GunAdvanceUnlock);
    c.Field("CharacterUnlock", &InGameUnlockSystem::CharacterUnlock);
}
