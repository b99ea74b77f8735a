#pragma once
// 64-bit arithmetic that holds at the ends of its range instead of wrapping: a bank or a price
// that would pass the largest value stays there, and never turns negative.
#include <cstdint>
#include <limits>

namespace sextet::brakka {

inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? kInt64Max : kInt64Min;
}

inline std::int64_t saturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? kInt64Max : kInt64Min;
}

inline std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) == (b < 0) ? kInt64Max : kInt64Min;
}

// A double truncated toward zero into 64 bits, held at the ends (NaN gives 0).
inline std::int64_t truncateToInt64(double v) {
    if (!(v == v)) return 0;
    if (v >= 9223372036854775807.0) return kInt64Max;
    if (v <= -9223372036854775808.0) return kInt64Min;
    return static_cast<std::int64_t>(v);
}

inline std::int32_t clampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace sextet::brakka
