/*
 * Animates a gun crosshair: it moves parts inward and back for zoom, kicks and reddens them for a
 * shot, and pulses the scale when the shot or a rotation ends. FireAnimation starts two coroutines
 * side by side: RedFlash colours the sprites a frame later, while FireKick plays the tweens out
 * and back and ends in FinishCooldownFire, which restores white and starts the pulse. A finished
 * rotation tween joins at the same ending. Null entries in the sprite and tween lists are skipped.
 */
#include "player/TavikGunCrossHair.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "foundation/UlqDebug.h"
#include "player/PlayerServices.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

// The strings are the names registered with the engine; when renaming a C++ member, keep its
// string unless everything that refers to it changes too.
TAVIK_REGISTER(TavikGunCrossHair, Behaviour) {
    using T = TavikGunCrossHair;
    c.Field("m_ListSprite", &T::m_ListSprite);
    c.Field("m_ListTweenPositionZoom", &T::m_ListTweenPositionZoom);
    c.Field("m_ListTweenFire", &T::m_ListTweenFire);
    c.Method("FireAnimation", &T::FireAnimation);
    c.Method("ZoomOutTween", &T::ZoomOutTween);
    c.Method("FinishCooldownFire", &T::FinishCooldownFire);
    c.Method("TweenRotationFinish", &T::TweenRotationFinish);
    c.Method("StartTweenRotation", &T::StartTweenRotation);
    c.Method("ResetToOriginColor", &T::ResetToOriginColor);
    c.Method("ScaleDown", &T::ScaleDown);
    c.Method("ScaleUpFinish", &T::ScaleUpFinish);
}

void TavikGunCrossHair::Start() { ZoomOutTween(0.25f); }

// The crosshair may have been disabled while still red, so enabling it restores white.
void TavikGunCrossHair::OnEnable() { StartCoroutine(ResetColor(0)); }

void TavikGunCrossHair::SetDuration(float duration) {
    currentDuration = duration;
    // The tweens get half the given time: ZoomOutTween(0.25f) from Start runs them for 0.125 s.
    for (auto& tw : m_ListTweenPositionZoom)
        if (tw) tw->duration = duration * 0.5f;
}

void TavikGunCrossHair::ZoomInTween(float duration, float zoomLevel) {
    SetDuration(duration);
    for (auto& tw : m_ListTweenPositionZoom) {
        if (!tw) continue;
        tw->SetEnabled(true);
        // Moves the end point toward the origin by zoomLevel: from (30, 40, 0) with level 10 gives
        // (24, 32, 0). As from stays unchanged, repeated zooms do not add up.
        tw->to = tw->from - tw->from.normalized() * zoomLevel;
        tw->PlayForward();
    }
}

void TavikGunCrossHair::ZoomOutTween(float duration) {
    SetDuration(duration);
    for (auto& tw : m_ListTweenPositionZoom) {
        if (!tw) continue;
        tw->SetEnabled(true);
        tw->PlayReverse();
    }
}

void TavikGunCrossHair::FireAnimation(float duration) {
    // Leaves before starting coroutines, which need an active object.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(FireKick(duration));
    StartCoroutine(RedFlash());
}

Routine TavikGunCrossHair::FireKick(float duration) {
    const float half = duration * 0.5f;
    for (auto& tw : m_ListTweenFire)
        if (tw) {
            tw->duration = half;
            tw->PlayForward();
        }
    co_await WaitForSeconds{half};
    for (auto& tw : m_ListTweenFire)
        if (tw) {
            tw->duration = half;
            tw->PlayReverse();
        }
    // Waits for the return half too, so white comes back after the full duration.
    co_await WaitForSeconds{half};
    FinishCooldownFire();
}

Routine TavikGunCrossHair::RedFlash() {
    co_await NextFrame{};
    Colour(Color(1, 0, 0, 1));
}

void TavikGunCrossHair::Colour(const Color& c) {
    for (auto& sprite : m_ListSprite)
        if (sprite) sprite->color = c;
}

void TavikGunCrossHair::FinishCooldownFire() {
    Colour(Color(1, 1, 1, 1));
    for (size_t i = 0; i < m_ListSprite.size(); ++i) StartCoroutine(ScalePulse());
}

void TavikGunCrossHair::TweenRotationFinish() { FinishCooldownFire(); }

Routine TavikGunCrossHair::ScalePulse() {
    float remaining = 0.15f;
    ui::TweenScale::Begin(gameObject(), 0.15f, Vector3(1.15f, 1.15f, 1.15f));
    while (true) {
        // Subtracts before the first wait, so the starting frame counts: with deltas of 0.06, 0.15
        // goes to 0.09, 0.03, then -0.03, ending after two waits.
        remaining -= player::RealDelta();
        if (remaining <= 0) break;
        co_await NextFrame{};
    }
    ui::TweenScale::Begin(gameObject(), 0.15f, Vector3::one);
}

void TavikGunCrossHair::StartTweenRotation(float duration) {
    auto* tw = GetComponent<ui::TweenRotation>();
    if (!tw) return;
    tw->ResetToBeginning();
    tw->duration = duration;
    tw->style = ui::UITweener::Style::Once;
    tw->SetEnabled(true);
    tw->from = transform()->localRotation().eulerAngles();
    // Turns 90 degrees from the current angle, so z 30 ends at -60.
    tw->to = tw->from - Vector3(0, 0, 90);
    tw->onFinished.Set([this] { TweenRotationFinish(); });
    tw->PlayForward();
}

void TavikGunCrossHair::ResetToOriginColor() { StartCoroutine(ResetColor(0)); }

Routine TavikGunCrossHair::ResetColor(float delay) {
    co_await WaitForSeconds{delay};
    Colour(Color(1, 1, 1, 1));
}

void TavikGunCrossHair::ScaleDown(GameObject* obj) {
    auto* tw = obj ? obj->GetComponent<ui::TweenScale>() : nullptr;
    if (!tw) return;
    UlqDebug::Log("Scale down");
    tw->SetValue(Vector3(1.15f, 1.15f, 1.15f));
    ui::TweenScale::Begin(gameObject(), 0.05f, Vector3::one);
}

void TavikGunCrossHair::ScaleUpFinish() {
    UlqDebug::Log("SCale up finish");
    ui::TweenScale::Begin(gameObject(), 0.05f, Vector3::one);
}

}  // namespace game
