#pragma once
// The pick-up marker over an item that the player can pick up, with the item's name and
// ammunition, highlighted when the item is the one the player would take.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "missionapi/Handle.h"
#include "missionapi/IHud.h"
#include "missionapi/ILevel.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

class PickableIndicator : public engine::Behaviour, public IPickableIndicator {
public:
    engine::Vector3 heightOffset{0, 1, 0};
    engine::Ref<engine::Camera> mGameCamera;
    engine::Ref<engine::Transform> target;
    std::string textDiscriotion;
    std::string textAmmo;
    engine::Ref<engine::GameObject> Root;
    engine::Ref<ui::UILabel> textLb;
    engine::Ref<ui::UILabel> AmmoLb;
    engine::Ref<ui::UISprite> BulletSprite;
    bool IsNeedReactiveIndicatorCreator = false;
    Handle<IPickableItem> m_TargetPickableItem;

    void SetData(engine::Transform* m_target, const std::string& text, const std::string& ammo,
                 float m_heightOffset) override;
    void Show(bool highlight) override;
    void Hide() override;
    bool IsVisible() const;

    void Update() override;
};

}  // namespace game
