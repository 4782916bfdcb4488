/*
 * Builds a registry entry by storing the given number, team, transform and script unchanged.
 */
#include "missionapi/MissionTypes.h"

#include "missionapi/IDamageModel.h"

namespace game {

Target::Target(int identity, int id, engine::Transform* transformToAdd, ITargetScript* script)
    : uniqueIdentifier(identity), teamID(id), transform(transformToAdd), targetScript(script) {}

}  // namespace game
