#pragma once
// The name marker over an allied soldier or over the replay ghost of another player: shown only
// while its target is on screen.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "missionapi/IHud.h"
#include "ui/UILabel.h"

namespace game {

class OpponentIndicator : public engine::Behaviour, public IOpponentIndicator {
public:
    engine::Vector3 heightOffset{0, 1, 0};
    engine::Ref<engine::Camera> mGameCamera;
    engine::Ref<engine::Transform> target;
    std::string textDiscriotion;
    engine::Ref<ui::UILabel> textLb;
    engine::Ref<engine::GameObject> Root;

    void SetData(engine::Transform* m_target, const std::string& name, float m_heightOffset) override;
    void Show();
    void Hide();
    bool IsVisible() const;

    void Update() override;
};

}  // namespace game
