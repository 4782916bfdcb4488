#pragma once
// Base of every popup window. A popup is created from a template under "GUI/Popup/", placed under
// the scene's PopupManager (which sets its panel depth above the popups already open) and closed
// by its own class.
//
// Pattern of a popup class X (see PopupYes for a complete one):
//   static Ref<X>& instance();           the open popup of the class (null once destroyed)
//   static X* Create(...);               closes the open one, instantiates "GUI/Popup/X", SetInfo, Add
//   void SetInfo(...);                   fills the labels, stores the callbacks
//   static void DestroyPopup();          off the list, deactivate, destroy, instance = null
//   click handlers run the stored callback, then DestroyPopup().
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace game {

class PopupBase : public engine::Behaviour {
public:
    // Reset every tween of the popup's tree to its beginning when the popup is created.
    bool ResetOnBegin = true;

    // What the back key does to this popup.
    virtual void OnBackBtnClick() = 0;

    // Off the manager's open list (the object itself is left alone).
    static void DestroyPopup(PopupBase* popup);
    // Instantiates "GUI/Popup/<name>", adds it to the manager, local scale 1. Null when there is
    // no such template (nothing else happens).
    static engine::GameObject* GereralCreate(const std::string& popupStrName);

    // Instantiates the template "GUI/Popup/<name>" without adding it; null (and a warning) when
    // the template is missing or carries no T.
    template <class T>
    static T* InstantiateTemplate(const std::string& name) {
        engine::GameObject* go = InstantiateTemplateObject(name);
        if (!go) return nullptr;
        T* comp = go->GetComponent<T>();
        if (!comp) {
            LogMissingComponent(name);
            engine::DestroyImmediate(go);
        }
        return comp;
    }

    void Awake() override;

protected:
    // The opening steps of the class pattern: closes the open popup of the class, instantiates
    // "GUI/Popup/<name>", keeps it in `slot`, runs `fill` (SetInfo and the like) before it is added
    // to the manager, then local scale one. Null when the template is missing.
    template <class T>
    static T* OpenInstance(engine::Ref<T>& slot, const std::string& name, const std::function<void(T&)>& fill = {}) {
        if (slot) T::DestroyPopup();
        T* p = InstantiateTemplate<T>(name);
        if (!p) return nullptr;
        slot = p;
        if (fill) fill(*p);
        AddToManager(p->gameObject());
        return p;
    }
    // Under the scene's popup manager (depth above the open popups), local scale one.
    static void AddToManager(engine::GameObject* go);
    static engine::GameObject* InstantiateTemplateObject(const std::string& name);
    static void LogMissingComponent(const std::string& name);
    // Shared closing steps of the class pattern: off the list, optionally deactivate, destroy,
    // clear the slot.
    template <class T>
    static void CloseInstance(engine::Ref<T>& slot, bool deactivate) {
        T* p = slot.get();
        PopupBase::DestroyPopup(p);
        if (p) {
            if (deactivate) p->gameObject()->SetActive(false);
            engine::Destroy(p->gameObject());
        }
        slot = nullptr;
    }
};

}  // namespace game
