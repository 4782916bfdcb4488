/*
 * Shows the rank in the player's profile together with the reward boxes that belong to it. Create
 * takes no data: SetInfo reads the rank, sets the medal and name, then leaves loading and placing
 * the boxes to PopupPVPInfo, with listBox3D passed from one step to the other. The accept, close
 * and back handlers all end in DestroyPopup, which also resets the box counter.
 */
#include "modes/PopupPVPShowReward.h"

#include "engine/Serialize.h"
#include "modes/Box3D_Reward.h"
#include "modes/PopupPVPInfo.h"
#include "modes/SideModeHelpers.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupPVPShowReward>& PopupPVPShowReward::instance() {
    return World::Current().Singleton<PopupPVPShowReward>();
}

PopupPVPShowReward* PopupPVPShowReward::Create() {
    return OpenInstance<PopupPVPShowReward>(instance(), "PopupPVPShowReward",
                                            [](PopupPVPShowReward& p) { p.SetInfo(); });
}

void PopupPVPShowReward::DestroyPopup() {
    // The counter belongs to Box3D_Reward, not to this popup, so it is reset only when this popup
    // is really open.
    if (instance()) Box3D_Reward::Numberinstance() = 0;
    CloseInstance(instance(), true);
}

// This member hides the free function of the same name inside the class, so the helper calls need
// the sidemodes:: prefix.
void PopupPVPShowReward::SetText() {
    sidemodes::SetText(lb_title, Text("PopupPVPShow_Title"));
    sidemodes::SetText(lb_rankText, Text("PopupPVPShow_RankText"));
    sidemodes::SetText(lb_rewardText, Text("PopupPVPShow_RewardText"));
    sidemodes::SetText(lb_acceptBtn, Text("PopupPVPShow_AcceptBtn"));
}

void PopupPVPShowReward::SetInfo() {
    SetText();
    const GamerInfo* g = Profile();
    // Without a profile the popup still opens and shows DONG with its rewards.
    currentRank = g ? g->PVPRank : PVPRankEnum::DONG;
    SetSprite(sp_currentRankIcon, MedalSprite(static_cast<int>(currentRank)));
    sidemodes::SetText(lb_sp_currentRank, RankDisplayName(currentRank));
    // Has to run before LayOutBoxes: listBox3D starts empty and nothing else in this class adds
    // boxes to it.
    PopupPVPInfo::LoadModelRewardFromName(PopupPVPInfo::GetRewardFromRank(static_cast<int>(currentRank)),
                                          _root3DModel.get(), Box3dPrefab.get(), listBox3D);
    PopupPVPInfo::LayOutBoxes(listBox3D, start_reward_position, offset_reward_position, false);
}

}  // namespace game

using game::PopupBase;
using game::PopupPVPShowReward;
TAVIK_REGISTER(PopupPVPShowReward, PopupBase) {
    c.Field("lb_title", &PopupPVPShowReward::lb_title);
    c.Field("lb_rankText", &PopupPVPShowReward::lb_rankText);
    c.Field("lb_rewardText", &PopupPVPShowReward::lb_rewardText);
    c.Field("lb_sp_currentRank", &PopupPVPShowReward::lb_sp_currentRank);
    c.Field("lb_acceptBtn", &PopupPVPShowReward::lb_acceptBtn);
    c.Field("sp_currentRankIcon", &PopupPVPShowReward::sp_currentRankIcon);
    c.Field("_root3DModel", &PopupPVPShowReward::_root3DModel);
    c.Field("Box3dPrefab", &PopupPVPShowReward::Box3dPrefab);
    c.Field("start_reward_position", &PopupPVPShowReward::start_reward_position);
    c.Field("offset_reward_position", &PopupPVPShowReward::offset_reward_position);
    c.Method("OnAcceptBtnClick", &PopupPVPShowReward::OnAcceptBtnClick);
    c.Method("OnCloseBtnClick", &PopupPVPShowReward::OnCloseBtnClick);
    c.Method("OnBackBtnClick", &PopupPVPShowReward::OnBackBtnClick);
}
