/*
 * Shows one tutorial step at a time over the HUD. Create loads the definitions and selects a
 * tutorial; ShowTutorialAtIndex and ShowNextTutorial set index and restart StepRoutine, which
 * fills in the text, guide, arrow, voice and second picture. The routine passes the target and
 * hole size to Update through targetPath, targetTransform and size, and Update places the arrow
 * and the touch blockers every frame. A step aimed at the overlay's own text moves on by a tap,
 * while other steps wait for an outside call. An index outside the list closes the overlay.
 */
#include "hud/TutorialPopup.h"

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "foundation/UlqDebug.h"
#include "hud/GUIManager.h"
#include "hud/HudHelpers.h"
#include "missionapi/Directory.h"
#include "missionapi/IPlayer.h"
#include "ui/Localization.h"
#include "ui/TweenPosition.h"
#include "ui/UITweener.h"

using namespace engine;

namespace game {

namespace {
Ref<TutorialPopup>& Slot() {
    return World::Current().Singleton<TutorialPopup>();
}
}  // namespace

TutorialPopup* TutorialPopup::instance() {
    return Slot().get();
}

TutorialPopup* TutorialPopup::Create(const std::string& tutName) {
    // The old overlay goes first, so there is one at a time and the slots set below are not
    // cleared again.
    Release();
    TutorialPopup* p = InstantiateTemplate<TutorialPopup>("TutorialPopup");
    if (!p) return nullptr;
    Slot() = p;
    SetSceneSingleton<ITutorialPopup>(p);
    // Named as in the definitions' paths ("PopupManager/TutorialPopup/Total/TextGroup").
    p->gameObject()->SetName("TutorialPopup");
    AddToManager(p->gameObject());
    p->root = ui::UIRoot::Find(p->gameObject());
    p->m_dicTutorial = tutorial::Load();
    p->m_CurrentTut = tutName;
    // The first ShowNextTutorial then lands on step 0.
    p->index = -1;
    // Sizes are in UI units: the root's manual height, or 720 without a root, with the width taken
    // from the screen's shape. At 1920 by 1080 a height of 720 gives a width of 1280.
    p->screenHeight = p->root ? static_cast<float>(p->root->manualHeight) : 720.0f;
    p->screenWidth = p->screenHeight * static_cast<float>(ui::UIRoot::ScreenWidth()) /
                     static_cast<float>(ui::UIRoot::ScreenHeight());
    return p;
}

void TutorialPopup::Release() {
    TutorialPopup* p = Slot().get();
    PopupBase::DestroyPopup(p);
    if (p) Destroy(p->gameObject());
    Slot() = nullptr;
    SetSceneSingleton<ITutorialPopup>(nullptr);
}

void TutorialPopup::OnDestroy() {
    // Gone with its scene: the slots forget it (Refs read null from now on).
    if (Slot().get() == this) Slot() = nullptr;
}

bool TutorialPopup::isShowing() const {
    // An inactive parent also counts as not showing.
    return totalGroup && totalGroup->activeInHierarchy();
}

void TutorialPopup::Hide() {
    // Only the group is hidden. The overlay and its index remain, so Show brings back the same
    // step.
    hud::SetActive(totalGroup.get(), false);
}

void TutorialPopup::Show() {
    hud::SetActive(totalGroup.get(), true);
}

void TutorialPopup::Hide(float delay) {
    StartCoroutine(HideAfter(delay));
}

Routine TutorialPopup::HideAfter(float delay) {
    // This is game time: at a time scale of 0 the wait does not end until the game runs again.
    co_await WaitForSeconds{delay};
    Hide();
}

Routine TutorialPopup::ShowNextTutorialWithDelay(float delay) {
    co_await WaitForSeconds{delay};
    ShowNextTutorial();
}

void TutorialPopup::ShowTutorialAtIndex(int i) {
    UlqDebug::Log("Show Tutorial Index = " + std::to_string(i));
    hud::SetActive(totalGroup.get(), true);
    index = i;
    // The arrow stays hidden until StepRoutine has a visible target, so it is not seen at the
    // previous step's place.
    hud::SetActive(arrowGroup.get(), false);
    StartStep();
}

void TutorialPopup::ShowNextTutorial() {
    // Going past the end is the normal way to close: with six steps, index 5 becomes 6 and
    // StepRoutine releases the overlay.
    ++index;
    hud::SetActive(totalGroup.get(), true);
    hud::SetActive(arrowGroup.get(), false);
    UlqDebug::Log("Show Tutorial Index = " + std::to_string(index));
    StartStep();
}

void TutorialPopup::StartStep() {
    // The step before is over: its voice and its late second picture are not applied any more.
    if (stepRoutine_) StopCoroutine(stepRoutine_);
    if (voiceRoutine_) StopCoroutine(voiceRoutine_);
    stepRoutine_ = {};
    voiceRoutine_ = {};
    stepRoutine_ = StartCoroutine(StepRoutine(index));
}

void TutorialPopup::OnCloseClick() {
    Release();
}

bool TutorialPopup::IsMessageStep() const {
    // A path ending at the object named kTextGroup marks a message to be tapped away. With no
    // target found, the step does not count as a message.
    return targetTransform && targetTransform->name() == kTextGroup;
}

void TutorialPopup::OnTextGroupClick() {
    OnMessageTap();
}

void TutorialPopup::OnBlackBackgroundClick() {
    OnMessageTap();
}

void TutorialPopup::OnMessageTap() {
    // Taps on the text or background are ignored while a step points at a control, so they cannot
    // skip it.
    if (!IsMessageStep()) return;
    if (m_CurrentTut == "C1L1") {
        IGUIManager* gui = IGUIManager::Instance();
        ITutorialGUIManager* driver = gui ? gui->TutorialGuiManager() : nullptr;
        if (driver && driver->IsShowingPickGunTut()) {
            // The pick-up runs on the player, so it outlives this overlay.
            ITavikFPSController* player = hud::Player();
            if (Behaviour* body = BehaviourOf(player))
                body->StartCoroutine(player->PickItemManual());
            else
                LogMissingOnce("TavikFPSController (tutorial pick-up)", "no player: nothing is picked up");
            // Cleared so that a tap on a later message does not start another pick-up.
            driver->SetIsShowingPickGunTut(false);
        }
    }
    ShowNextTutorial();
}

void TutorialPopup::FindTarget() {
    if (!root || targetPath.empty()) return;
    // A failed search leaves targetTransform as it was. Update calls this each frame while there
    // is no target, so a control created later is still found.
    if (Transform* t = root->transform()->Find(targetPath)) targetTransform = t;
}

Routine TutorialPopup::StepRoutine(int stepIndex) {
    auto it = m_dicTutorial.find(m_CurrentTut);
    const size_t count = it == m_dicTutorial.end() ? 0 : it->second.size();
    if (stepIndex < 0 || static_cast<size_t>(stepIndex) >= count) {
        // Release destroys this overlay, so the routine returns without touching its members
        // again.
        Release();
        co_return;
    }
    // The copy lives in the coroutine, so it stays valid across the waits below.
    const TutorialCfgItem step = it->second[static_cast<size_t>(stepIndex)];
    if (animTut) hud::SetActive(animTut.get(), !isAutoShowNext);
    time = 0;
    UlqDebug::Log(std::to_string(stepIndex) + "/" + std::to_string(count) + " " + step.text);
    hud::SetText(text.get(), hud::Text(step.text));
    if (auto hole = tutorial::ParseSize(step.size)) {
        size = *hole;
    } else {
        Log::Warn("tutorial {} step {}: size '{}' is not two integers; no hole", m_CurrentTut, stepIndex,
                  step.size);
        // A zero size closes the gap between the four blockers in Update, so touches are held off
        // everywhere.
        size = {0, 0, -1};
    }
    if (NhanVatGroup) {
        Transform* guide = NhanVatGroup->transform();
        // An anchor takes precedence over pos. An anchor with another value leaves the guide where
        // the previous step put it.
        if (step.anchor) {
            if (*step.anchor == "right")
                guide->SetLocalPosition(RightLocation);
            else if (*step.anchor == "left")
                guide->SetLocalPosition(LeftLocation);
            else if (*step.anchor == "ui2dcenter")
                guide->SetLocalPosition(InGUI2DLocation);
        } else if (step.pos) {
            auto p = tutorial::ParsePosition(*step.pos);
            if (!p)
                Log::Warn("tutorial {} step {}: pos '{}' is not three integers", m_CurrentTut, stepIndex,
                          *step.pos);
            // An unreadable position falls back to the centre, as if none were given.
            guide->SetLocalPosition(p.value_or(CenterLocation));
        } else {
            guide->SetLocalPosition(CenterLocation);
        }
        hud::SetActive(NhanVatGroup.get(), step.NhanVatVisible);
    }
    targetPath = step.path;
    // Cleared before the search; otherwise a path that is not found would leave the arrow on the
    // previous step's target.
    targetTransform = nullptr;
    FindTarget();
    co_await NextFrame{};
    if (!targetTransform) {
        UlqDebug::Log("Can't find TargetTranform of: " + step.path);
        co_return;
    }
    // A control the step points at that is not on the screen yet (the lock button comes once the
    // gun is in hand): the arrow and the hole wait for it, so that the step is done by a touch on
    // what it points at, never on what lies behind.
    if (!targetTransform->gameObject()->activeInHierarchy()) {
        hud::SetActive(arrowGroup.get(), false);
        hud::SetActive(TapToNextLb.get(), false);
        while (targetTransform && !targetTransform->gameObject()->activeInHierarchy()) co_await NextFrame{};
        // The target may have been destroyed while the routine waited for it.
        if (!targetTransform) co_return;
    }
    // Each step sets the highlight one way or the other, so it does not carry over from a lock
    // button step.
    if (GUIManager* gui = GUIManager::Instance()) {
        if (step.path.find("LockBtn") != std::string::npos)
            gui->ShowLockBtnHighLightBlink();
        else
            gui->HideLockBtnHighLightBlink();
    }
    if (IsMessageStep()) {
        hud::SetActive(arrowGroup.get(), false);
        hud::SetActive(TapToNextLb.get(), true);
    } else {
        hud::SetActive(TapToNextLb.get(), false);
        hud::SetActive(arrowGroup.get(), true);
        SetUpArrow(step.posArrow);
    }
    // The voice runs in its own routine, so the delay below does not hold it up, and its handle
    // lets StartStep stop it.
    if (!step.audioName.empty()) voiceRoutine_ = StartCoroutine(PlayVoice(step.audioName));
    // Counted in game time: on a step shown with the game paused, the second picture waits until
    // play resumes.
    if (step.delay > 0) co_await WaitForSeconds{step.delay};
    if (SecondSprite) {
        if (step.secondSprite.empty()) {
            hud::SetActive(SecondSprite, false);
        } else {
            hud::SetActive(SecondSprite, true);
            SecondSprite->SetSpriteName(step.secondSprite);
        }
    }
}

// The name is taken by value because the coroutine can outlive the string it was started with.
Routine TutorialPopup::PlayVoice(std::string name) {
    if (!audioSource) co_return;
    audioSource->SetClip(Resources::Load<AudioClip>("FX/Voice/" + name));
    co_await NextFrame{};
    if (!audioSource) co_return;
    audioSource->volume = 1;
    // A clip that did not load leaves the step silent.
    if (audioSource->clip()) audioSource->Play();
}

void TutorialPopup::SetUpArrow(const std::string& posArrow) {
    if (!arrow) return;
    Transform* t = arrow->transform();
    // The tween moves this same transform, so it is put back before p0 is read. p0.x is then 0,
    // and "left" swings between -180 and -200 instead of drifting from wherever the last step
    // stopped.
    t->SetLocalPosition({0, 0, -350});
    const Vector3 p0 = t->localPosition();
    // These defaults serve any other value: the arrow bobs above the target between heights 10 and
    // 60.
    float turn = -180;
    Vector3 from{0, 10, -350}, to{0, 60, -350};
    if (posArrow == "left") {
        turn = -90;
        from = {p0.x - 180, 0, p0.z};
        to = {p0.x - 200, 0, p0.z};
    } else if (posArrow == "right") {
        turn = 180;
        from = {p0.x + 180, 0, p0.z};
        to = {p0.x + 200, 0, p0.z};
    } else if (posArrow == "bot") {
        turn = 0;
        from = {0, -50, -350};
        to = {0, -100, -350};
    }
    t->SetLocalEulerAngles({0, 0, turn});
    ui::TweenPosition* tween = arrow->GetComponent<ui::TweenPosition>();
    // The tween is reused from step to step, so every setting is written again below.
    if (!tween) tween = arrow->AddComponent<ui::TweenPosition>();
    tween->from = from;
    tween->to = to;
    tween->duration = 1;
    tween->style = ui::UITweener::Style::PingPong;
    tween->method = ui::UITweener::Method::EaseOut;
    // Comes after the new end points are set, so a reused tween starts from them and not from the
    // middle of its last run.
    tween->ResetToBeginning();
    tween->SetEnabled(true);
    tween->PlayForward();
}

void TutorialPopup::Update() {
    if (!targetTransform) FindTarget();
    if (targetTransform && arrowGroup) {
        Transform* a = arrowGroup->transform();
        // Each frame starts from the target's own position; without this the offset added below
        // would pile up and the arrow would drift away.
        a->SetPosition(targetTransform->position());
        const bool sameLayer = targetTransform->gameObject()->layer() == arrowGroup->layer();
        const bool message = IsMessageStep();
        // A target on another layer takes OffsetPos even when it is a message; the other two
        // offsets apply only on the same layer.
        const Vector3 offset = !sameLayer ? OffsetPos : (message ? MessageOffset : OffsetPosSameLayer);
        a->SetLocalPosition(a->localPosition() + offset);
        // Four blockers surround the hole. Messages need none, as a tap anywhere on the text or
        // background moves them on.
        if (!message && boxColliders.size() >= 4) {
            const float ax = a->localPosition().x, ay = a->localPosition().y;
            // No hole over a control that is not on the screen yet.
            const bool shown = targetTransform->gameObject()->activeInHierarchy();
            const float W = shown ? size.x : 0, H = shown ? size.y : 0, Sw = screenWidth, Sh = screenHeight;
            struct Box {
                float w, h, x, y;
            };
            // The left and right boxes cover the full height, and the other two fill the strip of
            // width W between them. For a screen of 1280 by 720 and a hole of 100 by 80 at (200,
            // -100), the left box is centred at x -490 and ends at 150, the right one at 890
            // starts at 250; the third is centred at y 300 and starts at -60, the fourth at -500
            // ends at -140.
            const Box boxes[4] = {{Sw, Sh, ax - W / 2 - Sw / 2, 0},
                                  {Sw, Sh, ax + W / 2 + Sw / 2, 0},
                                  {W, Sh, ax, ay + H / 2 + Sh / 2},
                                  {W, Sh, ax, ay - H / 2 - Sh / 2}};
            for (int i = 0; i < 4; ++i) {
                ui::UITouchCollider* c = boxColliders[static_cast<size_t>(i)].get();
                if (!c) continue;
                // Switched off because the size is set by hand below.
                c->autoSize = false;
                c->center = {0, 0};
                c->size = {boxes[i].w, boxes[i].h};
                c->transform()->SetLocalPosition({boxes[i].x, boxes[i].y, 0});
            }
        }
        // The dark background appears for messages only; on other steps it would lie over the
        // control to be touched.
        if (BlackBackgroundSprite) hud::SetActive(BlackBackgroundSprite, message);
    }
    time += Time::deltaTime();
}

}  // namespace game

