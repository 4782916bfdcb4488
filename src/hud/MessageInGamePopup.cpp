/*
 * Keeps at most one live speaker box, held in a slot of the current world that Create fills and
 * Release empties. The two show methods only choose an index; ShowLine then sets the text and
 * starts the countdown. When the countdown ends it hides RootObject but leaves the box live, so a
 * later call can show another line. Asking for a line outside the list is what closes the box.
 */
#include "hud/MessageInGamePopup.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "hud/HudHelpers.h"
#include "missionapi/IMission.h"

using namespace engine;

namespace game {

namespace {
// Returned by reference because Create and Release assign through it.
Ref<MessageInGamePopup>& Slot() {
    return World::Current().Singleton<MessageInGamePopup>();
}

// Waits `seconds` of the mission manager's real time.
Routine WaitReal(float seconds) {
    float left = seconds;
    // The time left is checked once a frame, so a wait may overrun: 0.05 s at 0.02 s a frame ends
    // after the third frame. Zero or less returns without waiting.
    while (left > 0) {
        co_await NextFrame{};
        left -= hud::RealDeltaTime();
    }
}
}  // namespace

MessageInGamePopup* MessageInGamePopup::instance() {
    return Slot().get();
}

MessageInGamePopup* MessageInGamePopup::Create(const MessageInGame& m, bool shouldBlink) {
    // A box still live goes first, so the back key and the releases never meet an orphan box.
    Release();
    // The old box is already gone here, so a failed template leaves no live box and callers must
    // check for null.
    MessageInGamePopup* p = InstantiateTemplate<MessageInGamePopup>("MessageInGamePopup");
    if (!p) return nullptr;
    Slot() = p;
    AddToManager(p->gameObject());
    hud::SetActive(p->RootObject.get(), false);
    p->m_MessageInGame = m;
    hud::SetSprite(p->Guider.get(), m.NhanVat_CodeName);
    p->index = -1;
    p->ShouldBlink = shouldBlink;
    return p;
}

void MessageInGamePopup::Release() {
    MessageInGamePopup* p = Slot().get();
    if (!p) return;
    PopupBase::DestroyPopup(p);
    Destroy(p->gameObject());
    Slot() = nullptr;
}

bool MessageInGamePopup::MissionTypeHidesLines() {
    IGameManager* gm = hud::Manager();
    // Without a mission manager the lines are not held back.
    return gm && (gm->MissionType() == MISSION_TYPE::PVP || gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT);
}

void MessageInGamePopup::ShowNextMessageInGame(bool ignoreMissionType) {
    // Returning before the increment means a suppressed call does not use up a line.
    if (!ignoreMissionType && MissionTypeHidesLines()) return;
    ++index;
    ShowLine();
}

void MessageInGamePopup::ShowMessageAtIndex(int idx) {
    if (MissionTypeHidesLines()) return;
    index = idx;
    ShowLine();
}

void MessageInGamePopup::ShowLine() {
    hud::SetActive(RootObject.get(), true);
    const auto& lines = m_MessageInGame.ListMessageData;
    // The sign is tested before the cast, which would turn -1 into a huge number. With three
    // lines, index 3 is the normal way to finish and closes the box silently; only a negative
    // index is logged.
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
        if (index < 0) Log::Warn("speaker box: no line {}", index);
        Release();
        return;
    }
    const MessageInGame::MessageData& line = lines[static_cast<size_t>(index)];
    hud::SetText(MessageLB.get(), hud::Text(line.Name));
    remainTime = line.lifeTime;
    if (ShouldBlink) StartCoroutine(ScaleAnimation());
    // One countdown per box: a line shown while the last one still counts gets its full lifetime.
    if (countdown_.running()) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(HideCountdown());
}

Routine MessageInGamePopup::HideCountdown() {
    // Skipping a frame keeps the time of the frame that showed the line out of its lifetime.
    co_await NextFrame{};
    while (true) {
        remainTime -= hud::RealDeltaTime();
        if (remainTime <= 0) {
            hud::SetActive(RootObject.get(), false);
            co_return;
        }
        co_await NextFrame{};
    }
}

Routine MessageInGamePopup::ScaleAnimation() {
    if (TweenScaleList.empty()) co_return;
    for (auto& t : TweenScaleList) {
        if (!t) continue;
        t->SetEnabled(true);
        t->PlayForward();
    }
    co_await WaitReal(kAnimationTime);
    for (auto& t : TweenScaleList)
        if (t) t->SetEnabled(false);
}

Routine MessageInGamePopup::BlinkTextGroup() {
    if (!m_TweenAlpha) co_return;
    m_TweenAlpha->SetEnabled(true);
    m_TweenAlpha->PlayForward();
    co_await WaitReal(kAnimationTime);
    if (!m_TweenAlpha) co_return;
    // Setting the end value first keeps the text from stopping at a half-faded alpha.
    m_TweenAlpha->SetValue(m_TweenAlpha->to);
    m_TweenAlpha->SetEnabled(false);
}

}  // namespace game

using game::MessageInGamePopup;
using game::PopupBase;
TAVIK_REGISTER(MessageInGamePopup, PopupBase) {
    c.Field("RootObject", &MessageInGamePopup::RootObject);
    c.Field("MessageLB", &MessageInGamePopup::MessageLB);
    c.Field("Guider", &MessageInGamePopup::Guider);
    c.Field("m_TweenAlpha", &MessageInGamePopup::m_TweenAlpha);
    c.Field("TweenScaleList", &MessageInGamePopup::TweenScaleList);
    c.Field("ShouldBlink", &MessageInGamePopup::ShouldBlink);
    c.Method("ShowNextMessageInGame", &MessageInGamePopup::ShowNextMessageInGame);
    c.Method("ShowMessageAtIndex", &MessageInGamePopup::ShowMessageAtIndex);
    c.Method("OnBackBtnClick", &MessageInGamePopup::OnBackBtnClick);
}
