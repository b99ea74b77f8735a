#pragma once
// The shop's rules: carousel slots and their focus, what the buttons say, and what a
// purchase needs. No runtime header here.
#include <cstdint>
#include <optional>
#include <string>

#include "games/brakka/rules/price_lists.hpp"

namespace sextet::brakka {

inline constexpr float kSlotSpacing = 2.5f;

// The slot (0, 2.5, ... L) nearest to offset p = -x of a carousel: the lower one of the pair
// around p unless p is nearer the upper one (a tie goes up); 0 when p lies outside.
float nearestSlot(float offset, float lastSlot);

// How far the selected item stands out: -1.5 when centred, up to -0.25 half-way between
// slots. `slot` is the carousel x of the nearest slot (0 or negative).
float itemFocus(float x, float slot);
// The same for the variant carousel, with `slot` the nearest slot as an offset (0 or positive).
float variantFocus(float x, float slot);

// "Choose", "Selected", or "Buy\n " and the price.
std::string ownLabel(TypeOwn state, std::int32_t cost);

// A purchase needs strictly more points than the price.
bool canBuy(std::int64_t bank, std::int64_t cost);

// The slot of a chosen name: "Player_05" -> 5 (its last two characters), "Ball_2" -> 2 (its
// last one); nothing for a name that is not of that form or past the list.
std::optional<int> characterSlot(const std::string& name);
std::optional<int> ballSlot(const std::string& name);

}  // namespace sextet::brakka
