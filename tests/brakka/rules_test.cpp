// Brakka's pure rules: prices and difficulty, the number format, values, colour bands, row
// patterns and stages, bonus placement, widening, the shot interval and hits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "games/brakka/rules/field.hpp"
#include "games/brakka/rules/price_lists.hpp"
#include "games/brakka/rules/progress.hpp"
#include "games/brakka/rules/saturating.hpp"
#include "games/brakka/rules/turret.hpp"

namespace sextet::brakka {
namespace {

// At level 51 both prices use the factor 20, and the damage price is exactly twice the speed
// price: 1101780 = 2 x 550890. Where the factors differ, as at level 11, that ratio does not hold:
// 3992 against 12048.
TEST(BrakkaPrices, AtTheListedLevels) {
    struct Case {
        std::int64_t level, speed, damage;
    };
    const Case cases[] = {
        {1, 8, 16},          {2, 42, 84},
        {6, 648, 1728},      // damage 1728 needs 2.2 as a single-precision constant (4 x 432)
        {10, 2520, 6240},    {11, 3992, 12048},
        {21, 29898, 139176}, {51, 550890, 1101780},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(speedUpCost(c.level), c.speed) << "speed level " << c.level;
        EXPECT_EQ(powerUpCost(c.level), c.damage) << "damage level " << c.level;
    }
}

// The rows sit on both sides of each change, so a comparison off by one level fails here. Damage
// changes at levels 6, 11, 16 and 21, speed at 11, 21, 31 and 51.
TEST(BrakkaPrices, FactorsChangeAtTheirLevels) {
    struct Case {
        std::int64_t level;
        double speed, damage;
    };
    // The constants are widened from float to double because EXPECT_EQ compares exactly, and a
    // plain double 1.2 is a different number from the widened 1.2f.
    const double low = static_cast<double>(1.2f), mid = static_cast<double>(2.2f);
    const Case cases[] = {{5, low, low},  {6, low, mid},  {10, low, mid}, {11, mid, 5}, {15, mid, 5},
                          {16, mid, 7},   {20, mid, 7},   {21, 5, 20},    {30, 5, 20},  {31, 7, 20},
                          {50, 7, 20},    {51, 20, 20},   {1000, 20, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(speedPriceFactor(c.level), c.speed) << c.level;
        EXPECT_EQ(damagePriceFactor(c.level), c.damage) << c.level;
    }
    EXPECT_EQ(low, 1.2000000476837158);
    EXPECT_EQ(mid, 2.200000047683716);
}

// A price is taken off the bank, so one that wrapped to a negative number would add points on a
// purchase. Huge levels are held at the 64-bit maximum instead, and levels of 0 or below must
// still cost at least 0.
TEST(BrakkaPrices, HugeLevelsSaturateAndOddLevelsNeverPayThePlayer) {
    EXPECT_EQ(speedUpCost(std::int64_t{1} << 40), kInt64Max);
    EXPECT_EQ(powerUpCost(std::int64_t{1} << 40), kInt64Max);
    EXPECT_EQ(powerUpCost(kInt64Max), kInt64Max);
    for (std::int64_t level : {0, -1, -1000}) {
        EXPECT_GE(speedUpCost(level), 0) << level;
        EXPECT_GE(powerUpCost(level), 0) << level;
    }
}

TEST(BrakkaDifficulty, ByLevels) {
    struct Case {
        std::int64_t power, speed, difficulty;
    };
    // The rows fit power / 5 + power x speed / 8 + 1 in whole-number division. Levels 10 and 10
    // give 2 + 12 + 1 = 15, and 20 and 30 give 4 + 75 + 1 = 80. Swapping the two levels can
    // therefore change the result.
    const Case cases[] = {{1, 1, 1}, {4, 1, 1}, {5, 1, 2}, {2, 4, 2}, {10, 10, 15}, {3, 3, 2}, {20, 30, 80}};
    for (const auto& c : cases)
        EXPECT_EQ(currentDifficulty(c.power, c.speed), c.difficulty) << c.power << " x " << c.speed;
    // The product saturates instead of wrapping negative.
    EXPECT_EQ(currentDifficulty(kInt64Max, kInt64Max), kInt64Max / 5 + kInt64Max / 8 + 1);
}

TEST(BrakkaConventer, ShortForms) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // Digits are cut off, not rounded: 999999 stays 999.99K, where rounding would give 1000.00K.
    // From a million on, whole millions are shown, so 2500000 reads 2MLN. Negative numbers keep
    // their plain digits whatever their size.
    const Case cases[] = {{0, "0"},         {999, "999"},        {1000, "1.00K"},   {1050, "1.05K"},
                          {12345, "12.34K"}, {999999, "999.99K"}, {1000000, "1MLN"}, {2500000, "2MLN"},
                          {-5, "-5"},       {-12345, "-12345"},  {kInt64Max, "9223372036854MLN"}};
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.n), c.text) << c.n;
}

