// The store for several server instances: one PostgreSQL database they all share. Each
// connection prepares every statement once; values travel as parameters, never as SQL.
#include <libpq-fe.h>

#include <array>
#include <type_traits>
#include <string_view>

#include "server/pool.hpp"
#include "server/schema.hpp"
#include "server/store_common.hpp"

namespace sextet::server {
namespace {

// The order ties three things together: a value indexes the texts in sqlText and a connection's
// prepared_ flags, and kQueryCount, which must stay last, sizes both arrays.
enum Q : int {
    kPlayerGet, kPlayerCreate, kPlayerName, kPost, kTop, kRecord, kBetter, kWorse, kRank, kBoardSpec, kRekey,
    kCountsClear, kCountsBuild, kBoardSet, kQueryCount
};

constexpr const char* kEntryColumns =
    "SELECT r.player, p.name, r.score, r.neg_at, r.rkey FROM records r JOIN players p ON p.id = r.player ";

// Level l takes parameters 3 + 2l and 4 + 2l: $3 and $4 for level 0, $17 and $18 for level 7. The
// text has a term for each of the kMaxLevels levels, so one prepared statement serves boards of
// any depth. Without COALESCE a level with no matching counts would give NULL and make the whole
// sum NULL.
std::string rankSql() {
    std::string sql = "SELECT 0";
    for (int l = 0; l < kMaxLevels; ++l)
        sql += " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE board = $1 AND period = $2 AND level = " +
               std::to_string(l) + " AND node BETWEEN $" + std::to_string(3 + 2 * l) + " AND $" + std::to_string(4 + 2 * l) +
               ")";
    return sql;
}

// The texts stand in the order of Q. The better and worse queries compare (rkey, neg_at, player)
// as one row value, in the column order of the index records_order, and sort outwards from the
// given record, so that LIMIT keeps the nearest ones.
const std::array<std::string, kQueryCount>& sqlText() {
    static const std::array<std::string, kQueryCount> sql = {
        "SELECT salt, secret_hash FROM players WHERE id = $1",
        "INSERT INTO players (id, salt, secret_hash, name, created) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (id) DO NOTHING",
        "UPDATE players SET name = $2 WHERE id = $1",
        "SELECT sextet_post($1, $2, $3, $4, $5, $6, $7, $8)",
        std::string(kEntryColumns) + "WHERE r.board = $1 AND r.period = $2 ORDER BY r.rkey DESC, r.neg_at DESC, r.player DESC LIMIT $3",
        std::string(kEntryColumns) + "WHERE r.board = $1 AND r.period = $2 AND r.player = $3",
        std::string(kEntryColumns) + "WHERE r.board = $1 AND r.period = $2 AND (r.rkey, r.neg_at, r.player) > ($3, $4, $5) "
                                     "ORDER BY r.rkey ASC, r.neg_at ASC, r.player ASC LIMIT $6",
        std::string(kEntryColumns) + "WHERE r.board = $1 AND r.period = $2 AND (r.rkey, r.neg_at, r.player) < ($3, $4, $5) "
                                     "ORDER BY r.rkey DESC, r.neg_at DESC, r.player DESC LIMIT $6",
        rankSql(),
        "SELECT spec FROM boards WHERE id = $1",
        "UPDATE records SET rkey = GREATEST(0, LEAST($2::bigint, CASE WHEN $3::boolean THEN score - $4::bigint "
        "ELSE $5::bigint - score END)) WHERE board = $1",
        "DELETE FROM rank_counts WHERE board = $1",
        "INSERT INTO rank_counts (board, period, level, node, n) SELECT $1, period, $2::int, rkey >> $3::int, COUNT(*) "
        "FROM records WHERE board = $1 AND ((rkey >> $3::int) & 255) <> 0 GROUP BY period, rkey >> $3::int "
        "ORDER BY period, rkey >> $3::int",
        "INSERT INTO boards (id, spec) VALUES ($1, $2) ON CONFLICT (id) DO UPDATE SET spec = excluded.spec",
    };
    return sql;
}

// A parameter list: text values, or bytes sent as binary.
class Params {
public:
    Params& text(std::string v) {
        values_.push_back(std::move(v));
        binary_.push_back(0);
        return *this;
    }
    Params& integer(std::int64_t v) { return text(std::to_string(v)); }
    Params& bytes(std::string v) {
        values_.push_back(std::move(v));
        binary_.push_back(1);
        return *this;
    }
    template <class T> Params& array(const std::vector<T>& v) {
        std::string s = "{";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(v[i]);
        }
        s += '}';
        return text(std::move(s));
    }
    int size() const { return static_cast<int>(values_.size()); }
    // These point into the strings of values_, so they hold only while the list lives and nothing
    // more is added to it. An empty string still gives a non-null pointer and is sent as an empty
    // value, not as SQL NULL.
    std::vector<const char*> pointers() const {
        std::vector<const char*> p;
        for (const auto& v : values_) p.push_back(v.data());
        return p;
    }
    std::vector<int> lengths() const {
        std::vector<int> l;
        for (const auto& v : values_) l.push_back(static_cast<int>(v.size()));
        return l;
    }
    const int* formats() const { return binary_.data(); }

private:
    std::vector<std::string> values_;
    std::vector<int> binary_;
};

class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result(const Result&) = delete;
    int rows() const { return PQntuples(r_); }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    // Needs a result in text format, since std::stoll parses digits; a run that asked for binary
    // results would hand it raw bytes.
    std::int64_t integer(int row, int col) const { return std::stoll(PQgetvalue(r_, row, col)); }
    long affected() const { return std::atol(PQcmdTuples(r_)); }

private:
    PGresult* r_;
};

