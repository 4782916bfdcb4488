/*
 * Drives the HUD of a running mission: other code calls its setters, which write to the linked
 * sprites, labels and buttons, while Update refreshes the mission line and expires the warning
 * text. Awake and Start settle the links and the first state, and Start also launches the mission
 * clock when a limit is set. Cooldown fills, the blinking lock button and the clock run as
 * coroutines, which check on resuming that what they draw on or wait for is still valid.
 * Remembered modes let the fire and grenade buttons skip repeated updates.
 */
#include "hud/GUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/GamerInfo.h"
#include "foundation/SettingManager.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "hud/EnemyWarningIndicator.h"
#include "hud/HPBarGUI.h"
#include "hud/HudHelpers.h"
#include "hud/KillMessageManager.h"
#include "hud/PopupPause.h"
#include "hud/ScoreCounter.h"
#include "hud/TavikCustomUI.h"
#include "hud/TutorialGUIManager.h"
#include "missionapi/Directory.h"
#include "missionapi/IBosses.h"
#include "missionapi/IMission.h"
#include "missionapi/IWeapons.h"
#include "missionapi/MissionNames.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

namespace {
const Color kWarningRed{1, 0, 0, 1};
const Color kHintYellow{1, 235.0f / 255, 4.0f / 255, 1};

// The widget's rectangle from its left and bottom edges, placed by its pivot.
void SetRect(ui::UIWidget* w, float left, float bottom, int width, int height) {
    if (!w) return;
    w->SetDimensions(width, height);
    // The pivot offset turns the edges into the pivot's position: left -35 and width 70 with an
    // offset of 0.5 give x = 0. The old z is kept so that the depth does not change.
    const Vector2 po = w->pivotOffset();
    w->transform()->SetLocalPosition({left + po.x * static_cast<float>(width),
                                      bottom + po.y * static_cast<float>(height),
                                      w->transform()->localPosition().z});
}
}  // namespace

GUIManager* GUIManager::Instance() {
    // Gives null when there is no HUD and also when the current one is another implementation of
    // the interface.
    return dynamic_cast<GUIManager*>(IGUIManager::Instance());
}

ITutorialGUIManager* GUIManager::TutorialGuiManager() const {
    return m_TutorialGuiManager.get();
}
IScoreCounter* GUIManager::BPUpdater() const {
    return m_BPUpdater.get();
}
IKillMessageManager* GUIManager::KillMessage() const {
    return m_KillMessage.get();
}
IHPBarGUI* GUIManager::HPBar() const {
    return m_HPBar.get();
}
GameObject* GUIManager::CrossHair() const {
    return m_CrossHair ? m_CrossHair->gameObject() : nullptr;
}

void GUIManager::Awake() {
    // A link that is already set wins over the component on this object. InitHUD reads the result
    // to decide on the shield button, so it has to be settled before Start.
    if (!m_TutorialGuiManager) m_TutorialGuiManager = GetComponent<TutorialGUIManager>();
}

void GUIManager::Start() {
    // Cleared before the clock starts, because ClockCountDown runs for as long as this is false.
    won_ = false;
    // A limit of zero or less means a mission without a clock.
    if (limitTimeInSecond > 0) StartCoroutine("ClockCountDown", limitTimeInSecond);
    InitHUD();
    transform()->SetPosition({0, 500, 0});
}

void GUIManager::Update() {
    ProcessFarmMissionGUI();
    // A lifetime that is already zero or below is not counted down, so such a text stays until
    // another replaces it.
    if (m_WarningTextLifeTime > 0) {
        // The caller of ShowWarningText chose the kind of time: real time lets a message run out
        // during a pause, game time holds it.
        m_WarningTextLifeTime -= m_WarningText_RealTime ? hud::RealDeltaTime() : Time::deltaTime();
        if (m_WarningTextLifeTime <= 0) ShowWarningText("", kLifeUntilReplaced, true, false);
    }
}

