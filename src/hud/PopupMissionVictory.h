#pragma once
// The victory popup: opened on every win except in player-versus-player matches; its OK runs the
// mission manager's reward step, which opens the mission-complete popup (which closes this one).
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"
#include "ui/UIPlayTween.h"

namespace game {

class PopupMissionVictory : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_victory, lb_message, lb_ok;
    engine::Ref<engine::GameObject> particleVictory;
    engine::Ref<ui::UIPlayTween> VictoryTween;
    std::function<void()> okAction;

    static engine::Ref<PopupMissionVictory>& instance();
    static PopupMissionVictory* Create(std::function<void()> okAction);
    static void DestroyPopup();

    void OnVictoryClick();
    void OnBackBtnClick() override { OnVictoryClick(); }
    void playVictoryLabelTween();
    void PlayParticle();

private:
    void Fill(std::function<void()> ok);
};

}  // namespace game