class Conn {
public:
    explicit Conn(const std::string& conninfo) : pg_(PQconnectdb(conninfo.c_str())) {
        if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
            const std::string why = pg_ ? PQerrorMessage(pg_) : "out of memory";
            PQfinish(pg_);
            throw StoreError("cannot connect to PostgreSQL: " + why);
        }
        exec("SET client_min_messages = warning");
        // Every statement here filters on its index's leading columns, so one plan fits all
        // values: without this each run of a rank was planned again (0.8 ms, four times its
        // cost). A generic plan cannot see a LIMIT's value and costs the statement as if it read
        // a tenth of the board: past those costs PostgreSQL would compile it (JIT, 100 ms) or
        // share it among worker processes, neither of which a request of a few rows gains from.
        exec("SET plan_cache_mode = force_generic_plan; SET jit = off; SET max_parallel_workers_per_gather = 0");
        // A commit returns once in PostgreSQL's log buffers, which its writer flushes within
        // 0.6 s: waiting for the disk on every post costs 3 to 10 ms here. An instance's crash
        // or kill loses nothing; a crash of PostgreSQL or of its machine may lose the posts of
        // that last half second, never the database's consistency.
        exec("SET synchronous_commit = off");
    }
    ~Conn() { PQfinish(pg_); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    void exec(const char* sql) { check(PQexec(pg_, sql)); }
    Result query(const char* sql) { return check(PQexec(pg_, sql)); }   // constant text only

    Result run(Q q, const Params& p, bool binaryResult = false) {
        // Prepared on first use and not on connecting: on a new database the tables and
        // sextet_post do not exist until migrate has run. The flag is set only after PQprepare
        // succeeds, so a failed attempt is made again.
        if (!prepared_[q]) {
            check(PQprepare(pg_, name(q).c_str(), sqlText()[q].c_str(), 0, nullptr));
            prepared_[q] = true;
        }
        const auto values = p.pointers();
        const auto lengths = p.lengths();
        return check(PQexecPrepared(pg_, name(q).c_str(), p.size(), values.data(), lengths.data(), p.formats(),
                                    binaryResult ? 1 : 0));
    }
    bool broken() const { return PQstatus(pg_) != CONNECTION_OK; }

private:
    static std::string name(Q q) {
        std::string n = "q";
        n += std::to_string(static_cast<int>(q));
        return n;
    }
    // Takes ownership of r: a good result passes it on to Result, a bad one is cleared here after
    // its message has been copied. libpq treats a null r as a fatal error, and the connection's
    // own message then explains it.
    Result check(PGresult* r) {
        const auto status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(r);
        std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(pg_);
        PQclear(r);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw StoreError("postgresql: " + why);
    }

    PGconn* pg_;
    std::array<bool, kQueryCount> prepared_{};
};

