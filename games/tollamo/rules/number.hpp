#pragma once
// Tollamo's big numbers: a single-precision mantissa with an exponent counted in powers of a
// thousand, shown with a short suffix ("1.50k", "12.3m", "250b"). No runtime header here.
//
// Suffixes: exponents 0 to 8 read " ", "k", "m", "b", "t", "q", "Q", "mQ", "bQ". Past "bQ" the
// suffix is letters counted like a spreadsheet's columns but starting at two of them: 9 is
// "aa", 10 "ab", ... 34 "az", 35 "ba", ... 684 "zz", then 685 "aaa", and so on. Every exponent
// keeps its value: nothing is clamped, and a stored (mantissa, exponent) pair means the same
// amount it always did.
//
// A Number is a plain value: copying it gives an independent number, so callers that must not
// disturb a held number simply work on a copy. It never touches the heap, so the arithmetic
// done on every hit and every physics step allocates nothing.
#include <array>
#include <cstdint>
#include <string_view>

namespace sextet::tollamo {

// Growth kinds, the last argument of AssignValue.
enum GrowthKind : int {
    kPriceGrowth = 0,       // prices of the tap upgrade and of balls
    kTapDamageGrowth = 1,   // below level 40 the value is the level itself
    kFirstBallGrowth = 2,   // damage of the first ball; below level 63 the level itself
    kCircleGrowth = 3,      // hit points of circles
};

class Number {
public:
    static constexpr float kValueLimit = 999.9f;
    // The largest exponent Sum takes as it is; beyond it (only a damaged value) it is clamped.
    // Far past any amount a game reaches, and small enough that exponents add without overflow.
    static constexpr int kMaxNumberType = 1'000'000;
    static constexpr int kLastNamedType = 8;   // "bQ"

    float value = 0;           // mantissa
    int valueType = 0;         // exponent: value x 1000^valueType
    float valueLimit = kValueLimit;
    int maxNumberType = kMaxNumberType;

    Number() : Number(0, 0) {}
    // Stores the mantissa and exponent as given (no normalising) and refreshes the text.
    Number(float v, int t);

    // Adds (or subtracts, or assigns) in place and normalises. False only when a subtraction
    // reached zero or below, which then leaves 0 behind: a shortfall never goes negative.
    bool Sum(const Number& numberToAdd, bool decrease = false, bool overrideValue = false);
    // A new normalised product; a product that ends at exponent 0 is rounded half to even.
    Number Multiply(const Number& multiplier) const;
    // A new quotient, exact in value but not normalised (1.5k / 15 is 0.10k).
    Number Divide(const Number& divider) const;
    // baseVal x multiplier^(level - 1), normalised; kinds 1 and 2 give the level itself below
    // their switch level.
    void AssignValue(float baseVal, int type, float level, float multiplier, int specialItemType);
    // Refreshes the suffix and the display text from the mantissa and exponent.
    void SetTypeString();

    // The suffix for the exponent (see the top of this file); a negative exponent keeps the
    // previous one.
    std::string_view typeString() const { return {typeString_.data(), typeLength_}; }
    // The formatted mantissa followed by the suffix, as of the last SetTypeString().
    std::string_view numberString() const;
    // The same without the blank suffix of exponent 0, for text that goes on after it.
    std::string_view shortString() const {
        const std::string_view s = numberString();
        return valueType == 0 && !s.empty() && s.back() == ' ' ? s.substr(0, s.size() - 1) : s;
    }

    bool isZero() const { return value == 0 && valueType == 0; }
    bool equals(float v, int t) const { return value == v && valueType == t; }
    // The amount in double precision, for tests and diagnostics only.
    double toDouble() const;

    static constexpr std::size_t kMaxSuffixLength = 7;

private:
    std::array<char, kMaxSuffixLength + 1> typeString_{};
    std::uint8_t typeLength_ = 0;
    int suffixType_ = -1;   // the exponent typeString_ was made for
    // numberString is formatted on first read from the values SetTypeString saw: most numbers
    // change many times per frame and are shown at most once.
    float textValue_ = 0;
    int textType_ = 0;
    mutable bool textDirty_ = true;
    mutable std::uint8_t textLength_ = 0;
    mutable std::array<char, 48> text_{};
};

// The suffix of an exponent of 0 or more into `out` (room for kMaxSuffixLength); its length.
std::size_t suffixFor(int valueType, char* out);

// A double-precision amount (idle income) as a Number: divided by a thousand while above
// 999.9. Amounts of 1 or less stay at exponent 0. A non-finite amount gives 0.
Number DoubleToNumber(double value);

// The count-up of NumberTextEffect: text k of kCountUpSteps is the number divided by k, shown
// from k = kCountUpSteps down to 1 (a fifteenth of the amount first, the whole amount last).
inline constexpr int kCountUpSteps = 15;
Number countUpStep(const Number& number, int k);

}  // namespace sextet::tollamo
