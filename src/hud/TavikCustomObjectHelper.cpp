/*
 * Tracks which control is being edited and keeps the scale box on it. SelectObject points the
 * handles and the box at a control; DeselectObject clears the pick but leaves the decision to end
 * editing to CheckHideBox, one frame later. Update then either follows the edited control or hides
 * the box.
 */
#include "hud/TavikCustomObjectHelper.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "hud/HudHelpers.h"
#include "hud/TavikDotScaler.h"

using namespace engine;

namespace game {

void TavikCustomObjectHelper::Start() {
    selectingObject = nullptr;
    edittingObject = nullptr;
    for (auto& dot : DotScalers)
        if (dot) dot->Init(this);
    gameObject()->SetActive(false);
}

void TavikCustomObjectHelper::SelectObject(GameObject* obj) {
    if (!obj) return;
    UlqDebug::Log("Select : " + obj->name());
    for (auto& dot : DotScalers) {
        if (!dot) continue;
        dot->SetTargetObject(obj);
        // Clears marks left from the previous control, so no handle counts as held for the new
        // one.
        dot->IsSelected = false;
    }
    selectingObject = obj;
    edittingObject = obj;
    // Done at once because the hidden box's object gets no Update; this call is what activates it
    // again.
    FollowEdited();
}

void TavikCustomObjectHelper::FollowEdited() {
    if (!ScaleBox || !edittingObject) return;
    hud::SetActive(ScaleBox, true);
    ScaleBox->SetAnchor(edittingObject->transform(), 0, 0, 0, 0);
    ScaleBox->ResetAndUpdateAnchors();
}

void TavikCustomObjectHelper::DeselectObject(GameObject* obj) {
    UlqDebug::Log("Deselect : " + (obj ? obj->name() : std::string("null")));
    selectingObject = nullptr;
    // A coroutine needs an active object to run on.
    if (isActiveAndEnabled()) StartCoroutine(CheckHideBox());
}

bool TavikCustomObjectHelper::IsSelectingDot() {
    selectDot = false;
    for (auto& dot : DotScalers)
        if (dot && dot->IsSelected) selectDot = true;
    return selectDot;
}

Routine TavikCustomObjectHelper::CheckHideBox() {
    // The frame's delay gives a newly picked control or a pressed handle time to register.
    co_await NextFrame{};
    // Moving from the control to a handle leaves selectingObject null but the handle held, so
    // editing goes on and the handle can scale the control.
    if (ScaleBox && ScaleBox->enabled() && !selectingObject && !IsSelectingDot()) {
        UlqDebug::Log("Set edittingObject = null");
        edittingObject = nullptr;
    }
}

void TavikCustomObjectHelper::Update() {
    const bool held = IsSelectingDot();
    for (auto& dot : DotScalers) {
        if (!dot) continue;
        // All handles turn green while any one of them is held.
        if (auto* sprite = dot->GetComponent<ui::UISprite>())
            sprite->color = held ? Color(0, 1, 0, 1) : Color::white;
    }
    if (edittingObject) {
        FollowEdited();
    } else {
        UlqDebug::CLog("selectingObject = null");
        // This also stops further updates until SelectObject shows the box again.
        hud::SetActive(ScaleBox, false);
    }
}

}  // namespace game

using engine::Behaviour;
using game::TavikCustomObjectHelper;
TAVIK_REGISTER(TavikCustomObjectHelper, Behaviour) {
    c.Field("ScaleBox", &TavikCustomObjectHelper::ScaleBox);
    c.Field("DotScalers", &TavikCustomObjectHelper::DotScalers);
    c.Method("SelectObject", &TavikCustomObjectHelper::SelectObject);
    c.Method("DeselectObject", &TavikCustomObjectHelper::DeselectObject);
}
