/*
 * Start decides once whether the bar polls an enemy agent. If it does, Update copies that agent's
 * health to the slider every frame; otherwise the bar changes only when other code calls its
 * operations.
 */
#include "hud/HPBarGUI.h"

#include "engine/Serialize.h"
#include "hud/HudHelpers.h"
#include "ui/UIWidget.h"

using namespace engine;

namespace game {

void HPBarGUI::Start() {
    if (!BossBaseScript) return;
    CheckBaseOnAI = true;
    hud::SetText(NameLb.get(), hud::Text(BossBaseScript->AgentName()));
}

void HPBarGUI::Update() {
    if (!CheckBaseOnAI) return;
    Behaviour* agent = BehaviourOf(BossBaseScript.get());
    if (agent && agent->isActiveAndEnabled())
        UpdateHPValue(BossBaseScript->HPValue());
    else
        ShowHPBar(false);
}

// Hides the bar at zero or below, but a later positive value does not show it again. The slider
// gets the value as passed, with no clamping here.
void HPBarGUI::UpdateHPValue(float value) {
    if (value <= 0) ShowHPBar(false);
    if (HPBar) HPBar->SetValue(value);
}

void HPBarGUI::ShowHPBar(bool value) {
    // This switches off the component's own object, so Update stops too, and an agent enabled
    // again later cannot bring the bar back by itself.
    hud::SetActive(gameObject(), value);
}

bool HPBarGUI::IsHPBarVisible() const {
    return gameObject()->activeInHierarchy();
}

void HPBarGUI::SetName(const std::string& name) {
    hud::SetText(NameLb.get(), name);
}

void HPBarGUI::SetColorHPBarFore(const Color& c) {
    if (HPBar && HPBar->foregroundWidget) HPBar->foregroundWidget->color = c;
}

void HPBarGUI::SetColorHPBarBack(const Color& c) {
    if (HPBar && HPBar->backgroundWidget) HPBar->backgroundWidget->color = c;
}

}  // namespace game

using engine::Behaviour;
using game::HPBarGUI;
TAVIK_REGISTER(HPBarGUI, Behaviour) {
    c.Field("HPBar", &HPBarGUI::HPBar);
    c.Field("NameLb", &HPBarGUI::NameLb);
    c.Field("BossBaseScript", &HPBarGUI::BossBaseScript);
    c.Method("ShowHPBar", &HPBarGUI::ShowHPBar);
    c.Method("UpdateHPValue", &HPBarGUI::UpdateHPValue);
}