// The time is stored negated so that one descending order puts the higher key first and, among
// equal keys, the earlier time: 100 and 200 are kept as -100 and -200, and -100 is the greater.
// The rank is no column; callers work it out.
Entry readEntry(const Result& r, int row) {
    Entry e;
    e.player = r.text(row, 0);
    e.name = r.text(row, 1);
    e.score = r.integer(row, 2);
    e.at = -r.integer(row, 3);
    e.key = r.integer(row, 4);
    return e;
}

std::vector<Entry> readEntries(const Result& r) {
    std::vector<Entry> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(readEntry(r, i));
    return out;
}

class Transaction {
public:
    explicit Transaction(Conn& c) : c_(c) { c_.exec("BEGIN"); }
    ~Transaction() {
        if (!open_) return;
        try {
            c_.exec("ROLLBACK");
        } catch (const StoreError&) {
            // The connection is gone; its lease is discarded by the caller.
        }
    }
    void commit() {
        // Cleared before COMMIT is sent, so that a COMMIT which throws is not followed by a
        // ROLLBACK from the destructor.
        open_ = false;
        c_.exec("COMMIT");
    }

private:
    Conn& c_;
    bool open_ = true;
};

class PostgresStore final : public Store {
public:
    // The lambda keeps its own copy of conninfo because the pool calls it after the constructor
    // has returned. Nothing connects here: a bad conninfo shows as a StoreError from the first
    // store call.
    PostgresStore(const std::string& conninfo, int connections)
        : pool_(connections, [conninfo] { return std::make_unique<Conn>(conninfo); }) {}

    void prepare(const BoardSet& boards) override {
        with([&](Conn& c) {
            migrate(c);
            for (const auto& [id, b] : boards.all()) alignCounts(c, b);
            return 0;
        });
    }

    int schemaVersion() override {
        return with([](Conn& c) { return version(c); });
    }

    std::optional<PlayerAuth> player(const std::string& id) override {
        return with([&](Conn& c) -> std::optional<PlayerAuth> {
            // Binary results bring the salt and hash as raw bytes; in text format PostgreSQL would
            // send them escaped.
            const Result r = c.run(kPlayerGet, Params().text(id), true);
            if (r.rows() == 0) return std::nullopt;
            return PlayerAuth{r.text(0, 0), r.text(0, 1)};
        });
    }

    bool createPlayer(const std::string& id, const PlayerAuth& a, const std::string& name, std::int64_t at) override {
        return with([&](Conn& c) {
            // The insert reports 0 affected rows when the id is taken, so of two racing calls for
            // a new id just one returns true.
            return c.run(kPlayerCreate, Params().text(id).bytes(a.salt).bytes(a.hash).text(name).integer(at)).affected() == 1;
        });
    }

    void setName(const std::string& id, const std::string& name) override {
        with([&](Conn& c) { return c.run(kPlayerName, Params().text(id).text(name)).affected(); });
    }

