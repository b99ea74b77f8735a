/*
 * Works out where the shop's carousels settle, how far items stand out, what a button says, and
 * which list index a stored name means. The functions are pure; nearestSlot's result feeds the
 * focus functions, with the sign each of them expects.
 */
#include "games/brakka/rules/shop.hpp"

#include <cctype>
#include <cmath>

namespace sextet::brakka {

float nearestSlot(float offset, float lastSlot) {
    // -1 means no interval held the offset, since real slots start at 0. An offset of 3.75 lies
    // midway between 2.5 and 5 and goes to 5.
    float found = -1;
    for (float c = 0; c <= lastSlot; c += kSlotSpacing)
        if (c <= offset && offset < c + kSlotSpacing) found = c;
    if (found < 0) return 0;
    return offset - found < (found + kSlotSpacing) - offset ? found : found + kSlotSpacing;
}

float itemFocus(float x, float slot) {
    // Pulled past the first slot, the item recedes instead of rising: x = 0.5 gives -2.
    if (slot == 0 && x > 0) return -1.5f - x;
    return std::abs(x - slot) - 1.5f;
}

float variantFocus(float x, float slot) {
    if (slot == 0) return -1.5f - x;
    return std::abs(x + slot) - 1.5f;
}

std::string ownLabel(TypeOwn state, std::int32_t cost) {
    switch (state) {
        case TypeOwn::Bought: return "Choose";
        case TypeOwn::Chosen: return "Selected";
        case TypeOwn::ToBuy: break;
    }
    return "Buy\n " + std::to_string(cost);
}

bool canBuy(std::int64_t bank, std::int64_t cost) { return bank > cost; }

namespace {
// The exact length is checked first, so "Player_005" is refused, as is "Player_14", which is past
// the list.
std::optional<int> trailingNumber(const std::string& name, const std::string& prefix, std::size_t digits, int count) {
    if (name.size() != prefix.size() + digits || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int value = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        value = value * 10 + (name[i] - '0');
    }
    if (value >= count) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> characterSlot(const std::string& name) { return trailingNumber(name, "Player_", 2, kCharacterCount); }
std::optional<int> ballSlot(const std::string& name) { return trailingNumber(name, "Ball_", 1, kBallCount); }

}  // namespace sextet::brakka
