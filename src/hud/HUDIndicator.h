#pragma once
// The target marker: an icon with a description and an optional distance over a scene object that
// carries an IndicatorCreator. Off screen it moves to the screen edge in the direction of the
// target, turns its icon towards it and blinks.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

class HUDIndicator : public engine::Behaviour {
public:
    bool disableIfInvisible = true;
    engine::Vector3 heightOffset{0, 1, 0};
    engine::Ref<ui::UISprite> icon;
    engine::Ref<ui::UILabel> textLb;
    bool isShowDistance = false;
    float localSize = 64;
    engine::Ref<engine::Camera> mGameCamera;
    bool mIsVisible = true;
    std::string ofscreen_icon_spriteName;
    std::string visible_icon_spriteName;
    engine::Ref<engine::Transform> target;
    std::string textDiscriotion;
    bool isShowBlinkEffect = false;

    void SetData(engine::Transform* m_target, const std::string& visible_icon,
                 const std::string& ofscreen_icon, const std::string& text, bool m_isShowDistance,
                 float m_heightOffset);
    void SetVisible(bool val);
    // Where the line through p1 and p2 meets screen edge `edgeLine` (0 right, 1 top, 2 left,
    // 3 bottom), in screen pixels.
    static engine::Vector3 intersect(int edgeLine, const engine::Vector3& p1, const engine::Vector3& p2);
    static engine::Vector3 PointOnCircle(float radius, float angleInDegrees, const engine::Vector3& origin);
    // The off-screen placement at the screen edge.
    void UpdateOfScreenNew();
    // An alternative off-screen placement in a virtual screen 640 units high (for the scene).
    void UpdateOfScreenIndicator();
    engine::Routine BlinkIconOffScreen();

    void Start() override;
    void Update() override;
    // Routines stop with the object: a blink cut short leaves the icon shown.
    void OnDisable() override;
};

}  // namespace game
