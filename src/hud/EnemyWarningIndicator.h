#pragma once
// The threat marker: an icon over an enemy that shoots at the player or closes in for a melee
// attack. Off screen it sits on a small circle around the screen centre, pointing to the enemy, and
// fades in; when the enemy dies it shows a dead icon for a moment and destroys itself.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IHud.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

namespace game {

class EnemyWarningIndicator : public engine::Behaviour, public IEnemyWarningIndicator {
public:
    static constexpr float kCircleRadius = 130;

    engine::Ref<ui::UISprite> icon;
    engine::Ref<ui::UISprite> iconOfScreen;
    engine::Ref<ui::TweenAlpha> IconOfScreenTweenAlpha;
    engine::Ref<ui::UILabel> TextLabel;
    engine::Ref<ui::UILabel> DistanceLabel;
    engine::Vector3 heightOffset{0, 1, 0};
    engine::Ref<engine::Camera> mGameCamera;
    engine::Ref<engine::Transform> target;
    Handle<IBaseScript> mBaseScript;
    bool mShowDistance = false;
    bool markToDestroy = false;
    bool shouldShow = true;
    bool startClockToHide = false;
    float passTimeWhenAIStopFiring = 0;
    bool isFadeInIconOfScreen = false;

    void SetData(engine::Transform* m_target, IBaseScript* baseScript, float m_heightOffset,
                 const std::string& text, bool showDistance, bool big);
    void DestroyIndicator() override;
    void FadeOut();
    void SetMarkToDestroy() { markToDestroy = true; }
    void SetVisible(bool val);
    static float AngleBetweenVector2(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector3 PointOnCircle(float radius, float angleInDegrees, const engine::Vector3& origin);
    void UpdateOfscreen();
    void UpdateOfscreenOnCircle();
    void UpdateIndicator();

    void Update() override;

private:
    // The HUD root the marker sits under: the one found last while it is still there and still one
    // of the marker's ancestors, else found again.
    ui::UIRoot* Root();
    engine::Ref<ui::UIRoot> root_;
};

}  // namespace game
