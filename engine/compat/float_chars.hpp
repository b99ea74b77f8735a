#pragma once
// std::to_chars and std::from_chars for floating point, which older libc++ (emscripten's)
// lacks: sextet::toChars and sextet::fromChars take the same arguments and give the same
// results. Where the library has them, they are the library's; elsewhere printf and strtod do
// the work (in the "C" locale the engine keeps): the shortest forms search for the fewest
// digits that read back to the same value, and a reading first finds how much of the text
// from_chars's grammar takes (no sign '+', no spaces, no hexadecimal).
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace sextet {

namespace compat {

// Copies `text` (n characters) to [first, last), or reports that it does not fit.
inline std::to_chars_result putChars(char* first, char* last, const char* text, std::size_t n) {
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

template <class T> T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
    else return static_cast<T>(std::strtod(text, nullptr));
}

// "nan", "inf" and their signs, as to_chars writes them; false for a finite value.
template <class T> bool nonFinite(T value, char* first, char* last, std::to_chars_result& out) {
    if (std::isfinite(value)) return false;
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    out = putChars(first, last, text, std::strlen(text));
    return true;
}

inline std::to_chars_result fixedPrecision(char* first, char* last, double value, int precision) {
    char buffer[400];   // the longest double in fixed notation has 309 integer digits
    if (precision < 0) precision = 6;
    if (precision > 60) precision = 60;
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {last, std::errc::value_too_large};
    return putChars(first, last, buffer, static_cast<std::size_t>(n));
}

// The shortest decimal digits of `value` that read back as it: sign, digits without a point
// and the exponent of the first digit (value = 0.d1d2... * 10^(exponent + 1)).
struct Shortest {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

template <class T> Shortest shortestDigits(T value) {
    Shortest s;
    char buffer[48];
    for (int p = 0; p < std::numeric_limits<T>::max_digits10; ++p) {
        std::snprintf(buffer, sizeof buffer, "%.*e", p, static_cast<double>(value));
        if (readBack<T>(buffer) == value || p + 1 == std::numeric_limits<T>::max_digits10) break;
    }
    const char* c = buffer;
    if (*c == '-') {
        s.negative = true;
        ++c;
    }
    for (; *c && *c != 'e'; ++c)
        if (*c != '.') s.digits[s.count++] = *c;
    s.exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    while (s.count > 1 && s.digits[s.count - 1] == '0') --s.count;
    return s;
}

// Writes `value` in plain notation ("1500", "0.015") into `out`; returns its length. An
// integer past the type's exact range is written exactly, as the library does, rather than
// as its shortest digits padded with zeros.
template <class T> int plainText(T value, const Shortest& s, char* out) {
    if (s.exponent + 1 >= s.count && std::fabs(value) >= std::ldexp(T(1), std::numeric_limits<T>::digits))
        return std::snprintf(out, 400, "%.0f", static_cast<double>(value));
    int n = 0;
    if (s.negative) out[n++] = '-';
    if (s.exponent >= 0) {
        for (int i = 0; i <= s.exponent || i < s.count; ++i) {
            if (i == s.exponent + 1) out[n++] = '.';
            out[n++] = i < s.count ? s.digits[i] : '0';
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = -1; i > s.exponent; --i) out[n++] = '0';
        for (int i = 0; i < s.count; ++i) out[n++] = s.digits[i];
    }
    return n;
}

// Writes the digits in printf's %e form ("1.5e+30", "1e-07"); returns its length.
inline int scientificText(const Shortest& s, char* out) {
    int n = 0;
    if (s.negative) out[n++] = '-';
    out[n++] = s.digits[0];
    if (s.count > 1) out[n++] = '.';
    for (int i = 1; i < s.count; ++i) out[n++] = s.digits[i];
    n += std::snprintf(out + n, 8, "e%c%02d", s.exponent < 0 ? '-' : '+', std::abs(s.exponent));
    return n;
}

template <class T> std::to_chars_result shortestFixed(char* first, char* last, T value) {
    std::to_chars_result r;
    if (nonFinite(value, first, last, r)) return r;
    char text[400];
    const Shortest s = shortestDigits(value);
    if (s.exponent > 340) return {last, std::errc::value_too_large};
    return putChars(first, last, text, static_cast<std::size_t>(plainText(value, s, text)));
}

// The plain form when it is no longer than the scientific one, as to_chars chooses.
template <class T> std::to_chars_result shortestAny(char* first, char* last, T value) {
    std::to_chars_result r;
    if (nonFinite(value, first, last, r)) return r;
    const Shortest s = shortestDigits(value);
    char plain[400], sci[48];
    const int ns = scientificText(s, sci);
    if (s.exponent <= 340) {
        const int np = plainText(value, s, plain);
        if (np <= ns) return putChars(first, last, plain, static_cast<std::size_t>(np));
    }
    return putChars(first, last, sci, static_cast<std::size_t>(ns));
}

// The length of the longest prefix of [first, last) that from_chars's grammar accepts: an
// optional '-', then "inf", "infinity", "nan", "nan(chars)" or digits with an optional point
// (and, unless fixed, an exponent that is taken only when digits follow it).
inline std::size_t numberLength(const char* first, const char* last, std::chars_format format) {
    const char* p = first;
    auto lowerIs = [&](const char* at, const char* word) {
        for (; *word; ++at, ++word)
            if (at == last || std::tolower(static_cast<unsigned char>(*at)) != *word) return false;
        return true;
    };
    if (p != last && *p == '-') ++p;
    if (lowerIs(p, "infinity")) return static_cast<std::size_t>(p + 8 - first);
    if (lowerIs(p, "inf")) return static_cast<std::size_t>(p + 3 - first);
    if (lowerIs(p, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            for (++q; q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'); ++q) {}
            if (q != last && *q == ')') p = q + 1;
        }
        return static_cast<std::size_t>(p - first);
    }
    auto digits = [&](const char*& at) {
        const char* start = at;
        while (at != last && *at >= '0' && *at <= '9') ++at;
        return at != start;
    };
    bool any = digits(p);
    if (p != last && *p == '.') {
        const char* q = p + 1;
        if (digits(q) || any) {
            any = true;
            p = q;
        }
    }
    if (!any) return 0;
    if (format != std::chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (digits(q)) p = q;
    }
    return static_cast<std::size_t>(p - first);
}

template <class T>
std::from_chars_result parseFloat(const char* first, const char* last, T& value, std::chars_format format) {
    const std::size_t n = numberLength(first, last, format);
    if (n == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, n);
    errno = 0;
    char* end = nullptr;
    T v;
    if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(text.c_str(), &end);
    else v = static_cast<T>(std::strtod(text.c_str(), &end));
    if (end != text.c_str() + n) return {first, std::errc::invalid_argument};
    // strtod says ERANGE for subnormal results too, which from_chars takes; only a result
    // that overflowed or vanished is out of range.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {first + n, std::errc::result_out_of_range};
    value = v;
    return {first + n, std::errc()};
}

}  // namespace compat

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
template <class T> std::to_chars_result toChars(char* first, char* last, T value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
template <class T>
std::to_chars_result toChars(char* first, char* last, T value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value,
                                 std::chars_format format = std::chars_format::general) {
    return std::from_chars(first, last, value, format);
}
#else
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value,
                                 std::chars_format format = std::chars_format::general) {
    return compat::parseFloat(first, last, value, format);
}
// Only the forms the project uses: shortest (any or fixed) and fixed with a precision.
template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
    return compat::shortestAny(first, last, value);
}
template <class T> std::to_chars_result toChars(char* first, char* last, T value, std::chars_format format) {
    if (format == std::chars_format::fixed) return compat::shortestFixed(first, last, value);
    return compat::shortestAny(first, last, value);
}
template <class T>
std::to_chars_result toChars(char* first, char* last, T value, std::chars_format /*fixed*/, int precision) {
    std::to_chars_result r;
    if (compat::nonFinite(value, first, last, r)) return r;
    return compat::fixedPrecision(first, last, static_cast<double>(value), precision);
}
#endif

}  // namespace sextet