using game::PopupBase;
using game::TutorialPopup;
TAVIK_REGISTER(TutorialPopup, PopupBase) {
    c.Field("totalGroup", &TutorialPopup::totalGroup);
    c.Field("text", &TutorialPopup::text);
    c.Field("NhanVatGroup", &TutorialPopup::NhanVatGroup);
    c.Field("arrowGroup", &TutorialPopup::arrowGroup);
    c.Field("arrow", &TutorialPopup::arrow);
    c.Field("TapToNextLb", &TutorialPopup::TapToNextLb);
    c.Field("BlackBackgroundSprite", &TutorialPopup::BlackBackgroundSprite);
    c.Field("boxColliders", &TutorialPopup::boxColliders);
    c.Field("SecondSprite", &TutorialPopup::SecondSprite);
    c.Field("audioSource", &TutorialPopup::audioSource);
    c.Field("animTut", &TutorialPopup::animTut);
    c.Field("isAutoShowNext", &TutorialPopup::isAutoShowNext);
    c.Method("ShowNextTutorial", &TutorialPopup::ShowNextTutorial);
    c.Method("ShowTutorialAtIndex", &TutorialPopup::ShowTutorialAtIndex);
    // Hide has two overloads; the cast selects the one without a delay.
    c.Method("Hide", static_cast<void (TutorialPopup::*)()>(&TutorialPopup::Hide));
    c.Method("Show", &TutorialPopup::Show);
    c.Method("OnCloseClick", &TutorialPopup::OnCloseClick);
    c.Method("OnTextGroupClick", &TutorialPopup::OnTextGroupClick);
    c.Method("OnBlackBackgroundClick", &TutorialPopup::OnBlackBackgroundClick);
    c.Method("OnBackBtnClick", &TutorialPopup::OnBackBtnClick);
}
