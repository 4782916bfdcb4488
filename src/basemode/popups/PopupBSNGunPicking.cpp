/*
 * Builds one icon and one 3D model per gun, shows the selected gun's figures and drives a single
 * main button. Position in the purchasedGuns list ties the parts together: entry i, icon i and
 * model i are the same gun, and currentSelectedGun holds that position. SelectGun calls SetInfo,
 * which rereads the user data, rewrites the labels and makes a new button state; a state's
 * constructor also lays out the button. A tap runs the current state, which either installs the
 * next one (upgrade, then confirm) or sends a request. The build needs guns and attackInfo in
 * place first, as Create arranges.
 */
#include "basemode/popups/PopupBSNGunPicking.h"

#include "basemode/BSNAttackInfo.h"
#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/BSNGunIcon.h"
#include "basemode/popups/BsnTexts.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "menu/GUIEventButton.h"
#include "menu/MenuServices.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "net/HTTP.h"
#include "ui/SpringPanel.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// Null when the table is absent or gives no row for the gun. ShowGunInfo, ShowUpgradeInfo and
// SetMainButtonState dereference the result unchecked and rely on SetInfo having tested it.
const BattleSimulationGunConfig* Row(WeaponName gun) {
    const BattleSimulationConfig* cfg = bsn::Table();
    return cfg ? cfg->GetGunConfig(gun) : nullptr;
}

// Number of ordinary purchases, the first of which is buying the gun itself. With 4 steps, level 0
// is not bought, levels 1 to 4 are ordinary levels and level 5 means the special is bought too.
int Steps(const BattleSimulationGunConfig& row) {
    return static_cast<int>(row.UpgradeInformation.size());
}

// Moves the label sideways only: y is kept, while z is reset to 0.
void MoveLabelX(const Ref<ui::UILabel>& label, float x) {
    if (!label) return;
    Transform* t = label->transform();
    t->SetLocalPosition(Vector3(x, t->localPosition().y, 0));
}

}  // namespace

// ---- main button states

UpgradeState::UpgradeState(WeaponName gun, int gunLevel) : MainButtonState(gun, gunLevel) {
    PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get();
    if (!picker) return;
    // The price is hidden once the special is bought, since nothing is left to pay for. A missing
    // row falls to the priced layout.
    const BattleSimulationGunConfig* row = Row(gun);
    if (row && row->SpecialUpgradeUnlocked(gunLevel))
        picker->DisplayNonPricedButton();
    else
        picker->DisplayPricedButton();
}

// Nothing is bought yet: the picker swaps this state for a ConfirmState while this call is still
// running, which OnClickMainButton allows for.
void UpgradeState::OnClick() {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->DisplayConfirmButton();
}

// The confirm step shows no price, so the label moves back to the middle of the button.
ConfirmState::ConfirmState(WeaponName gun, int gunLevel) : MainButtonState(gun, gunLevel) {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->DisplayNonPricedButton();
}

std::optional<int> ConfirmState::Price(WeaponName gun, int level) {
    const BattleSimulationGunConfig* row = Row(gun);
    if (!row) return std::nullopt;
    // The special is tested first because it has its own price outside the step list; the step
    // lookup below serves the levels before that.
    if (row->CanUnlockSpecialUpgrade(level)) {
        const SpecialUpgrade* special = row->GetSpecialUpgrade();
        return special ? std::optional<int>(special->GoldRequired) : std::nullopt;
    }
    // A negative level counts as 0, so it yields the price of buying the gun.
    const UpgradeInfo* next = row->GetNextLevelNormalUpgrade(std::max(0, level));
    return next ? std::optional<int>(next->GoldRequired) : std::nullopt;
}

// Gold equal to the price is enough: with a price of 500, 500 gold sends the request at once and
// 499 opens the exchange. With no price the tap is only logged, and OnClickMainButton puts this
// same state back.
void ConfirmState::OnClick() {
    const std::optional<int> price = Price(currentGun, level);
    if (!price) {
        UlqDebug::LogWarning(UlqDebug::Join({"PopupBSNGunPicking: gun ", EnumName(currentGun), " at level ",
                                             level, " has nothing more to buy"}));
        return;
    }
    // A local copy for the lambda below, so that the follow-up does not reach into this state,
    // which may be gone by the time the exchange runs it.
    const WeaponName gun = currentGun;
    if (bsn::Gold() >= *price) {
        RequestUpgradeGun(gun);
        return;
    }
    PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get();
    if (picker) picker->DisplayGunViewGroup(false);
    // The exchange shows the gun view again whenever it closes; one that does not open cannot.
    if (!PopupBuyGoldToUnlock::Create(*price, [gun] { RequestUpgradeGun(gun); }) && picker)
        picker->DisplayGunViewGroup(true);
}

