#include "devtools/TavikTestingGUIHelper.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupBase.h"
#include "foundation/PopupManager.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using namespace engine;

void TavikTestingGUIHelper::Awake() {
    ConfigManager::ReadBuiltInConfigs();
}

void TavikTestingGUIHelper::Update() {
    if (Input::GetKeyDown(KeyCode::LeftControl)) DestroyAllPopups();
}

void TavikTestingGUIHelper::DestroyAllPopups() {
    PopupManager* pm = PopupManager::instance();
    if (!pm) return;
    Transform* t = pm->transform();
    std::vector<GameObject*> children;
    for (int i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
    // Off the list as well: the objects go only at the end of the frame, and the back key must
    // not reach a popup that is already on its way out.
    for (GameObject* go : children) {
        if (PopupBase* popup = go->GetComponent<PopupBase>()) pm->RemovePopup(popup);
        engine::Destroy(go);
    }
}

namespace {

// An agent of a team that fights the player: neither of the player's team nor allied with it (the
// soldiers at the player's side live on).
bool FightsThePlayer(GameObject* go, IHealthScript* health) {
    ITargetScript* record = health->myTargetScript();
    if (!record) record = go->GetComponent<ITargetScript>();
    if (!record) return true;
    if (record->myTeamID() == names::kPlayerTeam) return false;
    const std::vector<int>& allies = record->alliedTeamsIDs();
    return std::find(allies.begin(), allies.end(), names::kPlayerTeam) == allies.end();
}

}  // namespace

void TavikTestingGUIHelper::KillAllAI() {
    for (IBaseScript* agent : FindObjectsOfType<IBaseScript>()) {
        GameObject* go = GameObjectOf(agent);
        IHealthScript* health = go ? go->GetComponent<IHealthScript>() : nullptr;
        if (!health || !FightsThePlayer(go, health)) continue;
        UlqDebug::Log("Kill AI :" + go->name());
        health->NormalKill();
    }
    for (IAIHelicopter* helicopter : FindObjectsOfType<IAIHelicopter>()) helicopter->Destroy(true);
}

}  // namespace game

using engine::Behaviour;
using game::TavikTestingGUIHelper;
TAVIK_REGISTER(TavikTestingGUIHelper, Behaviour) {
    c.Method("KillAllAI", &TavikTestingGUIHelper::KillAllAI);
}
