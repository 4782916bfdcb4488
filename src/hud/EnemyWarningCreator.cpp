/*
 * Builds one marker from the shared template under the HUD's indicator root, gives it this object
 * as target and keeps a reference through which it can be shown or hidden later.
 */
#include "hud/EnemyWarningCreator.h"

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "hud/EnemyWarningIndicator.h"
#include "hud/GUIManager.h"

using namespace engine;

namespace game {

void EnemyWarningCreator::Start() {
    GameObject* proto = Resources::Load<GameObject>(GUIManager::kEnemyWarningIndicatorPrefab);
    if (!proto) return;
    IGUIManager* gui = IGUIManager::Instance();
    GameObject* root = gui ? gui->IndicatorRoot() : nullptr;
    // With no HUD or no indicator root the marker is created without a parent.
    GameObject* go = Instantiate(proto, root ? root->transform() : nullptr);
    go->SetName(gameObject()->name() + "_EnemyWarningindicator");
    go->transform()->SetLocalScale({1, 1, 1});
    EnemyWarningIndicator* marker = go->GetComponent<EnemyWarningIndicator>();
    if (!marker) return;
    mEnemyWarningIndicator = marker;
    // With ShowOnStart off the marker is still filled in below and waits, inactive, for
    // ShowIndicator.
    go->SetActive(ShowOnStart);
    // The null script means there is no gun to watch, so a ceasefire does not hide this marker.
    marker->SetData(transform(), nullptr, heightOffset, text, ShowDistance, BigIndicator);
}

// Also needed after the target was inactive for a while: the marker then switches its own object
// off, and its Update has no step that switches it on again.
void EnemyWarningCreator::ShowIndicator() {
    if (mEnemyWarningIndicator) mEnemyWarningIndicator->gameObject()->SetActive(true);
}

void EnemyWarningCreator::HideIndicator() {
    if (mEnemyWarningIndicator) mEnemyWarningIndicator->gameObject()->SetActive(false);
}

}  // namespace game

using engine::Behaviour;
using game::EnemyWarningCreator;
TAVIK_REGISTER(EnemyWarningCreator, Behaviour) {
    c.Field("text", &EnemyWarningCreator::text);
    c.Field("ShowDistance", &EnemyWarningCreator::ShowDistance);
    c.Field("ShowOnStart", &EnemyWarningCreator::ShowOnStart);
    c.Field("heightOffset", &EnemyWarningCreator::heightOffset);
    c.Field("BigIndicator", &EnemyWarningCreator::BigIndicator);
    c.Method("ShowIndicator", &EnemyWarningCreator::ShowIndicator);
    c.Method("HideIndicator", &EnemyWarningCreator::HideIndicator);
}
