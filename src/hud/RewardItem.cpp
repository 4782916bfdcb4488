/*
 * Fills one reward row and plays its effects. SetInfo stores the values and pushes them to the
 * label, number, icon and sound, while OnDisplay makes the row visible and replays the icon tween.
 * A caller that reveals rows one after another can chain on AddOnFinished.
 */
#include "hud/RewardItem.h"

#include "engine/Serialize.h"
#include "hud/HudHelpers.h"

using namespace engine;

namespace game {

const char* RewardItem::IconOf(FinishMissionRewardType type) {
    switch (type) {
        case FinishMissionRewardType::BP:
            return "reward_bp";
        case FinishMissionRewardType::EXP:
            return "reward_exp";
        case FinishMissionRewardType::GEM:
            return "reward_gem";
        case FinishMissionRewardType::PVP_RANK:
            return "reward_pvp_rank";
        case FinishMissionRewardType::GOLD:
            return "reward_gold";
    }
    // Catches a value outside the enumerators, such as 7 cast from an integer, so the caller never
    // gets a null name.
    return "reward_bp";
}

void RewardItem::SetInfo(const std::string& caption, int count, FinishMissionRewardType typeReward,
                         bool anchor) {
    text = caption;
    number = count;
    rewardType = typeReward;
    isAnchor = anchor;
    hud::SetText(lb_text.get(), caption);
    hud::SetText(lb_number.get(), std::to_string(count));
    // Without this animation the row simply shows the final count written above.
    if (numberAnim) numberAnim->Play();
    hud::SetSprite(icon.get(), IconOf(typeReward));
    if (sound && sound->clip()) sound->Play();
}

void RewardItem::OnDisplay() {
    gameObject()->SetActive(true);
    if (!iconTween) return;
    // Rewinding first lets a row that was already shown play its tween again from the start.
    iconTween->ResetToBeginning();
    iconTween->SetEnabled(true);
    iconTween->PlayForward();
}

void RewardItem::AddOnFinished(std::function<void()> callback) {
    // With no icon tween the callback is dropped and never runs, so a caller must not rely on it
    // to continue a sequence.
    if (iconTween) iconTween->onFinished.Add(std::move(callback), true);
}

}  // namespace game

using engine::Behaviour;
using game::RewardItem;
TAVIK_REGISTER(RewardItem, Behaviour) {
    c.Field("lb_text", &RewardItem::lb_text);
    c.Field("lb_number", &RewardItem::lb_number);
    c.Field("numberAnim", &RewardItem::numberAnim);
    c.Field("icon", &RewardItem::icon);
    c.Field("iconTween", &RewardItem::iconTween);
    c.Field("sound", &RewardItem::sound);
    c.Method("OnDisplay", &RewardItem::OnDisplay);
}
