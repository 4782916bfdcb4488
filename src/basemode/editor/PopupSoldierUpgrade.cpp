/*
 * Shows an owned unit's current level beside the next one and sends the upgrade request when the
 * player pays. Create copies the unit record into the World's State, and the price, the rows and
 * the request are all worked out from that copy. SetInfo fills both columns through SetTextAsType,
 * which returns a row's text and also sets its icon. A click on Up either sends at once or passes
 * a follow-up to the gem exchange; both end in SendUpgrade.
 */
#include "basemode/editor/PopupSoldierUpgrade.h"

#include "basemode/BaseAttackOperations.h"
#include "basemode/editor/EditorData.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kGreen = "[00ff00]";

// Reads the unit from State rather than from a popup object, so it works with the popup closed
// too. Without an HTTP instance nothing is sent.
void SendUpgrade() {
    const BSNSoldierInfo& unit = PopupSoldierUpgrade::state().SoldierInfo;
    HTTP* http = HTTP::Existing();
    if (!http) return;
    HTTPBSNUpgradeSoldierRequest request;
    request.ID = unit.ID;
    request.Level = unit.Level;  // the current level: the server raises it
    request.Type = unit.Type;
    bsn::RequestBSNUpgradeSoldier(std::move(request));
}

}  // namespace

Ref<PopupSoldierUpgrade>& PopupSoldierUpgrade::instance() {
    return World::Current().Singleton<PopupSoldierUpgrade>();
}

// The record is stored before Init and SetInfo, which read it. It is a copy, so later changes to
// the caller's record do not reach the open popup.
PopupSoldierUpgrade* PopupSoldierUpgrade::Create(const BSNSoldierInfo& enemy) {
    return OpenInstance<PopupSoldierUpgrade>(instance(), "PopupSoldierUpgrade", [&](PopupSoldierUpgrade& p) {
        state().SoldierInfo = enemy;
        p.Init();
        p.SetInfo();
    });
}

void PopupSoldierUpgrade::DestroyPopup() {
    CloseInstance(instance(), true);
}

// Turns the level into an index: level 3 gives 2. SetTextAsType adds the 1 back, so lvl stands for
// the left column and lvl + 1 for the right.
void PopupSoldierUpgrade::Init() {
    lvl = state().SoldierInfo.Level - 1;
}

// For a unit at level 3 this is the price stored with level 4.
std::optional<int> PopupSoldierUpgrade::Price() {
    const BSNSoldierInfo& unit = state().SoldierInfo;
    return editor::LevelPrice(unit.Type, unit.Level + 1);
}

void PopupSoldierUpgrade::SetMedalSprite(int idx, ui::UISprite* MedalSpr) {
    if (idx >= 1 && idx <= 6) editor::SetSprite(MedalSpr, "medal_lv" + std::to_string(idx));
}

void PopupSoldierUpgrade::SetInfo() {
    const BSNSoldierInfo& unit = state().SoldierInfo;
    const BattleSimulationEnemyConfig* enemy = editor::Enemy(unit.Type);
    const std::string name = enemy ? enemy->DisplayName : "";
    editor::SetLabel(_lbTitle.get(), ui::Localization::Format("BSN_Soldier_Upgrade_Title",
                                                              enemy ? editor::UnitName(*enemy) : ""));
    editor::SetSprite(_sprIcon.get(), ui::Localization::FormatPattern("inven_" + name, {}));
    const std::optional<int> price = Price();
    editor::SetLabel(_lbCost.get(), price ? std::to_string(*price) : "");
    // The button follows the price: no next level in the table means no price, an empty cost label
    // and a disabled button.
    if (_btnUp)
        if (auto* b = _btnUp->GetComponent<ui::UIButton>()) b->SetIsEnabled(price.has_value());
    SetMedalSprite(unit.Level, _SprLeftMedal.get());
    editor::SetLabel(_lbLeftLvl.get(), std::to_string(unit.Level));
    editor::SetLabel(_lbLeftHealth.get(), SetTextAsType(1, lvl, false));
    editor::SetLabel(_lbLeftSpeed.get(), SetTextAsType(2, lvl, false));
    editor::SetLabel(_lbLeftAtkSpeed.get(), SetTextAsType(3, lvl, false));
    // For a unit at level 6 this asks for medal 7, and SetMedalSprite leaves the right sprite as
    // it was.
    SetMedalSprite(unit.Level + 1, _SprRightMedal.get());
    editor::SetLabel(_lbRightLvl.get(), kGreen + std::to_string(unit.Level + 1));
    editor::SetLabel(_lbRightHealth.get(), SetTextAsType(1, lvl + 1, true));
    editor::SetLabel(_lbRightSpeed.get(), SetTextAsType(2, lvl + 1, true));
    editor::SetLabel(_lbRightAtkSpeed.get(), SetTextAsType(3, lvl + 1, true));
}

