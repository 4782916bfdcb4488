#pragma once
// What the side modes' legs share: whether a table of rows holds a row index.
#include <fmt/format.h>

#include <optional>
#include <string>

#include "Leg.h"

namespace tavik {

// Why the table holds no row `index`, if it does not ("the farm table has no mission FARM 9:99").
template <class Table>
std::optional<std::string> MissingRow(const Table& table, int index, const char* tableName,
                                      const MissionChoice& row) {
    if (table && index >= 0 && index < static_cast<int>(table->size())) return std::nullopt;
    return fmt::format("the {} table has no mission {}", tableName, RowName(row));
}

}  // namespace tavik
