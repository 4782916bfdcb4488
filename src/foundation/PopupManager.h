#pragma once
// The one popup manager of a scene, on the scene object named "PopupManager". Keeps the open
// popups in the order they were added (the last one is the front popup, which gets the back key)
// and sets each new popup's panel depth one above every panel under the manager.
//
// Two later overlays are recognised by their registered class names: a panel on an object that
// carries "TutorialPopup" never raises the depth and such a popup keeps its template's depth;
// while a popup carrying "PopupBSNGunPicking" is open, every other popup added gets sorting
// order 100.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"

namespace game {

class PopupBase;

class PopupManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "PopupManager";
    static constexpr const char* kTutorialPopupClass = "TutorialPopup";
    static constexpr const char* kGunPickerClass = "PopupBSNGunPicking";

    // The camera that draws the popup layer; set from the object or its parents when unset.
    engine::Ref<engine::Camera> camPopup;
    // Open popups, oldest first.
    std::vector<engine::Ref<PopupBase>> _listCurrentPopup;

    // The scene's manager (found by object name and cached), or null.
    static PopupManager* instance();

    void Add(engine::GameObject* obj, engine::Vector3 position = {}, bool setLayer = true);
    void RemovePopup(PopupBase* popup);
    void CallBackOnBackButtonClick();
    void RemoveFrontPopup() { CallBackOnBackButtonClick(); }
    void RemoveAllPopup();
    bool IsPopupMenuShowing() const;

    void Awake() override;

private:
    bool GunPickerOpen() const;
};

}  // namespace game