void GUIManager::InitHUD() {
    if (!m_IndicatorRoot) m_IndicatorRoot = GameObject::Find("IndicatorRoot");
    // Hides the panel just when it is looked up here; a link set beforehand, or kept from an
    // earlier call, leaves the panel's state alone.
    if (!m_JetPackGUI) {
        m_JetPackGUI = GameObject::Find("JetPackGUI");
        hud::SetActive(m_JetPackGUI.get(), false);
    }
    hud::SetText(WarningText.get(), "");
    ITavikFPSController* player = hud::Player();
    // No player counts as not driving, so the jump button shows.
    ShowOrHideJumpBtn(player && player->IsDriving());
    if (LockBtnHighLight) hud::SetActive(LockBtnHighLight, false);
    // The bar shows at once if a boss has already been attached to it, and stays hidden otherwise.
    if (m_HPBar) m_HPBar->ShowHPBar(static_cast<bool>(m_HPBar->BossBaseScript));
    const GamerInfo* gamer = hud::Gamer();
    // The shield button needs the unlocked shield and a HUD without a tutorial manager; missing
    // gamer data counts as locked.
    const bool shield =
        gamer && gamer->CheckCharacterUnlock(CharacterUnlockEnum::SHIELD1) && !m_TutorialGuiManager;
    SetActiveShieldBtn(shield);
    // The boss's damage label and the BP display are alternatives: with this boss in the scene the
    // first is on and the second off, otherwise the reverse.
    const bool transformer = FindObjectOfType<IAITransformerBoss>() != nullptr;
    hud::SetActive(TongDame, transformer);
    hud::SetActive(BPTracking.get(), !transformer);
    hud::SetActive(RecordingImage.get(), false);
}

void GUIManager::ShowOrHideJumpBtn(bool isDriving) {
    hud::SetActive(JumpBtn.get(), !isDriving);
}

void GUIManager::SetActiveShieldBtn(bool active) {
    hud::SetActive(ShieldBtn.get(), active);
}

void GUIManager::OnActiveShield() {
    if (ITavikFPSController* player = hud::Player())
        player->ActiveShield();
    else
        LogMissingOnce("TavikFPSController (shield button)", "no player: the shield button does nothing");
}

void GUIManager::SetShieldBtnCooldownVisual(float percent) {
    if (CooldownShield) CooldownShield->SetFillAmount(percent);
}

void GUIManager::SetActiveThrowGrenadeButton(bool value, const std::string& textLB, GrenadeButtonMode mode) {
    // Nothing is done when both the visibility and the mode are unchanged. A call that differs in
    // textLB alone ends here too, so the label follows a change of one of the other two.
    if (value == hud::IsActive(ThrowGrenadeBtn.get()) && mode == m_CurrentGrenadeButtonMode) return;
    m_CurrentGrenadeButtonMode = mode;
    switch (mode) {
        case GrenadeButtonMode::GRENADE:
            hud::SetSprite(GrenadeIcon.get(), "grenade_icon_1");
            break;
        case GrenadeButtonMode::HOOKER:
            hud::SetSprite(GrenadeIcon.get(), "banday_icon");
            break;
        case GrenadeButtonMode::SMG_GRE:
            hud::SetSprite(GrenadeIcon.get(), "banluu_icon");
            break;
        case GrenadeButtonMode::BLINK:
            hud::SetSprite(GrenadeIcon.get(), "teleport_icon");
            break;
    }
    hud::SetActive(ThrowGrenadeBtn.get(), value);
    hud::SetText(ThrowGrenadeHookerBtnText.get(), textLB);
    // The count label follows the button's visibility; its text comes separately through
    // SetGrenadeText.
    hud::SetActive(GrenadeText, value);
}

void GUIManager::SetGrenadeText(const std::string& text) {
    hud::SetText(GrenadeText.get(), text);
}

