/*
 * Reads, writes and applies the placement of the touch controls. GetUICustomData merges the
 * player's stored values with the preset record, and RepositionAndResize applies the result to
 * each control in kTypes. SetUICustomData only writes preferences, so the live controls change at
 * the next RepositionAndResize.
 */
#include "hud/TavikCustomUI.h"

#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/OtherConfig.h"
#include "hud/HudHelpers.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IPlayer.h"

using namespace engine;

namespace game {

// Saved layouts are found by these strings; a changed type name or suffix would leave earlier
// values unread.
std::string TavikCustomUI::Key(CustomUIType type, const char* suffix) {
    return std::string(EnumName(type)) + suffix;
}

std::string TavikCustomUI::Preset() {
    return PlayerPrefs::GetString(kDeviceUIType, kDefaultPreset);
}

std::optional<CustomUIPlacement> TavikCustomUI::GetPresetData(CustomUIType type) {
    const OtherConfig* other = hud::Other();
    const CustomUICfg* cfg = other ? other->GetCustomUICfg(Preset(), type) : nullptr;
    if (!cfg) return std::nullopt;
    // The record holds one scale, used for both x and y; z stays at 1.
    return CustomUIPlacement{{cfg->X, cfg->Y, 0}, {cfg->S, cfg->S, 1}};
}

std::optional<CustomUIPlacement> TavikCustomUI::GetUICustomData(CustomUIType type) {
    const std::string kx = Key(type, "_X"), ky = Key(type, "_Y"), ks = Key(type, "_S");
    const auto preset = GetPresetData(type);
    // One stored value is enough to go on, even without a preset.
    if (!preset && !PlayerPrefs::HasKey(kx) && !PlayerPrefs::HasKey(ky) && !PlayerPrefs::HasKey(ks)) {
        LogMissingOnce(std::string("CustomUI ") + Key(type, ""),
                       "no layout preset for this control; it keeps the placement of its template");
        return std::nullopt;
    }
    // With neither preset nor position stored and a scale of 1.5, the control lands at local (0,
    // 0, 0) with scale (1.5, 1.5, 1).
    const CustomUIPlacement base = preset.value_or(CustomUIPlacement{{0, 0, 0}, {1, 1, 1}});
    // Each value falls back separately: a preset of X 100, Y 50, S 1 with only a stored X of 120
    // gives (120, 50) at scale 1.
    const float x = PlayerPrefs::GetFloat(kx, base.position.x);
    const float y = PlayerPrefs::GetFloat(ky, base.position.y);
    const float s = PlayerPrefs::GetFloat(ks, base.scale.x);
    return CustomUIPlacement{{x, y, 0}, {s, s, 1}};
}

void TavikCustomUI::SetUICustomData(CustomUIType type, const Vector3& position, const Vector3& scale) {
    PlayerPrefs::SetFloat(Key(type, "_X"), position.x);
    PlayerPrefs::SetFloat(Key(type, "_Y"), position.y);
    // Only the x scale is kept, as reading spreads it over both axes; callers should pass a
    // uniform scale.
    PlayerPrefs::SetFloat(Key(type, "_S"), scale.x);
}

void TavikCustomUI::Apply(GameObject* control, const CustomUIPlacement& placement) {
    if (!control) return;
    control->transform()->SetLocalPosition(placement.position);
    control->transform()->SetLocalScale(placement.scale);
}

GameObject* TavikCustomUI::Control(CustomUIType type) const {
    return ControlOf(*this, type);
}

void TavikCustomUI::RepositionAndResize() {
    for (CustomUIType type : kTypes) {
        auto placement = GetUICustomData(type);
        // Skipping leaves the control as its template placed it, and for the joystick the stick's
        // own scale too.
        if (!placement) continue;
        Apply(Control(type), *placement);
        if (type != CustomUIType::JOYSTICK) continue;
        IGUIManager* gui = IGUIManager::Instance();
        if (ITavikMoveStick* stick = gui ? gui->TavikMovestick() : nullptr)
            stick->SetScale(placement->scale.x);
    }
}

void TavikCustomUI::Start() {
    RepositionAndResize();
}

}  // namespace game

using engine::Behaviour;
using game::TavikCustomUI;
TAVIK_REGISTER(TavikCustomUI, Behaviour) {
    c.Field("LockBtn", &TavikCustomUI::LockBtn);
    c.Field("JoyStick", &TavikCustomUI::JoyStick);
    c.Field("JumpBtn", &TavikCustomUI::JumpBtn);
    c.Field("FireBtn", &TavikCustomUI::FireBtn);
    c.Field("GrenadeBtn", &TavikCustomUI::GrenadeBtn);
    c.Field("ShieldBtn", &TavikCustomUI::ShieldBtn);
    c.Method("RepositionAndResize", &TavikCustomUI::RepositionAndResize);
}
