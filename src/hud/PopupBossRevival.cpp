/*
 * Runs the popup through the current world's singleton slot: Create opens it, and Fill decides
 * which of the two buttons shows from the count of revives left. While that count is above zero,
 * the back key does the same as the revival button: it lowers the count, revives through the game
 * manager and closes. Once the count is used up, the back key runs the menu action that Fill
 * stored.
 */
#include "hud/PopupBossRevival.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/OtherConfig.h"
#include "hud/HudHelpers.h"
#include "missionapi/IMission.h"
#include "net/HTTP.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

namespace {
// The counter holds what remains, since OnRevivalBtnClick counts it down. Without an HTTP object
// the answer is 0, so the popup offers only the menu.
int RevivesLeft() {
    HTTP* http = hud::Http();
    return http ? http->SoLanDaHoiSinhDanhBoss : 0;
}
}  // namespace

Ref<PopupBossRevival>& PopupBossRevival::instance() {
    return World::Current().Singleton<PopupBossRevival>();
}

PopupBossRevival* PopupBossRevival::Create(std::function<void()> backToMenuAction) {
    return OpenInstance<PopupBossRevival>(instance(), "PopupBossRevival",
                                          [&](PopupBossRevival& p) { p.Fill(std::move(backToMenuAction)); });
}

void PopupBossRevival::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupBossRevival::Fill(std::function<void()> back) {
    BackMenuAction = std::move(back);
    const int r = RevivesLeft();
    if (r <= 0) {
        hud::SetActive(RevivalBtn.get(), false);
        hud::SetActive(BackToMenuBtn.get(), true);
        hud::SetText(SoLanHoiSinhLb.get(), hud::Text("DanhBossFinishMessage"));
    } else {
        hud::SetActive(RevivalBtn.get(), true);
        hud::SetActive(BackToMenuBtn.get(), false);
        const HTTPStartMissionResponse* reply = hud::StartReply();
        const OtherConfig* other = hud::Other();
        const BossConfig* boss = nullptr;
        if (reply && other)
            for (const BossConfig& b : other->Bosses)
                if (b.Loai == reply->LoaiBoss) {
                    boss = &b;
                    break;
                }
        if (!boss)
            Log::Warn("boss revival: no boss record for this fight; the allowed revives show the ones left");
        // The message takes the allowance first and the remainder second: 3 allowed with 1 used
        // gives 3 and 2. Without a boss record both numbers are the remainder, 2 and 2.
        hud::SetText(SoLanHoiSinhLb.get(),
                     ui::Localization::Format("DanhBossRevivalMessage", boss ? boss->SoLanHoiSinh : r, r));
    }
    HTTP* http = hud::Http();
    hud::SetText(TongDameLb.get(),
                 ui::Localization::Format("TongDameDanhBoss", http ? http->TongDameDanhBoss : 0));
}

void PopupBossRevival::OnRevivalBtnClick() {
    // Lowered before closing so that the next popup reads the new count: from 1 it drops to 0, and
    // then only the menu button shows.
    if (HTTP* http = hud::Http()) --http->SoLanDaHoiSinhDanhBoss;
    if (IGameManager* gm = hud::Manager())
        gm->HoiSinhMainPlayerInStoryMode();
    else
        hud::SetPause(false);
    DestroyPopup();
}

void PopupBossRevival::OnBackToMenuClick() {
    hud::BackToMenu(BackMenuAction);
}

// The back key acts as whichever button Fill left visible, so with revives left it spends one.
void PopupBossRevival::OnBackBtnClick() {
    if (RevivesLeft() <= 0)
        OnBackToMenuClick();
    else
        OnRevivalBtnClick();
}

}  // namespace game

using game::PopupBase;
using game::PopupBossRevival;
TAVIK_REGISTER(PopupBossRevival, PopupBase) {
    c.Field("RevivalBtn", &PopupBossRevival::RevivalBtn);
    c.Field("BackToMenuBtn", &PopupBossRevival::BackToMenuBtn);
    c.Field("SoLanHoiSinhLb", &PopupBossRevival::SoLanHoiSinhLb);
    c.Field("TongDameLb", &PopupBossRevival::TongDameLb);
    c.Method("OnRevivalBtnClick", &PopupBossRevival::OnRevivalBtnClick);
    c.Method("OnBackToMenuClick", &PopupBossRevival::OnBackToMenuClick);
    c.Method("OnBackBtnClick", &PopupBossRevival::OnBackBtnClick);
}
