#pragma once
// The top of a widget hierarchy. It fixes the design height: the root's local space is
// activeHeight() virtual pixels high and activeWidth() = activeHeight() x screen aspect wide, with
// (0, 0) at the middle of the screen. Screen points are pixels with (0, 0) at the bottom-left and
// (Screen::width(), Screen::height()) at the top-right.
//
// The root's transform may be moved or scaled; every conversion goes through it, so the world
// positions of widgets and the conversions below always agree.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/UIMath.h"

namespace ui {

class UIRoot : public engine::Behaviour {
public:
    // Design size. The height is kept (fitHeight); with fitWidth alone the width is kept and the
    // height follows the screen's aspect instead.
    int manualHeight = 720;
    int manualWidth = 1280;
    bool fitWidth = false;
    bool fitHeight = true;

    int activeHeight() const;
    float activeWidth() const;
    // Virtual pixels per screen pixel.
    float pixelSizeAdjustment() const;
    static float GetPixelSizeAdjustment(const engine::GameObject* go);

    // Screen pixels <-> root-local virtual pixels (z = 0).
    engine::Vector3 ScreenToLocal(const engine::Vector2& screen) const;
    engine::Vector2 LocalToScreen(const engine::Vector3& local) const;
    engine::Vector3 ScreenToWorld(const engine::Vector2& screen) const;
    engine::Vector2 WorldToScreen(const engine::Vector3& world) const;
    // A screen-pixel movement as a world-space vector.
    engine::Vector3 ScreenDeltaToWorld(const engine::Vector2& delta) const;

    // The whole screen, in local and world space.
    Corners localCorners() const;
    Corners worldCorners() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled roots, in the order they were enabled.
    static std::vector<UIRoot*> list();
    // The root above `go` (itself included), else the first enabled root; null when none.
    static UIRoot* Find(const engine::GameObject* go);
    // The screen size with a floor of one pixel.
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace ui
