#pragma once
// The upgrade popup of an owned unit type ("GUI/Popup/PopupSoldierUpgrade"): the current level
// beside the next with three stat rows each, and the gold price of the next level (its entry's
// UpgradeCost); Up sends the upgrade request at once when the gold suffices, else opens the gem
// exchange, whose follow-up sends it and closes this popup. The server's reply refreshes the unit's
// inventory icon and closes the popup.
//
// The level comes from the server: a current or next level the table lacks shows empty rows, and
// without a next level the unit is not for sale (the Up button disabled).
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupSoldierUpgrade : public PopupBase {
public:
    // The unit record being upgraded; kept after the popup closes (one per World).
    struct State : engine::EngineSystem {
        explicit State(engine::World&) {}
        BSNSoldierInfo SoldierInfo;
    };
    static State& state() { return engine::World::Current().GetSystem<State>(); }

    engine::Ref<ui::UILabel> _lbTitle, _lbCost;
    engine::Ref<ui::UISprite> _sprIcon;
    engine::Ref<ui::UISprite> _SprLeftMedal, _sprLeftHealth, _sprLeftFire;
    engine::Ref<ui::UILabel> _lbLeftLvl, _lbLeftHealth, _lbLeftSpeed, _lbLeftAtkSpeed;
    engine::Ref<ui::UISprite> _SprRightMedal, _sprRightHealth, _sprRightFire;
    engine::Ref<ui::UILabel> _lbRightLvl, _lbRightHealth, _lbRightSpeed, _lbRightAtkSpeed;
    engine::Ref<engine::GameObject> _btnUp;
    int lvl = 0;  // index of the current level's entry

    static engine::Ref<PopupSoldierUpgrade>& instance();
    static PopupSoldierUpgrade* Create(const BSNSoldierInfo& enemy);
    static void DestroyPopup();

    void Init();
    void SetInfo();
    // medal_lv1 … medal_lv6; any other level keeps the sprite.
    static void SetMedalSprite(int idx, ui::UISprite* MedalSpr);
    std::string SetTextAsType(int type, int index, bool Color2);
    void OnClickBtnUp();
    void SelfSendRequestUpgrade();
    void SendRequestUpgrade();
    void OnClickBtnCancel() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }

    // The price of the next level of the unit in state(); none when the table has no next level.
    static std::optional<int> Price();
};

}  // namespace game
