/*
 * Tells the game manager that the mission is won when a player's collider enters, and does nothing
 * without a manager.
 */
#include "mission/WinBox.h"

#include "engine/Serialize.h"
#include "mission/MissionBoxes.h"
#include "missionapi/IMission.h"

namespace game {

void WinBox::OnTriggerEnter(engine::Collider* other) {
    if (!boxes::PlayerOf(other)) return;
    if (IGameManager* gm = IGameManager::Instance()) gm->OnWin();
}

}  // namespace game

using engine::Behaviour;
using game::WinBox;

TAVIK_REGISTER(WinBox, Behaviour) {}