Routine GUIManager::SetThrowGrenadeCooldownVisual(float time) {
    // The coroutine holds its own reference to the sprite and uses no member after its first wait,
    // so it can outlive the HUD and ends when the sprite is gone.
    Ref<ui::UISprite> fill = CooldownGrenadeImage;
    if (!fill) co_return;
    float remaining = time;
    co_await NextFrame{};
    while (fill) {
        remaining -= Time::deltaTime();
        // Tested before the division below, so a time of zero or less clears the fill and ends
        // without dividing by it.
        if (remaining <= 0) {
            fill->SetFillAmount(0);
            co_return;
        }
        // The fill is the share of time left: 1.5 s remaining of 2 s gives 0.75.
        fill->SetFillAmount(remaining / time);
        co_await NextFrame{};
    }
}

Routine GUIManager::SetFireBtnCooldownVisual(float time) {
    // Unlike the grenade cooldown, this loop reads a member flag after each wait, so it must also
    // know that the HUD itself still exists.
    Ref<GUIManager> self(this);
    Ref<ui::UISprite> fill = CooldownFire;
    if (!fill) co_return;
    float remaining = time;
    // Forgets a stop left from an earlier reset; otherwise the new cooldown would end at its first
    // check.
    _StopRunFireCooldownVisual = false;
    co_await NextFrame{};
    while (self && fill) {
        remaining -= Time::deltaTime();
        if (remaining <= 0 || self->_StopRunFireCooldownVisual) {
            fill->SetFillAmount(0);
            co_return;
        }
        fill->SetFillAmount(remaining / time);
        co_await NextFrame{};
    }
}

// Clears the fill now and makes the running countdown end at its next check. Without the flag that
// countdown would draw its remaining share over the cleared fill a frame later.
void GUIManager::ResetFireBtnCooldownVisual() {
    if (!CooldownFire) return;
    CooldownFire->SetFillAmount(0);
    _StopRunFireCooldownVisual = true;
}

void GUIManager::SetFireSprite(WeaponMode mode) {
    // The last mode is remembered so that repeated calls with the same weapon do not set the
    // sprite again.
    if (mode == mLastWeaponMode) return;
    mLastWeaponMode = mode;
    // Any mode not named below gets the gun picture.
    const char* sprite = "gun_fire";
    if (mode == WeaponMode::LIGHTSABER)
        sprite = "lightsaber_fire";
    else if (mode == WeaponMode::HAND)
        sprite = "cut";
    else if (mode == WeaponMode::JETPACK)
        sprite = "jetpack_fire";
    hud::SetSprite(FireSprite.get(), sprite);
}

void GUIManager::SetThrowBtnText(WeaponMode mode) {
    ITavikFPSController* player = hud::Player();
    // Bare hands, the jetpack and driving leave no gun to throw, so the hint is blank. A missing
    // player does not count as driving.
    const bool none =
        mode == WeaponMode::HAND || mode == WeaponMode::JETPACK || (player && player->IsDriving());
    hud::SetText(ThrowGunLb.get(), none ? std::string() : hud::Text("TAP_TO_THROW"));
}

