/*
 * Keeps the game server's lasting data in one SQLite database and copies its write-ahead log into
 * the database file from a thread of its own. Store's methods borrow a prepared Statement from a
 * cache keyed by the SQL text, bind it, step it, and give it back when it goes out of scope.
 * Begin, Commit and Rollback put several such calls into one transaction and keep a generation
 * number that tells when remembered base maps are out of date. Each commit reports the log's
 * length to the checkpointer, which copies on a second connection and takes the store's lock only
 * for the last copy before the log starts afresh. The main connection has no mutex of its own, so
 * its users must take turns.
 */
#include "Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "SqliteMemory.h"
#include "engine/Log.h"

namespace gameserver {

// ---- Statement

namespace {

// The persistent flag tells SQLite that the statement will be kept for long. Null on failure; the
// Statement built on it then does nothing, and its Step and Run return false.
sqlite3_stmt* Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        engine::Log::Error("gameserver store: cannot prepare a statement: {}", sqlite3_errmsg(db));
        return nullptr;
    }
    return stmt;
}

}  // namespace

// The first use of an SQL text prepares it and keeps it in the cache. When the cached one is still
// in use, as with two live Statements of the same text, this one gets a private copy and busy_
// stays null, which tells the destructor to finalize it. busy_ points into the cache entry, so a
// Statement must not outlive its store.
Statement::Statement(Store& store, std::string_view sql) : db_(store.db_) {
    auto it = store.statements_.find(sql);
    if (it == store.statements_.end()) {
        sqlite3_stmt* stmt = Prepare(db_, sql);
        if (!stmt) return;
        it = store.statements_.emplace(std::string(sql), Store::Cached{stmt, false}).first;
    }
    if (!it->second.busy) {
        stmt_ = it->second.stmt;
        busy_ = &it->second.busy;
        *busy_ = true;
    } else {
        stmt_ = Prepare(db_, sql);
    }
}

Statement::~Statement() {
    if (!stmt_) return;
    if (busy_) {
        // The reset ends the read that a half-stepped SELECT holds open, which would otherwise
        // keep the log from being copied to its end. A reset alone keeps the bound values, so they
        // are cleared for the next borrower.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        *busy_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

// Parameters count from 1, as in ?1, while the columns of Int, Text and IsNull count from 0.
Statement& Statement::Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    if (stmt_)
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
    return *this;
}

// True only while a row is ready to read. The end of the rows and a failure both give false; only
// the log tells them apart.
bool Statement::Step() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        engine::Log::Error("gameserver store: a statement failed: {}", sqlite3_errmsg(db_));
    return false;
}

