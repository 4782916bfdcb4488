#pragma once
// The game rules of the test server: one method per protocol operation (see Rules.cpp for the
// rules themselves). The HTTP front (GameServer) decodes a request, checks its token, loads the
// requester into a Session, calls the operation's method inside one store transaction, and keeps
// the changes only when the method answers OK.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ParseMemo.h"
#include "ServerSettings.h"
#include "ServerTables.h"
#include "Store.h"
#include "net/records/Operations.h"

namespace gameserver {

// A player's server-side state that the user data does not show directly.
struct PendingAttack {
    int DefenderID = 0;
    int MapID = 0;
    int DefenderGold = 0;  // the gold at stake as announced
    bool Revenge = false;
    float MapWeight = 0;  // the weight of the map as announced (the one the attacker fights)
    TAVIK_RECORD(PendingAttack, DefenderID, MapID, DefenderGold, Revenge, MapWeight)
};

// The profile column of a user: the profile the client sees, its lists, and the server's notes.
struct ServerProfile {
    game::GamerInfo Gamer;
    std::vector<game::ChapterInfo> Chapters;
    std::vector<game::BSNSoldierInfo> Soldiers;
    std::vector<game::BSNGunInfo> Guns;
    std::optional<PendingAttack> Attack;
    std::int64_t NoteDay = 0;      // the server day (days since year 1) the daily note belongs to
    std::int64_t EnergyClock = 0;  // ticks from which the next energy point is counted
    int NextRecordId = 1;          // ids of the unit and gun records
    TAVIK_RECORD(ServerProfile, Gamer, Chapters, Soldiers, Guns, Attack, NoteDay, EnergyClock, NextRecordId)
};

// A started mission (the data of its game key; an ended key keeps only its mode, chapter and
// mission).
struct MissionDetails {
    game::MISSION_TYPE Type = game::MISSION_TYPE::STORY;
    int ChapterIdx = 0;
    int MissionIdx = 0;
    std::string SceneName;
    game::BossType LoaiBoss = game::BossType::Boss1;
    int Revives = 0;
    int ReplayID = 0;  // player versus player: the opponent's recorded run
    // base attack
    int DefenderID = 0;
    int MapID = 0;
    int DefenderGold = 0;
    float MapWeight = 0;
    bool Revenge = false;
    TAVIK_RECORD(MissionDetails, Type, ChapterIdx, MissionIdx, SceneName, LoaiBoss, Revives, ReplayID,
                 DefenderID, MapID, DefenderGold, MapWeight, Revenge)
};

// The requester of one request, loaded by the front before the operation runs.
struct Session {
    StoredUser user;
    StoredUser saved;  // the row as the store holds it (Save writes only what differs)
    ServerProfile profile;
    platform::DateTime now;
    // A stored run the reply carries (its JSON text, as stored): the front reads it into the reply's
    // Replay once the store's lock is released, on a thread of its own for large replies.
    std::optional<std::string> servedRun;
    game::GamerInfo& gamer() { return profile.Gamer; }
};

using Status = game::HTTP_STATUS_CODE;

class Rules {
public:
    Rules(Store& store, std::shared_ptr<const ServerTables> tables, ServerOptions options);

    // The login reply's "LoginConfig" (the front fills in the bundle's address once it listens).
    void SetLoginConfig(game::LoginConfig config) { loginConfig_ = std::move(config); }
    const game::LoginConfig& loginConfig() const { return loginConfig_; }
    const ServerOptions& options() const { return options_; }

    platform::DateTime Now() const;

    // Loads the requester of `gid` when `token` is its access token (status 4 otherwise; 3 when the
    // stored profile does not read), then brings the energy and the daily note up to date.
    Status Authenticate(int gid, const std::string& token, Session& session, std::string& error);
    // Writes the session's user back. Last: the session is not used afterwards (the front's save
    // of the requester), so its profile is handed on instead of copied.
    enum class SaveMode { Keep, Last };
    bool Save(Session& session, SaveMode mode = SaveMode::Keep);
    // The profiles Save wrote since the last call: the front drops them when it rolls back, and
    // once the request committed hands them to the memo of parsed profiles.
    struct WrittenProfile {
        int gid = 0;
        std::string text;
        ServerProfile profile;
    };
    std::vector<WrittenProfile> TakeWrittenProfiles();
    void RememberProfiles(std::vector<WrittenProfile> written);
    // A log line that tells of a change: written once the request's transaction committed (the
    // front's TakeCommitNotes), dropped when it rolled back.
    void NoteAfterCommit(std::string line) { notes_.push_back(std::move(line)); }
    std::vector<std::string> TakeCommitNotes() { return std::exchange(notes_, {}); }

    // Stored records, read through the memo of parsed texts.
    std::optional<ServerProfile> ReadProfile(const StoredUser& user, std::string* error = nullptr);
    std::optional<game::BSNMapInfo> ReadMap(const StoredMap& map);
    // The details of a started mission; none when its text does not read.
    std::optional<MissionDetails> ReadDetails(const StoredGameKey& key);

