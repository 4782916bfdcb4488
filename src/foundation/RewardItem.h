#pragma once
// One reward row of the reward screens (the mission-complete and defeat popups, the reward
// multiplier): a caption, a number (rolled up when its label carries a number roll), an icon chosen
// by the kind of reward with its pop-in tween and particle effect, and a sound. Rows are shown one
// after another, each when the previous row's icon tween ends (AddOnFinished).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace ui {
class UITweener;
}

namespace game {

class RewardItem : public engine::Behaviour {
public:
    // The icon kind of a row.
    enum class FinishMissionRewardType : int { BP = 0, EXP = 1, GEM = 2, PVP_RANK = 3, GOLD = 4 };

    // How an icon kind looks: its sprite, size and place in the row.
    struct IconLook {
        const char* sprite;
        int width, height;
        engine::Vector3 localPosition;
    };
    static IconLook LookOf(FinishMissionRewardType type);

    engine::Ref<ui::UILabel> mText;                // caption
    engine::Ref<ui::UILabel> mNumber;              // number; may carry a number roll (Ulq_GUI_Anim_Number)
    engine::Ref<ui::UISprite> iconReward;          // may carry the pop-in tween and a child particle system
    engine::Ref<engine::AudioSource> soundEffect;  // optional
    engine::Ref<engine::ParticleSystem> m_effect;  // found under the icon on first use

    // Caption, the number as decimal text (rolled when the number label has a roll), the icon.
    void SetInfo(const std::string& text, int number, FinishMissionRewardType typeReward, bool isAnchor);
    // The same with a ready-made number text and no roll.
    void SetInfo(const std::string& text, const std::string& textNumber, FinishMissionRewardType typeReward,
                 bool isAnchor);
    // The icon's sprite, size and place (an anchored BP icon keeps the template's size and place),
    // its effect found and turned off, the sound played.
    void SetIconReward(FinishMissionRewardType typeReward, bool isAnchor);
    // Shows the row and plays its icon's tween from the start.
    void OnDisplay();
    // Runs when the icon's tween ends (once per addition); nothing without a tween.
    void AddOnFinished(std::function<void()> callback);
    void PlayEffect();
    void SetIconWidget(int w, int h);

private:
    ui::UITweener* IconTween() const;
};

}  // namespace game
