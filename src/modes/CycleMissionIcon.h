#pragma once
// One farm mission of the farm cycle popup's strip: its picture, a done mark and the selection
// highlight. A tap selects it in the open popup.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {
class UISprite;
}

namespace game {

class CycleMissionIcon : public engine::Behaviour {
public:
    int _index = 0;
    std::string _SceneName;
    bool _done = false;
    engine::Ref<engine::GameObject> SelectEffect;
    engine::Ref<ui::UISprite> _missionBkg, _doneSprite;

    void Init(int index, const std::string& name);
    void OnClick();
    void Unselect();
};

}  // namespace game
