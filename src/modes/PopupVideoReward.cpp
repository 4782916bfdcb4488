/*
 * Shows one of two reward groups, energy or gems, by the type in the server's reply. Init switches
 * the groups and writes the amount; DestroyPopup later reads the gem group's active state to
 * decide whether the gem shop comes back.
 */
#include "modes/PopupVideoReward.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "menu/MenuHelpers.h"
#include "modes/PopupPurchase.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;
using RewardType = HTTPGetRewardFromWatchAdResponse::RewardType;

Ref<PopupVideoReward>& PopupVideoReward::Instance() {
    return World::Current().Singleton<PopupVideoReward>();
}

PopupVideoReward* PopupVideoReward::Create(const HTTPGetRewardFromWatchAdResponse& response) {
    return OpenInstance<PopupVideoReward>(Instance(), "PopupVideoReward",
                                          [&](PopupVideoReward& p) { p.Init(response); });
}

void PopupVideoReward::Init(const HTTPGetRewardFromWatchAdResponse& response) {
    // Each group is set from its own comparison, so a reply of any other type hides both and
    // writes no amount.
    menu::SetActive(theLucGrp.get(), response.Type == RewardType::THELUC);
    menu::SetActive(gemGrp.get(), response.Type == RewardType::GEM);
    const std::string amount = fmt::format("+{}", response.Reward);
    if (response.Type == RewardType::THELUC)
        menu::SetText(lbTheLuc, amount);
    else if (response.Type == RewardType::GEM)
        menu::SetText(lbGem, amount);
}

void PopupVideoReward::DestroyPopup() {
    PopupVideoReward* p = Instance().get();
    PopupBase::DestroyPopup(p);
    // The reply itself is not stored, so the active gem group is what still tells the reward type
    // here. It has to be read before CloseInstance lets the popup go.
    if (p && p->gemGrp && p->gemGrp->activeSelf()) PopupPurchase::ShowAgain();
    CloseInstance(Instance(), true);
}

}  // namespace game

using game::PopupBase;
using game::PopupVideoReward;
TAVIK_REGISTER(PopupVideoReward, PopupBase) {
    c.Field("lbTheLuc", &PopupVideoReward::lbTheLuc);
    c.Field("lbGem", &PopupVideoReward::lbGem);
    c.Field("theLucGrp", &PopupVideoReward::theLucGrp);
    c.Field("gemGrp", &PopupVideoReward::gemGrp);
    c.Method("OnOKClick", &PopupVideoReward::OnOKClick);
    c.Method("OnBackBtnClick", &PopupVideoReward::OnBackBtnClick);
}