void GUIManager::SetWeaponText(const std::string& weaponName, const std::string& weaponMode,
                               IFirstBaseGun* gun) {
    ITavikFPSController* player = hud::Player();
    // Without a player the weapon counts as bare hands.
    const WeaponMode current = player ? player->CurrentWeaponMode() : WeaponMode::HAND;
    if (WeaponsSprite) {
        if (current == WeaponMode::THROWABLE) {
            hud::SetActive(WeaponsSprite, false);
        } else {
            hud::SetActive(WeaponsSprite, true);
            // The weapon's name serves twice: here as the sprite's name and further down as the
            // localization key of the label.
            WeaponsSprite->SetSpriteName(weaponName);
        }
    }
    hud::SetText(WeaponModeLb.get(), hud::Text(weaponMode));
    if (gun) {
        // Counts below kUnlimitedAmmo are written as numbers; that value and anything above it
        // shows the infinity sign.
        const int ammo = gun->GetAmmo();
        hud::SetText(WeaponAmmo.get(),
                     ammo < names::kUnlimitedAmmo ? std::to_string(ammo) : std::string("∞"));
        hud::SetText(WeaponNameLb.get(), hud::Text(weaponName));
    } else {
        hud::SetText(WeaponAmmo.get(), "");
        hud::SetText(WeaponNameLb.get(), "");
    }
    if (player && WeaponAmmoSprite) {
        const bool noAmmo = current == WeaponMode::HAND || current == WeaponMode::JETPACK ||
                            current == WeaponMode::LIGHTSABER || current == WeaponMode::THROWABLE;
        if (!noAmmo) hud::SetActive(WeaponAmmoSprite, true);
    }
}

void GUIManager::SetCrossHair(CrossHairMode mode, const std::string& text, bool warningColor) {
    // Without a gun crosshair root no switching takes place: the plain sprite keeps its visibility
    // and takes the "CrossHair" picture for the gun modes below.
    if (m_GunCrossHairRoot) OnOffGunCrossHair(mode);
    ui::UISprite* cross = m_CrossHair.get();
    if (cross) {
        // Undoes what the light saber leaves behind, its larger rectangle and lowered alpha,
        // before the new mode applies its own look.
        SetRect(cross, 0, 0, 50, 50);
        cross->color = Color::white;
    }
    switch (mode) {
        case CrossHairMode::HandPoint:
        case CrossHairMode::Pick:
        case CrossHairMode::Punch:
        case CrossHairMode::LightSaber:
            if (mode == CrossHairMode::HandPoint)
                hud::SetSprite(cross, "HandCrossHair");
            else if (mode == CrossHairMode::Pick)
                hud::SetSprite(cross, "PickCrossHair");
            else if (mode == CrossHairMode::Punch)
                hud::SetSprite(cross, "PunchCrossHair");
            else if (cross) {
                // The blade's rectangle runs from -35 to 35 on both axes, so it is centred on the
                // parent's origin.
                SetRect(cross, -35, -35, 70, 70);
                cross->SetAlpha(200.0f / 255.0f);
                cross->SetSpriteName("CrossHair_blade");
            }
            // These modes use no ammo, so a warning left from the previous gun is cleared.
            SetOutOfAmmoWarning("", true);
            break;
        case CrossHairMode::Pistol:
        case CrossHairMode::SMG:
        case CrossHairMode::RPG7:
        case CrossHairMode::ShotGun:
            hud::SetSprite(cross, "CrossHair");
            // The warning depends on the gun now held, so it is worked out again at each switch to
            // one of these modes.
            GetAmmoStateFromPlayer();
            break;
        // Both leave the plain sprite's picture and the ammo warning as they were;
        // OnOffGunCrossHair has already chosen what is visible.
        case CrossHairMode::Sniper:
        case CrossHairMode::Jetpack:
            break;
    }
    // An empty text keeps the one already on screen; blanking it takes a direct call to
    // SetCrosshairText.
    if (!text.empty()) SetCrosshairText(text, warningColor);
}

// Turns on at most one of the three crosshairs and turns the others off, so two cannot overlap.
// The jetpack gets none.
void GUIManager::OnOffGunCrossHair(CrossHairMode mode) {
    bool plain = false, gun = false, sniper = false;
    switch (mode) {
        case CrossHairMode::HandPoint:
        case CrossHairMode::Pick:
        case CrossHairMode::Punch:
        case CrossHairMode::LightSaber:
            plain = true;
            break;
        case CrossHairMode::Sniper:
            sniper = true;
            break;
        case CrossHairMode::Jetpack:
            break;
        // Covers the pistol, SMG, RPG7 and shotgun, and would also take a mode added later without
        // a case of its own.
        default:
            gun = true;
            break;
    }
    hud::SetActive(m_CrossHair, plain);
    hud::SetActive(m_GunCrossHairRoot.get(), gun);
    hud::SetActive(SniperCrossHairRoot.get(), sniper);
}

