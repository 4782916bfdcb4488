/*
 * Copies the held jetpack's dash and jump reload progress to two HUD sliders. Update finds the
 * jetpack through the player and passes each progress to Show, which sets the value and takes the
 * colours from the two colour methods.
 */
#include "weapons/GUIJetPackManager.h"

#include "engine/Serialize.h"
#include "weapons/FirstJetPack.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

Color GUIJetPackManager::ForegroundColor(float progress) {
    // Ready starts at exactly 1: 0.99 still gives red.
    return progress >= 1 ? Color(Color32(0, 155, 70, 255)) : Color(Color32(200, 30, 0, 255));
}

Color GUIJetPackManager::BackgroundColor(float progress) {
    return progress >= 1 ? Color(Color32(255, 255, 255, 230)) : Color(Color32(140, 140, 140, 230));
}

void GUIJetPackManager::Start() {
    _controller = weapons::MainPlayer();
}

// Missing widgets are skipped one by one, so a slider without a background still shows its value.
void GUIJetPackManager::Show(ui::UIProgressBar* slider, ui::UIWidget* label, float progress) {
    if (slider) {
        slider->SetValue(progress);
        if (ui::UIWidget* fg = slider->foregroundWidget.get()) fg->color = ForegroundColor(progress);
        if (ui::UIWidget* bg = slider->backgroundWidget.get()) bg->color = BackgroundColor(progress);
    }
    if (label) label->color = BackgroundColor(progress);
}

void GUIJetPackManager::Update() {
    if (!_controller) _controller = weapons::MainPlayer();
    ITavikFPSController* player = _controller.get();
    auto* jetpack = player ? dynamic_cast<FirstJetPack*>(player->m_JetPack()) : nullptr;
    // With no player or another kind of jetpack, the widgets keep what they last showed.
    if (!jetpack) return;
    Show(DashSlider.get(), DashText.get(), jetpack->ReloadDashProcess);
    Show(JumpSlider.get(), JumpText.get(), jetpack->ReloadJumpProcess);
}

}  // namespace game

using game::GUIJetPackManager;
TAVIK_REGISTER(GUIJetPackManager, Behaviour) {
    c.Field("JumpSlider", &GUIJetPackManager::JumpSlider);
    c.Field("DashSlider", &GUIJetPackManager::DashSlider);
    c.Field("JumpText", &GUIJetPackManager::JumpText);
    c.Field("DashText", &GUIJetPackManager::DashText);
}
