// Tollamo's big numbers: normal form, rounding of exponent-0 operands, the exponent clamp,
// products, quotients, growth by level, doubles and the count-up texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {
namespace {

// The left operand is taken by value, because Sum changes the number it is called on. Its result,
// which tells whether a subtraction left something, is dropped here and has a test of its own
// below.
Number sum(Number a, const Number& b, bool decrease = false) {
    a.Sum(b, decrease);
    return a;
}

Number grown(float base, int type, float level, float multiplier, int kind) {
    Number n;
    n.AssignValue(base, type, level, multiplier, kind);
    return n;
}

struct Case {
    const char* what;
    // A function rather than a finished Number, so the arithmetic runs inside expectNumber, when
    // its row is checked.
    std::function<Number()> make;
    float value;       // expected mantissa (relative tolerance 1e-4)
    int type;          // expected exponent
    const char* text;  // expected display text, or null to skip
};

void expectNumber(const Case& c) {
    const Number n = c.make();
    // The relative part allows about 0.1 at 999.95. It shrinks to nothing for an expected 0, where
    // the small fixed part still leaves some room. The exponent has to match exactly.
    EXPECT_NEAR(n.value, c.value, std::abs(c.value) * 1e-4f + 1e-6f) << c.what;
    EXPECT_EQ(n.valueType, c.type) << c.what;
    if (c.text) {
        EXPECT_EQ(std::string(n.numberString()), c.text) << c.what;
    }
}

TEST(TollamoNumber, ArithmeticAndTextTable) {
    // A Number stands for value x 1000^valueType. At exponent 0 the text is a whole number; above
    // that, more than 100 shows no decimals, more than 10 shows one, and the rest two, so exactly
    // 100 reads "100.0k" and exactly 10 reads "10.00k". Exponent-0 operands are rounded with
    // halves going to the even side: 2.5 adds 2, 3.5 adds 4, and a price of 62.5 becomes 62. Sums
    // carry at 1000, as 500k + 600k gives 1.10m, while constructors and quotients keep the
    // exponent they arrive at.
    const Case cases[] = {
        // Construction keeps what it is given and formats it.
        {"zero", [] { return Number(0, 0); }, 0, 0, "0 "},
        {"999.9 at exponent 0 reads as F0", [] { return Number(999.9f, 0); }, 999.9f, 0, "1000 "},
        {"five", [] { return Number(5, 0); }, 5, 0, "5 "},
        {"1.5k uses F2", [] { return Number(1.5f, 1); }, 1.5f, 1, "1.50k"},
        {"12.34m uses F1", [] { return Number(12.34f, 2); }, 12.34f, 2, "12.3m"},
        {"250b uses F0", [] { return Number(250, 3); }, 250, 3, "250b"},
        {"exactly 100 at exponent 1 is F1", [] { return Number(100, 1); }, 100, 1, "100.0k"},
        {"exactly 10 at exponent 1 is F2", [] { return Number(10, 1); }, 10, 1, "10.00k"},
        {"constructor does not normalise", [] { return Number(1500, 0); }, 1500, 0, "1500 "},
        {"exponent 8 is bQ", [] { return Number(5, 8); }, 5, 8, "5.00bQ"},
        {"exponent 9 has the first letter pair", [] { return Number(5, 9); }, 5, 9, "5.00aa"},
        // Sum and its normal form.
        {"999k + 950 stays below 1m", [] { return sum(Number(999, 1), Number(950, 0)); }, 999.95f, 1, "1000k"},
        {"999k + 999.95 adds a rounded 1000",
         [] { return sum(Number(999, 1), Number(999.95f, 0)); }, 1, 2, "1.00m"},
        {"500k + 600k", [] { return sum(Number(500, 1), Number(600, 1)); }, 1.1f, 2, "1.10m"},
        {"5k - 10k leaves 0", [] { return sum(Number(5, 1), Number(10, 1), true); }, 0, 0, "0 "},
        {"5k - 4k", [] { return sum(Number(5, 1), Number(4, 1), true); }, 1, 1, "1.00k"},
        {"1k - 500 goes down an exponent", [] { return sum(Number(1, 1), Number(500, 0), true); }, 500, 0, "500 "},
        {"adding 2.5 adds 2", [] { return sum(Number(10, 0), Number(2.5f, 0)); }, 12, 0, "12 "},
        {"adding 3.5 adds 4", [] { return sum(Number(10, 0), Number(3.5f, 0)); }, 14, 0, "14 "},
        {"adding 2.5k is not rounded", [] { return sum(Number(1, 1), Number(2.5f, 1)); }, 3.5f, 1, "3.50k"},
        {"an exponent 9 operand keeps its value",
         [] { return sum(Number(1, 8), Number(2, 9)); }, 2.001f, 9, "2.00aa"},
        {"past 999.9 at exponent 8 moves to 9",
         [] { return sum(Number(900, 8), Number(200, 8)); }, 1.1f, 9, "1.10aa"},
        {"a pool of 10.4k bQ added to nothing", [] { return sum(Number(0, 0), Number(10.4f, 9)); }, 10.4f, 9, "10.4aa"},
        {"1500 bQ is not 1.50 bQ", [] { return sum(Number(999, 8), Number(501, 8)); }, 1.5f, 9, "1.50aa"},
        {"a product past the old ceiling", [] { return Number(500, 8).Multiply(Number(3, 2)); }, 1.5f, 11, "1.50ac"},
        {"a quotient across it", [] { return Number(6, 12).Divide(Number(2, 3)); }, 3, 9, "3.00aa"},
        {"a subtraction down through it", [] { return sum(Number(1, 9), Number(1, 8), true); }, 999, 8, "999bQ"},
        {"negative operand exponent counts as 0", [] { return sum(Number(5, 0), Number(3, -2)); }, 8, 0, "8 "},
        {"override assigns", [] {
             // The third argument makes Sum assign instead of add: 7m is replaced by 3k, exponent
             // and text included, and nothing of the old value remains.
             Number n(7, 2);
             n.Sum(Number(3, 1), false, true);
             return n;
         }, 3, 1, "3.00k"},
        // Products and quotients.
        {"2.5 x 3 rounds 7.5 to 8", [] { return Number(2.5f, 0).Multiply(Number(3, 0)); }, 8, 0, "8 "},
        {"2k x 600", [] { return Number(2, 1).Multiply(Number(600, 0)); }, 1.2f, 2, "1.20m"},
        {"500 / 5k", [] { return Number(500, 0).Divide(Number(5, 1)); }, 0.1f, 0, nullptr},
        {"3m / 2k", [] { return Number(3, 2).Divide(Number(2, 1)); }, 1.5f, 1, "1.50k"},
        {"1.5k / 15 is not normalised", [] { return Number(1.5f, 1).Divide(Number(15, 0)); }, 0.1f, 1, "0.10k"},
        // Growth by level.
        {"circle level 1", [] { return grown(5, 0, 1, 1.5f, kCircleGrowth); }, 5, 0, "5 "},
        {"circle level 2 rounds 7.5", [] { return grown(5, 0, 2, 1.5f, kCircleGrowth); }, 8, 0, "8 "},
        {"circle level 3 rounds 11.25", [] { return grown(5, 0, 3, 1.5f, kCircleGrowth); }, 11, 0, "11 "},
        {"circle level 20", [] { return grown(5, 0, 20, 1.5f, kCircleGrowth); }, 11.0841f, 1, "11.1k"},
        {"tap damage level 39 is the level", [] { return grown(1, 0, 39, 1.25f, kTapDamageGrowth); }, 39, 0, "39 "},
        {"tap damage level 40 jumps", [] { return grown(1, 0, 40, 1.25f, kTapDamageGrowth); }, 6.0185f, 1, "6.02k"},
        {"tap damage level 0 is at least 1", [] { return grown(1, 0, 0, 1.25f, kTapDamageGrowth); }, 1, 0, "1 "},
        {"first ball level 62 is the level", [] { return grown(1, 0, 62, 1.25f, kFirstBallGrowth); }, 62, 0, "62 "},
        // 1.25^62 is 1.0224m; 62 single-precision steps with a rescale on the way land at 1.0196m.
        {"first ball level 63", [] { return grown(1, 0, 63, 1.25f, kFirstBallGrowth); }, 1.0196f, 2, "1.02m"},
        {"price level 0 is the base", [] { return grown(50, 0, 0, 1.25f, kPriceGrowth); }, 50, 0, "50 "},
        {"price level 1 is the base", [] { return grown(50, 0, 1, 1.25f, kPriceGrowth); }, 50, 0, "50 "},
        {"price level 2 rounds 62.5 to even", [] { return grown(50, 0, 2, 1.25f, kPriceGrowth); }, 62, 0, "62 "},
        {"price level 3 rounds 78.125", [] { return grown(50, 0, 3, 1.25f, kPriceGrowth); }, 78, 0, "78 "},
        {"tap price level 10", [] { return grown(1, 0, 10, 1.25f, kPriceGrowth); }, 7, 0, "7 "},
        {"tap price level 39", [] { return grown(1, 0, 39, 1.25f, kPriceGrowth); }, 4.8148f, 1, "4.81k"},
        // Doubles.
        {"double 999.9 stays at exponent 0", [] { return DoubleToNumber(999.9); }, 999.9f, 0, "1000 "},
        {"double 1000", [] { return DoubleToNumber(1000); }, 1, 1, "1.00k"},
        {"double 0.25", [] { return DoubleToNumber(0.25); }, 0.25f, 0, "0 "},
        {"double negative stays", [] { return DoubleToNumber(-5); }, -5, 0, "-5 "},
        {"double 2.4e6", [] { return DoubleToNumber(2.4e6); }, 2.4f, 2, "2.40m"},
        {"double infinity gives 0",
         [] { return DoubleToNumber(std::numeric_limits<double>::infinity()); }, 0, 0, "0 "},
        {"double NaN gives 0", [] { return DoubleToNumber(std::nan("")); }, 0, 0, "0 "},
    };
    // The checks inside do not stop the test, so one run reports every failing row, each under its
    // own description.
    for (const Case& c : cases) expectNumber(c);
}

TEST(TollamoNumber, SuffixesPastBQAreLetterGroupsThatNeverRunOut) {
    // Letter groups count like spreadsheet columns from exponent 9. There are 26 x 26 = 676 pairs,
    // so "aa" to "zz" cover 9 to 684, with "az" at 9 + 25 = 34 and "ba" next. The 26 x 26 x 26 =
    // 17576 triples then run from 685 to 18260, and four letters begin at 18261.
    const struct {
        int type;
        const char* suffix;
    } rows[] = {{0, " "}, {1, "k"}, {6, "Q"}, {7, "mQ"}, {8, "bQ"}, {9, "aa"}, {10, "ab"}, {34, "az"}, {35, "ba"},
                {684, "zz"}, {685, "aaa"}, {686, "aab"}, {685 + 26 * 26 * 26 - 1, "zzz"}, {685 + 26 * 26 * 26, "aaaa"},
                {Number::kMaxNumberType, nullptr}};
    std::string last;
    for (const auto& r : rows) {
        const Number n(2, r.type);
        const std::string suffix(n.typeString());
        // The largest exponent has no spelling listed. For it the general rules have to do: not
        // empty, within the maximum length, and different from the suffix before it.
        if (r.suffix) {
            EXPECT_EQ(suffix, r.suffix) << r.type;
        }
        EXPECT_FALSE(suffix.empty()) << r.type;
        EXPECT_LE(suffix.size(), Number::kMaxSuffixLength) << r.type;
        EXPECT_NE(suffix, last) << r.type;
        // Exponent 0 is left out because it prints whole numbers, "2 " and not "2.00 ".
        if (r.type > 0) {
            EXPECT_EQ(std::string(n.numberString()), "2.00" + suffix) << r.type;
        }
        last = suffix;
    }
    Number n(3, -1);   // a negative exponent has no suffix of its own
    EXPECT_EQ(std::string(n.typeString()), "");
}

// What a tapping player reaches in ten minutes and past it: every step keeps its value.
TEST(TollamoNumber, GrowthPastTheOldCeilingKeepsGrowing) {
    // Mantissas alone cannot be compared across a change of exponent. For 1.2 at exponent 10 over
    // 800 at exponent 9, the quotient 0.0015 times 1000 gives the true ratio of 1.5.
    auto ratio = [](const Number& a, const Number& b) {
        return static_cast<double>(a.value) / b.value * std::pow(1000.0, a.valueType - b.valueType);
    };
    // The range takes both curves across exponent 8 into 9. Circle points, 5 x 1.5^(level - 1),
    // pass 10^27 near level 151, and tap damage, 1.25^(level - 1), near level 280. A value stuck
    // at a ceiling would show a ratio of 1 there.
    for (int level = 140; level <= 320; ++level) {
        const Number below = grown(5, 0, static_cast<float>(level - 1), 1.5f, kCircleGrowth);
        const Number at = grown(5, 0, static_cast<float>(level), 1.5f, kCircleGrowth);
        EXPECT_NEAR(ratio(at, below), 1.5, 1e-3) << "circle hit points at level " << level;
        const Number tapBelow = grown(1, 0, static_cast<float>(level - 1), 1.25f, kTapDamageGrowth);
        const Number tap = grown(1, 0, static_cast<float>(level), 1.25f, kTapDamageGrowth);
        EXPECT_NEAR(ratio(tap, tapBelow), 1.25, 1e-3) << "tap damage at level " << level;
    }
    // A pool of a few thousand bQ collects whole, and an idle amount above the ceiling too.
    Number points(0, 0);
    points.Sum(Number(10.4f, 9));
    // Adding the same amount twice shows that neither the empty balance nor the filled one cuts it
    // down: 10.4 + 10.4 = 20.8, still at exponent 9.
    points.Sum(Number(10.4f, 9));
    EXPECT_NEAR(points.value, 20.8f, 1e-3f);
    EXPECT_EQ(points.valueType, 9);
    // 3600 x 0.5 = 1800 becomes 1.8 at exponent 1. Times 2 at exponent 9, the mantissas multiply
    // to 3.6 and the exponents add up to 10.
    const Number income = DoubleToNumber(3600 * 0.5).Multiply(Number(2, 9));
    EXPECT_NEAR(income.value, 3.6f, 1e-4f);
    EXPECT_EQ(income.valueType, 10);
}

// Sum returns false when a subtraction leaves nothing, whether it lands exactly on zero or would
// go below. In both cases the number must then be a plain zero. An addition returns true.
TEST(TollamoNumber, SumReportsWhetherASubtractionLeftSomething) {
    struct Row {
        Number start, operand;
        bool expected;
    };
    // The last row would end only 0.0003k below zero, so even a very small shortfall has to count
    // as nothing left.
    const Row rows[] = {
        {Number(5, 1), Number(10, 1), false},
        {Number(5, 1), Number(4, 1), true},
        {Number(8, 0), Number(8, 0), false},   // exactly zero breaks a circle
        {Number(8, 0), Number(3, 0), true},
        {Number(1.2345f, 1), Number(1.2348f, 1), false},
    };
    for (const Row& r : rows) {
        Number n = r.start;
        // Sum has already run when the failure text is built, so the first number it shows is what
        // was left, not the starting value.
        EXPECT_EQ(n.Sum(r.operand, true), r.expected) << n.numberString() << " - " << r.operand.numberString();
        if (!r.expected) {
            EXPECT_TRUE(n.isZero());
        }
    }
    Number add(1, 0);
    EXPECT_TRUE(add.Sum(Number(1, 0)));
}

TEST(TollamoNumber, SubtractionsNeverLeaveANegativeBalance) {
    // Every balance meets every price, including zero, near misses such as 1.5k - 1.6k, and prices
    // many exponents higher. An overdrawn balance must end at 0 or above, and its exponent must
    // not sink below 0.
    const Number balances[] = {Number(0, 0), Number(3, 0), Number(999, 0), Number(1.5f, 1), Number(20.3f, 2), Number(7, 5)};
    const Number prices[] = {Number(4, 0), Number(1, 1), Number(1.6f, 1), Number(999, 2), Number(1, 8)};
    for (const Number& b : balances)
        for (const Number& p : prices) {
            Number n = b;
            n.Sum(p, true);
            EXPECT_GE(n.value, 0.0f) << b.numberString() << " - " << p.numberString();
            EXPECT_GE(n.valueType, 0);
        }
}

TEST(TollamoNumber, DamagedOperandsLeaveTheNumberAsItWas) {
    const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    for (float v : bad) {
        Number n(12, 1);
        n.Sum(Number(v, 1));
        // Compared exactly, since an infinite or NaN operand must leave the value untouched, not
        // merely close. Exponent and text have to stay as they were too.
        EXPECT_EQ(n.value, 12.0f);
        EXPECT_EQ(n.valueType, 1);
        EXPECT_EQ(std::string(n.numberString()), "12.0k");
    }
    // An operand far above this number's exponent is out of float range: kept as it was.
    Number n(3, -40);
    // The exponents lie 48 apart, a factor of 10^144, while a float ends near 3.4 x 10^38. Scaling
    // the operand to this number's exponent would overflow, so the result is checked for being
    // finite.
    n.Sum(Number(5, 8));
    EXPECT_TRUE(std::isfinite(n.value));
}

TEST(TollamoNumber, SingleDigitsOfPrecisionRunOutQuietly) {
    Number n(999, 2);
    // At exponent 2 the added 1 is 0.000001, but neighbouring floats near 999 are about 0.00006
    // apart. The addition therefore changes nothing, and the text must still read 999m.
    n.Sum(Number(1, 0));
    EXPECT_EQ(std::string(n.numberString()), "999m");
}

TEST(TollamoNumber, CopiesAreIndependent) {
    Number a(5, 1);
    Number b = a;
    // Changing b must leave both the value and the stored text of a alone. The sum is exactly 10,
    // which still prints with two decimals.
    b.Sum(Number(5, 1));
    EXPECT_EQ(a.value, 5.0f);
    EXPECT_EQ(std::string(a.numberString()), "5.00k");
    EXPECT_EQ(std::string(b.numberString()), "10.00k");
}

// The text is stored, not worked out on reading. Code that writes value directly has to call
// SetTypeString() before the number is shown, or the old text stays.
TEST(TollamoNumber, TextFollowsTheLastRefreshOnly) {
    Number n(2, 0);
    n.value *= 3;   // a direct write, as a hit's bonus multiplier does, keeps the old text
    EXPECT_EQ(std::string(n.numberString()), "2 ");
    n.SetTypeString();
    EXPECT_EQ(std::string(n.numberString()), "6 ");
}

TEST(TollamoNumber, CountUpShowsAFifteenthFirstAndTheWholeLast) {
    const Number amount(1.5f, 1);
    // The step count is the divisor and runs down to 1. 1.5k / 15 is 0.1 and keeps its exponent,
    // so it reads "0.10k" instead of dropping to 100; dividing by 1 shows the full amount. An
    // amount of zero stays "0 " at any step.
    EXPECT_EQ(std::string(countUpStep(amount, kCountUpSteps).numberString()), "0.10k");
    EXPECT_EQ(std::string(countUpStep(amount, 1).numberString()), "1.50k");
    const Number eight(8, 0);
    EXPECT_EQ(std::string(countUpStep(eight, 1).numberString()), "8 ");
    EXPECT_EQ(std::string(countUpStep(Number(0, 0), 7).numberString()), "0 ");
}

}  // namespace
}  // namespace sextet::tollamo
