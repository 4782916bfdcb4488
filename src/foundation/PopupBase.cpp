/*
 * Carries the shared steps of a popup's life: loading and copying its template, handing it to the
 * PopupManager and taking it off the open list. The manager is looked up anew at each step and may
 * be absent; a popup is then still created and scaled, but it is on no list and gets no back key
 * from one.
 */
#include "foundation/PopupBase.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/PopupManager.h"
#include "ui/UITweener.h"

using namespace engine;

namespace game {

void PopupBase::Awake() {
    if (!ResetOnBegin) return;
    for (ui::UITweener* t : gameObject()->GetComponentsInChildren<ui::UITweener>(false)) t->ResetToBeginning();
}

void PopupBase::DestroyPopup(PopupBase* popup) {
    if (PopupManager* m = PopupManager::instance()) m->RemovePopup(popup);
}

GameObject* PopupBase::InstantiateTemplateObject(const std::string& name) {
    GameObject* proto = Resources::Load<GameObject>("GUI/Popup/" + name);
    if (!proto) {
        Log::Warn("Popup template GUI/Popup/{} is missing", name);
        return nullptr;
    }
    return Instantiate(proto);
}

void PopupBase::LogMissingComponent(const std::string& name) {
    Log::Error("Popup template GUI/Popup/{} carries no component of its class", name);
}

void PopupBase::AddToManager(GameObject* go) {
    if (PopupManager* m = PopupManager::instance()) m->Add(go, {}, true);
    go->transform()->SetLocalScale({1, 1, 1});
}

// Checks only that the object exists: a template without a popup component is still returned,
// though the manager does not list it.
GameObject* PopupBase::GereralCreate(const std::string& popupStrName) {
    GameObject* go = InstantiateTemplateObject(popupStrName);
    if (!go) return nullptr;
    if (PopupManager* m = PopupManager::instance()) m->Add(go, {}, false);
    go->transform()->SetLocalScale({1, 1, 1});
    return go;
}

}  // namespace game

using game::PopupBase;
TAVIK_REGISTER(PopupBase, Behaviour) {
    c.Field("ResetOnBegin", &PopupBase::ResetOnBegin);
    c.Method("OnBackBtnClick", &PopupBase::OnBackBtnClick);
}
