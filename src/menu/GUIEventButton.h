#pragma once
// A mode button of the hub's main container: it floats over its place on the globe, shows its
// name, lock look and glow, animates in and out, and on a tap opens its mode (or the lock message).
// A drag on it turns the globe.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/DateTime.h"

namespace ui {
class TweenAlpha;
class TweenScale;
class UISprite;
class UILabel;
class UITexture;
}  // namespace ui

namespace game {

class GUIWorldMapManager;

enum class GUIButtonType {
    CAMPAGIN = 0,
    FARM = 1,
    WEEKLYEVENT = 2,
    PVP = 3,
    UNLOCKSYSTEM = 4,
    DAILYEVENT = 5,
    WINSTREAK = 6,
    GUNPICK = 7,
    BSN = 8,
    ENDLESS = 9
};

class GUIEventButton : public engine::Behaviour {
public:
    static constexpr float kTweenTime = 0.25f;
    static constexpr float kTriangleTime = 0.15f;

    GUIButtonType Type = GUIButtonType::CAMPAGIN;
    engine::Ref<ui::TweenAlpha> CenterGrpTweenAlpha;
    engine::Ref<ui::TweenScale> CircleTweenScale;
    engine::Ref<ui::UISprite> TamGiacSprite;
    engine::Ref<ui::UILabel> NameLabel;
    engine::Ref<ui::UITexture> LockTexture, NormalTexture;
    engine::Ref<ui::UISprite> GunIcon, LockIcon;
    engine::Ref<ui::UILabel> LockLabel;
    engine::Ref<engine::GameObject> EffTren, EffDuoi, notification;
    engine::Ref<ui::UISprite> sprRevengeNotice;
    engine::Ref<ui::UILabel> lblTimeCD;

    bool ShowState = true;
    bool InScreenView = false;
    bool AutoUpdateShowHide = false;
    bool m_isLock = false;
    bool mShowing = false;
    bool mHiding = false;
    platform::DateTime mTimeCoolDown;
    float timeUpdateTimeCD = 0;
    engine::Ref<GUIWorldMapManager> _earth;
    float Sensitivity = 1;

    void SetInfo(const std::string& name, bool isLock, const std::string& lockDesc);
    void SetTimeCoolDown(platform::DateTime ts) { mTimeCoolDown = ts; }
    void OnClick();
    void OnDrag(engine::Vector2 delta);
    void ShowPopup();
    void StartShowAnimation();
    void StartHideAnimation();
    void ResetToShowState();
    void ResetToHideState();
    void ForceShow();
    void ForceHide();
    void AddOnClick(engine::GameObject* target, const std::string& method);
    void CheckNotifyUnlockSystem();
    static bool IsCanUnlockSkill();
    void UpdateTimeCoolDown();
    engine::Routine DelayTurnOnEff();
    engine::Routine ShowUpAnimation();
    engine::Routine HideAnimation();

    // "AR_AK47_RENDER", with "_GOLD" when the player's rank gives that class its golden look.
    static std::string WeaponSpriteName(std::string_view weaponName);
    static bool UseGoldenWeapon(std::string_view weaponName);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    bool HasShowWidgets() const;
    void ShowLockMessage(const char* titleKey, const char* messageKey);
    void UnlockTutorialStep();
};

}  // namespace game
