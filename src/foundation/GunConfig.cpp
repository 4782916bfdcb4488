/*
 * Turns the recoil table's text into rows keyed by weapon name, and finds a row through the same
 * names.
 */
#include "foundation/GunConfig.h"

namespace game {

std::optional<GunConfigTable> ParseGunConfigTable(std::string_view text, std::string* error) {
    std::string why;
    auto table = platform::FromJsonText<GunConfigTable>(text, &why);
    if (!table) {
        if (error) *error = why;
        return std::nullopt;
    }
    // One unknown key rejects the whole table, so a returned table has a valid Name in every row.
    for (auto& [key, gun] : *table) {
        const auto name = ParseEnum<WeaponName>(key);
        if (!name) {
            if (error) *error = "\"" + key + "\" is not the name of a WeaponName";
            return std::nullopt;
        }
        gun.Name = *name;
    }
    return table;
}

const GunConfig* FindGunConfig(const GunConfigTable& table, WeaponName name) {
    const auto it = table.find(EnumName(name));
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace game
