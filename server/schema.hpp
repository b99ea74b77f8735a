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
        // PostgreSQL: a post in one call, so its transaction holds the counts' row locks for one
        // round trip instead of eight. The same steps as the SQLite store takes from C++.
        {2, "",
         R"(CREATE FUNCTION sextet_post(p_board TEXT, p_player TEXT, p_seq BIGINT, p_score BIGINT, p_key BIGINT,
                                      p_neg_at BIGINT, p_week BIGINT, p_levels INT) RETURNS INT AS $$
            DECLARE
              v_result INT := 0;
              v_period BIGINT;
              v_old BIGINT;
              v_l INT;
              v_from BIGINT;
              v_to BIGINT;
              v_periods BIGINT[] := '{}';
              v_levels INT[] := '{}';
              v_nodes BIGINT[] := '{}';
              v_deltas BIGINT[] := '{}';
            BEGIN
              UPDATE players SET last_seq = p_seq WHERE id = p_player AND last_seq < p_seq;
              IF NOT FOUND THEN RETURN 1; END IF;
              FOREACH v_period IN ARRAY ARRAY[-1, p_week]::BIGINT[] LOOP
                SELECT rkey INTO v_old FROM records r
                  WHERE r.board = p_board AND r.period = v_period AND r.player = p_player FOR UPDATE;
                IF FOUND AND v_old >= p_key THEN CONTINUE; END IF;
                IF FOUND THEN
                  UPDATE records r SET score = p_score, rkey = p_key, neg_at = p_neg_at
                    WHERE r.board = p_board AND r.period = v_period AND r.player = p_player;
                ELSE
                  INSERT INTO records (board, period, player, score, rkey, neg_at)
                    VALUES (p_board, v_period, p_player, p_score, p_key, p_neg_at);
                  v_old := NULL;
                END IF;
                v_result := v_result | CASE WHEN v_period = -1 THEN 2 ELSE 4 END;
                FOR v_l IN 0 .. p_levels - 1 LOOP
                  v_to := p_key >> (8 * v_l);
                  IF v_old IS NOT NULL THEN
                    v_from := v_old >> (8 * v_l);
                    CONTINUE WHEN v_from = v_to;
                    IF v_from & 255 <> 0 THEN
                      v_periods := v_periods || v_period; v_levels := v_levels || v_l;
                      v_nodes := v_nodes || v_from; v_deltas := v_deltas || -1::BIGINT;
                    END IF;
                  END IF;
                  IF v_to & 255 <> 0 THEN
                    v_periods := v_periods || v_period; v_levels := v_levels || v_l;
                    v_nodes := v_nodes || v_to; v_deltas := v_deltas || 1::BIGINT;
                  END IF;
                END LOOP;
              END LOOP;
              -- One order for every writer: no two posts wait on each other's counts in a circle.
              INSERT INTO rank_counts AS rc (board, period, level, node, n)
                SELECT p_board, c.p, c.l, c.nd, c.d FROM unnest(v_periods, v_levels, v_nodes, v_deltas) AS c(p, l, nd, d)
                ORDER BY c.p, c.l, c.nd
                ON CONFLICT (board, period, level, node) DO UPDATE SET n = rc.n + excluded.n;
              RETURN v_result;
            END
            $$ LANGUAGE plpgsql;)"},
        // PostgreSQL: a rank sums up to 255 neighbouring counts a level. Rebuilt counts are
        // written in key order, and room on each page lets an update stay on its page, so the
        // neighbours share a few pages instead of one each.
        {3, "", "ALTER TABLE rank_counts SET (fillfactor = 70)"},
    };
    return list;
}

}  // namespace sextet::server
