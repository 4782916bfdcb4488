/*
 * Makes one marker for the object it sits on and switches that marker on and off afterwards. Start
 * clones the prefab, fills the clone through SetData, then either lists this creator with the
 * mission manager or hides the marker. The marker reference is set only there, so before Start, or
 * when the prefab does not load, showing and hiding change no object and the marker counts as
 * inactive.
 */
#include "hud/IndicatorCreator.h"

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "hud/GUIManager.h"
#include "hud/HUDIndicator.h"
#include "hud/HudHelpers.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"

using namespace engine;

namespace game {

void IndicatorCreator::Start() {
    GameObject* proto = Resources::Load<GameObject>(kPrefab);
    if (!proto) return;
    IGUIManager* gui = IGUIManager::Instance();
    GameObject* root = gui ? gui->IndicatorRoot() : nullptr;
    // Without a HUD or a marker root the clone gets no parent.
    GameObject* go = Instantiate(proto, root ? root->transform() : nullptr);
    go->SetName(gameObject()->name() + "_indicator");
    // Set after parenting, so the marker adds no scale of its own to that of the root.
    go->transform()->SetLocalScale({1, 1, 1});
    std::string visible = visible_icon_sprite_name.empty() ? "indicator" : visible_icon_sprite_name;
    std::string offscreen =
        ofscreen_icon_sprite_name.empty() ? "ofscreen_indicator" : ofscreen_icon_sprite_name;
    // The suffix is added after the defaults are filled in, so it applies to both kinds of name:
    // an empty name becomes "indicator_red" and "boss" becomes "boss_red".
    if (IsEnemy) {
        visible += "_red";
        offscreen += "_red";
    }
    if (HUDIndicator* marker = go->GetComponent<HUDIndicator>()) {
        m_HUDIndicator = marker;
        // The description is localized once, here, while the target is handed over as a transform
        // that the marker can follow.
        marker->SetData(transform(), visible, offscreen, hud::Text(text), ShowDistance, heightOffset);
    }
    if (ShowOnStart) {
        if (IGameManager* gm = hud::Manager())
            gm->AddListShowingIndicator(this);
        else
            LogMissingOnce("GameManager (target markers)",
                           "no mission manager: target markers are not listed");
    } else {
        // A marker that starts hidden is not listed with the manager until ShowIndicator is
        // called.
        HideIndicator();
    }
}

void IndicatorCreator::ShowIndicator() {
    if (IGameManager* gm = hud::Manager()) gm->AddListShowingIndicator(this);
    if (m_HUDIndicator) m_HUDIndicator->gameObject()->SetActive(true);
}

// Switches off the marker object only; the manager's list is not touched here.
void IndicatorCreator::HideIndicator() {
    if (m_HUDIndicator) m_HUDIndicator->gameObject()->SetActive(false);
}

bool IndicatorCreator::IsIndicatorActive() const {
    return m_HUDIndicator && m_HUDIndicator->gameObject()->activeInHierarchy();
}

}  // namespace game

using engine::Behaviour;
using game::IndicatorCreator;
TAVIK_REGISTER(IndicatorCreator, Behaviour) {
    c.Field("visible_icon_sprite_name", &IndicatorCreator::visible_icon_sprite_name);
    c.Field("ofscreen_icon_sprite_name", &IndicatorCreator::ofscreen_icon_sprite_name);
    c.Field("IsEnemy", &IndicatorCreator::IsEnemy);
    c.Field("text", &IndicatorCreator::text);
    c.Field("ShowDistance", &IndicatorCreator::ShowDistance);
    c.Field("ShowOnStart", &IndicatorCreator::ShowOnStart);
    c.Field("heightOffset", &IndicatorCreator::heightOffset);
    c.Method("ShowIndicator", &IndicatorCreator::ShowIndicator);
    c.Method("HideIndicator", &IndicatorCreator::HideIndicator);
}