// Static and free of any state object, so it also works as the exchange's follow-up; without an
// open picker the request is still sent. The button is hidden before sending, which keeps a second
// tap from buying again while the reply is awaited; the refresh on the reply builds a new state
// and so shows it again.
void ConfirmState::RequestUpgradeGun(WeaponName gun) {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->ShowMainButton(false);
    bsn::RequestBSNGunUpgrade(static_cast<int>(gun));
}

EquipState::EquipState(WeaponName gun, int gunLevel) : MainButtonState(gun, gunLevel) {
    if (PopupBSNGunPicking* picker = PopupBSNGunPicking::instance().get()) picker->DisplayNonPricedButton();
}

void EquipState::OnClick() {
    // The server is not asked to equip a gun that is not bought. SetMainButtonState makes this
    // state from level 1 up, so this is a second check.
    if (level <= 0) return;
    bsn::RequestBSNEquippingGun(static_cast<int>(currentGun));
}

// ---- the picker

Ref<PopupBSNGunPicking>& PopupBSNGunPicking::instance() {
    return World::Current().Singleton<PopupBSNGunPicking>();
}

// Returns null when the popup does not open. The setup lambda runs in a fixed order: the model map
// and attackInfo must be ready before BuildGunButtons, which reads both.
PopupBSNGunPicking* PopupBSNGunPicking::Create() {
    PopupBSNGunPicking* p =
        OpenInstance<PopupBSNGunPicking>(instance(), "PopupBSNGunPicking", [](PopupBSNGunPicking& p) {
            p.guns.clear();
            // The template's list becomes a map by gun; when a gun is listed twice, the later
            // entry wins.
            for (const SerialiableGunModelData& entry : p.gunModels) p.guns[entry.key] = entry.value;
            p.attackInfo = p.GetComponent<BSNAttackInfo>();
            if (!p.attackInfo) {
                UlqDebug::LogError(
                    "PopupBSNGunPicking: the template carries no BSNAttackInfo; it lists the defaults");
                p.attackInfo = p.gameObject()->AddComponent<BSNAttackInfo>();
            }
            p.BuildGunButtons();
            p.transitionButtonDelay = false;
        });
    if (!p) return nullptr;
    if (p->particleParent) {
        // The tray effect is decoration: if the resource cannot be loaded, the picker opens
        // without it.
        if (GameObject* fx = Resources::Load<GameObject>(kGunTrayEffect)) {
            GameObject* effect = Instantiate(fx, p->particleParent->transform());
            effect->transform()->SetLocalPosition(Vector3(0, 0, 0));
            effect->transform()->SetLocalScale(Vector3(1, 1, 1));
        }
    }
    return p;
}

void PopupBSNGunPicking::DestroyPopup() {
    if (PopupBSNMatchInfo* match = PopupBSNMatchInfo::instance().get()) match->SetGunInfo();
    CloseInstance(instance(), true);
}

