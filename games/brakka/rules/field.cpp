/*
 * Turns the count of spawned rows and the player's levels into what a new row holds: its box
 * values, colour bands, speed, pattern, bonus and lane width. The functions share no mutable
 * state, so the caller carries the range and the speed from row to row and passes them back in.
 * Value flows from a range to a draw limit, and the drawn number then goes through boxValue.
 * Patterns come from constant tables, picked first by stage and then by draw.
 */
#include "games/brakka/rules/field.hpp"

#include <cmath>
#include <limits>

#include "games/brakka/rules/saturating.hpp"

namespace sextet::brakka {
namespace {

// Each barrel after the first adds 1.1 times the base, so r = 10 with 3 barrels gives 10 + 10 *
// 1.1 * 2 = 32.
float scaledByBarrels(float r, std::int64_t barrels) {
    return r + r * 1.1f * static_cast<float>(barrels - 1);
}

// The integer division comes first, so the range grows in steps of five rows: difficulty 3 gives 6
// for rows 10 to 14 and 9 at row 15.
float baseRange(std::int64_t difficulty, std::int64_t rows) {
    return static_cast<float>(saturatingMul(difficulty, rows / 5));
}

using P = Piece;
constexpr PatternStep kRow{P::Row};
constexpr PatternStep up(float y) { return {P::Up, 0, y, 0}; }
constexpr PatternStep mov(int c, float y, float dz) { return {P::Moving, c, y, dz}; }
constexpr PatternStep bob(int c, float y, float dz) { return {P::DownUp, c, y, dz}; }
constexpr PatternStep kMarker{P::Marker};

// Only the first `size` steps count. The rest are value-initialised, which makes them Piece::Row,
// so reading past `size` would add extra rows.
struct Table {
    PatternStep steps[5];
    int size;
};

constexpr Table kPlain[] = {{{kRow}, 1}};

constexpr Table kEarly[] = {
    {{kRow, mov(3, 1.5f, 0)}, 2},
    {{kRow, up(1.5f)}, 2},
    {{kRow, mov(0, 1.5f, 0)}, 2},
};

// patternCount reports the length of these arrays, so an added entry joins the draw by itself; its
// `size` must match the steps written.
constexpr Table kMiddle[] = {
    {{kRow, up(1.5f)}, 2},
    {{kRow, up(1.5f), mov(0, 2.5f, 0)}, 3},
    {{kRow, up(1.5f), mov(3, 2.5f, 0)}, 3},
    {{kRow, up(1.5f), up(2.5f)}, 3},
    {{kMarker, bob(0, 0.5f, 0), bob(3, 0.5f, 0), mov(0, 0.5f, 2), mov(3, 0.5f, 1)}, 5},
    {{kMarker, bob(0, 4.5f, 0), bob(3, 4.5f, 0), mov(3, 0.5f, 1), mov(0, 0.5f, 2)}, 5},
    {{kMarker, mov(3, 0.5f, -1), mov(0, 0.5f, 0), mov(3, 0.5f, 1), mov(0, 0.5f, 2)}, 5},
    {{kMarker, mov(0, 0.5f, -1), mov(1, 0.5f, 0), mov(2, 0.5f, 1), mov(3, 0.5f, 2)}, 5},
};

constexpr Table kLate[] = {
    {{kRow, up(1.5f), mov(0, 2.5f, 0)}, 3},
    {{kRow, up(1.5f), mov(3, 2.5f, 0)}, 3},
    {{kRow, up(1.5f), up(2.5f), mov(0, 3.5f, 0)}, 4},
    {{kRow, up(1.5f), up(2.5f), mov(3, 3.5f, 0)}, 4},
    {{kRow, up(1.5f), up(2.5f), up(3.5f), up(4.5f)}, 5},
    {{kRow, up(1.5f), up(2.5f), up(3.5f), mov(3, 4.5f, 0)}, 5},
    {{kRow, up(1.5f), up(2.5f), up(3.5f), mov(0, 4.5f, 0)}, 5},
    {{kMarker, bob(0, 0.5f, 0), bob(1, 1.5f, 0), bob(2, 2.5f, 0), bob(3, 3.5f, 0)}, 5},
    {{kMarker, bob(0, 1.5f, 0), bob(1, 2.5f, 0), bob(2, 3.5f, 0), bob(3, 0.5f, 0)}, 5},
};

std::span<const Table> tables(RowStage stage) {
    switch (stage) {
        case RowStage::Plain: return kPlain;
        case RowStage::Early: return kEarly;
        case RowStage::Middle: return kMiddle;
        case RowStage::Late: return kLate;
    }
    return kPlain;
}

}  // namespace

// Zero marks an unset range. With difficulty 4, 3 rows and 2 barrels the base is 0, so it is
// raised to 4 and scaled to 8.4.
float startRange(float current, std::int64_t difficulty, std::int64_t rows, std::int64_t barrels) {
    if (current != 0) return current;
    float r = baseRange(difficulty, rows);
    if (r <= 0) r = static_cast<float>(difficulty);
    return scaledByBarrels(r, barrels);
}

float stepRange(std::int64_t difficulty, std::int64_t rows, std::int64_t barrels) {
    return scaledByBarrels(baseRange(difficulty, rows), barrels);
}

// The negated test also sends NaN to 1. The upper test must precede the cast, because converting a
// float that does not fit in 32 bits is undefined.
std::int32_t valueDrawLimit(float range) {
    if (!(range >= 1)) return 1;
    if (range >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::floor(range));
}

// Multiplying before dividing keeps small products: 30 rows at difficulty 7 add 210 / 100 = 2.
std::int64_t boxValue(std::int32_t drawn, std::int64_t rows, std::int64_t difficulty) {
    return static_cast<std::int64_t>(drawn) + clampToInt32(saturatingMul(rows, difficulty) / 100);
}

float valueRatio(std::int64_t value, std::int64_t difficulty, float range) {
    const float numerator = static_cast<float>(value) - static_cast<float>(difficulty);
    if (range != 0) return numerator / range;
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (numerator == 0) return std::numeric_limits<float>::quiet_NaN();
    return (numerator > 0) == !std::signbit(range) ? inf : -inf;
}

// Comparisons with NaN are false, so a NaN ratio falls through to band 4. Value 12 at difficulty 4
// and range 16 gives 0.5, which is band 3.
int colorBand(std::int64_t value, std::int64_t difficulty, float range) {
    const float q = valueRatio(value, difficulty, range);
    if (value == 1 || q < 0.25f) return 1;
    if (q < 0.5f) return 2;
    if (q < 0.75f) return 3;
    return 4;
}

// Rounds up through the remainder, since adding damage - 1 first could overflow: 10 at damage 4
// needs 2 + 1 = 3 hits. Damage of zero or less returns the value, which also avoids dividing by
// zero.
std::int64_t hitsNeeded(std::int64_t value, std::int64_t damage) {
    if (value <= 0) return 0;
    if (damage <= 0) return value;
    return value / damage + (value % damage != 0 ? 1 : 0);
}

int hitsBand(std::int64_t value, std::int64_t damage) {
    const std::int64_t hits = hitsNeeded(value, damage);
    if (hits <= 1) return 1;
    if (hits <= 3) return 2;
    if (hits <= 8) return 3;
    return 4;
}

// The gentle test must stay ahead of the 20-row test, which would otherwise swallow it. `current`
// matters only from row 21 on, where each call adds one step: 3.5 becomes 3.505.
float boxSpeedForRow(std::int32_t rows, float current, std::int64_t powerLevel, std::int64_t speedLevel) {
    if (rows <= 0) return kStartBoxSpeed;
    if (rows <= 3 && powerLevel >= 2 && speedLevel >= 2) return kGentleBoxSpeed;
    if (rows <= 20) return kStartBoxSpeed;
    return current + kBoxSpeedStep;
}

// Below 30 the parity decides: row 6 is Early and row 7 Plain. From 30 on, odd rows get patterns
// too.
RowStage stageForRow(std::int32_t rows) {
    if (rows < 4 || (rows < 30 && rows % 2 != 0)) return RowStage::Plain;
    if (rows < 30) return RowStage::Early;
    if (rows < 100) return RowStage::Middle;
    return RowStage::Late;
}

int patternCount(RowStage stage) { return static_cast<int>(tables(stage).size()); }

// A draw outside the table falls back to the first pattern. The span points into constant tables
// with static lifetime, so it stays valid after the call.
std::span<const PatternStep> pattern(RowStage stage, int draw) {
    const auto all = tables(stage);
    const Table& t = all[static_cast<std::size_t>(draw < 0 || draw >= static_cast<int>(all.size()) ? 0 : draw)];
    return {t.steps, static_cast<std::size_t>(t.size)};
}

// The divisor is tested first so that the modulo never sees zero.
bool bonusDue(std::int32_t rowsAfter, int divisor) { return divisor > 0 && rowsAfter % divisor == 0; }

int bonusColumnLimit(int sizeLine) { return sizeLine - 1; }

// Six columns may still grow to seven; at seven the answer is no. A row count of 0 also passes the
// modulo test.
bool wideningDue(std::int32_t rows, bool animating, bool gameOver, int sizeLine) {
    return rows % kWidenEvery == 0 && !animating && !gameOver && sizeLine <= kMaxColumns - 1;
}

}  // namespace sextet::brakka
