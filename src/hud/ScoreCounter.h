#pragma once
// The battle-point counter of the HUD: callers hand it the current total; every `interval` seconds
// of real time it checks whether the total has grown and, if so, counts its label up to it over
// `interval` seconds and pops the number. It only ever counts up.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/IHud.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"

namespace game {

class ScoreCounter : public engine::Behaviour, public IScoreCounter {
public:
    engine::Ref<ui::UILabel> ScoreLB;
    engine::Ref<ui::TweenScale> m_TweenScale;
    float interval = 0.25f;
    float timer = 0;

    int RealScore() const { return realScore_; }
    void SetRealScore(int v) { realScore_ = v; }
    int TargetScore() const { return targetScore_; }
    void SetTargetScore(int v) { targetScore_ = v; }
    int currentScore() const { return currentScore_; }
    void SetCurrentScore(int v) { currentScore_ = v; }

    void UpdateScore(int realScore) override { realScore_ = realScore; }
    engine::Routine CountTo(int target, float duration);
    void ScaleUp();
    void ScaleUpFinish();

    void Start() override;
    void Update() override;

private:
    void Show(int value);
    int realScore_ = 0;
    int targetScore_ = 0;
    int currentScore_ = 0;
};

}  // namespace game
