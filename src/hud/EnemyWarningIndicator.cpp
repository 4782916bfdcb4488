/*
 * Each frame Update decides whether the marker shows, and UpdateIndicator places it: over the
 * target when the raised target point is on screen, otherwise on the circle through
 * UpdateOfscreen. SetData has to run before the first Update, since a marker without a target
 * destroys itself. A gun that stays silent long enough hides the marker, but markToDestroy
 * overrides that and brings up the dead icon. The HUD root and the camera are kept between frames
 * and looked up again when lost.
 */
#include "hud/EnemyWarningIndicator.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "hud/HudHelpers.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace game {

void EnemyWarningIndicator::SetData(Transform* m_target, IBaseScript* baseScript, float m_heightOffset,
                                    const std::string& text, bool showDistance, bool big) {
    target = m_target;
    heightOffset.y = m_heightOffset;
    // A null script leaves an earlier one in place.
    if (baseScript) mBaseScript = baseScript;
    // The text is a localization key; an empty one is not looked up and blanks the label.
    hud::SetText(TextLabel.get(), text.empty() ? std::string() : hud::Text(text));
    hud::SetActive(DistanceLabel, showDistance);
    mShowDistance = showDistance;
    if (big && icon) icon->transform()->SetLocalScale({1.65f, 1.65f, 1.65f});
    mGameCamera = hud::GameCamera();
}

// The flag keeps Update drawing the marker, now with the dead icon, during the second that FadeOut
// leaves before the object goes.
void EnemyWarningIndicator::DestroyIndicator() {
    markToDestroy = true;
    FadeOut();
}

// Stops the tween on the marker's own object, if there is one, and schedules the removal. Called
// alone it does not set markToDestroy, so the normal icon stays.
void EnemyWarningIndicator::FadeOut() {
    if (auto* fade = GetComponent<ui::TweenAlpha>()) fade->SetEnabled(false);
    Destroy(gameObject(), 1.0f);
}

// Switches the children and not the marker's own object, so Update goes on running and can turn
// the icons and labels back on in the next frame.
void EnemyWarningIndicator::SetVisible(bool val) {
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(val);
}

float EnemyWarningIndicator::AngleBetweenVector2(const Vector3& a, const Vector3& b) {
    return Utils::AngleBetween2Vector(a, b);
}

Vector3 EnemyWarningIndicator::PointOnCircle(float radius, float angleInDegrees, const Vector3& origin) {
    return hud::PointOnCircle(radius, angleInDegrees, origin);
}

