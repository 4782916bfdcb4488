/*
 * Compares the running mission's mode with the component's own once at the start, and registers
 * the fields under the names by which scenes store them.
 */
#include "mission/GameModeTrigger.h"

#include "engine/Serialize.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"

namespace game {

void GameModeTrigger::Start() {
    IGameManager* gm = IGameManager::Instance();
    if (!gm) {
        LogMissingOnce("GameManager", "no mission manager in the scene: game-mode triggers stay off");
        return;
    }
    if (gm->MissionType() != MissionType) return;
    // The event matters for weekly missions only; in other modes its default value has no effect.
    if (MissionType == MISSION_TYPE::WEEKLY_EVENT && gm->WeeklyEventType() != WeeklyEventType) return;
    OnCorrectGameModeEvent.Execute();
}

}  // namespace game

using engine::Behaviour;
using game::GameModeTrigger;

TAVIK_REGISTER(GameModeTrigger, Behaviour) {
    c.Field("MissionType", &GameModeTrigger::MissionType);
    c.Field("WeeklyEventType", &GameModeTrigger::WeeklyEventType);
    c.Field("OnCorrectGameModeEvent", &GameModeTrigger::OnCorrectGameModeEvent);
}