TEST(BrakkaPalette, IndicesAndWhiteOutside) {
    EXPECT_EQ(paletteColor(0), Color(0, 1, 1, 1));
    EXPECT_EQ(paletteColor(4), Color(0, 1, 0, 1));
    EXPECT_EQ(paletteColor(5), Color(0, 0, 0, 1));
    // Index 5 still has its own colour and 6 is the first past the end. An index outside the
    // palette gives white rather than an out-of-range read.
    for (int i : {-1, 6, 99}) EXPECT_EQ(paletteColor(i), Color::white()) << i;
}

// ---- Values ------------------------------------------------------------------------------

TEST(BrakkaValues, ANewPlayersRowsOneToFourteenAreAllOnes) {
    // D = 1, one barrel: R is 1 below row 10 and 2 up to row 14, so the draw 1..R-1 is 1.
    for (int row = 1; row <= 14; ++row) {
        const float r = startRange(0, 1, row, 1);
        EXPECT_EQ(valueDrawLimit(r), row < 10 ? 1 : 2) << row;
        // The row bonus, row x D / 100 in whole numbers, is still 0 at row 14, so a drawn 1 stays
        // 1.
        EXPECT_EQ(boxValue(1, row, 1), 1) << row;
    }
    // Rows 15 to 19 give row / 5 = 3 in whole numbers. The limit itself is not drawn, so this is
    // where a new player's draw can first reach 2.
    for (int row = 15; row <= 19; ++row) EXPECT_EQ(valueDrawLimit(startRange(0, 1, row, 1)), 3) << row;
}

// A current range of 0 means "not set yet" and makes startRange work one out from D x (rows / 5) x
// the barrel factor. Any set range must come back unchanged, or it would shift between calls.
TEST(BrakkaValues, RangeByDifficultyRowsAndBarrels) {
    struct Case {
        std::int64_t d, rows, barrels;
        float current, range;
    };
    const Case cases[] = {
        {15, 20, 1, 0, 60},          // D = 15 at row 20: 15 x 4
        {15, 20, 2, 0, 126},         // a second barrel: x 2.1
        {15, 20, 5, 0, 324},         // a fifth: x 5.4
        {3, 2, 1, 0, 3},             // under 5 rows the product is 0 and D stands in
        {3, 2, 1, 7.5f, 7.5f},       // a range already set is kept
    };
    // The barrel factors 2.1 and 5.4 have no exact float form, hence the tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR(startRange(c.current, c.d, c.rows, c.barrels), c.range, 1e-3) << c.d << " " << c.rows;
    // The per-step value has no floor: 0 while fewer than 5 rows came.
    EXPECT_EQ(stepRange(3, 4, 1), 0.0f);
    // Once five rows have come the two functions agree: 15 x 4 x 5.4 = 324, the same as the
    // five-barrel row of the table.
    EXPECT_NEAR(stepRange(15, 20, 5), 324.0f, 1e-3);
}