void EnemyWarningIndicator::Update() {
    if (!target) {
        Destroy(gameObject());
        return;
    }
    if (!target->gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    shouldShow = true;
    if (IBaseScript* agent = mBaseScript.get()) {
        IGunScript* gun = agent->gunScript();
        Behaviour* gunBehaviour = BehaviourOf(gun);
        // Melee enemies, agents without a gun and guns that are disabled skip the ceasefire check,
        // so their marker stays shown.
        if (!agent->IsMeleeEnemy() && gunBehaviour && gunBehaviour->enabled()) {
            if (gun->IsFiring()) {
                startClockToHide = false;
                passTimeWhenAIStopFiring = 0;
            } else {
                startClockToHide = true;
            }
            if (startClockToHide) {
                passTimeWhenAIStopFiring += Time::deltaTime();
                // The sum grows while the gun is silent and returns to 0 when it fires. With a
                // delay of 2 s and frames of 0.5 s, the sums 0.5 to 2 keep the marker and 2.5
                // hides it.
                if (passTimeWhenAIStopFiring > gun->DelayTimeToHideIndicator()) shouldShow = false;
            }
        }
    }
    if (markToDestroy) {
        shouldShow = true;
        UpdateIndicator();
    } else if (shouldShow) {
        UpdateIndicator();
    } else {
        hud::SetActive(icon, false);
        hud::SetActive(iconOfScreen, false);
    }
}

ui::UIRoot* EnemyWarningIndicator::Root() {
    if (ui::UIRoot* kept = root_.get()) {
        const Transform* at = kept->transform();
        for (const Transform* t = transform(); t; t = t->parent())
            if (t == at) return kept;
    }
    // A failed search stores null, so the next call searches again.
    root_ = ui::UIRoot::Find(gameObject());
    return root_.get();
}

void EnemyWarningIndicator::UpdateIndicator() {
    ui::UIRoot* root = Root();
    if (!root || !root->isActiveAndEnabled()) return;
    if (!mGameCamera) mGameCamera = hud::GameCamera();
    if (!mGameCamera) return;
    // The raised point is what gets tested: for a target at height 2 with an offset of 1 it is the
    // point at height 3, so the feet can be in view while the marker counts as off screen.
    const Vector3 vp = hud::ToViewport(*mGameCamera, target->position() + heightOffset);
    if (!hud::OnScreen(vp)) {
        hud::SetActive(icon, false);
        hud::SetActive(DistanceLabel, false);
        hud::SetActive(TextLabel, false);
        hud::SetActive(iconOfScreen, true);
        // A dying target that is out of view gets no arrow, and the marker is not moved.
        if (markToDestroy) {
            hud::SetActive(iconOfScreen, false);
            return;
        }
        // Starts the fade once for each time the target leaves the view. Without the flag the
        // alpha would go back to 0 every frame; the on-screen path below clears it.
        if (!isFadeInIconOfScreen) {
            isFadeInIconOfScreen = true;
            if (iconOfScreen) {
                iconOfScreen->SetAlpha(0);
                ui::TweenAlpha::Begin(iconOfScreen->gameObject(), 0.5f, 1);
            }
        }
        UpdateOfscreen();
        return;
    }
    hud::SetActive(icon, true);
    if (markToDestroy && icon) {
        icon->SetSpriteName("dead_icon");
        icon->color = Color::white;
        icon->SetDimensions(30, 30);
        const Vector2 po = icon->pivotOffset();
        // Centres the 30 by 30 icon on the marker whatever its pivot: a pivot offset of 0.5 gives
        // -15 + 15 = 0, and an offset of 0 gives -15.
        icon->transform()->SetLocalPosition({-15 + po.x * 30, -15 + po.y * 30, 0});
    }
    hud::SetActive(iconOfScreen, false);
    if (mShowDistance) hud::SetActive(DistanceLabel, true);
    hud::SetActive(TextLabel, true);
    isFadeInIconOfScreen = false;
    // Viewport fractions become pixels first: (0.5, 0.25) on a 1920 by 1080 screen is (960, 270).
    transform()->SetPosition(root->ScreenToWorld({vp.x * static_cast<float>(ui::UIRoot::ScreenWidth()),
                                                  vp.y * static_cast<float>(ui::UIRoot::ScreenHeight())}));
    hud::SnapLocalPosition(transform(), true);
    if (icon) icon->transform()->SetLocalRotation(Quaternion::identity);
    if (mShowDistance && DistanceLabel) {
        ITavikFPSController* player = hud::Player();
        Transform* body = TransformOf(player);
        const int d = body ? hud::HorizontalDistance(target->position(), body->position()) : 0;
        // A distance of 12 reads "12m"; 0, which also stands for a missing player, leaves the
        // label blank.
        DistanceLabel->SetText(d >= 1 ? std::to_string(d) + "m" : std::string());
    }
}

// Works from the bearing between the player's body and the target instead of a projected point, so
// a target behind the camera needs no special case. The same angle gives the place on the circle
// and, negated, the turn of the arrow.
void EnemyWarningIndicator::UpdateOfscreen() {
    ui::UIRoot* root = Root();
    Transform* body = TransformOf(hud::Player());
    if (!root || !target || !body) return;
    const float W = static_cast<float>(ui::UIRoot::ScreenWidth());
    const float H = static_cast<float>(ui::UIRoot::ScreenHeight());
    const float a = hud::Bearing(*body, target->position());
    const Vector3 p = hud::PointOnCircle(kCircleRadius, a, {W / 2, H / 2, 0});
    transform()->SetPosition(root->ScreenToWorld({p.x, p.y}));
    if (iconOfScreen) iconOfScreen->transform()->SetLocalEulerAngles({0, 0, -a});
}

void EnemyWarningIndicator::UpdateOfscreenOnCircle() {
    ui::UIRoot* root = Root();
    if (!root || !mGameCamera || !target) return;
    const float W = static_cast<float>(ui::UIRoot::ScreenWidth());
    const float H = static_cast<float>(ui::UIRoot::ScreenHeight());
    Vector3 p = mGameCamera->WorldToScreenPoint(target->position() + heightOffset);
    if (p.z < 0) {
        p.x = -p.x;
        p.y = -p.y;
    }
    float s = std::atan2(p.y - H / 2, p.x - W / 2) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180 degrees; this moves the negative half up, so -90 becomes 270.
    if (s < 0) s += 360;
    const Vector3 q = hud::PointOnCircle(kCircleRadius, s, {W / 2, H / 2, 0});
    transform()->SetPosition(root->ScreenToWorld({q.x, q.y}));
    if (iconOfScreen) iconOfScreen->transform()->SetEulerAngles({0, 0, s + 90});
}

}  // namespace game

using engine::Behaviour;
using game::EnemyWarningIndicator;
TAVIK_REGISTER(EnemyWarningIndicator, Behaviour) {
    c.Field("icon", &EnemyWarningIndicator::icon);
    c.Field("iconOfScreen", &EnemyWarningIndicator::iconOfScreen);
    c.Field("IconOfScreenTweenAlpha", &EnemyWarningIndicator::IconOfScreenTweenAlpha);
    c.Field("TextLabel", &EnemyWarningIndicator::TextLabel);
    c.Field("DistanceLabel", &EnemyWarningIndicator::DistanceLabel);
    c.Field("heightOffset", &EnemyWarningIndicator::heightOffset);
    c.Method("DestroyIndicator", &EnemyWarningIndicator::DestroyIndicator);
    c.Method("FadeOut", &EnemyWarningIndicator::FadeOut);
    c.Method("SetMarkToDestroy", &EnemyWarningIndicator::SetMarkToDestroy);
    c.Method("SetVisible", &EnemyWarningIndicator::SetVisible);
    c.Method("UpdateOfscreenOnCircle", &EnemyWarningIndicator::UpdateOfscreenOnCircle);
}