void PopupBSNGunPicking::OnBackBtnClick() {
    // Back is ignored while a tutorial shows. The check sits here and not in DestroyPopup, so a
    // direct call to DestroyPopup still closes.
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

// Repeats the build steps of Create. After a completed build gunPrefab is null, so a further call
// logs the error and adds no second set of icons.
void PopupBSNGunPicking::Init() {
    BuildGunButtons();
    transitionButtonDelay = false;
}

// Makes an icon and a model for each list entry in the same pass, which is what gives both the
// list's order. Adding, skipping or reordering one without the other would make a tap show the
// wrong gun.
void PopupBSNGunPicking::BuildGunButtons() {
    if (!attackInfo || !gunPrefab || !gunRoot) {
        UlqDebug::LogError("PopupBSNGunPicking: the template lacks its gun list (gunPrefab, gunRoot)");
        return;
    }
    // Icons run downwards: with a start of 0 and a gap of 100 they sit at y = 0, -100, -200 and so
    // on.
    float y = initialGunIconPosition;
    const auto& list = attackInfo->purchasedGuns();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& gun = list[i];
        GameObject* icon = Instantiate(gunPrefab.get(), gunRoot->transform());
        icon->SetName(std::string(EnumName(gun.type)));
        // The prefab has to carry a BSNGunIcon: Icons() passes over children without one, and
        // later positions would then no longer match the list.
        if (auto* c = icon->GetComponent<BSNGunIcon>()) c->Init(gun.type, gun.level, static_cast<int>(i));
        icon->transform()->SetLocalPosition(Vector3(0, y, 0));
        y -= gunIconGap;
        // A gun without a table row still gets an icon, labelled with its enum name, so that the
        // positions hold.
        const BattleSimulationGunConfig* row = Row(gun.type);
        if (auto* name = icon->GetComponentInChildren<ui::UILabel>(true))
            name->SetText(row ? bsn::Upper(row->DisplayName) : std::string(EnumName(gun.type)));
        LoadGunModel(gun.type);
    }
    // The prefab is used up by the build. Its destruction may still be pending when the icons are
    // listed, which is why Icons() checks for that; clearing the reference makes a second build
    // stop at the check above.
    Destroy(gunPrefab.get());
    gunPrefab = nullptr;
    StartCoroutine(SelectEquippedGun(0.2f));
}

// Puts one model, hidden, under gunTray. Without a tray no models are made, Models() is empty, and
// selecting a gun still works for the icons and texts.
void PopupBSNGunPicking::LoadGunModel(WeaponName gun) {
    if (!gunTray) return;
    GameObject* model = nullptr;
    auto it = guns.find(gun);
    if (it != guns.end()) {
        const GunModelData& d = it->second;
        // Golden or plain is decided here, once per build. A golden gun whose goldenPrefab is not
        // set gets the empty placeholder below, not the plain prefab.
        GameObject* tmpl =
            GUIEventButton::UseGoldenWeapon(EnumName(gun)) ? d.goldenPrefab.get() : d.prefab.get();
        if (tmpl) {
            model = Instantiate(tmpl, gunTray->transform());
            model->transform()->SetLocalPosition(Vector3(0, 0, d.offset));
            model->transform()->SetLocalScale(Vector3(d.size, d.size, d.size));
        }
    }
    if (!model) {
        // An empty place keeps model i in step with icon i.
        UlqDebug::LogWarning(UlqDebug::Join({"PopupBSNGunPicking: no model of ", EnumName(gun)}));
        model = GameObject::Create(std::string(EnumName(gun)));
        model->transform()->SetParent(gunTray->transform(), false);
    }
    Utils::SetLayer(model->transform(), kModelLayer, true);
    // Applies to the placeholder as well as to real models; any rotation stored in the prefab is
    // dropped.
    model->transform()->SetLocalRotation(Quaternion::identity);
    // Models start hidden; SelectGun shows the one at the selected position.
    model->SetActive(false);
}

// Until the delay is over currentSelectedGun is -1 and no button state exists, so a tap on the
// main button does nothing.
Routine PopupBSNGunPicking::SelectEquippedGun(float delay) {
    co_await WaitForSeconds{delay};
    const GamerInfo* g = bsn::Profile();
    // Without a profile the PISTOL_GLOCK17 counts as the equipped gun.
    const auto equipped =
        static_cast<WeaponName>(g ? g->BsnEquippedGun : static_cast<int>(WeaponName::PISTOL_GLOCK17));
    // This index is a position in the purchasedGuns list, which is also the icon's position, so it
    // can go straight to SelectGun.
    const int index = attackInfo ? attackInfo->GetPurchasedGunIndex(equipped) : -1;
    if (index < 0) {
        UlqDebug::LogWarning(UlqDebug::Join({"PopupBSNGunPicking: the equipped gun ", EnumName(equipped),
                                             " is not a base-mode gun; nothing is selected"}));
        co_return;
    }
    SelectGun(index);
}

// Child order is the order of creation, hence list order. The result is built anew on each call
// and holds plain pointers, so use it at once and do not store it.
std::vector<BSNGunIcon*> PopupBSNGunPicking::Icons() const {
    std::vector<BSNGunIcon*> out;
    if (!gunRoot) return out;
    Transform* root = gunRoot->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i)->gameObject();
        if (child->destroyPending()) continue;
        if (auto* icon = child->GetComponent<BSNGunIcon>()) out.push_back(icon);
    }
    return out;
}

