#pragma once
// What the base editor's views read: the base-mode table, the user's base-mode records (the map
// records looked up for editing in place), the placing limits, the unit types' stat rows and the
// prices of what the editor sells. Every lookup checks its index: a unit type, level, layout or
// price that the table lacks gives none, never a read outside a list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basemode/popups/BsnTexts.h"
#include "foundation/BattleSimulationConfig.h"
#include "net/records/HTTPUserInfo.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

namespace editor {

using Cfg = std::shared_ptr<const BattleSimulationConfig>;
using SlotInfo = BSNMapInfo::BSNSlotInfo;
using LevelData = BattleSimulationEnemyConfig::LevelBased;

// The base-mode table as it stands now (none before the tables are read).
Cfg Table();
// The user data of the server client (none without a client); the profile and its gold as the
// base-mode popups read them.
HTTPUserInfo* User();
using bsn::Gold;
using bsn::Profile;

// The user's map record of that layout (counted from 1), the last one in list order, for editing
// in place; none without one. A reply that carries a map list replaces every record, so the
// pointer is good for the current call only.
BSNMapInfo* MapByLayout(int layout);
BSNMapInfo* MapByID(int id);
// The user's unit record of that type; none when the player does not own it.
const BSNSoldierInfo* SoldierByType(int type);

// The unit type's row (none, logged by the table, when it has none) and its level entry (none when
// the type or the level is missing).
const BattleSimulationEnemyConfig* Enemy(int type);
const LevelData* Level(int type, int level);

// Placed units of one type in a layout: MaxEnemyPerType for types 1 to 9, MaxSpecialEnemyPerType
// for types 10 and above.
int LimitOfType(int type);
// Units in the whole layout: the per-type limits of the unit types the player owns, added up.
int WholeLayoutLimit();

// A slot record the editor can show: its type and level are in the table. Otherwise none, with a
// log line naming what the slot text held.
std::optional<SlotInfo> KnownUnit(const std::optional<SlotInfo>& slot);

// Prices in gold; none when the price list has no entry for that index (not for sale).
std::optional<int> SpawnPointPrice(int layout, int unlockedSlots);
std::optional<int> WavePrice(int layout, int wave);
// The gold price of reaching `level` (from 1) of a unit type: level 1 unlocks the type.
std::optional<int> LevelPrice(int type, int level);

// ---- stat rows of a unit type at one level

// The three groups the views tell unit types apart by (their DisplayName, compared exactly):
// "Zombie", "Boomer", "ZombieDog" have no gun; "ShotGun", "RiotShield" fire pellets; every other
// type fires bullets at a rate.
enum class UnitGroup { NoGun, PelletGun, Gun };
UnitGroup GroupOf(const BattleSimulationEnemyConfig& enemy);
// The figures of stat row `row` (1 first row, 2 speed, 3 attack): row 1 health plus shields for a
// unit without a gun and the volley sizes (two figures) for the others; row 2 the top speed; row 3
// nothing without a gun, the pellets per shot or the fire rate. Empty for any other row.
std::vector<std::string> StatFigures(UnitGroup group, int row, const LevelData& level);
// A float as the views write it: general notation, at most 7 significant digits.
std::string FloatText(float value);
// The figures joined by "-" behind `prefix` (the colour mark of a green figure, or nothing).
std::string JoinFigures(const std::vector<std::string>& figures, const std::string& prefix = "");
// The sprite of a row's icon: row 1 "heath_icon" without a gun, else "icon_bullet_bar"; row 3 ""
// without a gun, "icon_bullet_shotgun" for pellets, "attack_speed_icon" for the rest. None for row 2
// and any other row (its icon stays).
std::optional<std::string> StatIcon(UnitGroup group, int row);
// The aspect ratio of the row-1 icon: 1 for the health icon, 0.888 for the bullet bar.
float HealthIconAspect(UnitGroup group);

// The localized name of a unit type ("BSN_" followed by its DisplayName), in capitals.
std::string UnitName(const BattleSimulationEnemyConfig& enemy);
// Text helpers of the views: set a label's text / a sprite's name when the widget is there.
void SetLabel(ui::UILabel* label, const std::string& text);
void SetSprite(ui::UISprite* sprite, const std::string& name);

}  // namespace editor
}  // namespace game
