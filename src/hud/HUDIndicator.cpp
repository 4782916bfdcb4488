/*
 * Keeps a marker over a world target, or at the screen's edge while the target is out of view.
 * SetData supplies the target and both icon names, then Update takes one of two paths each frame.
 * On screen it projects the target through the game camera; off screen it turns the target's
 * bearing from the player into an edge point and starts a blink. The sprite name links the two:
 * the blink lasts only while the icon carries the off-screen name, so Update ends it by switching
 * sprites.
 */
#include "hud/HUDIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "hud/HudHelpers.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"
#include "ui/UIRoot.h"

using namespace engine;

namespace game {

namespace {
// The edge of the screen (0 right, 1 top, 2 left, 3 bottom) a direction from the centre points at.
int EdgeOf(float s, float W, float H) {
    // t is half the angle given to the right edge and approximates the direction of the corner. At
    // 1920 by 1080 it is 360 / 2.78 / 4, about 32.4 degrees, while the true corner lies at about
    // 29.4, so a direction between the two meets the right edge's line slightly above the screen.
    const float L = std::max(W, H), S = std::min(W, H);
    const float t = 360.0f / (L / S + 1.0f) * 0.25f;
    if (s <= t) return 0;
    if (s <= 180 - t) return 1;
    if (s <= 180 + t) return 2;
    if (s <= 360 - t) return 3;
    return 0;
}

float AngleAround(const Vector3& p, const Vector3& c) {
    float s = std::atan2(p.y - c.y, p.x - c.x) * Mathf::Rad2Deg;
    // atan2 yields -180 to 180, but EdgeOf compares against limits rising from 0 to 360.
    if (s < 0) s += 360;
    return s;
}
}  // namespace

void HUDIndicator::SetData(Transform* m_target, const std::string& visible_icon,
                           const std::string& ofscreen_icon, const std::string& text, bool m_isShowDistance,
                           float m_heightOffset) {
    target = m_target;
    visible_icon_spriteName = visible_icon;
    ofscreen_icon_spriteName = ofscreen_icon;
    textDiscriotion = text;
    isShowDistance = m_isShowDistance;
    heightOffset.y = m_heightOffset;
    mGameCamera = hud::GameCamera();
}

void HUDIndicator::SetVisible(bool val) {
    mIsVisible = val;
    // Only the children are switched, so this object stays active and Update keeps running.
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(val);
}

// Solves two line equations by Cramer's rule. Entry e of A, B and K describes an edge as Ax + By =
// K; for edge 0 that is -H * x = -W * H, so x = W. At 1920 by 1080, the line from (960, 540) to
// (2880, 540) meets it at (1920, 540). Both lines count as endless, so the result can lie beyond a
// corner.
Vector3 HUDIndicator::intersect(int edgeLine, const Vector3& p1, const Vector3& p2) {
    const float W = static_cast<float>(ui::UIRoot::ScreenWidth());
    const float H = static_cast<float>(ui::UIRoot::ScreenHeight());
    const int e = std::clamp(edgeLine, 0, 3);
    const float A[] = {-H, 0, H, 0};
    const float B[] = {0, -W, 0, W};
    const float K[] = {-W * H, -W * H, 0, 0};
    const float a2 = p2.y - p1.y;
    const float b2 = p1.x - p2.x;
    const float c2 = a2 * p1.x + b2 * p1.y;
    const float det = A[e] * b2 - a2 * B[e];
    if (std::fabs(det) < 1e-6f) return {p2.x, p2.y, 0};  // parallel to the edge
    return {(K[e] * b2 - c2 * B[e]) / det, (A[e] * c2 - a2 * K[e]) / det, 0};
}

Vector3 HUDIndicator::PointOnCircle(float radius, float angleInDegrees, const Vector3& origin) {
    return hud::PointOnCircle(radius, angleInDegrees, origin);
}

void HUDIndicator::Start() {
    if (icon) localSize = static_cast<float>(icon->width());
}

void HUDIndicator::Update() {
    if (!target) {
        Destroy(gameObject());
        return;
    }
    // Deactivating this object also stops its Update, so a target that becomes active again does
    // not revive the marker; other code has to.
    if (!target->gameObject()->activeInHierarchy() || visible_icon_spriteName.empty() ||
        ofscreen_icon_spriteName.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    ITavikFPSController* player = hud::Player();
    GameObject* playerObject = GameObjectOf(player);
    if (!playerObject || !playerObject->activeInHierarchy()) return;
    if (!mGameCamera) mGameCamera = hud::GameCamera();
    if (!mGameCamera) return;
    const Vector3 vp = hud::ToViewport(*mGameCamera, target->position() + heightOffset);
    if (hud::OnScreen(vp)) {
        if (auto world = hud::HudWorldPointOfViewport(gameObject(), vp)) {
            transform()->SetPosition(*world);
            hud::SnapLocalPosition(transform(), true);
        }
        if (icon) {
            icon->SetSpriteName(visible_icon_spriteName);
            // Undoes the turn that the off-screen path gave the icon.
            icon->transform()->SetLocalRotation(Quaternion::identity);
        }
        std::string text = textDiscriotion;
        if (isShowDistance) {
            const int d = hud::HorizontalDistance(target->position(), playerObject->transform()->position());
            // Distances below 1 are left out. With the text "Exit" and a distance of 12 the label
            // shows "Exit" above "12m"; with no text, just "12m".
            if (d >= 1)
                text = textDiscriotion.empty() ? std::to_string(d) + "m"
                                               : textDiscriotion + "\n" + std::to_string(d) + "m";
        }
        hud::SetText(textLb.get(), text);
    } else {
        UpdateOfScreenNew();
        // The sprite must be set before the blink starts, because the routine quits at once if the
        // icon has another name. The flag keeps a second blink from starting over a running one.
        hud::SetSprite(icon.get(), ofscreen_icon_spriteName);
        hud::SetText(textLb.get(), "");
        if (!isShowBlinkEffect) StartCoroutine(BlinkIconOffScreen());
    }
}

void HUDIndicator::OnDisable() {
    // Disabling can catch the blink in its hidden phase, so the icon is shown again and the flag
    // cleared, which lets a new blink start later.
    if (!isShowBlinkEffect) return;
    isShowBlinkEffect = false;
    if (icon) icon->gameObject()->SetActive(true);
}

void HUDIndicator::UpdateOfScreenNew() {
    ui::UIRoot* root = ui::UIRoot::Find(gameObject());
    ITavikFPSController* player = hud::Player();
    Transform* body = TransformOf(player);
    if (!root || !target || !body) return;
    const float W = static_cast<float>(ui::UIRoot::ScreenWidth());
    const float H = static_cast<float>(ui::UIRoot::ScreenHeight());
    const Vector3 C{W / 2, H / 2, 0};
    // The longer screen side exceeds half the diagonal, so P always lies outside the screen and
    // the line from C to P crosses its border.
    const float R = std::max(W, H);
    const float a = hud::Bearing(*body, target->position());
    const Vector3 P = hud::PointOnCircle(R, a, C);
    // The angle is measured back from P because EdgeOf counts from the right-hand direction, which
    // the bearing need not do.
    Vector3 Q = intersect(EdgeOf(AngleAround(P, C), W, H), C, P);
    // Keeps the whole icon inside: a 64 wide icon on a 1920 wide screen stays between 32 and 1888.
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    Q.x = std::clamp(Q.x, localSize / 2, std::max(localSize / 2, W - localSize / 2));
    Q.y = std::clamp(Q.y, localSize / 2, std::max(localSize / 2, H - localSize / 2));
    transform()->SetPosition(root->ScreenToWorld({Q.x, Q.y}));
    if (icon) icon->transform()->SetLocalEulerAngles({0, 0, -a});
}

void HUDIndicator::UpdateOfScreenIndicator() {
    ui::UIRoot* root = ui::UIRoot::Find(gameObject());
    if (!mGameCamera || !target || !root) return;
    const int Wi = ui::UIRoot::ScreenWidth(), Hi = ui::UIRoot::ScreenHeight();
    // V is half the width of a layout 640 units high. At 1920 by 1080 the integer division gives
    // 1137, so V is 568.5.
    const float V = static_cast<float>(Wi * 640 / Hi) * 0.5f;
    Vector3 p = mGameCamera->WorldToScreenPoint(target->position() + heightOffset);
    if (p.z < 0) p = p * -1.0f;
    const Vector3 centre{V, 320, 0};
    const float s = AngleAround(p, centre);
    const Vector3 q = intersect(EdgeOf(s, static_cast<float>(Wi), static_cast<float>(Hi)), centre, p);
    transform()->SetPosition(root->ScreenToWorld({q.x, q.y}));
    Vector3 local = transform()->localPosition();
    local.x = std::clamp(local.x, localSize / 2 - V, std::max(localSize / 2 - V, V - localSize / 2));
    local.y = std::clamp(local.y, localSize / 2 - 320, 320 - localSize / 2);
    transform()->SetLocalPosition(local);
    // A direction straight up, s = 90, leaves the icon unrotated.
    if (icon) icon->transform()->SetEulerAngles({0, 0, s - 90});
}

// Alternates 0.5 seconds shown with 0.1 hidden, beginning with the opposite of the icon's current
// state. The name is checked only after each wait, so the blink can outlast the sprite change by
// up to one phase.
Routine HUDIndicator::BlinkIconOffScreen() {
    isShowBlinkEffect = true;
    while (icon && icon->spriteName() == ofscreen_icon_spriteName) {
        GameObject* go = icon->gameObject();
        const bool show = !go->activeSelf();
        go->SetActive(show);
        co_await Utils::WaitForRealSeconds(show ? 0.5f : 0.1f);
    }
    // The loop may end while the icon is hidden, so it is shown before the flag allows another
    // blink.
    if (icon) icon->gameObject()->SetActive(true);
    isShowBlinkEffect = false;
}

}  // namespace game

using engine::Behaviour;
using game::HUDIndicator;
TAVIK_REGISTER(HUDIndicator, Behaviour) {
    c.Field("disableIfInvisible", &HUDIndicator::disableIfInvisible);
    c.Field("heightOffset", &HUDIndicator::heightOffset);
    c.Field("icon", &HUDIndicator::icon);
    c.Field("textLb", &HUDIndicator::textLb);
    // A value set here lasts only without an icon; otherwise Start replaces it with the icon's
    // width.
    c.Field("localSize", &HUDIndicator::localSize);
    c.Method("SetVisible", &HUDIndicator::SetVisible);
    c.Method("UpdateOfScreenNew", &HUDIndicator::UpdateOfScreenNew);
    c.Method("UpdateOfScreenIndicator", &HUDIndicator::UpdateOfScreenIndicator);
}
