/*
 * Follows one finger on the look pad and writes its movement to the look axes once per frame, and
 * turns a short touch into a button press. OnPress starts the drag and remembers the finger,
 * Update then looks that finger up among the engine's touches, and the release of the same finger
 * zeroes the axes and decides whether it was a tap. Sensitivity comes from the settings or the
 * saved preference at Start, can change later through the settings listener, and is clamped again
 * during a drag.
 */
#include "player/TavikTouchpad.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/OtherConfig.h"
#include "foundation/SettingManager.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"
#include "platform/Device.h"
#include "player/PlayerServices.h"
#include "ui/UICamera.h"

namespace game {

using namespace engine;

TAVIK_REGISTER(TavikTouchpad, Behaviour) {
    using T = TavikTouchpad;
    c.Field("Xsensitivity", &T::Xsensitivity);
    c.Field("Ysensitivity", &T::Ysensitivity);
    c.Field("PadSize", &T::PadSize);
    c.Field("TapButton", &T::TapButton);
    c.Field("IsGetTap", &T::IsGetTap);
    c.Method("OnPress", &T::OnPress);
    c.Method("SetSensitivity", &T::SetSensitivity);
    c.Method("OnTap", &T::OnTap);
}

void TavikTouchpad::OnEnable() { SettingManager::AddListener(this, this); }

void TavikTouchpad::OnDisable() { SettingManager::RemoveListener(this); }

void TavikTouchpad::Start() {
    if (IGameManager::Instance()) {
        SettingManager* settings = SettingManager::Instance().get();
        float value = 0;
        // A final value from the settings wins; zero or less counts as not set, and the value is
        // then worked out from the saved preference.
        if (settings && settings->SensitivityFinalValue() > 0) {
            value = settings->SensitivityFinalValue();
        } else {
            const VideoQualityCfg& v = player::Other().VideoQuality;
            const float s = PlayerPrefs::GetFloat(SettingManager::kSensitivity, 1);
            // The preference is a fraction of the range: with limits 2 and 10, a saved 0.5 gives 2
            // + 0.5 * 8 = 6. The iPad factor is applied after this clamp, which is why UpdateDrag
            // includes it in its upper limit.
            value = Mathf::Clamp(v.MinSensitivity + s * (v.MaxSensitivity - v.MinSensitivity), v.MinSensitivity,
                                 v.MaxSensitivity);
            if (platform::DeviceInfo::Current().deviceModel().find("iPad") != std::string::npos)
                value *= v.iPadSensitivityExtra;
        }
        SetSensitivity(value);
    }
    CreateVirtualAxes();
}

void TavikTouchpad::SetSensitivity(float value) {
    UlqDebug::Log({"Set Sensitivity : ", value});
    Xsensitivity = value;
    Ysensitivity = value;
}

void TavikTouchpad::CreateVirtualAxes() {
    m_HorizontalVirtualAxis = "Mouse X";
    m_VerticalVirtualAxis = "Mouse Y";
    Input::RegisterVirtualAxis(m_HorizontalVirtualAxis);
    Input::RegisterVirtualAxis(m_VerticalVirtualAxis);
    // The tap presses a named button; make sure there is one to press.
    if (!TapButton.empty() && !Input::ButtonExists(TapButton)) Input::RegisterVirtualButton(TapButton);
}

Vector2 TavikTouchpad::ConvertPos(Vector2 screen) const {
    // At least 1, so a screen without a height cannot cause a division by zero. On a 2160-high
    // screen, 100 pixels become 50 units.
    const float h = static_cast<float>(std::max(World::Current().screen().height, 1));
    return screen * (1080.0f / h);
}

Vector2 TavikTouchpad::To1920Wide(Vector2 screen) const {
    const float w = static_cast<float>(std::max(World::Current().screen().width, 1));
    return screen * (1920.0f / w);
}

void TavikTouchpad::OnPress(bool pressed) {
    const Vector2 at = ui::UICamera::lastTouchPosition();
    if (pressed) {
        if (IsGetTap) {
            m_PreviousTapTime = Time::realtimeSinceStartup();
            m_PreviousTapDownPos = To1920Wide(at);
        }
        // A second finger does not take over a running drag.
        if (!m_Dragging) StartDrag();
        return;
    }
    // The release of another finger leaves the drag and the axes alone.
    if (m_Dragging && m_ActiveTouchID != ui::UICamera::currentTouchID()) return;
    if (m_Dragging) {
        m_Dragging = false;
        m_ActiveTouchID = -1;
        m_PreviousTouchPos = Vector2::zero;
    }
    Input::SetAxis("Mouse X", 0);
    Input::SetAxis("Mouse Y", 0);
    // A tap lasts under 0.25 seconds and ends within 20 units of where it began, which is 10
    // pixels on a 960-wide screen. Real time is used so that slow motion does not stretch the
    // limit.
    if (IsGetTap && Time::realtimeSinceStartup() - m_PreviousTapTime < 0.25f &&
        Vector2::Distance(To1920Wide(at), m_PreviousTapDownPos) < 20) {
        Input::Press(TapButton);
        isTaped = true;
    }
}

void TavikTouchpad::StartDrag() {
    m_Dragging = true;
    m_ActiveTouchID = ui::UICamera::currentTouchID();
    m_PreviousTouchPos = ConvertPos(ui::UICamera::lastTouchPosition());
    m_PreviousDelta = Vector2::zero;
    NeedIgnoreFirstDelta = false;
    // The button pressed by the last tap is let go here, not when the finger lifts.
    if (isTaped) {
        Input::Release(TapButton);
        isTaped = false;
    }
}

void TavikTouchpad::EndDrag() {
    m_Dragging = false;
    m_ActiveTouchID = -1;
    m_PreviousTouchPos = Vector2::zero;
}

void TavikTouchpad::Update() {
    if (m_Dragging) UpdateDrag();
}

void TavikTouchpad::UpdateDrag() {
    const Touch* finger = nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == m_ActiveTouchID) finger = &t;
    if (!finger) return;
    const Vector2 p = ConvertPos(finger->position);
    Vector2 delta = Vector2::zero;
    // A previous position of zero means there is none yet, so the delta stays zero and the view
    // does not jump.
    if (m_PreviousTouchPos.x != 0 || m_PreviousTouchPos.y != 0) {
        delta = p - m_PreviousTouchPos;
        if (delta.magnitude() > 0.5f && NeedIgnoreFirstDelta) {
            NeedIgnoreFirstDelta = false;
            delta = Vector2::zero;
            UlqDebug::Log("ignore first delta");
        }
    }
    // With PadSize 13 and sensitivity 3, a move of 26 units gives 26 / 13 * 3 = 6 on the axis. A
    // finger at rest gives 0, which stops the turn.
    delta = delta / PadSize;
    const VideoQualityCfg& v = player::Other().VideoQuality;
    const float upper = v.MaxSensitivity * v.iPadSensitivityExtra;
    // Clamping needs limits in the right order; if the configuration gives none, the sensitivities
    // stay as they are.
    if (upper > 0 && upper >= v.MinSensitivity) {
        Xsensitivity = Mathf::Clamp(Xsensitivity, v.MinSensitivity, upper);
        Ysensitivity = Mathf::Clamp(Ysensitivity, v.MinSensitivity, upper);
    }
    m_PreviousDelta = Vector2(delta.x * Xsensitivity, delta.y * Ysensitivity);
    m_PreviousTouchPos = p;
    UpdateVirtualAxes(Vector3(m_PreviousDelta.x, m_PreviousDelta.y, 0));
    m_PreviousDelta = Vector2::zero;
}

void TavikTouchpad::UpdateVirtualAxes(Vector3 value) {
    Input::SetAxis("Mouse X", value.x);
    Input::SetAxis("Mouse Y", value.y);
}

void TavikTouchpad::OnTap() { UlqDebug::Log("click "); }

}  // namespace game
