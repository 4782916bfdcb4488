/*
 * Offers one unlock for gold: a spawn slot, a wave or a soldier type. Create puts the kind and
 * index into the shared state(), from which Price, SetInfo and Send work. A click looks up the
 * price and either sends the matching request at once or passes the price to the gold popup, whose
 * callback sends it. Slot and wave unlocks need a live editor with a map record for its working
 * layout; soldier unlocks need neither.
 */
#include "basemode/editor/PopupBSNUnlock.h"

#include "basemode/BaseAttackOperations.h"
#include "basemode/editor/EditorData.h"
#include "basemode/editor/GUIContainerBase.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

namespace {

using UnlockType = PopupBSNUnlock::UnlockType;

// The user's map record of the live editor's working layout; none without an editor or a record.
BSNMapInfo* WorkingMap() {
    GUIContainerBase* c = GUIContainerBase::instance().get();
    return c ? editor::MapByLayout(c->currentWorkingLayout + 1) : nullptr;
}

int UnlockedSlots(const BSNMapInfo& map) {
    // Counts set bits, so gaps do not matter: a status of binary 1011 gives 3.
    return BattleSimulationConfig::GetNumberOfSetBits(map.SlotUnlockedStatus);
}

void Send(UnlockType type) {
    // The kind is passed in but the index is read at sending time, so a delayed callback uses
    // whatever index state() holds by then.
    const int unlockIdx = PopupBSNUnlock::state().unlockIdx;
    HTTP* http = HTTP::Existing();
    if (!http) return;
    if (type == UnlockType::SOLDIER) {
        HTTPBSNUpgradeSoldierRequest request;  // an unlock is an upgrade from level 0
        // Soldier types count from 1 in the request, so index 0 is sent as type 1. The slot and
        // wave indices below are sent unchanged.
        request.Type = unlockIdx + 1;
        request.Level = 0;
        bsn::RequestBSNUpgradeSoldier(std::move(request));
        return;
    }
    // Looked up only after the soldier branch has returned, as that one works without an editor.
    const BSNMapInfo* map = WorkingMap();
    if (!map) {
        Log::Info("PopupBSNUnlock: no base editor with a map record: nothing to unlock");
        return;
    }
    if (type == UnlockType::SPAWNPOINT) {
        HTTPBSNUnlockSpawnPointRequest request;
        request.MapID = map->ID;
        request.SlotUnlock = unlockIdx;
        bsn::RequestBSNUnlockSpawnPoint(std::move(request));
    } else {
        HTTPBSNUnlockWaveRequest request;
        request.MapID = map->ID;
        request.WaveNumber = unlockIdx;
        bsn::RequestBSNUnlockWave(std::move(request));
    }
}

}  // namespace

Ref<PopupBSNUnlock>& PopupBSNUnlock::instance() {
    return World::Current().Singleton<PopupBSNUnlock>();
}

PopupBSNUnlock* PopupBSNUnlock::Create(UnlockType Type, int idx) {
    return OpenInstance<PopupBSNUnlock>(instance(), "PopupBSNUnlock", [&](PopupBSNUnlock& p) {
        // The state is filled before SetInfo, which reads the kind and index from it to choose
        // texts and price.
        state()._Type = Type;
        state().unlockIdx = idx;
        p.SetInfo();
    });
}

void PopupBSNUnlock::DestroyPopup() {
    CloseInstance(instance(), true);
}

// An empty result means not for sale, which callers keep apart from a price of 0.
std::optional<int> PopupBSNUnlock::Price() {
    const State& s = state();
    // Unlocking is priced as reaching level 1, matching the upgrade from level 0 that Send
    // requests.
    if (s._Type == UnlockType::SOLDIER) return editor::LevelPrice(s.unlockIdx + 1, 1);
    const BSNMapInfo* map = WorkingMap();
    if (!map) return std::nullopt;
    // The price depends on how many slots are already open, not on which one is chosen: with three
    // open, every remaining slot of the layout costs the same.
    if (s._Type == UnlockType::SPAWNPOINT) return editor::SpawnPointPrice(map->Layout, UnlockedSlots(*map));
    return editor::WavePrice(map->Layout, s.unlockIdx);
}

