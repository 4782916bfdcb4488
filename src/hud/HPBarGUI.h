#pragma once
// The boss health bar: a slider from 0 to 1 with the boss's name. The bosses drive it through its
// operations; a bar given an enemy agent in the scene follows that agent's health by itself.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IHud.h"
#include "ui/UILabel.h"
#include "ui/UISlider.h"

namespace game {

class HPBarGUI : public engine::Behaviour, public IHPBarGUI {
public:
    engine::Ref<ui::UISlider> HPBar;
    engine::Ref<ui::UILabel> NameLb;
    Handle<IBaseScript> BossBaseScript;
    bool CheckBaseOnAI = false;

    void UpdateHPValue(float value) override;
    void ShowHPBar(bool value) override;
    bool IsHPBarVisible() const override;
    void SetName(const std::string& name) override;
    void SetColorHPBarFore(const engine::Color& c);
    void SetColorHPBarBack(const engine::Color& c);

    void Start() override;
    void Update() override;
};

}  // namespace game