// For statements whose rows do not matter: steps past them to the end, so true means the statement
// ran to completion.
bool Statement::Run() {
    if (!stmt_) return false;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        engine::Log::Error("gameserver store: a statement failed: {}", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// Lets one Statement be bound and run again; values bound before are gone.
void Statement::Reset() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

std::int64_t Statement::Int(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Statement::Text(int column) const {
    if (!stmt_) return {};
    // The text is asked for before its length, because the first call may convert the value and
    // the second then counts the bytes of that form. The copy is needed since the pointer does not
    // outlast the next step or reset.
    const auto* p = sqlite3_column_text(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

bool Statement::IsNull(int column) const {
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// ---- Store

namespace {

// Runs at every opening, hence IF NOT EXISTS; a table already in the file keeps its old columns,
// which is why AddColumn follows. AUTOINCREMENT never hands out the id of a deleted row again, so
// a kept replay_id cannot come to mean another replay. The index game_keys_open holds only rows
// with state 0, so it stays small however many ended keys pile up.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  gid INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id TEXT NOT NULL DEFAULT '',
  google_id TEXT NOT NULL DEFAULT '',
  apple_id TEXT NOT NULL DEFAULT '',
  facebook_id TEXT NOT NULL DEFAULT '',
  access_token TEXT NOT NULL DEFAULT '',
  rank_points INTEGER NOT NULL DEFAULT 0,
  profile TEXT NOT NULL DEFAULT '{}'
);
CREATE INDEX IF NOT EXISTS users_device ON users(device_id);
CREATE INDEX IF NOT EXISTS users_google ON users(google_id);
CREATE INDEX IF NOT EXISTS users_apple ON users(apple_id);
CREATE INDEX IF NOT EXISTS users_facebook ON users(facebook_id);
CREATE TABLE IF NOT EXISTS base_maps (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gid INTEGER NOT NULL,
  layout INTEGER NOT NULL,
  units INTEGER NOT NULL DEFAULT 0,
  data TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS base_maps_gid ON base_maps(gid);
CREATE TABLE IF NOT EXISTS game_keys (
  key TEXT PRIMARY KEY,
  gid INTEGER NOT NULL,
  state INTEGER NOT NULL,
  data TEXT NOT NULL,
  seq INTEGER NOT NULL
);
DROP INDEX IF EXISTS game_keys_gid;
CREATE INDEX IF NOT EXISTS game_keys_open ON game_keys(gid, seq) WHERE state = 0;
CREATE TABLE IF NOT EXISTS replays (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gid INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  scene TEXT NOT NULL,
  data TEXT NOT NULL,
  expires INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS replays_kind ON replays(kind, id);
CREATE TABLE IF NOT EXISTS revenge (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gid INTEGER NOT NULL,
  target_gid INTEGER NOT NULL,
  remove_ticks INTEGER NOT NULL,
  data TEXT NOT NULL,
  replay_id INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS revenge_gid ON revenge(gid, target_gid);
CREATE INDEX IF NOT EXISTS revenge_remove ON revenge(remove_ticks);
CREATE TABLE IF NOT EXISTS boss_hits (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gid INTEGER NOT NULL,
  loai INTEGER NOT NULL,
  damage INTEGER NOT NULL,
  ticks INTEGER NOT NULL,
  data TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS boss_hits_gid ON boss_hits(gid);
CREATE INDEX IF NOT EXISTS boss_hits_loai ON boss_hits(loai, ticks);
CREATE TABLE IF NOT EXISTS ad_claims (
  unique_id TEXT PRIMARY KEY,
  gid INTEGER NOT NULL,
  ticks INTEGER NOT NULL
);
)sql";

// Set up after the columns that later versions added to older files.
constexpr const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS replays_expires ON replays(expires);
CREATE INDEX IF NOT EXISTS replays_gid ON replays(gid, kind, id);
)sql";

// A column name cannot be bound as a parameter, so each kind has its own text, and with it its own
// cached statement. The id columns are not unique; if several users share an id, the lowest gid
// wins.
const char* IdColumnQuery(IdKind kind) {
    switch (kind) {
        case IdKind::Device:
            return "SELECT gid FROM users WHERE device_id = ?1 ORDER BY gid LIMIT 1";
        case IdKind::Google:
            return "SELECT gid FROM users WHERE google_id = ?1 ORDER BY gid LIMIT 1";
        case IdKind::Apple:
            return "SELECT gid FROM users WHERE apple_id = ?1 ORDER BY gid LIMIT 1";
        case IdKind::Facebook:
            return "SELECT gid FROM users WHERE facebook_id = ?1 ORDER BY gid LIMIT 1";
    }
    // Reached only by a value outside the enum; matches no row.
    return "SELECT gid FROM users WHERE 0";
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& path, std::string* error, LogLimits limits) {
    // Must come before the first sqlite3_open_v2, which initializes SQLite; after that it refuses
    // a new allocator.
    UseSqliteMemory();
    std::unique_ptr<Store> store(new Store());
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &store->db_, flags, nullptr) != SQLITE_OK) {
        // SQLite normally gives a handle even when opening fails. The message is read from it, and
        // the store's destructor closes it on the way out.
        if (error) *error = std::string("cannot open the database: ") + sqlite3_errmsg(store->db_);
        return nullptr;
    }
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(store->db_, 2000);
    // The chain stops at the first failure. With WAL, readers and the copying thread can work
    // beside a writer; with NORMAL, a commit does not wait for the disk, so a power cut may lose
    // the last commits but leaves the database consistent.
    if (!store->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;") ||
        !store->Exec(kSchema) || !store->AddColumn("replays", "expires", "INTEGER NOT NULL DEFAULT 0") ||
        !store->Exec(kIndexes)) {
        if (error) *error = std::string("cannot set up the database: ") + sqlite3_errmsg(store->db_);
        return nullptr;
    }
    if (!store->StartCheckpointer(path, limits, error)) return nullptr;
    return store;
}

// The order matters: the thread ends first, since it uses both the store's lock and its own
// connection, and the statements are finalized before the close, which SQLite refuses while any
// are left. Do not destroy a store while holding its lock, as the thread may be waiting for it and
// the join would not return.
Store::~Store() {
    if (checkpointer_) {
        {
            // Set under the mutex, so that the thread cannot miss the wake between testing its
            // condition and going to sleep.
            std::lock_guard lock(checkpointer_->mutex);
            checkpointer_->stop = true;
        }
        checkpointer_->wake.notify_all();
        checkpointer_->thread.join();
        sqlite3_close(checkpointer_->db);
    }
    for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.stmt);
    if (db_) sqlite3_close(db_);
}

// ---- the checkpointer

bool Store::StartCheckpointer(const std::string& path, LogLimits limits, std::string* error) {
    {
        // Without a log, checkpointer_ stays null; the destructor and checkpoints() test for that.
        Statement mode(*this, "PRAGMA journal_mode");
        if (!mode.Step() || mode.Text(0) != "wal") return true;  // an in-memory store: no log file
    }
    // Held locally until its connection is open, so that a failure leaves checkpointer_ null and
    // the destructor does not join a thread that was never started.
    auto c = std::make_unique<Checkpointer>();
    if (sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        if (error) *error = std::string("cannot open the database twice: ") + sqlite3_errmsg(c->db);
        sqlite3_close(c->db);
        return false;
    }
    sqlite3_exec(c->db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Keeps 1 <= copyPages <= restartPages: limits of 0 and 0 become 1 and 1, and 1000 and 500
    // become 1000 and 1000.
    c->limits.copyPages = std::max(1, limits.copyPages);
    c->limits.restartPages = std::max(c->limits.copyPages, limits.restartPages);
    checkpointer_ = std::move(c);
    // Set only after checkpointer_, which OnCommit dereferences. A connection has one such hook,
    // and sqlite3_wal_autocheckpoint uses it too, so calling that later would switch this one off.
    sqlite3_wal_hook(db_, &Store::OnCommit, this);  // in place of SQLite's copy inside the commit
    checkpointer_->thread = std::thread([this] { RunCheckpointer(); });
    return true;
}

// Called on the committing thread with the number of pages now in the log. With copyPages 1000 and
// copiedTo 3000, a log of 3400 pages waits, and one of 4000 wakes the thread.
int Store::OnCommit(void* self, sqlite3*, const char*, int pages) {
    auto& c = *static_cast<Store*>(self)->checkpointer_;
    {
        std::lock_guard lock(c.mutex);
        if (pages < c.copiedTo) c.copiedTo = 0;  // the log started afresh
        c.logPages = pages;
        // While a copy is due or running, commits only record the new length. Any result but
        // SQLITE_OK would make the commit report an error although it took place.
        if (c.due || pages - c.copiedTo < c.limits.copyPages) return SQLITE_OK;
        c.due = true;
    }
    c.wake.notify_one();
    return SQLITE_OK;
}

// One round for each wake: a copy beside the running requests, up to three more if the log is long
// and still growing, then a last one under the store's lock. The checkpointer's mutex guards the
// counters only and is released during each copy, so commits are not held up by the disk.
void Store::RunCheckpointer() {
    auto& c = *checkpointer_;
    auto copy = [&] {
        // PASSIVE copies what it can without waiting for readers or writers. Busy means that
        // another checkpoint is running; it is not logged, and the round ends without a restart.
        const int rc = sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            engine::Log::Error("gameserver store: cannot copy the log into the database: {}",
                               sqlite3_errmsg(c.db));
        return rc == SQLITE_OK;
    };
    std::unique_lock lock(c.mutex);
    while (true) {
        c.wake.wait(lock, [&] { return c.due || c.stop; });
        if (c.stop) return;
        // Noted before the copy, so pages committed while it runs count as not yet copied.
        c.copiedTo = c.logPages;
        lock.unlock();
        // The pages are copied while requests go on. Once the log is long, the few written
        // meanwhile are copied with no transaction open, so that the whole log is in the database
        // and the next transaction writes it from its start.
        bool copied = copy();
        bool restart = false;
        // Before the log starts afresh, copies while requests go on leave only the pages of the
        // last few milliseconds for the copy that holds them up (each copy waits for the disk).
        for (int pass = 0; copied; ++pass) {
            lock.lock();
            restart = c.logPages >= c.limits.restartPages;
            // With copyPages 1000 and a log past restartPages, 200 pages added since the last copy
            // bring another pass (200 > 125), while 100 end the loop. Passes 0 to 2 may ask for
            // one more, so a steady stream of writes cannot keep the loop going.
            const bool again = restart && pass < 3 && c.logPages - c.copiedTo > c.limits.copyPages / 8;
            if (again) c.copiedTo = c.logPages;
            lock.unlock();
            if (!again) break;
            copied = copy();
        }
        if (restart && copied) {
            // The checkpointer's mutex must not be held here: a committing thread that has the
            // store's lock takes that mutex in OnCommit, and the opposite order could lock both
            // threads up.
            auto storeLock = Lock();
            copied = copy();
        }
        lock.lock();
        // Cleared only at the end of the round, so commits do not ask for a second one meanwhile.
        c.due = false;
        if (restart && copied) ++c.done;
    }
}

// Counts only the rounds that ended with a successful copy under the store's lock, not the
// ordinary ones; 0 for a store without a log.
std::uint64_t Store::checkpoints() const {
    if (!checkpointer_) return 0;
    std::lock_guard lock(checkpointer_->mutex);
    return checkpointer_->done;
}

// SQLite's count for the whole process, all its connections together, not for this store alone.
std::int64_t Store::MemoryUsed() {
    return sqlite3_memory_used();
}

// Runs several statements parted by semicolons and stops at the first that fails, with the earlier
// ones kept unless a transaction is open. SQLite allocates the message, so sqlite3_free must
// release it.
bool Store::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        engine::Log::Error("gameserver store: {}", message ? message : "statement failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Does nothing when the column is there, so it can run at every opening. The names go into the SQL
// as they are and must be fixed ones from the code; a NOT NULL type needs a default for the rows
// already in the table.
bool Store::AddColumn(const char* table, const char* column, const char* type) {
    Statement info(*this, std::string("PRAGMA table_info(") + table + ")");
    while (info.Step())
        if (info.Text(1) == column) return true;
    return Exec((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str());
}

bool Store::Begin() {
    // IMMEDIATE takes the write lock at the start, so what the transaction reads cannot be changed
    // by another connection before it writes.
    if (!Statement(*this, "BEGIN IMMEDIATE").Run()) return false;
    // Another server on the same file may have committed since this one's last transaction: what
    // this one keeps of the base maps is then older than the file.
    Statement version(*this, "PRAGMA data_version");
    // data_version moves when another connection commits, not on this one's own writes. Read
    // inside the transaction, it cannot change again before the work is done: 5 after 5 keeps the
    // generation, 6 after 5 raises it.
    if (version.Step()) {
        const std::int64_t seen = version.Int(0);
        if (seen != dataVersion_) ++mapsGeneration_;
        dataVersion_ = seen;
    }
    return true;
}
// The log hook runs within this call. After a false the transaction may still be open; Rollback
// handles either case.
bool Store::Commit() {
    return Statement(*this, "COMMIT").Run();
}
void Store::Rollback() {
    // Maps written in the transaction are undone, so anything remembered from them is wrong, also
    // when SQLite has already rolled back by itself.
    ++mapsGeneration_;
    // A failed write (a full disk, say) may have rolled the transaction back already.
    if (sqlite3_get_autocommit(db_)) return;
    Statement(*this, "ROLLBACK").Run();
}

// ---- users

std::optional<int> Store::FindUser(IdKind kind, std::string_view id) {
    // An unset id is stored as '', so an empty one would match users who have none.
    if (id.empty()) return std::nullopt;
    Statement s(*this, IdColumnQuery(kind));
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return static_cast<int>(s.Int(0));
}

// The other columns take their defaults. 0 means failure, since gids start at 1.
int Store::CreateUser() {
    Statement s(*this, "INSERT INTO users (profile) VALUES ('{}')");
    if (!s.Run()) return 0;
    // The row id belongs to the connection, so it must be read before any other insert.
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

std::optional<StoredUser> Store::LoadUser(int gid) {
    Statement s(*this,
                "SELECT gid, device_id, google_id, apple_id, facebook_id, access_token, rank_points, profile "
                "FROM users WHERE gid = ?1");
    s.Bind(1, gid);
    if (!s.Step()) return std::nullopt;
    StoredUser u;
    // The column numbers follow the SELECT list above; change the two together.
    u.gid = static_cast<int>(s.Int(0));
    u.deviceId = s.Text(1);
    u.googleId = s.Text(2);
    u.appleId = s.Text(3);
    u.facebookId = s.Text(4);
    u.accessToken = s.Text(5);
    u.rankPoints = static_cast<int>(s.Int(6));
    u.profile = s.Text(7);
    return u;
}

// Compares with the row as it was before and writes only what the change calls for; with no
// difference it returns true without touching the database. When a write is needed, a missing gid
// gives false, as no row is changed.
bool Store::SaveUser(const StoredUser& u, const StoredUser& before) {
    const bool ids = u.deviceId != before.deviceId || u.googleId != before.googleId ||
                     u.appleId != before.appleId || u.facebookId != before.facebookId ||
                     u.rankPoints != before.rankPoints;
    if (ids) {
        // One statement for the whole row: the ids' indexes are written only when they may change.
        Statement s(*this,
                    "UPDATE users SET device_id = ?2, google_id = ?3, apple_id = ?4, facebook_id = ?5, "
                    "rank_points = ?6, access_token = ?7, profile = ?8 WHERE gid = ?1");
        s.Bind(1, u.gid).Bind(2, u.deviceId).Bind(3, u.googleId).Bind(4, u.appleId).Bind(5, u.facebookId);
        s.Bind(6, u.rankPoints).Bind(7, u.accessToken).Bind(8, u.profile);
        return s.Run() && sqlite3_changes(db_) == 1;
    }
    if (u.accessToken != before.accessToken || u.profile != before.profile) {
        Statement s(*this, "UPDATE users SET access_token = ?2, profile = ?3 WHERE gid = ?1");
        s.Bind(1, u.gid).Bind(2, u.accessToken).Bind(3, u.profile);
        if (!s.Run() || sqlite3_changes(db_) != 1) return false;
    }
    return true;
}

// The join gives one row for each map with units, so DISTINCT keeps a user with three such maps
// from appearing three times. Both rank limits are included, and the lowest gids come first.
std::vector<int> Store::FindDefenders(int excludeGid, int minRank, int maxRank, int limit) {
    Statement s(
        *this,
        "SELECT DISTINCT u.gid FROM users u JOIN base_maps m ON m.gid = u.gid "
        "WHERE u.gid <> ?1 AND m.units > 0 AND u.rank_points BETWEEN ?2 AND ?3 ORDER BY u.gid LIMIT ?4");
    s.Bind(1, excludeGid).Bind(2, minRank).Bind(3, maxRank).Bind(4, limit);
    std::vector<int> out;
    while (s.Step()) out.push_back(static_cast<int>(s.Int(0)));
    return out;
}

// ---- base maps

int Store::InsertMap(int gid, int layout, int units, std::string_view data) {
    // Raised before the write and even if it fails: a needless reload costs little, a stale map
    // would be wrong.
    ++mapsGeneration_;
    Statement s(*this, "INSERT INTO base_maps (gid, layout, units, data) VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, gid).Bind(2, layout).Bind(3, units).Bind(4, data);
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

// Owner and layout stay as inserted. FindDefenders filters on units and does not look into data,
// so the two must be saved in step. False when no map has this id.
bool Store::SaveMap(int id, int units, std::string_view data) {
    ++mapsGeneration_;
    Statement s(*this, "UPDATE base_maps SET units = ?2, data = ?3 WHERE id = ?1");
    s.Bind(1, id).Bind(2, units).Bind(3, data);
    return s.Run() && sqlite3_changes(db_) == 1;
}

std::optional<StoredMap> Store::LoadMap(int id) {
    Statement s(*this, "SELECT id, gid, layout, data FROM base_maps WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return StoredMap{static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)),
                     s.Text(3)};
}

std::vector<StoredMap> Store::ListMaps(int gid) {
    Statement s(*this, "SELECT id, gid, layout, data FROM base_maps WHERE gid = ?1 ORDER BY id");
    s.Bind(1, gid);
    std::vector<StoredMap> out;
    while (s.Step())
        out.push_back(
            {static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), s.Text(3)});
    return out;
}

// ---- game keys

bool Store::InsertGameKey(const StoredGameKey& k) {
    // The number follows the owner's open keys, read in this transaction: right also when other
    // servers add keys to the same file.
    Statement s(*this,
                "INSERT INTO game_keys (key, gid, state, data, seq) VALUES (?1, ?2, ?3, ?4, "
                "(SELECT IFNULL(MAX(seq), 0) + 1 FROM game_keys WHERE gid = ?2 AND state = 0))");
    // With open keys numbered 1 and 2 the new one gets 3; with none open the numbers start at 1
    // again. A key that exists already breaks the primary key and gives false.
    s.Bind(1, k.key).Bind(2, k.gid).Bind(3, static_cast<int>(k.state)).Bind(4, k.data);
    return s.Run();
}

std::optional<StoredGameKey> Store::LoadGameKey(std::string_view key) {
    Statement s(*this, "SELECT key, gid, state, data FROM game_keys WHERE key = ?1");
    s.Bind(1, key);
    if (!s.Step()) return std::nullopt;
    return StoredGameKey{s.Text(0), static_cast<int>(s.Int(1)), static_cast<GameKeyState>(s.Int(2)),
                         s.Text(3)};
}

// The literal state = 0 lets SQLite use the partial index game_keys_open, whose order (gid, seq)
// gives the newest key without a sort; a bound state would not match it.
std::optional<StoredGameKey> Store::LatestOpenGameKey(int gid) {
    Statement s(
        *this,
        "SELECT key, gid, state, data FROM game_keys WHERE gid = ?1 AND state = 0 ORDER BY seq DESC LIMIT 1");
    s.Bind(1, gid);
    if (!s.Step()) return std::nullopt;
    return StoredGameKey{s.Text(0), static_cast<int>(s.Int(1)), static_cast<GameKeyState>(s.Int(2)),
                         s.Text(3)};
}

std::vector<StoredGameKey> Store::OpenGameKeys(int gid) {
    Statement s(*this,
                "SELECT key, gid, state, data FROM game_keys WHERE gid = ?1 AND state = 0 ORDER BY seq");
    s.Bind(1, gid);
    std::vector<StoredGameKey> out;
    while (s.Step())
        out.push_back(
            {s.Text(0), static_cast<int>(s.Int(1)), static_cast<GameKeyState>(s.Int(2)), s.Text(3)});
    return out;
}

// Writes whatever state it is given; EndGameKey is the guarded way to end a key.
bool Store::SaveGameKey(const StoredGameKey& k) {
    Statement s(*this, "UPDATE game_keys SET state = ?2, data = ?3 WHERE key = ?1");
    s.Bind(1, k.key).Bind(2, static_cast<int>(k.state)).Bind(3, k.data);
    return s.Run() && sqlite3_changes(db_) == 1;
}

// The test of state = 0 lets a key end only once: a second call changes no row, returns false and
// leaves the first call's data in place.
bool Store::EndGameKey(std::string_view key, std::string_view data) {
    Statement s(*this, "UPDATE game_keys SET state = 1, data = ?2 WHERE key = ?1 AND state = 0");
    s.Bind(1, key).Bind(2, data);
    return s.Run() && sqlite3_changes(db_) == 1;
}

// ---- replays

int Store::InsertReplay(int gid, int kind, std::string_view scene, std::string_view data,
                        std::int64_t expiresTicks) {
    Statement s(*this, "INSERT INTO replays (gid, kind, scene, data, expires) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, gid).Bind(2, kind).Bind(3, scene).Bind(4, data).Bind(5, expiresTicks);
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

bool Store::KeepNewestReplays(int gid, int kind, int keep) {
    Statement s(*this,
                "DELETE FROM replays WHERE gid = ?1 AND kind = ?2 AND id NOT IN "
                "(SELECT id FROM replays WHERE gid = ?1 AND kind = ?2 ORDER BY id DESC LIMIT ?3)");
    // With ids 4, 7, 9 and 12 and a keep of 3, only 4 is deleted. A negative LIMIT means no limit
    // in SQLite and would keep them all, so it is raised to 0, which deletes them all.
    s.Bind(1, gid).Bind(2, kind).Bind(3, std::max(0, keep));
    return s.Run();
}

// The replays go first, because their subquery finds them through the revenge entries that the
// second statement deletes. The two are separate statements, so they need a transaction around
// them to take effect together. Replays stored without an expiry hold 0 and count as expired.
bool Store::RemoveExpired(std::int64_t nowTicks) {
    Statement replays(*this,
                      "DELETE FROM replays WHERE expires <= ?1 OR id IN "
                      "(SELECT replay_id FROM revenge WHERE remove_ticks <= ?1 AND replay_id <> 0)");
    replays.Bind(1, nowTicks);
    if (!replays.Run()) return false;
    Statement revenge(*this, "DELETE FROM revenge WHERE remove_ticks <= ?1");
    revenge.Bind(1, nowTicks);
    return revenge.Run();
}

std::optional<std::string> Store::LoadReplay(int id) {
    Statement s(*this, "SELECT data FROM replays WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Newest first, without the replays of excludeGid. Only the scene is read here; LoadReplay fetches
// the data of one.
std::vector<std::pair<int, std::string>> Store::ListReplays(int kind, int excludeGid, int limit) {
    Statement s(*this,
                "SELECT id, scene FROM replays WHERE kind = ?1 AND gid <> ?2 ORDER BY id DESC LIMIT ?3");
    s.Bind(1, kind).Bind(2, excludeGid).Bind(3, limit);
    std::vector<std::pair<int, std::string>> out;
    while (s.Step()) out.emplace_back(static_cast<int>(s.Int(0)), s.Text(1));
    return out;
}

// ---- revenge

int Store::InsertRevenge(const StoredRevenge& e) {
    Statement s(
        *this,
        "INSERT INTO revenge (gid, target_gid, remove_ticks, data, replay_id) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, e.gid).Bind(2, e.targetGid).Bind(3, e.removeTicks).Bind(4, e.data).Bind(5, e.replayId);
    if (!s.Run()) return 0;
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

// The counterpart of the <= in RemoveExpired: at nowTicks 100 an entry with remove_ticks 100 is
// already hidden, and one with 101 is listed.
std::vector<StoredRevenge> Store::ListRevenge(int gid, std::int64_t nowTicks) {
    Statement s(*this,
                "SELECT id, gid, target_gid, remove_ticks, data, replay_id FROM revenge "
                "WHERE gid = ?1 AND remove_ticks > ?2 ORDER BY id");
    s.Bind(1, gid).Bind(2, nowTicks);
    std::vector<StoredRevenge> out;
    while (s.Step())
        out.push_back({static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)),
                       s.Int(3), s.Text(4), static_cast<int>(s.Int(5))});
    return out;
}

bool Store::RemoveRevenge(int gid, int targetGid) {
    // The entries' replays go with them.
    Statement replays(*this,
                      "DELETE FROM replays WHERE id IN "
                      "(SELECT replay_id FROM revenge WHERE gid = ?1 AND target_gid = ?2 AND replay_id <> 0)");
    replays.Bind(1, gid).Bind(2, targetGid);
    if (!replays.Run()) return false;
    Statement s(*this, "DELETE FROM revenge WHERE gid = ?1 AND target_gid = ?2");
    s.Bind(1, gid).Bind(2, targetGid);
    // The count is that of the last statement, so it tells of revenge entries and not of replays;
    // false when there was no entry to remove.
    return s.Run() && sqlite3_changes(db_) > 0;
}

// ---- boss fights

bool Store::InsertBossHit(const StoredBossHit& h) {
    Statement s(*this, "INSERT INTO boss_hits (gid, loai, damage, ticks, data) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, h.gid).Bind(2, h.loai).Bind(3, h.damage).Bind(4, h.ticks).Bind(5, h.data);
    return s.Run();
}

// The newest 50 hits, by id.
std::vector<StoredBossHit> Store::ListBossHits(int gid) {
    Statement s(
        *this,
        "SELECT gid, loai, damage, ticks, data FROM boss_hits WHERE gid = ?1 ORDER BY id DESC LIMIT 50");
    s.Bind(1, gid);
    std::vector<StoredBossHit> out;
    while (s.Step())
        out.push_back({static_cast<int>(s.Int(0)), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)),
                       s.Int(3), s.Text(4)});
    return out;
}

// Counts hits, not players, including those exactly at sinceTicks. A failed query also gives 0.
int Store::CountBossHits(int loai, std::int64_t sinceTicks) {
    Statement s(*this, "SELECT COUNT(*) FROM boss_hits WHERE loai = ?1 AND ticks >= ?2");
    s.Bind(1, loai).Bind(2, sinceTicks);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

// Strictly above: among hits of 500, 300, 300 and 100, a damage of 300 gives 1, so equal hits get
// the same count.
int Store::CountBossHitsAbove(int loai, std::int64_t sinceTicks, int damage) {
    Statement s(*this, "SELECT COUNT(*) FROM boss_hits WHERE loai = ?1 AND ticks >= ?2 AND damage > ?3");
    s.Bind(1, loai).Bind(2, sinceTicks).Bind(3, damage);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

// ---- watched-video claims

bool Store::InsertAdClaim(std::string_view uniqueId, int gid, std::int64_t ticks) {
    // A unique_id seen before is ignored without an error, so the change count alone shows whether
    // the claim is new. The first claim keeps its gid, and a repeated one gives false, as a
    // failure does.
    Statement s(*this, "INSERT OR IGNORE INTO ad_claims (unique_id, gid, ticks) VALUES (?1, ?2, ?3)");
    s.Bind(1, uniqueId).Bind(2, gid).Bind(3, ticks);
    return s.Run() && sqlite3_changes(db_) == 1;
}

}  // namespace gameserver
