#pragma once
// The server's SQLite store. Every statement is prepared with placeholders; nothing of a request
// is ever pasted into SQL text.
//
// Tables:
//   users       gid (the account number), the sign-in ids, the access token of the last login,
//               the rank points the opponent search filters on, and the profile as JSON
//   base_maps   each player's base maps (BSNMapInfo JSON) with their unit count
//   game_keys   every started mission: its key, owner, state (open, ended) and details as JSON;
//               only the open keys are indexed by owner (an ended one is looked up by its key)
//   replays     recorded runs: player-versus-player runs and base attacks, each until its expiry
//               (a base attack's also until its revenge entry goes)
//   revenge     revenge entries: who attacked whom, until when, with the attack's replay
//   boss_hits   boss fights: damage, time and rank
//   ad_claims   the request ids of watched-video claims (each accepted once)
//
// The store is not thread-safe by itself: callers hold Lock() for a whole request, inside one
// transaction (Begin / Commit / Rollback), so no update is lost between the serving threads.
// Statements are prepared once and kept for the store's life. Several servers may share one file:
// nothing read is kept across transactions but what the file's own change counter (SQLite's
// data_version) shows to be current (see mapsGeneration).
//
// A file store keeps its write-ahead log short on a thread of its own: after commits added
// `LogLimits::copyPages` pages to the log, that thread copies them into the database on a
// connection of its own while requests go on. Such a copy waits for the disk (it syncs the log and
// the database), so it runs without the lock; but the log starts afresh only once it is copied
// whole with no transaction open, which takes the lock. So only when the log holds
// `LogLimits::restartPages` pages does the thread take the lock, right after a copy, for the few
// pages written meanwhile; the next transaction then starts the log afresh. A commit never copies
// the log.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

class Store;

// One use of a prepared statement; bind from 1, read columns from 0. The statement comes from the
// store's cache and goes back to it, reset, when this ends (a second use of the same text while
// one is open gets a statement of its own).
class Statement {
public:
    Statement(Store& store, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& BindNull(int index);
    // True while a row is available; false at the end (or on an error, logged).
    bool Step();
    // Runs to completion; false on an error (logged).
    bool Run();
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool* busy_ = nullptr;  // the cache's flag of a borrowed statement; none for an own one
};

enum class IdKind { Device, Google, Apple, Facebook };

struct StoredUser {
    int gid = 0;
    std::string deviceId, googleId, appleId, facebookId;
    std::string accessToken;
    int rankPoints = 0;
    std::string profile;  // JSON
};

struct StoredMap {
    int id = 0;
    int gid = 0;
    int layout = 0;
    std::string data;  // BSNMapInfo JSON
};

enum class GameKeyState : int { Open = 0, Ended = 1 };

struct StoredGameKey {
    std::string key;
    int gid = 0;
    GameKeyState state = GameKeyState::Open;
    std::string data;  // the mission's details, JSON
};

struct StoredRevenge {
    int id = 0;
    int gid = 0;        // the list's owner (the attacked player)
    int targetGid = 0;  // the attacker
    std::int64_t removeTicks = 0;
    std::string data;  // CuuThuInfo JSON
    int replayId = 0;  // 0: none
};

struct StoredBossHit {
    int gid = 0;
    int loai = 0;
    int damage = 0;
    std::int64_t ticks = 0;
    std::string data;  // the fight's record, JSON
};

// How long a file store's write-ahead log grows (pages of 4 KB).
struct LogLimits {
    int copyPages = 1000;      // added pages that are copied into the database, while requests go on
    int restartPages = 16000;  // pages in the log at which it is started afresh (requests wait)
};

class Store {
public:
    // None (and why) when the database cannot be opened or set up.
    static std::unique_ptr<Store> Open(const std::string& path, std::string* error, LogLimits limits = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }
    // Times the checkpointer copied the whole log so that it started afresh (none for a store
    // without a log file).
    std::uint64_t checkpoints() const;
    // Bytes SQLite holds in this process (every store's pages and statements; an in-memory
    // database's rows are here too).
    static std::int64_t MemoryUsed();
    bool Begin();
    bool Commit();
    // Rolls the open transaction back; nothing when a failed statement ended it already.
    void Rollback();

