#pragma once
// One kill band of the endless reward table: the kill range, battle points per kill and gems.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {
class UILabel;
}

namespace game {

class EndlessRewardRow : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> lbKillCount, lblBP, lbPerKill, lblGem;
    void SetInfo(const std::string& Rank, int BP, int Gem);
};

}  // namespace game