// Every child of gunTray counts, the empty placeholders included. Another object placed in the
// tray ahead of the models would shift them against the icons.
std::vector<GameObject*> PopupBSNGunPicking::Models() const {
    std::vector<GameObject*> out;
    if (!gunTray) return out;
    Transform* tray = gunTray->transform();
    for (int i = 0; i < tray->childCount(); ++i) out.push_back(tray->GetChild(i)->gameObject());
    return out;
}

// An index out of range is logged and leaves the present selection as it was.
void PopupBSNGunPicking::SelectGun(int index) {
    const auto icons = Icons();
    if (index < 0 || index >= static_cast<int>(icons.size())) {
        UlqDebug::LogWarning(UlqDebug::Join({"PopupBSNGunPicking: no gun #", index}));
        return;
    }
    for (BSNGunIcon* icon : icons) icon->Unselect();
    BSNGunIcon* chosen = icons[static_cast<std::size_t>(index)];
    chosen->Select();
    // The panel is moved by the opposite of the icon's position, which brings the icon to the
    // panel's origin: for an icon at y = -300 the panel's target is y = +300.
    if (scrollViewPanel)
        ui::SpringPanel::Begin(scrollViewPanel.get(), chosen->transform()->localPosition() * -1.0f, 8);
    // Must be set before SetInfo, which reads the selected gun from this field.
    currentSelectedGun = index;
    SetInfo();
    const auto models = Models();
    for (std::size_t i = 0; i < models.size(); ++i) models[i]->SetActive(static_cast<int>(i) == index);
}

// Safe to repeat: it rebuilds the texts and the button from the user data for the gun already
// selected. Since it also makes a new button state, a refresh drops a confirmation that was
// waiting for its second tap.
void PopupBSNGunPicking::SetInfo() {
    bsn::SetText(title, bsn::Text("PopupGun_Title"));
    if (!attackInfo) return;
    // Rereads levels before the list is looked at, so a gun just bought shows its new level.
    attackInfo->InitAttackInfoFromUserData();
    const auto& list = attackInfo->purchasedGuns();
    // Before the first selection the index is -1, and only the title and the list are refreshed.
    if (currentSelectedGun < 0 || currentSelectedGun >= static_cast<int>(list.size())) return;
    const auto& entry = list[static_cast<std::size_t>(currentSelectedGun)];
    // Only the selected icon's lock is updated; this is where the lock of a gun just bought
    // disappears.
    const auto icons = Icons();
    if (currentSelectedGun < static_cast<int>(icons.size()))
        icons[static_cast<std::size_t>(currentSelectedGun)]->DisplayLockedIndicator(entry.level);
    // The three calls below need a row. Without one the button is hidden, since no price or level
    // can be worked out for it.
    if (!Row(entry.type)) {
        UlqDebug::LogError(
            UlqDebug::Join({"PopupBSNGunPicking: the table has no row of ", EnumName(entry.type)}));
        ShowMainButton(false);
        return;
    }
    ShowGunInfo(entry.type, entry.level);
    ShowUpgradeInfo(entry.type, entry.level);
    SetMainButtonState(entry.type, entry.level);
}

// The first special found in the row decides the text, so the order of the tests matters if a row
// has several. The gun's level plays no part: the same text serves as a preview before the
// purchase and as the effect afterwards. Empty for a gun without a special.
std::string PopupBSNGunPicking::SpecialText(WeaponName gun) const {
    const BattleSimulationGunConfig* row = Row(gun);
    if (!row) return {};
    if (row->GoldenShot)
        return bsn::Format("PopupGun_Special_GoldenShot", row->GoldenShot->ActiveProbabilityInPercent,
                           row->GoldenShot->BonusGoldPercentage);
    if (row->CriticalShot)
        return bsn::Format("PopupGun_Special_CriticalShot", row->CriticalShot->ActiveProbabilityInPercent,
                           row->CriticalShot->DamageMultiply);
    if (row->ZombieHighDamage)
        return bsn::Format("PopupGun_Special_ZombieDamage", row->ZombieHighDamage->DamageMultiply);
    if (row->StopEnemy) return bsn::Format("PopupGun_Special_StopEnemy", row->StopEnemy->EffectTime);
    if (row->PowerfulSniper) return bsn::Text("PopupGun_Special_SniperPower");
    return {};
}

