// The printf-based float formatting of the web build must write what std::to_chars writes;
// here both run side by side on the library that has the real one.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/compat/float_chars.hpp"

namespace {

using sextet::compat::fixedPrecision;
using sextet::compat::parseFloat;
using sextet::compat::shortestAny;
using sextet::compat::shortestFixed;

// The list is built once for each T and handed out by reference. The literals are doubles
// converted to T, so the two runs see different numbers: T(0.1) as a float is not the value it is
// as a double, and its shortest digits differ from those of the float widened.
template <class T> const std::vector<T>& samples() {
    static const std::vector<T> values = {
        T(0), -T(0), T(1), T(-1), T(0.5), T(0.1), T(0.3), T(1.5), T(2.25), T(10), T(100), T(999.995),
        T(123456.789), T(1e-7), T(1e-5), T(0.001), T(3.14159265358979), T(1e15), T(1e16), T(1e21), T(1e30),
        T(2147483520.0), T(16777216.0), T(1.0 / 3.0), T(-2.5e-3), T(65504), T(0.0625),
        std::numeric_limits<T>::max(), std::numeric_limits<T>::min(), std::numeric_limits<T>::denorm_min(),
        std::numeric_limits<T>::epsilon(), std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
        std::numeric_limits<T>::quiet_NaN()};
    return values;
}

// Runs one writer on a fresh buffer and returns just what it wrote; no terminating zero is added,
// so the end pointer gives the length. 512 characters hold the longest text asked for: the
// smallest double in fixed form takes 326, "0." and 324 decimals.
template <class F> std::string text(F write) {
    char buffer[512];
    auto [end, ec] = write(buffer, buffer + sizeof buffer);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

template <class T> void expectSameAsLibrary() {
    for (T v : samples<T>()) {
        SCOPED_TRACE(testing::Message() << "value " << static_cast<double>(v));
        EXPECT_EQ(text([&](char* f, char* l) { return shortestAny(f, l, v); }),
                  text([&](char* f, char* l) { return std::to_chars(f, l, v); }));
        EXPECT_EQ(text([&](char* f, char* l) { return shortestFixed(f, l, v); }),
                  text([&](char* f, char* l) { return std::to_chars(f, l, v, std::chars_format::fixed); }));
        if (!std::isfinite(v)) continue;   // printf's nan and inf forms are not asked for
        for (int p : {0, 1, 2, 6}) {
            // A float is widened to double here, which is exact, so both sides round the same
            // number. 2.25 with one decimal is a true tie and comes out as 2.2.
            EXPECT_EQ(text([&](char* f, char* l) { return fixedPrecision(f, l, static_cast<double>(v), p); }),
                      text([&](char* f, char* l) { return std::to_chars(f, l, v, std::chars_format::fixed, p); }))
                << "precision " << p;
        }
    }
}

TEST(FloatChars, WritesWhatTheLibraryWrites) {
    expectSameAsLibrary<float>();
    expectSameAsLibrary<double>();
}

TEST(FloatChars, TooSmallABufferIsRefusedWithoutWritingPastIt) {
    char buffer[8] = "xxxxxxx";
    auto r = shortestFixed(buffer, buffer + 3, 123456.0f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    // A refusal returns the end of the range, as std::to_chars does. The whole array is compared
    // next, so the three characters inside the range must be untouched too.
    EXPECT_EQ(r.ptr, buffer + 3);
    EXPECT_EQ(std::string(buffer), "xxxxxxx");
    EXPECT_EQ(fixedPrecision(buffer, buffer + 3, 1.25, 2).ec, std::errc::value_too_large);
    EXPECT_EQ(shortestAny(buffer, buffer + 2, 1e30).ec, std::errc::value_too_large);
}

// What both readers make of one text: the value's bits, how far they read and the error.
template <class T> std::string reading(const std::string& text, std::chars_format format, bool library) {
    T value = T(-12345);   // a reading that fails must leave it as it was
    const char* end = text.data() + text.size();
    auto r = library ? std::from_chars(text.data(), end, value, format) : parseFloat(text.data(), end, value, format);
    std::ostringstream out;
    // 9 digits for float and 17 for double, enough that two different finite values cannot print
    // alike.
    out.precision(std::numeric_limits<T>::max_digits10);
    // For "1e400" the value stays -12345, all 5 characters count as read and the error is out of
    // range.
    out << value << " read " << (r.ptr - text.data()) << " error " << static_cast<int>(r.ec);
    return out.str();
}

TEST(FloatChars, ReadsWhatTheLibraryReads) {
    const std::vector<std::string> texts = {
        "0", "-0", "1", "1.5", "-2.25", ".5", "5.", "007", "1e3", "1E-3", "1e", "1e+", "1e+5x", "2.5e-3junk", "3.14abc",
        "+1", " 1", "", "-", ".", "e5", "inf", "-Infinity", "infinite", "nan", "NaN(123)", "nan(", "0x1p3", "1,5",
        "123456789012345678901234567890", "1e400", "-1e400", "1e-400", "4.9e-324", "1.17549435e-38", "3.4028236e38",
        "0.000000000000000000000000000000000000001", "12.5.6", "99999999999999999999e-5"};
    for (const std::string& t : texts) {
        // Fixed takes no exponent: "1e3" is 1000 with 3 characters read in general, but 1 with 1
        // read in fixed.
        for (auto format : {std::chars_format::general, std::chars_format::fixed}) {
            SCOPED_TRACE(testing::Message() << '"' << t << "\" " << (format == std::chars_format::fixed ? "fixed" : "general"));
            EXPECT_EQ(reading<double>(t, format, false), reading<double>(t, format, true));
            // The same text can fail for float alone: 3.4028236e38 fits a double but rounds past
            // the largest float.
            EXPECT_EQ(reading<float>(t, format, false), reading<float>(t, format, true));
        }
    }
}

}  // namespace