void PopupBSNUnlock::SetInfo() {
    const State& s = state();
    const std::optional<int> price = Price();
    editor::SetLabel(_lbCost.get(), price ? std::to_string(*price) : "");
    // Without a price the cost label stays blank and the button is disabled.
    if (_btnUnlock)
        if (auto* b = _btnUnlock->GetComponent<ui::UIButton>()) b->SetIsEnabled(price.has_value());
    switch (s._Type) {
        case UnlockType::SPAWNPOINT: {
            const BSNMapInfo* map = WorkingMap();
            editor::SetLabel(_lbTitle.get(), ui::Localization::FormatList("BSN_Unlock_SpawnPoint_Title", {}));
            // Names the slot by its order of purchase, not its position: with three open the
            // message says 4, whichever slot was tapped.
            editor::SetLabel(_lbMessage.get(), ui::Localization::Format("BSN_Unlock_SpawnPoint_Mess",
                                                                        (map ? UnlockedSlots(*map) : 0) + 1));
            break;
        }
        case UnlockType::WAVE:
            editor::SetLabel(_lbTitle.get(), ui::Localization::FormatList("BSN_Unlock_Wave_Title", {}));
            editor::SetLabel(_lbMessage.get(),
                             ui::Localization::Format("BSN_Unlock_Wave_Mess", s.unlockIdx + 1));
            break;
        case UnlockType::SOLDIER: {
            const BattleSimulationEnemyConfig* enemy = editor::Enemy(s.unlockIdx + 1);
            const std::string name = enemy ? editor::UnitName(*enemy) : "";
            editor::SetLabel(_lbTitle.get(), ui::Localization::Format("BSN_Unlock_Soldier_Title", name));
            editor::SetLabel(_lbMessage.get(), ui::Localization::Format("BSN_Unlock_Soldier_Mess", name));
            break;
        }
    }
}

// The price is worked out again at the click, because the record or the table may have changed
// since the popup was filled.
void PopupBSNUnlock::OnClickBtnUnlock() {
    const UnlockType type = state()._Type;
    if (type != UnlockType::SOLDIER && !GUIContainerBase::instance()) return;  // no live editor: nothing
    const std::optional<int> price = Price();
    if (!price) {
        Log::Info("PopupBSNUnlock: the table holds no price for it: not for sale");
        return;
    }
    // Exact gold is enough. The popup stays open on this path, whereas the gold path below closes
    // it in its callback.
    if (editor::Gold() >= *price) {
        Send(type);
        return;
    }
    // Captures only the kind, by value, and calls static functions, so it stays valid even if this
    // popup object is gone when it runs.
    PopupBuyGoldToUnlock::Create(*price, [type] {
        Send(type);
        DestroyPopup();
    });
}

// The three SelfSend variants leave the popup open; the Send ones after them close it.
void PopupBSNUnlock::SelfSendRequestUnlockSpawnPoint() {
    Send(UnlockType::SPAWNPOINT);
}
void PopupBSNUnlock::SelfSendRequestUnlockWave() {
    Send(UnlockType::WAVE);
}
void PopupBSNUnlock::SelfSendRequestUpgradeSoldier() {
    Send(UnlockType::SOLDIER);
}
void PopupBSNUnlock::SendRequestUnlockSpawnPoint() {
    // Sent before closing, because Send still needs the index from state().
    Send(UnlockType::SPAWNPOINT);
    DestroyPopup();
}
void PopupBSNUnlock::SendRequestUnlockWave() {
    Send(UnlockType::WAVE);
    DestroyPopup();
}
void PopupBSNUnlock::SendRequestUpgradeSoldier() {
    Send(UnlockType::SOLDIER);
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupBSNUnlock;
// The kind and index are not registered, since they live in the static state() and not in the
// popup object.
TAVIK_REGISTER(PopupBSNUnlock, PopupBase) {
    c.Field("_lbTitle", &PopupBSNUnlock::_lbTitle);
    c.Field("_lbMessage", &PopupBSNUnlock::_lbMessage);
    c.Field("_lbCost", &PopupBSNUnlock::_lbCost);
    c.Field("_btnUnlock", &PopupBSNUnlock::_btnUnlock);
    c.Method("OnClickBtnUnlock", &PopupBSNUnlock::OnClickBtnUnlock);
    c.Method("OnClickBtnCancel", &PopupBSNUnlock::OnClickBtnCancel);
    c.Method("OnBackBtnClick", &PopupBSNUnlock::OnBackBtnClick);
}
