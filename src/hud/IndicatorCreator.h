#pragma once
// A world target's marker maker: on its first frame it makes a target marker (HUDIndicator) under
// the HUD's marker root and registers with the mission manager's list of showing markers, so the
// manager can hide and show every target marker at once.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "missionapi/IHud.h"

namespace game {

class HUDIndicator;

class IndicatorCreator : public engine::Behaviour, public IIndicatorCreator {
public:
    static constexpr const char* kPrefab = "Prefabs/GUI/HUDIndicator";

    std::string visible_icon_sprite_name;   // empty: "indicator"
    std::string ofscreen_icon_sprite_name;  // empty: "ofscreen_indicator"
    bool IsEnemy = false;                   // the red variants ("_red")
    std::string text;                       // localization key of the description
    bool ShowDistance = false;
    bool ShowOnStart = true;
    float heightOffset = 1;
    engine::Ref<HUDIndicator> m_HUDIndicator;

    void ShowIndicator() override;
    void HideIndicator() override;
    bool IsIndicatorActive() const override;

    void Start() override;
};

}  // namespace game
