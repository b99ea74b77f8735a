#include "games/tollamo/rules/number.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/compat/float_chars.hpp"

namespace sextet::tollamo {
namespace {

constexpr const char* kSuffixes[] = {" ", "k", "m", "b", "t", "q", "Q", "mQ", "bQ"};
static_assert(std::size(kSuffixes) == Number::kLastNamedType + 1);

// Beyond this many steps of a thousand a single-precision float has run out of range, so the
// rescaling loops stop early instead of running on for a damaged exponent.
constexpr int kMaxRescaleSteps = 30;

// Expresses v (at exponent `from`) at exponent `to`, in single precision.
float rescale(float v, int from, int to) {
    if (from < to) {
        if (to - from > kMaxRescaleSteps) return 0.0f;
        for (; from < to; ++from) v /= 1000.0f;
    } else {
        if (from - to > kMaxRescaleSteps) return v == 0.0f ? 0.0f : v * INFINITY;
        for (; from > to; --from) v *= 1000.0f;
    }
    return v;
}

// Half to even, as the arithmetic rounds an exponent-0 operand (2.5 -> 2, 3.5 -> 4).
float roundHalfEven(float v) {
    const float down = std::floor(v);
    const float diff = v - down;
    if (diff < 0.5f) return down;
    if (diff > 0.5f) return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

}  // namespace

std::size_t suffixFor(int valueType, char* out) {
    if (valueType <= Number::kLastNamedType) {
        const std::size_t n = std::strlen(kSuffixes[std::max(0, valueType)]);
        std::memcpy(out, kSuffixes[std::max(0, valueType)], n);
        return n;
    }
    // Past the names: two letters for the first 26^2 exponents, three for the next 26^3...
    long long n = valueType - (Number::kLastNamedType + 1);
    std::size_t letters = 2;
    for (long long span = 26 * 26; n >= span && letters < Number::kMaxSuffixLength; span *= 26, ++letters) n -= span;
    for (std::size_t i = letters; i-- > 0; n /= 26) out[i] = static_cast<char>('a' + n % 26);
    return letters;
}

Number::Number(float v, int t) : value(v), valueType(t) { SetTypeString(); }

bool Number::Sum(const Number& numberToAdd, bool decrease, bool overrideValue) {
    float v = numberToAdd.value;
    if (numberToAdd.valueType == 0) v = roundHalfEven(v);
    // Only a damaged exponent is clamped, without rescaling the mantissa; every exponent a
    // game reaches keeps its value.
    const int operandType = std::clamp(numberToAdd.valueType, 0, maxNumberType);
    // An assignment, or a sum into nothing, is the operand itself, normalised from its own
    // exponent (a saved amount restored into a fresh pool comes back exactly).
    float m = v;
    int t = operandType;
    if (!overrideValue && !(value == 0 && !decrease)) {
        float mine = value;
        t = valueType;
        float at = rescale(v, operandType, valueType);
        // An operand more than a float's range above this number: the sum is worked at the
        // operand's exponent instead, where this number is the small part.
        if (!std::isfinite(at) && std::isfinite(v)) {
            t = operandType;
            mine = rescale(value, valueType, operandType);
            at = v;
        }
        m = decrease ? mine - at : mine + at;
    }
    // A sum that left the float range (only reachable from damaged values) keeps the number
    // as it was rather than storing infinity or NaN.
    if (!std::isfinite(m)) {
        SetTypeString();
        return !(decrease && valueType == 0 && value <= 0);
    }
    while (m > valueLimit) {
        m /= 1000.0f;
        ++t;
    }
    // A mantissa in (999.9, 1000) goes up above and straight back down here: it stays put.
    while (m < 1.0f && t >= 1) {
        m *= 1000.0f;
        --t;
    }
    if (t == 0 && m <= 0.0f && decrease) {
        value = 0;
        valueType = 0;
        SetTypeString();
        return false;
    }
    value = m;
    valueType = t;
    SetTypeString();
    return true;
}

Number Number::Multiply(const Number& multiplier) const {
    const Number product(value * multiplier.value, valueType + multiplier.valueType);
    Number result(0, 0);
    result.Sum(product);
    return result;
}

Number Number::Divide(const Number& divider) const {
    float q = value / divider.value;
    const int d = valueType - divider.valueType;
    if (d < 0) return Number(rescale(q, 0, -d), 0);
    return Number(q, d);
}

void Number::AssignValue(float baseVal, int type, float level, float multiplier, int specialItemType) {
    if ((specialItemType == kTapDamageGrowth && level < 40) || (specialItemType == kFirstBallGrowth && level < 63))
        multiplier = 0;
    if (level - 1 > 0) {
        for (int i = 0; static_cast<float>(i) < level - 1; ++i) {
            baseVal = multiplier * baseVal;
            while (baseVal > valueLimit) {
                baseVal /= 1000.0f;
                ++type;
            }
        }
    }
    if (multiplier == 0) baseVal = std::max(level, 1.0f);
    Sum(Number(baseVal, type), false, true);
}

void Number::SetTypeString() {
    if (valueType >= 0 && valueType != suffixType_) {
        typeLength_ = static_cast<std::uint8_t>(suffixFor(valueType, typeString_.data()));
        suffixType_ = valueType;
    }
    textValue_ = value;
    textType_ = valueType;
    textDirty_ = true;
}

std::string_view Number::numberString() const {
    if (textDirty_) {
        // "F0" above 100 or at exponent 0, "F1" above 10, else "F2"; the point as separator.
        const int decimals = (textValue_ > 100 || textType_ == 0) ? 0 : (textValue_ > 10 ? 1 : 2);
        const float shown = textValue_ == 0.0f ? 0.0f : textValue_;   // no "-0"
        char* const first = text_.data();
        char* const last = first + text_.size() - kMaxSuffixLength;   // room for the longest suffix
        auto [end, ec] = toChars(first, last, shown, std::chars_format::fixed, decimals);
        if (ec != std::errc()) end = std::copy_n("?", 1, first);
        end = std::copy_n(typeString_.data(), typeLength_, end);
        textLength_ = static_cast<std::uint8_t>(end - first);
        textDirty_ = false;
    }
    return {text_.data(), textLength_};
}

double Number::toDouble() const { return static_cast<double>(value) * std::pow(1000.0, valueType); }

Number DoubleToNumber(double value) {
    if (!std::isfinite(value)) return Number(0, 0);
    int count = 0;
    // The single-precision 999.9 widened to double precision.
    constexpr double kLimit = static_cast<double>(Number::kValueLimit);
    while (value > kLimit) {
        value /= 1000.0;
        ++count;
    }
    return Number(static_cast<float>(value), count);
}

Number countUpStep(const Number& number, int k) { return number.Divide(Number(static_cast<float>(k), 0)); }

}  // namespace sextet::tollamo
