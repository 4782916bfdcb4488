/*
 * Opens and closes the developer's level menu and passes its buttons on to the mission manager.
 * One slot per World holds the open menu; Create fills it and DestroyPopup empties it. Both deal
 * with the look pads, and the menu remembers which ones it switched off so that OnDestroy can
 * restore them if it goes away without DestroyPopup.
 */
#include "devtools/MenuInGamePopup.h"

#include <string>
#include <utility>

#include "devtools/DevToolsHelpers.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/PopupManager.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using namespace engine;

Ref<MenuInGamePopup>& MenuInGamePopup::instance() {
    return World::Current().Singleton<MenuInGamePopup>();
}

MenuInGamePopup* MenuInGamePopup::Create() {
    if (instance()) DestroyPopup();
    GameObject* original = Resources::Load<GameObject>(kTemplate);
    MenuInGamePopup* menu = original ? original->GetComponent<MenuInGamePopup>() : nullptr;
    if (!menu) {
        UlqDebug::LogError(std::string("MenuInGamePopup: no menu template at ") + kTemplate);
        return nullptr;
    }
    GameObject* go = Instantiate(original);
    menu = go->GetComponent<MenuInGamePopup>();
    instance() = menu;
    // Runs after the old menu was closed, since closing switches the pads on again.
    for (Behaviour* pad : devtools::LookPads()) {
        pad->SetEnabled(false);
        menu->padsOff_.emplace_back(pad);
    }
    if (menu->padsOff_.empty())
        UlqDebug::LogWarning("MenuInGamePopup: no look pad in this scene to switch off");
    if (PopupManager* pm = PopupManager::instance())
        pm->Add(go, Vector3());
    else
        UlqDebug::LogWarning("MenuInGamePopup: no popup manager in this scene; the menu stays at the top");
    go->transform()->SetLocalScale(Vector3(1, 1, 1));
    UlqDebug::Log("Create Menu ingame");
    return menu;
}

void MenuInGamePopup::DestroyPopup() {
    for (Behaviour* pad : devtools::LookPads()) pad->SetEnabled(true);
    Ref<MenuInGamePopup>& slot = instance();
    if (MenuInGamePopup* menu = slot.get()) {
        // Emptied first, so that the closing menu's OnDestroy restores nothing. Should it run
        // after Create has opened the next menu, it would otherwise switch that menu's pads on
        // again.
        menu->padsOff_.clear();
        engine::Destroy(menu->gameObject());
    }
    slot = nullptr;
}

void MenuInGamePopup::OnDestroy() {
    // Pads that are gone, or whose object is about to go, are left alone.
    for (const Ref<Behaviour>& pad : padsOff_)
        if (pad && !pad->gameObject()->destroyPending()) pad->SetEnabled(true);
    padsOff_.clear();
}

void MenuInGamePopup::OnSelectLevel(int level) {
    IGameManager* gm = IGameManager::Instance();
    if (!gm)
        return LogMissingOnce("MenuInGamePopup.GameManager",
                              "no mission manager: the level menu loads nothing");
    // The buttons count from 1, the scenes from 0: button 28 loads index 27.
    gm->LoadLevel(level - 1);
}

void MenuInGamePopup::OnResetClick() {
    IGameManager* gm = IGameManager::Instance();
    if (!gm)
        return LogMissingOnce("MenuInGamePopup.GameManager",
                              "no mission manager: the level menu kills nobody");
    gm->OnMainPlayDie(nullptr, false);
}

}  // namespace game

namespace {

// K runs from 0, so K = 0 registers "OnSelectLevel1", bound to OnSelectLevelK<1>.
template <int... K>
void AddLevelButtons(engine::ClassBuilder<game::MenuInGamePopup>& c, std::integer_sequence<int, K...>) {
    (c.Method("OnSelectLevel" + std::to_string(K + 1), &game::MenuInGamePopup::OnSelectLevelK<K + 1>), ...);
}

}  // namespace

using engine::Behaviour;
using game::MenuInGamePopup;
TAVIK_REGISTER(MenuInGamePopup, Behaviour) {
    AddLevelButtons(c, std::make_integer_sequence<int, MenuInGamePopup::kLevelButtons>());
    c.Method("OnSelectLevel", &MenuInGamePopup::OnSelectLevel);
    c.Method("OnResetClick", &MenuInGamePopup::OnResetClick);
    c.Method("OnCloseClick", &MenuInGamePopup::OnCloseClick);
}
