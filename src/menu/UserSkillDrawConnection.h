#pragma once
// Builds the connector lines of the skill-tree views, and gives the connectors their shared text
// background (LineConnectionNodeInTree).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}
namespace ui {
class UISprite;
}

namespace game {

class UserSkillDrawConnection : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lineNgangPrefab, lineDocPrefab;

    // One connector under `O_From` towards `O_To` (its offset from its parent node): a line that
    // bridges the height for |y| above 2 (turned over when going down), else a level line placed
    // at the offset; its width is the horizontal offset. Nothing when either object is missing.
    void DrawLine(engine::GameObject* O_From, engine::GameObject* O_To);

    void Start() override;
};

class LineConnectionNodeInTree : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Node1, Node2;
    engine::Ref<ui::UISprite> bkgTextTemp;
    engine::Ref<ui::UISprite> bkgText;
    // The text background shared by every connector of the World (from a designer's template).
    static engine::Ref<ui::UISprite>& bkgTextStatic();

    void Update() override;
};

}  // namespace game
