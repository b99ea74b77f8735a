#pragma once
// The schema's versions, oldest first. A store applies, in one transaction each, every
// migration above the version it finds in schema_migrations; a released migration is never
// edited, a change is a new one. Each holds its text for both dialects.
#include <vector>

namespace sextet::server {

struct Migration {
    int version;
    const char* sqlite;
    const char* postgres;
};

inline const std::vector<Migration>& migrations() {
    static const std::vector<Migration> list = {
        {1,
         R"(CREATE TABLE players (
              id TEXT PRIMARY KEY, salt BLOB NOT NULL, secret_hash BLOB NOT NULL, name TEXT NOT NULL,
              last_seq INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL);
            CREATE TABLE boards (id TEXT PRIMARY KEY, spec TEXT NOT NULL);
            CREATE TABLE records (
              board TEXT NOT NULL, period INTEGER NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,
              rkey INTEGER NOT NULL, neg_at INTEGER NOT NULL,
              PRIMARY KEY (board, period, player)) WITHOUT ROWID;
            CREATE INDEX records_order ON records (board, period, rkey, neg_at, player);
            CREATE TABLE rank_counts (
              board TEXT NOT NULL, period INTEGER NOT NULL, level INTEGER NOT NULL, node INTEGER NOT NULL,
              n INTEGER NOT NULL, PRIMARY KEY (board, period, level, node)) WITHOUT ROWID;)",
         R"(CREATE TABLE players (
              id TEXT PRIMARY KEY, salt BYTEA NOT NULL, secret_hash BYTEA NOT NULL, name TEXT NOT NULL,
              last_seq BIGINT NOT NULL DEFAULT 0, created BIGINT NOT NULL);
            CREATE TABLE boards (id TEXT PRIMARY KEY, spec TEXT NOT NULL);
            CREATE TABLE records (
              board TEXT NOT NULL, period BIGINT NOT NULL, player TEXT NOT NULL, score BIGINT NOT NULL,
              rkey BIGINT NOT NULL, neg_at BIGINT NOT NULL,
              PRIMARY KEY (board, period, player));
            CREATE INDEX records_order ON records (board, period, rkey, neg_at, player);
            CREATE TABLE rank_counts (
              board TEXT NOT NULL, period BIGINT NOT NULL, level INTEGER NOT NULL, node BIGINT NOT NULL,
              n BIGINT NOT NULL, PRIMARY KEY (board, period, level, node));)"},
    };
    return list;
}

}  // namespace sextet::server
