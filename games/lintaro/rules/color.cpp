/*
 * Reads colour text pair by pair: the prefixes are stripped first, so each channel sits at a fixed
 * offset.
 */
#include "games/lintaro/rules/color.hpp"

#include <charconv>
#include <string_view>

namespace sextet::lintaro {
namespace {
void removeAll(std::string& s, std::string_view what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

float channel(const std::string& hex, size_t at) {
    if (at + 2 > hex.size()) return 0.0f;
    unsigned value = 0;
    const char* first = hex.data() + at;
    auto [end, ec] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops without an error at a non-hex character after the first digit, so the end
    // is checked too: "4G" would otherwise read as 4.
    if (ec != std::errc{} || end != first + 2) return 0.0f;
    return static_cast<float>(value) / 255.0f;
}
}  // namespace

Color hexToColor(std::string hex) {
    removeAll(hex, "0x");
    removeAll(hex, "#");
    const float alpha = hex.size() == 8 ? channel(hex, 6) : 1.0f;
    return {channel(hex, 0), channel(hex, 2), channel(hex, 4), alpha};
}

}  // namespace sextet::lintaro