// Color2 selects the right column: its sprites are set and its figures are prefixed with the green
// colour code. The icon is set before the level is looked up, so a column whose level is missing
// still gets its icon beside an empty text. Row 2 changes no sprite.
std::string PopupSoldierUpgrade::SetTextAsType(int type, int index, bool Color2) {
    const BattleSimulationEnemyConfig* enemy = editor::Enemy(state().SoldierInfo.Type);
    if (!enemy || type < 1 || type > 3) return "";
    const editor::UnitGroup group = editor::GroupOf(*enemy);
    ui::UISprite* side = nullptr;
    if (type == 1) {
        side = Color2 ? _sprRightHealth.get() : _sprLeftHealth.get();
        // The result is dereferenced directly, so StatIcon must hold a health icon for all unit
        // groups.
        editor::SetSprite(side, *editor::StatIcon(group, 1));
        for (ui::UISprite* s : {_sprLeftHealth.get(), _sprRightHealth.get()})
            if (s) s->aspectRatio = editor::HealthIconAspect(group);
    } else if (type == 3) {
        // A unit without a gun has no third row: both fire sprites are emptied, and StatIcon is
        // not asked for an icon here.
        if (group == editor::UnitGroup::NoGun) {
            editor::SetSprite(_sprLeftFire.get(), "");
            editor::SetSprite(_sprRightFire.get(), "");
        } else {
            editor::SetSprite(Color2 ? _sprRightFire.get() : _sprLeftFire.get(), *editor::StatIcon(group, 3));
            const bool pellets = group == editor::UnitGroup::PelletGun;
            // The pellet icon is upright (16 by 20) and the fire rate icon wide (28 by 13), so the
            // size has to change with the group.
            for (ui::UISprite* s : {_sprLeftFire.get(), _sprRightFire.get()})
                if (s) s->SetDimensions(pellets ? 16 : 28, pellets ? 20 : 13);
        }
    }
    // The entry of a level the server named: none past the table's levels.
    const editor::LevelData* data = editor::Level(enemy->Type, index + 1);
    return data ? editor::JoinFigures(editor::StatFigures(group, type, *data), Color2 ? kGreen : "") : "";
}

// The price is worked out again at the click instead of being read from the label, and the check
// also covers a call that does not come through the button.
void PopupSoldierUpgrade::OnClickBtnUp() {
    const std::optional<int> price = Price();
    if (!price) {
        Log::Info("PopupSoldierUpgrade: unit type {} has no level above {}: not for sale",
                  state().SoldierInfo.Type, state().SoldierInfo.Level);
        return;
    }
    // Gold equal to the price is enough: 500 gold buys a 500 gold level without the exchange.
    if (editor::Gold() >= *price)
        SelfSendRequestUpgrade();
    else
        PopupBuyGoldToUnlock::Create(*price, [] {
            // The follow-up captures nothing and uses State and static functions, so it does not
            // depend on this popup object still existing when it runs.
            SendUpgrade();
            DestroyPopup();
        });
}

// Leaves the popup open after sending; the follow-up above and SendRequestUpgrade close it
// themselves.
void PopupSoldierUpgrade::SelfSendRequestUpgrade() {
    SendUpgrade();
}

void PopupSoldierUpgrade::SendRequestUpgrade() {
    SendUpgrade();
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupSoldierUpgrade;
// lvl is not registered because Init derives it from the unit record.
TAVIK_REGISTER(PopupSoldierUpgrade, PopupBase) {
    c.Field("_lbTitle", &PopupSoldierUpgrade::_lbTitle);
    c.Field("_lbCost", &PopupSoldierUpgrade::_lbCost);
    c.Field("_sprIcon", &PopupSoldierUpgrade::_sprIcon);
    c.Field("_SprLeftMedal", &PopupSoldierUpgrade::_SprLeftMedal);
    c.Field("_sprLeftHealth", &PopupSoldierUpgrade::_sprLeftHealth);
    c.Field("_sprLeftFire", &PopupSoldierUpgrade::_sprLeftFire);
    c.Field("_lbLeftLvl", &PopupSoldierUpgrade::_lbLeftLvl);
    c.Field("_lbLeftHealth", &PopupSoldierUpgrade::_lbLeftHealth);
    c.Field("_lbLeftSpeed", &PopupSoldierUpgrade::_lbLeftSpeed);
    c.Field("_lbLeftAtkSpeed", &PopupSoldierUpgrade::_lbLeftAtkSpeed);
    c.Field("_SprRightMedal", &PopupSoldierUpgrade::_SprRightMedal);
    c.Field("_sprRightHealth", &PopupSoldierUpgrade::_sprRightHealth);
    c.Field("_sprRightFire", &PopupSoldierUpgrade::_sprRightFire);
    c.Field("_lbRightLvl", &PopupSoldierUpgrade::_lbRightLvl);
    c.Field("_lbRightHealth", &PopupSoldierUpgrade::_lbRightHealth);
    c.Field("_lbRightSpeed", &PopupSoldierUpgrade::_lbRightSpeed);
    c.Field("_lbRightAtkSpeed", &PopupSoldierUpgrade::_lbRightAtkSpeed);
    c.Field("_btnUp", &PopupSoldierUpgrade::_btnUp);
    c.Method("OnClickBtnUp", &PopupSoldierUpgrade::OnClickBtnUp);
    c.Method("OnClickBtnCancel", &PopupSoldierUpgrade::OnClickBtnCancel);
    c.Method("OnBackBtnClick", &PopupSoldierUpgrade::OnBackBtnClick);
}
