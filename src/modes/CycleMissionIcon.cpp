/*
 * Fills one mission tile from the player's farm record and the farm mission table, and passes a
 * tap on to the cycle popup. Icons under one parent act as a radio group: a tap clears the
 * highlight of them all, then lights its own. Init has to run before a tap, because the popup
 * receives the index stored there.
 */
#include "modes/CycleMissionIcon.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "menu/MenuHelpers.h"
#include "modes/PopupCycleInfo.h"
#include "modes/SideModeHelpers.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

void CycleMissionIcon::Init(int index, const std::string& name) {
    _index = index;
    _SceneName = name;
    const GamerInfo* g = sidemodes::Profile();
    // Without a profile the mission counts as not done.
    _done = g && g->CheckFarmStatus(index);
    menu::SetActive(SelectEffect, false);
    const auto& table = ConfigManager::instance().FarmMissionCfgList();
    // An index outside the table leaves the picture as it was; the done mark is still set.
    if (table && index >= 0 && index < static_cast<int>(table->size()))
        sidemodes::SetSprite(_missionBkg, (*table)[static_cast<std::size_t>(index)].SceneName);
    menu::SetActive(_doneSprite, _done);
}

void CycleMissionIcon::OnClick() {
    PopupCycleInfo* popup = PopupCycleInfo::instance().get();
    if (popup) popup->_missionIndex = _index;
    // Taken from the object's name, not from _SceneName, and set even when no popup is open.
    PopupCycleInfo::SceneName() = gameObject()->name();
    if (Transform* parent = transform()->parent())
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* icon = parent->GetChild(i)->gameObject()->GetComponent<CycleMissionIcon>())
                icon->Unselect();
    // Has to follow the loop, which unselects this icon too.
    menu::SetActive(SelectEffect, true);
}

void CycleMissionIcon::Unselect() {
    menu::SetActive(SelectEffect, false);
}

}  // namespace game

using game::CycleMissionIcon;
TAVIK_REGISTER(CycleMissionIcon, engine::Behaviour) {
    c.Field("_index", &CycleMissionIcon::_index);
    c.Field("SelectEffect", &CycleMissionIcon::SelectEffect);
    c.Field("_missionBkg", &CycleMissionIcon::_missionBkg);
    c.Field("_doneSprite", &CycleMissionIcon::_doneSprite);
    c.Method("OnClick", &CycleMissionIcon::OnClick);
}
