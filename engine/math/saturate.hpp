#pragma once
// Integer arithmetic that stops at the type's limits instead of overflowing: stored counters
// and scores come from files a player can edit.
#include <concepts>
#include <limits>

namespace sextet {

template <std::signed_integral T> constexpr T saturatingAdd(T a, T b) {
    T out{};
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T> constexpr T saturatingMul(T a, T b) {
    T out{};
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace sextet
