#pragma once
// The in-mission HUD root, on the scene object named "GUIManager" that carries the whole head-up
// display. It owns no game rules: the player, the weapons, the enemies, the mission manager, the
// level scripts, the replay ghost, the tutorials, the layout editor and the bosses push state into
// it through the operations below. On its own it sets itself up on its first frame, keeps the
// farm-mission line and the warning line up to date every frame, and runs the mission clock.
//
// Its template ("GUI/HUD/GUIManager") is the widget root of the mission's interface: the HUD, the
// popup manager under which the mission's popups open, the marker roots and the touch controls.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/Handle.h"
#include "missionapi/IHud.h"
#include "missionapi/IPlayer.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

class KillMessageManager;
class ScoreCounter;
class HPBarGUI;
class TavikCustomUI;
class TutorialGUIManager;

class GUIManager : public engine::Behaviour, public IGUIManager {
public:
    static constexpr float kLifeUntilReplaced = 3.4028235e38f;
    static constexpr const char* kEnemyWarningIndicatorPrefab = "Prefabs/GUI/EnemyWarningIndicator";

    // The HUD root of the scene (IGUIManager::Instance, as this class).
    static GUIManager* Instance();

    // ---- widgets set on the scene object
    engine::Ref<ui::UISprite> CooldownGrenadeImage;
    engine::Ref<ui::UISprite> CooldownFire;
    engine::Ref<ui::UISprite> CooldownShield;  // may be absent
    engine::Ref<ui::UISprite> m_CrossHair;     // designer name "CrossHair"
    engine::Ref<ui::UILabel> CrossHairText;
    engine::Ref<ui::UILabel> OutOfAmmoText;
    engine::Ref<ui::UILabel> GrenadeText;
    engine::Ref<ui::UISprite> GrenadeIcon;
    engine::Ref<engine::GameObject> m_GunCrossHairRoot;  // "GunCrossHairRoot"; may be absent
    Handle<ITavikGunCrossHair> m_TavikGunCrossHair;      // "TavikGunCrossHair"
    std::map<std::string, engine::Ref<engine::GameObject>> EnemyIndicatorDic;  // nothing fills it
    engine::Ref<engine::GameObject> m_IndicatorRoot;                           // "IndicatorRoot"
    engine::Ref<engine::GameObject> m_PickableIndicatorRoot;                   // "PickableIndicatorRoot"
    engine::Ref<engine::GameObject> m_JetPackGUI;                              // "JetPackGUI"
    engine::Ref<KillMessageManager> m_KillMessage;                             // "KillMessage"
    engine::Ref<ui::UILabel> MissionInfoLabel;
    float limitTimeInSecond = 0;  // 0 or less: no clock
    engine::Ref<engine::GameObject> SniperCrossHairRoot;
    engine::Ref<engine::GameObject> ThrowGrenadeBtn;
    engine::Ref<engine::GameObject> JumpBtn;  // may be absent
    engine::Ref<ui::UILabel> ThrowGrenadeHookerBtnText;
    engine::Ref<ui::UILabel> WarningText;
    engine::Ref<ui::UILabel> WeaponAmmo;
    engine::Ref<ui::UISprite> WeaponAmmoSprite;
    engine::Ref<ui::UILabel> WeaponModeLb;
    engine::Ref<ui::UILabel> WeaponNameLb;
    engine::Ref<ui::UILabel> ThrowGunLb;
    engine::Ref<ui::UISprite> WeaponsSprite;
    engine::Ref<engine::GameObject> RecordingImage;
    engine::Ref<TavikCustomUI> TavikCustomHUD;
    engine::Ref<engine::GameObject> ShieldBtn;
    Handle<ITavikMoveStick> m_TavikMovestick;  // "TavikMovestick"
    engine::Ref<ui::UISprite> FireSprite;
    engine::Ref<ScoreCounter> m_BPUpdater;       // "BPUpdater"
    engine::Ref<ui::UISprite> LockBtnHighLight;  // may be absent
    engine::Ref<HPBarGUI> m_HPBar;               // "HPBar"
    engine::Ref<engine::GameObject> BPTracking;
    engine::Ref<ui::UILabel> TongDame;
    engine::Ref<TutorialGUIManager> m_TutorialGuiManager;  // "TutorialGuiManager"

