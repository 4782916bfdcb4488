/*
 * Looks up the run's state through the current World.
 */
#include "missionapi/BaseModeRun.h"

namespace game {

BaseModeRun* BaseModeRun::Current() {
    // Nothing is cached here, so a later World gives its own.
    return engine::World::HasCurrent() ? &engine::World::Current().GetSystem<BaseModeRun>() : nullptr;
}

}  // namespace game
