#pragma once
// A row of the "Gun" table: the recoil of one weapon model. The table is one JSON object keyed by
// WeaponName member names ("AR_AK47"); reading it sets each row's Name from its key, whatever the
// row itself held. A weapon finds its row by the name of its own WeaponName.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/GameEnums.h"
#include "platform/JsonRecord.h"

namespace game {

struct GunConfig {
    WeaponName Name = WeaponName::NONE;
    float RecoilMaxX = 0;  // upper bound of the upward kick per shot, degrees
    float RecoilMinX = 0;  // lower bound of the upward kick per shot, degrees
    float RecoilMaxY = 0;  // largest sideways kick per shot, degrees (either side)
    TAVIK_RECORD(GunConfig, Name, RecoilMaxX, RecoilMinX, RecoilMaxY)
};

// The gun table, keyed by the WeaponName member name.
using GunConfigTable = std::map<std::string, GunConfig, std::less<>>;

// Parses a "Gun" text and sets every row's Name from its key (an exact WeaponName member name).
// None, with the reason in `error`, for a text that does not map or a key that names no WeaponName.
std::optional<GunConfigTable> ParseGunConfigTable(std::string_view text, std::string* error = nullptr);

// The row of a weapon; null when the table has none.
const GunConfig* FindGunConfig(const GunConfigTable& table, WeaponName name);

}  // namespace game
