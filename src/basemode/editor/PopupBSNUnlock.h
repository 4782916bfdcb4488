#pragma once
// The base editor's purchase popup ("GUI/Popup/PopupBSNUnlock") for one more spawn slot, one more
// wave, or a new unit type: what is bought and its gold price; Unlock sends the request at once
// when the gold suffices, else opens the gem exchange, whose follow-up sends it and closes this
// popup. Slots and waves belong to the live editor's working layout; the server's reply unlocks
// them in the editor and closes the popup.
//
// A price the table does not hold (an index past its list) means not for sale: the cost stays
// empty and the Unlock button is disabled.
#include <optional>

#include "engine/Object.h"
#include "engine/World.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupBSNUnlock : public PopupBase {
public:
    enum class UnlockType : int { SPAWNPOINT = 0, WAVE = 1, SOLDIER = 2 };

    // What the last Create received; kept after the popup closes (one set per World).
    struct State : engine::EngineSystem {
        explicit State(engine::World&) {}
        UnlockType _Type = UnlockType::SPAWNPOINT;
        int unlockIdx = -1;
    };
    static State& state() { return engine::World::Current().GetSystem<State>(); }

    engine::Ref<ui::UILabel> _lbTitle, _lbMessage, _lbCost;
    engine::Ref<engine::GameObject> _btnUnlock;

    static engine::Ref<PopupBSNUnlock>& instance();
    static PopupBSNUnlock* Create(UnlockType Type, int idx);
    static void DestroyPopup();

    void Init() {}
    void SetInfo();
    void OnClickBtnUnlock();
    void OnClickBtnCancel() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }

    void SelfSendRequestUnlockSpawnPoint();
    void SelfSendRequestUnlockWave();
    void SelfSendRequestUpgradeSoldier();
    void SendRequestUnlockSpawnPoint();
    void SendRequestUnlockWave();
    void SendRequestUpgradeSoldier();

    // The price of what the popup sells, from the data of this moment; none when the table holds
    // no price for it or, for a slot or a wave, there is no live editor or no map record.
    static std::optional<int> Price();
};

}  // namespace game