void GUIManager::SetCrosshairText(const std::string& text, bool warningColor) {
    if (!CrossHairText) return;
    CrossHairText->SetText(text);
    CrossHairText->color = warningColor ? kWarningRed : kHintYellow;
}

void GUIManager::SetOutOfAmmoWarning(const std::string& text, bool warningColor) {
    if (!OutOfAmmoText) return;
    OutOfAmmoText->SetText(text);
    OutOfAmmoText->color = warningColor ? kWarningRed : kHintYellow;
}

void GUIManager::GetAmmoStateFromPlayer() {
    ITavikFPSController* player = hud::Player();
    GameObject* weapon = player ? player->WeaponObj() : nullptr;
    IFirstBaseGun* gun = weapon ? weapon->GetComponent<IFirstBaseGun>() : nullptr;
    // With no player, weapon or gun the current warning stays untouched.
    if (!gun) return;
    // Exactly 0 rounds brings up the warning; any other count writes an empty text, which removes
    // an earlier one.
    SetOutOfAmmoWarning(gun->GetAmmo() == 0 ? hud::Text("OUT_OF_AMMO") : std::string(), true);
}

void GUIManager::ShowWarningText(const std::string& msg, float timeLife, bool isRealTime,
                                 bool IsDeathMessage) {
    ITavikFPSController* player = hud::Player();
    // Once the player is dead just death messages pass, so an ordinary warning cannot replace the
    // death text. The clearing call from Update counts as ordinary too.
    if (player && player->DeadAlready() && !IsDeathMessage) return;
    if (!WarningText) return;
    WarningText->SetText(msg);
    // Text, lifetime and kind of time are replaced together, so a new message does not inherit
    // what was left of the old one's life.
    m_WarningTextLifeTime = timeLife;
    m_WarningText_RealTime = isRealTime;
}

void GUIManager::SetGoBombText(const std::string& text) {
    // The label is found by its object's name at each call and not kept, so a scene without it is
    // simply skipped.
    GameObject* go = GameObject::Find(names::kGoBombLabel);
    if (auto* label = go ? go->GetComponent<ui::UILabel>() : nullptr) label->SetText(text);
}

void GUIManager::ShowTongDameHUD() {
    if (TongDame) {
        hud::SetActive(TongDame, true);
        // Blank until UpdateTongDameBoss writes the first value, so no text from the template
        // shows. The swap with the BP display matches the one in InitHUD.
        TongDame->SetText("");
    }
    hud::SetActive(BPTracking.get(), false);
}

void GUIManager::UpdateTongDameBoss(float dame) {
    // The title is localized and the number follows it, so 12.5 reads as the title, then " :
    // 12.5".
    hud::SetText(TongDame.get(), fmt::format("{} : {}", hud::Text("TongDameTitle"), dame));
}

void GUIManager::ShowHPBar() {
    if (m_HPBar) hud::SetActive(m_HPBar->gameObject(), true);
}

// Gives an object its own marker and returns it so that the caller can end it with
// DestroyIndicator. The result is null when the object, the template or the template's marker
// component is missing, so callers must check it.
IEnemyWarningIndicator* GUIManager::ShowEnemyWarningIndicator(GameObject* obj, IBaseScript* baseScript,
                                                              float offsetHeight) {
    if (!obj) return nullptr;
    GameObject* proto = Resources::Load<GameObject>(kEnemyWarningIndicatorPrefab);
    if (!proto) return nullptr;
    GUIManager* root = Instance();
    // The current HUD's indicator root comes first; this object's own root serves when there is no
    // current GUIManager.
    GameObject* parent = root ? root->m_IndicatorRoot.get() : m_IndicatorRoot.get();
    GameObject* go = Instantiate(proto, parent ? parent->transform() : nullptr);
    go->SetName(obj->name() + "_EnemyWarningindicator");
    go->transform()->SetLocalScale({1, 1, 1});
    EnemyWarningIndicator* marker = go->GetComponent<EnemyWarningIndicator>();
    if (!marker) return nullptr;
    // Unlike the markers of EnemyWarningCreator, this one receives the agent's script, which lets
    // it hide after a ceasefire. It has no text and no distance and keeps its normal size.
    marker->SetData(obj->transform(), baseScript, offsetHeight, "", false, false);
    return marker;
}

