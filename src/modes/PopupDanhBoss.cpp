/*
 * Shows the boss fight's last result and cost, and decides whether Go may start a fight. SetInfo
 * stores the boss record and a copy of its configuration, and the later calls work from these two.
 * CheckAvailable turns the record's time into the opacity of lblNextTimeAvailable; Update
 * refreshes it, and OnBtnGoClick reads that opacity as its flag for a fight already used today.
 * The reward button only hides this popup, and closing the reward table shows it again.
 */
#include "modes/PopupDanhBoss.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "foundation/PopupYes.h"
#include "menu/MenuServices.h"
#include "modes/PopupDanhBossReward.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupDanhBoss>& PopupDanhBoss::instance() {
    return World::Current().Singleton<PopupDanhBoss>();
}

// An empty optional means that there is no earlier result to show. The open event is tracked
// before the popup is made, so it does not depend on the opening succeeding.
PopupDanhBoss* PopupDanhBoss::Create(const std::optional<BossHitInfo>& boss) {
    Track("BossOpen");
    return OpenInstance<PopupDanhBoss>(instance(), "PopupDanhBoss",
                                       [&](PopupDanhBoss& p) { p.SetInfo(boss); });
}

void PopupDanhBoss::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupDanhBoss::SetInfo(const std::optional<BossHitInfo>& boss) {
    sidemodes::SetText(lblTitle, Text("PopupDanhBoss_Title"));
    sidemodes::SetText(lblBtnGo, Text("PopupDanhBoss_BtnGo"));
    sidemodes::SetText(lblBtnReward, Text("PopupDanhBoss_BtnReward"));
    sidemodes::SetText(lblLastResultTitle, Text("PopupDanhBoss_LastResultTitle"));
    SetTypedText(lblMota, Text("PopupDanhBoss_Description"));
    const OtherConfig* other = Other();
    // Without a record the configuration of Boss1 is used. The lookup may give null, which is why
    // the result is checked before it is copied.
    const BossConfig* cfg = other ? other->GetBossConfig(boss ? boss->Loai : BossType::Boss1) : nullptr;
    if (!cfg)
        Log::Warn("PopupDanhBoss: the \"Other\" table has no boss of that kind: its defaults are shown");
    // Kept by value, so the cost written to the label is the same one OnBtnGoClick checks, and the
    // reward table gets the same configuration.
    cfgBoss = cfg ? *cfg : BossConfig{};
    sidemodes::SetText(lblTheLuc, std::to_string(cfgBoss.TheLuc));
    mBossInfo = boss;
    // A LastRank of exactly 100 selects the text that shows the damage without a rank. Any other
    // rank loses its fraction in the cast, so 12.7 is shown as 12.
    if (!boss)
        sidemodes::SetText(lblLastResult, Text("PopupDanhBoss_NoResult"));
    else if (boss->LastRank == 100.0)
        sidemodes::SetText(lblLastResult, Format("PopupDanhBoss_LastResultOutTop", boss->SoDamage));
    else
        sidemodes::SetText(lblLastResult, Format("PopupDanhBoss_LastResultValue",
                                                 static_cast<int>(boss->LastRank), boss->SoDamage));
    // Has to come after mBossInfo is set, because it reads the record from there.
    CheckAvailable();
}

// The opacity is more than looks: 1 marks the fight as used for the server's day and 0 as open.
// The countdown text is only rewritten while it can be seen.
void PopupDanhBoss::CheckAvailable() {
    const bool foughtToday = mBossInfo && IsServerToday(mBossInfo->ThoiGian);
    SetAlpha(lblNextTimeAvailable.get(), foughtToday ? 1 : 0);
    if (foughtToday) sidemodes::SetText(lblNextTimeAvailable, Countdown("PopupDanhBoss_NextTimeAvailable"));
}

void PopupDanhBoss::Update() {
    // Without a record foughtToday cannot become true, so there is nothing to refresh.
    if (mBossInfo) {
        if (timeUpdateCoolDown > 0.5f) {
            timeUpdateCoolDown = 0;
            CheckAvailable();
        } else {
            // The value counts up, and the check runs on the first frame after it has passed 0.5
            // seconds. Unscaled time keeps the countdown moving when the game's time scale is 0.
            timeUpdateCoolDown += Time::unscaledDeltaTime();
        }
    }
    // showTut limits this to one step per popup; otherwise each frame would push the same tutorial
    // further.
    if (!showTut && Tutorial::IsShowing("Tut_DailyEvent")) {
        Tutorial::Next();
        showTut = true;
    }
}

// The day is checked before the energy, so a player who has already fought gets the notice and not
// the energy popup. The tutorial step advances first, even when the fight is then refused.
void PopupDanhBoss::OnBtnGoClick() {
    if (Tutorial::IsShowing("Tut_DailyEvent")) Tutorial::Next();
    if (IsOpaque(lblNextTimeAvailable.get())) {
        PopupYes::Create(Text("PopupDanhBoss_UnavailableNow"), std::string("OK"), nullptr,
                         Text("PopupDanhBoss_ComeBackLater"));
        return;
    }
    if (EnergyShort(cfgBoss.TheLuc)) {
        OpenEnergyPopup();
        return;
    }
    if (HTTP* http = Client()) http->StartBossMission(BossType::Boss1);
    DestroyPopup();
}

// The popup is deactivated, not destroyed, so its record and configuration are still there when
// the reward table closes.
void PopupDanhBoss::OnBtnRewardClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    PopupDanhBossReward::Create(cfgBoss);
    gameObject()->SetActive(false);
}

// Blocked while the tutorial is showing; the back button comes through here too and follows the
// same rule.
void PopupDanhBoss::OnBtnCloseClick() {
    if (Tutorial::Exists() && Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupDanhBoss;
TAVIK_REGISTER(PopupDanhBoss, PopupBase) {
    c.Field("lblTitle", &PopupDanhBoss::lblTitle);
    c.Field("lblMota", &PopupDanhBoss::lblMota);
    c.Field("lblLastResultTitle", &PopupDanhBoss::lblLastResultTitle);
    c.Field("lblLastResult", &PopupDanhBoss::lblLastResult);
    c.Field("lblBtnReward", &PopupDanhBoss::lblBtnReward);
    c.Field("lblBtnGo", &PopupDanhBoss::lblBtnGo);
    c.Field("lblTheLuc", &PopupDanhBoss::lblTheLuc);
    c.Field("lblNextTimeAvailable", &PopupDanhBoss::lblNextTimeAvailable);
    c.Method("OnBtnGoClick", &PopupDanhBoss::OnBtnGoClick);
    c.Method("OnBtnRewardClick", &PopupDanhBoss::OnBtnRewardClick);
    c.Method("OnBtnCloseClick", &PopupDanhBoss::OnBtnCloseClick);
    c.Method("OnBackBtnClick", &PopupDanhBoss::OnBackBtnClick);
}
