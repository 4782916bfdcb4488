/*
 * Offers one base layout for gold and sends the unlock request for it. Create stores the layout's
 * index in state(), and the labels, the price and the request look the layout up from there
 * through Layout(). With enough gold the request goes out at once and the popup stays open;
 * otherwise the gem exchange gets a follow-up that blocks the layout chooser, sends and closes.
 */
#include "basemode/editor/PopupUnlockLayout.h"

#include <fmt/format.h>

#include <algorithm>

#include "basemode/BaseAttackOperations.h"
#include "basemode/editor/EditorData.h"
#include "basemode/editor/PopupMapChange.h"
#include "engine/Serialize.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// Looks the layout up again when sending, so the follow-up needs no popup object. An unknown
// layout or no HTTP instance sends nothing.
void SendUnlock() {
    const BattleSimulationLayoutConfig* layout = PopupUnlockLayout::Layout();
    HTTP* http = HTTP::Existing();
    if (!layout || !http) return;
    HTTPBSNUnlockMapRequest request;
    request.Layout = layout->ID;
    bsn::RequestBSNUnlockMap(std::move(request));
}

}  // namespace

Ref<PopupUnlockLayout>& PopupUnlockLayout::instance() {
    return World::Current().Singleton<PopupUnlockLayout>();
}

// The index is stored before SetInfo, which reads it through state() and Layout().
PopupUnlockLayout* PopupUnlockLayout::Create(int idx) {
    return OpenInstance<PopupUnlockLayout>(instance(), "PopupUnlockLayout", [idx](PopupUnlockLayout& p) {
        state().unlockIdx = idx;
        p.SetInfo();
    });
}

void PopupUnlockLayout::DestroyPopup() {
    CloseInstance(instance(), true);
}

// Index 1 asks the table for layout ID 2; null when there is no table.
const BattleSimulationLayoutConfig* PopupUnlockLayout::Layout() {
    const editor::Cfg cfg = editor::Table();
    return cfg ? cfg->GetLayoutConfig(state().unlockIdx + 1) : nullptr;
}

void PopupUnlockLayout::SetInfo() {
    const int number = state().unlockIdx + 1;
    const BattleSimulationLayoutConfig* layout = Layout();
    editor::SetLabel(_lbTitle.get(), ui::Localization::FormatList("BSN_Unlock_Layout_Title", {}));
    editor::SetLabel(_lbCost.get(), layout ? std::to_string(layout->UnlockPrice) : "");
    editor::SetLabel(_lbDes.get(), ui::Localization::Get(fmt::format("BSNLayoutName{}", number)));
    // Slots priced 0 or less count as free, so prices 0, 0, 100, 200 give 2.
    const auto free = layout
                          ? std::count_if(layout->SpawnPointsUnlockPrice.begin(),
                                          layout->SpawnPointsUnlockPrice.end(), [](int p) { return p <= 0; })
                          : 0;
    editor::SetLabel(_lbDes2.get(), ui::Localization::Format("PopupUnlockMap_FreeSlot", free));
    editor::SetSprite(_sprLayout.get(), "map_" + std::to_string(number));
}

void PopupUnlockLayout::OnClickBtnUnlock() {
    const BattleSimulationLayoutConfig* layout = Layout();
    if (!layout) return;
    if (editor::Gold() >= layout->UnlockPrice)
        SelfSendRequestUnlockLayout();
    else
        PopupBuyGoldToUnlock::Create(layout->UnlockPrice, [] { SendRequestUnlockLayout(); });
}

void PopupUnlockLayout::SelfSendRequestUnlockLayout() {
    SendUnlock();
}

void PopupUnlockLayout::SendRequestUnlockLayout() {
    // Set before sending, so the chooser is already blocked while the reply is pending. The direct
    // purchase does not touch this flag.
    if (PopupMapChange* chooser = PopupMapChange::instance().get()) chooser->canChangeNow = false;
    SendUnlock();
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupUnlockLayout;
TAVIK_REGISTER(PopupUnlockLayout, PopupBase) {
    c.Field("_lbTitle", &PopupUnlockLayout::_lbTitle);
    c.Field("_lbDes", &PopupUnlockLayout::_lbDes);
    c.Field("_lbDes2", &PopupUnlockLayout::_lbDes2);
    c.Field("_lbCost", &PopupUnlockLayout::_lbCost);
    c.Field("_sprLayout", &PopupUnlockLayout::_sprLayout);
    c.Method("OnClickBtnUnlock", &PopupUnlockLayout::OnClickBtnUnlock);
    c.Method("OnClickBtnCancel", &PopupUnlockLayout::OnClickBtnCancel);
    c.Method("OnBackBtnClick", &PopupUnlockLayout::OnBackBtnClick);
}
