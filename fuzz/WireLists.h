// The wire record of a replay from a fuzz input: the record's JSON when the input maps to one,
// else the raw bytes split at '\n' over the six list texts in wire order (positions, rotations,
// events, time scales, shots, units).
#pragma once
#include <string>
#include <string_view>

#include "foundation/MissionReplayData.h"
#include "platform/JsonRecord.h"

namespace fuzz {

inline game::MissionReplayBinaryString WireOf(std::string_view text, float rawEndTime = 0) {
    if (auto wire = platform::FromJsonText<game::MissionReplayBinaryString>(text)) return *wire;
    game::MissionReplayBinaryString wire;
    wire.EndTime = rawEndTime;
    std::string* lists[] = {&wire.ListPosString,       &wire.ListRotString,  &wire.ListOtherString,
                            &wire.ListTimeScaleString, &wire.ListFireString, &wire.ListEnemiesString};
    std::size_t from = 0;
    for (std::string* list : lists) {
        if (from > text.size()) break;
        const std::size_t end = text.find('\n', from);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        list->assign(text.substr(from, stop - from));
        from = stop + 1;
    }
    return wire;
}

}  // namespace fuzz
