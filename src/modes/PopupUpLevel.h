#pragma once
// The level-up popup ("GUI/Popup/PopupUpLevel"): the new level's badge and title and the gems that
// came with the levels gained. The menu shows it once per rise: opening it clears the loading
// screen's pending level count.
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupUpLevel : public PopupBase {
public:
    static constexpr int kMaxLevelBadge = 20;

    engine::Ref<ui::UILabel> lb_title, lb_level, lb_reward_up_level;
    engine::Ref<ui::UISprite> sp_iconLevel;
    engine::Ref<engine::ParticleSystem> m_big, m_loop;

    static engine::Ref<PopupUpLevel>& instance();
    // `level_up`: the levels gained.
    static PopupUpLevel* Create(int level_up);
    static void DestroyPopup();

    void SetInfo(int level_up);
    void PlayEffectBig();
    void PlayEffectLoop();
    void OnBtnOkClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
    void Start() override;
};

}  // namespace game
