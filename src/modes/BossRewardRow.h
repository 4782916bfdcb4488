#pragma once
// One rank band of the boss fight's reward table: the band, its battle points and gems.
#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/OtherConfig.h"

namespace ui {
class UILabel;
}

namespace game {

class BossRewardRow : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> lblTop, lblBP, lblExp, lblGem;
    void SetInfo(const BossConfig::Rank& rank);
};

}  // namespace game
