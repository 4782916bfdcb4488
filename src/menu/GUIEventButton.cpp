/*
 * Keeps a mode button either shown or hidden, switching at once through the Reset methods or over
 * time through the show and hide coroutines. ShowState holds the current side, mShowing and
 * mHiding mark a running animation, and AutoUpdateShowHide lets Update follow InScreenView, which
 * this code only reads. SetInfo delivers the name and the lock state; m_isLock then steers the
 * look, the glow and, for the lockable modes, whether ShowPopup opens the mode or a lock message.
 * Without a profile the helpers here fall back to nothing to unlock, rank 0 and zero time left.
 */
#include "menu/GUIEventButton.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupYes.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIWorldMapManager.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

namespace game {

using namespace engine;

namespace {

// The time until the next weekly event at the server's time (zero without a profile).
platform::TimeSpan TimeToNextWeekly() {
    const GamerInfo* g = menu::Profile();
    const HTTPUserInfo* u = menu::User();
    return g && u ? g->GetTimeToNextWeeklyEvent(u->CurrentServerTime()) : platform::TimeSpan{};
}

}  // namespace

// The four show and hide entry points do nothing unless all three widgets exist. A button lacking
// one keeps the true ShowState from Awake, so it still takes taps.
bool GUIEventButton::HasShowWidgets() const {
    return CircleTweenScale && TamGiacSprite && CenterGrpTweenAlpha;
}

// ShowState begins as true although nothing was animated yet: ResetToHideState returns at once
// when it is false, and Start relies on that call to zero the widgets.
void GUIEventButton::Awake() {
    ShowState = true;
    AutoUpdateShowHide = false;
    if (CenterGrpTweenAlpha && CircleTweenScale) {
        // HideAnimation waits exactly kTweenTime for the centre fade, so the tween must have the
        // same length or the triangle would start emptying too early or too late.
        CenterGrpTweenAlpha->duration = kTweenTime;
        CircleTweenScale->duration = kTweenTime;
    }
}

void GUIEventButton::OnEnable() {
    CheckNotifyUnlockSystem();
}

void GUIEventButton::Start() {
    AutoUpdateShowHide = false;
    ResetToHideState();
    // A globe that is already assigned is kept. If none is found either, _earth stays null and
    // drags have no effect.
    if (!_earth)
        if (GameObject* go = GameObject::Find(GUIWorldMapManager::kObjectName))
            _earth = go->GetComponent<GUIWorldMapManager>();
}

// The lock state is stored even when lock widgets are missing, so taps obey it regardless. The
// swap between the locked and normal look needs all four widgets.
void GUIEventButton::SetInfo(const std::string& name, bool isLock, const std::string& lockDesc) {
    menu::SetText(NameLabel, name);
    m_isLock = isLock;
    if (LockTexture && NormalTexture && LockIcon && LockLabel) {
        menu::SetActive(LockTexture, isLock);
        menu::SetActive(LockIcon, isLock);
        menu::SetActive(LockLabel, isLock);
        LockLabel->SetText(lockDesc);
        menu::SetActive(NormalTexture, !isLock);
    }
    CheckNotifyUnlockSystem();
    // A button that is inactive here gets its glow later, when ResetToShowState or ShowUpAnimation
    // starts the same routine.
    if (isActiveAndEnabled()) StartCoroutine(DelayTurnOnEff());
}

// The random wait of up to 3 seconds keeps the buttons from lighting up in step. m_isLock is read
// after the wait, so a lock state that changed meanwhile is the one that counts.
Routine GUIEventButton::DelayTurnOnEff() {
    menu::SetActive(EffTren, false);
    menu::SetActive(EffDuoi, true);
    co_await WaitForSeconds{Random::Range(0.0f, 3.0f)};
    if (!m_isLock) menu::SetActive(EffTren, true);
}

// Evaluated on enable and in SetInfo rather than per frame, because it walks the nodes of a tier.
// Buttons of other types leave their notification object as it is.
void GUIEventButton::CheckNotifyUnlockSystem() {
    if (Type != GUIButtonType::UNLOCKSYSTEM || !notification) return;
    notification->SetActive(IsCanUnlockSkill());
}

// Only the first tier of 1 to 5 that is not fully unlocked is examined; later tiers do not count
// even if affordable. With tiers 1 and 2 full, 50 battle points and locked tier 3 nodes costing 80
// and 50, the second node gives true, since an exact match is enough.
bool GUIEventButton::IsCanUnlockSkill() {
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    const GamerInfo* g = menu::Profile();
    if (!cfg || !g) return false;
    int tier = 0;
    for (int t = 1; t <= 5 && tier == 0; ++t)
        if (!cfg->IsTierFullUnlock(t, *g)) tier = t;
    if (tier == 0) return false;
    const std::vector<std::string>* names = cfg->GetTierStringData(tier);
    if (!names) return false;
    for (int i = 0; i < static_cast<int>(names->size()); ++i) {
        UnlockTreeEnum tree = UnlockTreeEnum::GUN_BASIC_TREE;
        int node = 0;
        if (!cfg->GetTierNoteData(tier, i, tree, node)) continue;
        if (!cfg->IsUnlock(tree, node, *g) && g->BattlePoint >= cfg->GetBPUnlock(tree, node)) return true;
    }
    return false;
}

void GUIEventButton::UpdateTimeCoolDown() {
    if (lblTimeCD) lblTimeCD->SetAlpha(0);
}

void GUIEventButton::Update() {
    // Follows the view without animation, and only after ShowUpAnimation or ForceShow has switched
    // this on. Until then a button coming into view stays hidden.
    if (AutoUpdateShowHide) {
        if (InScreenView && !ShowState)
            ResetToShowState();
        else if (!InScreenView && ShowState)
            ResetToHideState();
    }
    // While the lock holds, the countdown replaces the description that SetInfo wrote into the
    // same label.
    if (Type == GUIButtonType::WEEKLYEVENT && m_isLock && LockLabel) {
        const platform::TimeSpan left = TimeToNextWeekly();
        LockLabel->SetText(ui::Localization::Format("WeeklyEventLockTimer", left.Days(), left.Hours(),
                                                    left.Minutes(), left.Seconds()));
    }
    if (Type == GUIButtonType::GUNPICK && GunIcon) {
        if (const GamerInfo* g = menu::Profile())
            GunIcon->SetSpriteName(WeaponSpriteName(EnumName(static_cast<WeaponName>(g->BsnEquippedGun))));
    }
    // The notice is hidden by alpha, so its object stays active; without a client it is invisible.
    if (Type == GUIButtonType::BSN && sprRevengeNotice) {
        HTTP* http = menu::Client();
        sprRevengeNotice->SetAlpha(http && http->isAttackedRecently() ? 1.0f : 0.0f);
    }
    if (lblTimeCD) {
        timeUpdateTimeCD += Time::deltaTime();
        // The test is strict and the sum restarts from 0: with frames of 0.2 seconds the sums are
        // 0.2, 0.4 and 0.6, so the call comes on the third frame.
        if (timeUpdateTimeCD > 0.5f) {
            UpdateTimeCoolDown();
            timeUpdateTimeCD = 0;
        }
    }
}

// Writes the end values of the show animation directly. It backs off while ShowUpAnimation runs,
// which would otherwise fight over the same widgets.
void GUIEventButton::ResetToShowState() {
    if (!HasShowWidgets() || ShowState || mShowing) return;
    ShowState = true;
    CircleTweenScale->SetValue({1, 1, 1});
    TamGiacSprite->SetFillAmount(1);
    CenterGrpTweenAlpha->SetValue(1);
    if (isActiveAndEnabled()) StartCoroutine(DelayTurnOnEff());
}

// Needs no test of mShowing: ShowState is still false during the show animation, so the call
// returns then.
void GUIEventButton::ResetToHideState() {
    if (!HasShowWidgets() || !ShowState || mHiding) return;
    ShowState = false;
    CircleTweenScale->SetValue({0, 0, 0});
    TamGiacSprite->SetFillAmount(0);
    CenterGrpTweenAlpha->SetValue(0);
    menu::SetActive(EffTren, false);
    menu::SetActive(EffDuoi, false);
}

void GUIEventButton::StartShowAnimation() {
    if (!HasShowWidgets() || ShowState || !InScreenView || mShowing || !isActiveAndEnabled()) return;
    StartCoroutine(ShowUpAnimation());
}

void GUIEventButton::StartHideAnimation() {
    if (!HasShowWidgets() || !ShowState || mHiding || !isActiveAndEnabled()) return;
    StartCoroutine(HideAnimation());
}

// Plays in overlapping steps: the circle grows for 0.25 seconds, the triangle starts filling after
// 0.15, and the centre fades in once the triangle is full.
Routine GUIEventButton::ShowUpAnimation() {
    mShowing = true;
    menu::PlayTween(CircleTweenScale.get(), true, true);
    co_await WaitForSeconds{kTriangleTime};
    for (float t0 = 0;;) {
        t0 += Time::deltaTime();
        const float f = t0 / kTriangleTime;
        if (TamGiacSprite) TamGiacSprite->SetFillAmount(f);
        if (f >= 1) break;
        co_await NextFrame{};
    }
    menu::PlayTween(CenterGrpTweenAlpha.get(), true, false);
    // Set only at the end, so taps are ignored while the button is still coming in. From here on
    // Update may hide it as soon as its place leaves the view.
    ShowState = true;
    AutoUpdateShowHide = true;
    mShowing = false;
    StartCoroutine(DelayTurnOnEff());
}

// Runs the show steps in reverse: centre, triangle, circle. Following the view is switched off
// first, so that Update cannot snap the widgets to the hidden state halfway through.
Routine GUIEventButton::HideAnimation() {
    AutoUpdateShowHide = false;
    mHiding = true;
    menu::PlayTween(CenterGrpTweenAlpha.get(), false, false);
    co_await WaitForSeconds{kTweenTime};
    for (float t0 = 0;;) {
        t0 += Time::deltaTime();
        const float f = t0 / kTriangleTime;
        // The last step writes exactly 0, because 1 - f drops below zero when a frame overshoots:
        // 0.18 / 0.15 gives f = 1.2.
        if (TamGiacSprite) TamGiacSprite->SetFillAmount(f >= 1 ? 0.0f : 1 - f);
        if (f >= 1) break;
        co_await NextFrame{};
    }
    menu::PlayTween(CircleTweenScale.get(), false, false);
    ShowState = false;
    mHiding = false;
}

// Shows the button even if its place is out of view, but the next Update hides it again unless
// InScreenView is true by then.
void GUIEventButton::ForceShow() {
    AutoUpdateShowHide = true;
    ResetToShowState();
}

// Following must be off, or Update would bring a button in view straight back.
void GUIEventButton::ForceHide() {
    AutoUpdateShowHide = false;
    ResetToHideState();
}

// The handler is bound by method name and joins those already present; without a UIButton on the
// object nothing is bound.
void GUIEventButton::AddOnClick(GameObject* target, const std::string& method) {
    if (auto* b = GetComponent<ui::UIButton>()) b->onClick.Add(target, method);
}

void GUIEventButton::OnClick() {
    if (!ShowState) return;
    ShowPopup();
}

// The vertical part is negated: at Sensitivity 2 a drag of (10, 4) turns the globe by (20, -8).
void GUIEventButton::OnDrag(Vector2 delta) {
    if (_earth) _earth->ManualRotationCamera3D(delta.x * Sensitivity, -delta.y * Sensitivity);
}

void GUIEventButton::ShowLockMessage(const char* titleKey, const char* messageKey) {
    PopupYes::Create(menu::Text(titleKey), menu::Text("OK"), nullptr, menu::Text(messageKey));
}

// Hides the mode buttons only while a tutorial exists; otherwise this step changes nothing.
void GUIEventButton::UnlockTutorialStep() {
    if (!Tutorial::Exists()) return;
    if (Tutorial::IsShowing("C1L4", 0.5f, 1)) Tutorial::AtIndex(3);
    if (GUIContainerMain* main = GUIContainerMain::Instance()) main->HideAllBtnEvent();
}

void GUIEventButton::ShowPopup() {
    GUIContainerMain* main = GUIContainerMain::Instance();
    IModePopups* modes = MenuServices::Current().modes.get();
    // Takes a pointer to the popup method, so the cases share one test for the service. Without
    // the service, only the popup's description is passed on and the method is not called.
    auto open = [&](const char* what, void (IModePopups::*op)()) {
        if (modes)
            (modes->*op)();
        else
            MenuServices::Modes(what);
    };
    switch (Type) {
        case GUIButtonType::CAMPAGIN:
            if (main) {
                main->DisplayCampaign();
                main->HideAllBtnEvent();
            }
            if (Tutorial::IsShowing("C1L2", 0.5f)) MenuServices::Tutorial()->Hide();
            if (main && Tutorial::Exists()) main->HideAllBtnEvent();
            break;
        case GUIButtonType::FARM:
            if (m_isLock)
                ShowLockMessage("FarmLockTitle", "FarmLockMess");
            else
                open("the farm cycle popup", &IModePopups::OpenCycleInfo);
            break;
        case GUIButtonType::WEEKLYEVENT:
            if (m_isLock)
                ShowLockMessage("WeeklyEventLockTitle", "WeeklyEventLockMess");
            else
                open("the weekly event popup", &IModePopups::OpenWeeklyEventInfo);
            break;
        case GUIButtonType::PVP:
            if (m_isLock)
                ShowLockMessage("PVPLockTitle", "PVPLockMess");
            else
                open("the player-versus-player popup", &IModePopups::OpenPVPInfo);
            break;
        // This mode and GUNPICK have no lock branch, so m_isLock affects their look and glow but
        // not the tap.
        case GUIButtonType::UNLOCKSYSTEM:
            if (main) main->DisplayUnlockSystem();
            UnlockTutorialStep();
            break;
        case GUIButtonType::DAILYEVENT:
            if (m_isLock)
                ShowLockMessage("DailyEventLockTitle", "DailyEventLockMess");
            else
                open("the daily event popup", &IModePopups::OpenDailyEvent);
            break;
        case GUIButtonType::WINSTREAK:
            if (m_isLock)
                ShowLockMessage("ChallengeLockTitle", "ChallengeLockMess");
            else
                open("the challenge popup", &IModePopups::OpenChallengeInfo);
            break;
        case GUIButtonType::GUNPICK:
            if (IBaseEditor* base = MenuServices::Base())
                base->OpenGunPicking();
            else
                Log::Info("menu: the gun picker comes with the base mode (not here)");
            break;
        case GUIButtonType::BSN:
            if (m_isLock) {
                ShowLockMessage("BSNLockTitle", "BSNLockMess");
            } else {
                if (main) main->DisplayBase();
                UnlockTutorialStep();
            }
            break;
        case GUIButtonType::ENDLESS:
            if (m_isLock)
                ShowLockMessage("EndlessLockTitle", "EndlessLockMess");
            else
                open("the endless popup", &IModePopups::OpenEndlessInfo);
            break;
    }
}

// A higher rank adds a weapon class and keeps the lower ones: rank 3 gives gold to pistols, SMGs
// and shotguns, but not to AR_ names, which need 4, or SR_ names, which need 5.
bool GUIEventButton::UseGoldenWeapon(std::string_view weaponName) {
    const GamerInfo* g = menu::Profile();
    const int rank = g ? static_cast<int>(g->PVPRank) : 0;
    auto has = [&](std::string_view part) { return weaponName.find(part) != std::string_view::npos; };
    return (has("PISTOL_") && rank > 0) || (has("SMG_") && rank > 1) || (has("SHOTGUN_") && rank > 2) ||
           (has("AR_") && rank > 3) || (has("SR_") && rank > 4);
}

// The class is tested on the bare weapon name, and the suffixes follow in a fixed order: at rank 4
// "AR_AK47" becomes "AR_AK47_RENDER_GOLD".
std::string GUIEventButton::WeaponSpriteName(std::string_view weaponName) {
    std::string name = std::string(weaponName) + "_RENDER";
    if (UseGoldenWeapon(weaponName)) name += "_GOLD";
    return name;
}

}  // namespace game

