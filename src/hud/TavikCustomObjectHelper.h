#pragma once
// The layout editor's selection: a box with four corner handles that follows the control being
// edited. It sits on the box's own object, which it hides while nothing is edited.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UISprite.h"

namespace game {

class TavikDotScaler;

class TavikCustomObjectHelper : public engine::Behaviour {
public:
    engine::Ref<ui::UISprite> ScaleBox;
    std::vector<engine::Ref<TavikDotScaler>> DotScalers;
    engine::Ref<engine::GameObject> selectingObject;  // the control picked now
    engine::Ref<engine::GameObject> edittingObject;   // the control the box follows
    bool selectDot = false;

    void SelectObject(engine::GameObject* obj);
    void DeselectObject(engine::GameObject* obj);
    // Some handle is held.
    bool IsSelectingDot();
    engine::Routine CheckHideBox();

    void Start() override;
    void Update() override;

private:
    void FollowEdited();
};

}  // namespace game
