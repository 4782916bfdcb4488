#pragma once
// The attacker's gun picker ("GUI/Popup/PopupBSNGunPicking"): the fourteen base-mode guns as icons
// with their 3D models, the selected gun's bullets, damage, level and next upgrade, and one main
// button whose meaning follows the gun: buy it, upgrade it (the equipped gun only), unlock its
// special, or equip it. A purchase takes a second tap (confirm), then either sends the upgrade
// request or, short of gold, opens the gem-for-gold exchange with the request as its follow-up.
// The server decides every purchase and the equipped gun; each reply refreshes the picker from the
// user data (SetInfo), a refused one too, so the main button and the gun view always come back.
//
//   PopupBSNGunPicking::Create();   // icons and models built; 0.2 s later the equipped gun is selected
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/GameEnums.h"
#include "foundation/PopupBase.h"
#include "missionapi/IWeapons.h"

namespace ui {
class UILabel;
class UISprite;
class UIButton;
}  // namespace ui

namespace game {

class BSNAttackInfo;
class BSNGunIcon;
class PopupBSNGunPicking;

// What a tap on the picker's main button does for the selected gun.
class MainButtonState {
public:
    MainButtonState(WeaponName gun, int gunLevel) : currentGun(gun), level(gunLevel) {}
    virtual ~MainButtonState() = default;
    virtual void OnClick() = 0;
    virtual const char* Name() const = 0;

    WeaponName currentGun;
    int level;
};

// Buy (level 0) or upgrade (the equipped gun): the tap asks for confirmation.
class UpgradeState : public MainButtonState {
public:
    UpgradeState(WeaponName gun, int gunLevel);
    void OnClick() override;
    const char* Name() const override { return "Upgrade"; }
};

// The confirmation of a purchase: the gold check, then the request or the exchange.
class ConfirmState : public MainButtonState {
public:
    ConfirmState(WeaponName gun, int gunLevel);
    void OnClick() override;
    const char* Name() const override { return "Confirm"; }
    // Hides the main button and sends the upgrade request of the gun.
    static void RequestUpgradeGun(WeaponName gun);
    // The price of the gun's next purchase at `level`: the special's once every step is bought,
    // else the next step's (level 0: buying it); none past the last purchase or without a row.
    static std::optional<int> Price(WeaponName gun, int level);
};

// A bought gun that is not the equipped one: the tap asks the server to equip it.
class EquipState : public MainButtonState {
public:
    EquipState(WeaponName gun, int gunLevel);
    void OnClick() override;
    const char* Name() const override { return "Equip"; }
};

class PopupBSNGunPicking : public PopupBase {
public:
    // ---- designer data of the template
    engine::Ref<ui::UILabel> title, gunLevel, currentAmmo, damage, specialEffect, upgradeInfo,
        mainButtonLabel, price;
    engine::Ref<ui::UISprite> mainButtonSprite;
    float confirmButtonLabelPosition = 0;
    engine::Ref<engine::GameObject> priceBackground, goldSprite, scrollViewPanel;
    std::string upgradeButtonSpriteName, buyButtonSpriteName, equipButtonSpriteName, confirmButtonSpriteName;
    engine::Ref<engine::GameObject> gunRoot, gunPrefab;
    float initialGunIconPosition = 0;
    float gunIconGap = 100;
    engine::Ref<engine::GameObject> gunModelCamera, gunTray;
    float trayRotateSpeed = 0;
    std::vector<SerialiableGunModelData> gunModels;
    engine::Ref<engine::GameObject> particleParent, GunViewGroupObj;

    // ---- state
    GunModelDictionary guns;
    std::unique_ptr<MainButtonState> mainButtonState;
    BSNAttackInfo* attackInfo = nullptr;
    int currentSelectedGun = -1;
    bool transitionButtonDelay = false;

    static constexpr const char* kGunTrayEffect = "FX/Prefabs/GUI_GunViewFrame_GunTray";
    static constexpr const char* kModelLayer = "MainPlayerModel";

    static engine::Ref<PopupBSNGunPicking>& instance();
    static PopupBSNGunPicking* Create();
    // Refreshes the match popup's gun when it is open, then closes.
    static void DestroyPopup();
    void OnBackBtnClick() override;

    void SetInfo();
    void SelectGun(int index);
    void OnClickMainButton();
    void DisplayGunViewGroup(bool displayOn);
    void ShowMainButton(bool show);
    void DisplayPricedButton();
    void DisplayNonPricedButton();
    void DisplayConfirmButton();
    void EnableGunModelCamera();
    void DisableGunModelCamera();
    void Init();
    void SetMap(const BSNMapInfo& m) { map = m; }

    // The icons under gunRoot, in list order.
    std::vector<BSNGunIcon*> Icons() const;
    // The gun view's models under gunTray, in list order.
    std::vector<engine::GameObject*> Models() const;
    const BSNAttackInfo* AttackInfo() const { return attackInfo; }

private:
    void BuildGunButtons();
    void LoadGunModel(WeaponName gun);
    engine::Routine SelectEquippedGun(float delay);
    void ShowGunInfo(WeaponName gun, int level);
    void ShowUpgradeInfo(WeaponName gun, int level);
    void SetMainButtonState(WeaponName gun, int level);
    ui::UIButton* MainButton() const;
    std::string SpecialText(WeaponName gun) const;

    BSNMapInfo map;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::SerialiableGunModelData> {
    static bool Read(const json& j, game::SerialiableGunModelData& v, LoadContext& ctx);
    static void Write(const game::SerialiableGunModelData& v, json& j, SaveContext& ctx);
};
}  // namespace engine
