/*
 * Fills one mission button from its config and the player's progress, then keeps its lock look in
 * step with isLock every frame. Init comes first: it stores the two numbers that OnClick hands to
 * the start popup and the delay that StartDisplay passes to PlayAllTween.
 */
#include "menu/GUIMissionIcon.h"

#include <algorithm>
#include <cctype>

#include "engine/Serialize.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "menu/PopupStartCampaign.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITouchCollider.h"
#include "ui/UITweener.h"

namespace game {

using namespace engine;

namespace {
std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for the negative values a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

void GUIMissionIcon::Init(int index, int chapterIndex, const ChapterMissionConfig& chapterMissionConfig,
                          const std::string& name_mission, float timeDelayToDisplay) {
    m_MissionIndex = index;
    m_ChapterIndex = chapterIndex;
    m_ChapterMissionConfig = chapterMissionConfig;
    const std::string texture = std::string(kTextureFolder) + chapterMissionConfig.IconImg;
    menu::SetTexture(textureLock.get(), texture);
    menu::SetTexture(textureUnlock.get(), texture);
    // Mission 0 is open from the start; mission 3, for example, opens once mission 2 of the same
    // chapter is clear. Progress is read here only, so a later clear shows after another Init.
    isLock = index >= 1 && !menu::IsMissionClear(chapterIndex, index - 1);
    // A chapter beyond the colour list keeps the sprite's present colour: with 4 colours, index 4
    // is skipped.
    if (bkg_bottom && chapterIndex >= 0 && chapterIndex < static_cast<int>(color_bottom.size()))
        bkg_bottom->color = color_bottom[static_cast<std::size_t>(chapterIndex)];
    menu::SetActive(iconDone, menu::IsMissionClear(chapterIndex, index));
    menu::SetText(missionName, Upper(name_mission));
    menu::ResetTweens(gameObject());
    _timeDelayToDisplay = timeDelayToDisplay;
}

void GUIMissionIcon::Update() {
    menu::SetActive(textureLock, isLock);
    menu::SetActive(iconLock, isLock);
    menu::SetActive(textureUnlock, !isLock);
    if (auto* c = GetComponent<ui::UITouchCollider>()) c->SetEnabled(!isLock);
}

Routine GUIMissionIcon::PlayAllTween(float timeDelay) {
    co_await WaitForSeconds{timeDelay};
    // The tweens are gathered after the wait, so the list reflects what is under the object at
    // that moment.
    for (ui::UITweener* t : menu::TweensUnder(gameObject())) {
        t->SetEnabled(true);
        t->PlayForward();
    }
}

void GUIMissionIcon::StartDisplay() {
    // An inactive icon starts nothing and the request is not kept; StartDisplay has to be called
    // again once it is active.
    if (isActiveAndEnabled()) StartCoroutine(PlayAllTween(_timeDelayToDisplay));
}

void GUIMissionIcon::ResetAllTween() {
    menu::StopTweens(gameObject());
}

void GUIMissionIcon::OnClick() {
    UlqDebug::CLog({gameObject()->name(), " Onclick:", m_ChapterIndex, "-", m_MissionIndex});
    PopupStartCampaign::Create(m_ChapterIndex, m_MissionIndex);
}

}  // namespace game

using engine::Behaviour;
using game::GUIMissionIcon;
// The index, lock state and delay are not registered, as Init supplies them at run time.
TAVIK_REGISTER(GUIMissionIcon, Behaviour) {
    c.Field("textureLock", &GUIMissionIcon::textureLock);
    c.Field("textureUnlock", &GUIMissionIcon::textureUnlock);
    c.Field("missionName", &GUIMissionIcon::missionName);
    c.Field("iconDone", &GUIMissionIcon::iconDone);
    c.Field("iconLock", &GUIMissionIcon::iconLock);
    c.Field("bkg_bottom", &GUIMissionIcon::bkg_bottom);
    c.Field("color_bottom", &GUIMissionIcon::color_bottom);
    c.Method("OnClick", &GUIMissionIcon::OnClick);
    c.Method("StartDisplay", &GUIMissionIcon::StartDisplay);
    c.Method("ResetAllTween", &GUIMissionIcon::ResetAllTween);
}
