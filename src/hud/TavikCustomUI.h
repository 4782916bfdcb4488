#pragma once
// The live touch-control layout of the HUD: the stored position and scale of six controls (device
// preferences, with defaults from the "Other" table's preset of the device type), applied to the
// live controls on the first frame and whenever the layout editor closes.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"

namespace game {

// The control of a type among a layout's six fields (the live layout's own and the layout
// editor's copies carry the same names).
template <class Layout>
engine::GameObject* ControlOf(const Layout& layout, CustomUIType type) {
    switch (type) {
        case CustomUIType::LOCK:
            return layout.LockBtn.get();
        case CustomUIType::JOYSTICK:
            return layout.JoyStick.get();
        case CustomUIType::JUMP:
            return layout.JumpBtn.get();
        case CustomUIType::FIRE:
            return layout.FireBtn.get();
        case CustomUIType::GRENADE:
            return layout.GrenadeBtn.get();
        case CustomUIType::SHIELD:
            return layout.ShieldBtn.get();
    }
    return nullptr;
}

struct CustomUIPlacement {
    engine::Vector3 position;  // (x, y, 0)
    engine::Vector3 scale;     // (s, s, 1)
};

class TavikCustomUI : public engine::Behaviour {
public:
    static constexpr const char* kDeviceUIType = "DeviceUIType";
    static constexpr const char* kDefaultPreset = "Default";
    static constexpr CustomUIType kTypes[] = {CustomUIType::LOCK,    CustomUIType::JOYSTICK,
                                              CustomUIType::JUMP,    CustomUIType::FIRE,
                                              CustomUIType::GRENADE, CustomUIType::SHIELD};

    engine::Ref<engine::GameObject> LockBtn, JoyStick, JumpBtn, FireBtn, GrenadeBtn, ShieldBtn;

    // The preference keys of a control: its type's name and "_X", "_Y" or "_S".
    static std::string Key(CustomUIType type, const char* suffix);
    // The preset in use ("Default" or "iPad").
    static std::string Preset();
    // The stored placement of a control, each value falling back to the preset record's; none when
    // neither the preferences nor the preset know the control (it then keeps its own placement).
    static std::optional<CustomUIPlacement> GetUICustomData(CustomUIType type);
    // The preset record's placement (a reset), or none.
    static std::optional<CustomUIPlacement> GetPresetData(CustomUIType type);
    static void SetUICustomData(CustomUIType type, const engine::Vector3& position,
                                const engine::Vector3& scale);
    // Applies a placement to a control.
    static void Apply(engine::GameObject* control, const CustomUIPlacement& placement);

    // The control object of a type on this layout.
    engine::GameObject* Control(CustomUIType type) const;
    void RepositionAndResize();

    void Start() override;
};

}  // namespace game
