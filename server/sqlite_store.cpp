// The embedded store: one SQLite file in WAL mode, so readers go on while a post writes.
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "server/pool.hpp"
#include "server/schema.hpp"
#include "server/store_common.hpp"

namespace sextet::server {
namespace {

enum Q : int {
    kPlayerGet, kPlayerCreate, kPlayerName, kSeqBump, kRecordKey, kRecordInsert, kRecordUpdate, kCountAdd,
    kTop, kRecord, kBetter, kWorse, kRankLevel, kSavepoint, kRelease, kRollbackTo, kQueryCount
};

// Constant text; every value a request brings is bound to a parameter.
constexpr std::array<const char*, kQueryCount> kSql = {
    "SELECT salt, secret_hash FROM players WHERE id = ?1",
    "INSERT INTO players (id, salt, secret_hash, name, created) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (id) DO NOTHING",
    "UPDATE players SET name = ?2 WHERE id = ?1",
    "UPDATE players SET last_seq = ?2 WHERE id = ?1 AND last_seq < ?2",
    "SELECT rkey FROM records WHERE board = ?1 AND period = ?2 AND player = ?3",
    "INSERT INTO records (board, period, player, score, rkey, neg_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    "UPDATE records SET score = ?4, rkey = ?5, neg_at = ?6 WHERE board = ?1 AND period = ?2 AND player = ?3",
    "INSERT INTO rank_counts (board, period, level, node, n) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (board, period, level, node) DO UPDATE SET n = n + excluded.n",
    "SELECT r.player, p.name, r.score, r.neg_at, r.rkey FROM records r JOIN players p ON p.id = r.player "
    "WHERE r.board = ?1 AND r.period = ?2 ORDER BY r.rkey DESC, r.neg_at DESC, r.player DESC LIMIT ?3",
    "SELECT r.player, p.name, r.score, r.neg_at, r.rkey FROM records r JOIN players p ON p.id = r.player "
    "WHERE r.board = ?1 AND r.period = ?2 AND r.player = ?3",
    "SELECT r.player, p.name, r.score, r.neg_at, r.rkey FROM records r JOIN players p ON p.id = r.player "
    "WHERE r.board = ?1 AND r.period = ?2 AND (r.rkey, r.neg_at, r.player) > (?3, ?4, ?5) "
    "ORDER BY r.rkey ASC, r.neg_at ASC, r.player ASC LIMIT ?6",
    "SELECT r.player, p.name, r.score, r.neg_at, r.rkey FROM records r JOIN players p ON p.id = r.player "
    "WHERE r.board = ?1 AND r.period = ?2 AND (r.rkey, r.neg_at, r.player) < (?3, ?4, ?5) "
    "ORDER BY r.rkey DESC, r.neg_at DESC, r.player DESC LIMIT ?6",
    "SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = ?1 AND period = ?2 AND level = ?3 "
    "AND node BETWEEN ?4 AND ?5",
    "SAVEPOINT post",
    "RELEASE post",
    "ROLLBACK TO post",
};

// Frames in the write-ahead log past which the checkpointer copies them into the database.
constexpr int kCheckpointFrames = 1000;
// A log this long (1 GB) is copied to its end with posts held back, so that it starts again.
// That copy waits for the disk (up to a few hundred milliseconds on a busy one), so it is kept
// for a log that posts without a pause never let restart by itself (minutes at 2,000 a
// second), and for a moment when no post is waiting.
constexpr int kRestartFrames = 262144;
// Posts written in one transaction at most; more wait for the next.
constexpr std::size_t kMaxBatch = 256;
// The database file grows this much at a time rather than a page at a time.
constexpr int kGrowthBytes = 4 << 20;

class Conn {
public:
    explicit Conn(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, 10000);
        // WAL: readers never wait for the writer. NORMAL syncs the log at checkpoints only: a
        // commit survives the server's crash or kill, while a power cut or a crash of the
        // machine may lose the posts since the last checkpoint (never the file's consistency).
        exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
        // 32 MB of cache a connection. The file is read, not mapped: each growth of a mapped file
        // unmapped and mapped it again in every connection (up to 1 GB each), which cost more
        // than the copies it saves (posts at most 7,000 to 9,700 a second mapped, 12,500 read).
        exec("PRAGMA cache_size = -32768; PRAGMA mmap_size = 0");
        int growth = kGrowthBytes;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_CHUNK_SIZE, &growth);
    }
    ~Conn() {
        for (auto* s : stmts_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw StoreError("sqlite: " + why);
        }
    }
    sqlite3_stmt* statement(Q q) {
        if (!stmts_[q] && sqlite3_prepare_v3(db_, kSql[q], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[q], nullptr) != SQLITE_OK)
            fail();
        return stmts_[q];
    }
    [[noreturn]] void fail() { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_)); }
    int changes() const { return sqlite3_changes(db_); }
    sqlite3* db() { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, kQueryCount> stmts_{};
};

