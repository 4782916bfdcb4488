/*
 * Answers the editor views' questions from the base-mode table and the user's records, and turns
 * unit stats into label texts and sprite names. The lookups build on a few small helpers that give
 * null for whatever is missing, and the functions above them pass that on as none, null or 0.
 * Nothing is cached here, so each call sees the table and the records as they are at that moment.
 */
#include "basemode/editor/EditorData.h"

#include <fmt/format.h>

#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "net/HTTP.h"
#include "net/popups/PopupText.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::editor {

namespace {

template <class T>
const T* At(const std::vector<T>& list, int index) {
    // Callers pass computed indices, such as level - 1, without checking them first. A list of 5
    // accepts 0 to 4; -1 and 5 both give null.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

Cfg Table() {
    return ConfigManager::instance().BsnCfg;
}

HTTPUserInfo* User() {
    HTTP* http = HTTP::Existing();
    return http ? &http->UserInfo() : nullptr;
}

namespace {

// The last of the user's map records that `match` accepts; none without one.
template <class Match>
BSNMapInfo* LastMap(Match match) {
    HTTPUserInfo* u = User();
    if (!u || !u->BSNMapInfoList) return nullptr;
    // The search does not stop at the first hit, so a later match replaces an earlier one: with
    // layouts 1, 2, 1, asking for layout 1 gives the third record. The pointer leads into the
    // user's own list, so writing through it changes that record.
    BSNMapInfo* found = nullptr;
    for (auto& m : *u->BSNMapInfoList)
        if (match(m)) found = &m;
    return found;
}

}  // namespace

BSNMapInfo* MapByLayout(int layout) {
    return LastMap([layout](const BSNMapInfo& m) { return m.Layout == layout; });
}

BSNMapInfo* MapByID(int id) {
    return LastMap([id](const BSNMapInfo& m) { return m.ID == id; });
}

const BSNSoldierInfo* SoldierByType(int type) {
    const HTTPUserInfo* u = User();
    return u ? u->GetUserSoldierByType(type) : nullptr;
}

const BattleSimulationEnemyConfig* Enemy(int type) {
    const Cfg cfg = Table();
    // The row belongs to the table, and the local shared pointer holds the table only during this
    // call. Use the result at once instead of keeping it across a reload of the tables.
    return cfg ? cfg->GetEnemyConfig(type) : nullptr;
}

const LevelData* Level(int type, int level) {
    const BattleSimulationEnemyConfig* e = Enemy(type);
    // Levels count from 1 and the list from 0: level 3 reads entry 2, and level 0 becomes -1,
    // which At refuses.
    return e ? At(e->LevelBasedCfgList, level - 1) : nullptr;
}

int LimitOfType(int type) {
    const Cfg cfg = Table();
    if (!cfg) return 0;
    return type > 9 ? cfg->MaxSpecialEnemyPerType : cfg->MaxEnemyPerType;
}

int WholeLayoutLimit() {
    const HTTPUserInfo* u = User();
    if (!u || !u->BSNSoldierInfoList) return 0;
    int total = 0;
    // Adds one limit per owned record, whatever the unit's level. Owning types 2, 4 and 10 with
    // limits of 5 and, for special types, 2 gives 5 + 5 + 2 = 12.
    for (const auto& s : *u->BSNSoldierInfoList) total += LimitOfType(s.Type);
    return total;
}

std::optional<SlotInfo> KnownUnit(const std::optional<SlotInfo>& slot) {
    if (!slot) return std::nullopt;
    const BattleSimulationEnemyConfig* e = Enemy(slot->SoldierType);
    // Both halves must be known; a valid type with a level beyond its list is turned down as well.
    // A record that passes is returned unchanged.
    if (!e || !At(e->LevelBasedCfgList, slot->SoldierLevel - 1)) {
        UlqDebug::LogWarning(
            UlqDebug::Join({"BSN: a slot holds unit ", slot->SoldierType, "_", slot->SoldierLevel,
                            ", which the table does not know; the slot "
                            "shows empty"}));
        return std::nullopt;
    }
    return slot;
}

std::optional<int> SpawnPointPrice(int layout, int unlockedSlots) {
    const Cfg cfg = Table();
    const BattleSimulationLayoutConfig* l = cfg ? cfg->GetLayoutConfig(layout) : nullptr;
    // The count of open slots serves directly as the index: with 3 open, entry 3, the fourth in
    // the list, is the price. Once the count reaches the list's length there is no price.
    const int* price = l ? At(l->SpawnPointsUnlockPrice, unlockedSlots) : nullptr;
    return price ? std::optional<int>(*price) : std::nullopt;
}

std::optional<int> WavePrice(int layout, int wave) {
    const Cfg cfg = Table();
    const BattleSimulationLayoutConfig* l = cfg ? cfg->GetLayoutConfig(layout) : nullptr;
    // The wave is used as a 0-based index as it stands, unlike a level, which is lowered by 1
    // first.
    const int* price = l ? At(l->WaveUnlockPrice, wave) : nullptr;
    return price ? std::optional<int>(*price) : std::nullopt;
}

std::optional<int> LevelPrice(int type, int level) {
    const LevelData* l = Level(type, level);
    // A price of 0 is still a price; only a missing type or level gives none.
    return l ? std::optional<int>(l->UpgradeCost) : std::nullopt;
}

UnitGroup GroupOf(const BattleSimulationEnemyConfig& enemy) {
    const std::string& n = enemy.DisplayName;
    if (n == "Zombie" || n == "Boomer" || n == "ZombieDog") return UnitGroup::NoGun;
    if (n == "ShotGun" || n == "RiotShield") return UnitGroup::PelletGun;
    return UnitGroup::Gun;
}

std::string FloatText(float value) {
    // Trailing zeros are dropped, so 1.50 reads "1.5" and 100 reads "100". Large values switch to
    // an exponent: 12345678 reads "1.234568e+07".
    return fmt::format("{:.7g}", value);
}

std::vector<std::string> StatFigures(UnitGroup group, int row, const LevelData& level) {
    const auto& fire = level.GunScript.RateOfFireParams;
    switch (row) {
        case 1:
            if (group == UnitGroup::NoGun)
                return {FloatText(level.HealthScript.Health + level.HealthScript.Shields)};
            // Two figures that JoinFigures turns into a range, so volleys of 3 to 5 rounds read
            // "3-5".
            return {std::to_string(fire.MinRoundsPerVolleys), std::to_string(fire.MaxRoundsPerVolleys)};
        case 2:
            return {FloatText(level.BaseScript.MaxSpeed)};
        case 3:
            if (group == UnitGroup::NoGun) return {};
            if (group == UnitGroup::PelletGun) return {std::to_string(fire.PelletPerShot)};
            return {FloatText(fire.RateOfFire)};
        default:
            return {};
    }
}

std::string JoinFigures(const std::vector<std::string>& figures, const std::string& prefix) {
    // Without figures the prefix is dropped too, so the label is left blank instead of holding a
    // bare colour mark.
    if (figures.empty()) return "";
    std::string out = prefix + figures.front();
    // The prefix stands once, before the first figure; the others add only a dash and their text.
    for (std::size_t i = 1; i < figures.size(); ++i) out += "-" + figures[i];
    return out;
}

std::optional<std::string> StatIcon(UnitGroup group, int row) {
    if (row == 1) return group == UnitGroup::NoGun ? "heath_icon" : "icon_bullet_bar";
    if (row == 3) {
        // An empty name is still a value to set, unlike the missing value returned at the end,
        // which tells the caller to leave the icon alone.
        if (group == UnitGroup::NoGun) return "";
        return group == UnitGroup::PelletGun ? "icon_bullet_shotgun" : "attack_speed_icon";
    }
    return std::nullopt;
}

float HealthIconAspect(UnitGroup group) {
    return group == UnitGroup::NoGun ? 1.0f : 0.888f;
}

std::string UnitName(const BattleSimulationEnemyConfig& enemy) {
    // The key keeps the table's spelling for the lookup; only the translated text is put in
    // capitals.
    return popup_text::ToUpper(ui::Localization::FormatList("BSN_" + enemy.DisplayName, {}));
}

void SetLabel(ui::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetSprite(ui::UISprite* sprite, const std::string& name) {
    if (sprite) sprite->SetSpriteName(name);
}

}  // namespace game::editor