void PopupBSNGunPicking::ShowGunInfo(WeaponName gun, int level) {
    const BattleSimulationGunConfig& row = *Row(gun);
    const int steps = Steps(row);
    bsn::SetActive(currentAmmo, true);
    bsn::SetText(currentAmmo, bsn::Format("PopupGun_CurrentAmmo", row.GetBulletsNumber(level)));
    bsn::SetActive(damage, true);
    bsn::SetText(damage, bsn::Format("PopupGun_Damage", row.BulletDamage));
    // Past the last step means the special is bought: with 4 steps, level 4 still shows its level
    // number and level 5 shows the full unlock.
    if (level > steps) {
        bsn::SetText(gunLevel, bsn::Text("PopupGun_FullUnlock"));
        bsn::SetActive(specialEffect, true);
        bsn::SetText(specialEffect, SpecialText(gun));
        // This special has its own damage figure, which replaces the row's BulletDamage written
        // above.
        if (row.PowerfulSniper)
            bsn::SetText(damage, bsn::Format("PopupGun_Damage", row.PowerfulSniper->Damage));
        return;
    }
    bsn::SetActive(specialEffect, false);
    // A gun not bought yet shows the bullets of level 1, which is what buying it would give, in
    // place of the figure for level 0 written above.
    if (level <= 0) {
        bsn::SetText(gunLevel, bsn::Text("PopupGun_NotBuyYet"));
        bsn::SetText(currentAmmo, bsn::Format("PopupGun_CurrentAmmo", row.GetBulletsNumber(1)));
    } else {
        bsn::SetText(gunLevel, bsn::Format("PopupGun_Level", level));
    }
}

// Fills the texts of the next purchase; whether the price is visible is decided afterwards by the
// button state. So a bought gun that is not equipped has its price written here, then hidden by
// EquipState.
void PopupBSNGunPicking::ShowUpgradeInfo(WeaponName gun, int level) {
    const BattleSimulationGunConfig& row = *Row(gun);
    const int steps = Steps(row);
    bsn::SetActive(upgradeInfo, true);
    if (level >= 1 && level < steps) {
        // Entry 0 is the purchase of the gun, so the current level is itself the index of the next
        // step. With 4 steps, level 1 reads entry 1 and level 3 reads entry 3, the last; level 4
        // goes to the special below.
        const UpgradeInfo& next = row.UpgradeInformation[static_cast<std::size_t>(level)];
        bsn::SetText(upgradeInfo, bsn::Format("PopupGun_UpgradeInfo", next.BonusAmmo));
        bsn::SetText(price, std::to_string(next.GoldRequired));
    } else if (level >= 1 && level == steps) {
        const SpecialUpgrade* special = row.GetSpecialUpgrade();
        bsn::SetText(price, std::to_string(special ? special->GoldRequired : 0));
        bsn::SetText(upgradeInfo, SpecialText(gun));
    } else if (level <= 0) {
        bsn::SetActive(upgradeInfo, false);
        // The purchase price is entry 0; an empty step list shows 0 instead of reading past its
        // end.
        bsn::SetText(price, std::to_string(steps > 0 ? row.UpgradeInformation[0].GoldRequired : 0));
    } else {
        // Nothing is left to buy. The price text is not touched, as the button is laid out without
        // a price.
        bsn::SetActive(upgradeInfo, false);
    }
}

// The button has no field of its own: it is looked up on the parent of mainButtonLabel, so moving
// the label in the template loses it. Null is allowed for by the callers.
ui::UIButton* PopupBSNGunPicking::MainButton() const {
    if (!mainButtonLabel) return nullptr;
    Transform* parent = mainButtonLabel->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<ui::UIButton>() : nullptr;
}

