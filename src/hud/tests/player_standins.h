#pragma once
// Stand-ins of the player's touch-control classes named by the HUD root's template (registered by
// their names in this test program only).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "missionapi/IPlayer.h"
#include "ui/TweenPosition.h"
#include "ui/UISprite.h"

namespace game::hudtest {

class TavikMoveStick : public engine::Behaviour, public ITavikMoveStick {
public:
    engine::Ref<engine::Transform> CanSpire;
    engine::Ref<engine::GameObject> LookTouchPad;
    float ScaleFactor = 1;
    std::vector<float> scales;  // every SetScale, in order
    void SetScale(float scale) override {
        ScaleFactor = scale;
        scales.push_back(scale);
    }
};

class TavikGunCrossHair : public engine::Behaviour, public ITavikGunCrossHair {
public:
    std::vector<engine::Ref<ui::UISprite>> m_ListSprite;
    std::vector<engine::Ref<ui::TweenPosition>> m_ListTweenPositionZoom;
    std::vector<engine::Ref<ui::TweenPosition>> m_ListTweenFire;
    std::vector<float> kicks;
    void FireAnimation(float duration) override { kicks.push_back(duration); }
    // The lock-on zooms (part of the crosshair's interface once the player's side lands).
    void ZoomInTween(float, float) {}
    void ZoomOutTween(float) {}
};

class TavikTouchpad : public engine::Behaviour {
public:
    float PadSize = 0;
    std::string TapButton;
    bool IsGetTap = false;
};

class TavikButtonHandler : public engine::Behaviour {
public:
    std::string Name;
    engine::CallbackList onDown, onUp;
};

}  // namespace game::hudtest
