// The saved-state rules: vector texts and their tolerant reading, the save clock, idle income
// and its spans, booster time after an absence, and the power-ups' duration text.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "games/tollamo/rules/save.hpp"

namespace sextet::tollamo {
namespace {

// One decimal is kept and the rest is rounded: 1.54 gives 1.5 and 6.46 gives 6.5. The separator is
// a point, and whole numbers still get their ".0".
TEST(TollamoVectors, WrittenWithOneDecimalAndAPoint) {
    EXPECT_EQ(vectorText(Vec3{1.54f, -2, 0}), "(1.5, -2.0, 0.0)");
    // -0.04 rounds to zero at one decimal but keeps its sign, so the expected text is "-0.0".
    EXPECT_EQ(vectorText(Vec2{6.46f, -0.04f}), "(6.5, -0.0)");
    EXPECT_EQ(vectorText(Vec3{0, 0, 0}), "(0.0, 0.0, 0.0)");
}

TEST(TollamoVectors, ReadBackTolerantly) {
    struct Row {
        const char* text;
        bool ok;
        Vec3 value;
        bool comma;
    };
    // The comma flag is expected only where the decimals themselves are commas. "(1,5, -2,0, 0,0)"
    // splits into six pieces and must come back as 1.5, -2, 0, not as 1, 5, -2. 1e40 is a valid
    // number but beyond a float's range of about 3.4e38, so it is refused like NaN.
    const Row rows[] = {
        {"(1.5, -2.0, 0.0)", true, {1.5f, -2, 0}, false},
        {"1.5,-2,0", true, {1.5f, -2, 0}, false},
        {"  ( 1.5 ,  -2.0 , 0.0 )  ", true, {1.5f, -2, 0}, false},
        {"(0,0,0)", true, {0, 0, 0}, false},
        {"(1.5, -2.0, 0.0, 9.0)", true, {1.5f, -2, 0}, false},   // the first three parts
        {"(1,5, -2,0, 0,0)", true, {1.5f, -2, 0}, true},          // decimal commas
        {"(1.5, -2.0)", false, {}, false},
        {"", false, {}, false},
        {"(a, b, c)", false, {}, false},
        {"(NaN, 0, 0)", false, {}, false},
        {"(1e40, 0, 0)", false, {}, false},
    };
    for (const Row& r : rows) {
        const auto v = readVector3(r.text);
        // Stops the test on a mismatch. A row that is rightly refused has no value to look at, so
        // the loop skips the comparisons below for it.
        ASSERT_EQ(v.has_value(), r.ok) << r.text;
        if (!v) continue;
        EXPECT_EQ(v->value, r.value) << r.text;
        EXPECT_EQ(v->commaDecimals, r.comma) << r.text;
    }
    // Two components in decimal commas make four pieces, which have to pair up as 6,5 and -1,0.
    const auto two = readVector2("(6,5, -1,0)");
    ASSERT_TRUE(two);
    EXPECT_FLOAT_EQ(two->value.x, 6.5f);
    EXPECT_FLOAT_EQ(two->value.y, -1.0f);
    EXPECT_TRUE(readVector2("(6.5, -1.0)"));
}

TEST(TollamoSaveClock, SecondsFromEighthOctober2017) {
    using namespace std::chrono;
    // 1507420800 is 17447 whole days of 86400 s after 1970, which is midnight UTC on 8 October
    // 2017. Saved moments count from there.
    const system_clock::time_point epoch{seconds(1507420800)};
    EXPECT_DOUBLE_EQ(SecondsNow(epoch), 0.0);
    EXPECT_DOUBLE_EQ(SecondsNow(epoch + hours(1)), 3600.0);
    // The fraction .25 is exact in binary, so plain equality holds provided the text keeps all
    // eleven digits. Unlike the vector reader, the number reader refuses a decimal comma.
    EXPECT_EQ(readDecimal(decimalText(123456789.25)), 123456789.25);
    EXPECT_FALSE(readDecimal("12,5"));
    EXPECT_FALSE(readDecimal("NaN"));
    EXPECT_FALSE(readDecimal(""));
}

// A clock reset to 1970, one before the game's epoch, or one wrapped past its range (a
// reading past 2262 comes back from the platform as one before 1970).
TEST(TollamoSaveClock, EveryReadingGivesAMomentTheReaderTakesAndNoMeasurableAbsence) {
    using namespace std::chrono;
    // 56 years of 365 days is 20440 days after 1970, or 2993 days after the save epoch, so this
    // reading gives a plainly positive moment to measure the bad ones against.
    const double good = SecondsNow(system_clock::time_point{hours(24 * 365 * 56)});
    const system_clock::time_point readings[] = {system_clock::time_point{}, system_clock::time_point{seconds(1507420799)},
                                                 system_clock::time_point::min(), system_clock::time_point::max()};
    for (const auto& t : readings) {
        const double moment = SecondsNow(t);
        const auto count = static_cast<long long>(t.time_since_epoch().count());
        ASSERT_TRUE(std::isfinite(moment)) << count;
        const std::optional<double> read = readDecimal(decimalText(moment));
        ASSERT_TRUE(read) << count;
        // A millisecond of slack covers the rounding in the text form.
        EXPECT_NEAR(*read, moment, 0.001) << count;
        // A moment at or before the save epoch marks a clock that was wrong. The absence must then
        // be 0 whichever end of it is the bad one.
        if (moment <= 0) {
            EXPECT_EQ(absence(good, moment), 0) << count << ": saved on a wrong clock";
            EXPECT_EQ(absence(moment, good), 0) << count << ": started on a wrong clock";
        }
    }
    EXPECT_EQ(absence(good, 0), 0) << "never saved";
    // With the absence at 0, a booster keeps its full 100 s, not losing the decades between 1970
    // and the good reading.
    EXPECT_EQ(secondsLeftAfter(100, absence(good, SecondsNow(system_clock::time_point{}))), 100);
}

TEST(TollamoIdle, SpansNeverGoNegative) {
    EXPECT_EQ(absence(1000, 400), 600);
    EXPECT_EQ(absence(1000, 4600), 0) << "a clock set back an hour";
    // The span is the smaller of the time away and the booster's time left, with a floor of 0: of
    // 600 s away a 100 s booster covers 100, and of 40 s away it covers 40.
    EXPECT_EQ(boosterSpan(600, 100), 100);
    EXPECT_EQ(boosterSpan(40, 100), 40);
    EXPECT_EQ(boosterSpan(600, 0), 0);
    EXPECT_EQ(boosterSpan(-3600, 100), 0);
}

TEST(TollamoIdle, BoosterTimeAfterAnAbsence) {
    struct Row {
        int stored;
        double away;
        int left;
    };
    // Part seconds are dropped from the time away: 100 less 40.9 leaves 60, not 59. A negative
    // absence takes nothing off, and 1e300, which fits no int, must still end at 0.
    const Row rows[] = {{100, 40, 60}, {30, 45, 0}, {100, 40.9, 60}, {100, -3600, 100}, {0, 10, 0}, {50, 1e300, 0}};
    for (const Row& r : rows) EXPECT_EQ(secondsLeftAfter(r.stored, r.away), r.left) << r.stored << " " << r.away;
}

TEST(TollamoIdle, IncomeIsHalfTheBallsDamagePerSecond) {
    struct Row {
        const char* what;
        double total, cash, power;
        int multiplier;
        const char* income;
    };
    // Half of 8 is 4 points a second, so 600 s pay 2400. With 100 s of cash booster the other 500
    // s pay 2000. A year at multiplier 1 is 31,536,000 s times 4, about 126 million.
    const Number s(8, 0);   // balls worth 3 and 5
    const Row rows[] = {
        {"600 s away", 600, 0, 0, 2, "2.40k"},
        {"100 s of it with the power booster", 600, 0, 100, 2, "2.80k"},   // 250 x 8 + 50 x 16
        {"the cash booster's span pays nothing", 600, 100, 0, 2, "2.00k"},
        {"no time away", 0, 0, 0, 2, "0 "},
        {"a year away", 365.0 * 86400, 0, 0, 1, "126m"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(std::string(idleIncome(r.total, r.cash, r.power, s, r.multiplier).numberString()), r.income) << r.what;
    }
    // The product lies far beyond a float, so the amount has to be carried in the exponent for the
    // mantissa to stay finite and above zero.
    const Number far = idleIncome(1e300, 0, 0, Number(900, 8), 2);
    EXPECT_TRUE(std::isfinite(far.value));
    EXPECT_GT(far.value, 0.0f);
}

TEST(TollamoIdle, AwayText) {
    // The text shows at most two units and cuts off the remainder: 3 h 12 min 30 s loses its 30 s,
    // and 3599 s is 59 min. One day is singular. Negative and NaN input read as "0 s".
    const struct {
        double seconds;
        const char* text;
    } rows[] = {{0, "0 s"}, {-5, "0 s"}, {45.9, "45 s"}, {60, "1 min"}, {3599, "59 min"}, {3600, "1 h 0 min"},
                {3 * 3600 + 12 * 60 + 30, "3 h 12 min"}, {86400, "1 day 0 h"}, {86400 + 3 * 3600, "1 day 3 h"},
                {2 * 86400, "2 days 0 h"}, {400 * 86400.0, "400 days 0 h"}, {std::nan(""), "0 s"}};
    for (const auto& r : rows) EXPECT_EQ(awayText(r.seconds), r.text) << r.seconds;
}

TEST(TollamoPowerUps, DurationText) {
    struct Row {
        float seconds;
        const char* text;
    };
    // The parts are not padded with zeros: 3725 s is 1 h, 2 min and 5 s and reads "1:2:5". Hours
    // appear from 3600 s on.
    const Row rows[] = {{59, "0:59"}, {65, "1:5"}, {3725, "1:2:5"}, {1, "0:1"}, {0, "0:0"}, {3599, "59:59"}, {3600, "1:0:0"}};
    for (const Row& r : rows) EXPECT_EQ(getDurationString(r.seconds), r.text) << r.seconds;
}

}  // namespace
}  // namespace sextet::tollamo
