#pragma once
// Small behaviours that screens and popups put on widgets:
//   AutoReflectWidth     a widget's width follows a source's width (screens wider than 960)
//   AutoTypeText         types a label's text out, one character per delay
//   AutoUpdateWidthGrid  sizes a grid's cells from a widget's width
//   AutoDragScrollView   scrolls a scroll view by itself and slows down
//   SnapToCenterView     moves its object by an offset over MaxTime seconds, then turns off
//   TabButton            one tab of a tab row
//   DragThresholdModifier  designer values only
// (AutoType, the fixed-duration typewriter, is in AutoType.h.)
#include <functional>
#include <string>

#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/AnimationCurve.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

namespace game {

class AutoReflectWidth : public engine::Behaviour {
public:
    enum class WidgetMode { WM_NULL = 0, WM_SPRITE = 1, WM_DRAGPANEL = 2, WM_LABEL = 3, WM_SLIDER = 4, WM_TEXTURE = 5,
                            WM_HTML_CONTENT = 6, WM_COLLIDER = 7 };

    engine::Ref<engine::GameObject> sourceObj;
    bool autoRePositionChild = false;
    bool AutoFillMode = true;
    bool AutoReflectUVTexture = false;
    float startSourceWith = 960;

    WidgetMode mode() const { return mode_; }
    void Reflect();
    void Awake() override;
    void Update() override;

private:
    float CurrentWidth() const;
    void RepositionChildren(float oldWidth, float newWidth);
    WidgetMode mode_ = WidgetMode::WM_NULL;
    float startMyWidth = 0;
    float previousSourceWith = 0;
};

class AutoTypeText : public engine::Behaviour {
public:
    std::string text;
    float delayTime = 0.01f;
    bool FollowTimeScale = true;
    bool InitOnEnable = true;
    bool isRun = false;
    engine::Ref<ui::UILabel> m_label;
    float timer = 0;
    engine::CallbackList onFinished;
    bool isWait = false;

    void ShowTypingText(const std::string& t);
    void ShowUlq(const std::string& t);
    engine::Routine StartAutoType(std::string context, float timeDeplay);
    void Start() override;
    void Update() override;
};

class AutoUpdateWidthGrid : public engine::Behaviour {
public:
    static constexpr const char* kShowKey = "TopGadgetPanel_IsOnGridTheLucGroup";
    engine::Ref<ui::UIGrid> m_grid;
    engine::Ref<ui::UIWidget> m_widget_target;

    void UpdateWidth();
    void Start() override;
    void OnEnable() override { UpdateWidth(); }
    void Update() override;
};

class AutoDragScrollView : public engine::Behaviour {
public:
    engine::Ref<ui::UIScrollView> dragItem;
    float speedUp = 10;
    bool isCount = false;
    ui::AnimationCurve animationCurve;
    float timer = 0;

    AutoDragScrollView();
    void Start() override;
    void Update() override;
};

class SnapToCenterView : public engine::Behaviour {
public:
    engine::Vector3 OffsetVector;
    engine::Vector3 SpeedVector;
    float Timer = 0;
    float MaxTime = 0.1f;

    void SetOffset(engine::Vector3 offset);
    void Update() override;
};

class TabButton : public engine::Behaviour {
public:
    engine::Ref<ui::UISprite> Background;
    engine::Ref<ui::UILabel> lblTitle;
    std::function<void()> OnClickAction;

    void Init(std::function<void()> onClick) { OnClickAction = std::move(onClick); }
    void OnClick() {
        if (OnClickAction) OnClickAction();
    }
    void SetState(bool isSelected);
};

class DragThresholdModifier : public engine::Behaviour {
public:
    float ModDragThresHold = 0;
    bool UseTavikDragMessage = false;
};

}  // namespace game
