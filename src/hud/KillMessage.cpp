/*
 * Plays the life of one kill feed line, from fading in, through moving down as newer lines arrive,
 * to fading out and switching its object off. AddMessage resets the line and SlideIn starts the
 * fade and the life countdown; SlideDown then moves it one step per call. The line leaves either
 * when the countdown ends or when Update finds that Index has reached the manager's limit.
 * Follow-up steps are chained through the tweens' onFinished lists, which are cleared before a
 * handler is added so that old handlers do not run again.
 */
#include "hud/KillMessage.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "hud/GUIManager.h"
#include "hud/KillMessageManager.h"

using namespace engine;

namespace game {

namespace {
// Runs the tween from `from` to `to` over `duration` seconds from its beginning.
template <class T, class V>
void Play(T* tween, const V& from, const V& to, float duration) {
    // The end points and the duration are set before the reset, so the tween starts over with the
    // new values.
    tween->from = from;
    tween->to = to;
    tween->duration = duration;
    tween->ResetToBeginning();
    tween->SetEnabled(true);
    tween->PlayForward();
}
}  // namespace

void KillMessage::AddMessage(const std::string& message) {
    if (MessageLB) MessageLB->SetText(message);
    Index = 0;
    isShowingMessage = false;
    alreadyFadeout = false;
    // Has to come before SlideIn: it stops the countdown of the previous text, which would
    // otherwise fade the new one out too early, and SlideIn then starts a fresh one.
    resetToOriginalState();
    SlideIn();
}

void KillMessage::resetToOriginalState() {
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalScale({1, 1, 1});
    if (Bgr) Bgr->transform()->SetLocalScale({1, 1, 1});
    if (m_TweenPosition) {
        m_TweenPosition->SetEnabled(false);
        m_TweenPosition->onFinished.Clear();
        m_TweenPosition->from = {0, 45, 0};
        // This goal is also the base from which SlideDown works out its first step.
        m_TweenPosition->to = {0, 0, 0};
    }
    if (m_TweenScale) {
        m_TweenScale->from = {1, 1, 1};
        m_TweenScale->to = {1, 1, 1};
    }
    Index = 0;
    StopAllCoroutines();
}

void KillMessage::SlideIn() {
    if (!m_TweenPosition) return;
    // A line that has been shown before was left inactive by FadeOutFinish, so it is switched on
    // before its tweens and countdown start.
    gameObject()->SetActive(true);
    isShowingMessage = true;
    FadeIn();
    StartCoroutine(TimeLifeCountDown());
    // Goes from 0 to 1, the value by which SlideDown knows the newest line.
    ++Index;
}

void KillMessage::FadeIn() {
    if (!m_TweenAlpha) return;
    Play(m_TweenAlpha.get(), 0.0f, 1.0f, 0.2f);
    // Makes the line transparent at once rather than at the tween's first step.
    m_TweenAlpha->SetValue(0);
    if (Bgr) {
        // The bar opens sideways, from no width to full width.
        Bgr->transform()->SetLocalScale({0, 1, 1});
        ui::TweenScale::Begin(Bgr->gameObject(), 0.15f, {1, 1, 1});
    }
}

Routine KillMessage::TimeLifeCountDown() {
    // Waits in real seconds, so the line's life does not depend on the time scale.
    co_await Utils::WaitForRealSeconds(TimeLife);
    FadeOut();
}

void KillMessage::SlideDown(float h) {
    if (!m_TweenPosition) return;
    // Only the first push shrinks the line, to 0.85; later pushes just count.
    if (Index == 1) {
        ScaleDown();
        Index = 2;
    } else {
        ++Index;
    }
    // The step is added to the previous goal, not to the current position, so a push during a
    // running slide loses no distance. With h 30, a line at -12 on its way to -30 now slides from
    // -12 to -60.
    const Vector3 goal = m_TweenPosition->to + Vector3(0, -h, 0);
    Play(m_TweenPosition.get(), transform()->localPosition(), goal, 0.25f);
    m_TweenPosition->onFinished.Clear();
    m_TweenPosition->onFinished.Add(gameObject(), "SlideDownFinish");
}

void KillMessage::ScaleDown() {
    if (!m_TweenScale) return;
    m_TweenScale->SetValue({1, 1, 1});
    Play(m_TweenScale.get(), Vector3(1, 1, 1), Vector3(0.85f, 0.85f, 0.85f), 0.05f);
    m_TweenScale->onFinished.Clear();
}

void KillMessage::TypingFinish() {
    ScaleUp();
}

void KillMessage::ScaleUp() {
    if (!m_TweenScale) return;
    m_TweenScale->SetValue({1, 1, 1});
    // First half of a short pop: up to 1.15 in 0.05 seconds, after which ScaleUpFinish brings the
    // line back to 1.
    Play(m_TweenScale.get(), Vector3(1, 1, 1), Vector3(1.15f, 1.15f, 1.15f), 0.05f);
    m_TweenScale->onFinished.Clear();
    m_TweenScale->onFinished.Add(gameObject(), "ScaleUpFinish");
}

void KillMessage::ScaleUpFinish() {
    if (!m_TweenScale) return;
    // Cleared before the way back is played; otherwise the end of that tween would call this
    // method again and again.
    m_TweenScale->onFinished.Clear();
    Play(m_TweenScale.get(), m_TweenScale->value(), Vector3(1, 1, 1), 0.05f);
}

void KillMessage::FadeOut() {
    if (!m_TweenAlpha) return;
    // The text goes at once, so only the bar is seen fading and closing.
    if (MessageLB) MessageLB->SetText("");
    Play(m_TweenAlpha.get(), 1.0f, 0.0f, 0.2f);
    m_TweenAlpha->onFinished.Clear();
    m_TweenAlpha->onFinished.Add(gameObject(), "FadeOutFinish");
    if (Bgr) ui::TweenScale::Begin(Bgr->gameObject(), 0.15f, {0, 1, 1});
}

void KillMessage::FadeOutFinish() {
    if (m_TweenAlpha) {
        m_TweenAlpha->onFinished.Clear();
        m_TweenAlpha->SetEnabled(false);
        m_TweenAlpha->ResetToBeginning();
    }
    if (m_TweenPosition) m_TweenPosition->SetEnabled(false);
    if (m_TweenScale) m_TweenScale->SetEnabled(false);
    isShowingMessage = false;
    // Comes after the tweens are stopped; the object stays off until SlideIn switches it on again.
    gameObject()->SetActive(false);
}

void KillMessage::SlideInFinish() {
    if (!m_TweenPosition) return;
    m_TweenPosition->SetEnabled(false);
    m_TweenPosition->onFinished.Clear();
}

void KillMessage::SlideDownFinish() {
    if (m_TweenPosition) m_TweenPosition->onFinished.Clear();
}

void KillMessage::Update() {
    // Lets the push below happen once per message. SlideDown raises Index further, so without this
    // flag the test would pass again on the next frame; AddMessage clears it.
    if (alreadyFadeout) return;
    GUIManager* gui = GUIManager::Instance();
    // The HUD's own manager is preferred, and the parents are searched only when the HUD has none.
    KillMessageManager* manager = gui && gui->m_KillMessage
                                      ? gui->m_KillMessage.get()
                                      : gameObject()->GetComponentInParent<KillMessageManager>();
    // With MaxMessage 3, a line whose Index reaches 3 moves down one more step while it fades out.
    if (!manager || Index < manager->MaxMessage) return;
    SlideDown(KillMessageManager::kLineHeight);
    FadeOut();
    alreadyFadeout = true;
}

}  // namespace game

using engine::Behaviour;
using game::KillMessage;
// FadeOutFinish, ScaleUpFinish and SlideDownFinish are also named as strings in the onFinished
// calls above, so a rename has to be made in both places.
TAVIK_REGISTER(KillMessage, Behaviour) {
    c.Field("MessageLB", &KillMessage::MessageLB);
    c.Field("Bgr", &KillMessage::Bgr);
    c.Field("m_TweenAlpha", &KillMessage::m_TweenAlpha);
    c.Field("m_TweenPosition", &KillMessage::m_TweenPosition);
    c.Field("m_TweenScale", &KillMessage::m_TweenScale);
    c.Field("TimeLife", &KillMessage::TimeLife);
    c.Method("TypingFinish", &KillMessage::TypingFinish);
    c.Method("FadeOutFinish", &KillMessage::FadeOutFinish);
    c.Method("ScaleUpFinish", &KillMessage::ScaleUpFinish);
    c.Method("SlideInFinish", &KillMessage::SlideInFinish);
    c.Method("SlideDownFinish", &KillMessage::SlideDownFinish);
}