void PopupBSNGunPicking::SetMainButtonState(WeaponName gun, int level) {
    ui::UIButton* button = MainButton();
    // Undoes the disabling at the end of this method, which the previously selected gun may have
    // left behind.
    if (button) button->SetIsEnabled(true);
    const BattleSimulationGunConfig& row = *Row(gun);
    const GamerInfo* g = bsn::Profile();
    const bool equipped = g && g->BsnEquippedGun == static_cast<int>(gun);
    std::string label, sprite;
    // Not bought comes before equipped, so level 0 offers Buy whatever the profile says. A bought
    // gun offers Upgrade only while equipped: one at level 2 that is not equipped has to be
    // equipped first.
    if (level <= 0) {
        label = "PopupGun_Buy";
        sprite = buyButtonSpriteName;
    } else if (equipped) {
        label = "PopupGun_Upgrade";
        sprite = upgradeButtonSpriteName;
    } else {
        label = "PopupGun_Equip";
        sprite = equipButtonSpriteName;
    }
    bsn::SetText(mainButtonLabel, bsn::Text(label));
    if (mainButtonSprite) mainButtonSprite->SetSpriteName(sprite);
    if (button) button->SetSprite(sprite);
    // Same split as the labels above, and the two must agree: otherwise the button would say one
    // thing and do another.
    if (level >= 1 && !equipped) {
        mainButtonState = std::make_unique<EquipState>(gun, level);
        return;
    }
    // Serves both Buy and Upgrade; its constructor shows or hides the price.
    mainButtonState = std::make_unique<UpgradeState>(gun, level);
    // An equipped gun with its special bought keeps the Upgrade label, but the button is disabled
    // because no purchase is left.
    if (level >= 1 && row.SpecialUpgradeUnlocked(level) && button) button->SetIsEnabled(false);
}

void PopupBSNGunPicking::OnClickMainButton() {
    if (!mainButtonState) return;
    // A state may replace itself (buy and upgrade make the confirm state): it lives to its call's end.
    std::unique_ptr<MainButtonState> running = std::move(mainButtonState);
    running->OnClick();
    // If OnClick installed a new state, that one stays and the old one ends with this method. If
    // not, the old state returns, so the next tap still has something to run.
    if (!mainButtonState) mainButtonState = std::move(running);
}

void PopupBSNGunPicking::DisplayGunViewGroup(bool displayOn) {
    bsn::SetActive(GunViewGroupObj, displayOn);
}

// Both button layouts below end by calling this with true. Making a state while the picker is open
// therefore brings back a button hidden for a request.
void PopupBSNGunPicking::ShowMainButton(bool show) {
    bsn::SetActive(mainButtonSprite, show);
}

void PopupBSNGunPicking::DisplayPricedButton() {
    // The label is moved aside to the template's position to leave room for the price and the gold
    // sprite.
    MoveLabelX(mainButtonLabel, confirmButtonLabelPosition);
    bsn::SetActive(price, true);
    bsn::SetActive(priceBackground, true);
    bsn::SetActive(goldSprite, true);
    ShowMainButton(true);
}

void PopupBSNGunPicking::DisplayNonPricedButton() {
    MoveLabelX(mainButtonLabel, 0);
    bsn::SetActive(price, false);
    bsn::SetActive(priceBackground, false);
    bsn::SetActive(goldSprite, false);
    ShowMainButton(true);
}

// Changes the look first, then makes the ConfirmState, whose constructor hides the price and
// centres the label. Gun and level are read from the selected list entry, not from the state that
// was tapped.
void PopupBSNGunPicking::DisplayConfirmButton() {
    bsn::SetText(mainButtonLabel, bsn::Text("PopupGun_ConfirmBtn"));
    if (mainButtonSprite) mainButtonSprite->SetSpriteName(confirmButtonSpriteName);
    if (ui::UIButton* button = MainButton()) button->SetSprite(confirmButtonSpriteName);
    const auto& list = attackInfo ? &attackInfo->purchasedGuns() : nullptr;
    if (!list || currentSelectedGun < 0 || currentSelectedGun >= static_cast<int>(list->size())) return;
    const auto& entry = (*list)[static_cast<std::size_t>(currentSelectedGun)];
    mainButtonState = std::make_unique<ConfirmState>(entry.type, entry.level);
}

void PopupBSNGunPicking::EnableGunModelCamera() {
    bsn::SetActive(gunModelCamera, true);
}

void PopupBSNGunPicking::DisableGunModelCamera() {
    bsn::SetActive(gunModelCamera, false);
}

}  // namespace game

