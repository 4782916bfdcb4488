#pragma once
// One line of the kill feed (template "Prefabs/GUI/KillMessage"): a label over a background bar,
// with tweens of alpha, position and scale. Index is its place in the column: 1 when it has just
// come in, plus 1 for every later line.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

class KillMessage : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> MessageLB;
    engine::Ref<ui::UISprite> Bgr;
    engine::Ref<ui::TweenAlpha> m_TweenAlpha;
    engine::Ref<ui::TweenPosition> m_TweenPosition;
    engine::Ref<ui::TweenScale> m_TweenScale;
    float TimeLife = 3;
    int Index = 0;
    bool isShowingMessage = false;
    bool alreadyFadeout = false;

    void AddMessage(const std::string& message);
    void SlideDown(float h);
    void FadeOut();
    void TypingFinish();
    void FadeIn();
    void SlideIn();
    void ScaleUp();
    void ScaleDown();
    void resetToOriginalState();
    engine::Routine TimeLifeCountDown();
    void FadeOutFinish();
    void ScaleUpFinish();
    void SlideInFinish();
    void SlideDownFinish();

    void Update() override;
};

}  // namespace game