    // ---- state
    GrenadeButtonMode m_CurrentGrenadeButtonMode = GrenadeButtonMode::GRENADE;
    bool _StopRunFireCooldownVisual = false;
    WeaponMode mLastWeaponMode = WeaponMode::HAND;
    float m_WarningTextLifeTime = 0;
    bool m_WarningText_RealTime = true;

    // ---- IGUIManager
    bool Won() const override { return won_; }
    void SetWon(bool value) override { won_ = value; }
    ITavikMoveStick* TavikMovestick() const override { return m_TavikMovestick.get(); }
    ITavikGunCrossHair* TavikGunCrossHair() const override { return m_TavikGunCrossHair.get(); }
    ITutorialGUIManager* TutorialGuiManager() const override;
    IScoreCounter* BPUpdater() const override;
    IKillMessageManager* KillMessage() const override;
    IHPBarGUI* HPBar() const override;
    engine::GameObject* CrossHair() const override;
    engine::GameObject* GunCrossHairRoot() const override { return m_GunCrossHairRoot.get(); }
    engine::GameObject* JetPackGUI() const override { return m_JetPackGUI.get(); }
    engine::GameObject* PickableIndicatorRoot() const override { return m_PickableIndicatorRoot.get(); }
    engine::GameObject* IndicatorRoot() const override { return m_IndicatorRoot.get(); }

    void ShowWarningText(const std::string& msg, float timeLife, bool isRealTime,
                         bool IsDeathMessage) override;
    void SetGoBombText(const std::string& text) override;
    void SetThrowBtnText(WeaponMode mode) override;
    void SetFireSprite(WeaponMode mode) override;
    void SetCrosshairText(const std::string& text, bool warningColor) override;
    void SetActiveThrowGrenadeButton(bool value, const std::string& textLB, GrenadeButtonMode mode) override;
    void SetGrenadeText(const std::string& text) override;
    void SetCrossHair(CrossHairMode mode, const std::string& text, bool warningColor) override;
    void SetWeaponText(const std::string& weaponName, const std::string& weaponMode,
                       IFirstBaseGun* gun) override;
    void ShowLockBtnHighLightBlink() override;
    void HideLockBtnHighLightBlink() override;
    void ResetFireBtnCooldownVisual() override;
    engine::Routine SetFireBtnCooldownVisual(float time) override;
    void SetShieldBtnCooldownVisual(float fill) override;
    void SetActiveShieldBtn(bool active) override;
    engine::Routine SetThrowGrenadeCooldownVisual(float time) override;
    void ShowMenuIngamePopup() override;
    IEnemyWarningIndicator* ShowEnemyWarningIndicator(engine::GameObject* obj, IBaseScript* baseScript,
                                                      float offsetHeight) override;
    void ShowTongDameHUD() override;
    void UpdateTongDameBoss(float dame) override;

    // ---- the rest of the HUD root's operations
    void InitHUD();
    void ShowOrHideJumpBtn(bool isDriving);
    void OnActiveShield();
    void OnOffGunCrossHair(CrossHairMode mode);
    void SetOutOfAmmoWarning(const std::string& text, bool warningColor);
    void GetAmmoStateFromPlayer();
    void ShowHPBar();
    std::map<std::string, engine::Ref<engine::GameObject>>& GetIndicatorDic() { return EnemyIndicatorDic; }
    void ThrowCurrentGun();
    void ShowRecordingIcon() {}
    void HideRecordingIcon();
    void OpenCustomHUDPopup();
    void CloseCustomHUDPopup();
    // Seconds the mission clock gives again after a revive from a time-up (at most the limit).
    static constexpr float kReviveGraceSeconds = 30;
    // The mission clock, started by name ("ClockCountDown") on the first frame. It holds while the
    // game's time is held; a time-up takes the death path once, and a revive from it gives the
    // player kReviveGraceSeconds more.
    engine::Routine ClockCountDown(float limitTime);
    void ProcessFarmMissionGUI();
    // The clock's text of a remaining time: minutes and seconds as plain integers ("1:5").
    static std::string ClockText(float remainingSeconds);
    // The lock-button blink is running.
    bool IsLockBlinkRunning() const { return static_cast<bool>(highlightCoroutine); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine LockBtnHighLightBlink();
    bool won_ = false;
    engine::Coroutine highlightCoroutine;
};

}  // namespace game