// One run of a prepared statement; reset and cleared when it goes.
class Run {
public:
    Run(Conn& c, Q q) : conn_(c), s_(c.statement(q)) {}
    ~Run() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Run& bind(int i, std::int64_t v) { return check(sqlite3_bind_int64(s_, i, v)); }
    Run& bind(int i, std::string_view v) { return check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT)); }
    Run& blob(int i, std::string_view v) { return check(sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT)); }
    bool row() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) conn_.fail();
        return false;
    }
    std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
    std::string text(int col) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

private:
    Run& check(int rc) {
        if (rc != SQLITE_OK) conn_.fail();
        return *this;
    }
    Conn& conn_;
    sqlite3_stmt* s_;
};

Entry readEntry(Run& r) {
    Entry e;
    e.player = r.text(0);
    e.name = r.text(1);
    e.score = r.integer(2);
    e.at = -r.integer(3);
    e.key = r.integer(4);
    return e;
}

class Transaction {
public:
    explicit Transaction(Conn& c) : c_(c) { c_.exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (open_) sqlite3_exec(c_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        c_.exec("COMMIT");
        open_ = false;
    }

private:
    Conn& c_;
    bool open_ = true;
};

class SqliteStore final : public Store {
public:
    SqliteStore(const std::string& path, int connections)
        // A private in-memory database exists once per connection: keep to one.
        : pool_(path == ":memory:" ? 1 : connections, [this, path] {
              auto c = std::make_unique<Conn>(path);
              // In place of SQLite's own checkpoint, which the commit that fills the log runs.
              if (path != ":memory:") sqlite3_wal_hook(c->db(), onCommit, this);
              return c;
          }) {
        // Its connection is opened here, before any other: a new file's first connections turn
        // it to WAL, which one of two doing so at once is refused ("database is locked").
        if (path != ":memory:")
            checkpointer_ = std::thread([this, c = std::make_shared<Conn>(path)] { checkpoints(*c); });
    }
    ~SqliteStore() override {
        {
            std::lock_guard lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWanted_.notify_one();
        if (checkpointer_.joinable()) checkpointer_.join();
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void prepare(const BoardSet& boards) override {
        auto c = pool_.take();
        migrate(*c);
        for (const auto& [id, b] : boards.all()) alignCounts(*c, b);
    }

    int schemaVersion() override {
        auto c = pool_.take();
        return version(*c);
    }

    std::optional<PlayerAuth> player(const std::string& id) override {
        auto c = pool_.take();
        Run r(*c, kPlayerGet);
        r.bind(1, id);
        if (!r.row()) return std::nullopt;
        return PlayerAuth{r.text(0), r.text(1)};
    }

    bool createPlayer(const std::string& id, const PlayerAuth& auth, const std::string& name, std::int64_t at) override {
        auto c = pool_.take();
        std::lock_guard writing(writer_);
        Run r(*c, kPlayerCreate);
        r.bind(1, id).blob(2, auth.salt).blob(3, auth.hash).bind(4, name).bind(5, at);
        r.row();
        const bool made = c->changes() == 1;
        noteLogSize();   // a new player's commit grows the log as a post's does
        return made;
    }

    void setName(const std::string& id, const std::string& name) override {
        auto c = pool_.take();
        std::lock_guard writing(writer_);
        Run r(*c, kPlayerName);
        r.bind(1, id).bind(2, name);
        r.row();
    }

    // Posts that arrive while one transaction is being written wait and go in the next one
    // together (group commit): the first of them writes the whole batch, each in a savepoint
    // of its own, so one commit serves many posts and a failing post undoes only itself.
    PostOutcome post(const ScorePost& p) override {
        Pending me{&p, {}, nullptr, false};
        std::unique_lock lock(queueMutex_);
        queue_.push_back(&me);
        while (!me.done) {
            if (writing_) {
                written_.wait(lock);
                continue;
            }
            writing_ = true;
            const auto n = static_cast<std::ptrdiff_t>(std::min(queue_.size(), kMaxBatch));
            std::vector<Pending*> batch(queue_.begin(), queue_.begin() + n);
            queue_.erase(queue_.begin(), queue_.begin() + n);
            lock.unlock();
            writeBatch(batch);
            lock.lock();
            for (auto* b : batch) b->done = true;
            writing_ = false;
            written_.notify_all();
        }
        if (me.error) std::rethrow_exception(me.error);
        return me.out;
    }

    std::vector<Entry> top(const Board& b, std::int64_t period, int n) override {
        auto c = pool_.take();
        Run r(*c, kTop);
        r.bind(1, b.id).bind(2, period).bind(3, n);
        std::vector<Entry> out;
        while (r.row()) out.push_back(readEntry(r));
        rankTop(out);
        return out;
    }

    std::optional<Entry> record(const Board& b, std::int64_t period, const std::string& player) override {
        auto c = pool_.take();
        std::optional<Entry> e;
        {
            Run r(*c, kRecord);
            r.bind(1, b.id).bind(2, period).bind(3, player);
            if (r.row()) e = readEntry(r);
        }
        if (e) e->rank = rank(*c, b, period, e->key);
        return e;
    }

    std::vector<Entry> neighbours(const Board& b, std::int64_t period, const Entry& e, int n, bool better) override {
        auto c = pool_.take();
        std::vector<Entry> out;
        {
            Run r(*c, better ? kBetter : kWorse);
            r.bind(1, b.id).bind(2, period).bind(3, e.key).bind(4, -e.at).bind(5, e.player).bind(6, n);
            while (r.row()) out.push_back(readEntry(r));
        }
        return out;
    }

    std::int64_t rankOf(const Board& b, std::int64_t period, std::int64_t key) override {
        auto c = pool_.take();
        return rank(*c, b, period, key);
    }

private:
    struct Pending {
        const ScorePost* post;
        PostOutcome out;
        std::exception_ptr error;
        bool done;
    };

    void writeBatch(const std::vector<Pending*>& batch) {
        try {
            auto c = pool_.take();
            // One writer at a time in this process: SQLite's own busy wait sleeps for milliseconds.
            std::lock_guard writing(writer_);
            Transaction t(*c);
            for (auto* p : batch) {
                Run(*c, kSavepoint).row();
                try {
                    p->out = apply(*c, *p->post);
                } catch (...) {
                    p->error = std::current_exception();
                    Run(*c, kRollbackTo).row();
                }
                Run(*c, kRelease).row();
            }
            t.commit();
        } catch (...) {
            // Nothing of the batch was kept: each of its posts fails as the transaction did.
            for (auto* p : batch) p->error = std::current_exception();
        }
        noteLogSize();
    }

    static PostOutcome apply(Conn& c, const ScorePost& p) {
        PostOutcome out;
        {
            Run bump(c, kSeqBump);
            bump.bind(1, p.player).bind(2, p.seq);
            bump.row();
        }
        if (c.changes() == 0) {
            out.duplicate = true;
            return out;   // nothing was changed
        }
        std::vector<CountChange> changes;
        out.allTimeImproved = best(c, p, kAllTime, changes);
        out.weeklyImproved = best(c, p, p.week, changes);
        sortChanges(changes);
        for (const auto& ch : changes) {
            Run r(c, kCountAdd);
            r.bind(1, p.board->id).bind(2, ch.period).bind(3, ch.level).bind(4, ch.node).bind(5, ch.delta);
            r.row();
        }
        return out;
    }

    // Checkpoints run on a thread of their own, so no post waits while the log is copied
    // into the database and synced; a commit only says how long the log has grown.
    static int onCommit(void* self, sqlite3*, const char*, int frames) {
        static_cast<SqliteStore*>(self)->logFrames_.store(frames, std::memory_order_relaxed);
        return SQLITE_OK;
    }
    // Asked for once the log has grown by kCheckpointFrames since the last checkpoint, not on
    // every commit while it is long: the log starts again from its beginning only when a
    // transaction begins after a complete checkpoint and before the next, and back-to-back
    // checkpoints would leave it no such moment, so the log (and every read of it) grew on.
    void noteLogSize() {
        const int frames = logFrames_.load(std::memory_order_relaxed);
        int copied = copiedFrames_.load(std::memory_order_relaxed);
        if (frames < copied) copiedFrames_.store(copied = 0, std::memory_order_relaxed);   // started again
        if (frames - copied < kCheckpointFrames) return;
        {
            std::lock_guard lock(checkpointMutex_);
            checkpointDue_ = true;
        }
        checkpointWanted_.notify_one();
    }
    bool idle() {
        std::lock_guard lock(queueMutex_);
        return queue_.empty() && !writing_;
    }
    void checkpoints(Conn& c) {
        std::unique_lock lock(checkpointMutex_);
        for (;;) {
            checkpointWanted_.wait_for(lock, std::chrono::seconds(1), [&] { return checkpointDue_ || stopping_; });
            if (stopping_) return;
            checkpointDue_ = false;
            lock.unlock();
            // PASSIVE: copies what no reader still needs and never waits for a writer or a reader.
            int frames = 0, copied = 0;
            sqlite3_wal_checkpoint_v2(c.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
            if (frames >= kRestartFrames && idle()) {
                // The log starts again from its beginning only when a transaction begins with
                // every frame copied, which under steady posts never happens by itself: the
                // few frames written during the copy are copied with posts held back.
                std::lock_guard writing(writer_);
                sqlite3_wal_checkpoint_v2(c.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
            }
            copiedFrames_.store(std::max(0, frames), std::memory_order_relaxed);
            lock.lock();
        }
    }

    static int version(Conn& c) {
        c.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c.db(), "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", -1, &s, nullptr) != SQLITE_OK)
            c.fail();
        const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
        sqlite3_finalize(s);
        return v;
    }

    static void migrate(Conn& c) {
        Transaction t(c);
        const int have = version(c);
        for (const auto& m : migrations()) {
            if (m.version <= have) continue;
            c.exec(m.sqlite);
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(c.db(), "INSERT INTO schema_migrations (version, applied) VALUES (?1, unixepoch())", -1,
                                   &s, nullptr) != SQLITE_OK)
                c.fail();
            sqlite3_bind_int(s, 1, m.version);
            const int rc = sqlite3_step(s);
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) c.fail();
        }
        t.commit();
    }

