#pragma once
// The in-mission interface (src/hud: the HUD root, its markers and counters, the tutorials and the
// mission's popups) as the player, the weapons, the enemies, the mission, the bosses, the menus and
// the modes call it.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"
#include "missionapi/MissionTypes.h"

namespace game {

// The HUD root (GUIManager, on the scene object named "GUIManager").
class IGUIManager {
public:
    virtual ~IGUIManager() = default;
    // The kept HUD root while it lives, else the implementation on the active scene object named
    // "GUIManager" (then kept); null when there is none.
    static IGUIManager* Instance();

    // ---- fields others read or drive
    // The mission-won flag; writing true stops the mission clock at its next step.
    virtual bool Won() const = 0;
    virtual void SetWon(bool value) = 0;
    // The live move stick (scaled by the layout, read by the settings); may be null.
    virtual ITavikMoveStick* TavikMovestick() const = 0;
    // The animated gun crosshair; may be null.
    virtual ITavikGunCrossHair* TavikGunCrossHair() const = 0;
    // The first mission's tutorial driver; null outside the control tutorial.
    virtual ITutorialGUIManager* TutorialGuiManager() const = 0;
    // The battle-point counter; may be null.
    virtual IScoreCounter* BPUpdater() const = 0;
    // The kill feed; may be null.
    virtual IKillMessageManager* KillMessage() const = 0;
    // The shared boss health bar that the bosses drive; may be null.
    virtual IHPBarGUI* HPBar() const = 0;
    // The plain crosshair, the gun crosshair (may be null) and the jetpack sliders' object.
    virtual engine::GameObject* CrossHair() const = 0;
    virtual engine::GameObject* GunCrossHairRoot() const = 0;
    virtual engine::GameObject* JetPackGUI() const = 0;
    // Parents of the pick-up and name markers, and of the threat markers.
    virtual engine::GameObject* PickableIndicatorRoot() const = 0;
    virtual engine::GameObject* IndicatorRoot() const = 0;

    // ---- operations
    // A warning line for timeLife seconds (real or game time); ignored for an empty message, while
    // the player is dead unless it is a death message, or without a warning label. An empty message
    // with the largest float as its life clears the line.
    virtual void ShowWarningText(const std::string& msg, float timeLife, bool isRealTime, bool IsDeathMessage) = 0;
    // The text of the label on the scene object "GoBombLabel", when it exists.
    virtual void SetGoBombText(const std::string& text) = 0;
    virtual void SetThrowBtnText(WeaponMode mode) = 0;
    virtual void SetFireSprite(WeaponMode mode) = 0;
    // The text under the crosshair (red when warningColor, else yellow).
    virtual void SetCrosshairText(const std::string& text, bool warningColor) = 0;
    virtual void SetActiveThrowGrenadeButton(bool value, const std::string& textLB, GrenadeButtonMode mode) = 0;
    virtual void SetGrenadeText(const std::string& text) = 0;
    virtual void SetCrossHair(CrossHairMode mode, const std::string& text, bool warningColor) = 0;
    // The weapon panel; gun may be null.
    virtual void SetWeaponText(const std::string& weaponName, const std::string& weaponMode, IFirstBaseGun* gun) = 0;
    virtual void ShowLockBtnHighLightBlink() = 0;
    // Stops a running lock-button blink and hides the highlight; otherwise nothing.
    virtual void HideLockBtnHighLightBlink() = 0;
    // The fire button's cool-down fill to 0 (a running fill stops).
    virtual void ResetFireBtnCooldownVisual() = 0;
    // A routine the caller runs on itself: the fire button's fill from full to empty over `time` s of game time.
    virtual engine::Routine SetFireBtnCooldownVisual(float time) = 0;
    // The shield button's fill (0 to 1), and the button shown or hidden.
    virtual void SetShieldBtnCooldownVisual(float fill) = 0;
    virtual void SetActiveShieldBtn(bool active) = 0;
    // A routine the caller runs on itself: the ability button's fill over `time` seconds.
    virtual engine::Routine SetThrowGrenadeCooldownVisual(float time) = 0;
    // Mutes the audio and opens the in-mission pause popup.
    virtual void ShowMenuIngamePopup() = 0;
    // The threat marker that follows obj at offsetHeight and hides once the agent's gun has been
    // quiet long enough; null when none is made.
    virtual IEnemyWarningIndicator* ShowEnemyWarningIndicator(engine::GameObject* obj, IBaseScript* baseScript,
                                                              float offsetHeight) = 0;
    // The boss fight's total-damage line.
    virtual void ShowTongDameHUD() = 0;
    virtual void UpdateTongDameBoss(float dame) = 0;
};

// The battle-point counter.
class IScoreCounter {
public:
    virtual ~IScoreCounter() = default;
    // Sets the counter's target value; it counts there by itself.
    virtual void UpdateScore(int realScore) = 0;
};

// The kill feed.
class IKillMessageManager {
public:
    virtual ~IKillMessageManager() = default;
    // A new line with the text (already composed and localized).
    virtual void AddMessage(const std::string& text) = 0;
};

// An enemy's threat marker.
class IEnemyWarningIndicator {
public:
    virtual ~IEnemyWarningIndicator() = default;
    // Marks the marker for destruction and fades it out (the enemy's death).
    virtual void DestroyIndicator() = 0;
};

// A pickup's marker (on the template "Prefabs/GUI/PickableIndicator").
class IPickableIndicator {
public:
    virtual ~IPickableIndicator() = default;
    // The target, title, ammunition text (empty hides the bullet picture) and the height above the target.
    virtual void SetData(engine::Transform* target, const std::string& text, const std::string& ammo,
                         float heightOffset) = 0;
    // Shows it, plain or highlighted, hiding the target's own HUD indicator meanwhile.
    virtual void Show(bool highlight) = 0;
    virtual void Hide() = 0;
};

// A name marker that follows a target (templates "Prefabs/GUI/AlliedIndicator" and ".../OpponentIndicator").
class IOpponentIndicator {
public:
    virtual ~IOpponentIndicator() = default;
    virtual void SetData(engine::Transform* target, const std::string& name, float heightOffset) = 0;
};

// A world target's HUD marker maker (IndicatorCreator).
class IIndicatorCreator {
public:
    virtual ~IIndicatorCreator() = default;
    // Registers with the mission manager's showing list and shows the marker.
    virtual void ShowIndicator() = 0;
    virtual void HideIndicator() = 0;
    virtual bool IsIndicatorActive() const = 0;
};

// The boss health bar.
class IHPBarGUI {
public:
    virtual ~IHPBarGUI() = default;
    // The slider's value (0 or less also hides the bar).
    virtual void UpdateHPValue(float value) = 0;
    virtual void ShowHPBar(bool show) = 0;
    virtual bool IsHPBarVisible() const = 0;
    virtual void SetName(const std::string& name) = 0;
};

// The first mission's tutorial driver (TutorialGUIManager).
class ITutorialGUIManager {
public:
    virtual ~ITutorialGUIManager() = default;
    virtual bool IsShowingLockTut() const = 0;
    virtual void SetIsShowingLockTut(bool value) = 0;
    virtual bool IsShowingDodgeTut() const = 0;
    virtual bool IsShowingPickGunTut() const = 0;
    virtual void SetIsShowingPickGunTut(bool value) = 0;
    // The pickup the tutorial asks for; may be null.
    virtual IPickableItem* PickItemTut() const = 0;
};

// The tutorial overlay (TutorialPopup).
class ITutorialPopup {
public:
    virtual ~ITutorialPopup() = default;
    // The live overlay, or null (it takes the slot when created).
    static ITutorialPopup* instance();