void GUIManager::ShowMenuIngamePopup() {
    if (SettingManager* settings = SettingManager::Instance().get()) settings->PauseAllAudioSource(false, 0);
    PopupPause::Create();
}

void GUIManager::ThrowCurrentGun() {
    if (ITavikFPSController* player = hud::Player()) player->ThrowCurrentGun(false);
}

void GUIManager::HideRecordingIcon() {
    hud::SetActive(RecordingImage.get(), false);
}

void GUIManager::OpenCustomHUDPopup() {
    if (TavikCustomHUD) hud::SetActive(TavikCustomHUD->gameObject(), false);
}

void GUIManager::CloseCustomHUDPopup() {
    if (!TavikCustomHUD) return;
    hud::SetActive(TavikCustomHUD->gameObject(), true);
    // Applied after the object is active again, the reverse of what OpenCustomHUDPopup did.
    TavikCustomHUD->RepositionAndResize();
}

void GUIManager::ShowLockBtnHighLightBlink() {
    // A blink that is already running is left alone; a second one would toggle the same object
    // against the first.
    if (!LockBtnHighLight || highlightCoroutine.running()) return;
    ITavikFPSController* player = hud::Player();
    // Bare hands get no highlight; a missing player does not prevent it.
    if (player && player->CurrentWeaponMode() == WeaponMode::HAND) return;
    highlightCoroutine = StartCoroutine(LockBtnHighLightBlink());
}

void GUIManager::HideLockBtnHighLightBlink() {
    if (!LockBtnHighLight || !highlightCoroutine.running()) return;
    StopCoroutine(highlightCoroutine);
    highlightCoroutine = {};
    // The blink may have been stopped in its lit half, so the highlight is switched off
    // explicitly.
    hud::SetActive(LockBtnHighLight, false);
}

Routine GUIManager::LockBtnHighLightBlink() {
    co_await NextFrame{};
    // Ends by itself when the highlight is gone. Each pass flips the object and waits 0.75 s of
    // real time, so a full on and off cycle takes 1.5 s and goes on during a pause.
    while (LockBtnHighLight) {
        GameObject* go = LockBtnHighLight->gameObject();
        go->SetActive(!go->activeSelf());
        co_await Utils::WaitForRealSeconds(0.75f);
    }
}

std::string GUIManager::ClockText(float remainingSeconds) {
    // Negative input counts as 0 and fractions are dropped: 754.9 becomes 754 and reads "12:34".
    // Seconds are not padded, so 125 reads "2:5", and the minutes start over at 60.
    const auto whole = static_cast<long long>(std::floor(std::max(0.0f, remainingSeconds)));
    return fmt::format("{}:{}", (whole / 60) % 60, whole % 60);
}