    // Counts built for another order or range are built again from the records.
    static void alignCounts(Conn& c, const Board& b) {
        auto one = [&](const char* sql, auto&& bind) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(c.db(), sql, -1, &s, nullptr) != SQLITE_OK) c.fail();
            bind(s);
            int rc;
            std::string got;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW)
                if (auto* p = sqlite3_column_text(s, 0)) got = reinterpret_cast<const char*>(p);
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) c.fail();
            return got;
        };
        auto text = [](sqlite3_stmt* s, int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT); };
        Transaction t(c);
        const std::string definition = b.definition();
        if (one("SELECT spec FROM boards WHERE id = ?1", [&](sqlite3_stmt* s) { text(s, 1, b.id); }) == definition) return;
        one("UPDATE records SET rkey = MAX(0, MIN(?2, CASE WHEN ?3 THEN score - ?4 ELSE ?5 - score END)) WHERE board = ?1",
            [&](sqlite3_stmt* s) {
                text(s, 1, b.id);
                sqlite3_bind_int64(s, 2, b.max - b.min);
                sqlite3_bind_int(s, 3, b.descending ? 1 : 0);
                sqlite3_bind_int64(s, 4, b.min);
                sqlite3_bind_int64(s, 5, b.max);
            });
        one("DELETE FROM rank_counts WHERE board = ?1", [&](sqlite3_stmt* s) { text(s, 1, b.id); });
        for (int l = 0; l < b.levels(); ++l)
            one("INSERT INTO rank_counts (board, period, level, node, n) SELECT ?1, period, ?2, rkey >> ?3, COUNT(*) "
                "FROM records WHERE board = ?1 AND ((rkey >> ?3) & 255) <> 0 GROUP BY period, rkey >> ?3",
                [&](sqlite3_stmt* s) {
                    text(s, 1, b.id);
                    sqlite3_bind_int(s, 2, l);
                    sqlite3_bind_int(s, 3, 8 * l);
                });
        one("INSERT INTO boards (id, spec) VALUES (?1, ?2) ON CONFLICT (id) DO UPDATE SET spec = excluded.spec",
            [&](sqlite3_stmt* s) {
                text(s, 1, b.id);
                text(s, 2, definition);
            });
        t.commit();
    }

    // Keeps the better of the stored record and the post; true if the post is the new record.
    static bool best(Conn& c, const ScorePost& p, std::int64_t period, std::vector<CountChange>& changes) {
        const std::int64_t key = p.board->key(p.score);
        std::optional<std::int64_t> old;
        {
            Run r(c, kRecordKey);
            r.bind(1, p.board->id).bind(2, period).bind(3, p.player);
            if (r.row()) old = r.integer(0);
        }
        if (old && *old >= key) return false;
        Run w(c, old ? kRecordUpdate : kRecordInsert);
        w.bind(1, p.board->id).bind(2, period).bind(3, p.player).bind(4, p.score).bind(5, key).bind(6, -p.at);
        w.row();
        addChange(changes, period, old, key, p.board->levels());
        return true;
    }

    static std::int64_t rank(Conn& c, const Board& b, std::int64_t period, std::int64_t key) {
        std::int64_t better = 0;
        for (const auto& range : betterRanges(key, b.levels())) {
            if (range.from > range.to) continue;
            Run r(c, kRankLevel);
            r.bind(1, b.id).bind(2, period).bind(3, range.level).bind(4, range.from).bind(5, range.to);
            if (r.row()) better += r.integer(0);
        }
        return better + 1;
    }

    Pool<Conn> pool_;
    std::mutex writer_;
    std::mutex queueMutex_;
    std::condition_variable written_;
    std::vector<Pending*> queue_;
    bool writing_ = false;
    std::atomic<int> logFrames_{0};
    std::atomic<int> copiedFrames_{0};   // the log's length at the last checkpoint
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<Store> openSqlite(const std::string& path, int connections) {
    return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace sextet::server
