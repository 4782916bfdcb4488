/*
 * Fills one reward entry with a text, a number and an icon that fits the reward type, and plays
 * its tween and particle effect. Both SetInfo overloads end in SetIconReward, which takes the
 * icon's look from LookOf and also finds the effect that PlayEffect later needs. OnDisplay shows
 * the entry and restarts the icon's tween, whose end AddOnFinished can hook into.
 */
#include "foundation/RewardItem.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/Ulq_UIProgressBar.h"
#include "ui/UITweener.h"

using namespace engine;

namespace game {

// Gives the sprite name, the width and height, and the local position of the icon for a reward
// type.
RewardItem::IconLook RewardItem::LookOf(FinishMissionRewardType type) {
    switch (type) {
        case FinishMissionRewardType::BP:
            return {"BP_icon", 78, 75, {0, 19, 0}};
        case FinishMissionRewardType::EXP:
            return {"exp_icon", 108, 55, {0, 19, 0}};
        case FinishMissionRewardType::GEM:
            return {"kim_cuong", 83, 94, {0, 35, 0}};
        case FinishMissionRewardType::PVP_RANK:
            return {"pvp_icon", 108, 55, {0, 19, 0}};
        case FinishMissionRewardType::GOLD:
            return {"Gold_icon", 70, 70, {0, 19, 0}};
    }
    // Reached by a value outside the listed types, which then looks like BP. A new type needs its
    // own case above, or it gets this look as well.
    return {"BP_icon", 78, 75, {0, 19, 0}};
}

void RewardItem::SetInfo(const std::string& text, int number, FinishMissionRewardType typeReward,
                         bool isAnchor) {
    if (mText) mText->SetText(text);
    if (mNumber) {
        mNumber->SetText(std::to_string(number));
        // This overload also starts the number animation if the label has one; the overload with a
        // ready text does not.
        if (auto* roll = mNumber->gameObject()->GetComponent<Ulq_GUI_Anim_Number>()) roll->Play();
    }
    SetIconReward(typeReward, isAnchor);
}

void RewardItem::SetInfo(const std::string& text, const std::string& textNumber,
                         FinishMissionRewardType typeReward, bool isAnchor) {
    if (mText) mText->SetText(text);
    if (mNumber) mNumber->SetText(textNumber);
    SetIconReward(typeReward, isAnchor);
}

void RewardItem::SetIconReward(FinishMissionRewardType typeReward, bool isAnchor) {
    // Without an icon nothing below happens, so the sound is not played and no effect is looked
    // up.
    if (!iconReward) return;
    const IconLook look = LookOf(typeReward);
    iconReward->SetSpriteName(look.sprite);
    // An anchored BP icon keeps the size and position it already has; just its sprite changes.
    if (!(isAnchor && typeReward == FinishMissionRewardType::BP)) {
        SetIconWidget(look.width, look.height);
        iconReward->transform()->SetLocalPosition(look.localPosition);
    }
    // Looked up once and then kept. An effect found here is switched off until PlayEffect
    // activates it, while one already assigned through the registered field is left as it is.
    if (!m_effect) {
        m_effect = iconReward->gameObject()->GetComponentInChildren<ParticleSystem>(true);
        if (m_effect) m_effect->gameObject()->SetActive(false);
    }
    if (soundEffect) soundEffect->Play();
}

ui::UITweener* RewardItem::IconTween() const {
    return iconReward ? iconReward->gameObject()->GetComponent<ui::UITweener>() : nullptr;
}

void RewardItem::OnDisplay() {
    gameObject()->SetActive(true);
    ui::UITweener* tween = IconTween();
    if (!tween) return;
    // Rewinding first lets the tween run from its start again when the entry is shown a second
    // time.
    tween->ResetToBeginning();
    tween->SetEnabled(true);
    tween->PlayForward();
}

void RewardItem::AddOnFinished(std::function<void()> callback) {
    // Without an icon or a tween on it the callback is dropped and will not run, so callers must
    // not depend on it to continue.
    if (ui::UITweener* tween = IconTween()) tween->onFinished.Add(std::move(callback), true);
}

void RewardItem::PlayEffect() {
    if (!m_effect) return;
    m_effect->gameObject()->SetActive(true);
    m_effect->Play();
}

void RewardItem::SetIconWidget(int w, int h) {
    if (iconReward) iconReward->SetDimensions(w, h);
}

}  // namespace game

using engine::Behaviour;
using game::RewardItem;
TAVIK_REGISTER(RewardItem, Behaviour) {
    c.Field("mText", &RewardItem::mText);
    c.Field("mNumber", &RewardItem::mNumber);
    c.Field("iconReward", &RewardItem::iconReward);
    c.Field("soundEffect", &RewardItem::soundEffect);
    c.Field("m_effect", &RewardItem::m_effect);
    c.Method("OnDisplay", &RewardItem::OnDisplay);
    c.Method("PlayEffect", &RewardItem::PlayEffect);
}
