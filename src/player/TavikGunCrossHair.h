#pragma once
// The animated gun crosshair in the middle of the mission HUD (held by the HUD root): its pieces
// close in on lock-on and open again after it, kick outward and flash red at every shot, and settle
// back white with a short scale pulse once the shot's cool-down is over.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/IPlayer.h"

namespace ui {
class UISprite;
class TweenPosition;
}  // namespace ui

namespace game {

class TavikGunCrossHair : public engine::Behaviour, public ITavikGunCrossHair {
public:
    std::vector<engine::Ref<ui::UISprite>> m_ListSprite;               // coloured together
    std::vector<engine::Ref<ui::TweenPosition>> m_ListTweenPositionZoom;  // one per piece; "from" = rest
    std::vector<engine::Ref<ui::TweenPosition>> m_ListTweenFire;          // rest -> kicked out
    float currentDuration = 0;

    void Start() override;
    void OnEnable() override;

    void ZoomInTween(float duration, float zoomLevel) override;
    void ZoomOutTween(float duration) override;
    void SetDuration(float duration);
    void FireAnimation(float duration) override;
    void FinishCooldownFire();
    void TweenRotationFinish();
    void StartTweenRotation(float duration);
    void ResetToOriginColor();
    void ScaleDown(engine::GameObject* obj);
    void ScaleUpFinish();

private:
    engine::Routine FireKick(float duration);
    engine::Routine RedFlash();
    engine::Routine ScalePulse();
    engine::Routine ResetColor(float delay);
    void Colour(const engine::Color& c);
};

}  // namespace game
