#pragma once
// The layout unlock popup ("GUI/Popup/PopupUnlockLayout"): a layout's gold price, its picture and
// how many of its spawn slots come free; Unlock buys it at once when the gold suffices, else through
// the gem exchange, whose follow-up holds the chooser's Change button until the reply.
#include "engine/Object.h"
#include "engine/World.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

struct BattleSimulationLayoutConfig;

class PopupUnlockLayout : public PopupBase {
public:
    // The icon number of the layout to buy; kept after the popup closes (one per World).
    struct State : engine::EngineSystem {
        explicit State(engine::World&) {}
        int unlockIdx = -1;
    };
    static State& state() { return engine::World::Current().GetSystem<State>(); }

    engine::Ref<ui::UILabel> _lbTitle, _lbDes, _lbDes2, _lbCost;
    engine::Ref<ui::UISprite> _sprLayout;

    static engine::Ref<PopupUnlockLayout>& instance();
    static PopupUnlockLayout* Create(int idx);
    static void DestroyPopup();

    void Init() {}
    void SetInfo();
    void OnClickBtnUnlock();
    void SelfSendRequestUnlockLayout();
    static void SendRequestUnlockLayout();
    void OnClickBtnCancel() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }

    // The layout being bought (none, logged by the table, when it has no such layout).
    static const BattleSimulationLayoutConfig* Layout();
};

}  // namespace game
