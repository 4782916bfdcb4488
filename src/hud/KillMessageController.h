#pragma once
// The multi-kill tally that a scene may feed (UpdateMessageData): it collects scoring events for
// 0.15 s, pays a double, triple or multi-kill bonus, shows the events and the points earned for
// 0.7 s, and adds them to the mission's battle points and the HUD counter.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"

namespace game {

class KillMessageController : public engine::Behaviour {
public:
    static constexpr float kShowTime = 0.7f;

    engine::Ref<ui::UILabel> PointLb, Message1Lb, Message2Lb;
    engine::Ref<ui::TweenAlpha> PointTweenAlpha;
    engine::Ref<ui::TweenAlpha> FadeOutKillMessage;                  // no operation reads it
    engine::Ref<engine::GameObject> Mes1AutoTyping, Mes2AutoTyping;  // no operation reads them
    float UpdateTime = 0.15f;
    int Point = 0;
    std::optional<std::string> Mes1, Mes2;
    int MultilKill = 0;
    float mTimer = 0;
    float mShowTimer = 0;
    bool isShowing = false;

    // Collects one scoring event.
    void UpdateMessageData(BattlePointType type);

    void Awake() override;
    void Update() override;

private:
    void ClearLabels();
};

}  // namespace game
