/*
 * Keeps one win popup in the world's singleton slot and carries the caller's OK callback through
 * it. Create passes Fill to the shared opener, and Fill writes the labels, stores the callback,
 * hides the label tween and plays the popup's clip. A click or the back button then runs the
 * stored callback; nothing here closes the popup on its own after that.
 */
#include "hud/PopupMissionVictory.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "hud/HudHelpers.h"

using namespace engine;

namespace game {

Ref<PopupMissionVictory>& PopupMissionVictory::instance() {
    return World::Current().Singleton<PopupMissionVictory>();
}

PopupMissionVictory* PopupMissionVictory::Create(std::function<void()> ok) {
    // The lambda borrows ok by reference and moves out of it, so it is usable just once and only
    // while Create is still running.
    return OpenInstance<PopupMissionVictory>(instance(), "PopupMissionVictory",
                                             [&](PopupMissionVictory& p) { p.Fill(std::move(ok)); });
}

void PopupMissionVictory::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupMissionVictory::Fill(std::function<void()> ok) {
    hud::SetText(lb_message.get(), hud::Text("VictoryMissionMessage"));
    hud::SetText(lb_victory.get(), hud::Text("VictoryMission"));
    hud::SetText(lb_ok.get(), hud::Text("BtnOk"));
    okAction = std::move(ok);
    // Starts hidden so that the label stays out of sight until playVictoryLabelTween shows and
    // plays it.
    if (VictoryTween) hud::SetActive(VictoryTween->gameObject(), false);
    AudioSource* source = GetComponent<AudioSource>();
    if (source && source->clip()) {
        Camera* cam = Camera::main();
        // Without a main camera the clip plays at the world origin.
        AudioSource::PlayClipAtPoint(source->clip(), cam ? cam->transform()->position() : Vector3::zero, 1);
    }
}

void PopupMissionVictory::OnVictoryClick() {
    // Calling an empty std::function would throw, so a popup opened without an action ignores the
    // click.
    if (!okAction) return;
    auto action = okAction;  // the action closes this popup
    action();
}

void PopupMissionVictory::playVictoryLabelTween() {
    if (!VictoryTween) return;
    // Fill left this object inactive, so it has to be activated before the tween is played.
    hud::SetActive(VictoryTween->gameObject(), true);
    VictoryTween->Play(true);
}

void PopupMissionVictory::PlayParticle() {
    if (particleVictory) particleVictory->SetActive(true);
}

}  // namespace game

using game::PopupBase;
using game::PopupMissionVictory;
TAVIK_REGISTER(PopupMissionVictory, PopupBase) {
    c.Field("lb_victory", &PopupMissionVictory::lb_victory);
    c.Field("lb_message", &PopupMissionVictory::lb_message);
    c.Field("lb_ok", &PopupMissionVictory::lb_ok);
    c.Field("particleVictory", &PopupMissionVictory::particleVictory);
    c.Field("VictoryTween", &PopupMissionVictory::VictoryTween);
    c.Method("OnVictoryClick", &PopupMissionVictory::OnVictoryClick);
    c.Method("OnBackBtnClick", &PopupMissionVictory::OnBackBtnClick);
    c.Method("playVictoryLabelTween", &PopupMissionVictory::playVictoryLabelTween);
    c.Method("PlayParticle", &PopupMissionVictory::PlayParticle);
}
