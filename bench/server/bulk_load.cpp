/*
 * Puts the same made-up rows into either database: SQLite gets them from a loop over two prepared
 * statements, PostgreSQL from generate_series inside the server. Ids and scores are therefore
 * worked out twice, in hexId and benchScore and again as SQL text, and the two must agree for the
 * stores to be compared on equal data. Each load is one transaction that also empties boards, so
 * new records never appear beside old counts. Nothing here creates tables; they must exist before
 * a load. The counting functions then read the all-time records.
 */
#include "bench/server/bulk_load.hpp"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace sextet::bench {
namespace {

void check(int rc, sqlite3* db) {
    // Exec, prepare and step all come through here, so done and row pass as success along with OK.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// Must match lpad(to_hex(i), 32, '0') in bulkPostgres: 255 becomes thirty zeros and then ff. The
// buffer's 33rd byte holds the terminator.
std::string hexId(std::int64_t i) {
    char id[33];
    std::snprintf(id, sizeof id, "%032llx", static_cast<unsigned long long>(i));
    return id;
}

void pg(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const auto st = PQresultStatus(r);
    // Copied before PQclear, which frees the result and its message.
    std::string why = PQresultErrorMessage(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw std::runtime_error(why);
}

}  // namespace

// For i = 1 the first remainder is 427799 and the second leaves it alone; the second only folds
// 1000001 and 1000002 back to 0 and 1. The product fits 64 bits for the million players loaded
// here.
std::int64_t benchScore(std::int64_t i) { return (i * 2654435761LL) % 1000003 % 1000001; }

void bulkSqlite(const std::string& path, std::int64_t first, std::int64_t last, std::int64_t week) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *player = nullptr, *record = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO players (id, salt, secret_hash, name, created) VALUES (?1, x'00', x'00', ?2, 0)",
                             -1, &player, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT INTO records (board, period, player, score, rkey, neg_at) VALUES (?1, ?2, ?3, ?4, ?4, ?5)",
                             -1, &record, nullptr), db);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::string id = hexId(i), name = "Bench " + std::to_string(i);
        sqlite3_bind_text(player, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(player, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(player), db);
        // A statement must be reset before it can take new bindings.
        sqlite3_reset(player);
        for (std::int64_t period : {std::int64_t{-1}, week}) {
            sqlite3_bind_text(record, 1, kBoard, -1, SQLITE_STATIC);
            sqlite3_bind_int64(record, 2, period);
            sqlite3_bind_text(record, 3, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(record, 4, benchScore(i));
            sqlite3_bind_int64(record, 5, -i);
            check(sqlite3_step(record), db);
            sqlite3_reset(record);
        }
    }
    sqlite3_finalize(player);
    sqlite3_finalize(record);
    // The counts are built again when the store is next prepared.
    check(sqlite3_exec(db, "DELETE FROM boards; COMMIT; PRAGMA wal_checkpoint(TRUNCATE); ANALYZE", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void bulkPostgres(const std::string& conninfo, std::int64_t first, std::int64_t last, std::int64_t week) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c));
    const std::string range = std::to_string(first) + ", " + std::to_string(last);
    // benchScore as SQL. The multiplier is too big for a 32-bit integer, so PostgreSQL works the
    // product out as bigint.
    const std::string score = "(i * 2654435761) % 1000003 % 1000001";
    pg(c, "BEGIN");
    pg(c, "INSERT INTO players (id, salt, secret_hash, name, created) SELECT lpad(to_hex(i), 32, '0'), '\\x00', '\\x00', "
          "'Bench ' || i, 0 FROM generate_series(" + range + ") i");
    for (const std::string& period : {std::string("-1"), std::to_string(week)})
        pg(c, "INSERT INTO records (board, period, player, score, rkey, neg_at) SELECT 'bench', " + period +
                  ", lpad(to_hex(i), 32, '0'), " + score + ", " + score + ", -i FROM generate_series(" + range + ") i");
    pg(c, "DELETE FROM boards");
    pg(c, "COMMIT");
    // VACUUM can't run inside a transaction block, so it follows COMMIT.
    pg(c, "VACUUM ANALYZE");
    PQfinish(c);
}

std::int64_t countBetterSqlite(const std::string& path, std::int64_t key, int times) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM records WHERE board = 'bench' AND period = -1 AND rkey > ?1", -1, &s, nullptr), db);
    std::int64_t n = 0;
    for (int t = 0; t < times; ++t) {
        // The key moves up by one each time, so 500000 with 20 times asks for 500000 to 500019;
        // the result is the sum of all those counts.
        sqlite3_bind_int64(s, 1, key + t);
        check(sqlite3_step(s), db);
        n += sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

std::int64_t countBetterPostgres(const std::string& conninfo, std::int64_t key, int times) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* p = PQprepare(c, "count", "SELECT COUNT(*) FROM records WHERE board = 'bench' AND period = -1 AND rkey > $1::bigint", 0, nullptr);
    PQclear(p);
    std::int64_t n = 0;
    for (int t = 0; t < times; ++t) {
        const std::string k = std::to_string(key + t);
        const char* v[] = {k.c_str()};
        PGresult* r = PQexecPrepared(c, "count", 1, v, nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_TUPLES_OK) n += std::stoll(PQgetvalue(r, 0, 0));
        PQclear(r);
    }
    PQfinish(c);
    return n;
}

}  // namespace sextet::bench
