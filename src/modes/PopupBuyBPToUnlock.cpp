/*
 * Exchanges gems for the battle points a player lacks to unlock a skill-tree node. Create opens
 * the World's single popup, has SetInfo turn the point count into a gem price and fill the labels,
 * and stores the tree and node. Yes reads those stored values, so it depends on Create having run
 * first.
 */
#include "modes/PopupBuyBPToUnlock.h"

#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "modes/EconomyHelpers.h"
#include "modes/EconomyOperations.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

Ref<PopupBuyBPToUnlock>& PopupBuyBPToUnlock::instance() {
    return World::Current().Singleton<PopupBuyBPToUnlock>();
}

PopupBuyBPToUnlock* PopupBuyBPToUnlock::Create(int BattlePoint, UnlockTreeEnum treeEnum, int updateNodeID) {
    if (BattlePoint < 0) {
        // Nothing to buy: no popup.
        if (instance()) DestroyPopup();
        return nullptr;
    }
    // The lambda captures the arguments by reference, so OpenInstance has to run it before Create
    // returns.
    return OpenInstance<PopupBuyBPToUnlock>(instance(), "PopupBuyBPToUnlock", [&](PopupBuyBPToUnlock& p) {
        p.SetInfo(BattlePoint);
        p.m_TreeEnum = treeEnum;
        p.m_updateNodeID = updateNodeID;
    });
}

void PopupBuyBPToUnlock::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupBuyBPToUnlock::SetInfo(int points) {
    if (points < 0) {
        DestroyPopup();
        return;
    }
    battlePoint = points;
    // The price is worked out here and kept; Yes checks the player's gems against this same
    // number, so the amount shown and the amount tested agree.
    gemNeed = ConfigManager::GetGemNeedForExp(points);
    menu::SetText(DescLabel, sidemodes::Format("PopupBuyBPToUnlock_desc1", gemNeed));
    menu::SetText(BPCount, std::to_string(points));
    menu::SetText(ExpCount, std::to_string(points));
    menu::SetText(GemCount, std::to_string(gemNeed));
}

void PopupBuyBPToUnlock::OnClick_BtnYes() {
    UlqDebug::Log("OnClickBtnOk");
    if (battlePoint < 0 || gemNeed < 0) return;
    // Being short of gems ends the click here, before any request is sent.
    if (economy::OpenGemShopIfShort(gemNeed)) return;
    economy::RequestMuaExp(battlePoint, m_TreeEnum, m_updateNodeID);
}

}  // namespace game

using game::PopupBase;
using game::PopupBuyBPToUnlock;
TAVIK_REGISTER(PopupBuyBPToUnlock, PopupBase) {
    c.Field("DescLabel", &PopupBuyBPToUnlock::DescLabel);
    c.Field("BPCount", &PopupBuyBPToUnlock::BPCount);
    c.Field("ExpCount", &PopupBuyBPToUnlock::ExpCount);
    c.Field("GemCount", &PopupBuyBPToUnlock::GemCount);
    c.Method("OnClick_BtnYes", &PopupBuyBPToUnlock::OnClick_BtnYes);
    c.Method("OnClick_BtnNo", &PopupBuyBPToUnlock::OnClick_BtnNo);
    c.Method("OnBackBtnClick", &PopupBuyBPToUnlock::OnBackBtnClick);
}
