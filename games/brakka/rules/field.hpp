#pragma once
// The box field's rules: the shared value range, box values, colour bands, the speed of a row,
// which rows get which pattern, bonus placement and widening. No runtime header here.
#include <cstdint>
#include <span>

namespace sextet::brakka {

// ---- Values ------------------------------------------------------------------------------

// The range a box start uses: an unset (zero) range is recomputed as D x floor(n / 5), at
// least D, then scaled by 1 + 1.1 (s - 1) for s barrels; a set range is kept.
float startRange(float current, std::int64_t difficulty, std::int64_t rows, std::int64_t barrels);
// The range every physics step leaves behind: the same product with no floor at D, so it reads
// 0 while fewer than 5 rows have been spawned.
float stepRange(std::int64_t difficulty, std::int64_t rows, std::int64_t barrels);
// The exclusive upper end of the value draw from 1: floor(R), at least 1 (a draw of 1..0 is 1).
std::int32_t valueDrawLimit(float range);
// A drawn value plus floor(n x D / 100), the latter held to 32 bits.
std::int64_t boxValue(std::int32_t drawn, std::int64_t rows, std::int64_t difficulty);

// ---- Colour bands ------------------------------------------------------------------------

// (value - D) / R in single precision; a zero range gives the IEEE infinities (and NaN for a
// zero numerator) without dividing.
float valueRatio(std::int64_t value, std::int64_t difficulty, float range);
// Band 1 to 4 by quarters of the ratio; a value of 1 is always band 1, and a NaN ratio band 4.
int colorBand(std::int64_t value, std::int64_t difficulty, float range);
// Hits a box still needs of a turret that takes `damage` a hit (0 once broken).
std::int64_t hitsNeeded(std::int64_t value, std::int64_t damage);
// Band 1 to 4 by the hits needed: one, two or three, up to eight, more.
int hitsBand(std::int64_t value, std::int64_t damage);

// ---- Rows --------------------------------------------------------------------------------

inline constexpr float kStartBoxSpeed = 3.5f;
inline constexpr float kGentleBoxSpeed = 2.5f;   // first rows, for players with upgrades
inline constexpr float kBoxSpeedStep = 0.005f;   // per row from the 21st on

// Box speed after the row trigger of row count n.
float boxSpeedForRow(std::int32_t rows, float current, std::int64_t powerLevel, std::int64_t speedLevel);

enum class Piece { Row, Up, Moving, DownUp, Marker };

// One building block of a pattern; columns are absolute (0 to 3) whatever the width.
struct PatternStep {
    Piece piece;
    int column = 0;
    float y = 0.5f;
    float dz = 0;
};

enum class RowStage { Plain, Early, Middle, Late };

// Plain rows below 4 and on odd counts below 30; then 3, 8 and 9 patterns.
RowStage stageForRow(std::int32_t rows);
int patternCount(RowStage stage);
// The draw-th pattern of the stage (a plain stage has one: the row).
std::span<const PatternStep> pattern(RowStage stage, int draw);

// A bonus follows the row when the new count is divisible by the drawn 3 or 4.
bool bonusDue(std::int32_t rowsAfter, int divisor);
// Columns a bonus may take: 0 to sizeLine - 2 (never the last one); the exclusive upper end.
int bonusColumnLimit(int sizeLine);

// ---- Widening ----------------------------------------------------------------------------

inline constexpr int kStartColumns = 4;
inline constexpr int kMaxColumns = 7;
inline constexpr int kWidenEvery = 15;

// A run in play asks for a wider lane on every 15th row, up to 7 columns.
bool wideningDue(std::int32_t rows, bool animating, bool gameOver, int sizeLine);

}  // namespace sextet::brakka
