#pragma once
// Runs its list on its first frame when the mission is of the given mode (and, for weekly events,
// of the given event). Level scenes switch objects on or off per mode with it.
#include "engine/Component.h"
#include "engine/Events.h"
#include "foundation/GameEnums.h"

namespace game {

class GameModeTrigger : public engine::Behaviour {
public:
    MISSION_TYPE MissionType = MISSION_TYPE::WEEKLY_EVENT;
    WEEKLY_EVENT WeeklyEventType = WEEKLY_EVENT::GRENADE_ONLY;
    engine::CallbackList OnCorrectGameModeEvent;

    void Start() override;
};

}  // namespace game