// The limit is cut to a whole number and kept between 1 and the 32-bit maximum. In C++ converting
// a NaN or an oversized float to an integer is undefined, so both have to be caught before the
// conversion.
TEST(BrakkaValues, DrawLimitAndTheRowBonus) {
    EXPECT_EQ(valueDrawLimit(60), 60);
    EXPECT_EQ(valueDrawLimit(59.9f), 59);
    EXPECT_EQ(valueDrawLimit(0), 1);
    EXPECT_EQ(valueDrawLimit(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_EQ(valueDrawLimit(1e20f), std::numeric_limits<std::int32_t>::max());
    // D = 15 at row 20: drawn 1..59 plus 20 x 15 / 100 = 3.
    EXPECT_EQ(boxValue(1, 20, 15), 4);
    EXPECT_EQ(boxValue(59, 20, 15), 62);
    // The row part is held to 32 bits instead of wrapping.
    EXPECT_EQ(boxValue(1, 1000, kInt64Max / 100), 1 + std::int64_t{std::numeric_limits<std::int32_t>::max()});
}

TEST(BrakkaBands, QuartersOfTheRatio) {
    struct Case {
        std::int64_t value, d;
        float range;
        int band;
    };
    // The ratio is (value - D) / range, and a quarter's lower edge belongs to the higher band.
    // With D = 1 and range 60, a value of 15 gives 14 / 60, band 1, while 16 gives 15 / 60 = 0.25,
    // band 2.
    const Case cases[] = {
        {1, 1, 60, 1},   {15, 1, 60, 1},  {16, 1, 60, 2}, {30, 1, 60, 2}, {31, 1, 60, 3},
        {45, 1, 60, 3},  {46, 1, 60, 4},  {200, 1, 60, 4},
        {1, 50, 60, 1},  // a value of 1 is always band 1
        {5, 10, 60, 1},  // below D: a negative ratio
    };
    for (const auto& c : cases) EXPECT_EQ(colorBand(c.value, c.d, c.range), c.band) << c.value << "/" << c.range;
}

TEST(BrakkaBands, AZeroRangeGivesTheIeeeCases) {
    // Fewer than 5 rows: R is 0 between box starts, so a hit box's ratio is infinite or NaN.
    struct Case {
        std::int64_t value, d;
        int band;
    };
    // With D = 3, a value of 5 gives +infinity and band 4, and 2 gives -infinity and band 1. A
    // value of 3 is 0 / 0, a NaN, which compares false with any threshold and is expected in band
    // 4. The value 1 against D = 1 is a NaN too, yet its own rule puts it in band 1.
    const Case cases[] = {{5, 3, 4}, {2, 3, 1}, {3, 3, 4}, {1, 1, 1}, {1, 3, 1}};
    for (const auto& c : cases) EXPECT_EQ(colorBand(c.value, c.d, 0.0f), c.band) << c.value << " vs D " << c.d;
    EXPECT_TRUE(std::isinf(valueRatio(5, 3, 0.0f)));
    EXPECT_TRUE(std::isnan(valueRatio(3, 3, 0.0f)));
}

// ---- Rows --------------------------------------------------------------------------------

TEST(BrakkaRows, BoxSpeedByRowCount) {
    struct Case {
        int rows;
        float current;
        std::int64_t power, speed;
        float result;
    };
    // Up to row 20 the current speed is ignored, which is why 9 is passed in. Rows 1 to 3 slow to
    // 2.5 when power and speed are both above 1; power 2 with speed 1 is not enough. From row 21
    // the result is the current speed plus 0.005, so the caller has to pass the last result back
    // in.
    const Case cases[] = {
        {0, 9, 1, 1, 3.5f},     {1, 9, 1, 1, 3.5f},     {1, 9, 2, 2, 2.5f},     {3, 9, 2, 2, 2.5f},
        {3, 9, 2, 1, 3.5f},     {4, 9, 2, 2, 3.5f},     {20, 9, 1, 1, 3.5f},    {21, 3.5f, 1, 1, 3.505f},
        {80, 4.0f, 9, 9, 4.005f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(boxSpeedForRow(c.rows, c.current, c.power, c.speed), c.result) << c.rows;
}

TEST(BrakkaRows, StagesAlternateThenDeepen) {
    for (int n = 0; n < 4; ++n) EXPECT_EQ(stageForRow(n), RowStage::Plain) << n;
    // Odd and even matter from row 4 to 29 and no further: row 31 is Middle although it is odd.
    for (int n = 4; n < 30; ++n) EXPECT_EQ(stageForRow(n), n % 2 ? RowStage::Plain : RowStage::Early) << n;
    for (int n : {30, 31, 64, 99}) EXPECT_EQ(stageForRow(n), RowStage::Middle) << n;
    for (int n : {100, 101, 5000}) EXPECT_EQ(stageForRow(n), RowStage::Late) << n;
    EXPECT_EQ(patternCount(RowStage::Plain), 1);
    EXPECT_EQ(patternCount(RowStage::Early), 3);
    EXPECT_EQ(patternCount(RowStage::Middle), 8);
    EXPECT_EQ(patternCount(RowStage::Late), 9);
}

TEST(BrakkaRows, EveryPatternHoldsExactlyOneMarker) {
    // A row (Row) brings its own marker; so the count grows by one per pattern.
    for (RowStage stage : {RowStage::Plain, RowStage::Early, RowStage::Middle, RowStage::Late}) {
        // The draw runs over the whole patternCount, so a count raised without a matching pattern
        // is caught here.
        for (int draw = 0; draw < patternCount(stage); ++draw) {
            int markers = 0;
            for (const PatternStep& s : pattern(stage, draw))
                markers += s.piece == Piece::Row || s.piece == Piece::Marker;
            EXPECT_EQ(markers, 1) << static_cast<int>(stage) << "/" << draw;
            EXPECT_TRUE(pattern(stage, draw).front().piece == Piece::Row ||
                        pattern(stage, draw).front().piece == Piece::Marker);
        }
    }
}

TEST(BrakkaRows, PatternContents) {
    const auto p = pattern(RowStage::Middle, 6);   // Marker, M(3,.5,-1), M(0,.5,0), M(3,.5,1), M(0,.5,2)
    // An ASSERT, because p[4] below would read past the end of a shorter pattern.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[1].piece, Piece::Moving);
    EXPECT_EQ(p[1].column, 3);
    EXPECT_EQ(p[1].dz, -1);
    EXPECT_EQ(p[4].dz, 2);
    const auto tower = pattern(RowStage::Late, 4);   // Row and four layers on it
    ASSERT_EQ(tower.size(), 5u);
    EXPECT_EQ(tower[4].piece, Piece::Up);
    // Steps at ground level use y = 0.5, so the fourth layer above the row lies at 4.5.
    EXPECT_EQ(tower[4].y, 4.5f);
    const auto stairs = pattern(RowStage::Late, 8);
    EXPECT_EQ(stairs[4].piece, Piece::DownUp);
    EXPECT_EQ(stairs[4].column, 3);
    EXPECT_EQ(stairs[4].y, 0.5f);
}

// The bonus comes when the row count divides evenly by the second argument: 12 by 3 or 4, but not
// 10 by 3. The column limit is exclusive, so with 4 columns the draw is 0 to 2 and column 3 gets
// no bonus.
TEST(BrakkaRows, BonusEveryThirdOrFourthRowNeverInTheLastColumn) {
    EXPECT_TRUE(bonusDue(12, 3));
    EXPECT_TRUE(bonusDue(12, 4));
    EXPECT_FALSE(bonusDue(10, 3));
    EXPECT_TRUE(bonusDue(10, 5));
    for (int columns = 4; columns <= 7; ++columns) EXPECT_EQ(bonusColumnLimit(columns), columns - 1);
}

TEST(BrakkaRows, WideningEveryFifteenRowsUpToSeven) {
    struct Case {
        int rows;
        bool animating, over;
        int size;
        bool due;
    };
    // The row count must be a multiple of 15, no widening may be running, the game must be on and
    // the field must have fewer than 7 columns. Each false row breaks one of these conditions.
    const Case cases[] = {
        {15, false, false, 4, true}, {30, false, false, 5, true}, {45, false, false, 6, true},
        {60, false, false, 7, false},   // never past seven columns
        {16, false, false, 4, false},  {15, true, false, 4, false}, {15, false, true, 4, false},
    };
    for (const auto& c : cases) EXPECT_EQ(wideningDue(c.rows, c.animating, c.over, c.size), c.due) << c.rows;
}

// ---- Turret and hits -----------------------------------------------------------------------

TEST(BrakkaTurret, ShotIntervalBySpeedLevel) {
    struct Case {
        std::int64_t level;
        float multiply, seconds;
    };
    // From level 1 to 21 the interval falls by 0.0125 a level and the multiplier is ignored. From
    // 22 to 28 it falls by 0.0088 a level, down to 0.0004. Level 29 would come out below zero, so
    // it is held at 0, as is level 22 with a multiplier of 4.
    const Case cases[] = {{1, 1, 0.4f},     {11, 1, 0.275f}, {21, 1, 0.15f}, {21, 4, 0.15f},
                          {22, 1, 0.0532f}, {22, 4, 0},      {28, 1, 0.0004f}, {29, 1, 0}, {500, 1, 0}};
    for (const auto& c : cases) EXPECT_NEAR(shotInterval(c.level, c.multiply), c.seconds, 1e-4) << c.level;
}

// The left end is fixed and the right end is an argument, so a wider lane reaches further right: 9
// stops at 2.65 or at 5.65.
TEST(BrakkaTurret, ClampsToTheLane) {
    EXPECT_EQ(clampTurretX(-3, kTurretRight), kTurretLeft);
    EXPECT_EQ(clampTurretX(9, kTurretRight), 2.65f);
    EXPECT_EQ(clampTurretX(9, kTurretRight + 3), 5.65f);
    EXPECT_EQ(clampTurretX(1.2f, kTurretRight), 1.2f);
}

TEST(BrakkaHits, RayAndTriggerPaths) {
    struct Case {
        bool ray, quad;
        std::int64_t value, power;
        std::int32_t bonus;
        std::int64_t score, after;
    };
    // A hit pays the smaller of value and power, times the bonus, and nothing once the value is 0
    // or below. The value itself may go negative: 3 - 5 = -2.
    const Case cases[] = {
        {true, false, 3, 5, 1, 3, -2},     // a box of 3 hit with power 5 scores 3
        {true, false, 3, 5, 2, 6, -2},     // times the multiplier
        {true, false, -2, 5, 1, 0, -2},    // below 0: the ray path pays and takes nothing
        {true, true, 30, 5, 1, 5, 10},     // quad takes 4 x power but pays at most power
        {false, false, -2, 5, 1, 0, -7},   // the trigger path still lowers a spent box
        {false, false, 0, 5, 1, 0, -5},
        {false, false, 9, 5, 1, 5, 4},
    };
    for (const auto& c : cases) {
        const HitResult r = c.ray ? rayHit(c.value, c.power, c.quad, c.bonus) : triggerHit(c.value, c.power, c.bonus);
        EXPECT_EQ(r.score, c.score) << c.value << (c.ray ? " ray" : " trigger");
        EXPECT_EQ(r.value, c.after) << c.value << (c.ray ? " ray" : " trigger");
    }
    // The ray leaves a negative value as it is, even one next to the 64-bit minimum. The trigger
    // still subtracts, so it has to stop at the minimum instead of wrapping to a large positive
    // value.
    EXPECT_EQ(rayHit(kInt64Min + 1, 5, true, 1).value, kInt64Min + 1);
    EXPECT_EQ(triggerHit(kInt64Min + 1, 5, 1).value, kInt64Min);
}

TEST(BrakkaPriceLists, BuiltInOrderAndCosts) {
    const auto characters = builtinCharacters();
    ASSERT_EQ(characters.size(), 14u);
    EXPECT_EQ(characters[0], CharacterToBuy("Player_00", 0));
    EXPECT_EQ(characters[3], CharacterToBuy("Player_03", 10000));
    EXPECT_EQ(characters[5], CharacterToBuy("Player_05", 100000));
    EXPECT_EQ(characters[13], CharacterToBuy("Player_13", 1000000));
    const auto guns = builtinGuns();
    ASSERT_EQ(guns.size(), 5u);
    EXPECT_EQ(guns[4], ShootToBuy(5, 500000));
    const auto colours = builtinBallColors();
    // A colour's place in the list is not its number: entry 0 is colour 4, the free one, and entry
    // 3 is colour 3.
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0], ColorToBuy(4, 0));
    EXPECT_EQ(colours[3], ColorToBuy(3, 1000));
    EXPECT_EQ(builtinBalls()[2].cost, 10000);
    // Numbers are padded to two digits, and saved progress finds a character by this exact name.
    EXPECT_EQ(characterName(9), "Player_09");
    EXPECT_EQ(characterName(10), "Player_10");
}

}  // namespace
TEST(BrakkaRules, HitsNeededAndTheirBands) {
    struct Case {
        std::int64_t value, damage, hits;
        int band;
    };
    // Hits are value / damage rounded up, so 16 / 5 gives 4, and a value of 0 or below needs none.
    // Damage 0 counts as 1, which avoids a division by zero: 7 needs 7 hits. Up to 1 hit is band
    // 1, up to 3 band 2, up to 8 band 3, and more is band 4.
    const Case cases[] = {{0, 5, 0, 1},  {-3, 5, 0, 1}, {1, 5, 1, 1},  {5, 5, 1, 1},   {6, 5, 2, 2},
                          {15, 5, 3, 2}, {16, 5, 4, 3}, {40, 5, 8, 3}, {41, 5, 9, 4},  {7, 0, 7, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(hitsNeeded(c.value, c.damage), c.hits) << c.value << "/" << c.damage;
        EXPECT_EQ(hitsBand(c.value, c.damage), c.band) << c.value << "/" << c.damage;
    }
}

}  // namespace sextet::brakka
