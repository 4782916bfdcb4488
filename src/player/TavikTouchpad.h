#pragma once
// The look pad: a drag turns into per-frame look deltas on the virtual axes "Mouse X" and
// "Mouse Y" (in units of a 1080-high screen divided by PadSize, times the sensitivity), and a short
// tap presses the virtual button TapButton ("Fire2"), which stays down until the next drag starts.
//
// The toolkit delivers "OnPress" (true, false) for touches on the pad's touch area; the drag itself
// is followed through the engine's current touches by the finger that started it.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "foundation/SettingManager.h"

namespace game {

class TavikTouchpad : public engine::Behaviour, public ISettingListener {
public:
    float Xsensitivity = 1;
    float Ysensitivity = 1;
    engine::Vector2 m_PreviousDelta;
    float PadSize = 13;  // 1080-high units per look unit
    float m_PreviousTapTime = 0;
    bool isTaped = true;
    std::string TapButton = "Fire2";
    bool IsGetTap = true;
    bool m_Dragging = false;
    engine::Vector2 m_PreviousTouchPos;
    std::string m_HorizontalVirtualAxis;  // the axis names it registered
    std::string m_VerticalVirtualAxis;
    engine::Vector2 m_PreviousTapDownPos;
    int m_ActiveTouchID = -1;
    bool NeedIgnoreFirstDelta = true;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    // A sensitivity applied by the settings during the mission.
    void OnSensitivityChanged(float sensitivity) override { SetSensitivity(sensitivity); }

    void SetSensitivity(float value);
    void CreateVirtualAxes();
    void OnPress(bool pressed);
    void StartDrag();
    void UpdateDrag();
    void EndDrag();
    void UpdateVirtualAxes(engine::Vector3 value);
    // A screen position in units of a 1080-high screen.
    engine::Vector2 ConvertPos(engine::Vector2 screen) const;
    void OnTap();
    void PrintDebug(std::string) {}

private:
    engine::Vector2 To1920Wide(engine::Vector2 screen) const;
};

}  // namespace game
