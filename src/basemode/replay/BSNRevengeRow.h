#pragma once
// One row of the revenge list: the attacker's name, level and badge, what the attack took (its gold,
// or a failure note), and when it was; its buttons attack that player's base back, watch the replay
// of the attack, or remove the entry after a question.
#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/BattleSimulationConfig.h"
#include "platform/DateTime.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class BSNRevengeRow : public engine::Behaviour {
public:
    static constexpr int kMaxLevelBadge = 20;

    engine::Ref<ui::UILabel> _Name, _Level, _Status, _Time, _Attack, _Cost;
    engine::Ref<ui::UISprite> _GoldSpr, _LevelIcon;
    CuuThuInfo _Person;

    void Init(const CuuThuInfo& Person);
    void OnBtnClick_Attack();
    void OnBtnClick_Replay();
    void OnBtnClick_Remove();
    void Remove();
    // Nothing calls it.
    void Attack(const BSNMapInfo&, const std::string&) {}

    // When the attack happened: the entry leaves the list DaysToRemoveRevenge days after it.
    static platform::DateTime AttackTime(const CuuThuInfo& entry);
    // "9:5 3/4/2019": hour, minute, day, month and year without leading zeros.
    static std::string TimeText(platform::DateTime t);
};

}  // namespace game
