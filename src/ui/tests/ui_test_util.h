#pragma once
// A World with a 1280 x 720 screen and a UIRoot 720 virtual pixels high, so one virtual pixel is
// one screen pixel and toolkit point (0, 0) is screen point (640, 360); helpers to build widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UITouchCollider.h"
#include "ui/UIWidget.h"

namespace uitest {

// Records the touch events it receives as text ("press", "release", "click", "drag", ...).
class TouchRecorder : public engine::Behaviour {
public:
    std::vector<std::string> events;
    engine::Vector2 dragSum;
    std::vector<int> touchIds;  // UICamera::currentTouchID() at each event
    engine::GameObject* dropped = nullptr;

    void OnPress(bool down);
    void OnClick();
    void OnSelect(bool on);
    void OnDragStart();
    void OnDrag(engine::Vector2 d);
    void OnDragEnd();
    void OnDrop(engine::GameObject* go);
    int count(const std::string& e) const;
};

class UITest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject* rootGO = nullptr;
    ui::UIRoot* root = nullptr;

    void SetUp() override;

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr,
                               engine::Vector3 pos = {});
    template <class W = ui::UIWidget>
    W* Widget(const std::string& name, engine::GameObject* parent, engine::Vector3 pos, int w, int h,
              int depth = 0) {
        engine::GameObject* go = Object(name, parent, pos);
        W* widget = go->AddComponent<W>();
        widget->SetDimensions(w, h);
        widget->depth = depth;
        return widget;
    }
    // A widget that takes touches and records them.
    TouchRecorder* Touchable(const std::string& name, engine::GameObject* parent, engine::Vector3 pos, int w,
                             int h, int depth = 0);
    ui::UIPanel* Panel(const std::string& name, engine::GameObject* parent, int depth);

    void Frames(int n = 1) { world.StepFrames(n); }
    // The screen point of a toolkit point.
    static engine::Vector2 Screen(float x, float y) { return {x + 640, y + 360}; }
};

}  // namespace uitest