    // The user data of a reply.
    game::HTTPUserInfo UserInfo(const Session& session);
    // Writes a reply's user data from the text kept for the player, written afresh when anything
    // but its clock differs from what that text was written from.
    void WriteUserInfo(platform::JsonWriter& w, const game::HTTPUserInfo& user);
    // Stores a run the session's player recorded (kind 0: a story or match run, 1: a base attack)
    // under the player's display name, until "DaysToRemoveRevenge" days from now (the player keeps
    // kKeptRunsPerPlayer runs of kind 0); its id, 0 when it was not stored: a run that none of the
    // game's missions can have recorded (foundation/RecordChecks.h) is refused (logged).
    int StoreRun(Session& s, int kind, std::string_view scene, game::MissionReplayBinaryString run);
    static constexpr int kKeptRunsPerPlayer = 3;

#define TAVIK_GAMESERVER_DECLARE(Name, Req, Resp) \
    Status Name(Session& s, const game::Req& rq, game::Resp& rp);
    TAVIK_NET_OPERATIONS_LOGIN(TAVIK_GAMESERVER_DECLARE)
    TAVIK_NET_OPERATIONS_MISSION(TAVIK_GAMESERVER_DECLARE)
#if TAVIK_NET_HAS_BOSS_RECORDS
    TAVIK_NET_BOSS_OPERATIONS(TAVIK_GAMESERVER_DECLARE)
#endif
    TAVIK_NET_OPERATIONS_ECONOMY(TAVIK_GAMESERVER_DECLARE)
    TAVIK_NET_OPERATIONS_BASE_ATTACK(TAVIK_GAMESERVER_DECLARE)
#undef TAVIK_GAMESERVER_DECLARE

private:
    const game::OtherConfig& other() const {
        return tables_->other();
    }
    const game::BattleSimulationConfig& bsn() const {
        return tables_->bsn();
    }

    // accounts
    std::optional<int> FindAccount(const game::HTTPLoginRequest& rq);
    bool CreateAccount(Session& s, const game::HTTPLoginRequest& rq);
    bool LoadSession(int gid, Session& s, std::string& error);
    bool LoadSession(StoredUser user, Session& s, std::string& error);
    void Refresh(Session& s);
    void UpdateChapters(ServerProfile& p);

    // currencies
    void RegenerateEnergy(ServerProfile& p, platform::DateTime now) const;
    bool SpendEnergy(Session& s, int cost);
    void AddBattlePoints(game::GamerInfo& g, int amount) const;
    int ClampReward(int amount) const;

    // missions
    Status StartStory(Session& s, const game::HTTPStartMissionRequest& rq, MissionDetails& m,
                      std::string& why);
    Status OpenMission(Session& s, const MissionDetails& m, game::HTTPStartMissionResponse& rp);
    int DrawChallengeMission(Session& s);
    // Ends the gid's open keys of that mode; how many it ended, or none when the store fails.
    std::optional<int> EndOpenKeys(int gid, game::MISSION_TYPE type);
    void RecordBaseAttack(Session& s, const MissionDetails& m, const game::HTTPEndMissionRequest& rq,
                          int gold);

    // stored records (RulesRecords.cpp): the checks of what is stored, and how long it stays
    int StoreCheckedRun(Session& s, int kind, std::string_view scene, game::MissionReplayBinaryString run);
    // Whether the map is one a base can be (logged when not): a map is stored only then.
    bool StorableMap(const game::BSNMapInfo& map) const;

    // base attack
    std::vector<game::BSNMapInfo> Maps(int gid);
    std::optional<game::BSNMapInfo> OwnMap(const Session& s, int mapId);
    std::optional<game::BSNMapInfo> DefendingMap(int gid);
    bool StoreMap(const game::BSNMapInfo& map);
    int CreateMap(int gid, int layout);
    std::vector<game::CuuThuInfo> RevengeList(const Session& s);
    std::optional<StoredRevenge> RevengeEntry(const Session& s, int targetGid);
    // The gold a defender holding `defenderGold` can lose to an attack (what a found base announces).
    int GoldAtStake(int defenderGold);

    std::string RandomHex(std::size_t bytes);
    int RandomInt(int lo, int hi);  // inclusive

    Store& store_;
    std::shared_ptr<const ServerTables> tables_;
    ServerOptions options_;
    game::LoginConfig loginConfig_;
    std::mt19937_64 rng_;
    std::array<std::uint8_t, 4096> randomPool_{};
    std::size_t randomUsed_ = randomPool_.size();
    // The memos hold the players of the last moments: a load of new accounts passes through them
    // and must not grow the server by every account it made.
    static constexpr std::size_t kRecentPlayers = 1024;
    ParseMemo<ServerProfile> profiles_{kRecentPlayers};
    ParseMemo<game::BSNMapInfo> maps_{kRecentPlayers};
    ParseMemo<MissionDetails, std::string> details_{1024};  // a start's details wait for its end
    // The base maps of recent players as Maps gives them, while the store's maps generation holds.
    struct MapList {
        std::uint64_t generation = 0;
        std::vector<game::BSNMapInfo> maps;
    };
    static constexpr std::size_t kMapListCapacity = kRecentPlayers;
    std::mutex mapListsMutex_;
    std::unordered_map<int, MapList> mapLists_;
    std::vector<WrittenProfile> written_;
    std::vector<std::string> notes_;
    // The last user data written for each recent player and its text up to the clock's value.
    struct UserText {
        game::HTTPUserInfo user;
        std::string head;
    };
    static constexpr std::size_t kUserTextCapacity = kRecentPlayers;
    std::mutex userTextsMutex_;
    std::unordered_map<int, std::shared_ptr<const UserText>> userTexts_;
};

}  // namespace gameserver
