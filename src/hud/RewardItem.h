#pragma once
// A reward row of the result popups: a caption, a count (counted up when the row has a number
// animation), an icon of the reward's kind with its own tween, and a sound.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "foundation/Ulq_UIProgressBar.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITweener.h"

namespace game {

class RewardItem : public engine::Behaviour {
public:
    // The icon kind of a row.
    enum class FinishMissionRewardType : int { BP = 0, EXP = 1, GEM = 2, PVP_RANK = 3, GOLD = 4 };

    engine::Ref<ui::UILabel> lb_text;
    engine::Ref<ui::UILabel> lb_number;
    engine::Ref<Ulq_GUI_Anim_Number> numberAnim;  // optional
    engine::Ref<ui::UISprite> icon;
    engine::Ref<ui::UITweener> iconTween;
    engine::Ref<engine::AudioSource> sound;  // optional

    // What the row shows.
    std::string text;
    int number = 0;
    FinishMissionRewardType rewardType = FinishMissionRewardType::BP;
    bool isAnchor = false;

    // The sprite of a kind's icon.
    static const char* IconOf(FinishMissionRewardType type);

    void SetInfo(const std::string& caption, int count, FinishMissionRewardType typeReward, bool anchor);
    // Shows the row and restarts its icon's tween.
    void OnDisplay();
    // Runs when the icon's tween ends (once per addition).
    void AddOnFinished(std::function<void()> callback);
};

}  // namespace game
