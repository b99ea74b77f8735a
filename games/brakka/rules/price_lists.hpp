#pragma once
// What the shop sells and how ownership is recorded. No runtime header here.
#include <cstdint>
#include <string>
#include <vector>

namespace sextet::brakka {

enum class TypeOwn : std::int32_t { ToBuy = 0, Bought = 1, Chosen = 2 };

struct CharacterToBuy {
    std::string name;
    std::int32_t cost = 0;
    CharacterToBuy() = default;
    CharacterToBuy(std::string n, std::int32_t c) : name(std::move(n)), cost(c) {}
    std::int32_t GetCost() const { return cost; }
    template <class Fields> void describe(Fields& f) { f.field("name", name).field("cost", cost); }
    bool operator==(const CharacterToBuy&) const = default;
};

struct ColorToBuy {
    std::int32_t color = 0;   // palette index
    std::int32_t cost = 0;
    ColorToBuy() = default;
    ColorToBuy(std::int32_t c, std::int32_t price) : color(c), cost(price) {}
    template <class Fields> void describe(Fields& f) { f.field("color", color).field("cost", cost); }
    bool operator==(const ColorToBuy&) const = default;
};

// Ball ownership lives in the owned-balls map; `type` and `listColor` stay as built.
struct ItemToBuy {
    std::string name;
    TypeOwn type = TypeOwn::ToBuy;
    std::int32_t cost = 0;
    std::vector<ColorToBuy> listColor;
    ItemToBuy() = default;
    ItemToBuy(std::string n, std::int32_t c) : name(std::move(n)), cost(c) {}
    std::int32_t GetCost() const { return cost; }
    const std::vector<ColorToBuy>& GetListColor() const { return listColor; }
    template <class Fields> void describe(Fields& f) {
        f.field("name", name).field("type", type).field("cost", cost).field("listColor", listColor);
    }
    bool operator==(const ItemToBuy&) const = default;
};

struct ShootToBuy {
    std::int32_t countShot = 1;   // barrels
    std::int32_t cost = 0;
    ShootToBuy() = default;
    ShootToBuy(std::int32_t barrels, std::int32_t price) : countShot(barrels), cost(price) {}
    template <class Fields> void describe(Fields& f) { f.field("countShot", countShot).field("cost", cost); }
    bool operator==(const ShootToBuy&) const = default;
};

// The built-in lists, in the order the shop looks items up.
std::vector<CharacterToBuy> builtinCharacters();
std::vector<ItemToBuy> builtinBalls();
std::vector<ShootToBuy> builtinGuns();
std::vector<ColorToBuy> builtinBallColors();

inline constexpr int kCharacterCount = 14;
inline constexpr int kGunCount = 5;
inline constexpr int kBallCount = 3;

// "Player_00" .. "Player_13": two digits.
std::string characterName(int index);
std::string ballName(int index);   // "Ball_0" .. "Ball_2"

}  // namespace sextet::brakka
