/*
 * Registers the four filming settings under their field names with the engine's serialization, and
 * adds no behaviour to the component.
 */
#include "devtools/TrailerManager.h"

#include "engine/Serialize.h"

using engine::Behaviour;
using game::TrailerManager;
TAVIK_REGISTER(TrailerManager, Behaviour) {
    c.Field("TimeScale", &TrailerManager::TimeScale);
    c.Field("FlyCameraSpeed", &TrailerManager::FlyCameraSpeed);
    c.Field("FlyCameraSensitive", &TrailerManager::FlyCameraSensitive);
    c.Field("DisableCameraShake", &TrailerManager::DisableCameraShake);
}