Routine GUIManager::ClockCountDown(float limitTime) {
    GameObject* go = GameObject::Find("ClockLabel");
    Ref<ui::UILabel> label = go ? go->GetComponent<ui::UILabel>() : nullptr;
    // Without the clock's object there is no countdown and so no time limit. If the object is
    // there but has no label component, the time still runs and can end the mission.
    if (!go) {
        UlqDebug::Log("Can't find ClockLabel");
        co_return;
    }
    float remaining = limitTime;
    if (remaining <= 0) co_return;
    // While the game's time is held (a popup's pause, the defeat after a death, a stop of time)
    // the clock holds too: the player cannot act, so no time of the mission's passes.
    auto held = [] {
        IGameManager* gm = hud::Manager();
        ITavikFPSController* player = hud::Player();
        return (player && player->DeadAlready()) || (gm && gm->IsPause()) || Time::timeScale() <= 0;
    };
    while (!won_) {
        if (held()) {
            co_await NextFrame{};
            continue;
        }
        // Real time, so slow motion does not stretch the limit: at a time scale of 0.5 a second on
        // the clock is still a real second. Full stops are handled by the check above.
        remaining -= hud::RealDeltaTime();
        if (remaining > 0) {
            if (label) label->SetText(ClockText(remaining));
            co_await NextFrame{};
            continue;
        }
        // Time is up: the mission ends as by the player's death, once.
        if (label) label->SetText(ClockText(0));
        IGameManager* gm = hud::Manager();
        if (!gm) {
            LogMissingOnce("GameManager (mission clock)", "no mission manager: the time-up ends nothing");
            co_return;
        }
        // Two waits follow, first for the defeat to take hold and then for it to end. Without the
        // first, the second could pass at once and the clock would restart before the defeat has
        // stopped the game.
        gm->OnMainPlayDie(nullptr, false);
        // A revive from that defeat must give the player time to act: once the defeat has held the
        // game and play goes on, the clock starts again with a grace period.
        while (!won_ && !held()) co_await NextFrame{};
        while (!won_ && held()) co_await NextFrame{};
        // The grace period never exceeds the mission's own limit: when the limit is the shorter of
        // the two, the clock restarts with the limit.
        remaining = std::min(limitTime, kReviveGraceSeconds);
    }
}

// Runs every frame from Update and rebuilds the text from the mission manager, so the counts need
// no change events.
void GUIManager::ProcessFarmMissionGUI() {
    IGameManager* gm = hud::Manager();
    if (!gm || !MissionInfoLabel) return;
    // Writes an empty text instead of leaving the label alone, so a line from an earlier frame
    // disappears.
    if (!gm->ShouldShowFarmMissionInfo()) {
        MissionInfoLabel->SetText("");
        return;
    }
    switch (gm->FarmMissionType()) {
        case FarmMissionType::NONE:
            MissionInfoLabel->SetText("");
            break;
        case FarmMissionType::KILL_AI:
            // The localized goal is followed by progress and target: 3 of 10 adds " 3/10".
            MissionInfoLabel->SetText(hud::Text(gm->MissionInfo()) + " " + std::to_string(gm->EnemyCount()) +
                                      "/" + std::to_string(gm->EnemyCountToWin()));
            break;
        case FarmMissionType::KILL_HELICOPTER:
            MissionInfoLabel->SetText(hud::Text(gm->MissionInfo()) + " " +
                                      std::to_string(gm->HelicpoterDiedCount()) + "/" +
                                      std::to_string(gm->HelicopterCountToWin()));
            break;
        // These two goals have no counter, so the localized text stands alone.
        case FarmMissionType::REACH_WINBOX:
        case FarmMissionType::SURVIVAL_WAVE_AI:
            MissionInfoLabel->SetText(hud::Text(gm->MissionInfo()));
            break;
    }
}

}  // namespace game