// ---- designer data: the gun models of the template
namespace engine {

// A key that is absent leaves the value in v as it was. A bad field makes the result false, but
// the remaining fields are still read, because &= does not cut the evaluation short.
bool FieldCodec<game::SerialiableGunModelData>::Read(const json& j, game::SerialiableGunModelData& v,
                                                     LoadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = true;
    if (auto it = j.find("key"); it != j.end()) ok &= FieldCodec<game::WeaponName>::Read(*it, v.key, ctx);
    if (auto it = j.find("size"); it != j.end()) ok &= FieldCodec<float>::Read(*it, v.value.size, ctx);
    if (auto it = j.find("offset"); it != j.end()) ok &= FieldCodec<float>::Read(*it, v.value.offset, ctx);
    if (auto it = j.find("prefab"); it != j.end())
        ok &= FieldCodec<Ref<GameObject>>::Read(*it, v.value.prefab, ctx);
    if (auto it = j.find("goldenPrefab"); it != j.end())
        ok &= FieldCodec<Ref<GameObject>>::Read(*it, v.value.goldenPrefab, ctx);
    return ok;
}

// The keys must match those in Read. The JSON is flat, although size, offset and the prefabs sit
// one level deeper, in v.value.
void FieldCodec<game::SerialiableGunModelData>::Write(const game::SerialiableGunModelData& v, json& j,
                                                      SaveContext& ctx) {
    j = json::object();
    FieldCodec<game::WeaponName>::Write(v.key, j["key"], ctx);
    FieldCodec<float>::Write(v.value.size, j["size"], ctx);
    FieldCodec<float>::Write(v.value.offset, j["offset"], ctx);
    FieldCodec<Ref<GameObject>>::Write(v.value.prefab, j["prefab"], ctx);
    FieldCodec<Ref<GameObject>>::Write(v.value.goldenPrefab, j["goldenPrefab"], ctx);
}

}  // namespace engine

using game::PopupBase;
using game::PopupBSNGunPicking;
// Ties the names used in template data to the members, so renaming a string here cuts off data
// saved under the old name. The running state (guns, mainButtonState, attackInfo,
// currentSelectedGun) is not registered, as it is rebuilt each time the picker opens.
TAVIK_REGISTER(PopupBSNGunPicking, PopupBase) {
    using P = PopupBSNGunPicking;
    c.Field("title", &P::title);
    c.Field("gunLevel", &P::gunLevel);
    c.Field("currentAmmo", &P::currentAmmo);
    c.Field("damage", &P::damage);
    c.Field("specialEffect", &P::specialEffect);
    c.Field("upgradeInfo", &P::upgradeInfo);
    c.Field("mainButtonLabel", &P::mainButtonLabel);
    c.Field("price", &P::price);
    c.Field("mainButtonSprite", &P::mainButtonSprite);
    c.Field("confirmButtonLabelPosition", &P::confirmButtonLabelPosition);
    c.Field("priceBackground", &P::priceBackground);
    c.Field("goldSprite", &P::goldSprite);
    c.Field("scrollViewPanel", &P::scrollViewPanel);
    c.Field("upgradeButtonSpriteName", &P::upgradeButtonSpriteName);
    c.Field("buyButtonSpriteName", &P::buyButtonSpriteName);
    c.Field("equipButtonSpriteName", &P::equipButtonSpriteName);
    c.Field("confirmButtonSpriteName", &P::confirmButtonSpriteName);
    c.Field("gunRoot", &P::gunRoot);
    c.Field("gunPrefab", &P::gunPrefab);
    c.Field("initialGunIconPosition", &P::initialGunIconPosition);
    c.Field("gunIconGap", &P::gunIconGap);
    c.Field("gunModelCamera", &P::gunModelCamera);
    c.Field("gunTray", &P::gunTray);
    c.Field("trayRotateSpeed", &P::trayRotateSpeed);
    // Read and written entry by entry through the FieldCodec above.
    c.Field("gunModels", &P::gunModels);
    c.Field("particleParent", &P::particleParent);
    c.Field("GunViewGroupObj", &P::GunViewGroupObj);
    c.Method("OnClickMainButton", &P::OnClickMainButton);
    c.Method("OnBackBtnClick", &P::OnBackBtnClick);
    c.Method("EnableGunModelCamera", &P::EnableGunModelCamera);
    c.Method("DisableGunModelCamera", &P::DisableGunModelCamera);
}
