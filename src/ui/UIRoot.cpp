/*
 * The virtual screen's size follows from activeHeight, and the other measures and conversions
 * build on it. Screen points have their origin at a corner, local points at the centre, and the
 * world versions add the root's transform. Enabled roots enter themselves in a list shared through
 * UISystem, which Find falls back on.
 */
#include "ui/UIRoot.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UISystem.h"

using namespace engine;

namespace ui {

// At least 1, as is the height, because both are used as divisors below.
int UIRoot::ScreenWidth() {
    return std::max(1, Screen::width());
}
int UIRoot::ScreenHeight() {
    return std::max(1, Screen::height());
}

int UIRoot::activeHeight() const {
    float aspect = static_cast<float>(ScreenWidth()) / static_cast<float>(ScreenHeight());
    // Only fitWidth without fitHeight uses manualWidth: 1280 on a 1920 by 1080 screen gives 1280 /
    // 1.778 = 720. Other combinations take manualHeight.
    if (fitWidth && !fitHeight)
        return std::max(1, Mathf::RoundToInt(static_cast<float>(manualWidth) / aspect));
    return std::max(1, manualHeight);
}

float UIRoot::activeWidth() const {
    return static_cast<float>(activeHeight()) * static_cast<float>(ScreenWidth()) /
           static_cast<float>(ScreenHeight());
}

// Virtual units per screen pixel: 720 / 1080 is about 0.667. The same factor holds for both axes,
// because activeWidth keeps the screen's aspect.
float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(activeHeight()) / static_cast<float>(ScreenHeight());
}

float UIRoot::GetPixelSizeAdjustment(const GameObject* go) {
    UIRoot* r = Find(go);
    return r ? r->pixelSizeAdjustment() : 1.0f;
}

Vector3 UIRoot::ScreenToLocal(const Vector2& screen) const {
    float sw = static_cast<float>(ScreenWidth()), sh = static_cast<float>(ScreenHeight());
    // With a virtual size of 1280 by 720, screen (0, 0) maps to (-640, -360) and the screen's
    // centre to (0, 0). LocalToScreen is the exact reverse, so the two must change together.
    return {(screen.x / sw - 0.5f) * activeWidth(),
            (screen.y / sh - 0.5f) * static_cast<float>(activeHeight()), 0};
}

Vector2 UIRoot::LocalToScreen(const Vector3& local) const {
    float sw = static_cast<float>(ScreenWidth()), sh = static_cast<float>(ScreenHeight());
    return {(local.x / activeWidth() + 0.5f) * sw,
            (local.y / static_cast<float>(activeHeight()) + 0.5f) * sh};
}

Vector3 UIRoot::ScreenToWorld(const Vector2& screen) const {
    return transform()->TransformPoint(ScreenToLocal(screen));
}

Vector2 UIRoot::WorldToScreen(const Vector3& world) const {
    return LocalToScreen(transform()->InverseTransformPoint(world));
}

Vector3 UIRoot::ScreenDeltaToWorld(const Vector2& delta) const {
    float k = pixelSizeAdjustment();
    // A delta is a direction with a length, so it takes the root's rotation and scale but not its
    // position.
    return transform()->TransformVector(Vector3(delta.x * k, delta.y * k, 0));
}

Corners UIRoot::localCorners() const {
    float w = activeWidth(), h = static_cast<float>(activeHeight());
    return RectCorners(Rect(-w * 0.5f, -h * 0.5f, w, h));
}

Corners UIRoot::worldCorners() const {
    return ToWorld(transform(), localCorners());
}

void UIRoot::OnEnable() {
    UISystem::Get().rootList.Add(this);
}
void UIRoot::OnDisable() {
    UISystem::Get().rootList.Remove(this);
}

std::vector<UIRoot*> UIRoot::list() {
    // Checked before UISystem::Get, so that asking for the list without a current world gives an
    // empty one.
    if (!World::HasCurrent()) return {};
    return UISystem::Get().rootList.Items();
}

UIRoot* UIRoot::Find(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<UIRoot>()) return r;
    // An object outside any root, or a null one, gets the first enabled root; null comes back only
    // when there is none.
    auto all = list();
    return all.empty() ? nullptr : all.front();
}

}  // namespace ui

using ui::UIRoot;
TAVIK_REGISTER(UIRoot, Behaviour) {
    c.Field("manualHeight", &UIRoot::manualHeight);
    c.Field("manualWidth", &UIRoot::manualWidth);
    c.Field("fitWidth", &UIRoot::fitWidth);
    c.Field("fitHeight", &UIRoot::fitHeight);
}