    PostOutcome post(const ScorePost& p) override {
        return with([&](Conn& c) {
            const Result r = c.run(kPost, Params().text(p.board->id).text(p.player).integer(p.seq).integer(p.score)
                                              .integer(p.board->key(p.score)).integer(-p.at).integer(p.week)
                                              .integer(p.board->levels()));
            // The function returns 1, having changed nothing, when no player row has a last_seq
            // below this seq. Otherwise 2 marks a better all-time record and 4 a better weekly
            // one: 6 means both, 0 an accepted post that beat neither.
            const std::int64_t bits = r.integer(0, 0);
            return PostOutcome{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        });
    }

    std::vector<Entry> top(const Board& b, std::int64_t period, int n) override {
        return with([&](Conn& c) {
            auto out = readEntries(c.run(kTop, Params().text(b.id).integer(period).integer(n)));
            rankTop(out);
            return out;
        });
    }

    std::optional<Entry> record(const Board& b, std::int64_t period, const std::string& player) override {
        return with([&](Conn& c) -> std::optional<Entry> {
            const Result r = c.run(kRecord, Params().text(b.id).integer(period).text(player));
            if (r.rows() == 0) return std::nullopt;
            Entry e = readEntry(r, 0);
            // This uses the connection already leased. Calling rankOf here would take a second
            // lease while holding the first, and with a pool of one connection it would wait
            // forever.
            e.rank = rank(c, b, period, e.key);
            return e;
        });
    }

    // Both directions come nearest first, so a caller listing the better ones from the top must
    // reverse them. The entries carry no rank yet.
    std::vector<Entry> neighbours(const Board& b, std::int64_t period, const Entry& e, int n, bool better) override {
        return with([&](Conn& c) {
            auto out = readEntries(c.run(better ? kBetter : kWorse, Params().text(b.id).integer(period).integer(e.key)
                                                                        .integer(-e.at).text(e.player).integer(n)));
            return out;
        });
    }

    std::int64_t rankOf(const Board& b, std::int64_t period, std::int64_t key) override {
        return with([&](Conn& c) { return rank(c, b, period, key); });
    }

private:
    // Runs work on a pooled connection; one that broke is closed instead of reused.
    template <class F> std::invoke_result_t<F, Conn&> with(F&& work) {
        auto lease = pool_.take();
        try {
            return work(*lease);
        } catch (const StoreError&) {
            // A Transaction inside work has already rolled back when this runs, so a session that
            // is still alive returns to the pool outside any transaction. Discarding a broken one
            // frees its slot, and a later take opens a new connection.
            if (lease->broken()) lease.discard();
            throw;
        }
    }

    static int version(Conn& c) {
        c.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied BIGINT NOT NULL)");
        return static_cast<int>(c.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations").integer(0, 0));
    }

    static void migrate(Conn& c) {
        Transaction t(c);
        // Instances starting together: one migrates, the others wait for it and find it done.
        c.exec("SELECT pg_advisory_xact_lock(7302604019)");
        // Read after the lock is held, so an instance that waited sees what the one before it
        // committed. The pending migrations share this transaction: if one fails, none of them
        // stays.
        const int have = version(c);
        for (const auto& m : migrations()) {
            if (m.version <= have) continue;
            c.exec(m.postgres);
            c.exec(("INSERT INTO schema_migrations (version, applied) VALUES (" + std::to_string(m.version) +
                    ", extract(epoch from now())::bigint)").c_str());
        }
        t.commit();
    }

    // Rebuilds a board's stored keys and counts when its definition differs from the stored one.
    // The new definition is written in the same transaction, so an interrupted rebuild leaves the
    // old one in place and the next prepare starts over.
    static void alignCounts(Conn& c, const Board& b) {
        Transaction t(c);
        c.exec("SELECT pg_advisory_xact_lock(7302604020)");
        const std::string definition = b.definition();
        const Result have = c.run(kBoardSpec, Params().text(b.id));
        // Returning early leaves the transaction to its destructor: the rollback has no change to
        // undo, but it releases the advisory lock.
        if (have.rows() == 1 && have.text(0, 0) == definition) return;
        // The key becomes score - min on a descending board and max - score on an ascending one,
        // held within 0 to max - min. With bounds 0 and 1000 a score of 990 gives 990 or 10. The
        // counts are built from these keys, so this comes first.
        c.run(kRekey, Params().text(b.id).integer(b.max - b.min).text(b.descending ? "true" : "false").integer(b.min).integer(b.max));
        c.run(kCountsClear, Params().text(b.id));
        // Level l groups keys by rkey >> 8l and leaves out prefixes whose last digit is 0, the
        // same rule as counted. Key 300 adds to node 300 at level 0 and node 1 at level 1; key 256
        // adds only to node 1 at level 1.
        for (int l = 0; l < b.levels(); ++l) c.run(kCountsBuild, Params().text(b.id).integer(l).integer(8 * l));
        c.run(kBoardSet, Params().text(b.id).text(definition));
        t.commit();
        // Fresh counts: the planner learns their size before it plans a rank on them.
        c.exec("ANALYZE rank_counts");
    }

    // Each better key falls into exactly one range. For key 258 on a board of two levels they are
    // 259 to 511 at level 0 and 2 to 255 at level 1: key 300 is counted by the first, key 600,
    // whose prefix is 2, by the second. Levels the board lacks get the empty range 1 to 0. Equal
    // keys are not counted, so they share a rank.
    static std::int64_t rank(Conn& c, const Board& b, std::int64_t period, std::int64_t key) {
        Params p;
        p.text(b.id).integer(period);
        for (const auto& range : betterRanges(key, b.levels())) p.integer(range.from).integer(range.to);
        return c.run(kRank, p).integer(0, 0) + 1;
    }

    Pool<Conn> pool_;
};

}  // namespace

std::unique_ptr<Store> openPostgres(const std::string& conninfo, int connections) {
    return std::make_unique<PostgresStore>(conninfo, connections);
}

}  // namespace sextet::server