    // Its step group is active in the scene.
    virtual bool isShowing() const = 0;
    // The running tutorial's name ("C1L1", "Tut_PVP", ...).
    virtual const std::string& CurrentTut() const = 0;
    virtual int GetTutorialCurrentIndex() const = 0;
    // Seconds the current step has been shown.
    virtual float GetTimeShowCurrentTut() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void ShowNextTutorial() = 0;
    virtual void ShowTutorialAtIndex(int index) = 0;
};

// The class-level creators of the in-mission popups, as one service that the HUD library installs
// (SetDefaultService) and tests replace (InstallService). Each creator closes a live popup of its
// kind first. Actions may be empty.
class IMissionPopups {
public:
    virtual ~IMissionPopups() = default;
    // The installed service, or null (callers log once and take their fallback).
    static IMissionPopups* Get();

    // The victory popup; its confirmation runs okAction.
    virtual void PopupMissionVictory_Create(std::function<void()> okAction) = 0;
    virtual void PopupMissionVictory_DestroyPopup() = 0;
    // The defeat popup, with a revive button only when isHoiSinh; each button first ends the pause.
    virtual void PopupMissionLose_Create(int bpTrongTran, std::function<void()> backToMenuAction,
                                         std::function<void()> restartAction, std::function<void()> revivalAction,
                                         bool isHoiSinh) = 0;
    virtual void PopupMissionLose_DestroyPopup() = 0;
    // The boss fight's death popup; its way out runs backToMenuAction.
    virtual void PopupBossRevival_Create(std::function<void()> backToMenuAction) = 0;
    virtual void PopupBossRevival_DestroyPopup() = 0;
    // The mission-complete popup of story, farm, weekly, player-versus-player and challenge wins.
    virtual void PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong, int exp) = 0;
    // ... of the endless mode.
    virtual void PopupHoanThanh_Create(MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong, int exp,
                                       int enemyCount, int reward, int gem) = 0;
    // ... of a base attack.
    virtual void PopupHoanThanh_Create(int gold, MISSION_TYPE missionType, int bpTrongTran, int bpThuong, int bpTong,
                                       int exp) = 0;
    // ... of a boss fight, from the end-boss reply.
    virtual void PopupHoanThanh_CreateHoanThanhBoss(const HTTPEndBossMissionResponse& endBossResponse) = 0;
    virtual void PopupHoanThanh_DestroyPopup() = 0;
    // The pause popup; it pauses the game.
    virtual void PopupPause_Create() = 0;
    virtual void PopupPause_DestroyPopup() = 0;
    // The story intro on page `index`; it silences the music and pauses the game while open.
    virtual void IntroPopup_Create(int index) = 0;
    virtual void IntroPopup_DestroyPopup() = 0;
    // A speaker box for the list; then its next line, even in player-versus-player and weekly
    // missions when ignoreMissionType.
    virtual void MessageInGamePopup_Create(const MessageInGame& message, bool shouldBlink) = 0;
    virtual void MessageInGamePopup_ShowNextMessageInGame(bool ignoreMissionType) = 0;
    virtual void MessageInGamePopup_Release() = 0;
    // The hit overlay; the open one's object, or null.
    virtual void BloodSpatterPopup_Create() = 0;
    virtual void BloodSpatterPopup_DestroyPopup() = 0;
    virtual engine::GameObject* BloodSpatterPopup_Instance() const = 0;
    // The tutorial overlay on the named tutorial, before its first step.
    virtual void TutorialPopup_Create(const std::string& tutName) = 0;
    // Closes the live tutorial overlay (nothing when there is none).
    virtual void TutorialPopup_Release() = 0;
};

}  // namespace game