using engine::Behaviour;
using game::GUIEventButton;
// Run-time state such as ShowState, InScreenView and m_isLock is not registered; it is set by code
// after creation.
TAVIK_REGISTER(GUIEventButton, Behaviour) {
    c.Field("Type", &GUIEventButton::Type);
    c.Field("CenterGrpTweenAlpha", &GUIEventButton::CenterGrpTweenAlpha);
    c.Field("CircleTweenScale", &GUIEventButton::CircleTweenScale);
    c.Field("TamGiacSprite", &GUIEventButton::TamGiacSprite);
    c.Field("NameLabel", &GUIEventButton::NameLabel);
    c.Field("LockTexture", &GUIEventButton::LockTexture);
    c.Field("NormalTexture", &GUIEventButton::NormalTexture);
    c.Field("GunIcon", &GUIEventButton::GunIcon);
    c.Field("LockIcon", &GUIEventButton::LockIcon);
    c.Field("LockLabel", &GUIEventButton::LockLabel);
    c.Field("EffTren", &GUIEventButton::EffTren);
    c.Field("EffDuoi", &GUIEventButton::EffDuoi);
    c.Field("notification", &GUIEventButton::notification);
    c.Field("sprRevengeNotice", &GUIEventButton::sprRevengeNotice);
    c.Field("lblTimeCD", &GUIEventButton::lblTimeCD);
    c.Field("Sensitivity", &GUIEventButton::Sensitivity);
    c.Method("OnClick", &GUIEventButton::OnClick);
    c.Method("OnDrag", &GUIEventButton::OnDrag);
    c.Method("ShowPopup", &GUIEventButton::ShowPopup);
    c.Method("StartShowAnimation", &GUIEventButton::StartShowAnimation);
    c.Method("StartHideAnimation", &GUIEventButton::StartHideAnimation);
    c.Method("ForceShow", &GUIEventButton::ForceShow);
    c.Method("ForceHide", &GUIEventButton::ForceHide);
    c.Method("DelayTurnOnEff", &GUIEventButton::DelayTurnOnEff);
}
