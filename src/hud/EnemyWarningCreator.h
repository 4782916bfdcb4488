#pragma once
// Places a threat marker over its own object on its first frame (a scene's fixed threat).
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class EnemyWarningIndicator;

class EnemyWarningCreator : public engine::Behaviour {
public:
    std::string text;  // localization key
    bool ShowDistance = false;
    bool ShowOnStart = true;
    float heightOffset = 1;
    bool BigIndicator = false;
    engine::Ref<EnemyWarningIndicator> mEnemyWarningIndicator;

    void ShowIndicator();
    void HideIndicator();
    void Start() override;
};

}  // namespace game
