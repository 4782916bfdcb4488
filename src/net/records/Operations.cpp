// Compile-time checks of the operation table (and a translation unit that builds every record header).
#include "net/records/Operations.h"

namespace game {

namespace {

constexpr bool PathsRoundTrip() {
    for (std::size_t i = 0; i < kOperationCount; ++i) {
        const auto op = static_cast<Operation>(i);
        if (OperationPath(op).empty() || OperationFromPath(OperationPath(op)) != op) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kOperationPaths[j] == kOperationPaths[i]) return false;
    }
    return true;
}

}  // namespace

static_assert(PathsRoundTrip());
static_assert(static_cast<std::size_t>(Operation::BSNSaveMap) + 1 == kOperationCount);
static_assert(OperationFromPath("/Login") == std::nullopt);
static_assert(OperationTraits<Operation::RestartMission>::path == "RestartMission");
static_assert(std::is_same_v<OperationTraits<Operation::StartBossMission>::Request, HTTPStartMissionRequest>);

}  // namespace game
