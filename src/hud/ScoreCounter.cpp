/*
 * Animates a score label towards the latest total. UpdateScore only stores the total; Update polls
 * it on a real-time timer and starts CountTo when it has grown. CountTo ends with ScaleUp, whose
 * tween calls ScaleUpFinish to shrink the number back.
 */
#include "hud/ScoreCounter.h"

#include <string>

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "hud/HudHelpers.h"

using namespace engine;

namespace game {

void ScoreCounter::Start() {
    currentScore_ = realScore_ = targetScore_ = 0;
    Show(0);
}

void ScoreCounter::Update() {
    timer += hud::RealDeltaTime();
    if (timer <= interval) return;
    timer = 0;
    if (targetScore_ < realScore_) {
        // Recorded before the count starts, so the next check does not start a second count for
        // the same total.
        targetScore_ = realScore_;
        StartCoroutine(CountTo(realScore_, interval));
    }
}

void ScoreCounter::Show(int value) {
    if (ScoreLB) ScoreLB->SetText(std::to_string(value));
}

Routine ScoreCounter::CountTo(int target, float duration) {
    const int start = currentScore_;
    float elapsed = 0;
    while (elapsed < duration) {
        // Linear and cut to a whole number: from 100 to 200 over 0.25 s, 0.125 s in, it shows 150.
        currentScore_ = start + static_cast<int>(static_cast<float>(target - start) * elapsed / duration);
        Show(currentScore_);
        co_await NextFrame{};
        elapsed += hud::RealDeltaTime();
    }
    // The loop stops short of the target, so the exact value is set here; a zero duration comes
    // straight to this line.
    currentScore_ = target;
    Show(currentScore_);
    ScaleUp();
}

void ScoreCounter::ScaleUp() {
    if (!m_TweenScale) return;
    m_TweenScale->SetValue({1, 1, 1});
    ui::TweenScale* t = ui::TweenScale::Begin(m_TweenScale->gameObject(), 0.05f, {1.35f, 1.35f, 1});
    t->onFinished.Clear();
    t->onFinished.Add(gameObject(), "ScaleUpFinish");
}

void ScoreCounter::ScaleUpFinish() {
    if (!m_TweenScale) return;
    ui::TweenScale* t = ui::TweenScale::Begin(m_TweenScale->gameObject(), 0.05f, {1, 1, 1});
    // Removes ScaleUpFinish should the tween still carry it, or the shrink would trigger itself
    // again.
    t->onFinished.Clear();
}

}  // namespace game

using engine::Behaviour;
using game::ScoreCounter;
TAVIK_REGISTER(ScoreCounter, Behaviour) {
    c.Field("ScoreLB", &ScoreCounter::ScoreLB);
    c.Field("m_TweenScale", &ScoreCounter::m_TweenScale);
    c.Field("interval", &ScoreCounter::interval);
    c.Method("ScaleUp", &ScoreCounter::ScaleUp);
    // ScaleUp refers to this method by its name, so the two strings must match.
    c.Method("ScaleUpFinish", &ScoreCounter::ScaleUpFinish);
}