    // ---- users
    std::optional<int> FindUser(IdKind kind, std::string_view id);
    // The new account's gid (0 on an error). The profile is written afterwards with SaveUser.
    int CreateUser();
    std::optional<StoredUser> LoadUser(int gid);
    // Writes the columns of `user` that differ from `before`, the row as last read or written
    // (an unchanged row writes nothing).
    bool SaveUser(const StoredUser& user, const StoredUser& before);
    // Accounts other than `excludeGid` with a base map holding units and rank points within
    // [minRank, maxRank]; at most `limit`, in gid order.
    std::vector<int> FindDefenders(int excludeGid, int minRank, int maxRank, int limit);

    // ---- base maps
    int InsertMap(int gid, int layout, int units, std::string_view data);
    bool SaveMap(int id, int units, std::string_view data);
    std::optional<StoredMap> LoadMap(int id);
    std::vector<StoredMap> ListMaps(int gid);
    // Changes whenever a base map may have changed: a map written, a transaction rolled back, or
    // a transaction of another connection to the file committed (seen at Begin).
    std::uint64_t mapsGeneration() const { return mapsGeneration_; }

    // ---- game keys
    bool InsertGameKey(const StoredGameKey& key);
    std::optional<StoredGameKey> LoadGameKey(std::string_view key);
    // The gid's most recent open key (of the highest number among its open keys); none when all
    // its missions ended.
    std::optional<StoredGameKey> LatestOpenGameKey(int gid);
    // The gid's open keys, oldest first.
    std::vector<StoredGameKey> OpenGameKeys(int gid);
    bool SaveGameKey(const StoredGameKey& key);
    // Open → ended, its details replaced by `data` (what an ended key still needs); false when the
    // key is not open (or not there).
    bool EndGameKey(std::string_view key, std::string_view data);

    // ---- replays (kind: 0 a player-versus-player run, 1 a base attack)
    // Kept until `expiresTicks` (RemoveExpired).
    int InsertReplay(int gid, int kind, std::string_view scene, std::string_view data, std::int64_t expiresTicks);
    // Removes the gid's replays of that kind but the newest `keep`.
    bool KeepNewestReplays(int gid, int kind, int keep);
    // Removes the replays expired at `nowTicks`, the revenge entries gone by then and their replays.
    bool RemoveExpired(std::int64_t nowTicks);
    std::optional<std::string> LoadReplay(int id);
    // Replay ids of that kind and scene set by others than `excludeGid` (all when it is 0),
    // newest first, at most `limit`.
    std::vector<std::pair<int, std::string>> ListReplays(int kind, int excludeGid, int limit);

    // ---- revenge entries
    int InsertRevenge(const StoredRevenge& entry);
    // The owner's entries still on the list at `nowTicks`, oldest first.
    std::vector<StoredRevenge> ListRevenge(int gid, std::int64_t nowTicks);
    // Removes the owner's entries of that attacker, and their replays.
    bool RemoveRevenge(int gid, int targetGid);

    // ---- boss fights
    bool InsertBossHit(const StoredBossHit& hit);
    std::vector<StoredBossHit> ListBossHits(int gid);
    // Fights of that kind since `sinceTicks`: how many, and how many dealt more than `damage`.
    int CountBossHits(int loai, std::int64_t sinceTicks);
    int CountBossHitsAbove(int loai, std::int64_t sinceTicks, int damage);

    // ---- watched-video claims: false when the id was already used
    bool InsertAdClaim(std::string_view uniqueId, int gid, std::int64_t ticks);

private:
    friend class Statement;
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Store() = default;
    bool Exec(const char* sql);
    // Adds the column to the table unless it has it (a file of an earlier version).
    bool AddColumn(const char* table, const char* column, const char* type);
    bool StartCheckpointer(const std::string& path, LogLimits limits, std::string* error);
    static int OnCommit(void* store, sqlite3* db, const char* name, int pages);
    void RunCheckpointer();
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, Cached, TextHash, std::equal_to<>> statements_;
    std::uint64_t mapsGeneration_ = 0;
    std::int64_t dataVersion_ = -1;  // the file's change counter as the last Begin saw it

    struct Checkpointer {
        sqlite3* db = nullptr;  // a connection of its own, used on its thread only
        std::thread thread;
        mutable std::mutex mutex;
        std::condition_variable wake;
        LogLimits limits;
        int logPages = 0;  // pages in the log after the last commit
        int copiedTo = 0;  // pages in the log when the last copy began
        bool due = false, stop = false;
        std::uint64_t done = 0;
    };
    std::unique_ptr<Checkpointer> checkpointer_;
};

}  // namespace gameserver
