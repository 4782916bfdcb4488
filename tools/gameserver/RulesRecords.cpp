// What the server stores of what a player sends for others to see: recorded runs and base maps.
//
// - A run is stored only when one of the game's missions can have recorded it, by the bounds the
//   client checks it against before it plays another player's run (foundation/RecordChecks.h):
//   its length, the number of its entries, its times, steps, scales and positions, its units. A
//   refused run is logged and not stored; the mission's result stands.
// - A stored run carries the name of the account that recorded it (whatever name the client put
//   in it: the opponent's name is what other players are shown).
// - A run stays "DaysToRemoveRevenge" days (a base attack's replay also goes with its revenge
//   entry); a player keeps kKeptRunsPerPlayer match runs, the newest. What has expired goes when
//   the next run is stored.
// - A map is stored only when it is one a base can be (its waves and units within the table).
#include <utility>

#include "LogText.h"
#include "Rules.h"
#include "RulesCommon.h"
#include "engine/Log.h"
#include "foundation/RecordChecks.h"

namespace gameserver {

using namespace game;

int Rules::StoreCheckedRun(Session& s, int kind, std::string_view scene, MissionReplayBinaryString run) {
    std::string why;
    const RunKind runKind = kind == 1 ? RunKind::BaseAttack : RunKind::Match;
    if (!ReadCheckedRun(run, runKind, &bsn(), &why)) {
        engine::Log::Warn("gameserver: the run of gid {} is not stored: {}", s.user.gid, LogText(why));
        return 0;
    }
    run.PlayerName = s.gamer().DisplayName;
    const std::int64_t expires = s.now.AddDays(bsn().DaysToRemoveRevenge).ticks;
    if (!store_.RemoveExpired(s.now.ticks)) return 0;
    const int id = store_.InsertReplay(s.user.gid, kind, scene, platform::ToJsonText(run), expires);
    if (id && kind == 0 && !store_.KeepNewestReplays(s.user.gid, kind, kKeptRunsPerPlayer)) return 0;
    return id;
}

bool Rules::StorableMap(const BSNMapInfo& map) const {
    if (auto why = CheckBaseMap(map, bsn())) {
        engine::Log::Warn("gameserver: map {} is not stored: {}", map.ID, LogText(*why));
        return false;
    }
    return true;
}

}  // namespace gameserver
