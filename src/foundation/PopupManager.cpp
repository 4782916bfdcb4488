/*
 * Finds the scene's manager, stacks new popups above the open ones and routes the back key to the
 * newest. Add places the object and appends its popup to the open list; the popup's own back
 * handler is expected to lead to RemovePopup, which takes it off. The list holds Refs that turn
 * null when a popup is destroyed, so its readers test an entry before using it.
 */
#include "foundation/PopupManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/PopupBase.h"
#include "ui/UIPanel.h"

using namespace engine;

namespace game {

PopupManager* PopupManager::instance() {
    if (!World::HasCurrent()) return nullptr;
    Ref<PopupManager>& slot = World::Current().Singleton<PopupManager>();
    // An empty slot also means that the cached manager was destroyed, so the search runs again; a
    // failed search is not cached.
    if (!slot) {
        GameObject* go = GameObject::Find(kObjectName);
        PopupManager* m = go ? go->GetComponent<PopupManager>() : nullptr;
        if (!m) return nullptr;
        slot = m;
        if (!m->camPopup) m->camPopup = go->GetComponentInParent<Camera>();
    }
    return slot.get();
}

void PopupManager::Awake() {
    // Popups left in the scene are not open popups.
    Transform* t = transform();
    // The children are collected first, so that destroying them cannot disturb the walk by index.
    std::vector<GameObject*> children;
    for (int i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
    for (GameObject* c : children) engine::Destroy(c);
    _listCurrentPopup.clear();
}

bool PopupManager::GunPickerOpen() const {
    return std::any_of(_listCurrentPopup.begin(), _listCurrentPopup.end(), [](const Ref<PopupBase>& p) {
        return p && p->gameObject()->GetComponent(kGunPickerClass) != nullptr;
    });
}

void PopupManager::Add(GameObject* obj, Vector3 position, bool /*setLayer*/) {
    if (!obj) return;
    // With no panels the new popup gets depth 11; with panels at 11 and 14 it gets 15. The scan
    // must come before SetParent, or the new popup's own panels would count too.
    int depth = 10;
    for (ui::UIPanel* p : gameObject()->GetComponentsInChildren<ui::UIPanel>(true)) {
        if (p->gameObject()->GetComponent(kTutorialPopupClass)) continue;
        depth = std::max(depth, p->depth);
    }
    const bool pickerOpen = GunPickerOpen();
    obj->transform()->SetParent(transform(), false);
    obj->transform()->SetLocalPosition({position.x, position.y, 0});
    ui::UIPanel* panel = obj->GetComponent<ui::UIPanel>();
    if (panel && !obj->GetComponent(kTutorialPopupClass)) panel->depth = depth + 1;
    if (PopupBase* popup = obj->GetComponent<PopupBase>()) _listCurrentPopup.emplace_back(popup);
    else Log::Warn("PopupManager: {} carries no popup component", obj->name());
    if (panel && pickerOpen && !obj->GetComponent(kGunPickerClass)) panel->sortingOrder = 100;
}

void PopupManager::RemovePopup(PopupBase* popup) {
    // Without this check a null would match, and erase, the first entry whose object is gone.
    if (!popup) return;
    auto it = std::find_if(_listCurrentPopup.begin(), _listCurrentPopup.end(),
                           [&](const Ref<PopupBase>& p) { return p.get() == popup; });
    if (it != _listCurrentPopup.end()) _listCurrentPopup.erase(it);
}

void PopupManager::CallBackOnBackButtonClick() {
    // Entries whose objects are gone (a destroyed popup) are dropped first.
    while (!_listCurrentPopup.empty() && !_listCurrentPopup.back()) _listCurrentPopup.pop_back();
    if (_listCurrentPopup.empty()) return;
    _listCurrentPopup.back()->OnBackBtnClick();
}

void PopupManager::RemoveAllPopup() {
    // A handler may close its popup and so erase from the live list, hence the walk over a copy.
    // The copy holds Refs, so a popup destroyed by an earlier handler is skipped.
    std::vector<Ref<PopupBase>> copy = _listCurrentPopup;
    for (Ref<PopupBase>& p : copy)
        if (p) p->OnBackBtnClick();
    _listCurrentPopup.clear();
}

// Looks at the manager's direct children, not the open list, so an active child without a popup
// component counts as well.
bool PopupManager::IsPopupMenuShowing() const {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeInHierarchy()) return true;
    return false;
}

}  // namespace game

using game::PopupManager;
TAVIK_REGISTER(PopupManager, Behaviour) {
    c.Field("camPopup", &PopupManager::camPopup);
    c.Method("RemoveFrontPopup", &PopupManager::RemoveFrontPopup);
    c.Method("RemoveAllPopup", &PopupManager::RemoveAllPopup);
}
