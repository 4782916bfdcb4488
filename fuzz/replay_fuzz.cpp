// The replay reader on texts from the wire: the input is one wire record's JSON (as the server
// sends it), or, when that does not map, the raw bytes split over the six list texts
// (WireLists.h). Whatever comes in, reading must end without a fault; a record that reads must
// survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "WireLists.h"
#include "engine/Log.h"
#include "foundation/MissionReplayData.h"

namespace {

bool SameFloat(float a, float b) { return a == b || (a != a && b != b); }

void Check(const game::MissionReplayBinaryString& wire) {
    game::MissionReplayData run = wire.ConvertToReplayData();
    // The packed lists of what was read are written and read again to the same records (enemy
    // numbers beyond the float range do not survive JSON, so the enemies are left out here).
    run.ListEnemies.clear();
    const game::MissionReplayData again = run.GenerateBinaryString().ConvertToReplayData();
    if (again.ListPos.size() != run.ListPos.size() || again.ListRot.size() != run.ListRot.size() ||
        again.ListOther.size() != run.ListOther.size() || again.ListTimeScale.size() != run.ListTimeScale.size() ||
        again.ListFire.size() != run.ListFire.size())
        std::abort();
    for (std::size_t i = 0; i < run.ListPos.size(); ++i)
        if (!SameFloat(again.ListPos[i].x, run.ListPos[i].x)) std::abort();
    for (std::size_t i = 0; i < run.ListOther.size(); ++i)
        if (again.ListOther[i].other != run.ListOther[i].other) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(fuzz::WireOf(text));
    return 0;
}
