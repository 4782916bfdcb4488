// A stored run as the game server hands another player's run over: the input is the wire record's
// JSON (or, when that does not map, the raw bytes split over the six list texts, and an EndTime of
// 60 s). The check before reading must bound what reading allocates: a text it lets through never
// reads to more entries than the run's bounds allow. A run the checks accept must lie within every
// bound a player of it relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BaseTable.h"
#include "FuzzSupport.h"
#include "WireLists.h"
#include "foundation/RecordChecks.h"
#include "platform/JsonRecord.h"

namespace {

using game::RunLimits;

void Check(const game::MissionReplayBinaryString& wire) {
    const auto& table = fuzz::BaseTable();
    for (game::RunKind kind : {game::RunKind::Match, game::RunKind::BaseAttack}) {
        if (game::CheckRunText(wire, kind, &table)) continue;
        const game::MissionReplayData run = wire.ConvertToReplayData();
        const std::size_t max =
            static_cast<std::size_t>((wire.EndTime + RunLimits::kTimeSlack) * RunLimits::kMaxEntriesPerSecond) + 1;
        if (run.ListPos.size() > max || run.ListRot.size() > max || run.ListOther.size() > max ||
            run.ListTimeScale.size() > max || run.ListFire.size() > max)
            std::abort();
        if (run.ListEnemies.size() > (kind == game::RunKind::Match ? 0u : 50u)) std::abort();

        std::string why;
        const auto checked = game::ReadCheckedRun(wire, kind, &table, &why);
        if (!checked) {
            if (why.empty()) std::abort();  // a refusal always says why
            continue;
        }
        if (!(checked->EndTime >= RunLimits::kMinSeconds && checked->EndTime <= RunLimits::kMaxSeconds)) std::abort();
        for (const auto& t : checked->ListTimeScale)
            if (!(t.timeScale >= 0 && t.timeScale <= 1) || !(t.fixedDeltaTime >= RunLimits::kMinFixedDeltaTime) ||
                !(t.fixedDeltaTime <= RunLimits::kMaxFixedDeltaTime))
                std::abort();
        for (const auto& p : checked->ListPos)
            if (!std::isfinite(p.x + p.y + p.z + p.time)) std::abort();
        std::size_t samples = 0;
        for (const auto& u : checked->ListEnemies) samples += u.positionsX.size();
        if (samples > (static_cast<std::size_t>((checked->EndTime + RunLimits::kTimeSlack) / 0.5f) + 2) * 10)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    Check(fuzz::WireOf(fuzz::Text(data, size), 60));
    return 0;
}