using engine::Behaviour;
using game::GUIManager;
TAVIK_REGISTER(GUIManager, Behaviour) {
    c.Field("CooldownGrenadeImage", &GUIManager::CooldownGrenadeImage);
    c.Field("CooldownFire", &GUIManager::CooldownFire);
    c.Field("CooldownShield", &GUIManager::CooldownShield);
    // The registered name is a separate string from the member's: `CrossHair` binds m_CrossHair,
    // and several entries below differ in the same way. Renaming a member need not change its
    // string.
    c.Field("CrossHair", &GUIManager::m_CrossHair);
    c.Field("CrossHairText", &GUIManager::CrossHairText);
    c.Field("OutOfAmmoText", &GUIManager::OutOfAmmoText);
    c.Field("GrenadeText", &GUIManager::GrenadeText);
    c.Field("GrenadeIcon", &GUIManager::GrenadeIcon);
    c.Field("GunCrossHairRoot", &GUIManager::m_GunCrossHairRoot);
    c.Field("TavikGunCrossHair", &GUIManager::m_TavikGunCrossHair);
    c.Field("IndicatorRoot", &GUIManager::m_IndicatorRoot);
    c.Field("PickableIndicatorRoot", &GUIManager::m_PickableIndicatorRoot);
    c.Field("JetPackGUI", &GUIManager::m_JetPackGUI);
    c.Field("KillMessage", &GUIManager::m_KillMessage);
    c.Field("MissionInfoLabel", &GUIManager::MissionInfoLabel);
    c.Field("limitTimeInSecond", &GUIManager::limitTimeInSecond);
    c.Field("SniperCrossHairRoot", &GUIManager::SniperCrossHairRoot);
    c.Field("ThrowGrenadeBtn", &GUIManager::ThrowGrenadeBtn);
    c.Field("JumpBtn", &GUIManager::JumpBtn);
    c.Field("ThrowGrenadeHookerBtnText", &GUIManager::ThrowGrenadeHookerBtnText);
    c.Field("WarningText", &GUIManager::WarningText);
    c.Field("WeaponAmmo", &GUIManager::WeaponAmmo);
    c.Field("WeaponAmmoSprite", &GUIManager::WeaponAmmoSprite);
    c.Field("WeaponModeLb", &GUIManager::WeaponModeLb);
    c.Field("WeaponNameLb", &GUIManager::WeaponNameLb);
    c.Field("ThrowGunLb", &GUIManager::ThrowGunLb);
    c.Field("WeaponsSprite", &GUIManager::WeaponsSprite);
    c.Field("RecordingImage", &GUIManager::RecordingImage);
    c.Field("TavikCustomHUD", &GUIManager::TavikCustomHUD);
    c.Field("ShieldBtn", &GUIManager::ShieldBtn);
    c.Field("TavikMovestick", &GUIManager::m_TavikMovestick);
    c.Field("FireSprite", &GUIManager::FireSprite);
    c.Field("BPUpdater", &GUIManager::m_BPUpdater);
    c.Field("LockBtnHighLight", &GUIManager::LockBtnHighLight);
    c.Field("HPBar", &GUIManager::m_HPBar);
    c.Field("BPTracking", &GUIManager::BPTracking);
    c.Field("TongDame", &GUIManager::TongDame);
    c.Field("TutorialGuiManager", &GUIManager::m_TutorialGuiManager);
    c.Method("InitHUD", &GUIManager::InitHUD);
    c.Method("OnActiveShield", &GUIManager::OnActiveShield);
    c.Method("ShowHPBar", &GUIManager::ShowHPBar);
    c.Method("ShowMenuIngamePopup", &GUIManager::ShowMenuIngamePopup);
    c.Method("ThrowCurrentGun", &GUIManager::ThrowCurrentGun);
    c.Method("ShowRecordingIcon", &GUIManager::ShowRecordingIcon);
    c.Method("HideRecordingIcon", &GUIManager::HideRecordingIcon);
    c.Method("ShowLockBtnHighLightBlink", &GUIManager::ShowLockBtnHighLightBlink);
    c.Method("HideLockBtnHighLightBlink", &GUIManager::HideLockBtnHighLightBlink);
    // Start launches this coroutine by its name, so the string here and the one there must match.
    c.Method("ClockCountDown", &GUIManager::ClockCountDown);
    c.Method("ProcessFarmMissionGUI", &GUIManager::ProcessFarmMissionGUI);
}
