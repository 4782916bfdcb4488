#include "net/startup/StartupHooks.h"

namespace game {

StartupHooks& StartupHooks::Current() { return engine::World::Current().GetSystem<StartupHooks>(); }

}  // namespace game
